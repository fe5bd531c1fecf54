// libFuzzer target for what the topic editor does to a document: a document
// read from a document stream is edited with the editing commands (text,
// formats, lists, rules, tables with merged and split cells, items, copy and
// paste, undo and redo), then laid out and painted as the editor would. The
// edited document must save, read back to the same bytes and draw again.
//
// Input: a 32-bit little-endian length, that many bytes of document stream
// (an empty document when they do not read), then the edits, one command
// byte each followed by its arguments.
#include "content/u_docstream.h"
#include "content/u_rvitems.h"
#include "content/u_textedits.h"
#include "tests/draw_document.h"
#include "util/u_enhstream.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cstdlib>

namespace {

// The input, read from the front; past its end every byte is 0.
class TInput
{
public:
    TInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_position >= m_size; }
    uint8_t Byte() { return AtEnd() ? 0 : m_data[m_position++]; }
    uint32_t Word()
    {
        uint32_t word = 0;
        for (int shift = 0; shift < 32; shift += 8)
            word |= uint32_t(Byte()) << shift;
        return word;
    }
    QByteArrayView Bytes(size_t count)
    {
        count = std::min(count, m_size - std::min(m_position, m_size));
        const QByteArrayView bytes(m_data + m_position, qsizetype(count));
        m_position += count;
        return bytes;
    }
    // A short text, at most 15 characters, any 16-bit code unit included.
    QString Text()
    {
        QString text;
        for (int length = Byte() % 16; length > 0 && !AtEnd(); --length)
            text += QChar(char16_t(Byte() | Byte() << 8));
        return text;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_position = 0;
};

// Moves the cursor to a position of the document the input names, with or
// without selecting from where it was.
void Move(QTextCursor &cursor, TInput &input, bool select)
{
    const int end = cursor.document()->characterCount() - 1;
    const int position = end > 0 ? int(input.Word() % uint32_t(end + 1)) : 0;
    cursor.setPosition(position, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
}

constexpr TTableEdit TableEdits[] = {
    TTableEdit::InsertRowAbove,    TTableEdit::InsertRowBelow, TTableEdit::InsertColumnLeft,
    TTableEdit::InsertColumnRight, TTableEdit::DeleteRows,     TTableEdit::DeleteColumns,
    TTableEdit::DeleteTable,       TTableEdit::MergeCells,     TTableEdit::SelectTable,
    TTableEdit::SelectRows,        TTableEdit::SelectColumns,  TTableEdit::SelectCell,
};

constexpr QTextListFormat::Style ListStyles[] = {
    QTextListFormat::ListDisc,    QTextListFormat::ListCircle,     QTextListFormat::ListSquare,
    QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperRoman,
};

void Edit(QTextCursor &cursor, TInput &input)
{
    switch (input.Byte() % 20) {
    case 0:
        cursor.insertText(input.Text());
        break;
    case 1:
        cursor.insertBlock();
        break;
    case 2:
        if (input.Byte() % 2)
            cursor.deleteChar();
        else
            cursor.deletePreviousChar();
        break;
    case 3:
        Move(cursor, input, false);
        break;
    case 4:
        Move(cursor, input, true);
        break;
    case 5: {
        const uint8_t how = input.Byte();
        ConvertTextStyles(cursor, [how](QTextCharFormat &format) {
            format.setFontWeight(how & 1 ? QFont::Bold : QFont::Normal);
            format.setFontItalic(how & 2);
            format.setFontPointSize(SteppedFontSize(format.fontPointSize(), how & 4, how & 8));
            if (how & 16)
                format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        });
        break;
    }
    case 6: {
        const uint8_t how = input.Byte();
        ConvertParagraphStyles(cursor, [how](QTextBlockFormat &format) {
            format.setAlignment(how & 1 ? Qt::AlignRight : Qt::AlignJustify);
            format.setTopMargin(how >> 1);
        });
        break;
    }
    case 7:
        ChangeIndent(cursor, input.Byte() % 2);
        break;
    case 8:
        ToggleList(cursor, ListStyles[input.Byte() % std::size(ListStyles)]);
        break;
    case 9:
        InsertHorizontalLine(cursor);
        break;
    case 10:
        if (input.Byte() % 2)
            InsertPageBreak(cursor);
        else
            RemovePageBreak(cursor);
        break;
    case 11: {
        TTableLook look;
        look.Width = int(int8_t(input.Byte()));
        look.CellSpacing = input.Byte() % 8;
        const int rows = 1 + input.Byte() % 6;
        InsertTable(cursor, rows, 1 + input.Byte() % 6, look, input.Byte() % 2);
        break;
    }
    case 12:
        EditTable(cursor, TableEdits[input.Byte() % std::size(TableEdits)]);
        break;
    case 13: {
        const int rows = 1 + input.Byte() % 4;
        SplitCell(cursor, rows, 1 + input.Byte() % 4);
        break;
    }
    case 14:
        SetCellBorders(cursor, input.Byte() % 16, input.Byte() % 5, Qt::red);
        break;
    case 15:
        SetCellVerticalAlignment(cursor, QTextCharFormat::VerticalAlignment(input.Byte() % 7));
        break;
    case 16:
        switch (input.Byte() % 3) {
        case 0:
            InsertItem(cursor, TRVfvtAnchor(input.Text()));
            break;
        case 1:
            InsertItem(cursor, TRVfvtVariable(input.Text()));
            break;
        default:
            InsertItem(cursor, TRVfvtConditional(input.Text()));
        }
        break;
    case 17: {
        // Copy the selection, then paste it where the input says.
        const QByteArray copied = SaveSelectionStream(cursor);
        Move(cursor, input, false);
        InsertDocumentStream(cursor, copied);
        break;
    }
    case 18:
        cursor.document()->undo(&cursor);
        break;
    default:
        cursor.document()->redo(&cursor);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TInput input(data, size);
    QTextDocument document;
    const QByteArrayView stream = input.Bytes(input.Word());
    try {
        LoadDocumentStream(document, stream);
    } catch (const EStreamFormatError &) {
        document.clear();
    }
    RegisterContentItems(document);

    QTextCursor cursor(&document);
    // Enough edits to build and rework a table, few enough to stay quick;
    // pasting doubles a document quickly, so the edits stop at a size that
    // still lays out in a moment.
    constexpr int MaxCharacters = 2000;
    for (int edits = 0; edits < 64 && !input.AtEnd() && document.characterCount() < MaxCharacters;
         ++edits)
        Edit(cursor, input);
    LayOutAndDraw(document);

    const QByteArray saved = SaveDocumentStream(document);
    QTextDocument again;
    LoadDocumentStream(again, saved); // what we wrote must read back
    if (SaveDocumentStream(again) != saved)
        std::abort();
    LayOutAndDraw(again);
    return 0;
}

/*
 * Builds one topic's rich text in a QTextDocument through a chain of calls, and Content then
 * serializes it. Block calls (Subheading, Paragraph, Bullet, Step, Picture) open or reuse a block
 * through NewParagraph; Table inserts a table at the cursor. Inline calls (Text, Bold, Italic,
 * Link, Variable, Anchor) insert at the shared cursor in the current block. Two pieces of state
 * tie the calls together: m_inEmptyParagraph lets the next block reuse the empty block a table
 * leaves behind, and m_list lets consecutive Bullet or Step calls of one style extend a single
 * list.
 */
#include "examples/topic_writer.h"

#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "content/u_textstyle0.h"

#include <QTextList>
#include <QTextTable>

namespace {

const QColor SubheadingColor(31, 95, 122);
const QColor LinkColor(26, 95, 180);
const QColor HeaderCellColor(223, 236, 242);

QTextCharFormat Emphasis(int weight, bool italic = false)
{
    QTextCharFormat format;
    format.setFontWeight(weight);
    format.setFontItalic(italic);
    return format;
}

QTextCharFormat SubheadingFormat()
{
    QTextCharFormat format = Emphasis(QFont::Bold);
    format.setFontPointSize(12);
    format.setForeground(SubheadingColor);
    return format;
}

QTextBlockFormat Spaced(int above, int below)
{
    QTextBlockFormat format;
    format.setTopMargin(above);
    format.setBottomMargin(below);
    return format;
}

} // namespace

TTopicWriter::TTopicWriter(const TFVTFont &style)
{
    SetTextStyle0(m_document, style);
}

TTopicWriter &TTopicWriter::Subheading(const QString &text, const QString &anchor)
{
    NewParagraph(Spaced(12, 2));
    if (!anchor.isEmpty())
        Anchor(anchor);
    m_cursor.insertText(text, SubheadingFormat());
    return *this;
}

TTopicWriter &TTopicWriter::Paragraph()
{
    NewParagraph(Spaced(6, 0));
    return *this;
}

TTopicWriter &TTopicWriter::Bullet()
{
    ListParagraph(QTextListFormat::ListDisc);
    return *this;
}

TTopicWriter &TTopicWriter::Step()
{
    ListParagraph(QTextListFormat::ListDecimal);
    return *this;
}

TTopicWriter &TTopicWriter::Table(const QList<QStringList> &rows)
{
    // Clears m_list so that a Bullet or Step after the table starts a new list.
    m_list = nullptr;
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderBrush(QColor(160, 180, 190));
    format.setBorderCollapse(true);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setHeaderRowCount(1);
    // The column count comes from the first row, so rows must be non-empty and no row may be
    // longer than the first.
    QTextTable *table = m_cursor.insertTable(int(rows.size()), int(rows.first().size()), format);
    QTextTableCellFormat header;
    header.setBackground(HeaderCellColor);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            if (row == 0)
                cell.setFormat(header);
            cell.firstCursorPosition().insertText(
                rows[row][column], row == 0 ? Emphasis(QFont::Bold) : QTextCharFormat());
        }
    }
    // insertTable leaves the cursor in the first cell. Moving to End puts it in the block after
    // the table, and the flag makes the next NewParagraph restyle that block instead of adding an
    // empty one.
    m_cursor.movePosition(QTextCursor::End);
    m_inEmptyParagraph = true;
    return *this;
}

TTopicWriter &TTopicWriter::Picture(const QString &name, const QByteArray &bytes)
{
    QTextBlockFormat centred = Spaced(6, 6);
    centred.setAlignment(Qt::AlignHCenter);
    NewParagraph(centred);
    AddPicture(m_document, name, bytes);
    QTextImageFormat picture;
    picture.setName(name);
    m_cursor.insertImage(picture);
    return *this;
}

TTopicWriter &TTopicWriter::Text(const QString &text)
{
    m_cursor.insertText(text, QTextCharFormat());
    return *this;
}

TTopicWriter &TTopicWriter::Bold(const QString &text)
{
    m_cursor.insertText(text, Emphasis(QFont::Bold));
    return *this;
}

TTopicWriter &TTopicWriter::Italic(const QString &text)
{
    m_cursor.insertText(text, Emphasis(QFont::Normal, true));
    return *this;
}

TTopicWriter &TTopicWriter::Link(const QString &text, const QString &target)
{
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(target);
    link.setForeground(LinkColor);
    link.setFontUnderline(true);
    m_cursor.insertText(text, link);
    return *this;
}

TTopicWriter &TTopicWriter::Variable(const QString &name)
{
    InsertItem(m_cursor, TRVfvtVariable(name));
    return *this;
}

TTopicWriter &TTopicWriter::Anchor(const QString &name)
{
    InsertItem(m_cursor, TRVfvtAnchor(name));
    return *this;
}

QByteArray TTopicWriter::Content() const
{
    return SaveDocumentStream(m_document);
}

void TTopicWriter::NewParagraph(const QTextBlockFormat &format)
{
    // Reuses the empty block after a table rather than leaving a blank line.
    if (m_inEmptyParagraph)
        m_cursor.setBlockFormat(format);
    else
        m_cursor.insertBlock(format, QTextCharFormat());
    m_inEmptyParagraph = false;
    // Any new block ends the current list, which is why ListParagraph reads m_list before calling
    // this.
    m_list = nullptr;
}

void TTopicWriter::ListParagraph(QTextListFormat::Style style)
{
    // Read before NewParagraph clears m_list. For example, Step, Step, Paragraph, Step numbers 1,
    // 2 and then 1 again, because the Paragraph cleared m_list.
    QTextList *list = m_list && m_list->format().style() == style ? m_list : nullptr;
    NewParagraph(Spaced(3, 0));
    if (list) {
        list->add(m_cursor.block());
    } else {
        QTextListFormat format;
        format.setStyle(style);
        format.setIndent(1);
        list = m_cursor.createList(format);
    }
    m_list = list;
}

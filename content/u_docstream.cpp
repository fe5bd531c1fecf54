#include "content/u_docstream.h"

#include "content/u_binstream.h"
#include "content/u_formatcodec.h"
#include "content/u_formatprops.h"
#include "content/u_pictures.h"
#include "content/u_textstyle0.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

constexpr QByteArrayView Signature("FVTDOC\r\n");

// What follows a frame's body, element by element, up to elEnd.
enum TElement : quint8 { elEnd = 0, elBlock = 1, elFrame = 2, elTable = 3 };

// Limits on what a hostile stream can cost. The writer refuses documents
// beyond them, so that whatever it writes reads back.
// Table cells of the whole document: Qt's work for a table grows with its
// cells, while a merged cell costs the stream no more than a single one.
constexpr qint64 MaxCells = 1 << 17;

// What makes the separator in front of a paragraph the marker of a table cell
// or the end of a frame. The structure sets it when the document is rebuilt;
// stored formats never do.
constexpr int BlockCharStructure[] = {QTextFormat::ObjectType, QTextFormat::TableCellRowSpan,
                                      QTextFormat::TableCellColumnSpan};

// The object types text may have: none, a picture or an inline object of
// the program's own (a content item). Tables and cells are structure.
bool IsTextObjectType(int type)
{
    return type == QTextFormat::NoObject || type == QTextFormat::ImageObject ||
           type >= QTextFormat::UserObject;
}

QTextCharFormat DefaultFontFormat(const QTextDocument &document)
{
    QTextCharFormat format;
    format.setFont(document.defaultFont(), QTextCharFormat::FontPropertiesAll);
    return format;
}

class TStreamWriter
{
public:
    explicit TStreamWriter(const QTextDocument &document) : m_document(document) {}
    QByteArray Save();

private:
    quint32 FormatIndex(const QTextFormat &format);
    // The index of the stored form of a format of the document, made once per
    // format of the document's own collection.
    template <typename TStoredForm>
    quint32 CachedFormatIndex(QHash<int, quint32> &cache, int internalIndex,
                              TStoredForm storedForm);
    quint32 ListNumber(const QTextList *list);
    void NotePictures(const QTextFormat &format);
    void WriteBody(QTextFrame::iterator it, int depth);
    void WriteBlock(const QTextBlock &block);
    void WriteTable(const QTextTable &table, int depth);

    const QTextDocument &m_document;
    qint64 m_cells = 0;
    QByteArray m_formatBytes;
    TBinaryWriter m_formats{m_formatBytes};
    QHash<QByteArray, quint32> m_formatIndex;
    // Formats by their index in the document's own format collection.
    QHash<int, quint32> m_blockFormats, m_blockCharFormats, m_charFormats;
    QList<quint32> m_lists;
    QHash<const QTextList *, quint32> m_listNumbers;
    QStringList m_pictures;
    QSet<QString> m_pictureSet;
    QByteArray m_bodyBytes;
    TBinaryWriter m_body{m_bodyBytes};
};

QByteArray TStreamWriter::Save()
{
    WriteBody(m_document.rootFrame()->begin(), 0);
    if (m_cells > MaxCells)
        throw EStreamFormatError(
            QStringLiteral("This topic cannot be stored: its tables have %1 cells in all, more "
                           "than the %2 Folivant can read back.")
                .arg(m_cells)
                .arg(MaxCells));

    QByteArray bytes;
    TBinaryWriter out(bytes);
    out.Raw(Signature);
    out.U16(DocumentStreamVersion);

    WriteFormat(out, DefaultFontFormat(m_document));
    out.I32(TextStyle0Color(m_document));
    out.U8(quint8(TextStyle0Charset(m_document)));

    const QTextFrameFormat root = m_document.rootFrame()->frameFormat();
    NotePictures(root);
    WriteFormat(out, WithoutProperties(root, {QTextFormat::ObjectIndex, QTextFormat::ObjectType,
                                              FvtProperty::TextStyle0Color,
                                              FvtProperty::TextStyle0Charset}));

    out.U32(quint32(m_formatIndex.size()));
    out.Raw(m_formatBytes);

    out.U32(quint32(m_lists.size()));
    for (quint32 format : m_lists)
        out.U32(format);

    out.U32(quint32(m_pictures.size()));
    for (const QString &name : m_pictures) {
        out.String(name);
        out.Bytes(PictureBytes(m_document, name));
    }

    out.Raw(m_bodyBytes);
    return bytes;
}

quint32 TStreamWriter::FormatIndex(const QTextFormat &format)
{
    QByteArray encoded;
    TBinaryWriter encoder(encoded);
    WriteFormat(encoder, format);
    const auto found = m_formatIndex.constFind(encoded);
    if (found != m_formatIndex.cend())
        return found.value();
    const quint32 index = quint32(m_formatIndex.size());
    m_formatIndex.insert(encoded, index);
    m_formats.Raw(encoded);
    NotePictures(format);
    return index;
}

template <typename TStoredForm>
quint32 TStreamWriter::CachedFormatIndex(QHash<int, quint32> &cache, int internalIndex,
                                         TStoredForm storedForm)
{
    const auto found = cache.constFind(internalIndex);
    if (found != cache.cend())
        return found.value();
    const quint32 index = FormatIndex(storedForm());
    cache.insert(internalIndex, index);
    return index;
}

// Lists are numbered from 1 in the order their first paragraph appears; 0
// means no list.
quint32 TStreamWriter::ListNumber(const QTextList *list)
{
    if (!list)
        return 0;
    const auto found = m_listNumbers.constFind(list);
    if (found != m_listNumbers.cend())
        return found.value();
    m_lists.append(FormatIndex(
        WithoutProperties(list->format(), {QTextFormat::ObjectIndex, QTextFormat::ObjectType})));
    const quint32 number = quint32(m_lists.size());
    m_listNumbers.insert(list, number);
    return number;
}

void TStreamWriter::NotePictures(const QTextFormat &format)
{
    for (const QString &name : PictureNames(format)) {
        if (!m_pictureSet.contains(name)) {
            m_pictureSet.insert(name);
            m_pictures.append(name);
        }
    }
}

void TStreamWriter::WriteBody(QTextFrame::iterator it, int depth)
{
    for (; !it.atEnd(); ++it) {
        QTextFrame *frame = it.currentFrame();
        if (!frame) {
            WriteBlock(it.currentBlock());
            continue;
        }
        if (depth >= MaxNesting)
            throw EStreamFormatError(
                QStringLiteral("This topic cannot be stored: its tables or frames are nested "
                               "more than %1 deep.")
                    .arg(MaxNesting));
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            WriteTable(*table, depth + 1);
        } else {
            m_body.U8(elFrame);
            m_body.U32(FormatIndex(WithoutProperties(
                frame->frameFormat(), {QTextFormat::ObjectIndex, QTextFormat::ObjectType})));
            WriteBody(frame->begin(), depth + 1);
        }
    }
    m_body.U8(elEnd);
}

void TStreamWriter::WriteBlock(const QTextBlock &block)
{
    m_body.U8(elBlock);
    m_body.U32(CachedFormatIndex(m_blockFormats, block.blockFormatIndex(), [&] {
        return WithoutProperties(block.blockFormat(), {QTextFormat::ObjectIndex});
    }));
    m_body.U32(CachedFormatIndex(m_blockCharFormats, block.charFormatIndex(), [&] {
        return WithoutProperties(block.charFormat(),
                                 {QTextFormat::ObjectIndex, QTextFormat::ObjectType,
                                  QTextFormat::TableCellRowSpan, QTextFormat::TableCellColumnSpan});
    }));
    m_body.U32(ListNumber(block.textList()));

    // Runs of one format, neighbours of equal format joined.
    QList<std::pair<quint32, QString>> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const quint32 format = CachedFormatIndex(m_charFormats, fragment.charFormatIndex(), [&] {
            QTextFormat stored =
                WithoutProperties(fragment.charFormat(), {QTextFormat::ObjectIndex});
            if (!IsTextObjectType(stored.objectType()))
                stored.clearProperty(QTextFormat::ObjectType);
            return stored;
        });
        if (!runs.isEmpty() && runs.last().first == format)
            runs.last().second += fragment.text();
        else
            runs.append({format, fragment.text()});
    }
    m_body.U32(quint32(runs.size()));
    for (const auto &[format, text] : runs) {
        m_body.U32(format);
        m_body.String(text);
    }
}

void TStreamWriter::WriteTable(const QTextTable &table, int depth)
{
    m_cells += qint64(table.rows()) * table.columns();
    m_body.U8(elTable);
    m_body.U32(FormatIndex(
        WithoutProperties(table.format(), {QTextFormat::ObjectIndex, QTextFormat::ObjectType,
                                           QTextFormat::TableColumns})));
    m_body.U32(quint32(table.rows()));
    m_body.U32(quint32(table.columns()));
    // The cells by their top-left corner, row by row: first every cell's
    // spans, so that a reader can merge before it fills, then every body.
    QList<QTextTableCell> cells;
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() == row && cell.column() == column)
                cells.append(cell);
        }
    }
    for (const QTextTableCell &cell : cells) {
        m_body.U32(quint32(cell.rowSpan()));
        m_body.U32(quint32(cell.columnSpan()));
    }
    for (const QTextTableCell &cell : cells)
        WriteBody(cell.begin(), depth);
}

// Where the reader puts what it reads: the elements of the body in stream
// order. A frame's or cell's body comes between its begin and its end.
class TBodySink
{
public:
    virtual ~TBodySink() = default;
    // The document-wide parts, before the body.
    virtual void Document(const QTextCharFormat &defaultFont, const QTextFormat &rootFrame,
                          TColor color, quint8 charset) = 0;
    virtual void Picture(const QString &name, const QByteArray &bytes) = 0;
    // A paragraph starts: the first of its body (Fresh), or one after another.
    // ListNumber counts from 1 in the list table (0: in no list).
    virtual void Paragraph(const QTextBlockFormat &format, const QTextCharFormat &separator,
                           quint32 listNumber, const QTextListFormat &list, bool fresh) = 0;
    virtual void Text(const QTextCharFormat &format, const QString &text) = 0;
    virtual void BeginFrame(const QTextFrameFormat &format) = 0;
    virtual void BeginTable(const QTextTableFormat &format, int rows, int columns) = 0;
    virtual void MergeCells(int row, int column, int rowSpan, int columnSpan) = 0;
    virtual void BeginCell(int row, int column) = 0;
    // The end of the frame or table begun last.
    virtual void EndFrame() = 0;
};

class TStreamReader
{
public:
    explicit TStreamReader(QByteArrayView bytes) : m_in(bytes) {}
    void Read(TBodySink &sink);

private:
    void ReadHeader();
    const QTextFormat &FormatAt(qsizetype at, quint32 index, int type, const char *use) const;
    void ReadBody(TBodySink &sink, int depth);
    void ReadBlock(TBodySink &sink, bool fresh);
    void ReadFrame(TBodySink &sink, int depth);
    void ReadTable(TBodySink &sink, int depth);

    TBinaryReader m_in;
    qint64 m_cellBudget = MaxCells; // table cells still allowed
    QList<QTextFormat> m_formats;
    QList<quint32> m_listFormats;
};

void TStreamReader::ReadHeader()
{
    if (m_in.Remaining() < Signature.size() || m_in.Raw(Signature.size()) != Signature)
        throw EStreamFormatError(QStringLiteral("This is not a Folivant topic document."));
    const qsizetype at = m_in.Position();
    const quint16 version = m_in.U16();
    if (version > DocumentStreamVersion)
        throw EStreamFormatError(
            QStringLiteral("This topic document was written by a newer version of Folivant "
                           "(document format %1; this version reads format %2 and older).")
                .arg(version)
                .arg(DocumentStreamVersion));
    if (version == 0)
        m_in.FailAt(at, QStringLiteral("unknown document format 0"));
}

const QTextFormat &TStreamReader::FormatAt(qsizetype at, quint32 index, int type,
                                           const char *use) const
{
    if (index >= quint32(m_formats.size()))
        m_in.FailAt(
            at, QStringLiteral("%1 format %2 does not exist").arg(QLatin1String(use)).arg(index));
    const QTextFormat &format = m_formats[index];
    if (format.type() != type)
        m_in.FailAt(at, QStringLiteral("format %1 cannot serve as %2 format")
                            .arg(index)
                            .arg(QLatin1String(use)));
    return format;
}

void TStreamReader::Read(TBodySink &sink)
{
    ReadHeader();

    const qsizetype fontAt = m_in.Position();
    const QTextFormat font = ReadFormat(m_in);
    if (!font.isCharFormat())
        m_in.FailAt(fontAt, QStringLiteral("the default font is not a character format"));
    const TColor color = m_in.I32();
    const quint8 charset = m_in.U8();

    const qsizetype rootAt = m_in.Position();
    const QTextFormat root = ReadFormat(m_in);
    if (!root.isFrameFormat())
        m_in.FailAt(rootAt, QStringLiteral("the root frame's format is not a frame format"));

    for (quint32 i = m_in.Count(5); i > 0; --i)
        m_formats.append(ReadFormat(m_in));

    for (quint32 i = m_in.Count(4); i > 0; --i) {
        const qsizetype at = m_in.Position();
        const quint32 format = m_in.U32();
        FormatAt(at, format, QTextFormat::ListFormat, "a list");
        m_listFormats.append(format);
    }
    sink.Document(font.toCharFormat(), root, color, charset);

    QSet<QString> pictures;
    for (quint32 i = m_in.Count(8); i > 0; --i) {
        const qsizetype at = m_in.Position();
        const QString name = m_in.String();
        if (pictures.contains(name))
            m_in.FailAt(at, QStringLiteral("picture \"%1\" is stored twice").arg(name));
        pictures.insert(name);
        sink.Picture(name, m_in.Bytes());
    }
    // A picture the document shows but does not hold is empty: never one that
    // Qt would look for on disk under that name.
    QStringList shown = PictureNames(root);
    for (const QTextFormat &format : std::as_const(m_formats))
        shown += PictureNames(format);
    for (const QString &name : std::as_const(shown)) {
        if (!pictures.contains(name)) {
            pictures.insert(name);
            sink.Picture(name, QByteArray());
        }
    }

    ReadBody(sink, 0);
    if (!m_in.AtEnd())
        m_in.Fail(QStringLiteral("unexpected data after the end of the document"));
}

// A body starts with its first paragraph, which the structure made empty. A
// frame always has a paragraph before and after it inside its parent; the one
// after it is made with the frame and filled by the next element.
void TStreamReader::ReadBody(TBodySink &sink, int depth)
{
    bool fresh = true; // the current paragraph is still empty and unformatted
    for (;;) {
        const qsizetype at = m_in.Position();
        const quint8 element = m_in.U8();
        if (element == elEnd)
            return;
        if (element == elBlock) {
            ReadBlock(sink, fresh);
            fresh = false;
            continue;
        }
        if (element != elFrame && element != elTable)
            m_in.FailAt(at, QStringLiteral("unknown element %1").arg(element));
        if (depth >= MaxNesting)
            m_in.FailAt(
                at,
                QStringLiteral("frames and tables are nested more than %1 deep").arg(MaxNesting));
        if (element == elFrame)
            ReadFrame(sink, depth + 1);
        else
            ReadTable(sink, depth + 1);
        sink.EndFrame();
        fresh = true;
    }
}

void TStreamReader::ReadBlock(TBodySink &sink, bool fresh)
{
    qsizetype at = m_in.Position();
    const QTextBlockFormat blockFormat =
        FormatAt(at, m_in.U32(), QTextFormat::BlockFormat, "a paragraph").toBlockFormat();
    at = m_in.Position();
    const QTextCharFormat charFormat =
        FormatAt(at, m_in.U32(), QTextFormat::CharFormat, "a paragraph's character").toCharFormat();
    at = m_in.Position();
    const quint32 list = m_in.U32();
    if (list > quint32(m_listFormats.size()))
        m_in.FailAt(at, QStringLiteral("list %1 does not exist").arg(list));
    const QTextListFormat listFormat =
        list == 0 ? QTextListFormat()
                  : WithoutProperties(m_formats[m_listFormats[list - 1]], {QTextFormat::ObjectType})
                        .toListFormat();
    sink.Paragraph(blockFormat, charFormat, list, listFormat, fresh);

    for (quint32 i = m_in.Count(8); i > 0; --i) {
        at = m_in.Position();
        const QTextFormat &format = FormatAt(at, m_in.U32(), QTextFormat::CharFormat, "a text");
        if (!IsTextObjectType(format.objectType()))
            m_in.FailAt(at,
                        QStringLiteral("text cannot hold object type %1").arg(format.objectType()));
        at = m_in.Position();
        const QString text = m_in.String();
        if (text.isEmpty())
            m_in.FailAt(at, QStringLiteral("empty text"));
        // Characters that would make paragraphs or frames of their own.
        for (QChar c : text)
            if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
                c == QChar(0xFDD1))
                m_in.FailAt(at, QStringLiteral("text holds a paragraph or frame separator"));
        sink.Text(format.toCharFormat(), text);
    }
}

void TStreamReader::ReadFrame(TBodySink &sink, int depth)
{
    const qsizetype at = m_in.Position();
    const QTextFormat &format = FormatAt(at, m_in.U32(), QTextFormat::FrameFormat, "a frame");
    sink.BeginFrame(WithoutProperties(format, {QTextFormat::ObjectIndex, QTextFormat::ObjectType})
                        .toFrameFormat());
    ReadBody(sink, depth);
}

void TStreamReader::ReadTable(TBodySink &sink, int depth)
{
    qsizetype at = m_in.Position();
    QTextFormat format = FormatAt(at, m_in.U32(), QTextFormat::FrameFormat, "a table");
    format.setObjectType(QTextFormat::TableObject);
    at = m_in.Position();
    const quint32 rows = m_in.U32();
    const quint32 columns = m_in.U32();
    // Each count alone first: their product could overflow.
    if (rows == 0 || columns == 0 || rows > m_cellBudget || columns > m_cellBudget ||
        qint64(rows) * columns > m_cellBudget)
        m_in.FailAt(at, QStringLiteral("a table of %1 by %2 cells").arg(rows).arg(columns));
    m_cellBudget -= qint64(rows) * columns;

    sink.BeginTable(format.toTableFormat(), int(rows), int(columns));
    // Cells are listed by their top-left corner, row by row; a merged cell
    // covers cells that are not listed.
    QList<bool> covered(qsizetype(rows) * columns, false);
    QList<std::pair<int, int>> cells;
    for (int row = 0; row < int(rows); ++row) {
        for (int column = 0; column < int(columns); ++column) {
            if (covered[row * columns + column])
                continue;
            at = m_in.Position();
            const quint32 rowSpan = m_in.U32();
            const quint32 columnSpan = m_in.U32();
            bool fits = rowSpan >= 1 && columnSpan >= 1 && rowSpan <= rows - row &&
                        columnSpan <= columns - column;
            for (int r = row; fits && r < row + int(rowSpan); ++r)
                for (int c = column; fits && c < column + int(columnSpan); ++c)
                    fits = !covered[r * columns + c];
            if (!fits)
                m_in.FailAt(at,
                            QStringLiteral("cell %1,%2 spanning %3 by %4 does not fit its table")
                                .arg(row)
                                .arg(column)
                                .arg(rowSpan)
                                .arg(columnSpan));
            for (int r = row; r < row + int(rowSpan); ++r)
                for (int c = column; c < column + int(columnSpan); ++c)
                    covered[r * columns + c] = true;
            if (rowSpan > 1 || columnSpan > 1)
                sink.MergeCells(row, column, int(rowSpan), int(columnSpan));
            cells.append({row, column});
        }
    }
    for (const auto &[row, column] : std::as_const(cells)) {
        sink.BeginCell(row, column);
        ReadBody(sink, depth);
    }
}

// The separator in front of a paragraph may be the marker of a cell or the
// end of a frame: what makes it one stays as the structure made it.
QTextCharFormat WithStructureOf(QTextCharFormat format, const QTextCharFormat &separator)
{
    for (int id : BlockCharStructure) {
        if (separator.hasProperty(id)) {
            if (format.property(id) != separator.property(id))
                format.setProperty(id, separator.property(id));
        } else if (format.hasProperty(id)) {
            format.clearProperty(id);
        }
    }
    return format;
}

// Builds the document the stream holds.
class TDocumentBuilder : public TBodySink
{
public:
    explicit TDocumentBuilder(QTextDocument &document) : m_document(document), m_cursor(&document)
    {
        // One edit block for the whole body: Qt then leaves the cursor's
        // layout work (itemizing every paragraph after every insertion)
        // until the end.
        m_cursor.beginEditBlock();
    }
    ~TDocumentBuilder() override { m_cursor.endEditBlock(); }

    void Document(const QTextCharFormat &defaultFont, const QTextFormat &rootFrame, TColor color,
                  quint8 charset) override
    {
        m_document.setDefaultFont(defaultFont.font());
        m_document.rootFrame()->setFrameFormat(
            WithoutProperties(rootFrame, {QTextFormat::ObjectType}).toFrameFormat());
        SetTextStyle0ColorAndCharset(m_document, color, charset);
    }

    void Picture(const QString &name, const QByteArray &bytes) override
    {
        AddPicture(m_document, name, bytes);
    }

    void Paragraph(const QTextBlockFormat &format, const QTextCharFormat &separator,
                   quint32 listNumber, const QTextListFormat &list, bool fresh) override
    {
        if (listNumber > quint32(m_lists.size()))
            m_lists.resize(listNumber, nullptr);
        QTextList *const wanted = listNumber == 0 ? nullptr : m_lists[listNumber - 1];
        if (fresh) {
            // Qt made this paragraph along with a frame, possibly in the list
            // of the paragraph before. Leaving a list changes the paragraph's
            // indent, so that comes first.
            if (QTextList *current = m_cursor.block().textList(); current && current != wanted)
                current->remove(m_cursor.block());
            m_cursor.setBlockFormat(format);
            m_cursor.setBlockCharFormat(WithStructureOf(separator, m_cursor.blockCharFormat()));
        } else {
            // A new paragraph: in no list, its separator no marker.
            m_cursor.insertBlock(format, WithStructureOf(separator, QTextCharFormat()));
        }
        if (listNumber == 0)
            return;
        if (!wanted)
            m_lists[listNumber - 1] = m_cursor.createList(list);
        else if (m_cursor.block().textList() != wanted)
            wanted->add(m_cursor.block());
    }

    void Text(const QTextCharFormat &format, const QString &text) override
    {
        m_cursor.insertText(text, format);
    }

    void BeginFrame(const QTextFrameFormat &format) override
    {
        QTextFrame *frame = m_cursor.insertFrame(format);
        m_frames.push_back(frame);
        m_cursor = frame->firstCursorPosition();
    }

    void BeginTable(const QTextTableFormat &format, int rows, int columns) override
    {
        m_frames.push_back(m_cursor.insertTable(rows, columns, format));
    }

    void MergeCells(int row, int column, int rowSpan, int columnSpan) override
    {
        static_cast<QTextTable *>(m_frames.back())->mergeCells(row, column, rowSpan, columnSpan);
    }

    void BeginCell(int row, int column) override
    {
        m_cursor =
            static_cast<QTextTable *>(m_frames.back())->cellAt(row, column).firstCursorPosition();
    }

    void EndFrame() override
    {
        m_cursor.setPosition(m_frames.back()->lastPosition() + 1);
        m_frames.pop_back();
    }

private:
    QTextDocument &m_document;
    // One cursor moves through the whole document, so the edit block holds.
    QTextCursor m_cursor;
    // The frames and tables begun and not yet ended.
    std::vector<QTextFrame *> m_frames;
    // The lists made so far by their number; null until their first paragraph.
    std::vector<QTextList *> m_lists;
};

// Hands the visitor the runs with the positions they will have in the
// document: every paragraph but the document's first follows one separator
// character (a paragraph separator, or the marker that begins or ends a frame
// or a table cell).
class TRunScanner : public TBodySink
{
public:
    explicit TRunScanner(TDocumentStreamVisitor &visitor) : m_visitor(visitor) {}

    void Document(const QTextCharFormat &, const QTextFormat &, TColor, quint8) override {}
    void Picture(const QString &name, const QByteArray &bytes) override
    {
        m_visitor.Picture(name, bytes);
    }
    void Paragraph(const QTextBlockFormat &, const QTextCharFormat &, quint32,
                   const QTextListFormat &, bool) override
    {
        if (m_paragraphs++ > 0)
            ++m_position;
        m_visitor.Paragraph(m_position);
    }
    void Text(const QTextCharFormat &format, const QString &text) override
    {
        m_visitor.Run(m_position, format, text);
        m_position += int(text.size());
    }
    void BeginFrame(const QTextFrameFormat &) override {}
    void BeginTable(const QTextTableFormat &, int, int) override {}
    void MergeCells(int, int, int, int) override {}
    void BeginCell(int, int) override {}
    void EndFrame() override {}

private:
    TDocumentStreamVisitor &m_visitor;
    int m_paragraphs = 0;
    int m_position = 0;
};

// A document's pictures as one list of names, each once.
QStringList ShownPictures(const QTextDocument &document)
{
    QStringList names = PictureNames(document.rootFrame()->frameFormat());
    for (const QTextFormat &format : document.allFormats())
        names += PictureNames(format);
    names.removeDuplicates();
    return names;
}

// Adds the pictures of the source to the target. A picture whose name the
// target holds with other bytes gets a name of its own, in the source's image
// formats too.
void CopyPictures(QTextDocument &source, QTextDocument &target)
{
    QHash<QString, QString> renamed;
    for (const QString &name : ShownPictures(source)) {
        const QByteArray bytes = PictureBytes(source, name);
        QString unique = name;
        for (int n = 2;; ++n) {
            const QByteArray held = PictureBytes(target, unique);
            if (held.isEmpty() || held == bytes)
                break;
            unique = QStringLiteral("%1-%2").arg(name).arg(n);
        }
        AddPicture(target, unique, bytes);
        if (unique != name)
            renamed.insert(name, unique);
    }
    if (renamed.isEmpty())
        return;
    QList<std::pair<QTextCursor, QTextImageFormat>> changes;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            if (!format.isImageFormat() || !renamed.contains(format.name()))
                continue;
            format.setName(renamed.value(format.name()));
            QTextCursor cursor(&source);
            cursor.setPosition(it.fragment().position());
            cursor.setPosition(it.fragment().position() + it.fragment().length(),
                               QTextCursor::KeepAnchor);
            changes.append({cursor, format});
        }
    }
    for (auto &[cursor, format] : changes)
        cursor.setCharFormat(format);
}

} // namespace

QByteArray SaveDocumentStream(const QTextDocument &document)
{
    return TStreamWriter(document).Save();
}

void LoadDocumentStream(QTextDocument &document, QByteArrayView bytes)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    try {
        TDocumentBuilder builder(document);
        TStreamReader(bytes).Read(builder);
    } catch (...) {
        document.clear();
        document.setUndoRedoEnabled(undo);
        throw;
    }
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
}

void ScanDocumentStream(QByteArrayView bytes, TDocumentStreamVisitor &visitor)
{
    TRunScanner scanner(visitor);
    TStreamReader(bytes).Read(scanner);
}

QByteArray SaveSelectionStream(const QTextCursor &selection)
{
    const QTextDocument &source = *selection.document();
    QTextDocument copy;
    copy.setDefaultFont(source.defaultFont());
    SetTextStyle0ColorAndCharset(copy, TextStyle0Color(source), TextStyle0Charset(source));
    QTextCursor(&copy).insertFragment(selection.selection());
    for (const QString &name : ShownPictures(copy))
        AddPicture(copy, name, PictureBytes(source, name));
    return SaveDocumentStream(copy);
}

namespace {

// How many frames and tables hold the cursor's place (none in the page
// itself), and how deep they nest below a frame.
int NestingAt(const QTextCursor &cursor)
{
    int depth = 0;
    for (const QTextFrame *frame = cursor.currentFrame(); frame && frame->parentFrame();
         frame = frame->parentFrame())
        ++depth;
    return depth;
}

int NestingBelow(const QTextFrame &frame)
{
    int deepest = 0;
    for (const QTextFrame *child : frame.childFrames())
        deepest = std::max(deepest, 1 + NestingBelow(*child));
    return deepest;
}

} // namespace

bool CanNestDeeper(const QTextCursor &cursor)
{
    return NestingAt(cursor) < MaxNesting;
}

void InsertDocumentStream(QTextCursor &cursor, QByteArrayView bytes)
{
    QTextDocument source;
    LoadDocumentStream(source, bytes);
    if (NestingAt(cursor) + NestingBelow(*source.rootFrame()) > MaxNesting)
        throw EStreamFormatError(
            QStringLiteral("here its tables or frames would be nested more than %1 deep")
                .arg(MaxNesting));
    CopyPictures(source, *cursor.document());
    cursor.insertFragment(QTextDocumentFragment(&source));
}

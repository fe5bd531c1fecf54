/*
 * Builds a rich test document and turns any document into nested QVariant lists, so two documents
 * can be compared with ==. BuildRichDocument sets text style 0, the root frame and the pictures
 * first, then writes blocks, lists, a table, a frame, images and content items in order through
 * one cursor. Describe gathers the document-wide data (default font, text style 0, root frame,
 * pictures) and passes the body to TDescriber, which walks frames recursively and numbers lists by
 * first appearance. Each format appears as its property map.
 */
#include "documents.h"

#include "content/u_linklook.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "content/u_textstyle0.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// Encodes a solid 8 by 6 image in Format; the buffer writes straight into Bytes.
QByteArray Picture(const char *format, QColor color)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Keys are the property numbers as decimal text, because QVariantMap takes string keys.
QVariantMap Properties(const QTextFormat &format)
{
    QVariantMap map;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key() != QTextFormat::ObjectIndex)
            map.insert(QString::number(it.key()), it.value());
    return map;
}

// One instance must serve a whole body: m_lists numbers each QTextList by first appearance, so a
// list that is interrupted by other blocks keeps its number when it goes on.
class TDescriber
{
public:
    // Walks from It to the end of its frame: a table gives a table entry, any other child frame a
    // "frame" entry with its format and its own body, and a block a "block" entry.
    QVariantList Body(QTextFrame::iterator it)
    {
        QVariantList elements;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    elements.append(Table(*table));
                else
                    elements.append(QVariantList{"frame", Properties(frame->frameFormat()),
                                                 Body(frame->begin())});
            } else {
                elements.append(Block(it.currentBlock()));
            }
        }
        return elements;
    }

private:
    // A block is its block format, its char format, its list (a null QVariant when it has none)
    // and its fragments with their char formats.
    QVariant Block(const QTextBlock &block)
    {
        QVariantList fragments;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            fragments.append(
                QVariantList{it.fragment().text(), Properties(it.fragment().charFormat())});
        QVariant list;
        if (const QTextList *textList = block.textList()) {
            // Numbers come from order of appearance, not from pointers, so descriptions of two
            // separately loaded documents match. Example: the bullet list gets 0 and the nested
            // decimal list 1, and the bullet list's third item, after the interruption, again
            // gives 0.
            if (!m_lists.contains(textList))
                m_lists.insert(textList, int(m_lists.size()));
            list = QVariantList{m_lists.value(textList), Properties(textList->format())};
        }
        return QVariantList{"block", Properties(block.blockFormat()),
                            Properties(block.charFormat()), list, fragments};
    }

    // Lists each cell once, at its top-left position, because cellAt returns a merged cell for
    // every grid position it covers. Example: the 2 by 2 merge at (0,0) is reported at (0,0) with
    // spans 2 and 2, and skipped at (0,1), (1,0) and (1,1).
    QVariant Table(const QTextTable &table)
    {
        QVariantList cells;
        for (int row = 0; row < table.rows(); ++row) {
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                if (cell.row() == row && cell.column() == column)
                    cells.append(QVariantList{row, column, cell.rowSpan(), cell.columnSpan(),
                                              Body(cell.begin())});
            }
        }
        return QVariantList{"table", Properties(table.format()), table.rows(), table.columns(),
                            cells};
    }

    // List numbers by QTextList object; the pointers serve only as keys while the document being
    // described lives.
    QHash<const QTextList *, int> m_lists;
};

} // namespace

QByteArray PngPicture()
{
    return Picture("PNG", QColor(10, 200, 30));
}

QByteArray JpegPicture()
{
    return Picture("JPEG", QColor(200, 20, 90));
}

// Pictures are added with AddPicture before the image formats that name them are inserted. The
// cursor starts in the document's only block, which becomes the heading.
void BuildRichDocument(QTextDocument &document)
{
    TFVTFont style0;
    style0.SetName(QStringLiteral("Arial"));
    style0.SetSize(10);
    style0.SetStyle(TFVTFont::fsItalic);
    style0.SetColor(RGBToColor(10, 20, 30));
    style0.SetCharset(238);
    SetTextStyle0(document, style0);

    // frameFormat returns a copy, so the changed copy has to be set back on the root frame.
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    root.setBackground(QColor(250, 240, 230));
    root.setLeftMargin(5);
    root.setRightMargin(6);
    root.setTopMargin(7);
    root.setBottomMargin(8);
    document.rootFrame()->setFrameFormat(root);

    AddPicture(document, QStringLiteral("picture-1.png"), PngPicture());
    AddPicture(document, QStringLiteral("photo 2.jpg"), JpegPicture());

    QTextCursor cursor(&document);
    QTextBlockFormat heading;
    heading.setHeadingLevel(1);
    heading.setAlignment(Qt::AlignHCenter);
    heading.setTopMargin(12);
    heading.setBackground(Qt::yellow);
    heading.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    heading.setTabPositions({QTextOption::Tab(40, QTextOption::LeftTab),
                             QTextOption::Tab(80, QTextOption::DelimiterTab, QChar(u'.'))});
    heading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(heading);
    QTextCharFormat big;
    big.setFontPointSize(18);
    big.setFontWeight(QFont::Bold);
    big.setFontFamilies({QStringLiteral("Times New Roman"), QStringLiteral("serif")});
    big.setForeground(QColor::fromHsv(120, 200, 100));
    big.setFontLetterSpacing(110);
    cursor.insertText(QStringLiteral("Title\twith a tab"), big);

    QTextBlockFormat body;
    body.setIndent(1);
    body.setTextIndent(10);
    body.setRightMargin(3.5);
    body.setNonBreakableLines(true);
    QTextCharFormat styled;
    styled.setFontItalic(true);
    styled.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    styled.setUnderlineColor(Qt::red);
    styled.setFontStrikeOut(true);
    styled.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    styled.setBackground(QColor::fromCmyk(10, 20, 30, 40));
    styled.setToolTip(QStringLiteral("a tip"));
    QPen outline(Qt::darkGreen, 0.5, Qt::CustomDashLine, Qt::RoundCap, Qt::BevelJoin);
    outline.setDashPattern({2, 3});
    styled.setTextOutline(outline);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(
        QStringLiteral("TopicLink,{0B5D6C2E-1F00-4B7A-9C3D-2E4F6A8B0C1D},\"Chapter two\""));
    link.setAnchorNames({QStringLiteral("here")});
    ApplyHyperlinkLook(link, {Qt::blue, QColor(), Qt::red, QColor(255, 255, 0)});
    link.setFontUnderline(true);
    // An empty block char format keeps the heading's big format from carrying over into the body.
    cursor.insertBlock(body, QTextCharFormat());
    cursor.insertText(QStringLiteral("Plain, "));
    cursor.insertText(QStringLiteral("styled"), styled);
    // insertText with a format does not reset the cursor's format, so the empty format is passed
    // here and again after the link to make the next text plain.
    cursor.insertText(QStringLiteral(" and "), QTextCharFormat());
    cursor.insertText(QStringLiteral("a link"), link);
    // Characters outside plain ASCII, one beyond the 16-bit range and a lone surrogate (0xD800),
    // which is not valid UTF-16 by itself.
    cursor.insertText(QString::fromUtf16(u" \u00a0\u2028\U0001F600 ") + QChar(0xD800) + u'.',
                      QTextCharFormat());

    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 80));
    cursor.insertBlock(rule);
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("first item"));
    QTextListFormat disc;
    disc.setStyle(QTextListFormat::ListDisc);
    // createList turns the current "first item" block into the first item of a disc list, and the
    // next block made by insertBlock takes on the same list.
    QTextList *bullets = cursor.createList(disc);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second item"));
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(2);
    numbers.setNumberPrefix(QStringLiteral("("));
    numbers.setNumberSuffix(QStringLiteral(")"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("nested"));
    // The "nested" block leaves the disc list and starts a decimal list with indent 2, its numbers
    // set between "(" and ")".
    cursor.createList(numbers);
    // A new, empty block format takes the block out of any list, so "between the items" interrupts
    // the lists; add then puts "third item" back into the bullet list.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("between the items"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("third item"));
    bullets->add(cursor.block());

    QTextTableFormat tableFormat;
    tableFormat.setHeaderRowCount(1);
    tableFormat.setCellPadding(4);
    tableFormat.setBorderBrush(Qt::darkBlue);
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                           QTextLength(QTextLength::PercentageLength, 30),
                                           QTextLength()});
    QTextTable *table = cursor.insertTable(3, 3, tableFormat);
    // The 2 by 2 merge leaves six cells: the merged one, (0,2), (1,2) and the three cells of row
    // 2.
    table->mergeCells(0, 0, 2, 2);
    QTextTableCellFormat shaded;
    shaded.setBackground(Qt::lightGray);
    shaded.setLeftPadding(9);
    table->cellAt(0, 2).setFormat(shaded);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("merged"));
    QTextCursor inCell = table->cellAt(1, 2).firstCursorPosition();
    inCell.insertText(QStringLiteral("cell list"));
    inCell.createList(disc);
    QTextCursor nestedAt = table->cellAt(2, 2).firstCursorPosition();
    nestedAt.insertText(QStringLiteral("before nested"));
    // A 1 by 2 table after the text in cell (2,2), which Body reaches through the cell's own frame
    // iterator.
    QTextTable *nested = nestedAt.insertTable(1, 2);
    nested->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("deep"));

    // insertTable left Cursor in the table's first cell; moving to End puts the frame after the
    // table.
    cursor.movePosition(QTextCursor::End);
    QTextFrameFormat boxed;
    boxed.setBorder(2);
    boxed.setPadding(3);
    boxed.setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
    // insertFrame leaves the cursor inside the new frame, so the text lands in it, and the next
    // move to End leaves the frame again.
    cursor.insertFrame(boxed);
    cursor.insertText(QStringLiteral("in a frame"));
    cursor.movePosition(QTextCursor::End);

    QTextImageFormat png;
    png.setName(QStringLiteral("picture-1.png"));
    // Sized copies Png and adds a size, so "picture-1.png" is shown twice: at its natural size and
    // at 16 by 12.
    QTextImageFormat sized = png;
    sized.setWidth(16);
    sized.setHeight(12);
    QTextImageFormat jpeg;
    jpeg.setName(QStringLiteral("photo 2.jpg"));
    jpeg.setAnchor(true);
    jpeg.setAnchorHref(QStringLiteral("URLTopic,http://example.com/,blank"));
    cursor.insertText(QStringLiteral("Pictures: "));
    cursor.insertImage(png);
    cursor.insertImage(sized);
    cursor.insertImage(jpeg);

    InsertItem(cursor, TRVfvtAnchor(QStringLiteral(" an anchor ")));
    InsertItem(cursor, TRVfvtVariable(QStringLiteral("ProjectTitle"), styled));
    TRVfvtConditional conditional(QStringLiteral("web,\"print only\""), big);
    conditional.SetMinWidth(40);
    conditional.SetAlignment(taCenter);
    conditional.SetProtectTextStyle(true);
    conditional.SetItemName(QStringLiteral("cond"));
    InsertItem(cursor, conditional);

    QTextCharFormat emptyLine;
    emptyLine.setFontPointSize(20);
    // The document ends in an empty block whose only content is its 20-point block char format.
    cursor.insertBlock(QTextBlockFormat(), emptyLine);
}

// Names come from every format in the document, without duplicates and sorted, so the list does
// not depend on format order; "picture-1.png", named by two image formats, appears once.
QVariant Describe(const QTextDocument &document)
{
    QVariantList pictures;
    QStringList names;
    for (const QTextFormat &format : document.allFormats())
        names += PictureNames(format);
    names.removeDuplicates();
    names.sort();
    for (const QString &name : names)
        pictures.append(QVariantList{name, PictureBytes(document, name)});
    QTextCharFormat font;
    // The default font goes through a char format, so it is described as properties like every
    // other format.
    font.setFont(document.defaultFont(), QTextCharFormat::FontPropertiesAll);
    return QVariantList{Properties(font),
                        TextStyle0Color(document),
                        TextStyle0Charset(document),
                        Properties(document.rootFrame()->frameFormat()),
                        pictures,
                        DescribeBody(document)};
}

QVariant DescribeBody(const QTextDocument &document)
{
    return TDescriber().Body(document.rootFrame()->begin());
}

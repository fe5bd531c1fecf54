/*
 * Writes a rich-text document as one XHTML page. A per-page builder walks frames, tables, lists,
 * paragraphs and runs into body text. It gathers each distinct CSS declaration once into numbered
 * classes, then puts the head with their rules in front. The page is kept as byte pieces split at
 * every picture's src value, so pictures can be named after the build, with no I/O during it. The
 * writer then has a namer pick file names that avoid files already in the folder and names it gave
 * earlier. It writes the pictures and joins the pieces with those names. The hooks supply head
 * extras, see each saved picture and turn each link target into an address and attributes.
 */
#include "export/u_htmlwriter.h"

#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "content/u_textstyle0.h"
#include "export/u_exporterror.h"
#include "export/u_htmlcss.h"
#include "util/u_charrefs.h"
#include "util/u_utils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <optional>

// The default hooks add nothing: no head extra, and since the address stays empty, a link gets no
// href.
void THTMLWriterHooks::DoSaveHTMLExtra(QString &) {}

void THTMLWriterHooks::DoSaveImage(const QString &) {}

void THTMLWriterHooks::DoWriteHyperlink(const QString &, QString &, THTMLAttributes &) {}

namespace {

// Every line of a written page, style rules included, ends in CR LF.
const QString LineEnd = QStringLiteral("\r\n");

// Gives ` name="value"` with a leading blank, so attributes chain after a tag name. Only the value
// goes through EscapeText, which is why names from hooks are checked before use.
QString Attribute(const QString &name, const QString &value)
{
    return ' ' + name + "=\"" + EscapeText(value, false) + '"';
}

// A letter, then letters, digits, "_", ".", ":" and "-".
bool IsPlainAttributeName(const QString &name)
{
    // ASCII only: "data-x" and "xml:lang" pass, while "on click", "1x" and "é" do not.
    const auto letter = [](QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.isEmpty() || !letter(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](QChar c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == ':' || c == '-';
    });
}

// An empty paragraph right before a table (that draws nothing of its own)
// or right after one: the editor gives it no line, so the page leaves it
// out. Inserting a table into an empty paragraph makes both.
bool OnlyCarriesATableEdge(const QTextBlock &block, const QTextFrame *previous,
                           const QTextFrame::iterator &next)
{
    // Length 1 means the block holds only its closing separator, that is, no text.
    if (block.length() != 1)
        return false;
    const auto *tableBefore = qobject_cast<const QTextTable *>(previous);
    // The block starts right where the table before it ends.
    if (tableBefore && tableBefore->lastPosition() == block.position() - 1)
        return true;
    const auto *tableAfter =
        next.atEnd() ? nullptr : qobject_cast<const QTextTable *>(next.currentFrame());
    const QTextBlockFormat format = block.blockFormat();
    // A rule or a background would draw something, so such a paragraph before a table is kept.
    return tableAfter && tableAfter->firstPosition() == block.position() + 1 &&
           !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
           !format.hasProperty(QTextFormat::BackgroundBrush);
}

// A plain write: a generated page needs no flush to the disk of its own, and
// a site has thousands of them.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    // Opening, a short write or a failed flush throws EExportError naming the file. The flush
    // empties Qt's buffer into the file only.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw EExportError(QStringLiteral("Cannot write the file %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
}

// Returns empty bytes when encoding fails. The picture then counts as missing and the page gets no
// img for it.
QByteArray ToJpeg(const QImage &image)
{
    // JPEG has no transparency: lay the picture on white, as a page shows it.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Converted pictures always use quality 90.
    writer.setQuality(90);
    return writer.write(flat) ? bytes : QByteArray();
}

// The picture file of the picture the document holds under Name: PNG, GIF
// and JPEG as they are, anything else as JPEG. Empty when there is none.
TPagePicture PictureToWrite(const QTextDocument &document, const QString &name)
{
    const QByteArray bytes = PictureBytes(document, name);
    // A name the document holds no bytes for writes no picture.
    if (bytes.isEmpty())
        return {};
    const QByteArray format = PictureFormat(bytes);
    // PNG and GIF keep their own extension; "jpeg" and "jpg" both become ".jpg".
    if (format == "png" || format == "gif")
        return {bytes, '.' + QString::fromLatin1(format)};
    if (format == "jpeg" || format == "jpg")
        return {bytes, QStringLiteral(".jpg")};
    // Any other format is decoded by Qt and re-encoded; data Qt cannot decode gives no picture.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return {};
    return {ToJpeg(image), QStringLiteral(".jpg")};
}

QString ListStyleType(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return QStringLiteral("circle");
    case QTextListFormat::ListSquare:
        return QStringLiteral("square");
    case QTextListFormat::ListDecimal:
        return QStringLiteral("decimal");
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("lower-alpha");
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("upper-alpha");
    case QTextListFormat::ListLowerRoman:
        return QStringLiteral("lower-roman");
    case QTextListFormat::ListUpperRoman:
        return QStringLiteral("upper-roman");
    default:
        return QStringLiteral("disc");
    }
}

bool IsOrdered(QTextListFormat::Style style)
{
    // Qt numbers list styles negatively, from disc at -1 to upper roman at -8. The ordered ones,
    // decimal through upper roman, are the range -4 down to -8.
    return style <= QTextListFormat::ListDecimal && style >= QTextListFormat::ListUpperRoman;
}

// Baseline, superscript, subscript and normal give empty, and each caller picks its own default.
QString VerticalAlign(QTextCharFormat::VerticalAlignment alignment)
{
    switch (alignment) {
    case QTextCharFormat::AlignMiddle:
        return QStringLiteral("middle");
    case QTextCharFormat::AlignBottom:
        return QStringLiteral("bottom");
    case QTextCharFormat::AlignTop:
        return QStringLiteral("top");
    default:
        return {};
    }
}

// Distinct CSS declarations, numbered in order of first use; number 0 is
// reserved for the default and written only when used. A declaration may
// come with what changes while the pointer is over it (a link's hover look).
class TStyleTable
{
public:
    // The default declaration sits at number 0 but counts as unused until ClassOf asks for it, so
    // it gets a rule only if some run or paragraph uses it.
    TStyleTable(QString prefix, QString defaultCss)
        : m_prefix(std::move(prefix)), m_styles{{std::move(defaultCss), {}}}, m_used{false}
    {
        m_numbers.insert(Key(m_styles.first()), 0);
    }

    // With prefix "ts", the first new declaration gives "ts1", the same one again gives "ts1", and
    // the default's declaration gives "ts0". The same CSS with a different hover look is a
    // different class.
    QString ClassOf(const QString &css, const QString &hoverCss = {})
    {
        const TStyle style{css, hoverCss};
        auto found = m_numbers.constFind(Key(style));
        qsizetype number;
        if (found != m_numbers.constEnd()) {
            number = *found;
        } else {
            number = m_styles.size();
            m_numbers.insert(Key(style), number);
            m_styles << style;
            m_used << false;
        }
        // Marks the class as used, so WriteRules writes rules only for classes the page names.
        m_used[number] = true;
        return m_prefix + QString::number(number);
    }

    // Rules come in class number order; a hover rule follows its class's own rule.
    void WriteRules(QString &out) const
    {
        for (qsizetype i = 0; i < m_styles.size(); ++i) {
            if (!m_used[i])
                continue;
            const QString name = '.' + m_prefix + QString::number(i);
            out += name + " { " + m_styles[i].css + "; }" + LineEnd;
            if (!m_styles[i].hoverCss.isEmpty())
                out += name + ":hover { " + m_styles[i].hoverCss + "; }" + LineEnd;
        }
    }

private:
    struct TStyle
    {
        QString css;
        QString hoverCss;
    };
    // Without hover, the key is the CSS alone, so the default entry is found by plain lookups.
    static QString Key(const TStyle &style)
    {
        return style.hoverCss.isEmpty() ? style.css : style.css + '\n' + style.hoverCss;
    }

    QString m_prefix;
    QList<TStyle> m_styles;
    // Runs parallel to m_styles: one flag per number.
    QList<bool> m_used;
    // From key to class number, so a repeated declaration is found without scanning m_styles.
    QHash<QString, qsizetype> m_numbers;
};

} // namespace

// Everything that lives for one page.
class TPageBuilder
{
public:
    // Both tables hold the CSS of an empty format as class 0, that is, the document's defaults.
    // The default colour comes from text style 0.
    TPageBuilder(const THTMLWriter &writer, const QTextDocument &document)
        : m_writer(writer), m_document(document),
          m_defaultColor(ColorToQColor(TextStyle0Color(document))),
          m_textStyles(QStringLiteral("ts"), TextCss(QTextCharFormat())),
          m_paragraphStyles(QStringLiteral("ps"), ParagraphCss(QTextBlockFormat()))
    {}

    THTMLPage Page(const QString &title)
    {
        // The body is written first, so the style tables hold every class the page uses before the
        // head writes their rules.
        WriteFlow(m_document.rootFrame()->begin());
        // The body that follows the last picture becomes the last piece; a page without pictures
        // is one piece.
        m_pieces << m_body;

        QString extra;
        // The hook runs after the body is written, and whatever it returns goes into the head
        // after the style block.
        m_writer.m_hooks.DoSaveHTMLExtra(extra);
        QString page =
            QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">") +
            LineEnd + "<html>" + LineEnd + "<head>" + LineEnd + "<title>" +
            EscapeText(title, false) + "</title>" + LineEnd +
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=us-ascii\" />" +
            LineEnd + "<style type=\"text/css\">" + LineEnd;
        // The root frame's margins, padding, border and background become the body's box.
        const QTextFrameFormat root = m_document.rootFrame()->frameFormat();
        page += "body { " + TextCss(QTextCharFormat()) + "; " +
                CssFrameStyle(root, TFrameKind::Box) + "; }" + LineEnd;
        // Links look as their text style says, as they do in the editor.
        page += "a { text-decoration: none; }" + LineEnd;
        m_textStyles.WriteRules(page);
        m_paragraphStyles.WriteRules(page);
        page += "</style>" + LineEnd;
        // The extra is given a line end when it has none, so "</head>" starts its own line.
        if (!extra.isEmpty())
            page += extra + (extra.endsWith('\n') ? QString() : LineEnd);
        page += "</head>" + LineEnd + "<body>" + LineEnd;
        // The head goes in front of the first piece and the tail after the last, so the picture
        // slots between pieces stay in place.
        m_pieces.first().prepend(page);
        m_pieces.last() += "</body>" + LineEnd + "</html>" + LineEnd;

        THTMLPage built;
        // Each piece is turned into ASCII bytes by ToAsciiCharRefBytes, matching the us-ascii
        // charset the head declares.
        for (const QString &piece : std::as_const(m_pieces))
            built.Pieces << ToAsciiCharRefBytes(piece);
        // Moved out: a builder builds one page and is not used again.
        built.PictureSlots = std::move(m_slots);
        built.Pictures = std::move(m_pictureFiles);
        return built;
    }

private:
    struct TOpenList
    {
        QTextList *list;
        int indent;
        QString closingTag;
    };

    QString TextCss(const QTextCharFormat &format) const
    {
        return CssTextStyle(format, m_document.defaultFont(), m_defaultColor);
    }

    QString ParagraphCss(const QTextBlockFormat &format) const
    {
        return CssParagraphStyle(format, m_document.indentWidth());
    }

    // The classes by the index of the format in the document's collection:
    // a page has a few formats and thousands of runs, and working out a
    // format's declarations is the dearest part of writing a run.
    QString TextClass(int formatIndex, const QTextCharFormat &format)
    {
        const auto known = m_textClasses.constFind(formatIndex);
        if (known != m_textClasses.constEnd())
            return *known;
        // The hover look goes into the same class, so two formats that differ only in hover get
        // two classes.
        const QString textClass = m_textStyles.ClassOf(TextCss(format), CssHoverStyle(format));
        m_textClasses.insert(formatIndex, textClass);
        return textClass;
    }

    QString ParagraphClass(const QTextBlock &block)
    {
        // Cached by block format index, as TextClass is by char format index.
        const int formatIndex = block.blockFormatIndex();
        const auto known = m_paragraphClasses.constFind(formatIndex);
        if (known != m_paragraphClasses.constEnd())
            return *known;
        const QString paragraphClass = m_paragraphStyles.ClassOf(ParagraphCss(block.blockFormat()));
        m_paragraphClasses.insert(formatIndex, paragraphClass);
        return paragraphClass;
    }

    // Blocks and frames of one frame or table cell, in order.
    void WriteFlow(QTextFrame::iterator it)
    {
        // Lists are local to one flow, so a list never stays open across a box, a table or a cell
        // boundary.
        QList<TOpenList> lists;
        const QTextFrame *previousFrame = nullptr;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                // Any frame ends all open lists before it is written.
                CloseLists(lists, 0);
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    WriteTable(table);
                else
                    WriteBox(frame);
                // Remembered so an empty paragraph right after a table can be recognised; any
                // block clears it.
                previousFrame = frame;
            } else if (const QTextBlock block = it.currentBlock(); block.isValid()) {
                // A copy is advanced to look at what follows without moving the loop's iterator.
                QTextFrame::iterator next = it;
                if (!OnlyCarriesATableEdge(block, previousFrame, ++next))
                    WriteBlock(block, lists);
                previousFrame = nullptr;
            }
        }
        CloseLists(lists, 0);
    }

    // Closes open lists, innermost first, until Keep are left.
    void CloseLists(QList<TOpenList> &lists, qsizetype keep)
    {
        while (lists.size() > keep) {
            // Each close also ends the list's open item, since items are left open for nested
            // lists.
            m_body += "</li>" + lists.last().closingTag + LineEnd;
            lists.removeLast();
        }
    }

    void WriteBlock(const QTextBlock &block, QList<TOpenList> &lists)
    {
        const QTextBlockFormat format = block.blockFormat();
        QTextList *list = block.textList();
        // A paragraph outside a list ends all open lists.
        if (!list) {
            CloseLists(lists, 0);
            WriteParagraph(block, format);
            return;
        }
        const int indent = list->format().indent();
        qsizetype keep = lists.size();
        // Lists that are not this one and are indented at least as deep are closed. With A (indent
        // 1) and B (indent 2) open, a block of A closes B and stays in A. A block of a new list C
        // at indent 2 also closes B, but keeps A and opens C inside A's open item.
        while (keep > 0 && lists[keep - 1].list != list && lists[keep - 1].indent >= indent)
            --keep;
        CloseLists(lists, keep);
        // The same list going on ends its previous item and starts a new one.
        if (!lists.isEmpty() && lists.last().list == list) {
            m_body += "</li>" + LineEnd;
        } else {
            const QTextListFormat::Style style = list->format().style();
            const QString tag = IsOrdered(style) ? QStringLiteral("ol") : QStringLiteral("ul");
            const int outer = lists.isEmpty() ? 0 : lists.last().indent;
            const QString css = "list-style-type: " + ListStyleType(style) +
                                "; margin-top: 0px; margin-bottom: 0px; margin-left: 0px; "
                                "padding-left: " +
                                CssLength((indent - outer) * m_document.indentWidth());
            m_body += '<' + tag + Attribute("style", css) + '>' + LineEnd;
            lists << TOpenList{list, indent, "</" + tag + '>'};
        }
        // The item is left open, so a deeper list can nest inside it; the next item or CloseLists
        // ends it.
        m_body += "<li class=\"" + ParagraphClass(block) + "\">";
        WriteInline(block);
        m_body += LineEnd;
    }

    void WriteParagraph(const QTextBlock &block, const QTextBlockFormat &format)
    {
        const bool rule = format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        // An empty paragraph that carries a rule writes only the rule; one with text writes both.
        if (!rule || block.length() > 1) {
            m_body += "<p class=\"" + ParagraphClass(block) + "\">";
            WriteInline(block);
            m_body += "</p>" + LineEnd;
        }
        if (rule) {
            const QTextLength width =
                format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
            QString css;
            if (width.type() == QTextLength::FixedLength)
                css = "width: " + CssLength(width.rawValue());
            else if (width.type() == QTextLength::PercentageLength)
                css = "width: " + QString::number(width.rawValue()) + '%';
            // A rule with a variable width, or none given, gets no style and spans the whole line.
            m_body +=
                "<hr" + (css.isEmpty() ? QString() : Attribute("style", css)) + " />" + LineEnd;
        }
    }

    void WriteBox(QTextFrame *frame)
    {
        // A plain frame becomes a div, and its contents are written as a flow of their own.
        m_body += "<div" +
                  Attribute("style", CssFrameStyle(frame->frameFormat(), TFrameKind::Box)) + '>' +
                  LineEnd;
        WriteFlow(frame->begin());
        m_body += "</div>" + LineEnd;
    }

    void WriteTable(QTextTable *table)
    {
        const QTextTableFormat format = table->format();
        QString css = CssFrameStyle(format, TFrameKind::Table);
        // Collapsed borders go into the style, since there is no attribute for them.
        if (format.borderCollapse())
            css += "; border-collapse: collapse";
        m_body += "<table" + Attribute("border", QString::number(format.border())) +
                  Attribute("cellspacing", QString::number(format.cellSpacing())) +
                  Attribute("cellpadding", QString::number(format.cellPadding())) +
                  Attribute("style", css);
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        // Centre is checked before right; left is the default and gets no attribute.
        if (align & Qt::AlignHCenter)
            m_body += Attribute("align", "center");
        else if (align & Qt::AlignRight)
            m_body += Attribute("align", "right");
        m_body += '>' + LineEnd;

        // One col per width constraint; a variable width gives a bare "<col />" that keeps the
        // columns counted.
        const QList<QTextLength> widths = format.columnWidthConstraints();
        if (!widths.isEmpty()) {
            for (const QTextLength &width : widths) {
                m_body += "<col";
                if (width.type() == QTextLength::FixedLength)
                    m_body += Attribute("width", QString::number(width.rawValue()));
                else if (width.type() == QTextLength::PercentageLength)
                    m_body += Attribute("width", QString::number(width.rawValue()) + '%');
                m_body += " />" + LineEnd;
            }
        }

        for (int row = 0; row < table->rows(); ++row) {
            m_body += "<tr>" + LineEnd;
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // A merged cell is written once, where it starts.
                if (cell.row() == row && cell.column() == column)
                    WriteCell(cell);
            }
            m_body += "</tr>" + LineEnd;
        }
        m_body += "</table>" + LineEnd;
    }

    void WriteCell(const QTextTableCell &cell)
    {
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        m_body += "<td";
        if (cell.columnSpan() > 1)
            m_body += Attribute("colspan", QString::number(cell.columnSpan()));
        if (cell.rowSpan() > 1)
            m_body += Attribute("rowspan", QString::number(cell.rowSpan()));
        const QString vertical = VerticalAlign(format.verticalAlignment());
        // The editor puts a cell's text at its top unless told otherwise.
        m_body += Attribute("valign", vertical.isEmpty() ? QStringLiteral("top") : vertical);
        QStringList css;
        if (format.hasProperty(QTextFormat::BackgroundBrush) &&
            format.background().style() != Qt::NoBrush)
            css << "background-color: " + CssColor(format.background().color());
        static const struct
        {
            const char *side;
            int padding, width, style, brush;
        } sides[] = {
            {"top", QTextFormat::TableCellTopPadding, QTextFormat::TableCellTopBorder,
             QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellTopBorderBrush},
            {"right", QTextFormat::TableCellRightPadding, QTextFormat::TableCellRightBorder,
             QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellRightBorderBrush},
            {"bottom", QTextFormat::TableCellBottomPadding, QTextFormat::TableCellBottomBorder,
             QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush},
            {"left", QTextFormat::TableCellLeftPadding, QTextFormat::TableCellLeftBorder,
             QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellLeftBorderBrush},
        };
        // Padding and border are written per side and only where the cell sets them. A side's
        // border uses solid when no style is set and CssBorder's dark grey when no brush is set.
        for (const auto &side : sides) {
            const QString name = QString::fromLatin1(side.side);
            if (format.hasProperty(side.padding))
                css << "padding-" + name + ": " + CssLength(format.doubleProperty(side.padding));
            if (format.hasProperty(side.width)) {
                QTextFrameFormat border;
                border.setBorder(format.doubleProperty(side.width));
                if (format.hasProperty(side.style))
                    border.setBorderStyle(
                        QTextFrameFormat::BorderStyle(format.intProperty(side.style)));
                else
                    border.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                if (format.hasProperty(side.brush))
                    border.setBorderBrush(format.brushProperty(side.brush));
                css << "border-" + name + ": " + CssBorder(border);
            }
        }
        if (!css.isEmpty())
            m_body += Attribute("style", css.join("; "));
        m_body += '>' + LineEnd;
        // The cell's contents are a flow of their own, so lists inside the cell close within it.
        WriteFlow(cell.begin());
        m_body += "</td>" + LineEnd;
    }

    // The text, pictures, items and links of one paragraph.
    void WriteInline(const QTextBlock &block)
    {
        // Span, link and blank state start fresh for each paragraph, so a blank at its start is
        // written as a no-break space.
        m_span.clear();
        m_link = std::nullopt;
        m_afterSpace = true;
        bool empty = true;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            empty = false;
            const QTextCharFormat format = fragment.charFormat();
            // Adjacent fragments with the same href share one anchor, since SetLink does nothing
            // when the target is unchanged.
            SetLink(format.isAnchor() && !format.anchorHref().isEmpty()
                        ? std::optional<QString>(format.anchorHref())
                        : std::nullopt);
            const QString text = fragment.text();
            if (format.isImageFormat()) {
                // Each object character of an image fragment is one picture. The open span is
                // closed first, since an img carries its own style.
                SetSpan({});
                for (qsizetype i = 0; i < text.size(); ++i)
                    WritePicture(format.toImageFormat());
                m_afterSpace = false;
            } else if (format.objectType() != QTextFormat::NoObject) {
                // A content item writes itself in its text style; other
                // objects have nothing to show.
                SetSpan(TextClass(fragment.charFormatIndex(), format));
                // Each object character repeats the item's HTML; a format that is no item writes
                // nothing, only its span.
                if (const auto item = TRVfvtBaseItem::FromFormat(format))
                    for (qsizetype i = 0; i < text.size(); ++i)
                        m_body += item->Html();
                m_afterSpace = false;
            } else {
                SetSpan(TextClass(fragment.charFormatIndex(), format));
                WriteText(text);
            }
        }
        if (empty) {
            // An empty paragraph keeps the height of its font, as in the editor.
            SetSpan(m_textStyles.ClassOf(TextCss(block.charFormat())));
            m_body += "&#160;";
        }
        // The link and span are closed at the paragraph's end, so every tag opened in the
        // paragraph is closed within it.
        SetLink(std::nullopt);
        SetSpan({});
    }

    void SetSpan(const QString &textClass)
    {
        // Only changes write tags; an empty class means no span is open.
        if (m_span == textClass)
            return;
        if (!m_span.isEmpty())
            m_body += "</span>";
        m_span = textClass;
        if (!m_span.isEmpty())
            m_body += "<span class=\"" + m_span + "\">";
    }

    void SetLink(const std::optional<QString> &target)
    {
        if (m_link == target)
            return;
        // The span is closed before the anchor changes, so spans nest inside anchors and never
        // cross "</a>".
        SetSpan({});
        if (m_link)
            m_body += "</a>";
        m_link = target;
        if (!m_link)
            return;
        QString address;
        THTMLAttributes extras;
        // The hook fills the address and extra attributes from the raw target. An empty address
        // writes an anchor without href.
        m_writer.m_hooks.DoWriteHyperlink(*m_link, address, extras);
        m_body += "<a";
        // Whatever a target string says, it never makes a link that runs script.
        if (!address.isEmpty() && !IsScriptAddress(address))
            m_body += Attribute("href", address);
        // Only names passing IsPlainAttributeName are written, and an extra named href in any case
        // is dropped, so the href check above cannot be bypassed.
        for (const auto &[name, value] : extras)
            if (IsPlainAttributeName(name) && name.compare("href", Qt::CaseInsensitive) != 0)
                m_body += Attribute(name, value);
        m_body += '>';
    }

    // Blanks that a browser would fold into one stay as the editor shows them.
    void WriteText(const QString &text)
    {
        // Kept by flush: everything before Run is already written.
        qsizetype run = 0; // where the plain text not yet written starts
        // Writes text[Run, End) escaped and steps Run past End, skipping the character handled in
        // its place.
        const auto flush = [&](qsizetype end) {
            AppendHtmlEscaped(m_body, QStringView(text).mid(run, end - run));
            run = end + 1;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A blank after a blank, or at the start of the paragraph or a line, becomes a
            // no-break space: "a  b" gives "a &#160;b".
            if (c == ' ' && m_afterSpace) {
                flush(i);
                m_body += "&#160;";
            } else if (c == '\t') {
                flush(i);
                // A tab stays a tab inside a pre span, where browsers keep it.
                m_body += "<span style=\"white-space: pre\">\t</span>";
            } else if (c == QChar::LineSeparator || c == '\n') {
                flush(i);
                m_body += "<br />";
                m_afterSpace = true;
                continue;
            }
            // Only a blank sets the flag; a tab or any other character clears it.
            m_afterSpace = c == ' ';
        }
        flush(text.size());
    }

    void WritePicture(const QTextImageFormat &format)
    {
        const qsizetype picture = PictureOf(format.name());
        // A picture the document cannot give writes no img at all.
        if (picture < 0)
            return;
        // The file name goes in when the page is written.
        m_body += "<img src=\"";
        // The piece ends with `src="`, the slot records which picture's file name goes next, and
        // the body resumes with the closing quote.
        m_pieces << m_body;
        m_body.clear();
        m_slots << picture;
        m_body += '"' + Attribute("alt", QString());
        // Width and height are rounded to whole pixels and written only when set above 0.
        if (format.width() > 0)
            m_body += Attribute("width", QString::number(qRound(format.width())));
        if (format.height() > 0)
            m_body += Attribute("height", QString::number(qRound(format.height())));
        QString css = QStringLiteral("border: 0px");
        const QString vertical = VerticalAlign(format.verticalAlignment());
        if (!vertical.isEmpty())
            css += "; vertical-align: " + vertical;
        m_body += Attribute("style", css) + " />";
    }

    // The number of the page's picture the document holds under Name; -1
    // when it holds none. A picture shown twice on a page is one file.
    qsizetype PictureOf(const QString &name)
    {
        // Missing pictures are cached as -1 too, so each name is looked up once per page.
        const auto known = m_pictures.constFind(name);
        if (known != m_pictures.constEnd())
            return *known;
        TPagePicture picture = PictureToWrite(m_document, name);
        qsizetype number = -1;
        if (!picture.Bytes.isEmpty()) {
            number = m_pictureFiles.size();
            m_pictureFiles << std::move(picture);
        }
        // A picture shown twice on a page gets one number, and so one file.
        m_pictures.insert(name, number);
        return number;
    }

    const THTMLWriter &m_writer;
    const QTextDocument &m_document;
    const QColor m_defaultColor;
    TStyleTable m_textStyles;
    TStyleTable m_paragraphStyles;
    QHash<int, QString> m_textClasses;
    QHash<int, QString> m_paragraphClasses;
    // The page written so far is m_pieces followed by m_body; between two
    // pieces goes the file name of the picture m_slots says.
    QStringList m_pieces;
    QList<qsizetype> m_slots;
    QString m_body;
    QString m_span;
    std::optional<QString> m_link;
    bool m_afterSpace = true;
    QHash<QString, qsizetype> m_pictures;
    QList<TPagePicture> m_pictureFiles;
};

// Name PictureSlots[i-1] goes between pieces i-1 and i. A slot past the end of Names adds nothing,
// since value() returns an empty string.
QByteArray THTMLPage::Bytes(const QStringList &names) const
{
    qsizetype size = 0;
    for (const QByteArray &piece : Pieces)
        size += piece.size();
    QByteArray bytes;
    // The reserve counts on about 16 bytes per file name.
    bytes.reserve(size + PictureSlots.size() * 16);
    for (qsizetype i = 0; i < Pieces.size(); ++i) {
        if (i > 0)
            bytes += names.value(PictureSlots[i - 1]).toLatin1();
        bytes += Pieces[i];
    }
    return bytes;
}

TPictureNamer::TPictureNamer(const QString &folder)
{
    // Links, broken ones too, and folders count: a picture never goes
    // through or over them.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    // Names are stored in lower case, so a file that differs only in case still blocks a name.
    for (const QString &entry : entries)
        m_taken.insert(entry.toLower());
}

bool TPictureNamer::Taken(int number, const QString &extension) const
{
    // Checks against the lowercased names; NamePage passes a lowercased extension.
    return m_taken.contains(THTMLWriter::PicturePrefix + QString::number(number) + extension);
}

QStringList TPictureNamer::NamePage(const QList<TPagePicture> &pictures)
{
    QStringList names;
    int counter = 0;
    for (const TPagePicture &picture : pictures) {
        const QString extension = picture.Extension.toLower();
        // Each extension has its own first free number, starting at 1, so PNG and GIF pictures are
        // numbered apart.
        auto firstFree = m_firstFree.find(extension);
        if (firstFree == m_firstFree.end())
            firstFree = m_firstFree.insert(extension, 1);
        while (Taken(*firstFree, extension))
            ++*firstFree;
        // Every number below the first free one is taken, so the search
        // starts past the page's last picture or there, whichever is later.
        int number = std::max(counter + 1, *firstFree);
        while (Taken(number, extension))
            ++number;
        const QString name = THTMLWriter::PicturePrefix + QString::number(number) + extension;
        // The new name counts as taken, so later pictures and pages of this namer never reuse it.
        m_taken.insert(name);
        names << name;
        counter = number;
    }
    return names;
}

THTMLWriter::THTMLWriter(THTMLWriterHooks &hooks) : m_hooks(hooks) {}

THTMLPage THTMLWriter::BuildPage(const QTextDocument &document, const QString &title) const
{
    // A builder lives for one call; building touches no file, so several pages can be built at
    // once with one writer.
    return TPageBuilder(*this, document).Page(title);
}

QStringList THTMLWriter::WritePictures(const THTMLPage &page, const QString &folder,
                                       TPictureNamer &namer) const
{
    // All names are chosen first. Each picture is announced to the hook just before its file is
    // written, and a failing write throws with the earlier pictures already on disk.
    const QStringList names = namer.NamePage(page.Pictures);
    const QDir dir(folder);
    for (qsizetype i = 0; i < names.size(); ++i) {
        m_hooks.DoSaveImage(names[i]);
        WriteFile(dir.filePath(names[i]), page.Pictures[i].Bytes);
    }
    return names;
}

void THTMLWriter::WritePage(const THTMLPage &page, const QString &fileName,
                            TPictureNamer &namer) const
{
    // The pictures go into the page's own folder and are written before the page that names them.
    const QStringList names = WritePictures(page, QFileInfo(fileName).absolutePath(), namer);
    WriteFile(fileName, page.Bytes(names));
}

QByteArray THTMLWriter::PageHTML(const QTextDocument &document, const QString &title,
                                 const QString &pictureFolder)
{
    const THTMLPage page = BuildPage(document, title);
    // A fresh namer avoids only the files already in the folder, not names an earlier call gave.
    TPictureNamer namer(pictureFolder);
    return page.Bytes(WritePictures(page, pictureFolder, namer));
}

void THTMLWriter::SaveToFile(const QTextDocument &document, const QString &fileName,
                             const QString &title)
{
    // The namer looks at the page's folder, where WritePage also puts the pictures.
    TPictureNamer namer(QFileInfo(fileName).absolutePath());
    WritePage(BuildPage(document, title), fileName, namer);
}

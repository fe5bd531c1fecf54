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
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <optional>

void THTMLWriterHooks::DoSaveHTMLExtra(QString &) {}

void THTMLWriterHooks::DoSaveImage(const QString &) {}

void THTMLWriterHooks::DoWriteHyperlink(const QString &, QString &, THTMLAttributes &) {}

namespace {

const QString LineEnd = QStringLiteral("\r\n");

QString Attribute(const QString &name, const QString &value)
{
    return ' ' + name + "=\"" + EscapeText(value, false) + '"';
}

// A picture's bytes as they go into its file, and the file's extension.
struct TPictureFile
{
    QByteArray bytes;
    QString extension;
};

// An empty paragraph right before a table (that draws nothing of its own)
// or right after one: the editor gives it no line, so the page leaves it
// out. Inserting a table into an empty paragraph makes both.
bool OnlyCarriesATableEdge(const QTextBlock &block, const QTextFrame *previous,
                           const QTextFrame::iterator &next)
{
    if (block.length() != 1)
        return false;
    const auto *tableBefore = qobject_cast<const QTextTable *>(previous);
    if (tableBefore && tableBefore->lastPosition() == block.position() - 1)
        return true;
    const auto *tableAfter =
        next.atEnd() ? nullptr : qobject_cast<const QTextTable *>(next.currentFrame());
    const QTextBlockFormat format = block.blockFormat();
    return tableAfter && tableAfter->firstPosition() == block.position() + 1 &&
           !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
           !format.hasProperty(QTextFormat::BackgroundBrush);
}

// A plain write: a generated page needs no flush to the disk of its own, and
// a site has thousands of them.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw EExportError(QStringLiteral("Cannot write the file %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
}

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
    writer.setQuality(90);
    return writer.write(flat) ? bytes : QByteArray();
}

// The picture file of the picture the document holds under Name: PNG, GIF
// and JPEG as they are, anything else as JPEG. Empty when there is none.
TPictureFile PictureToWrite(const QTextDocument &document, const QString &name)
{
    const QByteArray bytes = PictureBytes(document, name);
    if (bytes.isEmpty())
        return {};
    const QByteArray format = PictureFormat(bytes);
    if (format == "png" || format == "gif")
        return {bytes, '.' + QString::fromLatin1(format)};
    if (format == "jpeg" || format == "jpg")
        return {bytes, QStringLiteral(".jpg")};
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
    return style <= QTextListFormat::ListDecimal && style >= QTextListFormat::ListUpperRoman;
}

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
    TStyleTable(QString prefix, QString defaultCss)
        : m_prefix(std::move(prefix)), m_styles{{std::move(defaultCss), {}}}, m_used{false}
    {
        m_numbers.insert(Key(m_styles.first()), 0);
    }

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
        m_used[number] = true;
        return m_prefix + QString::number(number);
    }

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
    static QString Key(const TStyle &style)
    {
        return style.hoverCss.isEmpty() ? style.css : style.css + '\n' + style.hoverCss;
    }

    QString m_prefix;
    QList<TStyle> m_styles;
    QList<bool> m_used;
    QHash<QString, qsizetype> m_numbers;
};

} // namespace

// Everything that lives for one page.
class TPageBuilder
{
public:
    TPageBuilder(const THTMLWriter &writer, const QTextDocument &document, QString pictureFolder)
        : m_writer(writer), m_document(document), m_pictureFolder(std::move(pictureFolder)),
          m_defaultColor(ColorToQColor(TextStyle0Color(document))),
          m_textStyles(QStringLiteral("ts"), TextCss(QTextCharFormat())),
          m_paragraphStyles(QStringLiteral("ps"), ParagraphCss(QTextBlockFormat()))
    {}

    QString Page(const QString &title)
    {
        WriteFlow(m_document.rootFrame()->begin());

        QString extra;
        m_writer.m_hooks.DoSaveHTMLExtra(extra);
        QString page =
            QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">") +
            LineEnd + "<html>" + LineEnd + "<head>" + LineEnd + "<title>" +
            EscapeText(title, false) + "</title>" + LineEnd +
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=us-ascii\" />" +
            LineEnd + "<style type=\"text/css\">" + LineEnd;
        const QTextFrameFormat root = m_document.rootFrame()->frameFormat();
        page += "body { " + TextCss(QTextCharFormat()) + "; " +
                CssFrameStyle(root, TFrameKind::Box) + "; }" + LineEnd;
        // Links look as their text style says, as they do in the editor.
        page += "a { text-decoration: none; }" + LineEnd;
        m_textStyles.WriteRules(page);
        m_paragraphStyles.WriteRules(page);
        page += "</style>" + LineEnd;
        if (!extra.isEmpty())
            page += extra + (extra.endsWith('\n') ? QString() : LineEnd);
        page += "</head>" + LineEnd + "<body>" + LineEnd + m_body + "</body>" + LineEnd +
                "</html>" + LineEnd;
        return page;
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

    // Blocks and frames of one frame or table cell, in order.
    void WriteFlow(QTextFrame::iterator it)
    {
        QList<TOpenList> lists;
        const QTextFrame *previousFrame = nullptr;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                CloseLists(lists, 0);
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    WriteTable(table);
                else
                    WriteBox(frame);
                previousFrame = frame;
            } else if (const QTextBlock block = it.currentBlock(); block.isValid()) {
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
            m_body += "</li>" + lists.last().closingTag + LineEnd;
            lists.removeLast();
        }
    }

    void WriteBlock(const QTextBlock &block, QList<TOpenList> &lists)
    {
        const QTextBlockFormat format = block.blockFormat();
        QTextList *list = block.textList();
        if (!list) {
            CloseLists(lists, 0);
            WriteParagraph(block, format);
            return;
        }
        const int indent = list->format().indent();
        qsizetype keep = lists.size();
        while (keep > 0 && lists[keep - 1].list != list && lists[keep - 1].indent >= indent)
            --keep;
        CloseLists(lists, keep);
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
        m_body += "<li class=\"" + m_paragraphStyles.ClassOf(ParagraphCss(format)) + "\">";
        WriteInline(block);
        m_body += LineEnd;
    }

    void WriteParagraph(const QTextBlock &block, const QTextBlockFormat &format)
    {
        const bool rule = format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        if (!rule || block.length() > 1) {
            m_body += "<p class=\"" + m_paragraphStyles.ClassOf(ParagraphCss(format)) + "\">";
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
            m_body +=
                "<hr" + (css.isEmpty() ? QString() : Attribute("style", css)) + " />" + LineEnd;
        }
    }

    void WriteBox(QTextFrame *frame)
    {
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
        if (format.borderCollapse())
            css += "; border-collapse: collapse";
        m_body += "<table" + Attribute("border", QString::number(format.border())) +
                  Attribute("cellspacing", QString::number(format.cellSpacing())) +
                  Attribute("cellpadding", QString::number(format.cellPadding())) +
                  Attribute("style", css);
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            m_body += Attribute("align", "center");
        else if (align & Qt::AlignRight)
            m_body += Attribute("align", "right");
        m_body += '>' + LineEnd;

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
        WriteFlow(cell.begin());
        m_body += "</td>" + LineEnd;
    }

    // The text, pictures, items and links of one paragraph.
    void WriteInline(const QTextBlock &block)
    {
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
            SetLink(format.isAnchor() && !format.anchorHref().isEmpty()
                        ? std::optional<QString>(format.anchorHref())
                        : std::nullopt);
            const QString text = fragment.text();
            if (format.isImageFormat()) {
                SetSpan({});
                for (qsizetype i = 0; i < text.size(); ++i)
                    WritePicture(format.toImageFormat());
                m_afterSpace = false;
            } else if (format.objectType() != QTextFormat::NoObject) {
                // A content item writes itself in its text style; other
                // objects have nothing to show.
                SetSpan(m_textStyles.ClassOf(TextCss(format), CssHoverStyle(format)));
                if (const auto item = TRVfvtBaseItem::FromFormat(format))
                    for (qsizetype i = 0; i < text.size(); ++i)
                        m_body += item->Html();
                m_afterSpace = false;
            } else {
                SetSpan(m_textStyles.ClassOf(TextCss(format), CssHoverStyle(format)));
                WriteText(text);
            }
        }
        if (empty) {
            // An empty paragraph keeps the height of its font, as in the editor.
            SetSpan(m_textStyles.ClassOf(TextCss(block.charFormat())));
            m_body += "&#160;";
        }
        SetLink(std::nullopt);
        SetSpan({});
    }

    void SetSpan(const QString &textClass)
    {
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
        SetSpan({});
        if (m_link)
            m_body += "</a>";
        m_link = target;
        if (!m_link)
            return;
        QString address;
        THTMLAttributes extras;
        m_writer.m_hooks.DoWriteHyperlink(*m_link, address, extras);
        m_body += "<a";
        // Whatever a target string says, it never makes a link that runs script.
        if (!address.isEmpty() && !IsScriptAddress(address))
            m_body += Attribute("href", address);
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_.:-]*$"));
        for (const auto &[name, value] : extras)
            if (plainName.match(name).hasMatch() && name.compare("href", Qt::CaseInsensitive) != 0)
                m_body += Attribute(name, value);
        m_body += '>';
    }

    // Blanks that a browser would fold into one stay as the editor shows them.
    void WriteText(const QString &text)
    {
        QString plain;
        const auto flush = [&] {
            m_body += EscapeText(plain, false);
            plain.clear();
        };
        for (const QChar c : text) {
            if (c == ' ' && m_afterSpace) {
                flush();
                m_body += "&#160;";
            } else if (c == '\t') {
                flush();
                m_body += "<span style=\"white-space: pre\">\t</span>";
            } else if (c == QChar::LineSeparator || c == '\n') {
                flush();
                m_body += "<br />";
                m_afterSpace = true;
                continue;
            } else {
                plain += c;
            }
            m_afterSpace = c == ' ';
        }
        flush();
    }

    void WritePicture(const QTextImageFormat &format)
    {
        const QString file = PictureFile(format.name());
        if (file.isEmpty())
            return;
        m_body += "<img" + Attribute("src", file) + Attribute("alt", QString());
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

    // The file a picture of the page is written to; a picture used twice on a
    // page is written once.
    QString PictureFile(const QString &name)
    {
        auto known = m_pictures.constFind(name);
        if (known != m_pictures.constEnd())
            return *known;
        const TPictureFile picture = PictureToWrite(m_document, name);
        QString file;
        if (!picture.bytes.isEmpty()) {
            const QDir folder(m_pictureFolder);
            do
                file = THTMLWriter::PicturePrefix + QString::number(++m_pictureNumber) +
                       picture.extension;
            while (folder.exists(file));
            m_writer.m_hooks.DoSaveImage(file);
            WriteFile(folder.filePath(file), picture.bytes);
        }
        m_pictures.insert(name, file);
        return file;
    }

    const THTMLWriter &m_writer;
    const QTextDocument &m_document;
    const QString m_pictureFolder;
    const QColor m_defaultColor;
    TStyleTable m_textStyles;
    TStyleTable m_paragraphStyles;
    QString m_body;
    QString m_span;
    std::optional<QString> m_link;
    bool m_afterSpace = true;
    int m_pictureNumber = 0;
    QHash<QString, QString> m_pictures;
};

THTMLWriter::THTMLWriter(THTMLWriterHooks &hooks) : m_hooks(hooks) {}

QByteArray THTMLWriter::PageHTML(const QTextDocument &document, const QString &title,
                                 const QString &pictureFolder)
{
    TPageBuilder builder(*this, document, pictureFolder);
    return ToAsciiCharRefs(builder.Page(title)).toLatin1();
}

void THTMLWriter::SaveToFile(const QTextDocument &document, const QString &fileName,
                             const QString &title)
{
    WriteFile(fileName, PageHTML(document, title, QFileInfo(fileName).absolutePath()));
}

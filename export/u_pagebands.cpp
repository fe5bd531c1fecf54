#include "export/u_pagebands.h"

#include "content/u_formatprops.h"
#include "content/u_textstyle0.h"
#include "model/u_htmlproperties.h"
#include "model/u_nodes.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

namespace {

// The credit line at the foot of every page: a text, then a link.
const QString CreditText = QStringLiteral("Help pages made with ");
const QString CreditLinkCaption = QStringLiteral("Folivant");
const QString CreditLinkTarget = QStringLiteral("URLTopic,https://folivant.orvane.example,blank");

// Space between the header or footer band and the content, in pixels.
constexpr qreal BandSpacing = 20;
// Space above the credit line's top border, in pixels: wider than the band spacing, so the credit
// stands apart from the footer.
constexpr qreal CreditSpacing = 30;
constexpr TColor CreditTextColor = 12632256; // red, green and blue 192
constexpr TColor CreditLinkColor = 16737894; // red 102, green 102, blue 255

// FontPropertiesAll makes every font property of the format come from the QFont, not only those it
// resolved; the colour goes in as the foreground.
QTextCharFormat TextStyle(const TFVTFont &font)
{
    QTextCharFormat format;
    format.setFont(font.ToQFont(), QTextCharFormat::FontPropertiesAll);
    format.setForeground(ColorToQColor(font.Color()));
    return format;
}

// Credit text is always Verdana at size 10; only colour and style flags vary.
QTextCharFormat CreditStyle(TColor color, quint32 style)
{
    TFVTFont font;
    font.SetName(QStringLiteral("Verdana"));
    font.SetSize(10);
    font.SetColor(color);
    font.SetStyle(style);
    return TextStyle(font);
}

QTextBlockFormat BandStyle(TColor background)
{
    QTextBlockFormat format;
    format.setBackground(ColorToQColor(background));
    return format;
}

// A new paragraph at the end of the page (the only one of an empty page).
QTextCursor AppendParagraph(QTextDocument &page, const QTextBlockFormat &paragraph,
                            const QTextCharFormat &text)
{
    QTextCursor cursor(&page);
    cursor.movePosition(QTextCursor::End);
    // An empty page still holds one block; reusing it avoids leaving an empty paragraph before the
    // new one.
    if (page.isEmpty()) {
        cursor.setBlockFormat(paragraph);
        cursor.setBlockCharFormat(text);
    } else {
        cursor.insertBlock(paragraph, text);
    }
    return cursor;
}

// A new paragraph at the start of the page.
QTextCursor PrependParagraph(QTextDocument &page, const QTextBlockFormat &paragraph,
                             const QTextCharFormat &text)
{
    QTextCursor cursor(&page);
    if (!page.isEmpty()) {
        // Splitting at position 0 leaves a new empty block in front of the old first one; moving
        // to Start puts the cursor in it.
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
    }
    // The new block keeps the format of the block it was split from, list membership included;
    // without this the header would show as a list item.
    if (QTextList *list = cursor.currentList())
        list->remove(cursor.block());
    cursor.setBlockFormat(paragraph);
    cursor.setBlockCharFormat(text);
    return cursor;
}

// The content area takes the level's background unless the topic's document
// chose one of its own.
void SetContentBackground(QTextDocument &page, TColor color)
{
    QTextFrameFormat root = page.rootFrame()->frameFormat();
    // A background set to NoBrush counts as not chosen, so the level's colour still applies.
    if (root.hasProperty(QTextFormat::BackgroundBrush) && root.background().style() != Qt::NoBrush)
        return;
    root.setBackground(ColorToQColor(color));
    page.rootFrame()->setFrameFormat(root);
}

} // namespace

const THTMLProperty &PagePropertiesAt(const TProjectNode *projectNode, int level)
{
    // Static, so the returned reference stays valid for callers when no entry exists.
    static const THTMLProperty initial(nullptr, -1);
    const THTMLProperties *list = projectNode ? projectNode->HTMLProperties() : nullptr;
    const THTMLProperty *entry = list ? list->PageProperty(level) : nullptr;
    return entry ? *entry : initial;
}

void AddHeader(QTextDocument &page, const THTMLProperty &properties, const QString &title)
{
    QTextBlockFormat paragraph = BandStyle(properties.HeaderBackColor());
    paragraph.setBottomMargin(BandSpacing);
    const QTextCharFormat text = TextStyle(properties.HeaderFont());
    PrependParagraph(page, paragraph, text).insertText(title, text);
}

void AddFooter(QTextDocument &page, const THTMLProperty &properties, const QString &copyright)
{
    QTextBlockFormat paragraph = BandStyle(properties.FooterBackColor());
    paragraph.setAlignment(Qt::AlignHCenter);
    paragraph.setTopMargin(BandSpacing);
    const QTextCharFormat text = TextStyle(properties.FooterFont());
    AppendParagraph(page, paragraph, text).insertText(copyright, text);
}

void AddCreditLine(QTextDocument &page)
{
    const QTextCharFormat text = CreditStyle(CreditTextColor, TFVTFont::fsItalic);
    QTextCharFormat link = CreditStyle(CreditLinkColor, TFVTFont::fsItalic | TFVTFont::fsUnderline);
    link.setAnchor(true);
    link.setAnchorHref(CreditLinkTarget);

    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignLeft);
    paragraph.setBackground(ColorToQColor(clWhite));
    paragraph.setTopMargin(CreditSpacing);
    // The border uses the writer's own paragraph properties: a 1-pixel solid top rule in the
    // credit text colour, 3 pixels above the text.
    paragraph.setProperty(FvtProperty::ParagraphBorderStyle, QTextFrameFormat::BorderStyle_Solid);
    paragraph.setProperty(FvtProperty::ParagraphBorderBrush,
                          QBrush(ColorToQColor(CreditTextColor)));
    paragraph.setProperty(FvtProperty::ParagraphBorderWidth, 1.0);
    paragraph.setProperty(FvtProperty::ParagraphBorderSides, FvtProperty::bsTop);
    paragraph.setProperty(FvtProperty::ParagraphBorderTopOffset, 3.0);

    QTextCursor cursor = AppendParagraph(page, paragraph, text);
    cursor.insertText(CreditText, text);
    cursor.insertText(CreditLinkCaption, link);
}

// The header is prepended and the footer appended before the credit line, so the credit always
// ends the page; the credit line is added whatever the properties say.
void FrameTopicPage(QTextDocument &page, const THTMLProperty &properties, const QString &title,
                    const QString &copyright, const TFVTFont &defaultFont)
{
    if (properties.ShowHeader())
        AddHeader(page, properties, title);
    if (properties.ShowFooter())
        AddFooter(page, properties, copyright);
    AddCreditLine(page);
    SetContentBackground(page, properties.BackgroundColor());
    SetTextStyle0(page, defaultFont);
}

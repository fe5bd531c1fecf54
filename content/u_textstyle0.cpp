/*
 * Reads and writes a document's text style 0 from two places: the default font, and colour and
 * charset properties on the root frame's format. Those properties are absent whenever they equal
 * the default TFVTFont's values. ReplaceTextStyle0 writes a style, compares before and after, and
 * puts the old values back when nothing it compares changed. ApplyTextStyle0 runs that over a
 * stored document stream.
 */
#include "content/u_textstyle0.h"

#include "content/u_docstream.h"
#include "content/u_formatprops.h"
#include "util/u_error.h"

#include <QTextDocument>
#include <QTextFrame>

namespace {

// What a document says before anyone set its text style 0: the font's own
// defaults.
const TFVTFont &DefaultStyle()
{
    // A default-constructed font, made once and shared, supplies the values reported when the root
    // frame has no property of its own.
    static const TFVTFont style;
    return style;
}

} // namespace

TColor TextStyle0Color(const QTextDocument &document)
{
    const QTextFrameFormat format = document.rootFrame()->frameFormat();
    if (!format.hasProperty(FvtProperty::TextStyle0Color))
        return DefaultStyle().Color();
    return format.intProperty(FvtProperty::TextStyle0Color);
}

qint32 TextStyle0Charset(const QTextDocument &document)
{
    const QTextFrameFormat format = document.rootFrame()->frameFormat();
    if (!format.hasProperty(FvtProperty::TextStyle0Charset))
        return DefaultStyle().Charset();
    return format.intProperty(FvtProperty::TextStyle0Charset);
}

namespace {

// Defaults are not set, so that a document says its text style 0 one way only.
void SetOrClear(QTextFormat &format, int property, qint32 value, qint32 byDefault)
{
    if (value == byDefault)
        format.clearProperty(property);
    else
        format.setProperty(property, value);
}

} // namespace

void SetTextStyle0ColorAndCharset(QTextDocument &document, TColor color, qint32 charset)
{
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    SetOrClear(format, FvtProperty::TextStyle0Color, color, DefaultStyle().Color());
    // Only the low byte of the charset is kept, so a value above 255 is stored as its remainder
    // modulo 256.
    SetOrClear(format, FvtProperty::TextStyle0Charset, charset & 0xFF, DefaultStyle().Charset());
    document.rootFrame()->setFrameFormat(format);
}

TFVTFont TextStyle0(const QTextDocument &document)
{
    TFVTFont style;
    style.SetFromQFont(document.defaultFont());
    style.SetColor(TextStyle0Color(document));
    style.SetCharset(TextStyle0Charset(document));
    return style;
}

void SetTextStyle0(QTextDocument &document, const TFVTFont &style)
{
    document.setDefaultFont(style.ToQFont());
    SetTextStyle0ColorAndCharset(document, style.Color(), style.Charset());
}

bool ReplaceTextStyle0(QTextDocument &document, const TFVTFont &style)
{
    // The raw font and frame values are kept as well as the TFVTFont, so an unchanged style can be
    // written back exactly as read.
    const QFont heldFont = document.defaultFont();
    const TColor heldColor = TextStyle0Color(document);
    const qint32 heldCharset = TextStyle0Charset(document);
    const TFVTFont before = TextStyle0(document);
    SetTextStyle0(document, style);
    if (!(TextStyle0(document) == before))
        return true;
    // Equal as held: the document stays exactly as it was.
    document.setDefaultFont(heldFont);
    SetTextStyle0ColorAndCharset(document, heldColor, heldCharset);
    return false;
}

bool ApplyTextStyle0(QByteArray &content, const TFVTFont &style)
{
    QTextDocument document;
    try {
        // Empty content loads nothing, leaving a fresh empty document to receive the style.
        if (!content.isEmpty())
            LoadDocumentStream(document, content);
    } catch (const EFolivantError &) {
        return false;
    }
    if (!ReplaceTextStyle0(document, style))
        return false;
    content = SaveDocumentStream(document);
    return true;
}

#include "export/u_htmlcss.h"

#include "content/u_formatprops.h"
#include "content/u_linklook.h"

#include <QStringList>
#include <QTextFormat>

namespace {

// Two decimals with trailing zeros trimmed: 1.50 gives "1.5", 12.00 gives "12", 0.004 gives "0".
QString Number(qreal value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    // A small negative value such as -0.001 rounds to "-0.00" and trims to "-0", which is written
    // as "0".
    return text == "-0" ? QStringLiteral("0") : text;
}

// A brush set to Qt::NoBrush counts as no brush, so a cleared colour falls back to the default or
// is left out.
bool HasBrush(const QTextFormat &format, int property)
{
    return format.hasProperty(property) && format.brushProperty(property).style() != Qt::NoBrush;
}

// CSS has no dot-dash patterns, so DotDash and DotDotDash are written as "dashed"; Solid, and any
// value not listed, gives "solid".
QString BorderStyleName(QTextFrameFormat::BorderStyle style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_None:
        return QStringLiteral("none");
    case QTextFrameFormat::BorderStyle_Dotted:
        return QStringLiteral("dotted");
    case QTextFrameFormat::BorderStyle_Dashed:
    case QTextFrameFormat::BorderStyle_DotDash:
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return QStringLiteral("dashed");
    case QTextFrameFormat::BorderStyle_Double:
        return QStringLiteral("double");
    case QTextFrameFormat::BorderStyle_Groove:
        return QStringLiteral("groove");
    case QTextFrameFormat::BorderStyle_Ridge:
        return QStringLiteral("ridge");
    case QTextFrameFormat::BorderStyle_Inset:
        return QStringLiteral("inset");
    case QTextFrameFormat::BorderStyle_Outset:
        return QStringLiteral("outset");
    case QTextFrameFormat::BorderStyle_Solid:
        break;
    }
    return QStringLiteral("solid");
}

// A variable length has no CSS form and gives an empty string, which callers take as "write no
// width".
QString CssTextLength(const QTextLength &length)
{
    switch (length.type()) {
    case QTextLength::FixedLength:
        return CssLength(length.rawValue());
    case QTextLength::PercentageLength:
        return Number(length.rawValue()) + '%';
    case QTextLength::VariableLength:
        break;
    }
    return {};
}

// The border of a paragraph on the sides it names, with the offsets between
// text and border as padding.
QStringList ParagraphBorderCss(const QTextBlockFormat &format)
{
    // A frame format carries the paragraph's width, style and brush so the paragraph border goes
    // through the same CssBorder as frames. A missing style means solid here, not CssBorder's
    // outset; a missing brush still gets CssBorder's dark grey.
    QTextFrameFormat border;
    border.setBorder(format.doubleProperty(FvtProperty::ParagraphBorderWidth));
    border.setBorderStyle(
        format.hasProperty(FvtProperty::ParagraphBorderStyle)
            ? QTextFrameFormat::BorderStyle(format.intProperty(FvtProperty::ParagraphBorderStyle))
            : QTextFrameFormat::BorderStyle_Solid);
    if (format.hasProperty(FvtProperty::ParagraphBorderBrush))
        border.setBorderBrush(format.brushProperty(FvtProperty::ParagraphBorderBrush));
    // Sides is a bit set: with bsTop and bsBottom set, only "border-top" and "border-bottom" lines
    // come out, each with its padding when that side's offset is set.
    const int sides = format.intProperty(FvtProperty::ParagraphBorderSides);
    static const struct
    {
        const char *name;
        int flag, offset;
    } sideList[] = {
        {"top", FvtProperty::bsTop, FvtProperty::ParagraphBorderTopOffset},
        {"right", FvtProperty::bsRight, FvtProperty::ParagraphBorderRightOffset},
        {"bottom", FvtProperty::bsBottom, FvtProperty::ParagraphBorderBottomOffset},
        {"left", FvtProperty::bsLeft, FvtProperty::ParagraphBorderLeftOffset},
    };
    QStringList css;
    for (const auto &side : sideList) {
        if (!(sides & side.flag))
            continue;
        const QString name = QString::fromLatin1(side.name);
        css << "border-" + name + ": " + CssBorder(border);
        if (format.hasProperty(side.offset))
            css << "padding-" + name + ": " + CssLength(format.doubleProperty(side.offset));
    }
    return css;
}

} // namespace

// A fully transparent colour is "transparent"; HexRgb drops alpha, so a half-transparent colour is
// written opaque.
QString CssColor(const QColor &color)
{
    if (color.alpha() == 0)
        return QStringLiteral("transparent");
    return color.name(QColor::HexRgb);
}

QString CssLength(qreal pixels)
{
    return Number(pixels) + QStringLiteral("px");
}

// Each character outside ASCII letters and digits, blank, "-" and "_" becomes a hex escape ended
// by a blank: "O'Neil" gives 'O\27 Neil', and "é" becomes "\e9 ".
QString CssFontFamily(const QString &family)
{
    QString out = QStringLiteral("'");
    for (const QChar c : family) {
        const bool plain =
            (c.isLetterOrNumber() && c.unicode() < 0x80) || c == ' ' || c == '-' || c == '_';
        out += plain ? QString(c) : QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
    }
    return out + '\'';
}

QString CssTextStyle(const QTextCharFormat &format, const QFont &defaultFont,
                     const QColor &defaultColor)
{
    // Properties the run's format leaves unset are taken from the document's default font, so
    // every declaration can be written out.
    const QFont font = format.font().resolve(defaultFont);
    const QTextCharFormat::VerticalAlignment vertical = format.verticalAlignment();
    const bool shifted = vertical == QTextCharFormat::AlignSuperScript ||
                         vertical == QTextCharFormat::AlignSubScript;
    // Raised and lowered text is drawn smaller, as the editor draws it.
    const qreal scale = shifted ? 2.0 / 3.0 : 1.0;

    QStringList css;
    const QStringList families = font.families();
    // The first of the font's families is the one written; a font with an empty families list uses
    // family().
    css << "font-family: " + CssFontFamily(families.isEmpty() ? font.family() : families.first());
    // Point size is preferred; a font with only a pixel size gets px; a font with neither gets no
    // font-size. A 12pt superscript is written as 8pt.
    if (font.pointSizeF() > 0)
        css << "font-size: " + Number(font.pointSizeF() * scale) + "pt";
    else if (font.pixelSize() > 0)
        css << "font-size: " + CssLength(font.pixelSize() * scale);
    css << "font-weight: " + QString::number(int(font.weight()));
    css << QStringLiteral("font-style: ") + (font.italic() ? "italic" : "normal");
    QStringList lines;
    if (font.underline())
        lines << "underline";
    if (font.overline())
        lines << "overline";
    if (font.strikeOut())
        lines << "line-through";
    css << "text-decoration: " + (lines.isEmpty() ? QStringLiteral("none") : lines.join(' '));
    // The colour is always written, the default one when the run has no foreground brush, so a run
    // never takes a colour from an enclosing element.
    css << "color: " + CssColor(HasBrush(format, QTextFormat::ForegroundBrush)
                                    ? format.foreground().color()
                                    : defaultColor);
    if (HasBrush(format, QTextFormat::BackgroundBrush))
        css << "background-color: " + CssColor(format.background().color());
    if (vertical == QTextCharFormat::AlignSuperScript)
        css << "vertical-align: super";
    else if (vertical == QTextCharFormat::AlignSubScript)
        css << "vertical-align: sub";
    return css.join("; ");
}

// Colours the link's look leaves invalid are left out; with both unset the result is empty, and
// the style table then writes no hover rule.
QString CssHoverStyle(const QTextCharFormat &format)
{
    const THyperlinkLook look = HyperlinkLookOf(format);
    QStringList css;
    if (look.HoverText.isValid())
        css << "color: " + CssColor(look.HoverText);
    if (look.HoverBackground.isValid())
        css << "background-color: " + CssColor(look.HoverBackground);
    return css.join(QStringLiteral("; "));
}

QString CssParagraphStyle(const QTextBlockFormat &format, qreal indentWidth)
{
    QStringList css;
    // Right is tested before centre and justify; AlignLeft, or no horizontal flag, gives "left".
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    QString align = QStringLiteral("left");
    if (horizontal & Qt::AlignRight)
        align = QStringLiteral("right");
    else if (horizontal & Qt::AlignHCenter)
        align = QStringLiteral("center");
    else if (horizontal & Qt::AlignJustify)
        align = QStringLiteral("justify");
    css << "text-align: " + align;
    if (format.layoutDirection() == Qt::RightToLeft)
        css << "direction: rtl";
    // The left margin adds the indentation steps: left margin 10, indent 2 and indent width 40
    // give 90px.
    css << "margin: " + CssLength(format.topMargin()) + ' ' + CssLength(format.rightMargin()) +
               ' ' + CssLength(format.bottomMargin()) + ' ' +
               CssLength(format.leftMargin() + format.indent() * indentWidth);
    // Text indent is written only when non-zero; a negative value gives a hanging first line.
    if (format.textIndent() != 0)
        css << "text-indent: " + CssLength(format.textIndent());
    if (HasBrush(format, QTextFormat::BackgroundBrush))
        css << "background-color: " + CssColor(format.background().color());
    css << ParagraphBorderCss(format);
    // Proportional height 150 gives "line-height: 150%". Fixed and minimum heights both become a
    // px length, and single spacing writes nothing.
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        css << "line-height: " + Number(format.lineHeight()) + '%';
        break;
    case QTextBlockFormat::FixedHeight:
    case QTextBlockFormat::MinimumHeight:
        css << "line-height: " + CssLength(format.lineHeight());
        break;
    default:
        break;
    }
    if (format.nonBreakableLines())
        css << "white-space: nowrap";
    // Break before and break after are separate flags, so a paragraph can carry both.
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        css << "page-break-before: always";
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        css << "page-break-after: always";
    return css.join("; ");
}

// A border of width 2 with no style and no brush gives "2px outset #808080".
QString CssBorder(const QTextFrameFormat &format)
{
    const bool styled = format.hasProperty(QTextFormat::FrameBorderStyle);
    const bool coloured = HasBrush(format, QTextFormat::FrameBorderBrush);
    return CssLength(format.border()) + ' ' +
           BorderStyleName(styled ? format.borderStyle() : QTextFrameFormat::BorderStyle_Outset) +
           ' ' + CssColor(coloured ? format.borderBrush().color() : QColor(Qt::darkGray));
}

QString CssFrameStyle(const QTextFrameFormat &format, TFrameKind kind)
{
    QStringList css;
    css << "margin: " + CssLength(format.topMargin()) + ' ' + CssLength(format.rightMargin()) +
               ' ' + CssLength(format.bottomMargin()) + ' ' + CssLength(format.leftMargin());
    // A variable width returns empty and adds no width line, so the frame takes its natural width.
    const QString width = CssTextLength(format.width());
    if (!width.isEmpty())
        css << "width: " + width;
    if (HasBrush(format, QTextFormat::BackgroundBrush))
        css << "background-color: " + CssColor(format.background().color());
    if (format.position() == QTextFrameFormat::FloatLeft)
        css << "float: left";
    else if (format.position() == QTextFrameFormat::FloatRight)
        css << "float: right";
    // A box gets a border only when its width is above 0, but always gets its padding, even 0px.
    if (kind == TFrameKind::Box) {
        if (format.border() > 0)
            css << "border: " + CssBorder(format);
        css << "padding: " + CssLength(format.padding());
    } else {
        if (format.hasProperty(QTextFormat::FrameBorderStyle))
            css << "border-style: " + BorderStyleName(format.borderStyle());
        if (HasBrush(format, QTextFormat::FrameBorderBrush))
            css << "border-color: " + CssColor(format.borderBrush().color());
    }
    return css.join("; ");
}

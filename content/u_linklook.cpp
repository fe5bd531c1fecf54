/*
 * Reads and writes a hyperlink's four colours on a character format: text and background as Qt's
 * own brush properties, hover colours as plain colour properties, with an invalid colour standing
 * for an absent property both ways.
 */
#include "content/u_linklook.h"

#include "content/u_formatprops.h"

#include <QTextCharFormat>

namespace {

// A property holding a NoBrush brush reads as no colour, the same as an absent one.
QColor BrushColor(const QTextCharFormat &format, int property)
{
    if (!format.hasProperty(property))
        return {};
    const QBrush brush = format.brushProperty(property);
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

QColor ColorProperty(const QTextCharFormat &format, int property)
{
    return format.hasProperty(property) ? format.colorProperty(property) : QColor();
}

// An invalid colour clears the property instead of storing an invalid brush, so the text keeps its
// surroundings' colour.
void SetBrush(QTextCharFormat &format, int property, const QColor &color)
{
    if (color.isValid())
        format.setProperty(property, QBrush(color));
    else
        format.clearProperty(property);
}

void SetColor(QTextCharFormat &format, int property, const QColor &color)
{
    if (color.isValid())
        format.setProperty(property, color);
    else
        format.clearProperty(property);
}

} // namespace

THyperlinkLook HyperlinkLookOf(const QTextCharFormat &format)
{
    return {BrushColor(format, QTextFormat::ForegroundBrush),
            BrushColor(format, QTextFormat::BackgroundBrush),
            ColorProperty(format, FvtProperty::LinkHoverColor),
            ColorProperty(format, FvtProperty::LinkHoverBackground)};
}

void ApplyHyperlinkLook(QTextCharFormat &format, const THyperlinkLook &look)
{
    SetBrush(format, QTextFormat::ForegroundBrush, look.Text);
    SetBrush(format, QTextFormat::BackgroundBrush, look.Background);
    SetColor(format, FvtProperty::LinkHoverColor, look.HoverText);
    SetColor(format, FvtProperty::LinkHoverBackground, look.HoverBackground);
}

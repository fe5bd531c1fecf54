/*
 * Converts between the project's stored colours and fonts and Qt's QColor and QFont. A colour is a
 * packed 32-bit value, either RGB with red in the low byte or a system colour taken from the
 * application palette. TFVTFont keeps its size as a pixel height at 96 pixels per inch, negative
 * for point-based fonts, and derives the point size from it; the QFont conversions carry only
 * name, size, style and fixed pitch, leaving charset and colour untouched.
 */
#include "model/u_font.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace {

// Rounds a * b / c to the nearest integer, halves away from zero.
qint32 MulDiv(qint32 a, qint32 b, qint32 c)
{
    return qint32(std::lround(double(a) * b / c));
}

} // namespace

TColor RGBToColor(int red, int green, int blue)
{
    // Each channel is masked to one byte, so 256 becomes 0; red 0x12, green 0x34 and blue 0x56
    // pack to 0x563412.
    return TColor((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}

QColor ColorToQColor(TColor color)
{
    // Only a top byte of 0xFF marks a system colour; its low byte picks the palette role, and any
    // index other than 5 and 15 falls back to the text colour.
    if (quint32(color) >> 24 == 0xFF) {
        // System colours: the few a help project uses, taken from the palette.
        const QPalette palette = QGuiApplication::palette();
        switch (color & 0xFF) {
        case 5: // window background
            return palette.color(QPalette::Base);
        case 15: // button face
            return palette.color(QPalette::Button);
        case 8: // window text
        default:
            return palette.color(QPalette::Text);
        }
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor &color)
{
    return RGBToColor(color.red(), color.green(), color.blue());
}

const TPropList &TFVTFont::Properties() const
{
    // Built once and shared by every font; Size is wrapped in NotStored because it is only another
    // view of Height, which is listed itself.
    static const TPropList list = {
        Prop<TFVTFont>("Charset", TPropKind::Integer, &TFVTFont::Charset, &TFVTFont::SetCharset),
        Prop<TFVTFont>("Color", TPropKind::Integer, &TFVTFont::Color, &TFVTFont::SetColor),
        Prop<TFVTFont>("Height", TPropKind::Integer, &TFVTFont::Height, &TFVTFont::SetHeight),
        Prop<TFVTFont>("Name", TPropKind::NarrowText, &TFVTFont::Name, &TFVTFont::SetName),
        Prop<TFVTFont>("Pitch", TPropKind::Enumeration, &TFVTFont::Pitch, &TFVTFont::SetPitch,
                       fpDefault, {"fpDefault", "fpVariable", "fpFixed"}),
        NotStored(Prop<TFVTFont>("Size", TPropKind::Integer, &TFVTFont::Size, &TFVTFont::SetSize)),
        Prop<TFVTFont>("Style", TPropKind::Set, &TFVTFont::Style, &TFVTFont::SetStyle, NoDefault,
                       {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}),
    };
    return list;
}

void TFVTFont::Assign(const TPersistent &source)
{
    auto *font = dynamic_cast<const TFVTFont *>(&source);
    if (!font)
        AssignError(source);
    *this = *font;
}

qint32 TFVTFont::Size() const
{
    // A point-based font has a negative height, hence the negations: the default -11 gives
    // -round(-11 * 72 / 96) = -round(-8.25) = 8 points.
    return -MulDiv(m_height, 72, FontPixelsPerInch);
}

void TFVTFont::SetSize(qint32 points)
{
    m_height = -MulDiv(points, FontPixelsPerInch, 72);
}

QFont TFVTFont::ToQFont() const
{
    QFont font(m_name);
    // A zero height sets no size, so QFont keeps its default; a point size is never set below 1.
    if (m_height < 0)
        font.setPointSize(qMax(1, Size()));
    else if (m_height > 0)
        font.setPixelSize(m_height);
    font.setBold(m_style & fsBold);
    font.setItalic(m_style & fsItalic);
    font.setUnderline(m_style & fsUnderline);
    font.setStrikeOut(m_style & fsStrikeOut);
    if (m_pitch == fpFixed)
        font.setFixedPitch(true);
    return font;
}

void TFVTFont::SetFromQFont(const QFont &font)
{
    m_name = font.family();
    // A pixel-sized QFont is stored as its negated pixel count, taken as the 96-dpi height; a font
    // with neither size set keeps the old height.
    if (font.pointSize() > 0)
        SetSize(font.pointSize());
    else if (font.pixelSize() > 0)
        m_height = -font.pixelSize();
    m_style = (font.bold() ? quint32(fsBold) : 0u) | (font.italic() ? quint32(fsItalic) : 0u) |
              (font.underline() ? quint32(fsUnderline) : 0u) |
              (font.strikeOut() ? quint32(fsStrikeOut) : 0u);
    m_pitch = font.fixedPitch() ? fpFixed : fpDefault;
}

bool TFVTFont::operator==(const TFVTFont &other) const
{
    return m_charset == other.m_charset && m_color == other.m_color && m_height == other.m_height &&
           m_name == other.m_name && m_pitch == other.m_pitch && m_style == other.m_style;
}

// A font as the project stores it: character set, colour, height in pixels,
// face name, pitch and style.
#pragma once

#include "model/u_FVTXMLPersistent.h"

#include <QColor>
#include <QFont>

// Colours are 32-bit values: 0x00BBGGRR for an RGB colour, 0xFF0000nn for
// system colour nn.
using TColor = qint32;

inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clWindowText = TColor(0xFF000008);

TColor RGBToColor(int red, int green, int blue);
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor &color);

// The font height at 96 pixels per inch, as the stored values assume.
inline constexpr int FontPixelsPerInch = 96;

class TFVTFont : public TPersistent
{
public:
    enum TFontPitch { fpDefault, fpVariable, fpFixed };
    enum TFontStyle : quint32 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    QString ClassName() const override { return QStringLiteral("TFont"); }
    const TPropList &Properties() const override;
    void Assign(const TPersistent &source) override;

    qint32 Charset() const { return m_charset; }
    void SetCharset(qint32 value) { m_charset = value & 0xFF; }
    TColor Color() const { return m_color; }
    void SetColor(TColor value) { m_color = value; }
    qint32 Height() const { return m_height; }
    void SetHeight(qint32 value) { m_height = value; }
    QString Name() const { return m_name; }
    void SetName(const QString &value) { m_name = value; }
    qint32 Pitch() const { return m_pitch; }
    void SetPitch(qint32 value) { m_pitch = value; }
    // Size in points, derived from Height.
    qint32 Size() const;
    void SetSize(qint32 points);
    quint32 Style() const { return m_style; }
    void SetStyle(quint32 value) { m_style = value & 0xF; }

    QFont ToQFont() const;
    void SetFromQFont(const QFont &font);

    bool operator==(const TFVTFont &other) const;

private:
    qint32 m_charset = 1; // the default character set
    TColor m_color = clWindowText;
    qint32 m_height = -11; // 8 points
    QString m_name = QStringLiteral("MS Sans Serif");
    qint32 m_pitch = fpDefault;
    quint32 m_style = 0;
};

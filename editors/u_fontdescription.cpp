/*
 * Turns a font into the one-line text the project editor shows, naming its character set from a
 * fixed number-to-name table.
 */
#include "editors/u_fontdescription.h"

#include "model/u_font.h"

const QList<std::pair<int, QString>> &CharsetNames()
{
    static const QList<std::pair<int, QString>> names = {
        {0, QStringLiteral("ANSI")},         {178, QStringLiteral("Arabic")},
        {186, QStringLiteral("Baltic")},     {136, QStringLiteral("Chinese Big5")},
        {1, QStringLiteral("Default")},      {238, QStringLiteral("East Europe")},
        {134, QStringLiteral("GB2312")},     {161, QStringLiteral("Greek")},
        {129, QStringLiteral("Hangeul")},    {177, QStringLiteral("Hebrew")},
        {130, QStringLiteral("Johab")},      {77, QStringLiteral("Mac")},
        {255, QStringLiteral("OEM")},        {204, QStringLiteral("Russian")},
        {128, QStringLiteral("ShiftJis")},   {2, QStringLiteral("Symbol")},
        {222, QStringLiteral("Thai")},       {162, QStringLiteral("Turkish")},
        {163, QStringLiteral("Vietnamese")},
    };
    return names;
}

QString CharsetName(int charset)
{
    // A linear search in table order; a number missing from the table gives an empty name.
    for (const auto &[number, name] : CharsetNames())
        if (number == charset)
            return name;
    return {};
}

QString FontDescription(const TFVTFont &font)
{
    QString text = QStringLiteral("Sample - %1, %2pt").arg(font.Name()).arg(font.Size());
    const std::pair<TFVTFont::TFontStyle, const char *> styles[] = {
        {TFVTFont::fsBold, ", Bold"},
        {TFVTFont::fsItalic, ", Italic"},
        {TFVTFont::fsUnderline, ", Underline"},
        {TFVTFont::fsStrikeOut, ", StrikeOut"},
    };
    // Styles are tested as flag bits in a fixed order, so a bold underlined font adds ", Bold,
    // Underline" whatever order its flags were set in.
    for (const auto &[style, words] : styles)
        if (font.Style() & style)
            text += QLatin1String(words);
    // An unknown character set leaves the text ending in ", ".
    return text + QStringLiteral(", ") + CharsetName(font.Charset());
}

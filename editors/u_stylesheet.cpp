/*
 * Builds the shared style sheet from a fixed table of rows. TextStyle picks a row, clamping the
 * number into range, and turns it into a character format. Its colour is either a fixed RGB value
 * or is read from the application's palette at the moment of the call. ParaStyle needs no table:
 * only psCentered is centred, and every other number, in range or not, gives the left-aligned
 * "Paragraph Style".
 */
#include "editors/u_stylesheet.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// One text style as stored: family, points and the three flags become the character format, while
// hyperlink and isProtected are copied to the style unchanged.
struct TStyleRow
{
    const char *name;
    const char *family;
    int points;
    bool bold, italic, underline;
    // An RGB colour, or a palette role when Role is set.
    QColor color;
    // When set, color is ignored and role is looked up on every TextStyle call, so these rows
    // follow a palette changed before the call.
    bool useRole;
    QPalette::ColorRole role;
    bool hyperlink, isProtected;
};

const TStyleRow &Row(int no)
{
    // Rows are in TTextStyleNo order, one per number; sizing the array by TextStyleCount makes the
    // compiler reject more rows than numbers.
    static const TStyleRow rows[TextStyleCount] = {
        {"Normal text",
         "Arial",
         10,
         false,
         false,
         false,
         {},
         true,
         QPalette::WindowText,
         false,
         false},
        {"Heading", "Arial", 10, true, false, false, QColor(0, 0, 255), false, {}, false, false},
        {"Subheading", "Arial", 10, true, false, false, QColor(0, 0, 128), false, {}, false, false},
        {"Keywords", "Arial", 10, false, true, false, QColor(128, 0, 0), false, {}, false, false},
        {"Jump 1", "Arial", 10, false, false, true, QColor(0, 128, 0), false, {}, true, false},
        {"Jump 2", "Arial", 10, false, false, true, QColor(0, 128, 0), false, {}, true, false},
        // The hint styles of the empty-topic notice, in the system's shadow
        // colours.
        {"Font Hint", "Arial", 10, false, false, false, {}, true, QPalette::Dark, false, true},
        {"Font Hint Title",
         "Tahoma",
         15,
         true,
         false,
         false,
         {},
         true,
         QPalette::Shadow,
         false,
         true},
        {"Font Hint Bold", "Arial", 10, true, false, false, {}, true, QPalette::Dark, false, true},
        {"Font Hint Italic",
         "Arial",
         10,
         false,
         true,
         false,
         {},
         true,
         QPalette::Dark,
         false,
         true},
    };
    return rows[no];
}

} // namespace

TTextStyle TextStyle(int no)
{
    // Clamping keeps Row in bounds: -3 gives row 0, "Normal text", and 12 gives row 9, "Font Hint
    // Italic".
    const TStyleRow &row = Row(std::clamp(no, 0, TextStyleCount - 1));
    TTextStyle style;
    style.Name = QString::fromLatin1(row.name);
    style.Format.setFontFamilies({QString::fromLatin1(row.family)});
    style.Format.setFontPointSize(row.points);
    style.Format.setFontWeight(row.bold ? QFont::Bold : QFont::Normal);
    style.Format.setFontItalic(row.italic);
    style.Format.setFontUnderline(row.underline);
    style.Format.setForeground(row.useRole ? QGuiApplication::palette().color(row.role)
                                           : row.color);
    style.Hyperlink = row.hyperlink;
    style.Protected = row.isProtected;
    return style;
}

TParaStyle ParaStyle(int no)
{
    TParaStyle style;
    if (no == psCentered) {
        style.Name = QStringLiteral("Centered");
        style.Format.setAlignment(Qt::AlignHCenter);
    } else {
        style.Name = QStringLiteral("Paragraph Style");
        style.Format.setAlignment(Qt::AlignLeft);
    }
    return style;
}

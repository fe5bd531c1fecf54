// CSS declarations for the formats of a topic document, as the HTML writer
// puts them into a page's style block and style attributes. Lengths of the
// document are pixels at 96 pixels per inch, which is what CSS "px" means.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QTextBlockFormat;
class QTextCharFormat;
class QTextFrameFormat;

// "#rrggbb", or "transparent" for a colour without opacity.
QString CssColor(const QColor &color);

// A length in pixels: "12px", "1.5px".
QString CssLength(qreal pixels);

// A font family name as a quoted CSS string; every character outside
// letters, digits, blanks, "-" and "_" is written as a CSS escape, so no name
// can end the string or the style block.
QString CssFontFamily(const QString &family);

// The look of a run of text: its format laid over the page's default font and
// colour (text style 0), every property written out.
QString CssTextStyle(const QTextCharFormat &format, const QFont &defaultFont,
                     const QColor &defaultColor);

// What changes while the pointer is over a hyperlink: its text and
// background colours, as the link's format names them; empty when nothing
// does.
QString CssHoverStyle(const QTextCharFormat &format);

// The layout of a paragraph. IndentWidth is the document's width of one
// indentation step.
QString CssParagraphStyle(const QTextBlockFormat &format, qreal indentWidth);

// A border shorthand: width, style and colour; an outset dark grey line where
// the format names no style or colour, as the editor draws it.
QString CssBorder(const QTextFrameFormat &format);

// Margins, float, background and width of a frame, with its border and padding for
// a box; a table carries its border width, spacing and padding as attributes
// of its own, so for a table only the border's style and colour are added.
enum class TFrameKind { Box, Table };
QString CssFrameStyle(const QTextFrameFormat &format, TFrameKind kind);

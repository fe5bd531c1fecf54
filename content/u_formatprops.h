// The properties Folivant adds to the formats of a topic document. Their
// numbers are stored in project files: never renumber them, only add.
#pragma once

#include <QTextFormat>

namespace FvtProperty {

// On the character format of a content item (see u_rvitems.h).
inline constexpr int ItemText = QTextFormat::UserProperty + 1;
inline constexpr int ItemMinWidth = QTextFormat::UserProperty + 2;
inline constexpr int ItemAlignment = QTextFormat::UserProperty + 3;
inline constexpr int ItemProtectTextStyle = QTextFormat::UserProperty + 4;
inline constexpr int ItemName = QTextFormat::UserProperty + 5;

// On the root frame: the colour and character set of text style 0 (see
// u_textstyle0.h).
inline constexpr int TextStyle0Color = QTextFormat::UserProperty + 16;
inline constexpr int TextStyle0Charset = QTextFormat::UserProperty + 17;

// On a paragraph's format: a border on the sides ParagraphBorderSides names
// (TParagraphBorderSide flags), in a QTextFrameFormat::BorderStyle, a brush
// and a width in pixels, and the offsets in pixels between the text and the
// border on each side.
inline constexpr int ParagraphBorderStyle = QTextFormat::UserProperty + 32;
inline constexpr int ParagraphBorderBrush = QTextFormat::UserProperty + 33;
inline constexpr int ParagraphBorderWidth = QTextFormat::UserProperty + 34;
inline constexpr int ParagraphBorderSides = QTextFormat::UserProperty + 35;
inline constexpr int ParagraphBorderLeftOffset = QTextFormat::UserProperty + 36;
inline constexpr int ParagraphBorderTopOffset = QTextFormat::UserProperty + 37;
inline constexpr int ParagraphBorderRightOffset = QTextFormat::UserProperty + 38;
inline constexpr int ParagraphBorderBottomOffset = QTextFormat::UserProperty + 39;

// On the character format of a hyperlink: its text and background colours
// while the pointer is over it (see u_linklook.h).
inline constexpr int LinkHoverColor = QTextFormat::UserProperty + 48;
inline constexpr int LinkHoverBackground = QTextFormat::UserProperty + 49;

enum TParagraphBorderSide { bsLeft = 1, bsTop = 2, bsRight = 4, bsBottom = 8 };

} // namespace FvtProperty

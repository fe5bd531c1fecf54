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

} // namespace FvtProperty

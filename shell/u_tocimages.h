// The pictures of the table of contents: the 42 cells of the icon palette an
// author chooses from (images 0 to 41, laid out 7 to a row) and the picture of
// the project's own row (image 42). They are drawn in code, so they stay sharp
// at every size and need no picture files.
#pragma once

#include <QIcon>

// How many pictures the palette offers; a node's ImageIndex 1 ... 42 picks
// image ImageIndex - 1.
inline constexpr int TocPaletteCount = 42;
// The picture of the project's row.
inline constexpr int TocProjectImage = 42;
// The automatic pictures: a row with children shows a book, closed or open,
// a row without children a page.
inline constexpr int TocClosedBookImage = 0;
inline constexpr int TocOpenBookImage = 1;
inline constexpr int TocPageImage = 8;

// Image Index of the list; a null icon for an index outside 0 ... 42.
QIcon TocImage(int index);

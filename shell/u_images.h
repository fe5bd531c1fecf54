// The program's pictures, drawn in code so they stay sharp at every size and
// need no picture files: the table of contents' list (the 42 cells of the
// icon palette an author chooses from, laid out 7 to a row, and the picture
// of the project's own row) and the pictures of the commands.
#pragma once

#include <QIcon>

class QPainter;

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

// The program's own icon, the project's picture, drawn into the square of
// Size pixels at the painter's origin; for the icon files the desktop shows.
void DrawProgramIcon(QPainter &painter, qreal size);
// The icon of a project file: a page with the project's sign.
void DrawProjectFileIcon(QPainter &painter, qreal size);

// The pictures of the main window's commands.
enum class TCommandImage {
    NewProject,
    OpenProject,
    CloseProject,
    Save,
    SaveAs,
    Compile,
    Search,
    Help,
    HomePage,
    CheckForUpdates,
    About,
    // The table of contents' commands.
    InsertTopic,
    InsertLink,
    Delete,
    Rename,
    ChangeIcon,
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
    Cut,
    Copy,
    Paste,
    // Where a new row goes.
    InsertAtEnd,
    InsertBefore,
    InsertAfter,
    InsertAsChild,
    // The find and replace results.
    LocateResult,
    ClearResults,
};

QIcon CommandImage(TCommandImage image);

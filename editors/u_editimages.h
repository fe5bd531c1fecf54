// The pictures of the editing commands (the topic editor's toolbars and the
// editors' context menu), drawn in the style of the program's other command
// pictures.
#pragma once

#include <QIcon>

enum class TEditImage {
    EmptyTopic,
    Keywords,
    // Edit
    Cut,
    Copy,
    Paste,
    PasteSpecial,
    Undo,
    Redo,
    SelectAll,
    Find,
    FindNext,
    Replace,
    CharacterCase,
    // Text
    Font,
    Bold,
    Italic,
    Underline,
    StrikeOut,
    GrowFont,
    ShrinkFont,
    GrowFontOne,
    ShrinkFontOne,
    AllCaps,
    Overline,
    TextColor,
    TextBackColor,
    // Paragraph
    Paragraph,
    ParagraphBorders,
    WordWrap,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    IndentIncrease,
    IndentDecrease,
    ParagraphColor,
    LineSpacing1,
    LineSpacing15,
    LineSpacing2,
    // Lists
    BulletsNumbering,
    Bullets,
    Numbering,
    // Insert
    InsertFile,
    InsertPicture,
    HorizontalLine,
    Hyperlink,
    Symbol,
    Anchor,
    InsertVariable,
    SystemVariable,
    UserVariable,
    // Miscellaneous
    BackgroundColor,
    Background,
    FillColor,
    InsertPageBreak,
    RemovePageBreak,
    ObjectProperties,
    Nonprinting,
    // Table
    InsertTable,
    InsertRowAbove,
    InsertRowBelow,
    InsertColumnLeft,
    InsertColumnRight,
    DeleteRows,
    DeleteColumns,
    DeleteTable,
    MergeCells,
    SplitCells,
    SelectTable,
    SelectRows,
    SelectColumns,
    SelectCell,
    CellTop,
    CellMiddle,
    CellBottom,
    CellDefault,
    BorderLeft,
    BorderRight,
    BorderTop,
    BorderBottom,
    BorderAll,
    BorderNone,
    TableProperties,
    ShowGridLines,
    // Spelling
    SpellCheck,
};

QIcon EditImage(TEditImage image);

// A colour button's picture: Image (drawn above its lower quarter) over a bar
// of Color along the bottom; an invalid colour draws an empty framed bar.
QIcon ColorBarImage(TEditImage image, const QColor &color);

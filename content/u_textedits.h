// The editing commands' work on a topic document, apart from any widget:
// character and paragraph formatting over a selection, lists, indents,
// rules, page breaks and the table commands. Each runs as one undo step of
// the document.
#pragma once

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>

#include <functional>

class QTextTable;

// --- Character formats ----------------------------------------------------------

using TCharConversion = std::function<void(QTextCharFormat &format)>;

// Gives every run of text in the selection the format Convert makes of its
// own: a run keeps what Convert leaves alone (its other properties, a content
// item's text). Without a selection the format for the next typed text is
// converted. Items whose text style is protected are left as they are.
void ConvertTextStyles(QTextCursor &cursor, const TCharConversion &convert);

// The format the commands read the state of the selection from: that of its
// first character, or the format for the next typed text without a selection.
QTextCharFormat SelectionCharFormat(const QTextCursor &cursor);

// The font sizes offered in the size list and stepped through by growing and
// shrinking, in points.
const QList<int> &FontSizes();
// The next size of the list after Points (Grow) or before it; Points itself
// when it is beyond the list's end. By one point: Points ± 1, from 1 to 1638.
qreal SteppedFontSize(qreal points, bool grow, bool byOnePoint);

// --- Paragraph formats ----------------------------------------------------------

using TBlockConversion = std::function<void(QTextBlockFormat &format)>;

// Gives every paragraph the selection touches (or the cursor's paragraph) the
// format Convert makes of its own.
void ConvertParagraphStyles(QTextCursor &cursor, const TBlockConversion &convert);

// How far one indent step moves a paragraph, and the furthest an increase
// goes, in pixels.
inline constexpr qreal IndentStep = 24;
inline constexpr qreal MaxIndent = 200;
// Moves the paragraphs' left indent one step in or out (never below 0 nor
// past MaxIndent). In a list, the list's paragraphs move a level instead.
void ChangeIndent(QTextCursor &cursor, bool increase);

// Makes the selected paragraphs a list of Style, or takes them out of it
// when they already are one of that style.
void ToggleList(QTextCursor &cursor, QTextListFormat::Style style);
// True when the cursor's paragraph is in a list of Style.
bool InList(const QTextCursor &cursor, QTextListFormat::Style style);

// A horizontal rule across the page as a paragraph of its own after the
// cursor's paragraph; the cursor goes to the paragraph after it.
void InsertHorizontalLine(QTextCursor &cursor);
// The paragraph after the cursor starts a new page when printed; the cursor
// goes there. RemovePageBreak takes that from the cursor's paragraph.
void InsertPageBreak(QTextCursor &cursor);
void RemovePageBreak(QTextCursor &cursor);
bool HasPageBreak(const QTextCursor &cursor);

// --- Tables -----------------------------------------------------------------------

// The look of a new table: its width, borders and spacing.
struct TTableLook
{
    // Percent of the page when positive, pixels when negative, the width of
    // the contents when 0.
    int Width = 100;
    qreal Border = 1;
    QColor BorderColor = QColor(0x80, 0x80, 0x80);
    qreal CellSpacing = 0;
    qreal CellPadding = 4;
};
QTextTableFormat TableFormat(const TTableLook &look);

// The best width of every cell of a table inserted from the size grid, as
// the component reads it: negative is a percentage of the page. Divides what
// is left of the whole width after the spacings and borders among Columns,
// truncated toward zero.
int GridCellWidth(int columns, int cellHSpacing, int borderWidth, int borderHSpacing,
                  int cellBorderWidth);

// Inserts a table of Rows by Columns at the cursor. With FromGrid its columns
// get the grid's cell width. The cursor goes into the first cell. None is
// inserted (null) where tables already nest as deep as a topic allows.
QTextTable *InsertTable(QTextCursor &cursor, int rows, int columns, const TTableLook &look,
                        bool fromGrid);

// The cells the cursor's selection covers in its table: first row and
// column, row and column count. A cursor without a cell selection covers its
// own cell. False when the cursor is in no table.
struct TCellRange
{
    int Row = 0, Column = 0, Rows = 1, Columns = 1;
};
bool SelectedCells(const QTextCursor &cursor, QTextTable *&table, TCellRange &range);

enum class TTableEdit {
    InsertRowAbove,
    InsertRowBelow,
    InsertColumnLeft,
    InsertColumnRight,
    DeleteRows,
    DeleteColumns,
    DeleteTable,
    MergeCells,
    SelectTable,
    SelectRows,
    SelectColumns,
    SelectCell,
};
// Runs Edit on the cursor's table; rows and columns are inserted as many as
// are selected. False when the cursor is in no table or the edit cannot be
// made (merging a single cell).
bool EditTable(QTextCursor &cursor, TTableEdit edit);
// Splits the cursor's cell into Rows by Columns cells (of the cells it spans).
bool SplitCell(QTextCursor &cursor, int rows, int columns);

enum TCellSide { csLeft = 1, csTop = 2, csRight = 4, csBottom = 8, csAll = 15 };
// Gives the selected cells a border on the sides named (or none).
void SetCellBorders(QTextCursor &cursor, int sides, qreal width, const QColor &color);
// The vertical alignment of the selected cells' text; AlignNormal: the
// table's default.
void SetCellVerticalAlignment(QTextCursor &cursor, QTextCharFormat::VerticalAlignment alignment);

/*
 * Carries out the rich-text editor's formatting commands on a QTextCursor and its document. These
 * cover character and paragraph format conversions over a selection, stepped font sizes, indents
 * and lists, rules and page breaks, and creating, editing, splitting and formatting tables.
 * Callers pass conversion callbacks that change a format in place, and these functions decide
 * which fragments, blocks or cells receive it. Most commands open a TEditBlock first so that their
 * changes undo as one step. Table commands find their cells through SelectedCells and visit each
 * cell only where it begins.
 */
#include "content/u_textedits.h"

#include "content/u_docstream.h"
#include "content/u_rvitems.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace {

// This is the upper bound for one-point font steps; the lower bound is 1.
constexpr qreal LargestFontSize = 1638;

// Groups the edits of a command into one undo step.
class TEditBlock
{
public:
    // The constructor opens the edit block and the destructor closes it when the scope ends,
    // including on early returns. Copying is deleted so that the block is closed exactly once.
    explicit TEditBlock(QTextCursor &cursor) : m_cursor(cursor) { m_cursor.beginEditBlock(); }
    ~TEditBlock() { m_cursor.endEditBlock(); }
    TEditBlock(const TEditBlock &) = delete;
    TEditBlock &operator=(const TEditBlock &) = delete;

private:
    QTextCursor &m_cursor;
};

// A fragment whose item has ProtectTextStyle set keeps its format through ConvertTextStyles.
bool IsProtectedItem(const QTextCharFormat &format)
{
    const auto item = TRVfvtBaseItem::FromFormat(format);
    return item && item->ProtectTextStyle();
}

// The blocks from the selection's first to its last, or the cursor's own.
template <typename TVisit> void ForEachSelectedBlock(const QTextCursor &cursor, TVisit visit)
{
    QTextDocument *document = cursor.document();
    // With no selection, both ends find the cursor's own block, so exactly one block is visited.
    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    while (block.isValid()) {
        visit(block);
        if (block == last)
            break;
        block = block.next();
    }
}

// Qt's layout crashes on a table from which exactly the rows, or exactly the
// columns, of a merged cell were removed. A merged cell that goes with the
// removed rows (Rows) or columns anyway is split into its cells first.
void SplitCellsRemovedWhole(QTextTable &table, bool rows, int first, int count)
{
    // Only merged cells that lie wholly inside the removed band are split. For example, when
    // removing rows 2 and 3 (first 2, count 2), a cell starting at row 2 that spans 2 rows is
    // split, while one starting at row 1 that spans 2 rows stays merged.
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            // Only where a cell begins; the rest of a merged cell is covered.
            if (cell.row() != row || cell.column() != column)
                continue;
            const int start = rows ? row : column;
            const int span = rows ? cell.rowSpan() : cell.columnSpan();
            // A cell that spans several columns counts as merged even when rows are being removed.
            const bool merged = cell.rowSpan() > 1 || cell.columnSpan() > 1;
            if (merged && start >= first && start + span <= first + count)
                table.splitCell(row, column, 1, 1);
        }
    }
}

} // namespace

// --- Character formats ----------------------------------------------------------

void ConvertTextStyles(QTextCursor &cursor, const TCharConversion &convert)
{
    // With no selection, only the cursor's own char format changes, and that format applies to the
    // text typed next.
    if (!cursor.hasSelection()) {
        QTextCharFormat format = cursor.charFormat();
        // The next typed text never becomes an item or a picture.
        format.clearProperty(QTextFormat::ObjectType);
        format.clearProperty(QTextFormat::ImageName);
        convert(format);
        cursor.setCharFormat(format);
        return;
    }
    TEditBlock edit(cursor);
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument *document = cursor.document();
    // The runs are collected first: changing formats splits and joins them.
    struct TRun
    {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<TRun> runs;
    ForEachSelectedBlock(cursor, [&](const QTextBlock &block) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to the selection. With a selection from 5 to 12 and a
            // fragment at 3 of length 5, the run is 5 to 8.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to && !IsProtectedItem(fragment.charFormat()))
                runs.push_back({from, to, fragment.charFormat()});
        }
    });
    // Each run is converted from its own former format, so properties the callback leaves alone
    // still differ from run to run.
    for (TRun &run : runs) {
        convert(run.format);
        // A separate cursor for each run leaves the caller's cursor and selection untouched.
        QTextCursor part(document);
        part.setPosition(run.from);
        part.setPosition(run.to, QTextCursor::KeepAnchor);
        part.setCharFormat(run.format);
    }
}

QTextCharFormat SelectionCharFormat(const QTextCursor &cursor)
{
    if (!cursor.hasSelection())
        return cursor.charFormat();
    // A cursor's char format is that of the character before it. So the format of the first
    // selected character is read one position after the selection start.
    QTextCursor first(cursor.document());
    first.setPosition(cursor.selectionStart() + 1);
    return first.charFormat();
}

const QList<int> &FontSizes()
{
    // The list must stay in ascending order, because the binary searches in SteppedFontSize rely
    // on it.
    static const QList<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

qreal SteppedFontSize(qreal points, bool grow, bool byOnePoint)
{
    if (byOnePoint)
        return std::clamp(std::round(points) + (grow ? 1 : -1), 1.0, LargestFontSize);
    const QList<int> &sizes = FontSizes();
    if (grow) {
        // Growing takes the first listed size above Points, so 13 gives 14. At 72 or above, the
        // size stays as it is.
        const auto next = std::upper_bound(sizes.begin(), sizes.end(), points);
        return next == sizes.end() ? points : *next;
    }
    // Shrinking takes the last listed size below Points: lower_bound finds the first size not
    // below it, and the one before that is smaller. So 13 gives 12, and 8 or less stays as it is.
    const auto next = std::lower_bound(sizes.begin(), sizes.end(), points);
    return next == sizes.begin() ? points : *std::prev(next);
}

// --- Paragraph formats ----------------------------------------------------------

void ConvertParagraphStyles(QTextCursor &cursor, const TBlockConversion &convert)
{
    TEditBlock edit(cursor);
    ForEachSelectedBlock(cursor, [&](const QTextBlock &block) {
        QTextBlockFormat format = block.blockFormat();
        convert(format);
        QTextCursor(block).setBlockFormat(format);
    });
}

void ChangeIndent(QTextCursor &cursor, bool increase)
{
    TEditBlock edit(cursor);
    if (QTextList *list = cursor.currentList()) {
        QTextListFormat format = list->format();
        // List levels start at 1. Decreasing at level 1 changes nothing and returns before any
        // edit.
        const int indent = std::max(1, format.indent() + (increase ? 1 : -1));
        if (indent == format.indent())
            return;
        // The selected items move to a list of their own at the new level.
        format.setIndent(indent);
        // Only blocks of the list at the cursor move. Selected blocks of other lists, or outside
        // any list, are left where they are.
        std::vector<QTextBlock> blocks;
        ForEachSelectedBlock(cursor, [&](const QTextBlock &block) {
            if (block.textList() == list)
                blocks.push_back(block);
        });
        QTextList *moved = nullptr;
        for (const QTextBlock &block : blocks) {
            list->remove(block);
            if (moved) {
                moved->add(block);
            } else {
                QTextCursor at(block);
                // The first moved block starts the new list with the new indent, and the rest join
                // it in document order. The original list keeps its unselected items.
                moved = at.createList(format);
            }
        }
        return;
    }
    ForEachSelectedBlock(cursor, [&](const QTextBlock &block) {
        QTextBlockFormat format = block.blockFormat();
        const qreal margin = format.leftMargin();
        // Margins snap to multiples of IndentStep. A margin of 1.5 steps grows to 2 steps or
        // shrinks to 1. A margin of exactly 2 steps grows to 3 or shrinks to 1. Growing is capped
        // at MaxIndent, and shrinking stops at 0.
        qreal next = increase
                         ? std::min(MaxIndent, (std::floor(margin / IndentStep) + 1) * IndentStep)
                         : std::max(0.0, (std::ceil(margin / IndentStep) - 1) * IndentStep);
        // An increase never lowers a margin: a margin already beyond MaxIndent is kept.
        if (increase && next < margin)
            next = margin;
        format.setLeftMargin(next);
        QTextCursor(block).setBlockFormat(format);
    });
}

bool InList(const QTextCursor &cursor, QTextListFormat::Style style)
{
    const QTextList *list = cursor.currentList();
    return list && list->format().style() == style;
}

void ToggleList(QTextCursor &cursor, QTextListFormat::Style style)
{
    TEditBlock edit(cursor);
    // Toggling the same kind off removes each selected block from whatever list it is in.
    if (InList(cursor, style)) {
        ForEachSelectedBlock(cursor, [](const QTextBlock &block) {
            if (QTextList *list = block.textList()) {
                list->remove(block);
                // Out of the list, the paragraph stands where paragraphs do.
                QTextBlockFormat format = block.blockFormat();
                format.setIndent(0);
                QTextCursor(block).setBlockFormat(format);
            }
        });
        return;
    }
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(cursor.currentList() ? cursor.currentList()->format().indent() : 1);
    if (QTextList *list = cursor.currentList()) {
        // Another kind of list becomes this kind, whole.
        QTextListFormat changed = list->format();
        changed.setStyle(style);
        list->setFormat(changed);
        return;
    }
    // Outside any list, a new list of this style is created at level 1.
    cursor.createList(format);
}

void InsertHorizontalLine(QTextCursor &cursor)
{
    TEditBlock edit(cursor);
    // The rule always goes after the current paragraph, never inside it.
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    // The rule block gets a plain char format. A second block follows it so that the cursor ends
    // on a new paragraph below the rule.
    cursor.insertBlock(rule, QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), cursor.charFormat());
}

void InsertPageBreak(QTextCursor &cursor)
{
    TEditBlock edit(cursor);
    QTextBlockFormat format = cursor.blockFormat();
    // The new paragraph inherits the current block format, without any horizontal rule and with a
    // break before it, so it starts a new page.
    format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(format);
}

bool HasPageBreak(const QTextCursor &cursor)
{
    return cursor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

void RemovePageBreak(QTextCursor &cursor)
{
    if (!HasPageBreak(cursor))
        return;
    QTextBlockFormat format = cursor.blockFormat();
    // Only the break-before bit is cleared; any other page-break flags stay.
    format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

// --- Tables -----------------------------------------------------------------------

QTextTableFormat TableFormat(const TTableLook &look)
{
    QTextTableFormat format;
    // The sign of Width picks the unit: 50 means 50 percent, -300 means a fixed 300, and 0 leaves
    // the width unset.
    if (look.Width > 0)
        format.setWidth(QTextLength(QTextLength::PercentageLength, look.Width));
    else if (look.Width < 0)
        format.setWidth(QTextLength(QTextLength::FixedLength, -look.Width));
    format.setBorder(look.Border);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(look.BorderColor);
    format.setCellSpacing(look.CellSpacing);
    format.setCellPadding(look.CellPadding);
    format.setBorderCollapse(look.CellSpacing == 0);
    return format;
}

int GridCellWidth(int columns, int cellHSpacing, int borderWidth, int borderHSpacing,
                  int cellBorderWidth)
{
    if (columns <= 0)
        return 0;
    // C++ division truncates toward zero, as the rule asks.
    return (-100 - ((columns - 1) * cellHSpacing + 2 * (borderWidth + borderHSpacing) +
                    2 * columns * cellBorderWidth)) /
           columns;
}

QTextTable *InsertTable(QTextCursor &cursor, int rows, int columns, const TTableLook &look,
                        bool fromGrid)
{
    // Nothing is inserted for an empty size, or where CanNestDeeper refuses the cursor.
    if (rows <= 0 || columns <= 0 || !CanNestDeeper(cursor))
        return nullptr;
    TEditBlock edit(cursor);
    QTextTableFormat format = TableFormat(look);
    if (fromGrid) {
        // Qt's table keeps no cell spacing apart from its own, and its
        // collapsed border is the cells' border.
        const int width = GridCellWidth(columns, int(look.CellSpacing), int(look.Border), 0, 0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // Every column gets the same percentage, the negated grid width. With the 4 columns above,
        // each column is 27 percent.
        format.setColumnWidthConstraints(
            QList<QTextLength>(columns, QTextLength(QTextLength::PercentageLength, qreal(-width))));
    }
    QTextTable *table = cursor.insertTable(rows, columns, format);
    // The caller's cursor is moved into the first cell, ready for typing.
    cursor = table->cellAt(0, 0).firstCursorPosition();
    return table;
}

bool SelectedCells(const QTextCursor &cursor, QTextTable *&table, TCellRange &range)
{
    table = cursor.currentTable();
    if (!table)
        return false;
    // A selection over several cells gives their rectangle. Otherwise the range is the single cell
    // under the cursor with its span, so a merged cell counts as all the rows and columns it
    // covers.
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&range.Row, &range.Rows, &range.Column, &range.Columns);
        return true;
    }
    const QTextTableCell cell = table->cellAt(cursor);
    if (!cell.isValid())
        return false;
    range = {cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
    return true;
}

bool EditTable(QTextCursor &cursor, TTableEdit edit)
{
    QTextTable *table = nullptr;
    TCellRange range;
    if (!SelectedCells(cursor, table, range))
        return false;
    TEditBlock block(cursor);
    const auto select = [&](int row, int column, int rows, int columns) {
        const QTextTableCell first = table->cellAt(row, column);
        const QTextTableCell last = table->cellAt(row + rows - 1, column + columns - 1);
        // The selection runs from the first cell's first position to the last cell's last
        // position.
        cursor.setPosition(first.firstCursorPosition().position());
        cursor.setPosition(last.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    };
    switch (edit) {
    case TTableEdit::InsertRowAbove:
        // This inserts as many rows as the range holds, before its first row; InsertRowBelow
        // inserts them after its last row. Columns work the same way.
        table->insertRows(range.Row, range.Rows);
        break;
    case TTableEdit::InsertRowBelow:
        table->insertRows(range.Row + range.Rows, range.Rows);
        break;
    case TTableEdit::InsertColumnLeft:
        table->insertColumns(range.Column, range.Columns);
        break;
    case TTableEdit::InsertColumnRight:
        table->insertColumns(range.Column + range.Columns, range.Columns);
        break;
    case TTableEdit::DeleteRows:
        // Removing every row deletes the whole table instead; the same holds for columns.
        if (range.Rows >= table->rows())
            return EditTable(cursor, TTableEdit::DeleteTable);
        SplitCellsRemovedWhole(*table, true, range.Row, range.Rows);
        table->removeRows(range.Row, range.Rows);
        break;
    case TTableEdit::DeleteColumns:
        if (range.Columns >= table->columns())
            return EditTable(cursor, TTableEdit::DeleteTable);
        SplitCellsRemovedWhole(*table, false, range.Column, range.Columns);
        table->removeColumns(range.Column, range.Columns);
        break;
    case TTableEdit::DeleteTable: {
        // This is the position just before the table. The cursor goes there once the table is
        // gone, kept within the document's last position.
        const int before = table->firstPosition() - 1;
        // A table without rows is gone.
        SplitCellsRemovedWhole(*table, true, 0, table->rows());
        table->removeRows(0, table->rows());
        cursor.setPosition(std::min(before, cursor.document()->characterCount() - 1));
        break;
    }
    case TTableEdit::MergeCells:
        // Merging needs a selection over at least two cells. Otherwise the function returns false
        // and changes nothing.
        if (range.Rows * range.Columns <= 1 || !cursor.hasComplexSelection())
            return false;
        table->mergeCells(cursor);
        break;
    case TTableEdit::SelectTable:
        select(0, 0, table->rows(), table->columns());
        break;
    case TTableEdit::SelectRows:
        select(range.Row, 0, range.Rows, table->columns());
        break;
    case TTableEdit::SelectColumns:
        select(0, range.Column, table->rows(), range.Columns);
        break;
    case TTableEdit::SelectCell:
        select(range.Row, range.Column, 1, 1);
        break;
    }
    return true;
}

bool SplitCell(QTextCursor &cursor, int rows, int columns)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor.selectionStart());
    if (!cell.isValid() || rows < 1 || columns < 1)
        return false;
    // Qt splits a merged cell back into the cells it spans, no further.
    const int splitRows = std::min(rows, cell.rowSpan());
    const int splitColumns = std::min(columns, cell.columnSpan());
    if (splitRows == cell.rowSpan() && splitColumns == cell.columnSpan())
        return false;
    TEditBlock edit(cursor);
    // The cell keeps its span divided by the count asked for. For example, a cell over 4 columns
    // asked for 2 keeps 2 columns.
    table->splitCell(cell.row(), cell.column(), cell.rowSpan() / splitRows,
                     cell.columnSpan() / splitColumns);
    return true;
}

void SetCellBorders(QTextCursor &cursor, int sides, qreal width, const QColor &color)
{
    QTextTable *table = nullptr;
    TCellRange range;
    if (!SelectedCells(cursor, table, range))
        return;
    TEditBlock edit(cursor);
    for (int row = range.Row; row < range.Row + range.Rows; ++row) {
        for (int column = range.Column; column < range.Column + range.Columns; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            // Only cells that begin inside the range are changed; a merged cell that begins
            // outside it is left alone.
            if (cell.row() != row || cell.column() != column)
                continue;
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            const auto side =
                [&](int flag, void (QTextTableCellFormat::*setWidth)(qreal),
                    void (QTextTableCellFormat::*setStyle)(QTextFrameFormat::BorderStyle),
                    void (QTextTableCellFormat::*setBrush)(const QBrush &)) {
                    // A side whose bit is set in Sides gets Width and a solid style; any other
                    // side gets width 0 and no style. Every side takes Color either way.
                    const bool on = sides & flag;
                    (format.*setWidth)(on ? width : 0);
                    (format.*setStyle)(on ? QTextFrameFormat::BorderStyle_Solid
                                          : QTextFrameFormat::BorderStyle_None);
                    (format.*setBrush)(color);
                };
            side(csLeft, &QTextTableCellFormat::setLeftBorder,
                 &QTextTableCellFormat::setLeftBorderStyle,
                 &QTextTableCellFormat::setLeftBorderBrush);
            side(csTop, &QTextTableCellFormat::setTopBorder,
                 &QTextTableCellFormat::setTopBorderStyle,
                 &QTextTableCellFormat::setTopBorderBrush);
            side(csRight, &QTextTableCellFormat::setRightBorder,
                 &QTextTableCellFormat::setRightBorderStyle,
                 &QTextTableCellFormat::setRightBorderBrush);
            side(csBottom, &QTextTableCellFormat::setBottomBorder,
                 &QTextTableCellFormat::setBottomBorderStyle,
                 &QTextTableCellFormat::setBottomBorderBrush);
            cell.setFormat(format);
        }
    }
}

void SetCellVerticalAlignment(QTextCursor &cursor, QTextCharFormat::VerticalAlignment alignment)
{
    QTextTable *table = nullptr;
    TCellRange range;
    if (!SelectedCells(cursor, table, range))
        return;
    TEditBlock edit(cursor);
    for (int row = range.Row; row < range.Row + range.Rows; ++row) {
        for (int column = range.Column; column < range.Column + range.Columns; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            QTextCharFormat format = cell.format();
            // AlignNormal removes the property instead of storing Normal, so the cell goes back to
            // not setting an alignment.
            if (alignment == QTextCharFormat::AlignNormal)
                format.clearProperty(QTextFormat::TextVerticalAlignment);
            else
                format.setVerticalAlignment(alignment);
            cell.setFormat(format);
        }
    }
}

// The editing commands' work on documents: formatting over a selection,
// font sizes, indents, lists, rules, page breaks, the table commands and the
// size grid's cell widths.
#include "draw_document.h"
#include "qt_print.h"

#include "content/u_rvitems.h"
#include "content/u_textedits.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

// The anchor sits at from and the position at to, so from greater than to gives a backward
// selection.
QTextCursor Select(QTextDocument &document, int from, int to)
{
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor;
}

// Qt's charFormat at a position is the format of the character before it, so stepping one past
// gives the format of the character at position.
QTextCharFormat FormatAt(QTextDocument &document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

// The result is negative with the size of a share of 100: four columns give -25, three truncate
// 33.3 to -33, seven give -14, and zero columns give 0. Spacing and borders shift it, as -34 for
// three columns with a border of 1.
TEST(TextEdits, GridCellWidthShareTheWidth)
{
    struct Case
    {
        int columns, cellHSpacing, borderWidth, borderHSpacing, cellBorderWidth, width;
    };
    const Case cases[] = {
        {4, 0, 0, 0, 0, -25}, {1, 0, 0, 0, 0, -100}, {3, 0, 0, 0, 0, -33},  {7, 0, 0, 0, 0, -14},
        {3, 0, 1, 0, 0, -34}, {4, 2, 1, 2, 1, -30},  {2, 10, 0, 0, 0, -55}, {0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GridCellWidth(c.columns, c.cellHSpacing, c.borderWidth, c.borderHSpacing,
                                c.cellBorderWidth),
                  c.width)
            << c.columns << " columns";
}

// Without byOnePoint the size steps through a list: 10 goes to 11 or 9, and 13 to 14 or 12. It
// stays at 72 when growing and at 8 when shrinking, while 100 cannot grow and shrinks to 72.
// byOnePoint adds or subtracts one and stops at 1, and 10.4 grown gives the whole number 11.
TEST(TextEdits, FontSizesStepThroughTheListOrByOnePoint)
{
    struct Case
    {
        qreal points;
        bool grow, byOnePoint;
        qreal stepped;
    };
    const Case cases[] = {
        {10, true, false, 11},   {10, false, false, 9},   {13, true, false, 14},
        {13, false, false, 12},  {72, true, false, 72},   {8, false, false, 8},
        {100, true, false, 100}, {100, false, false, 72}, {10, true, true, 11},
        {1, false, true, 1},     {10.4, true, true, 11},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SteppedFontSize(c.points, c.grow, c.byOnePoint), c.stepped)
            << c.points << (c.grow ? " grown" : " shrunk");
}

// Positions 0 and 6 lie in the plain and red runs, 9 is the variable item and 10 the protected
// anchor item. Each run keeps its other properties and each item its item data, so the change is
// applied within each run's own format.
TEST(TextEdits, ConvertingTextStylesKeepsEachRunsOwnFormatAndIsOneUndoStep)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    cursor.insertText("plain ");
    cursor.insertText("red", red);
    InsertItem(cursor, TRVfvtVariable("Title"));
    TRVfvtAnchor locked("kept");
    locked.SetProtectTextStyle(true);
    InsertItem(cursor, locked);
    const int end = cursor.position();

    QTextCursor all = Select(document, 0, end);
    ConvertTextStyles(all, [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
    EXPECT_EQ(FormatAt(document, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(document, 6).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(document, 6).foreground().color(), QColor(Qt::red)) << "its colour stays";
    const auto variable = TRVfvtBaseItem::FromFormat(FormatAt(document, 9));
    ASSERT_TRUE(variable) << "the item stays an item";
    EXPECT_EQ(variable->Text(), "Title");
    EXPECT_EQ(FormatAt(document, 9).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt(document, 10).fontWeight(), QFont::Bold) << "a protected item is left alone";

    // One undo reverses the whole change, so all runs changed together as a single undo step.
    document.undo();
    EXPECT_NE(FormatAt(document, 0).fontWeight(), QFont::Bold) << "one undo step";
    EXPECT_NE(FormatAt(document, 6).fontWeight(), QFont::Bold);
}

// With no selection the change goes to the cursor's char format for the next typed text. After an
// item, that text takes the new style but not the item's data.
TEST(TextEdits, WithoutASelectionTheNextTypedTextIsFormatted)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    InsertItem(cursor, TRVfvtVariable("Title"));
    ConvertTextStyles(cursor, [](QTextCharFormat &f) { f.setFontItalic(true); });
    cursor.insertText("x");
    const QTextCharFormat typed = FormatAt(document, 1);
    EXPECT_TRUE(typed.fontItalic());
    EXPECT_FALSE(TRVfvtBaseItem::FromFormat(typed)) << "typed text never becomes an item";
}

// Unindenting at 0 stays at 0. Indenting 21 times stops at MaxIndent, and one step back from there
// gives 192.
TEST(TextEdits, IndentsStepWithinTheirBounds)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const auto margin = [&] { return cursor.blockFormat().leftMargin(); };
    ChangeIndent(cursor, false);
    EXPECT_EQ(margin(), 0);
    ChangeIndent(cursor, true);
    EXPECT_EQ(margin(), IndentStep);
    for (int i = 0; i < 20; ++i)
        ChangeIndent(cursor, true);
    EXPECT_EQ(margin(), MaxIndent);
    ChangeIndent(cursor, false);
    EXPECT_EQ(margin(), 192);
}

// Both blocks join one list. Toggling with another style restyles that list, and toggling with the
// same style removes it and leaves block indent 0. Indenting blocks that are in a list moves the
// list format to level 2.
TEST(TextEdits, ListsToggleAndChangeKind)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("one");
    cursor.insertBlock();
    cursor.insertText("two");
    QTextCursor both = Select(document, 0, cursor.position());

    ToggleList(both, QTextListFormat::ListDisc);
    ASSERT_TRUE(document.begin().textList());
    EXPECT_EQ(document.begin().textList(), document.lastBlock().textList()) << "one list of both";
    EXPECT_TRUE(InList(both, QTextListFormat::ListDisc));

    ToggleList(both, QTextListFormat::ListDecimal);
    EXPECT_EQ(document.begin().textList()->format().style(), QTextListFormat::ListDecimal);

    ToggleList(both, QTextListFormat::ListDecimal);
    EXPECT_FALSE(document.begin().textList());
    EXPECT_FALSE(document.lastBlock().textList());
    EXPECT_EQ(document.begin().blockFormat().indent(), 0);

    ToggleList(both, QTextListFormat::ListDisc);
    ChangeIndent(both, true);
    EXPECT_EQ(document.begin().textList()->format().indent(), 2) << "a list moves a level";
}

// A rule after text gives three blocks: the text, a block carrying the rule property, and an empty
// block where the cursor ends.
TEST(TextEdits, RulesAndPageBreaks)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("above");
    InsertHorizontalLine(cursor);
    EXPECT_EQ(document.blockCount(), 3);
    EXPECT_TRUE(document.begin().next().blockFormat().hasProperty(
        QTextFormat::BlockTrailingHorizontalRulerWidth));
    EXPECT_EQ(cursor.block(), document.lastBlock()) << "typing goes on below the rule";

    cursor.insertText("next");
    InsertPageBreak(cursor);
    EXPECT_TRUE(HasPageBreak(cursor));
    // The page break goes on the block where typing went on, which does not carry the rule.
    EXPECT_FALSE(cursor.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    RemovePageBreak(cursor);
    EXPECT_FALSE(HasPageBreak(cursor));
}

// The table starts with 2 rows and 3 columns at 100 percent width, with the caret in row 0. Each
// step changes the count by exactly one row or column.
TEST(TextEdits, TableCommands)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *table = InsertTable(cursor, 2, 3, TTableLook(), false);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->cellAt(cursor).row(), 0);
    EXPECT_EQ(table->format().width(), QTextLength(QTextLength::PercentageLength, 100));

    struct Step
    {
        TTableEdit edit;
        int rows, columns;
    };
    const Step steps[] = {
        {TTableEdit::InsertRowBelow, 3, 3},   {TTableEdit::InsertRowAbove, 4, 3},
        {TTableEdit::InsertColumnLeft, 4, 4}, {TTableEdit::InsertColumnRight, 4, 5},
        {TTableEdit::DeleteRows, 3, 5},       {TTableEdit::DeleteColumns, 3, 4},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(EditTable(cursor, step.edit));
        EXPECT_EQ(table->rows(), step.rows);
        EXPECT_EQ(table->columns(), step.columns);
    }

    // SelectRows selects the caret's row across all 4 columns. An insert then adds as many rows as
    // are selected, here one.
    ASSERT_TRUE(EditTable(cursor, TTableEdit::SelectRows));
    int row, rows, column, columns;
    cursor.selectedTableCells(&row, &rows, &column, &columns);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 1);
    ASSERT_TRUE(EditTable(cursor, TTableEdit::InsertRowBelow)) << "as many rows as selected";
    EXPECT_EQ(table->rows(), 4);

    // Merging the selected row gives one cell spanning all 4 columns. Splitting it into 1 row and
    // 2 columns leaves a 2-wide cell at column 0 and a single cell at column 3.
    ASSERT_TRUE(EditTable(cursor, TTableEdit::MergeCells));
    const int merged = table->cellAt(cursor.selectionStart()).row();
    EXPECT_EQ(table->cellAt(merged, 0).columnSpan(), 4);
    EXPECT_TRUE(SplitCell(cursor, 1, 2));
    EXPECT_EQ(table->cellAt(merged, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(merged, 3).columnSpan(), 1);

    // Only the named sides get width 2; the top border stays 0.
    SetCellBorders(cursor, csLeft | csBottom, 2, Qt::red);
    const QTextTableCellFormat cell = table->cellAt(cursor).format().toTableCellFormat();
    EXPECT_EQ(cell.leftBorder(), 2);
    EXPECT_EQ(cell.bottomBorder(), 2);
    EXPECT_EQ(cell.topBorder(), 0);
    SetCellVerticalAlignment(cursor, QTextCharFormat::AlignMiddle);
    EXPECT_EQ(table->cellAt(cursor).format().verticalAlignment(), QTextCharFormat::AlignMiddle);

    // After DeleteTable the cursor is in no table, so the next table edit returns false.
    ASSERT_TRUE(EditTable(cursor, TTableEdit::DeleteTable));
    EXPECT_FALSE(cursor.currentTable());
    EXPECT_FALSE(EditTable(cursor, TTableEdit::InsertRowBelow)) << "no table, nothing to do";
}

// With border 0 each of four columns gets an equal 25 percent constraint.
TEST(TextEdits, ATableFromTheGridSharesTheWidth)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    TTableLook look;
    look.Border = 0;
    QTextTable *table = InsertTable(cursor, 2, 4, look, true);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 4);
    for (const QTextLength &width : widths)
        EXPECT_EQ(width, QTextLength(QTextLength::PercentageLength, 25));
}

// The editor's table commands on merged cells, as the editor runs them: on a
// document with its layout, the caret in the merged cell, so the rows or
// columns removed are exactly those it spans (Qt's layout crashed on that,
// found by fuzzing). The table keeps the rest and still draws.
TEST(TextEdits, RemovingTheRowsOrColumnsOfAMergedCell)
{
    // Each case merges a block of a 4 by 4 table and removes the rows or columns it spans. For
    // example, a 1 by 2 merge with DeleteColumns leaves 4 rows and 2 columns.
    const struct
    {
        const char *name;
        int row, column, rows, columns; // the merged cell in a 4 by 4 table
        TTableEdit edit;
        int rowsLeft, columnsLeft;
    } cases[] = {
        {"two cells of a row, their columns", 0, 0, 1, 2, TTableEdit::DeleteColumns, 4, 2},
        {"inside the table, its columns", 1, 1, 1, 2, TTableEdit::DeleteColumns, 4, 2},
        {"at the right edge, its columns", 0, 2, 1, 2, TTableEdit::DeleteColumns, 4, 2},
        {"two cells of a column, their rows", 1, 0, 2, 1, TTableEdit::DeleteRows, 2, 4},
        {"at the bottom, its rows", 2, 3, 2, 1, TTableEdit::DeleteRows, 2, 4},
        {"a block, its columns", 1, 1, 2, 2, TTableEdit::DeleteColumns, 4, 2},
        {"a block, its rows", 1, 1, 2, 2, TTableEdit::DeleteRows, 2, 4},
        {"a whole column, the table", 0, 0, 4, 1, TTableEdit::DeleteTable, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        RegisterContentItems(document); // gives it its layout, as the editor does
        QTextCursor cursor(&document);
        QTextTable *table = InsertTable(cursor, 4, 4, TTableLook(), false);
        table->mergeCells(c.row, c.column, c.rows, c.columns);
        // The caret and the text go into the merged cell, so the text's absence shows that the
        // cell was removed.
        cursor = table->cellAt(c.row, c.column).firstCursorPosition();
        cursor.insertText("merged");

        ASSERT_TRUE(EditTable(cursor, c.edit));
        if (c.edit == TTableEdit::DeleteTable) {
            EXPECT_FALSE(cursor.currentTable());
        } else {
            EXPECT_EQ(table->rows(), c.rowsLeft);
            EXPECT_EQ(table->columns(), c.columnsLeft);
        }
        EXPECT_FALSE(document.toPlainText().contains("merged"));
        // Layout and drawing run after both the removal and the undo, so the changed table and the
        // restored one each get laid out.
        LayOutAndDraw(document);
        // Passing the cursor places it where the undone edit was.
        document.undo(&cursor);
        EXPECT_TRUE(document.toPlainText().contains("merged")) << "one undo step brings it back";
        LayOutAndDraw(document);
    }
}

// The ruler over the topic editor: it shows the caret paragraph's indents
// and tab stops where the editor puts them, and dragging its markers or
// clicking its scale changes the selected paragraphs as one undo step.
#include "topiceditor_fixture.h"

#include "editors/u_ruler.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

namespace {

// Heights on the ruler of its markers: the first-line triangle at the top,
// the hanging-indent triangle and the right indent above the bottom edge of
// the scale, the box that moves both left indents under it, the tab stops
// inside the scale's lower half, and the scale itself.
constexpr int FirstLineY = 2;
constexpr int HangingY = 16;
constexpr int BoxY = 21;
constexpr int TabY = 12;
constexpr int ScaleY = 11;

class RulerTest : public TopicEditorTest
{
protected:
    void SetUp() override
    {
        TopicEditorTest::SetUp();
        m_window->resize(1000, 700);
        m_window->show();
        OpenProject();
        // Two paragraphs, both selected.
        QTextCursor cursor(Editor().document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText("Second paragraph");
        SelectBoth();
    }

    void SelectBoth()
    {
        Editor().selectAll();
        Settle();
    }

    TRuler &Ruler() const { return *Frame().Ruler(); }
    static void Settle() { QCoreApplication::processEvents(); }

    QPoint At(qreal fromArea, int y) const
    {
        return QPoint(qRound(Ruler().Origin() + fromArea), y);
    }
    void Drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(&Ruler(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&Ruler(), (from + to) / 2);
        QTest::mouseMove(&Ruler(), to);
        QTest::mouseRelease(&Ruler(), Qt::LeftButton, {}, to);
        Settle();
    }
    QTextBlockFormat Paragraph(int number) const
    {
        return Editor().document()->findBlockByNumber(number).blockFormat();
    }
};

} // namespace

TEST_F(RulerTest, MarksShowTheCaretParagraphsIndentsAndTabStops)
{
    QTextBlockFormat format;
    format.setLeftMargin(30);
    format.setIndent(1);
    format.setTextIndent(20);
    format.setRightMargin(40);
    format.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab),
                            QTextOption::Tab(200, QTextOption::RightTab)});
    QTextCursor(Editor().document()).setBlockFormat(format);
    Editor().moveCursor(QTextCursor::Start);
    Settle();

    const TRuler::TMarks marks = Ruler().Marks();
    const qreal indentStep = Editor().document()->indentWidth();
    EXPECT_EQ(marks.Left, 30 + indentStep);
    EXPECT_EQ(marks.FirstLine, 30 + indentStep + 20);
    EXPECT_EQ(marks.Right, 40);
    EXPECT_EQ(marks.Tabs, format.tabPositions());
    // The page between its margins of 5 pixels, drawn right over it.
    EXPECT_EQ(marks.AreaWidth, Editor().viewport()->width() - 10);
    EXPECT_EQ(Ruler().mapToGlobal(QPoint(qRound(Ruler().Origin()), 0)).x(),
              Editor().viewport()->mapToGlobal(QPoint(5, 0)).x());
    EXPECT_EQ(Editor().document()->defaultTextOption().tabStopDistance(), TRuler::DefaultTabWidth);

    // In a table cell the cell is the area.
    QTextCursor end(Editor().document());
    end.movePosition(QTextCursor::End);
    QTextTableFormat fullWidth;
    fullWidth.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable *table = end.insertTable(1, 2, fullWidth);
    Editor().setTextCursor(table->cellAt(0, 1).firstCursorPosition());
    Settle();
    EXPECT_LT(Ruler().Marks().AreaWidth, marks.AreaWidth / 2 + 1);
    EXPECT_GT(Ruler().Origin(), Editor().viewport()->width() / 3);
    EXPECT_EQ(Ruler().Marks().Left, 0);
}

TEST_F(RulerTest, DraggingAMarkerIndentsEverySelectedParagraphAsOneUndoStep)
{
    struct Case
    {
        const char *marker;
        int y;
        qreal from, to;
        qreal leftMargin, textIndent, rightMargin;
    };
    const qreal width = Ruler().Marks().AreaWidth;
    const Case cases[] = {
        {"first line", FirstLineY, 0, 47, 0, 48, 0}, // onto the 4-pixel grid
        {"hanging", HangingY, 0, 40, 40, -40, 0},
        {"left box", BoxY, 0, 40, 40, 0, 0},
        {"right", HangingY, width, width - 60, 0, 0, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.marker);
        SelectBoth();
        const QString before = Editor().toPlainText();
        Drag(At(c.from, c.y), At(c.to, c.y));
        for (int paragraph : {0, 1}) {
            EXPECT_EQ(Paragraph(paragraph).leftMargin(), c.leftMargin);
            EXPECT_EQ(Paragraph(paragraph).textIndent(), c.textIndent);
            EXPECT_EQ(Paragraph(paragraph).rightMargin(), c.rightMargin);
        }
        EXPECT_TRUE(Frame().PendingFlags() & Tframe_topiceditor::pfContent);
        Editor().undo();
        for (int paragraph : {0, 1}) {
            EXPECT_EQ(Paragraph(paragraph).leftMargin(), 0) << "one undo step";
            EXPECT_EQ(Paragraph(paragraph).textIndent(), 0) << "one undo step";
            EXPECT_EQ(Paragraph(paragraph).rightMargin(), 0) << "one undo step";
        }
        EXPECT_EQ(Editor().toPlainText(), before);
    }
}

TEST_F(RulerTest, AClickSetsATabStopThatTheEditorUsesAndDraggingItOffRemovesIt)
{
    QTest::mouseClick(&Ruler(), Qt::LeftButton, {}, At(96, ScaleY));
    Settle();
    const QList<QTextOption::Tab> set{QTextOption::Tab(96, QTextOption::LeftTab)};
    EXPECT_EQ(Paragraph(0).tabPositions(), set);
    EXPECT_EQ(Paragraph(1).tabPositions(), set);

    // A tab typed in the paragraph takes the text to the stop.
    QTextCursor cursor(Editor().document());
    cursor.insertText("\t");
    Settle();
    const QTextLayout *layout = Editor().document()->firstBlock().layout();
    EXPECT_EQ(layout->lineAt(0).cursorToX(1), 96);

    Drag(At(96, TabY), At(144, TabY));
    EXPECT_EQ(Paragraph(0).tabPositions().value(0).position, 144);

    // The left indent moves; the stop stays where it was on the page.
    SelectBoth();
    Drag(At(0, BoxY), At(48, BoxY));
    EXPECT_EQ(Paragraph(0).leftMargin(), 48);
    EXPECT_EQ(Paragraph(0).tabPositions().value(0).position, 96);
    EXPECT_EQ(layout->lineAt(0).cursorToX(1), 144);

    Drag(At(144, TabY), At(144, TabY + 80));
    EXPECT_TRUE(Paragraph(0).tabPositions().isEmpty());
    EXPECT_TRUE(Paragraph(1).tabPositions().isEmpty());
}

TEST_F(RulerTest, TheRulerRestsWhileTheTopicIsEmpty)
{
    EmptyTopic().trigger();
    EXPECT_FALSE(Ruler().isEnabled());
    const QString notice = Editor().toPlainText();
    Drag(At(0, FirstLineY), At(48, FirstLineY));
    QTest::mouseClick(&Ruler(), Qt::LeftButton, {}, At(96, ScaleY));
    EXPECT_EQ(Editor().toPlainText(), notice);
    EXPECT_EQ(Paragraph(0).textIndent(), 0);
    EXPECT_TRUE(Paragraph(0).tabPositions().isEmpty());

    EmptyTopic().trigger();
    EXPECT_TRUE(Ruler().isEnabled());
}

// The editing commands in the topic editor: availability that follows the
// editor, formatting as one undo step, the toolbars' font and colour
// controls, anchors, variables and hyperlinks, the context menu, and the
// commands' pictures.
#include "qt_print.h"
#include "topiceditor_fixture.h"

#include "content/u_rvitems.h"
#include "content/u_textedits.h"
#include "editors/m_general.h"
#include "editors/u_editimages.h"
#include "model/u_variables.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>

namespace {

// Fixture for the editing-command tests: after the base setup it opens the project, gives the
// editor focus and puts the caret at the document's start with no selection. Each test therefore
// begins with nothing selected and an empty undo history, which AvailabilityFollowsTheEditor
// relies on.
class EditingCommandsTest : public TopicEditorTest
{
protected:
    void SetUp() override
    {
        TopicEditorTest::SetUp();
        OpenProject();
        Editor().setFocus();
        Frame().Editor()->setTextCursor(QTextCursor(Editor().document()));
    }

    Tmod_General &General() const { return Tmod_General::Of(*m_window, &Frame()); }
    // Looks up a module command by its object name; the name is streamed into the failure message,
    // so a missing command says which one.
    QAction &Command(const char *name) const
    {
        QAction *action = General().Action(name);
        EXPECT_TRUE(action) << name;
        return *action;
    }
    void SelectAll() { Editor().selectAll(); }
    void MoveTo(int position)
    {
        QTextCursor cursor(Editor().document());
        cursor.setPosition(position);
        Editor().setTextCursor(cursor);
    }
    // QTextCursor::charFormat reports the format of the character before the cursor, so the cursor
    // is placed one past the position; FormatAt(0) sets position 1 and reads the first character's
    // format.
    QTextCharFormat FormatAt(int position) const
    {
        QTextCursor cursor(Editor().document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
};

// Answers the hyperlink form with a fixed target and text.
struct TFormAnswer
{
    // When false, the form callback returns false at once and leaves target and text alone, which
    // acts as a cancelled form.
    bool accept = true;
    QString target;
    QString text;
    // One entry per call of the form, in call order; tests read last() for the latest call.
    QList<bool> insertNew;
    // The target the editor passed into the form before the callback overwrote it, i.e. what was
    // read from the link at the caret.
    QStringList targetsSeen;
};

} // namespace

TEST_F(EditingCommandsTest, AvailabilityFollowsTheEditor)
{
    EXPECT_FALSE(Command("rvActionCut").isEnabled()) << "nothing selected";
    EXPECT_FALSE(Command("rvActionUndo").isEnabled());
    EXPECT_FALSE(Command("rvActionTableInsertRowsBelow").isEnabled()) << "not in a table";
    EXPECT_TRUE(Command("rvActionFontBold").isEnabled());
    EXPECT_TRUE(Command("rvActionTableGrid").isEnabled());

    SelectAll();
    EXPECT_TRUE(Command("rvActionCut").isEnabled());
    EXPECT_TRUE(Command("rvActionCopy").isEnabled());
    Command("rvActionFontBold").trigger();
    EXPECT_TRUE(Command("rvActionUndo").isEnabled());
    EXPECT_TRUE(Command("rvActionFontBold").isChecked());

    // InsertTable leaves the caret inside the new table, which is why the row commands become
    // enabled.
    General().InsertTable(2, 2);
    EXPECT_TRUE(Command("rvActionTableInsertRowsBelow").isEnabled());
    EXPECT_TRUE(Command("rvActionTableDeleteTable").isEnabled());
    EXPECT_FALSE(Command("rvActionTableSplitCells").isEnabled()) << "no merged cell";

    // EmptyTopic is triggered twice: the first press must disable the listed commands, the
    // toolbars and the anchor action; the second press must enable them again.
    EmptyTopic().trigger();
    for (const char *name : {"rvActionFontBold", "rvActionCopy", "rvActionUndo",
                             "rvActionInsertPicture", "rvActionTableDeleteTable"})
        EXPECT_FALSE(Command(name).isEnabled()) << name << " while the topic is empty";
    for (const char *bar : {"tbFont", "tbColors", "tbBullets", "tbEdit", "tbInsert", "tbTable"})
        EXPECT_FALSE(Frame().Bar(bar)->isEnabled()) << bar;
    EXPECT_FALSE(Frame().Action("actnInsertAnchor")->isEnabled());
    EmptyTopic().trigger();
    EXPECT_TRUE(Command("rvActionFontBold").isEnabled());
    EXPECT_TRUE(Frame().Bar("tbFont")->isEnabled());
}

// A hint with a single text must give the same string to both the tooltip and the status tip.
TEST_F(EditingCommandsTest, HintsGiveTheTooltipTheShortTextAndTheStatusBarTheLongOne)
{
    EXPECT_EQ(Command("rvActionInsertPicture").toolTip(), "Insert Picture");
    EXPECT_EQ(Command("rvActionInsertPicture").statusTip(), "Inserts a picture");
    EXPECT_EQ(Command("rvActionFontBold").toolTip(), Command("rvActionFontBold").statusTip())
        << "a hint of one text serves both";
    // Every command of the module is checked, so no tooltip or status tip may contain a '|'
    // character.
    for (const QAction *action : General().Actions()) {
        EXPECT_FALSE(action->toolTip().contains('|')) << action->objectName().toStdString();
        EXPECT_FALSE(action->statusTip().contains('|')) << action->objectName().toStdString();
    }
}

TEST_F(EditingCommandsTest, FormattingIsOneUndoStepAndMarksTheTopic)
{
    SelectAll();
    struct Case
    {
        const char *command;
        std::function<bool(const QTextCharFormat &)> applied;
    };
    // Each case pairs a command with a test of whether its effect is present in a format. The
    // expected 11 for Grow is one point above the 10 that the size box shows by default.
    const Case cases[] = {
        {"rvActionFontBold",
         [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Bold; }},
        {"rvActionFontItalic", [](const QTextCharFormat &f) { return f.fontItalic(); }},
        {"rvActionFontUnderline", [](const QTextCharFormat &f) { return f.fontUnderline(); }},
        {"rvActionFontStrikeout", [](const QTextCharFormat &f) { return f.fontStrikeOut(); }},
        {"rvActionFontOverline", [](const QTextCharFormat &f) { return f.fontOverline(); }},
        {"rvActionFontAllCaps",
         [](const QTextCharFormat &f) { return f.fontCapitalization() == QFont::AllUppercase; }},
        {"rvActionFontGrow", [](const QTextCharFormat &f) { return f.fontPointSize() == 11; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command).trigger();
        // Both position 0 and position 5 are checked, so the command must have reached the whole
        // selection and not only its first character.
        EXPECT_TRUE(c.applied(FormatAt(0)));
        EXPECT_TRUE(c.applied(FormatAt(5)));
        // A single undo must remove the whole change; a command that made several undo steps would
        // leave part of the effect and fail the next check.
        Editor().undo();
        EXPECT_FALSE(c.applied(FormatAt(0))) << "one undo step takes it back";
        // The selection is made again after the undo, so the next command applies to all of the
        // text.
        SelectAll();
    }
    // After a last Bold, both the frame's pending content flag and the project's modified state
    // must be set.
    Command("rvActionFontBold").trigger();
    EXPECT_TRUE(Frame().PendingFlags() & Tframe_topiceditor::pfContent);
    EXPECT_TRUE(m_window->Project()->Modified());
}

TEST_F(EditingCommandsTest, ParagraphCommandsCheckWhatTheCaretsParagraphIs)
{
    Command("rvActionAlignCenter").trigger();
    EXPECT_EQ(Editor().textCursor().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_TRUE(Command("rvActionAlignCenter").isChecked());
    EXPECT_FALSE(Command("rvActionAlignLeft").isChecked());
    Command("rvActionLineSpacing150").trigger();
    EXPECT_TRUE(Command("rvActionLineSpacing150").isChecked());
    EXPECT_FALSE(Command("rvActionLineSpacing100").isChecked());
    Command("rvActionParaBullets").trigger();
    EXPECT_TRUE(Command("rvActionParaBullets").isChecked());
    // Numbering must replace bullets rather than add to them, so the two list commands are never
    // checked together.
    Command("rvActionParaNumbering").trigger();
    EXPECT_TRUE(Command("rvActionParaNumbering").isChecked());
    EXPECT_FALSE(Command("rvActionParaBullets").isChecked());
    // IndentInc acts on the list around the caret, and the list's indent must then be 2.
    Command("rvActionIndentInc").trigger();
    EXPECT_EQ(Editor().textCursor().currentList()->format().indent(), 2);
}

TEST_F(EditingCommandsTest, FontControlsFollowTheCaretAndApplyToTheSelection)
{
    QFontComboBox *names = Frame().FontNameCombo();
    QComboBox *sizes = Frame().FontSizeCombo();
    EXPECT_EQ(names->currentText(), "Arial");
    EXPECT_EQ(sizes->currentText(), "10");

    SelectAll();
    // setEditText followed by emitting returnPressed stands for typing a size into the box and
    // pressing Enter.
    sizes->setEditText("14");
    emit sizes->lineEdit()->returnPressed();
    EXPECT_EQ(FormatAt(2).fontPointSize(), 14);
    // A size that is not a number is rejected, and the box goes back to the last size applied, 14.
    sizes->setEditText("big");
    emit sizes->lineEdit()->returnPressed();
    EXPECT_EQ(sizes->currentText(), "14") << "a size must be a number";

    // The first listed family is used so that the test does not depend on which fonts the machine
    // has.
    const QString family = names->itemText(0);
    names->setEditText(family);
    emit names->lineEdit()->returnPressed();
    EXPECT_EQ(FormatAt(2).fontFamilies().toStringList(), QStringList{family});
    // A name that is not in the list is ignored: the text keeps its family and the box shows that
    // family again.
    names->setEditText("No Such Font Anywhere");
    emit names->lineEdit()->returnPressed();
    EXPECT_EQ(FormatAt(2).fontFamilies().toStringList(), QStringList{family})
        << "only a listed name is taken";
    EXPECT_EQ(names->currentText(), family);
}

TEST_F(EditingCommandsTest, ColourButtonsApplyAndShowTheColourAtTheCaret)
{
    SelectAll();
    General().ApplyColor(Tmod_General::TColorTarget::Text, Qt::red);
    General().ApplyColor(Tmod_General::TColorTarget::TextBackground, Qt::yellow);
    General().ApplyColor(Tmod_General::TColorTarget::Paragraph, Qt::cyan);
    // The three trackers reflect the formats at the caret, so the caret is moved into the coloured
    // text before they are read.
    MoveTo(2);
    EXPECT_EQ(Frame().TextColorTracker(), QColor(Qt::red));
    EXPECT_EQ(Frame().TextBackColorTracker(), QColor(Qt::yellow));
    EXPECT_EQ(Frame().ParagraphColorTracker(), QColor(Qt::cyan));

    SelectAll();
    // An invalid QColor means transparent: the background property must be removed, not set to a
    // colour.
    General().ApplyColor(Tmod_General::TColorTarget::TextBackground, QColor());
    MoveTo(2);
    EXPECT_FALSE(Frame().TextBackColorTracker().isValid()) << "transparent is no colour";
    EXPECT_FALSE(FormatAt(2).hasProperty(QTextFormat::BackgroundBrush));

    // The colour the dialog stub returns when rvActionFontColor opens it.
    m_dialogs->colors = {QColor(0, 128, 0)};
    SelectAll();
    Command("rvActionFontColor").trigger();
    EXPECT_EQ(FormatAt(2).foreground().color(), QColor(0, 128, 0));
}

TEST_F(EditingCommandsTest, AnAnchorIsOneUndoStepAndKeepsItsBlanks)
{
    struct Case
    {
        QString typed;
        bool inserted;
    };
    // Input made only of blanks and empty input must both insert nothing. A name with blanks
    // around it is inserted exactly as typed.
    const Case cases[] = {{"   ", false}, {QString(), false}, {" Part two ", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        MoveTo(0);
        // inputs holds the answer the input dialog stub returns; questions records the prompts it
        // was shown.
        m_dialogs->inputs = {c.typed};
        const QString before = Editor().toPlainText();
        Frame().Action("actnInsertAnchor")->trigger();
        EXPECT_EQ(m_dialogs->questions.last(), "Add an anchor: Anchor name");
        const auto items = DocumentItems(*Editor().document());
        EXPECT_EQ(items.size(), c.inserted ? 1u : 0u);
        if (c.inserted) {
            EXPECT_EQ(items[0].Item->TypeNumber(), rvsAnchorItem);
            EXPECT_EQ(items[0].Item->Text(), " Part two ");
            // A single undo must restore the text from before the anchor.
            Editor().undo();
            EXPECT_EQ(Editor().toPlainText(), before) << "one undo step";
        }
    }
}

TEST_F(EditingCommandsTest, TheVariablesMenuListsEveryVariableByName)
{
    m_window->Project()->ProjectNode()->Variables()->Add("Alpha", "first");
    Show("Two");
    QStringList names;
    for (QAction *item : Frame().VariablesMenu()->actions())
        names << item->text();
    // The menu order must be alphabetical without regard to case; a copy sorted that way must
    // equal the captured order.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, sorted);
    // One menu entry for each project variable, no more and no fewer.
    EXPECT_EQ(names.size(), m_window->Project()->ProjectNode()->Variables()->Count());
    ASSERT_TRUE(names.contains("Alpha"));

    Editor().setFocus();
    MoveTo(3);
    // Setting bold as the current character format makes it the text style that the inserted
    // variable item must take on.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    Editor().setCurrentCharFormat(bold);
    // Menu actions are indexed by their position in names, which was collected in the same menu
    // order.
    Frame().VariablesMenu()->actions()[names.indexOf("Alpha")]->trigger();
    const auto items = DocumentItems(*Editor().document());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Item->TypeNumber(), rvsVariableItem);
    EXPECT_EQ(items[0].Item->Text(), "Alpha");
    EXPECT_EQ(items[0].Item->TextStyle().fontWeight(), QFont::Bold) << "in the current text style";
    // The item's hint shows the variable's value, "first", not its name.
    EXPECT_EQ(Editor().ItemHint(items[0].Position), "Variable:  \"first\"");
    Editor().undo();
    EXPECT_TRUE(DocumentItems(*Editor().document()).empty()) << "one undo step";
}

TEST_F(EditingCommandsTest, HyperlinksThroughTheForm)
{
    TFormAnswer answer;
    // The callback replaces the hyperlink dialog. It records each call, then sets the target, and
    // it fills in the text only when a new link is inserted with no text given.
    General().SetHyperlinkForm([&](QWidget *, bool insertNew, QString &target, QString &text) {
        answer.insertNew << insertNew;
        answer.targetsSeen << target;
        if (!answer.accept)
            return false;
        target = answer.target;
        if (insertNew && text.isEmpty())
            text = answer.text;
        return true;
    });
    // The title typed but not yet committed reaches the topic first.
    QTest::keyClicks(Frame().TitleEdit(), " edited");

    Editor().moveCursor(QTextCursor::End);
    answer.target = "URLTopic,https://example.com";
    answer.text = "the site";
    Command("rvActionInsertHyperlink").trigger();
    EXPECT_EQ(Topic("One").TopicTitle(), "One title edited");
    EXPECT_EQ(Editor().toPlainText(), "One textthe site ");
    // "One text" is 8 characters long, so the link "the site" covers positions 8 to 15 and
    // position 16 is the trailing space.
    const int linkAt = QString("One text").size();
    EXPECT_EQ(FormatAt(linkAt).anchorHref(), "URLTopic,https://example.com");
    EXPECT_TRUE(FormatAt(linkAt).isAnchor());
    EXPECT_FALSE(FormatAt(linkAt + 8).isAnchor()) << "typing goes on outside the link";

    // Editing the link at the caret: the whole link, its target shown.
    MoveTo(linkAt + 2);
    answer.target = "URLTopic,https://example.org,blank";
    Command("rvActionInsertHyperlink").trigger();
    // With the caret inside an existing link, the form is told it is not a new link and is shown
    // the current target. The new target must then cover all 8 characters of the link.
    EXPECT_EQ(answer.insertNew.last(), false);
    EXPECT_EQ(answer.targetsSeen.last(), "URLTopic,https://example.com");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(FormatAt(linkAt + i).anchorHref(), "URLTopic,https://example.org,blank");

    // A variable item carries a link of its own and gives it back.
    Editor().moveCursor(QTextCursor::End);
    QTextCursor end = Editor().textCursor();
    InsertItem(end, TRVfvtVariable("Title"));
    // characterCount includes the final paragraph separator, so characterCount() - 2 is the last
    // real character: the variable item just inserted.
    const int itemAt = Editor().document()->characterCount() - 2;
    QTextCursor item(Editor().document());
    item.setPosition(itemAt);
    // The selection covers exactly the item's one character.
    item.setPosition(itemAt + 1, QTextCursor::KeepAnchor);
    Editor().setTextCursor(item);
    answer.target = "TopicLink," + Topic("Two").ID() + ",Part two";
    Command("rvActionInsertHyperlink").trigger();
    // The character must still be a variable item after the link is applied, not plain text.
    ASSERT_TRUE(TRVfvtBaseItem::FromFormat(FormatAt(itemAt)));
    EXPECT_EQ(FormatAt(itemAt).anchorHref(), answer.target);
    Editor().setTextCursor(item);
    // The form is cancelled on this call, so only the target read back from the item is observed.
    answer.accept = false;
    Command("rvActionInsertHyperlink").trigger();
    EXPECT_EQ(answer.targetsSeen.last(), answer.target) << "read back as it was set";
}

TEST_F(EditingCommandsTest, TheContextMenuOffersWhatAppliesAndAddAsAKeyword)
{
    // Collects the menu captions and deletes the menu, since CreatePopupMenu hands the caller a
    // new menu.
    const auto captions = [&](QMenu *menu) {
        QStringList list;
        for (QAction *action : menu->actions())
            list << action->text();
        delete menu;
        return list;
    };
    const QStringList plain = captions(General().CreatePopupMenu(&Editor(), QPoint(5, 5)));
    EXPECT_TRUE(plain.contains("&Paste"));
    EXPECT_EQ(plain.last(), "Add as a keyword");
    EXPECT_FALSE(plain.contains("Table"));

    // The "Table" entry must appear only when the caret is in a table; the earlier menu outside a
    // table lacked it.
    General().InsertTable(2, 2);
    EXPECT_TRUE(captions(General().CreatePopupMenu(&Editor(), QPoint(5, 5))).contains("Table"));
}

TEST_F(EditingCommandsTest, TabMovesThroughTableCells)
{
    // A table of one row and two cells. Tab moves from "a" to the second cell; Tab in the last
    // cell adds a row; Backtab returns to column 1, the cell holding "b".
    General().InsertTable(1, 2);
    QTextTable *table = Editor().textCursor().currentTable();
    ASSERT_TRUE(table);
    QTest::keyClicks(&Editor(), "a");
    QTest::keyClick(&Editor(), Qt::Key_Tab);
    QTest::keyClicks(&Editor(), "b");
    QTest::keyClick(&Editor(), Qt::Key_Tab);
    EXPECT_EQ(table->rows(), 2) << "a row is added after the last cell";
    QTest::keyClick(&Editor(), Qt::Key_Backtab);
    EXPECT_EQ(table->cellAt(Editor().textCursor()).column(), 1);
    const QTextCursor first = table->cellAt(0, 0).firstCursorPosition();
    EXPECT_EQ(Editor().document()->characterAt(first.position()), QChar('a'));
    // Past the table, Tab inserts a tab character instead of moving the caret.
    Editor().moveCursor(QTextCursor::End);
    QTest::keyClick(&Editor(), Qt::Key_Tab);
    EXPECT_EQ(Editor().document()->characterAt(Editor().textCursor().position() - 1), QChar('\t'))
        << "outside a table a tab is text";
}

TEST(EditImages, EveryPictureDrawsSomething)
{
    // Each value of the enum's integer range, from 0 to SpellCheck, is drawn at 16x16. Every
    // picture must have at least one pixel with a nonzero alpha.
    for (int i = 0; i <= int(TEditImage::SpellCheck); ++i) {
        const QImage image = EditImage(TEditImage(i)).pixmap(16, 16).toImage();
        bool drawn = false;
        // Both loops stop at the first visible pixel.
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << "picture " << i;
    }
}

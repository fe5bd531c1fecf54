// The keyword panel of the topic editor: inserting with its balloons, links
// by check box, delete and its question, renames, the topic filter, the
// drawing and hints, drag and drop, storing on commit, "Add as a keyword",
// and keywords that survive the project file and reach the compiled help.
#include "chmlib.h"
#include "program_run.h"
#include "qt_print.h"
#include "topiceditor_fixture.h"

#include "editors/u_keywordmodel.h"
#include "editors/u_keywordpanel.h"
#include "editors/u_keywordview.h"
#include "model/u_keyword.h"
#include "model/u_keywordedits.h"
#include "shell/u_balloon.h"

#include <QDockWidget>
#include <QFont>
#include <QMenu>
#include <QStandardPaths>
#include <QToolButton>

namespace {

class KeywordPanelTest : public TopicEditorTest
{
protected:
    // The tree the tests inspect is the window's, while the model and the view come from the
    // panel. The helpers cross between them by row pointer through Model().IndexOf.
    TKeywordPanel &Panel() const { return Frame().KeywordPanel(); }
    TKeywordTree &Keywords() const { return m_window->KeywordTree(); }
    TKeywordItemModel &Model() const { return Panel().Model(); }
    TKeywordView &View() const { return *Panel().View(); }
    QAction &PanelAction(const char *name) const { return *Panel().Action(name); }

    // Types Text into the keyword edit and presses Enter.
    void Type(const QString &text) const
    {
        QLineEdit *edit = Panel().KeywordEdit();
        edit->clear();
        // QTest types ASCII keys only.
        edit->insert(text);
        // Return hands the edit's text to the panel's insertion, as the author's Enter key would.
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The keyword at Path below the head row ("Alpha/Sub"); none if absent.
    TKeywordRow *Keyword(const QString &path) const
    {
        // Walks one path segment at a time from the head row; the first name not found at its
        // level ends the walk with nullptr.
        TKeywordRow *row = Keywords().Root();
        for (const QString &name : path.split('/')) {
            row = FindKeyword(Keywords(), row, name);
            if (!row)
                return nullptr;
        }
        return row;
    }
    QModelIndex IndexOf(const QString &path) const { return Model().IndexOf(Keyword(path)); }
    QVariant Role(const QString &path, int role) const { return IndexOf(path).data(role); }
    bool Checked(const QString &path) const
    {
        // The head row's check state is invalid, and value<Qt::CheckState>() then yields
        // Qt::Unchecked, so Checked reports false instead of failing.
        return Role(path, Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    }
    bool Hidden(const QString &path) const
    {
        const QModelIndex index = IndexOf(path);
        // The filter hides view rows rather than taking them out of the model, so IndexOf still
        // finds a filtered keyword and the view answers for it.
        return View().isRowHidden(index.row(), index.parent());
    }

    // Keywords below the head row as nested text with their topics' captions.
    QString Described(const TKeywordRow *row = nullptr) const
    {
        if (!row)
            row = Keywords().Root();
        QStringList children;
        for (int i = 0; i < row->ChildCount(); ++i) {
            const TKeywordRow *child = row->Child(i);
            QStringList topics;
            for (const QString &id : child->Data().Topics)
                topics << m_window->Project()->FindNodeByID(id)->Caption();
            QString text = child->Data().Keyword + "[" + topics.join(',') + "]";
            if (child->ChildCount() > 0)
                text += "{" + Described(child) + "}";
            children << text;
        }
        return children.join(' ');
    }

    void ExpectBalloon(const QString &text, TBalloonIcon icon) const
    {
        const TBalloonHint &balloon = m_window->BalloonHint();
        EXPECT_TRUE(balloon.isVisible());
        // Both the warning balloon and the error balloon carry this title; the text and the icon
        // tell them apart.
        EXPECT_EQ(balloon.Title(), "Invalid Keyword");
        EXPECT_EQ(balloon.Text(), text);
        EXPECT_EQ(balloon.Icon(), icon);
    }

    void ClearModified() const
    {
        // Saving clears the modified mark, so a later check of Modified() shows that the action
        // under test set it. An ASSERT failure here ends only this helper.
        m_window->Project()->Save();
        ASSERT_FALSE(m_window->Project()->Modified());
    }
};

TEST_F(KeywordPanelTest, TheToggleShowsThePanelWithTheProjectsKeywords)
{
    OpenProject();
    QAction &toggle = *Frame().Action("actnKeywords");
    // The toggle starts enabled but unchecked, with the panel's dock hidden.
    EXPECT_TRUE(toggle.isEnabled());
    EXPECT_FALSE(toggle.isChecked());
    toggle.trigger();
    EXPECT_FALSE(Frame().KeywordDock()->isHidden());
    EXPECT_TRUE(toggle.isChecked());
    // The panel's own close button unchecks the toggle.
    Frame().KeywordDock()->close();
    EXPECT_FALSE(toggle.isChecked());

    // A fresh project's model holds only the head row at the top level.
    ASSERT_EQ(Model().rowCount(), 1);
    const QModelIndex head = Model().index(0, 0);
    EXPECT_EQ(head.data().toString(), "Project's Keywords");
    EXPECT_FALSE(head.data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(head.data(Qt::ToolTipRole).isValid());
    // The head row can be neither dragged nor renamed, and it has no check box or hint.
    EXPECT_FALSE(Model().flags(head) & (Qt::ItemIsDragEnabled | Qt::ItemIsEditable));
    // The insertion mode starts at the current level, and delete starts disabled.
    EXPECT_EQ(Panel().InsertWhereButton()->text(), "At the current level");
    EXPECT_FALSE(PanelAction("ActionDeleteKeyword").isEnabled());
}

TEST_F(KeywordPanelTest, InsertCreatesLinksOrRefusesWithABalloon)
{
    OpenProject();
    Frame().Action("actnKeywords")->trigger();
    // Spaces are trimmed, and the new keyword is linked to the shown topic One, checked and
    // focused. The pending flag pfKeywords and the project's modified mark are both set.
    Type("  Printing ");
    EXPECT_EQ(Described(), "Printing[One]");
    EXPECT_TRUE(Checked("Printing"));
    EXPECT_EQ(View().FocusedRow(), Keyword("Printing"));
    EXPECT_TRUE(Frame().PendingFlags() & Tframe_topiceditor::pfKeywords);
    EXPECT_TRUE(m_window->Project()->Modified());
    EXPECT_FALSE(m_window->BalloonHint().isVisible());

    // Once more for the same topic: a warning, nothing changes.
    Type("printing");
    ExpectBalloon("This keyword is already linked to the curent topic", TBalloonIcon::Warning);
    // The refused text is left selected, so whatever the author types next replaces it.
    EXPECT_EQ(Panel().KeywordEdit()->selectedText(), "printing");
    EXPECT_EQ(Described(), "Printing[One]");

    // The balloon is cancelled first so that the next check sees a new one, not the warning still
    // showing.
    m_window->BalloonHint().CancelHint();
    Type("   ");
    ExpectBalloon("A Keyword can't be empty", TBalloonIcon::Error);
    EXPECT_EQ(Described(), "Printing[One]");

    // Another topic links the existing keyword instead of making a second.
    Show("Two");
    // Check boxes follow the shown topic, and Two isn't linked yet.
    EXPECT_FALSE(Checked("Printing"));
    // The upper-case spelling links Two to the existing Printing, whose spelling stays.
    Type("PRINTING");
    EXPECT_EQ(Described(), "Printing[One,Two]");
    EXPECT_TRUE(Checked("Printing"));
}

TEST_F(KeywordPanelTest, InsertionModesPlaceKeywordsBesideOrBelowTheFocusedOne)
{
    OpenProject();
    Type("Beta");
    // The child mode, chosen from the button's drop-down.
    QMenu *modes = Panel().InsertWhereButton()->menu();
    ASSERT_EQ(modes->actions().size(), 2);
    // The second entry of the drop-down is the child mode.
    modes->actions()[1]->trigger();
    EXPECT_EQ(Panel().InsertWhereButton()->text(), "As a &child of the selected item");
    EXPECT_EQ(Panel().InsertWhereButton()->toolTip(),
              "Insert a new item as a child of the selected item");
    // Each new keyword takes the focus, so in the child mode every insertion nests one level
    // deeper: Sub under Beta, then Deeper under Sub.
    Type("Sub");    // below the new, focused Beta
    Type("Deeper"); // below the new, focused Sub
    View().FocusRow(Keywords().Root());
    Type("Alpha"); // the head row focused: a first-level keyword
    // Back at the current level, Aside becomes a sibling of the focused Sub and sorts before it.
    modes->actions()[0]->trigger();
    View().FocusRow(Keyword("Beta/Sub"));
    Type("Aside");
    EXPECT_EQ(Described(), "Alpha[One] Beta[One]{Aside[One] Sub[One]{Deeper[One]}}");
}

TEST_F(KeywordPanelTest, CheckBoxesLinkAndUnlinkTheShownTopic)
{
    OpenProject();
    Type("Alpha");
    Show("Two");
    ClearModified();
    // With Two shown, checking Alpha appends Two to its topics and marks the project modified;
    // unchecking takes Two away again.
    ASSERT_TRUE(Model().setData(IndexOf("Alpha"), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Described(), "Alpha[One,Two]");
    EXPECT_TRUE(m_window->Project()->Modified());
    ASSERT_TRUE(Model().setData(IndexOf("Alpha"), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(Described(), "Alpha[One]");
    // The head row has no check box.
    EXPECT_FALSE(Model().setData(Model().index(0, 0), Qt::Checked, Qt::CheckStateRole));
}

TEST_F(KeywordPanelTest, KeywordsAreDrawnAndHintedByTheirLinks)
{
    OpenProject();
    Type("Linked");
    Type("Elsewhere");
    Type("Unused");
    // Unchecking Unused for One leaves it with no topic at all.
    ASSERT_TRUE(Model().setData(IndexOf("Unused"), Qt::Unchecked, Qt::CheckStateRole));
    Show("Two");
    Type("Elsewhere"); // now linked to Two as well; shown for One below
    Show("One");
    // Elsewhere ends up linked to Two only, so for the shown One it is unlinked but still used.
    ASSERT_TRUE(Model().setData(IndexOf("Elsewhere"), Qt::Unchecked, Qt::CheckStateRole));

    struct
    {
        const char *keyword;
        bool checked;
        bool grey;
        bool underlined;
        const char *hint;
    } const cases[] = {
        {"Linked", true, false, false, "Remove this Keyword association with this Topic"},
        {"Elsewhere", false, true, false, "Associate this Keyword with this Topic"},
        {"Unused", false, true, true,
         "This Keyword isn't linked with any topic and is therefore useless"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(Checked(c.keyword), c.checked);
        // A set foreground role is the grey of a keyword not linked to the shown topic. The
        // underline goes only to a keyword linked to no topic.
        EXPECT_EQ(Role(c.keyword, Qt::ForegroundRole).isValid(), c.grey);
        EXPECT_EQ(Role(c.keyword, Qt::FontRole).value<QFont>().underline(), c.underlined);
        EXPECT_EQ(Role(c.keyword, Qt::ToolTipRole).toString(), c.hint);
    }
}

TEST_F(KeywordPanelTest, DeleteAsksOnlyForKeywordsOtherTopicsUse)
{
    OpenProject();
    Type("Mine");
    Type("Shared");
    Panel().SetInsertionLevel(TKeywordLevel::Child);
    // In the child mode, the focused Shared gets Below.
    Type("Below"); // under Shared, linked to One only
    Show("Two");
    Panel().SetInsertionLevel(TKeywordLevel::Current);
    View().FocusRow(nullptr);
    // With no focus, typing Shared links Two to the first-level Shared instead of creating a
    // second one.
    Type("Shared");
    Show("One");
    QAction &remove = PanelAction("ActionDeleteKeyword");

    View().FocusRow(Keyword("Mine"));
    ASSERT_TRUE(remove.isEnabled());
    // Mine is linked to One only, so it is deleted without a question.
    remove.trigger();
    EXPECT_TRUE(m_dialogs->questions.isEmpty());
    EXPECT_EQ(Described(), "Shared[One,Two]{Below[One]}");

    View().FocusRow(Keyword("Shared"));
    // Shared is also linked to Two, so delete asks, and the queued No keeps it.
    m_dialogs->answers.push_back(QMessageBox::No);
    remove.trigger();
    EXPECT_EQ(m_dialogs->questions,
              QStringList{"Delete confirmation: This keyword is still used by other topic(s). "
                          "Delete it anyway ?"});
    EXPECT_EQ(Described(), "Shared[One,Two]{Below[One]}");

    m_dialogs->answers.push_back(QMessageBox::Yes);
    // Yes deletes Shared together with Below, even though Below is linked to One only. This leaves
    // the tree empty and the keywords pending for the topic.
    remove.trigger();
    EXPECT_EQ(Described(), "");
    EXPECT_TRUE(Frame().PendingFlags() & Tframe_topiceditor::pfKeywords);

    View().FocusRow(Keywords().Root());
    // The head row can't be deleted.
    EXPECT_FALSE(remove.isEnabled());
}

TEST_F(KeywordPanelTest, RenamesInPlaceFollowTheLevelsRules)
{
    OpenProject();
    Type("Alpha");
    Type("Beta");
    ClearModified();
    // These renames are refused: ALPHA, because the sibling Alpha has that name without regard to
    // case; the empty name; and any new text for the head row. None of them marks the project
    // modified.
    EXPECT_FALSE(Model().setData(IndexOf("Beta"), "ALPHA", Qt::EditRole));
    EXPECT_FALSE(Model().setData(IndexOf("Beta"), "", Qt::EditRole));
    EXPECT_FALSE(Model().setData(Model().index(0, 0), "Renamed head", Qt::EditRole));
    EXPECT_FALSE(m_window->Project()->Modified());
    ASSERT_TRUE(Model().setData(IndexOf("Beta"), "Aardvark", Qt::EditRole));
    // Once accepted, Aardvark is sorted in before Alpha.
    EXPECT_EQ(Described(), "Aardvark[One] Alpha[One]");
    EXPECT_TRUE(m_window->Project()->Modified());
    EXPECT_EQ(Model().index(0, 0).data().toString(), "Project's Keywords");
}

TEST_F(KeywordPanelTest, TheFilterShowsOnlyTheTopicsKeywordsAndTheirParents)
{
    OpenProject();
    Type("Parent");
    Panel().SetInsertionLevel(TKeywordLevel::Child);
    Type("Child");
    Panel().SetInsertionLevel(TKeywordLevel::Current);
    View().FocusRow(nullptr);
    Type("Other");
    Show("Two");
    View().FocusRow(Keyword("Parent"));
    Panel().SetInsertionLevel(TKeywordLevel::Child);
    // The child level below Parent already holds Child, so this links Two to it rather than
    // creating another.
    Type("Child");
    Panel().SetInsertionLevel(TKeywordLevel::Current);
    QAction &filter = PanelAction("ActionToogleKwView");
    EXPECT_EQ(filter.toolTip(), "Show only the current topic's keywords");

    // For Two only Parent/Child is linked. Parent shows as its ancestor, and Other, linked to One
    // alone, is hidden.
    filter.trigger();
    EXPECT_TRUE(filter.isChecked());
    EXPECT_EQ(filter.toolTip(), "Show all keywords");
    EXPECT_FALSE(View().isRowHidden(0, QModelIndex())) << "the head row always shows";
    EXPECT_FALSE(Hidden("Parent")) << "the unlinked parent of a linked keyword shows";
    EXPECT_FALSE(Hidden("Parent/Child"));
    EXPECT_TRUE(Hidden("Other"));

    // Another topic, another filter; a keyword linked while filtered shows.
    Show("One");
    // Showing One reapplies the filter for One, whose keywords include Other and Parent.
    EXPECT_FALSE(Hidden("Other"));
    EXPECT_FALSE(Hidden("Parent"));
    Show("Empty");
    Show("Two");
    // Back on Two, Other is hidden again; linking Two to it while the filter is on shows it at
    // once.
    EXPECT_TRUE(Hidden("Other"));
    View().FocusRow(nullptr);
    Type("Other");
    EXPECT_FALSE(Hidden("Other"));

    filter.trigger();
    EXPECT_EQ(filter.toolTip(), "Show only the current topic's keywords");
    // With the filter off, every keyword shows.
    for (const char *keyword : {"Parent", "Parent/Child", "Other"})
        EXPECT_FALSE(Hidden(keyword)) << keyword;
}

TEST_F(KeywordPanelTest, DropsMoveOrCopyWithUniqueNames)
{
    OpenProject();
    Type("Alpha");
    Type("Beta");
    Panel().SetInsertionLevel(TKeywordLevel::Child);
    Type("Alpha"); // Beta/Alpha
    ClearModified();

    View().FocusRow(Keyword("Alpha"));
    // The last argument asks for a copy. Dropped after itself, Alpha's copy is Alpha1, takes the
    // focus and marks the project modified.
    ASSERT_TRUE(View().DropSelection(Keyword("Alpha"), TKeywordDrop::After, true));
    EXPECT_EQ(Described(), "Alpha[One] Alpha1[One] Beta[One]{Alpha[One]}");
    EXPECT_EQ(View().FocusedRow(), Keyword("Alpha1"));
    EXPECT_TRUE(m_window->Project()->Modified());

    // Moved next to another Alpha, it becomes Alpha2.
    View().FocusRow(Keyword("Alpha"));
    // Moved into Beta, where Alpha is taken, Alpha is renamed Alpha2 and focused, and Beta is
    // expanded.
    ASSERT_TRUE(View().DropSelection(Keyword("Beta"), TKeywordDrop::Into, false));
    EXPECT_EQ(Described(), "Alpha1[One] Beta[One]{Alpha[One] Alpha2[One]}");
    EXPECT_EQ(View().FocusedRow(), Keyword("Beta/Alpha2"));
    EXPECT_TRUE(View().isExpanded(IndexOf("Beta")));

    // Nothing goes beside the head row.
    View().FocusRow(Keyword("Alpha1"));
    // A drop beside the head row is refused and returns false.
    EXPECT_FALSE(View().DropSelection(Keywords().Root(), TKeywordDrop::Before, false));
}

TEST_F(KeywordPanelTest, KeywordsAndLinksSurviveSavingAndOpening)
{
    OpenProject();
    Type("Alpha");
    Panel().SetInsertionLevel(TKeywordLevel::Child);
    Type(QString::fromUtf8("Grüße"));
    Panel().SetInsertionLevel(TKeywordLevel::Current);
    Show("Two");
    View().FocusRow(nullptr);
    Type(QString::fromUtf8("Ключ"));
    // Checking Alpha while Two is shown gives Alpha both topics, while Grüße under Alpha stays
    // linked to One only.
    ASSERT_TRUE(Model().setData(IndexOf("Alpha"), Qt::Checked, Qt::CheckStateRole));
    const QString before = Described();
    EXPECT_EQ(before, QString::fromUtf8("Alpha[One,Two]{Grüße[One]} Ключ[Two]"));
    // Saving commits the shown topic's keywords first.
    m_window->Command("ActnSave")->trigger();
    EXPECT_FALSE(m_window->Project()->Modified());

    m_window->OpenProjectFile(Path("Topics.fvt"));
    Show("One");
    // After the file is opened again, the tree, its non-ASCII names, the links seen from One and
    // Alpha's expanded state all come back.
    EXPECT_EQ(Described(), before);
    EXPECT_TRUE(Checked("Alpha"));
    EXPECT_TRUE(Checked(QString::fromUtf8("Alpha/Grüße")));
    EXPECT_FALSE(Checked(QString::fromUtf8("Ключ")));
    EXPECT_TRUE(View().isExpanded(IndexOf("Alpha")));
    EXPECT_FALSE(m_window->Project()->Modified()) << "showing keywords changes nothing";
}

TEST_F(KeywordPanelTest, AddAsAKeywordTakesTheSelectionOrTheWordAtTheCaret)
{
    OpenProject();
    QAction &add = *Frame().Action("ActionAddToKeywords");
    ASSERT_TRUE(add.isEnabled());
    QTextCursor cursor = Editor().textCursor();
    // With no selection, the word at the caret is selected and added as a keyword, and the panel
    // shows.
    cursor.setPosition(1); // inside "One"
    Editor().setTextCursor(cursor);
    add.trigger();
    EXPECT_FALSE(Frame().KeywordDock()->isHidden());
    EXPECT_EQ(Editor().textCursor().selectedText(), "One");

    cursor.setPosition(0);
    cursor.setPosition(8, QTextCursor::KeepAnchor); // "One text"
    Editor().setTextCursor(cursor);
    // A selection is added as it stands, space included.
    add.trigger();
    EXPECT_EQ(Described(), "One[One] One text[One]");

    // Nothing selectable at the caret: nothing happens.
    Editor().clear();
    // After clearing, no word lies at the caret and no keyword is added.
    add.trigger();
    EXPECT_EQ(Described(), "One[One] One text[One]");

    // An empty topic has no keyword panel.
    Show("Empty");
    // The Empty topic disables both actions and hides the panel.
    EXPECT_FALSE(add.isEnabled());
    EXPECT_FALSE(Frame().Action("actnKeywords")->isEnabled());
    EXPECT_TRUE(Frame().KeywordDock()->isHidden());
}

// What the author adds in the panel is in the compiled help's index, read
// back from the file the real program and compiler make.
TEST_F(KeywordPanelTest, TheCompiledIndexListsTheKeywordsAddedInThePanel)
{
    // Without the help compiler on the path, the test can't build the file and is skipped.
    if (QStandardPaths::findExecutable("chmcmd").isEmpty())
        GTEST_SKIP() << "chmcmd is not installed";
    OpenProject();
    m_window->Project()->SetExportedFileChm("help/Help.chm");
    Type(QString::fromUtf8("Grüße"));
    Type(QString::fromUtf8("Ключ"));
    Panel().SetInsertionLevel(TKeywordLevel::Child);
    // Grüße and Ключ are first-level keywords; in the child mode, 索引 goes below the focused Ключ.
    Type(QString::fromUtf8("索引"));
    m_window->Command("ActnSave")->trigger();
    // The program below must find the project free.
    m_window.reset();

    // The program runs headless in the project folder; on a nonzero exit, its output and errors
    // are printed.
    const TProgramRun run = RunHeadless(m_dir.path(), {"Topics.fvt", "/c", "/sxc", "/uxh"});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
    QString error;
    ASSERT_TRUE(ExtractChm(Path("help/Help.chm"), Path("extracted"), &error))
        << error.toStdString();
    // A nested keyword appears in the index as its parent and itself joined by a comma and a
    // space, so 索引 below Ключ reads "Ключ, 索引".
    EXPECT_EQ(ChmIndexKeywords(Path("extracted")),
              QStringList({QString::fromUtf8("Grüße"), QString::fromUtf8("Ключ"),
                           QString::fromUtf8("Ключ, 索引")}));
}

} // namespace

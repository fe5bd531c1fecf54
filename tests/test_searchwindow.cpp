// The Find and Replace window in the main window: its refusals, Find Next
// and Replace in the topic editor and across topics, Find All and Replace
// All with the results panel, Locate and Clear, and what the window allows
// while a batch run works.
#include "qt_print.h"
#include "topiceditor_fixture.h"

#include "content/u_search.h"
#include "editors/f_findtext.h"
#include "shell/f_search.h"
#include "shell/u_balloon.h"
#include "shell/u_searchpanel.h"
#include "shell/u_tocview.h"

#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

namespace {

// Writes a project file with three topics, a subtopic and a link, then opens it in the main
// window, so each test drives the search through that window. The helpers fill the search window's
// fields and read the editor, the results panel and the tree focus.
class SearchWindowTest : public TopicEditorTest
{
protected:
    // P
    //   Alpha "Help one. help two helpful"
    //     Beta "No match" / "See HELP here"
    //   Web (a link)
    //   Gamma "help again"
    void OpenSearchProject()
    {
        const QString path = Path("Search.fvt");
        {
            // The tree and project exist only inside this block, which writes the file; the window
            // then opens it fresh from disk.
            TTocTree tree;
            TProject project(tree, nullptr);
            const TFVTFont style0 = project.DefaultFont();
            // Each topic is written with the project's default font as style 0, flagged as having
            // text, and added under the given parent.
            const auto add = [&](TTocRow *parent, const QString &caption, const QString &text) {
                auto topic = NewNode<TTopicNode>(caption);
                topic->SetTopicWithText(true);
                topic->SetContent(TextDocument(text, style0));
                return tree.AddChild(parent, std::move(topic));
            };
            TTocRow *alpha = add(tree.FirstRow(), "Alpha", "Help one. help two helpful");
            add(alpha, "Beta", "No match\nSee HELP here");
            tree.AddChild(tree.FirstRow(), NewNode<TTopicLink>(QStringLiteral("Web")));
            add(tree.FirstRow(), "Gamma", "help again");
            project.SaveAs(path);
        }
        m_window->OpenProjectFile(path);
    }

    Tform_search &Search() const { return m_window->SearchWindow(); }
    TSearchPanel &Panel() const { return m_window->SearchPanel(); }
    TTocRow *FocusedRow() const { return m_window->TocPanel().FocusedRow(); }

    // Sets every field of the search window, so no setting carries over from an earlier call. A
    // true project flag picks the Project radio button, otherwise the current-document one.
    void Ask(const QString &find, bool project, bool down = true, bool matchCase = false,
             bool wholeWord = false, const QString &replace = {})
    {
        Search().edFind->setPlainText(find);
        Search().edReplace->setPlainText(replace);
        (project ? Search().radioProject : Search().radioCurrent)->setChecked(true);
        Search().chkDown->setChecked(down);
        Search().chkCase->setChecked(matchCase);
        Search().chkWord->setChecked(wholeWord);
    }
    // Where the editor's selection starts and what it holds.
    QString Selection() const
    {
        // Formats the result as "start:text", for example "10:help", or "10:" when only a caret is
        // set.
        const QTextCursor cursor = Editor().textCursor();
        return QStringLiteral("%1:%2").arg(cursor.selectionStart()).arg(cursor.selectedText());
    }
    QStringList Lines() const
    {
        // Reads the results panel's rows. Row 0 is a heading such as "Search results: 5 items
        // found...", so the results start at row 1.
        QStringList lines;
        const QAbstractItemModel &model = Panel().Model();
        for (int row = 0; row < model.rowCount(); ++row)
            lines << model.index(row, 0).data().toString();
        return lines;
    }
    void Locate(int line)
    {
        // The line index counts the heading, so Locate(1) takes the first result; the command then
        // focuses that result's row and selects in the editor.
        Panel().lbSearch()->setCurrentIndex(Panel().Model().index(line, 0));
        m_window->Command(QStringLiteral("actnSearchLocate"))->trigger();
    }
    // Returns the stored topic content as plain text, which can differ from the editor until the
    // editor is committed.
    QString Content(const QString &caption) const { return PlainText(Topic(caption).Content()); }
};

} // namespace

TEST_F(SearchWindowTest, RequestsAreRefusedWithABalloon)
{
    OpenSearchProject();
    m_window->TocPanel().FocusRow(m_window->TocTree().FirstRow());
    const TBalloonHint &balloon = m_window->BalloonHint();
    struct Case
    {
        const char *find;
        bool project;
        const char *title;
    };
    // An empty find text is refused in either scope, and searching the current document is refused
    // while the focused row is the project. A valid project search shows no balloon.
    const Case cases[] = {
        {"", true, "Empty search text"},
        {"help", false, "Can't search current document"},
        {"help", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.find + std::string(c.project ? " in the project" : " in the document"));
        // The balloon is cancelled before each case so that its visibility reflects only this
        // case's outcome.
        m_window->CancelBalloon();
        Ask(QString::fromUtf8(c.find), c.project);
        // An empty expected title means the request must be allowed.
        EXPECT_EQ(Search().CanSearch(), !*c.title);
        EXPECT_EQ(balloon.isVisible() ? balloon.Title() : QString(), QString::fromUtf8(c.title));
    }
    // The last case showed no balloon, so the text read here is still the one left by the refused
    // current-document search.
    EXPECT_EQ(balloon.Text(),
              QStringLiteral("You have to select a topic before searching in the current "
                             "document"));
    Ask({}, false);
    // Find All with an empty text is refused in the same way.
    Search().btnFindAll->click();
    EXPECT_EQ(balloon.Text(),
              QStringLiteral("The search text can't be empty. Please add a text to search."));
    EXPECT_TRUE(Panel().isHidden()) << "a refused run shows no results";
}

TEST_F(SearchWindowTest, FindNextFollowsTheOptionsInTheCurrentDocument)
{
    OpenSearchProject();
    struct Case
    {
        const char *name;
        bool down, matchCase, wholeWord;
        QStringList selections;
    };
    // Alpha has "Help" at 0, "help" at 10 and the start of "helpful" at 19, and once nothing more
    // is found a further click repeats the last selection. Match case drops "Help", whole words
    // drops "helpful", and going upward from the end reverses the order.
    const Case cases[] = {
        {"down", true, false, false, {"0:Help", "10:help", "19:help", "19:help"}},
        {"match case", true, true, false, {"10:help", "19:help", "19:help"}},
        {"whole word", true, false, true, {"0:Help", "10:help", "10:help"}},
        {"up", false, false, false, {"19:help", "10:help", "0:Help", "0:Help"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Show("Alpha");
        // Downward runs start at the top of the document and upward runs at the bottom.
        Editor().moveCursor(c.down ? QTextCursor::Start : QTextCursor::End);
        Ask("help", false, c.down, c.matchCase, c.wholeWord);
        QStringList selections;
        for (qsizetype i = 0; i < c.selections.size(); ++i) {
            Search().btnFindNext->click();
            selections << Selection();
        }
        EXPECT_EQ(selections, c.selections) << "nothing found leaves the selection";
        EXPECT_EQ(FocusedRow(), Row("Alpha")) << "the current document only";
    }
}

TEST_F(SearchWindowTest, FindNextInTheProjectStepsThroughTopicsUntilALink)
{
    OpenSearchProject();
    // Focusing the project row makes the run start at the top of the tree.
    m_window->TocPanel().FocusRow(m_window->TocTree().FirstRow());
    Ask("help", true);
    QStringList found;
    // Five clicks step through Alpha's three hits and Beta's "HELP" at 13; the fifth finds nothing
    // further and keeps Beta's selection.
    for (int i = 0; i < 5; ++i) {
        Search().btnFindNext->click();
        found << FocusedRow()->Node()->Caption() + " " + Selection();
    }
    EXPECT_EQ(found, (QStringList{"Alpha 0:Help", "Alpha 10:help", "Alpha 19:help", "Beta 13:HELP",
                                  "Beta 13:HELP"}))
        << "from the project node on, and the link ends the run";

    // Going upward from Beta's selection, nothing lies before it in Beta, so the run moves up to
    // Alpha and searches it from its end: 19, then 10, then 0, and it stays at 0.
    Ask("help", true, false);
    found.clear();
    for (int i = 0; i < 5; ++i) {
        Search().btnFindNext->click();
        found << FocusedRow()->Node()->Caption() + " " + Selection();
    }
    EXPECT_EQ(found, (QStringList{"Alpha 19:help", "Alpha 10:help", "Alpha 0:Help", "Alpha 0:Help",
                                  "Alpha 0:Help"}))
        << "upward each topic is searched from its end, and the project node ends the run";
}

TEST_F(SearchWindowTest, ReplaceReplacesWhateverIsSelected)
{
    OpenSearchProject();
    Show("Alpha");
    Ask("help", false, true, false, false, "aid");
    // With no selection, the first click only selects the first hit, "Help" at 0.
    Search().btnReplace->click();
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("Help one. help two helpful"))
        << "nothing was selected: it only finds";
    EXPECT_EQ(Selection(), QStringLiteral("0:Help"));
    // The second click replaces the selected "Help" with "aid", three letters for four, and
    // selects the next hit, which moves from 10 to 9.
    Search().btnReplace->click();
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("aid one. help two helpful"));
    EXPECT_EQ(Selection(), QStringLiteral("9:help"));

    // Selects "one" at 4 to 7, which Replace replaces too. The next hit is still "help" at 9,
    // since "aid" is as long as "one".
    QTextCursor one = Editor().textCursor();
    one.setPosition(4);
    one.setPosition(7, QTextCursor::KeepAnchor);
    Editor().setTextCursor(one);
    Search().btnReplace->click();
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("aid aid. help two helpful"))
        << "a selection that is no occurrence is replaced too";
    EXPECT_EQ(Selection(), QStringLiteral("9:help"));
    EXPECT_TRUE(m_window->Project()->Modified());
    // CommitEditor writes the editor's text into Alpha's stored content, which Content then reads.
    m_window->Project()->CommitEditor();
    EXPECT_EQ(Content("Alpha"), QStringLiteral("aid aid. help two helpful"));
}

TEST_F(SearchWindowTest, FindAllListsEveryTopicLinksNotwithstanding)
{
    OpenSearchProject();
    Show("Beta");
    Search().show();
    Ask("help", true);
    // Project scope finds all five hits wherever the editor stands, including Gamma's, which lies
    // past the link. Columns are 1-based offsets, so "help" at 10 is column 11.
    Search().btnFindAll->click();
    EXPECT_EQ(Lines(), (QStringList{
                           "Search results: 5 items found...",
                           "... in topic \"Alpha\" at Line: 1 - Column: 1",
                           "... in topic \"Alpha\" at Line: 1 - Column: 11",
                           "... in topic \"Alpha\" at Line: 1 - Column: 20",
                           "... in topic \"Beta\" at Line: 2 - Column: 5",
                           "... in topic \"Gamma\" at Line: 1 - Column: 1",
                       }));
    EXPECT_FALSE(Panel().isHidden());
    EXPECT_FALSE(Search().isVisible()) << "the window makes way for the results";
    EXPECT_TRUE(Search().ProgressBar->isHidden());
    EXPECT_FALSE(m_window->Project()->Modified()) << "finding changes nothing";

    // With Beta as the current document, going upward, only its one hit is listed, and the list is
    // replaced rather than added to.
    Ask("help", false, false);
    Search().btnFindAll->click();
    EXPECT_EQ(Lines(), (QStringList{"Search results: 1 items found...",
                                    "... in topic \"Beta\" at Line: 2 - Column: 5"}));

    // Clear empties the panel, heading included, which leaves Locate nothing to act on.
    m_window->Command(QStringLiteral("actnSearchClear"))->trigger();
    EXPECT_TRUE(Lines().isEmpty());
    m_window->UpdateActions();
    EXPECT_FALSE(m_window->Command(QStringLiteral("actnSearchLocate"))->isEnabled());
}

TEST_F(SearchWindowTest, ReplaceAllRewritesTopicsAndTheEditorShowsIt)
{
    OpenSearchProject();
    Show("Alpha");
    // Selects the second "help", 10 to 14, to see what becomes of a selection during Replace All.
    QTextCursor selected = Editor().textCursor();
    selected.setPosition(10);
    selected.setPosition(14, QTextCursor::KeepAnchor);
    Editor().setTextCursor(selected);
    // Clearing the modified flag first shows that the run itself marks the project modified.
    m_window->Project()->ClearModified();
    // With whole words in the project, Alpha's "Help" and "help", Beta's "HELP" and Gamma's "help"
    // are replaced, 4 in all, while "helpful" stays.
    Ask("help", true, true, false, true, "assistance");
    Search().btnReplaceAll->click();
    EXPECT_EQ(Lines().value(0), QStringLiteral("Replace results: 4 items replaced..."));
    EXPECT_TRUE(m_window->Project()->Modified());
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("assistance one. assistance two helpful"))
        << "the topic editor shows the changed document";
    EXPECT_EQ(Selection(), QStringLiteral("10:")) << "the caret stays, not the old selection";
    EXPECT_TRUE(m_window->findChild<QAction *>("rvActionFontBold")->isEnabled())
        << "the editing commands work again";
    EXPECT_EQ(Content("Beta"), QStringLiteral("No match\nSee assistance here"));
    EXPECT_EQ(Content("Gamma"), QStringLiteral("assistance again"));

    // Each result is where its occurrence was found; Locate selects as many
    // characters as the find text has.
    Locate(2);
    EXPECT_EQ(FocusedRow(), Row("Alpha"));
    EXPECT_EQ(Selection(), QStringLiteral("16:assi"));
    // Beta's hit is its first, so it keeps offset 13.
    Locate(3);
    EXPECT_EQ(FocusedRow(), Row("Beta"));
    EXPECT_EQ(Selection(), QStringLiteral("13:assi"));
}

TEST_F(SearchWindowTest, AnEmptyReplacementDeletesAndTheCountSaysHowMany)
{
    OpenSearchProject();
    Show("Alpha");
    // In the current document, going upward with an empty replacement, all three hits in Alpha are
    // removed, including the one inside "helpful", which leaves "ful".
    Ask("help", false, false, false, false, {});
    Search().btnReplaceAll->click();
    EXPECT_EQ(Lines().value(0), QStringLiteral("Replace results: 3 items replaced..."));
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral(" one.  two ful"));
    EXPECT_EQ(Content("Gamma"), QStringLiteral("help again")) << "only the current document";
}

TEST_F(SearchWindowTest, LocateDoesNothingForARowThatIsGone)
{
    OpenSearchProject();
    Show("Alpha");
    // "again" occurs only in Gamma, so the panel holds the heading and one result.
    Ask("again", true);
    Search().btnFindAll->click();
    ASSERT_EQ(Lines().size(), 2);
    m_window->TocPanel().FocusRow(Row("Gamma"));
    // The delete command asks for confirmation, and the queued Yes lets it remove Gamma.
    m_dialogs->answers = {QMessageBox::Yes};
    m_window->Command(QStringLiteral("ActnDelete"))->trigger();
    ASSERT_FALSE(Row("Gamma"));
    TTocRow *before = FocusedRow();
    // The result still names the deleted row, and Locate leaves the focus where it was.
    Locate(1);
    EXPECT_EQ(FocusedRow(), before);
}

TEST_F(SearchWindowTest, ABatchRunHoldsOffTheCommandsThatWouldDisturbIt)
{
    m_window->show();
    OpenSearchProject();
    Show("Alpha");
    Search().show();
    Ask("help", true, true, false, false, "aid");
    bool checked = false;
    // The progress bar changes only while the run is working, so this handler inspects the window
    // mid-run, and the flag makes it do so only once.
    QObject::connect(Search().ProgressBar, &QProgressBar::valueChanged, m_window.get(), [&] {
        if (checked)
            return;
        checked = true;
        for (const char *command :
             {"ActnClose", "ActnNew", "ActnOpen", "ActnSave", "ActnSaveAs", "ActnCompile",
              "actnSearchLocate", "ActnDelete", "ActnAddTopic", "ActnMoveDown", "ActnPasteItem"})
            EXPECT_FALSE(m_window->Command(QString::fromLatin1(command))->isEnabled()) << command;
        EXPECT_FALSE(m_window->TocPanel().VSTTable()->isEnabled());
        EXPECT_FALSE(Editor().isEnabled()) << "the topic editor takes no typing";
        EXPECT_FALSE(Search().btnReplaceAll->isEnabled());
        EXPECT_TRUE(Search().ProgressBar->isVisible());
        // A close request during the run is held back, so the window stays visible here.
        m_window->close();
        EXPECT_TRUE(m_window->isVisible()) << "closing waits for the run";
    });
    // The click returns only after the run, with the handler having fired during it.
    Search().btnReplaceAll->click();
    ASSERT_TRUE(checked);
    EXPECT_EQ(Content("Gamma"), QStringLiteral("aid again")) << "the run went through";
    EXPECT_TRUE(m_window->Command(QStringLiteral("ActnClose"))->isEnabled());
    EXPECT_TRUE(Editor().isEnabled());

    // After the run, the held-back close goes ahead. Its single question is answered No, and
    // QTRY_VERIFY polls until the window is hidden.
    m_dialogs->answers = {QMessageBox::No};
    QTRY_VERIFY(!m_window->isVisible());
    EXPECT_EQ(m_dialogs->questions.size(), 1) << "then the window closes as asked";
}

TEST_F(SearchWindowTest, CtrlFFindsInTheTextInTheEditorAndInTheProjectElsewhere)
{
    // The window must be active for the key clicks to reach the shortcuts.
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    OpenSearchProject();
    Show("Alpha");
    Editor().setFocus();
    // In the editor, Ctrl+F opens the editor's own find dialog rather than the project search
    // window.
    QTest::keyClick(&Editor(), Qt::Key_F, Qt::ControlModifier);
    auto *editorFind = m_window->findChild<TFindTextDialog *>();
    ASSERT_TRUE(editorFind);
    EXPECT_TRUE(editorFind->isVisible());
    EXPECT_FALSE(Search().isVisible());
    editorFind->hide();

    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    Search().edFind->setPlainText(QStringLiteral("help"));
    // From the table of contents, Ctrl+F opens the search window, focuses the find field and
    // selects its text.
    m_window->VSTTable()->setFocus();
    QTest::keyClick(m_window->VSTTable(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Search().isVisible());
    EXPECT_EQ(Search().focusWidget(), Search().edFind);
    EXPECT_EQ(Search().edFind->textCursor().selectedText(), QStringLiteral("help"))
        << "ready to type over";
    // Closing hides the window and keeps the field's text.
    Search().btnClose->click();
    EXPECT_FALSE(Search().isVisible());
    EXPECT_EQ(Search().edFind->toPlainText(), QStringLiteral("help")) << "kept for next time";
}

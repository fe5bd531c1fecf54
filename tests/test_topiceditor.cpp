// The topic editor in the main window: loading a topic, committing exactly
// what was edited, the topic ID and context number rules, the empty-topic
// toggle, text style 0, and a rich document's round trip through the editor,
// the project file and the exporter.
#include "documents.h"
#include "file_helpers.h"
#include "qt_print.h"
#include "topiceditor_fixture.h"

#include "editors/u_contextnbedit.h"
#include "export/u_exporters.h"
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "shell/u_balloon.h"

#include <QFile>
#include <QMainWindow>
#include <QTextFrame>
#include <QToolBar>

// Checks the state right after OpenProject: the editor frame is current, its fields mirror topic
// "One", and merely loading the topic sets no pending flags and leaves the project unmodified.
TEST_F(TopicEditorTest, SelectingATopicShowsItsTextAndFields)
{
    OpenProject();
    EXPECT_EQ(m_window->CurrentFrame(), &Frame());
    EXPECT_EQ(Editor().toPlainText(), "One text");
    EXPECT_EQ(Frame().TitleEdit()->text(), "One title");
    EXPECT_EQ(Frame().TopicIDEdit()->text(), "TopicOne");
    EXPECT_EQ(Frame().ContextNbEdit()->Text(), "10");
    EXPECT_EQ(Frame().TopicKey(), Topic("One").ID());
    EXPECT_FALSE(EmptyTopic().isChecked());
    EXPECT_FALSE(Editor().isReadOnly());
    // The root frame format holds the page margins, so its left and right margins are read from
    // there.
    const QTextFrameFormat page = Editor().document()->rootFrame()->frameFormat();
    EXPECT_EQ(page.leftMargin(), 5) << "whatever the document brought";
    EXPECT_EQ(page.rightMargin(), 5);
    EXPECT_FALSE(m_window->Project()->Modified()) << "looking at a topic changes nothing";
    // A default-constructed TPendingFlags has no bits set, so this asserts that nothing is queued
    // for a commit.
    EXPECT_EQ(Frame().PendingFlags(), Tframe_topiceditor::TPendingFlags());
}

// Table-driven test. Each case makes one kind of edit and expects exactly its pending flag. After
// CommitEditor it checks that only the matching topic field changed.
TEST_F(TopicEditorTest, ACommitWritesExactlyTheEditedFields)
{
    using F = Tframe_topiceditor;
    // name feeds SCOPED_TRACE, edit changes the frame, flags is the single pending bit the edit
    // should raise, and check verifies the committed value.
    struct Case
    {
        const char *name;
        std::function<void(Tframe_topiceditor &)> edit;
        F::TPendingFlags flags;
        std::function<void(const TTopicNode &)> check;
    };
    // Pressing Up on the context number "10" should commit "11". The topic ID case leaves the
    // field so that the ID is validated before the commit.
    const Case cases[] = {
        {"title", [](F &f) { QTest::keyClicks(f.TitleEdit(), " more"); }, F::pfTitle,
         [](const TTopicNode &t) { EXPECT_EQ(t.TopicTitle(), "One title more"); }},
        {"topic ID", [](F &f) { TypeAndLeave(f.TopicIDEdit(), "Renamed"); }, F::pfTopicID,
         [](const TTopicNode &t) { EXPECT_EQ(t.TopicID(), "Renamed"); }},
        {"context number", [](F &f) { QTest::keyClick(f.ContextNbEdit(), Qt::Key_Up); },
         F::pfContextNb, [](const TTopicNode &t) { EXPECT_EQ(t.ContextNb(), "11"); }},
        {"text",
         [](F &f) {
             // The cursor moves to the end first so that "!" lands after "One text", which gives
             // "One text!".
             f.Editor()->moveCursor(QTextCursor::End);
             QTest::keyClicks(f.Editor(), "!");
         },
         F::pfContent, [](const TTopicNode &t) { EXPECT_EQ(PlainText(t.Content()), "One text!"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening the project for every case resets topic One, so each case starts from the same
        // "before" values.
        OpenProject();
        const struct
        {
            QString title, id, contextNb;
            QByteArray content;
        } before{Topic("One").TopicTitle(), Topic("One").TopicID(), Topic("One").ContextNb(),
                 Topic("One").Content()};
        c.edit(Frame());
        EXPECT_EQ(Frame().PendingFlags(), c.flags);
        EXPECT_TRUE(m_window->Project()->Modified()) << "the first edit marks the project";

        m_window->Project()->CommitEditor();
        EXPECT_EQ(Frame().PendingFlags(), F::TPendingFlags()) << "a commit clears its flags";
        const TTopicNode &after = Topic("One");
        // Each check works both ways: a field differs from its snapshot exactly when this case's
        // flag belongs to that field, so an edit to one field must leave the other three
        // untouched.
        EXPECT_EQ(after.TopicTitle() != before.title, c.flags == F::pfTitle);
        EXPECT_EQ(after.TopicID() != before.id, c.flags == F::pfTopicID);
        EXPECT_EQ(after.ContextNb() != before.contextNb, c.flags == F::pfContextNb);
        EXPECT_EQ(after.Content() != before.content, c.flags == F::pfContent);
        // None of these edits touches the empty-topic state, so the topic still counts as having
        // text.
        EXPECT_TRUE(after.TopicWithText());
        c.check(after);
    }
}

// Showing another node commits the pending edits of the topic being left, both title and text,
// before the new topic's fields are loaded.
TEST_F(TopicEditorTest, EditsReachTheTopicWhenAnotherNodeShows)
{
    OpenProject();
    QTest::keyClicks(Frame().TitleEdit(), " changed");
    Editor().moveCursor(QTextCursor::Start);
    QTest::keyClicks(&Editor(), "New ");
    Show("Two");
    EXPECT_EQ(Topic("One").TopicTitle(), "One title changed");
    EXPECT_EQ(PlainText(Topic("One").Content()), "New One text");
    EXPECT_EQ(Editor().toPlainText(), "Two text");
    EXPECT_EQ(Frame().TitleEdit()->text(), "Two title");
}

// All cases run on one open topic in sequence. The balloon is cancelled before each case so that
// its visibility reflects only that case.
TEST_F(TopicEditorTest, TopicIDsAreMadeAllowedAndFreeWithABalloon)
{
    struct Case
    {
        const char *typed;
        const char *accepted;
    };
    // Characters outside the allowed set are dropped, an ID used by another topic gets "2"
    // appended even when only the letter case differs, the shown topic's own stored ID is accepted
    // as typed, and long IDs are cut to 30 characters.
    const Case cases[] = {
        {"My Topic!", "MyTopic"},
        {"TopicTwo", "TopicTwo2"},
        {"topictwo", "topictwo2"},
        {"TopicOne", "TopicOne"},
        {"Fine42", "Fine42"},
        {"A123456789012345678901234567890xyz", "A12345678901234567890123456789"},
    };
    OpenProject();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        m_window->BalloonHint().CancelHint();
        TypeAndLeave(Frame().TopicIDEdit(), c.typed);
        EXPECT_EQ(Frame().TopicIDEdit()->text(), c.accepted);
        // The balloon shows exactly when the typed text was altered.
        const bool changed = QString(c.typed) != c.accepted;
        EXPECT_EQ(m_window->BalloonHint().isVisible(), changed);
        if (changed) {
            EXPECT_EQ(m_window->BalloonHint().Title(), "Incorrect Topic ID");
            EXPECT_EQ(m_window->BalloonHint().Text(),
                      QString("The topic ID \"%1\" is either used or invalid.\r\nIt has been "
                              "changed to \"%2\"")
                          .arg(c.typed, c.accepted));
            EXPECT_EQ(m_window->BalloonHint().Icon(), TBalloonIcon::Warning);
        }
    }
    // Only the last accepted ID reaches the topic, which is the 30-character cut from the final
    // case.
    m_window->Project()->CommitEditor();
    EXPECT_EQ(Topic("One").TopicID(), "A12345678901234567890123456789");
}

// Without editingFinished the ID is still checked at the commit: "Topic Two" loses its blank,
// clashes with TopicTwo and becomes "TopicTwo2".
TEST_F(TopicEditorTest, AnIDTypedWithoutLeavingTheFieldIsAcceptedAtTheCommit)
{
    OpenProject();
    Frame().TopicIDEdit()->selectAll();
    QTest::keyClicks(Frame().TopicIDEdit(), "Topic Two");
    m_window->Project()->CommitEditor();
    EXPECT_EQ(Topic("One").TopicID(), "TopicTwo2");
}

// The static rules are checked directly first, then the same rules through the widget itself.
TEST_F(TopicEditorTest, ContextNumberRules)
{
    struct Case
    {
        const char *typed;
        const char *accepted;
        const char *steppedDown;
    };
    // Accepted turns negatives and a lone "-" into "0", keeps an empty string empty and keeps
    // leading zeros. Stepped reads "007" as 7 and steps down to "6", treats an empty string as 0,
    // and never goes below 0.
    const Case cases[] = {
        {"-5", "0", "0"}, {"0", "0", "0"}, {"12", "12", "11"},
        {"", "", "0"},    {"-", "0", "0"}, {"007", "007", "6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TContextNbEdit::Accepted(c.typed), c.accepted);
        EXPECT_EQ(TContextNbEdit::Stepped(c.accepted, -1), c.steppedDown);
    }

    OpenProject();
    TContextNbEdit *edit = Frame().ContextNbEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "-5");
    // editingFinished is emitted directly, so the "-5" to "0" clamp runs without moving focus.
    emit edit->editingFinished();
    EXPECT_EQ(edit->Text(), "0");
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->Text(), "0") << "stepping down from 0 stays at 0";
    m_window->Project()->CommitEditor();
    EXPECT_EQ(Topic("One").ContextNb(), "0");

    edit->selectAll();
    // "abc" typed over the selection is rejected entirely, so the field keeps "0".
    QTest::keyClicks(edit, "abc");
    EXPECT_EQ(edit->Text(), "0") << "only numbers can be typed";
}

TEST_F(TopicEditorTest, TheEmptyTopicToggleKeepsTheTextAndExportsNone)
{
    OpenProject();
    Editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&Editor(), " typed");
    // Switching to empty makes the editor read-only with a notice and disables the title field.
    // The text typed just before is first written into the topic.
    EmptyTopic().trigger();
    EXPECT_TRUE(EmptyTopic().isChecked());
    EXPECT_TRUE(Editor().isReadOnly());
    EXPECT_FALSE(Frame().TitleEdit()->isEnabled());
    EXPECT_TRUE(Editor().toPlainText().contains("This is an empty topic"));
    EXPECT_EQ(PlainText(Topic("One").Content()), "One text typed")
        << "the text is kept in the topic";

    m_window->Project()->CommitEditor();
    EXPECT_FALSE(Topic("One").TopicWithText());
    EXPECT_EQ(PlainText(Topic("One").Content()), "One text typed")
        << "the notice never becomes the topic's text";

    // The HTML export writes into a memory log, whose text is printed if the export fails.
    TMemoryOutputLog log;
    ASSERT_TRUE(
        m_window->Project()->Export(ExporterRun<TExporterHtml>(log), Path("site/index.htm")))
        << log.Text().toStdString();
    const QString page = Path("site/files/" + Topic("One").ID() + ".htm");
    // The page may be missing, or present without the text; in either case the kept text must not
    // be exported.
    EXPECT_FALSE(QFile::exists(page) && ReadFile(page).contains("One text typed"));

    // Switching back restores the kept text into an editable editor.
    EmptyTopic().trigger();
    EXPECT_FALSE(Editor().isReadOnly());
    EXPECT_EQ(Editor().toPlainText(), "One text typed");
    m_window->Project()->CommitEditor();
    EXPECT_TRUE(Topic("One").TopicWithText());
}

// Showing a topic stored without text checks the button and shows the notice. Moving on to a topic
// with text unchecks the button again and leaves the empty topic's stored text alone.
TEST_F(TopicEditorTest, MovingBetweenTopicsWithAndWithoutTextFollowsTheirState)
{
    OpenProject();
    Show("Empty");
    EXPECT_TRUE(EmptyTopic().isChecked());
    EXPECT_TRUE(Editor().toPlainText().contains("This is an empty topic"));
    EXPECT_TRUE(m_window->Project()->Modified())
        << "a topic whose empty state differs from the button's counts as edited";
    Show("Two");
    EXPECT_FALSE(EmptyTopic().isChecked());
    EXPECT_EQ(Editor().toPlainText(), "Two text");
    EXPECT_FALSE(Editor().isReadOnly());
    EXPECT_EQ(PlainText(Topic("Empty").Content()), "Empty text");
}

// The content is replaced directly in the model with a Courier New 14 style 0. The assertion
// confirms that this alone does not mark the project modified.
TEST_F(TopicEditorTest, TextStyle0IsTheProjectsDefaultFont)
{
    OpenProject();
    TFVTFont other;
    other.SetName("Courier New");
    other.SetSize(14);
    Topic("Two").SetContent(TextDocument("Two text", other));
    ASSERT_FALSE(m_window->Project()->Modified());

    // Loading rewrites text style 0 to the project's default font. That counts as a content edit,
    // so the commit marks the project and stores the rewritten style.
    Show("Two");
    EXPECT_EQ(TextStyle0(*Editor().document()), m_window->Project()->DefaultFont());
    EXPECT_TRUE(Frame().PendingFlags() & Tframe_topiceditor::pfContent);
    m_window->Project()->CommitEditor();
    EXPECT_TRUE(m_window->Project()->Modified());
    QTextDocument stored;
    LoadDocumentStream(stored, Topic("Two").Content());
    EXPECT_EQ(TextStyle0(stored), m_window->Project()->DefaultFont());
}

// Content that cannot be parsed is shown as a read-only notice, while the title stays editable.
// Leaving the topic commits the title but leaves the stored bytes exactly as they were.
TEST_F(TopicEditorTest, AnUnreadableDocumentIsShownReadOnlyAndKept)
{
    OpenProject();
    const QByteArray garbage("not a topic document");
    Topic("Two").SetContent(garbage);
    Show("Two");
    EXPECT_TRUE(Editor().isReadOnly());
    EXPECT_TRUE(Editor().toPlainText().contains("This is not a Folivant topic document."));
    QTest::keyClicks(Frame().TitleEdit(), "!");
    Show("One");
    EXPECT_EQ(Topic("Two").Content(), garbage);
    EXPECT_EQ(Topic("Two").TopicTitle(), "Two title!");
}

TEST_F(TopicEditorTest, DeletingTheShownTopicLeavesTheFrameAlone)
{
    OpenProject();
    QTest::keyClicks(Frame().TitleEdit(), "!");
    // The scripted dialog answers Yes to the delete confirmation. A null row for "One" then shows
    // that the node is gone.
    m_dialogs->answers = {QMessageBox::Yes};
    m_window->Command("ActnDelete")->trigger();
    EXPECT_EQ(Row("One"), nullptr);
    // Whatever shows now, nothing writes into the freed topic.
    Frame().CommitChanges();
    // These calls run after the topic is gone. The test passes only if they complete without
    // writing through the freed topic.
    Frame().ReloadNode();
}

// A rich document is exported once, then edited and undone in the editor, committed, saved and
// reopened. Both its structure and its exported page must come back identical.
TEST_F(TopicEditorTest, ARichDocumentSurvivesTheEditorTheFileAndTheExporter)
{
    OpenProject();
    QTextDocument rich;
    BuildRichDocument(rich);
    // Style 0 is set to the project default beforehand, because loading into the editor rewrites
    // it, and the comparison would otherwise differ.
    SetTextStyle0(rich, m_window->Project()->DefaultFont());
    // The editor keeps the page's side margins at 5 pixels.
    QTextFrameFormat page = rich.rootFrame()->frameFormat();
    page.setRightMargin(5);
    rich.rootFrame()->setFrameFormat(page);
    Topic("Two").SetContent(SaveDocumentStream(rich));

    // Each call exports into its own folder and returns the bytes of topic Two's page, so the two
    // exports can be compared byte for byte.
    const auto exportSite = [&](const QString &folder) {
        TMemoryOutputLog log;
        EXPECT_TRUE(m_window->Project()->Export(ExporterRun<TExporterHtml>(log),
                                                Path(folder + "/index.htm")))
            << log.Text().toStdString();
        return ReadFile(Path(folder + "/files/" + Topic("Two").ID() + ".htm"));
    };
    const QByteArray pageBefore = exportSite("before");

    // An edit undone leaves the same document, but it is committed.
    Show("Two");
    Editor().moveCursor(QTextCursor::End);
    // Typing and then backspacing raises the content flag although the text is back where it
    // started, so CommitEditor serializes the editor's document into the topic.
    QTest::keyClicks(&Editor(), "x");
    QTest::keyClick(&Editor(), Qt::Key_Backspace);
    m_window->Project()->CommitEditor();
    m_window->Project()->Save();

    // Reopening reads the saved file, so the comparison also covers writing and reading the
    // project file.
    m_window->OpenProjectFile(Path("Topics.fvt"));
    QTextDocument reopened;
    LoadDocumentStream(reopened, Topic("Two").Content());
    EXPECT_EQ(Describe(reopened), Describe(rich));
    EXPECT_EQ(exportSite("after"), pageBefore);
}

TEST_F(TopicEditorTest, TypedTextIsSavedAndFoundAfterReopening)
{
    // The window must be active for the Save key sequence typed into the editor to trigger the
    // save.
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    OpenProject();
    Editor().setFocus();
    Editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&Editor(), " and more words");
    QTest::keySequence(&Editor(), QKeySequence::Save);
    // Saving through the shortcut also commits the typed words, as the unmodified state here and
    // the reopened text show.
    EXPECT_FALSE(m_window->Project()->Modified());

    m_window->OpenProjectFile(Path("Topics.fvt"));
    Show("One");
    EXPECT_EQ(Editor().toPlainText(), "One text and more words");
}

// A toolbar is moved and the window destroyed, which stores the layout under "Toolbars/te" in the
// ini file. A new window built on the same file restores that layout.
TEST_F(TopicEditorTest, TheBarLayoutComesBackNextTime)
{
    OpenProject();
    QToolBar *spell = Frame().Bar("tbSpell");
    auto *bars = qobject_cast<QMainWindow *>(spell->parentWidget());
    ASSERT_TRUE(bars);
    bars->addToolBar(Qt::BottomToolBarArea, spell);
    m_window.reset();

    QSettings store(Path("store.ini"), QSettings::IniFormat);
    EXPECT_FALSE(store.value("Toolbars/te").toByteArray().isEmpty());

    // The new window reads the same settings file, and scripted dialogs are installed again before
    // the project is opened.
    m_window = std::make_unique<Tform_main>(
        std::make_unique<QSettings>(Path("store.ini"), QSettings::IniFormat), m_dir.path());
    m_window->SetUserDialogs(std::make_unique<TScriptedDialogs>());
    OpenProject();
    spell = Frame().Bar("tbSpell");
    bars = qobject_cast<QMainWindow *>(spell->parentWidget());
    EXPECT_EQ(bars->toolBarArea(spell), Qt::BottomToolBarArea);
    // The font bar was not moved and stays at the top, so only the moved bar's area changed.
    EXPECT_EQ(bars->toolBarArea(Frame().Bar("tbFont")), Qt::TopToolBarArea);
}

// The link editor, the variables dialog and the About box, offscreen in the
// main window, with a scripted stand-in answering their dialogs.
#include "qt_print.h"
#include "toc_helpers.h"
#include "window_fixture.h"

#include "editors/f_variables.h"
#include "editors/fr_templateeditor.h"
#include "editors/fr_topiclink.h"
#include "editors/fr_welcome.h"
#include "editors/u_richedit.h"
#include "model/u_variables.h"
#include "shell/f_about.h"
#include "shell/u_balloon.h"
#include "shell/u_tocpanel.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// SetUp adds a "Web site" link row and an "Intro" topic under the first row, then clears the
// modified flag, so each test sees only the changes it makes itself.
class SmallViewsTest : public TWindowTest
{
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        NewModifiedProject();
        TTocTree &tree = m_window->TocTree();
        auto link = NewNode<TTopicLink>("Web site");
        link->SetURL("https://example.com/");
        m_link = tree.AddChild(tree.FirstRow(), std::move(link));
        AddTopicRow(tree, tree.FirstRow(), "Intro");
        m_window->Project()->ClearModified();
    }

    // The static cast relies on SetUp having created m_link's node as a TTopicLink.
    TTopicLink &Link() const { return *static_cast<TTopicLink *>(m_link->Node()); }
    // Focusing the row makes the window show that row's frame; qobject_cast gives null if some
    // other kind of frame is current.
    Tframe_topiclink *ShowLink() const
    {
        m_window->TocPanel().FocusRow(m_link);
        return qobject_cast<Tframe_topiclink *>(m_window->CurrentFrame());
    }
    // The result is empty while the balloon is hidden, otherwise "Title: Text", the form that the
    // expected strings use.
    QString Balloon() const
    {
        const TBalloonHint &balloon = m_window->BalloonHint();
        return balloon.isHidden() ? QString() : balloon.Title() + ": " + balloon.Text();
    }
    // The names are read from each item's UserRole data, not from its display text.
    QStringList Listed(const Tform_variables &dialog) const
    {
        QStringList names;
        for (int i = 0; i < dialog.lbVariables->count(); ++i)
            names << dialog.lbVariables->item(i)->data(Qt::UserRole).toString();
        return names;
    }
    TFVTVariables &Variables() const { return *m_window->Project()->ProjectNode()->Variables(); }

    TTocRow *m_link = nullptr;
};

} // namespace

// Each case resets the address and then types another one. An address without a scheme, an ftp
// address or an empty one leaves the previous address in place. http and mailto addresses are
// stored, and surrounding spaces are trimmed.
TEST_F(SmallViewsTest, ALinkRowShowsItsAddressAndStoresOnlyValidOnes)
{
    struct Case
    {
        const char *typed;
        const char *stored;
    };
    const Case cases[] = {
        {"www.example.org", "https://example.com/"},
        {"http://www.example.org", "http://www.example.org"},
        {"  https://example.org/a?b=1  ", "https://example.org/a?b=1"},
        {"ftp://example.org", "https://example.com/"},
        {"mailto:help@example.org", "mailto:help@example.org"},
        {"", "https://example.com/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Link().SetURL("https://example.com/");
        Tframe_topiclink *frame = ShowLink();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->eURL->text(), "https://example.com/");
        EXPECT_EQ(frame->lCaption->text(), "Web site");
        // Cleared here, so the Modified check below can only be set by the typing that follows.
        m_window->Project()->ClearModified();
        frame->eURL->selectAll();
        // The field is emptied through key events, so its edit signals fire just as they would for
        // a user.
        QTest::keyClick(frame->eURL, Qt::Key_Delete);
        QTest::keyClicks(frame->eURL, c.typed);
        EXPECT_TRUE(m_window->Project()->Modified()) << "typing marks the project";
        // Moving to another row commits the address.
        m_window->TocPanel().FocusRow(RowByCaption(m_window->TocTree(), "Intro"));
        EXPECT_EQ(Link().URL(), c.stored);
        EXPECT_EQ(Balloon(), "") << "an invalid address is dropped without a word";
    }
}

TEST_F(SmallViewsTest, TestHyperlinkOpensTheTypedAddressInTheBrowser)
{
    Tframe_topiclink *frame = ShowLink();
    ASSERT_TRUE(frame);
    frame->eURL->setText(" https://example.org/help ");
    frame->bTestHyperlink->click();
    EXPECT_EQ(m_dialogs->urls, QList<QUrl>{QUrl("https://example.org/help")});
    EXPECT_EQ(frame->lStatus->text(), "https://example.org/help was handed to your web browser.");
    frame->eURL->clear();
    frame->bTestHyperlink->click();
    EXPECT_EQ(m_dialogs->urls.size(), 1) << "nothing to open";
}

// The window is shown and exposed before the dialog, because each case checks which field has the
// focus.
TEST_F(SmallViewsTest, VariablesAreAddedWithTheirChecks)
{
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    Tform_variables dialog(*m_window, m_window.get());
    dialog.SetProjectNode(m_window->Project()->ProjectNode());
    dialog.show();
    struct Case
    {
        const char *name;
        const char *value;
        const char *balloon; // none: added
        const char *field;
    };
    // In order: a blank name, a blank value, a name that exists under another case, a valid name
    // and value kept with their spaces, and a name that differs from the one just added only in
    // case. That last case shows the name check ignores case.
    const Case cases[] = {
        {"  ", "x", "Invalid Name: The name of a variable can't be empty", "eName"},
        {"Product", " ", "Invalid Value: The value of a variable can't be empty", "eValue"},
        {"title", "x", "Incorrect Name: This name is already used by another variable", "eName"},
        {"  My var  ", " spaced value ", nullptr, "eName"},
        {"  my VAR  ", "x", "Incorrect Name: This name is already used by another variable",
         "eName"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Hiding the previous case's balloon keeps it from being read as this case's result.
        m_window->CancelBalloon();
        dialog.eName->setText(c.name);
        dialog.eValue->setText(c.value);
        dialog.bAdd->click();
        EXPECT_EQ(Balloon(), c.balloon ? c.balloon : "");
        // The focus goes to the field at fault, or back to eName after a successful add.
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget *>(c.field));
        if (c.balloon)
            EXPECT_EQ(dialog.eName->text(), c.name) << "the input stays";
        else
            EXPECT_EQ(dialog.eName->text(), "") << "the fields are cleared";
    }
    // The name and the value are stored exactly as typed, leading and trailing spaces included.
    ASSERT_TRUE(Variables().Exists("  My var  "));
    QString value;
    Variables().ReadValue("  My var  ", value);
    EXPECT_EQ(value, " spaced value ");
    EXPECT_EQ(dialog.eName->maxLength(), 50);
    // Sorted by name, whatever the kind.
    QStringList names = Listed(dialog);
    EXPECT_TRUE(names.contains("  My var  "));
    QStringList sorted = names;
    // The list must equal its own case-insensitive sort.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(m_window->Project()->Modified()) << "what was added is saved";
}

// Title is listed without being added here and cannot be changed or deleted, while Edition, added
// by the test, can be both.
TEST_F(SmallViewsTest, OnlyUserVariablesCanBeChangedOrDeleted)
{
    Variables().Add("Edition", "Home");
    Tform_variables dialog(*m_window, m_window.get());
    dialog.SetProjectNode(m_window->Project()->ProjectNode());
    // Setting the current row is what updates the enabled state of the buttons.
    const auto select = [&](const QString &name) {
        for (int i = 0; i < dialog.lbVariables->count(); ++i)
            if (dialog.lbVariables->item(i)->data(Qt::UserRole).toString() == name)
                dialog.lbVariables->setCurrentRow(i);
    };
    select("Title");
    EXPECT_FALSE(dialog.bDelete->isEnabled());
    EXPECT_FALSE(dialog.bChangeValue->isEnabled());
    select("Edition");
    EXPECT_TRUE(dialog.bDelete->isEnabled());
    ASSERT_TRUE(dialog.bChangeValue->isEnabled());

    // An empty value is accepted when changing, unlike when adding.
    m_dialogs->inputs = {""};
    dialog.bChangeValue->click();
    EXPECT_EQ(m_dialogs->questions.value(0), "Change value: Enter a new value for \"Edition\" :");
    // The value is preset so that a failed read would show "unchanged" instead of passing as
    // empty.
    QString value = "unchanged";
    Variables().ReadValue("Edition", value);
    EXPECT_EQ(value, "");
    EXPECT_TRUE(m_window->Project()->Modified());

    select("Edition");
    dialog.bDelete->click();
    EXPECT_FALSE(Variables().Exists("Edition"));
    EXPECT_FALSE(Listed(dialog).contains("Edition"));
    EXPECT_TRUE(Listed(dialog).contains("Title"));
}

TEST_F(SmallViewsTest, TheAboutBoxShowsTheVersionOfThisBuildOnThisSystem)
{
    // The line starts with the program name, "v", the build's version and "[", and ends with "]";
    // on Linux it carries "[Linux ".
    const QString line = AboutVersionLine();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Folivant v%1 [").arg(FOLIVANT_VERSION)))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(']'));
#ifdef Q_OS_LINUX
    EXPECT_TRUE(line.contains("[Linux ")) << line.toStdString();
#endif
    Trigger("ActnAbout");
    EXPECT_EQ(m_dialogs->modals, QStringList{"About Folivant"});
    Tform_about about(*m_dialogs);
    EXPECT_EQ(about.lblversion->text(), line);
    about.bWebSite->click();
    EXPECT_EQ(m_dialogs->urls.size(), 1);
}

// The recent projects are added in the order One, Two, Three and listed newest first. Switching to
// another frame before each show makes the welcome page rebuild its list.
TEST_F(SmallViewsTest, TheWelcomePageListsTheRecentProjectsAfreshOnEveryShow)
{
    const auto welcome = [&] {
        return qobject_cast<Tframe_welcome *>(m_window->Frame(TEditorFrame::Welcome));
    };
    const auto showWelcome = [&] {
        m_window->ShowFrame(m_window->Frame(TEditorFrame::Welcome));
        return welcome()->ListedProjects();
    };
    QStringList files;
    for (const char *name : {"One.fvt", "Two.fvt", "Three.fvt"}) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        files << file.fileName();
    }
    EXPECT_EQ(showWelcome(), QStringList());
    EXPECT_FALSE(welcome()->findChild<QLabel *>("lRecentProjects")->isVisibleTo(welcome()));

    for (const QString &file : files)
        m_window->MRUProjectList().Add(file);
    m_window->ShowFrame(m_window->Frame(TEditorFrame::TopicLink));
    EXPECT_EQ(showWelcome(), QStringList({files[2], files[1], files[0]}));
    EXPECT_TRUE(welcome()->findChild<QLabel *>("lRecentProjects")->isVisibleTo(welcome()));

    // A file gone since is skipped but stays in the list; nothing is listed twice.
    QFile::remove(files[1]);
    m_window->ShowFrame(m_window->Frame(TEditorFrame::TopicLink));
    EXPECT_EQ(showWelcome(), QStringList({files[2], files[0]}));
    EXPECT_EQ(m_window->MRUProjectList().Items().size(), 3);
}

// The action is hidden, but triggering it still opens the frame. Both typing and the shared bold
// command must follow whichever editor has the focus.
TEST_F(SmallViewsTest, TheTemplateEditorStacksThreeEditorsUnderTheSharedCommands)
{
    QAction *open = Action("ActnTemplateEditor");
    EXPECT_FALSE(open->isVisible());
    open->trigger();
    auto *frame = qobject_cast<Tframe_templateeditor *>(m_window->CurrentFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->rvHeader->height(), 97);
    EXPECT_EQ(frame->rvFooter->height(), 97);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // The shared bold command works on the editor that has the focus.
    for (TRichEdit *editor : {frame->rvHeader, frame->rvFooter}) {
        editor->setFocus();
        // The focus-in event is sent by hand as well as setFocus, so the editor receives it
        // whether or not the offscreen window system delivers one.
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(editor, &focusIn);
        QTest::keyClicks(editor, "Page part");
        editor->selectAll();
        Action("rvActionFontBold")->trigger();
        EXPECT_EQ(editor->textCursor().charFormat().fontWeight(), QFont::Bold);
    }
    // The content editor stays empty, and the project stays unmodified even though text was typed
    // and made bold.
    EXPECT_EQ(frame->rvContent->toPlainText(), "");
    EXPECT_FALSE(m_window->Project()->Modified()) << "nothing typed here is kept";
}

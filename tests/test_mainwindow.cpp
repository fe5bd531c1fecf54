// The main window on the offscreen platform: which commands are available
// when, the project commands with their save prompt, recent projects, the
// start-up dispatch, the help commands and what the window keeps in its
// configuration. A scripted stand-in answers every dialog.
#include "file_helpers.h"
#include "log_clicks.h"
#include "project_files.h"
#include "qt_print.h"
#include "scripted_dialogs.h"
#include "window_fixture.h"

#include "content/u_docstream.h"
#include "content/u_rvitems.h"
#include "editors/fr_topiceditor.h"
#include "editors/fr_welcome.h"
#include "editors/u_richedit.h"
#include "export/u_projectcheck.h"
#include "model/u_keyword.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_variables.h"
#include "shell/f_export.h"
#include "shell/f_main.h"
#include "shell/u_cmdline.h"
#include "shell/u_dialogs.h"
#include "shell/u_outputlogview.h"
#include "shell/u_tocmodel.h"
#include "shell/u_weblinks.h"
#include "util/u_config.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace {

// Compared whole, so any change to the wording of the save prompt fails every test that expects
// it.
const QString SaveQuestion = "Save current project: The current project has been modified. Do you "
                             "want to save it first ?";

class MainWindowTest : public TWindowTest
{
protected:
    // The table-of-contents dock is looked up by object name, and shown means not hidden.
    bool TocShown() const
    {
        return !m_window->findChild<QDockWidget *>("pTableOfContent")->isHidden();
    }
    Tframe_welcome *WelcomePage() const
    {
        // qobject_cast yields nullptr if the welcome frame isn't a Tframe_welcome.
        return qobject_cast<Tframe_welcome *>(m_window->Frame(TEditorFrame::Welcome));
    }
    // A saved project with one topic under the project node.
    QString SavedProject(const QString &name, const QString &topic = "Intro")
    {
        // The project is built and saved with its own tree, apart from the window, which sees it
        // only once it opens the file.
        TTocTree tree;
        TProject project(tree, nullptr);
        // The topic goes below the first row, the project node.
        tree.AddChild(tree.FirstRow(), NewNode<TTopicNode>(topic));
        const QString path = Path(name);
        project.SaveAs(path);
        return path;
    }
};

} // namespace

TEST_F(MainWindowTest, CommandsAreAvailableAsTheProjectStateAllows)
{
    const QString saved = SavedProject("Saved.fvt");

    // Columns: no project, an unmodified project, a modified project.
    struct Case
    {
        const char *action;
        const char *shortcut;
        bool none, unmodified, modified;
    };
    const Case cases[] = {
        {"ActnNew", "Ctrl+N", true, true, true},
        {"ActnOpen", "Ctrl+O", true, true, true},
        {"ActnClose", "", false, true, true},
        {"ActnSave", "Ctrl+S", false, false, true},
        {"ActnSaveAs", "", false, true, true},
        {"ActnCompile", "", false, true, true},
        {"ActnCheckProject", "", false, true, true},
        {"ActnExit", "", true, true, true},
        {"actnCodeCpp", "", false, true, true},
        {"actnCodePas", "", false, true, true},
        {"actnCodeBas", "", false, true, true},
        {"ActnToogleViewToc", "", false, true, true},
        {"ActionFVTHelp", "", true, true, true},
        {"ActnHomePage", "", true, true, true},
        {"ActnCheckUpdate", "", true, true, true},
        {"ActnAbout", "", true, true, true},
        {"ActnScreenShotSize", "Ctrl+Shift+Alt+F10", true, true, true},
        {"actnSearch", "Ctrl+F", false, true, true},
    };
    // The member pointer picks the column for the state. UpdateActions runs first so that the
    // enabled states match the current project.
    const auto expectState = [&](const char *state, bool Case::*column) {
        SCOPED_TRACE(state);
        m_window->UpdateActions();
        for (const Case &c : cases) {
            EXPECT_EQ(Action(c.action)->isEnabled(), c.*column) << c.action;
            // An empty shortcut string gives an empty QKeySequence, so those commands must have no
            // shortcut.
            EXPECT_EQ(Action(c.action)->shortcut(), QKeySequence(c.shortcut)) << c.action;
        }
    };
    expectState("no project", &Case::none);
    m_window->OpenProjectFile(saved);
    expectState("unmodified", &Case::unmodified);
    // Marking the project modified changes only Save.
    m_window->Project()->MarkModified();
    expectState("modified", &Case::modified);
}

TEST_F(MainWindowTest, NewSaveAsCloseAndOpenAgain)
{
    Trigger("ActnNew");
    ASSERT_TRUE(m_window->Project());
    // New shows the contents panel and focuses the project node.
    EXPECT_TRUE(TocShown());
    EXPECT_EQ(FocusedRow(), m_window->TocTree().FirstRow());
    TTocTree &tree = m_window->TocTree();
    tree.AddChild(tree.FirstRow(), NewNode<TTopicNode>("Chapter"));

    const QString path = Path("Round trip.fvt");
    m_dialogs->fileNames = {path};
    Trigger("ActnSave");
    ASSERT_EQ(m_dialogs->fileRequests.size(), 1) << "a project never saved asks for a name";
    EXPECT_EQ(m_dialogs->fileRequests[0].filter,
              "All Files  (*.*)|*.*|Folivant File  (*.fvt)|*.fvt");
    // Index 2 selects the second pair, the project file type, which matches the default suffix
    // fvt.
    EXPECT_EQ(m_dialogs->fileRequests[0].filterIndex, 2);
    EXPECT_EQ(m_dialogs->fileRequests[0].defaultSuffix, "fvt");
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_FALSE(m_window->Project()->Modified());
    // The saved file becomes the only recent project.
    EXPECT_EQ(m_window->MRUProjectList().Items(), QStringList{path});

    Trigger("ActnClose");
    EXPECT_EQ(m_window->Project(), nullptr);
    EXPECT_FALSE(TocShown());
    EXPECT_EQ(m_window->CurrentFrame(), m_window->Frame(TEditorFrame::Welcome));
    // Closing shows the welcome page, which lists the recent project.
    EXPECT_EQ(WelcomePage()->ListedProjects(), QStringList{path});

    m_dialogs->fileNames = {path};
    Trigger("ActnOpen");
    ASSERT_TRUE(m_window->Project());
    // The project node's caption comes first, then the added topic.
    EXPECT_EQ(Captions(), QStringList({"Title of this help project", "Chapter"}));
    EXPECT_FALSE(m_window->Project()->Modified());
    EXPECT_TRUE(TocShown());
    EXPECT_EQ(FocusedRow(), m_window->TocTree().FirstRow()) << "the project node is focused";
    EXPECT_TRUE(m_window->VSTTable()->isExpanded(m_window->VSTTable()->currentIndex()));
    EXPECT_TRUE(m_dialogs->questions.isEmpty()) << "an unmodified project closes unasked";
    EXPECT_TRUE(m_dialogs->messages.isEmpty()) << m_dialogs->messages.join('\n').toStdString();
}

TEST_F(MainWindowTest, SavePromptBeforeAProjectIsDropped)
{
    struct Case
    {
        const char *name;
        QMessageBox::StandardButton answer;
        QString saveAsName; // for Yes: the file dialog's answer, empty to cancel it
        bool dropped;
        bool written;
    };
    const Case cases[] = {
        {"Cancel keeps everything", QMessageBox::Cancel, {}, false, false},
        {"No drops the changes", QMessageBox::No, {}, true, false},
        {"Yes saves first", QMessageBox::Yes, "Saved.fvt", true, true},
        {"Yes but no file chosen keeps the project", QMessageBox::Yes, "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new window, and the file is removed, so the written column reflects
        // this case alone.
        m_window = NewWindow();
        NewModifiedProject();
        QFile::remove(Path("Saved.fvt"));
        m_dialogs->answers = {c.answer};
        if (c.answer == QMessageBox::Yes)
            m_dialogs->fileNames = {c.saveAsName.isEmpty() ? QString() : Path(c.saveAsName)};

        Trigger("ActnClose");
        EXPECT_EQ(m_dialogs->questions, QStringList{SaveQuestion});
        EXPECT_EQ(m_window->Project() == nullptr, c.dropped);
        EXPECT_EQ(TocShown(), !c.dropped);
        EXPECT_EQ(QFileInfo::exists(Path("Saved.fvt")), c.written);
        // A kept project keeps its modified mark.
        if (!c.dropped) {
            EXPECT_TRUE(m_window->Project()->Modified());
        }
    }
}

TEST_F(MainWindowTest, ClosingTheWindowAsksAndCancelKeepsItOpen)
{
    m_window->show();
    NewModifiedProject();
    m_dialogs->answers = {QMessageBox::Cancel};
    // Cancel makes close() return false, and the window stays visible with its project.
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    ASSERT_TRUE(m_window->Project());

    m_dialogs->answers = {QMessageBox::No};
    // No closes the window and drops the project.
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(m_window->Project(), nullptr);
}

TEST_F(MainWindowTest, OpenAnsweredNoThenCancelledKeepsTheProjectUnmarked)
{
    NewModifiedProject();
    TProject *project = m_window->Project();
    m_dialogs->answers = {QMessageBox::No};
    m_dialogs->fileNames = {QString()};
    Trigger("ActnOpen");
    EXPECT_EQ(m_window->Project(), project);
    // Answering No already clears the modified mark, and the cancelled file dialog then leaves
    // that same project open.
    EXPECT_FALSE(project->Modified());
}

TEST_F(MainWindowTest, OpeningInAShownWindowFocusesTheLoadedTree)
{
    const QString first = SavedProject("First.fvt", "One");
    const QString second = SavedProject("Second.fvt", "Two");
    m_window->show();
    m_window->activateWindow();
    // The window must be active for the focus checks to mean anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    for (const QString &file : {first, second, first}) {
        m_window->OpenProjectFile(file);
        // Pending events run first, so focus given through the event loop counts too. The first
        // file opens twice to cover reopening a file already seen.
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_window->VSTTable()->hasFocus());
        EXPECT_EQ(FocusedRow(), m_window->TocTree().FirstRow());
    }
    // The last file opened was First.fvt, whose topic is One.
    EXPECT_EQ(Captions().value(1), "One");
}

TEST_F(MainWindowTest, AFileThatFailsToOpenIsReported)
{
    QFile damaged(Path("Damaged.fvt"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // These bytes don't make a project file.
    damaged.write("PK this is no archive");
    damaged.close();

    m_dialogs->fileNames = {damaged.fileName()};
    Trigger("ActnOpen");
    // Exactly one message is shown, and it names the file.
    ASSERT_EQ(m_dialogs->messages.size(), 1);
    EXPECT_TRUE(m_dialogs->messages[0].contains("Damaged.fvt"))
        << m_dialogs->messages[0].toStdString();
    // The file that failed doesn't enter the recent list.
    EXPECT_TRUE(m_window->MRUProjectList().Items().isEmpty());
    ASSERT_TRUE(m_window->Project());
    EXPECT_EQ(m_window->TocTree().TopLevelCount(), 1) << "a fresh project stays open";
}

TEST_F(MainWindowTest, RecentProjectsKeepTheLastFiveMostRecentFirst)
{
    QStringList files;
    // There are six projects, each with its own topic caption so the open one can be told apart.
    for (int i = 1; i <= 6; ++i)
        files << SavedProject(QString("P%1.fvt").arg(i), QString("Topic %1").arg(i));
    for (const QString &file : files)
        m_window->OpenProjectFile(file);
    const QStringList newestFirst = {files[5], files[4], files[3], files[2], files[1]};
    // Only five are kept, so P1, opened first, has dropped out.
    EXPECT_EQ(m_window->MRUProjectList().Items(), newestFirst);

    const auto menuEntry = [&](int position) {
        return m_window->findChild<QAction *>(QString("MRUProjectListItem%1").arg(position));
    };
    ASSERT_TRUE(menuEntry(5));
    // Entries are numbered with an accelerator and show the file name without folder or extension;
    // there is no sixth entry.
    EXPECT_EQ(menuEntry(1)->text(), "&1 P6");
    EXPECT_EQ(menuEntry(3)->text(), "&3 P4");
    EXPECT_EQ(menuEntry(6), nullptr);

    // Chosen, it moves to the top even when the save prompt is then cancelled.
    m_window->Project()->MarkModified();
    m_dialogs->answers = {QMessageBox::Cancel};
    // Entry 3 was P4. Choosing it moves P4 to the top before the save prompt, and Cancel then
    // keeps P6 open.
    menuEntry(3)->trigger();
    EXPECT_EQ(m_window->MRUProjectList().Items(),
              QStringList({files[3], files[5], files[4], files[2], files[1]}));
    EXPECT_EQ(Captions().value(1), "Topic 6") << "the open project stays";

    m_dialogs->answers = {QMessageBox::No};
    // After the reorder, entry 2 is P6, the project already open. No drops its changes, P6 opens
    // again and returns to the top.
    menuEntry(2)->trigger();
    EXPECT_EQ(Captions().value(1), "Topic 6") << "entry 2 is now P6 again";
    EXPECT_EQ(m_window->MRUProjectList().Items().first(), files[5]);
    EXPECT_EQ(m_window->findChild<QAction *>("MRUProjectListItem1")->text(), "&1 P6");
}

TEST_F(MainWindowTest, StartupShowsTheWelcomePageOrOpensTheGivenProject)
{
    // Without arguments, the welcome page shows and no project opens.
    m_window->StartupDispatch(TCmdOptions(QStringList()));
    EXPECT_EQ(m_window->CurrentFrame(), m_window->Frame(TEditorFrame::Welcome));
    EXPECT_EQ(m_window->Project(), nullptr);

    const QString path = SavedProject("Start.fvt");
    // The options given after the path change the project's export settings and variables, as the
    // reopened file shows below, and the project is saved back.
    m_window->StartupDispatch(TCmdOptions({path, "/uxc", "/sxh", "/oxh=site/index.htm", "/oxc=",
                                           "/vTitle=From the command line", "/vFresh=new", "/s"}));
    ASSERT_TRUE(m_window->Project());
    EXPECT_EQ(FocusedRow(), m_window->TocTree().FirstRow());
    EXPECT_NE(m_window->CurrentFrame(), m_window->Frame(TEditorFrame::Welcome));
    EXPECT_FALSE(m_window->Project()->Modified()) << "saved back";

    TTocTree tree;
    TProject reopened(tree, nullptr);
    reopened.Open(path);
    EXPECT_FALSE(reopened.DoExportChm());
    EXPECT_TRUE(reopened.DoExportHtml());
    EXPECT_EQ(reopened.ExportedFileHtml(), "site/index.htm");
    EXPECT_EQ(reopened.ExportedFileChm(), "");
    QString fresh;
    // The variable given as Fresh is read back as FRESH.
    reopened.ProjectNode()->Variables()->ReadValue("FRESH", fresh);
    EXPECT_EQ(fresh, "new");
    EXPECT_EQ(m_window->MRUProjectList().Items(), QStringList{path});
}

TEST_F(MainWindowTest, HelpCommandsOpenTheHelpFileAndTheWebPages)
{
    Trigger("ActionFVTHelp");
    // No help file is found, so a message names the file that was looked for.
    ASSERT_EQ(m_dialogs->messages.size(), 1) << "no help file beside the test program";
    EXPECT_TRUE(m_dialogs->messages[0].contains("folivant.chm"));

    Trigger("ActnHomePage");
    Trigger("ActnCheckUpdate");
    ASSERT_EQ(m_dialogs->urls.size(), 2);
    EXPECT_EQ(m_dialogs->urls[0], HomePageUrl());
    // The second URL is the update-check page; only its path and query are compared.
    EXPECT_EQ(m_dialogs->urls[1].path(), "/chkupd.php");
    EXPECT_EQ(m_dialogs->urls[1].query(), "ver=1.9");
    // The help file path is known even though the file doesn't exist.
    EXPECT_EQ(QFileInfo(m_window->HelpFile()).fileName(), "folivant.chm");
}

TEST_F(MainWindowTest, TheProjectsKeywordIndexIsLoadedIntoTheKeywordTree)
{
    const QString saved = Path("Keywords.fvt");
    {
        TTocTree tree;
        TProject project(tree, nullptr);
        TKeywordTree keywords;
        // Binding the index to the tree and storing the tree before SaveAs puts the keyword rows
        // into the saved project.
        project.ProjectNode()->KeywordIndex()->Bind(&keywords);
        keywords.AppendRow(keywords.Root(), {"Printing", {}});
        project.ProjectNode()->KeywordIndex()->StoreTree();
        project.SaveAs(saved);
    }
    m_window->OpenProjectFile(saved);
    TKeywordTree &keywords = m_window->KeywordTree();
    ASSERT_EQ(keywords.Root()->ChildCount(), 1);
    // Opening loads the stored keywords into the window's own keyword tree.
    EXPECT_EQ(keywords.Root()->Child(0)->Text(), "Printing");
    EXPECT_TRUE(m_window->Project()->ProjectNode()->KeywordIndex()->HasKeywords());

    // A new project starts with the root alone, bound as well.
    m_window->Project()->ClearModified();
    Trigger("ActnNew");
    EXPECT_EQ(keywords.Root()->ChildCount(), 0);
    // The new project's index is bound to the same tree object the window shows, which now holds
    // the root alone.
    EXPECT_EQ(m_window->Project()->ProjectNode()->KeywordIndex()->KeywordTree(), &keywords);
}

TEST_F(MainWindowTest, CompileProjectRunsTheCompileDialogModally)
{
    m_window->OpenProjectFile(SavedProject("Saved.fvt"));
    // Only the HTML export is on, writing into site below the project.
    m_window->Project()->SetDoExportChm(false);
    m_window->Project()->SetExportedFileHtml("site/index.htm");
    m_window->Project()->ClearModified();
    m_window->UpdateActions();

    QString log;
    // Trigger blocks until the modal dialog closes, so this zero-delay callback runs inside the
    // dialog's event loop. It generates, keeps the log and closes the dialog.
    QTimer::singleShot(0, m_window.get(), [&] {
        auto *dialog = qobject_cast<Tform_export *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->eHtmlPath->text(), "site/index.htm");
        dialog->bGenerate->click();
        log = dialog->rvOutput->Text();
        dialog->Button3->click();
    });
    Trigger("ActnCompile");

    EXPECT_TRUE(log.contains("Compilation was successful")) << log.toStdString();
    EXPECT_TRUE(QFile::exists(Path("site/index.htm")));
    // The settings used are saved with the project.
    EXPECT_TRUE(Action("ActnSave")->isEnabled());
}

TEST_F(MainWindowTest, CheckProjectReportsProblemsThatLeadToTheirTopics)
{
    // The second topic shows a variable the project does not define.
    const QString before = "Printing starts with ";
    TTocTree tree;
    TProject saved(tree, nullptr);
    tree.AddChild(tree.FirstRow(), NewNode<TTopicNode>("Intro"));
    auto details = NewNode<TTopicNode>("Details");
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(before);
    // The variable item follows the text directly, so it starts at character 21, the length of
    // before.
    InsertItem(cursor, TRVfvtVariable("Edition"));
    details->SetContent(SaveDocumentStream(document));
    tree.AddChild(tree.FirstRow(), std::move(details));
    saved.SaveAs(Path("Saved.fvt"));
    m_window->OpenProjectFile(Path("Saved.fvt"));
    m_window->show();
    QStringList tools;
    // The menu bar's second menu holds the check command.
    for (QAction *action : m_window->menuBar()->actions().at(1)->menu()->actions())
        tools << action->objectName();
    EXPECT_TRUE(tools.contains("ActnCheckProject")) << tools.join(' ').toStdString();

    // Once the dialog shows: its report, then a click on its first problem.
    QString log;
    QTimer shows;
    // The dialog is polled every 10 ms. The timer stops as soon as a modal export dialog appears,
    // so the callback acts once per check.
    shows.setInterval(10);
    QObject::connect(&shows, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<Tform_export *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shows.stop();
        log = dialog->rvOutput->Text();
        if (!dialog->Problems().empty())
            ClickLogLink(*dialog->rvOutput, ProblemLogText(dialog->Problems().front()));
        dialog->Button3->click();
    });
    const auto check = [&] {
        shows.start();
        Trigger("ActnCheckProject");
    };
    ASSERT_EQ(FocusedRow(), m_window->TocTree().FirstRow());
    check();

    EXPECT_EQ(log.toStdString(), "Checking the project\n"
                                 "Warning Topic \"Details\": the variable \"Edition\" is not "
                                 "defined in the project.\n"
                                 "The project check found 1 problem");
    ASSERT_NE(FocusedRow(), nullptr);
    EXPECT_EQ(FocusedRow()->Node()->Caption(), "Details");
    // The topic editor's caret stands on the variable.
    auto *editor = qobject_cast<Tframe_topiceditor *>(m_window->CurrentFrame());
    ASSERT_NE(editor, nullptr);
    QTextCursor caret = editor->Editor()->textCursor();
    // The caret stands at 21, right before the variable.
    EXPECT_EQ(caret.position(), before.size());
    // Nothing was compiled.
    EXPECT_FALSE(m_window->Project()->Modified());

    // The next check sees the author's edit, not yet committed.
    caret.deleteChar();
    check();
    EXPECT_EQ(log.toStdString(), "Checking the project\nThe project check found no problem");
}

TEST_F(MainWindowTest, CodeGenerationAsksBeforeOverwriting)
{
    NewModifiedProject();
    TTocTree &tree = m_window->TocTree();
    auto topic = NewNode<TTopicNode>("Intro");
    topic->SetTopicID("Intro");
    topic->SetContextNb("7");
    tree.AddChild(tree.FirstRow(), std::move(topic));
    const QString header = Path("Help.h");
    // An existing header with known content shows whether it gets overwritten.
    QFile existing(header);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    const auto content = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    };

    m_dialogs->fileNames = {header};
    // No at the overwrite question leaves the header as it was.
    m_dialogs->answers = {QMessageBox::No};
    Trigger("actnCodeCpp");
    EXPECT_EQ(content(header), "kept");
    ASSERT_EQ(m_dialogs->questions.size(), 1);
    EXPECT_EQ(m_dialogs->questions[0], "Overwrite file: You are about to overwrite the \"Help.h\" "
                                       "file. Do you want to continue ?");
    ASSERT_EQ(m_dialogs->fileRequests.size(), 1);
    EXPECT_EQ(m_dialogs->fileRequests[0].filter, "All Files  (*.*)|*.*|c++ Header  (*.h)|*.h");
    EXPECT_EQ(m_dialogs->fileRequests[0].filterIndex, 2);
    EXPECT_EQ(m_dialogs->fileRequests[0].defaultSuffix, "h");
    // The file dialog's own overwrite check is off, and the program asks its own question instead.
    EXPECT_FALSE(m_dialogs->fileRequests[0].confirmOverwrite);

    // There are two file names for two commands but only one Yes, because only the existing header
    // asks; Help.bas is new.
    m_dialogs->fileNames = {header, Path("Help.bas")};
    m_dialogs->answers = {QMessageBox::Yes};
    Trigger("actnCodeCpp");
    Trigger("actnCodeBas");
    // The topic with id Intro appears as HELP_Intro in both the header and the Basic file.
    EXPECT_TRUE(content(header).contains("HELP_Intro")) << content(header).toStdString();
    EXPECT_TRUE(content(Path("Help.bas")).contains("HELP_Intro"));
    EXPECT_EQ(m_dialogs->fileRequests.last().defaultSuffix, "bas");
}

TEST_F(MainWindowTest, PlacementAndPanelLayoutComeBackNextTime)
{
    m_window->setGeometry(40, 50, 700, 500);
    auto *toc = m_window->findChild<QDockWidget *>("pTableOfContent");
    m_window->addDockWidget(Qt::RightDockWidgetArea, toc);
    // Destroying the window writes its placement to the configuration file.
    m_window.reset();

    QSettings store(Path("store.ini"), QSettings::IniFormat);
    EXPECT_EQ(store.value("MainFrmWidth").toString(), "700");
    // The values are compared as stored text.
    EXPECT_EQ(store.value("MainFrmState").toString(), "0");

    m_window = NewWindow();
    EXPECT_EQ(m_window->geometry(), QRect(40, 50, 700, 500));
    toc = m_window->findChild<QDockWidget *>("pTableOfContent");
    // The new window takes back its geometry and the dock's area.
    EXPECT_EQ(m_window->dockWidgetArea(toc), Qt::RightDockWidgetArea);
    EXPECT_TRUE(toc->isHidden()) << "without a project the panel stays hidden";
}

TEST(FileDialogTypes, TheRequestedTypeIsTheOneTheDialogSelects)
{
    // Each description|pattern pair becomes one Qt filter. Doubled spaces collapse, patterns split
    // at ';' are joined by spaces, and a description without parentheses gets them, so
    // Pages|*.htm;*.html becomes "Pages (*.htm *.html)".
    const QStringList filters =
        NameFilters("All Files  (*.*)|*.*|Folivant File  (*.fvt)|*.fvt|Pages|*.htm;*.html");
    EXPECT_EQ(filters,
              QStringList({"All Files (*.*)", "Folivant File (*.fvt)", "Pages (*.htm *.html)"}));
    QFileDialog dialog;
    dialog.setNameFilters(filters);
    for (const QString &filter : filters) {
        // Each converted filter must be selectable as given, so the type a request names is the
        // one the dialog shows.
        dialog.selectNameFilter(filter);
        EXPECT_EQ(dialog.selectedNameFilter(), filter);
    }
}

// Another program has the project open: the author opens it read-only (and
// saves under another name), anyway, or not at all.
TEST_F(MainWindowTest, AProjectOpenElsewhereOpensReadOnlyAnywayOrNotAtAll)
{
    const QString shared = SavedProject("Shared.fvt");
    // A lock file of this form beside the project, naming this machine's host, marks the project
    // as open in another program.
    const QString lock = Path(".~lock.Shared.fvt#");
    const QByteArray foreign = ForeignLockText(QSysInfo::machineHostName(), 1);
    ASSERT_TRUE(WriteFile(lock, foreign));
    const QByteArray before = ReadFile(shared);

    m_dialogs->answers = {QMessageBox::Cancel};
    m_window->OpenProjectFile(shared);
    // Cancel opens nothing and leaves the contents panel hidden.
    ASSERT_EQ(m_dialogs->questions.size(), 1);
    EXPECT_TRUE(m_dialogs->questions[0].startsWith("Project in use: \"" + shared +
                                                   "\" is open in Folivant by bob on "))
        << m_dialogs->questions[0].toStdString();
    EXPECT_EQ(m_window->Project(), nullptr);
    EXPECT_FALSE(TocShown());

    m_dialogs->answers = {QMessageBox::Yes};
    m_window->OpenProjectFile(shared);
    ASSERT_NE(m_window->Project(), nullptr);
    // Yes opens the project read-only.
    EXPECT_TRUE(m_window->Project()->ReadOnly());
    EXPECT_EQ(Captions().last(), "Intro");
    m_window->Project()->MarkModified();
    m_window->UpdateActions();
    m_dialogs->fileNames = {Path("Mine.fvt")};
    // Saving a read-only project asks for another name. The project then belongs to Mine.fvt, and
    // the shared file is left byte for byte.
    Trigger("ActnSave");
    EXPECT_EQ(m_window->Project()->FileName(), Path("Mine.fvt"));
    EXPECT_FALSE(m_window->Project()->Modified());
    EXPECT_EQ(ReadFile(shared), before);

    m_dialogs->answers = {QMessageBox::No};
    m_window->OpenProjectFile(shared);
    // No opens the shared file for editing anyway and leaves the other program's lock as it was.
    // All three queued answers are used.
    EXPECT_FALSE(m_window->Project()->ReadOnly());
    EXPECT_EQ(m_window->Project()->FileName(), shared);
    EXPECT_EQ(ReadFile(lock), foreign);
    EXPECT_TRUE(m_dialogs->answers.empty());
}

// The lost update: another program saved the project since the window read
// it. Saving asks; kept, the other save stays; replaced, this one wins.
TEST_F(MainWindowTest, SavingOverAnotherProgramsSaveAsksFirst)
{
    const QString path = SavedProject("Help.fvt");
    m_window->OpenProjectFile(path);
    m_window->Project()->ProjectNode()->Variables()->Add("Mine", "1");
    m_window->Project()->MarkModified();
    {
        TTocTree tree;
        TProject other(tree, nullptr);
        // Another project object opens the same file anyway, adds its own variable and saves, so
        // the file on disk is newer than what the window read.
        other.Open(path, TOpenMode::EditAnyway);
        other.ProjectNode()->Variables()->Add("Theirs", "1");
        other.MarkModified();
        other.Save();
    }
    // Reads the file afresh, read-only, and tells whether the named variable is set to 1.
    const auto saved = [&](const char *name) {
        TTocTree tree;
        TProject project(tree, nullptr);
        project.Open(path, TOpenMode::ReadOnly);
        QString value;
        project.ProjectNode()->Variables()->ReadValue(name, value);
        return value == "1";
    };

    m_window->UpdateActions();
    m_dialogs->answers = {QMessageBox::No};
    // No keeps the other save: the window's project stays modified, and the file still lacks Mine.
    Trigger("ActnSave");
    ASSERT_EQ(m_dialogs->questions.size(), 1);
    EXPECT_TRUE(m_dialogs->questions[0].startsWith("File changed on disk: \"" + path +
                                                   "\" has changed on disk since Folivant read it"))
        << m_dialogs->questions[0].toStdString();
    EXPECT_TRUE(m_window->Project()->Modified());
    EXPECT_TRUE(saved("Theirs"));
    EXPECT_FALSE(saved("Mine"));

    m_dialogs->answers = {QMessageBox::Yes};
    // Yes writes this project over the other save, so Theirs is gone.
    Trigger("ActnSave");
    EXPECT_FALSE(m_window->Project()->Modified());
    EXPECT_TRUE(saved("Mine"));
    EXPECT_FALSE(saved("Theirs"));
}

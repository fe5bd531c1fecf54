// The compile dialog on the offscreen platform: how it is filled from the
// project, its runs with the real exporters and the log they leave, the
// log's links, and that a run can neither be started twice nor closed under
// itself. A scripted stand-in answers its file dialogs and opens nothing.
#include "export_fixture.h"
#include "log_clicks.h"
#include "qt_print.h"
#include "scripted_dialogs.h"

#include "export/u_projectcheck.h"
#include "shell/f_export.h"
#include "shell/u_outputlogview.h"
#include "shell/u_weblinks.h"
#include "util/u_config.h"
#include "util/u_mrulist.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

// Each test gets its own configuration over an INI store in the output folder and a dialog whose
// file, link and message requests go to m_dialogs, which records them for the assertions.
class ExportDialog : public TExportFixture
{
protected:
    void SetUp() override
    {
        // Every path below comes from OutputPath, so without a usable output folder the test stops
        // here.
        ASSERT_TRUE(m_output.isValid());
        // The configuration exists before the dialog is built over *m_config; because m_config is
        // declared before m_dialog, the dialog is destroyed first on teardown.
        m_config = std::make_unique<TFvtConfig>(
            m_mru, std::make_unique<QSettings>(OutputPath("store.ini"), QSettings::IniFormat),
            OutputPath("program"));
        // No compiler unless a test gives one.
        m_config->SetHtmlHelpWS(QString());
        // The null parent leaves the dialog owned by m_dialog alone.
        m_dialog = std::make_unique<Tform_export>(nullptr, *m_config, m_dialogs);
    }

    // A saved project of one topic, set into the dialog and loaded.
    void OpenSavedProject()
    {
        AddTopic(ProjectRow(), "Intro", true, TextContent("Hello"));
        // Saving gives the project a file, from which the dialog derives its default CHM path:
        // Help.fvt in the output folder gives Help.chm beside it.
        m_project.SaveAs(OutputPath("Help.fvt"));
        // The project must be set before LoadSettings so the controls take their values from it.
        m_dialog->SetProject(&m_project);
        m_dialog->show();
        m_dialog->LoadSettings();
    }

    // Reaches the log entry by its text through ClickLogLink, as a user's click on the link would.
    void ClickLink(const QString &text) { ClickLogLink(*m_dialog->rvOutput, text); }

    QString LogText() const { return m_dialog->rvOutput->Text(); }

    // Declared before m_config, which is built over it, so it is destroyed after it.
    TMRUList m_mru;
    std::unique_ptr<TFvtConfig> m_config;
    // Declared before m_dialog so the recorder outlives the dialog that calls into it.
    TScriptedDialogs m_dialogs;
    std::unique_ptr<Tform_export> m_dialog;
};

// Without a project, LoadSettings falls back to both outputs checked and to a CHM path from
// DefaultOutputFile; the project values set afterwards are read only by the LoadSettings inside
// OpenSavedProject.
TEST_F(ExportDialog, IsFilledFromTheProjectAndItsHeadingsToggleTheOutputs)
{
    // Without a project: both outputs, to the documents folder.
    m_dialog->LoadSettings();
    EXPECT_TRUE(m_dialog->cbCHM->isChecked());
    EXPECT_TRUE(m_dialog->cbHTML->isChecked());
    EXPECT_EQ(m_dialog->eChmPath->text(), m_dialog->DefaultOutputFile("chm"));

    // Set before OpenSavedProject because its LoadSettings is what reads them into the controls.
    m_project.SetDoExportChm(false);
    m_project.SetExportedFileHtml("site/index.htm");
    OpenSavedProject();
    EXPECT_FALSE(m_dialog->cbCHM->isChecked());
    // pChmHelp follows cbCHM: unchecked output, disabled panel.
    EXPECT_FALSE(m_dialog->pChmHelp->isEnabled());
    // No CHM file was set in the project, so the path is derived from the saved project file.
    EXPECT_EQ(m_dialog->eChmPath->text(), OutputPath("Help.chm"));
    EXPECT_TRUE(m_dialog->cbHTML->isChecked());
    EXPECT_TRUE(m_dialog->pHtmlHelp->isEnabled());
    EXPECT_EQ(m_dialog->eHtmlPath->text(), "site/index.htm");
    // Loading leaves the dialog on page 0, the settings; a run switches to page 1, the log.
    EXPECT_EQ(m_dialog->JvPageControl1->currentIndex(), 0);

    // A click on the label lCHM, not on the box, checks cbCHM and enables its panel again.
    QTest::mouseClick(m_dialog->lCHM, Qt::LeftButton);
    EXPECT_TRUE(m_dialog->cbCHM->isChecked());
    EXPECT_TRUE(m_dialog->pChmHelp->isEnabled());
    QTest::mouseClick(m_dialog->cbHTML, Qt::LeftButton);
    EXPECT_FALSE(m_dialog->pHtmlHelp->isEnabled());

    // Browsing starts from the path shown and replaces it.
    m_dialogs.fileNames = {OutputPath("Other.chm")};
    // The scripted dialog answers the file request with the queued name and records the request.
    QTest::mouseClick(m_dialog->bBrowse, Qt::LeftButton);
    ASSERT_EQ(m_dialogs.fileRequests.size(), 1);
    EXPECT_EQ(m_dialogs.fileRequests[0].startFile, OutputPath("Help.chm"));
    // Pairs of description and pattern, separated by "|".
    EXPECT_EQ(m_dialogs.fileRequests[0].filter,
              "HTML Help File  (*.chm)|*.chm|All Files  (*.*)|*.*");
    EXPECT_EQ(m_dialog->eChmPath->text(), OutputPath("Other.chm"));
}

TEST_F(ExportDialog, ASuccessfulRunLogsItsCourseAndOpensWhatItMade)
{
    // With CHM off only the HTML output runs, so no compiler path is needed.
    m_project.SetDoExportChm(false);
    m_project.SetExportedFileHtml("site/index.htm");
    OpenSavedProject();
    // Cleared here so that Modified() afterwards shows the run itself changed the project.
    m_project.ClearModified();

    QTest::mouseClick(m_dialog->bGenerate, Qt::LeftButton);
    EXPECT_FALSE(m_dialog->GenerationFailed());
    EXPECT_EQ(m_dialog->JvPageControl1->currentIndex(), 1);
    // The launch link names the HTML file as the project stores it, relative.
    EXPECT_EQ(LogText().toStdString(), "Checking the project\n"
                                       "Project checked. Compilation will now start.\n"
                                       "Generating HTML Files\n"
                                       "HTML Generation Successful\n"
                                       "\n"
                                       "Compilation was successful\n"
                                       "Launch the generated file(s): \n"
                                       "site/index.htm");
    EXPECT_TRUE(QFile::exists(OutputPath("site/index.htm")));
    EXPECT_TRUE(m_project.Modified());

    ClickLink("site/index.htm");
    // The relative path is opened as a local file resolved against the output folder.
    EXPECT_EQ(m_dialogs.urls, QList<QUrl>{QUrl::fromLocalFile(OutputPath("site/index.htm"))});

    // Back on the first page, the next run starts with a fresh log.
    QTest::mouseClick(m_dialog->Button2, Qt::LeftButton);
    EXPECT_EQ(m_dialog->JvPageControl1->currentIndex(), 0);
    QTest::mouseClick(m_dialog->bGenerate, Qt::LeftButton);
    // A count of one shows the second run cleared the log instead of appending to it.
    EXPECT_EQ(LogText().count("Checking the project"), 1);
}

TEST_F(ExportDialog, AMissingCompilerFailsTheRunAndItsLinksHelp)
{
    OpenSavedProject();
    // The click unchecks HTML, so CHM alone runs, with the compiler path that SetUp emptied.
    m_dialog->cbHTML->click();

    QTest::mouseClick(m_dialog->bGenerate, Qt::LeftButton);
    EXPECT_TRUE(m_dialog->GenerationFailed());
    EXPECT_EQ(LogText().toStdString(),
              "Checking the project\n"
              "Project checked. Compilation will now start.\n"
              "Generating CHM Help File\n"
              "Error Microsoft HTML Help Workshop couldn't be found on this computer. \n"
              "Download Microsoft HTML Help Workshop...\n"
              "Set Microsoft HTML Help Workshop's path...\n"
              "Error occured during compilation");

    ClickLink("Download Microsoft HTML Help Workshop...");
    // The download link opens CompilerDownloadUrl through m_dialogs.
    EXPECT_EQ(m_dialogs.urls, QList<QUrl>{CompilerDownloadUrl()});

    // The path link asks for a file; the queued answer becomes the configuration's compiler path.
    m_dialogs.fileNames = {"/opt/help/chmcmd"};
    ClickLink("Set Microsoft HTML Help Workshop's path...");
    EXPECT_EQ(m_config->HtmlHelpWS(), "/opt/help/chmcmd");
}

TEST_F(ExportDialog, AnErrorRaisedByAnExportIsShownAndFailsTheRun)
{
    OpenSavedProject();
    // A topic ID with a slash, which the export refuses while writing pages.
    Topic(ProjectRow()->FirstChild()).SetID("a/b");
    // Any program will do: the pages are refused before it would run.
    m_config->SetHtmlHelpWS("/bin/sh");
    m_dialog->cbHTML->click();

    QTest::mouseClick(m_dialog->bGenerate, Qt::LeftButton);
    EXPECT_TRUE(m_dialog->GenerationFailed());
    // The error reaches the user as one message through m_dialogs; on a mismatch the log is
    // printed.
    ASSERT_EQ(m_dialogs.messages.size(), 1) << LogText().toStdString();
    EXPECT_TRUE(m_dialogs.messages[0].contains("a/b")) << m_dialogs.messages[0].toStdString();
    // After a failed run Generate is offered again.
    EXPECT_TRUE(m_dialog->bGenerate->isEnabled());
}

TEST_F(ExportDialog, ARunCanNeitherStartAgainNorBeClosedWhileItRuns)
{
    m_project.SetDoExportChm(false);
    m_project.SetExportedFileHtml("site/index.htm");
    OpenSavedProject();

    bool generateOffered = true;
    // The timer fires while the first run is still on the stack and processing events, so the
    // lambda sees the dialog mid-run.
    QTimer::singleShot(0, m_dialog.get(), [&] {
        generateOffered = m_dialog->bGenerate->isEnabled();
        // Both calls come during the run; the expectations below show each was refused.
        m_dialog->bGenerateClick();
        m_dialog->reject();
    });
    // A direct call that returns only when its run has ended.
    m_dialog->bGenerateClick();

    EXPECT_FALSE(generateOffered);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(LogText().startsWith("Checking the project\n")) << LogText().toStdString();
    // One success line: the inner click started no second run.
    EXPECT_EQ(LogText().count("Compilation was successful"), 1);
    EXPECT_TRUE(m_dialog->bGenerate->isEnabled());
}

TEST_F(ExportDialog, TheCheckAloneReportsProblemsThatLeadToTheirTopics)
{
    OpenSavedProject();
    // Hidden so the timer can tell when OpenForCheck has shown the dialog.
    m_dialog->hide();
    TTocRow *broken = AddTopic(ProjectRow(), "Broken", true, TextContent("Hello"));
    Topic(broken).SetTopicID("Broken");
    // "1" here and "01" on Intro count as the same context number, which gives exactly one
    // warning.
    Topic(broken).SetContextNb("1");
    Topic(ProjectRow()->FirstChild()).SetContextNb("01");
    std::vector<TProjectProblem> chosen;
    QObject::connect(m_dialog.get(), &Tform_export::ProblemChosen,
                     [&](const TProjectProblem &problem) { chosen.push_back(problem); });

    // Once the dialog shows: what it shows, then a click on the problem.
    QString shown;
    // A repeating timer, because OpenForCheck returns only once the dialog is closed; every 10 ms
    // it checks for visibility, then reads, clicks and accepts from inside the open dialog.
    QTimer shows;
    shows.setInterval(10);
    QObject::connect(&shows, &QTimer::timeout, [&] {
        if (!m_dialog->isVisible())
            return;
        shows.stop();
        shown = LogText();
        // The guard lets the test reach its assertions when no problem was found, instead of
        // clicking nothing.
        if (!m_dialog->Problems().empty())
            ClickLink(ProblemLogText(m_dialog->Problems().front()));
        // Accepting closes the dialog and lets OpenForCheck return.
        m_dialog->accept();
    });
    shows.start();
    m_dialog->OpenForCheck(&m_project);

    const QString entry =
        " Topic \"Broken\" (Broken): the context number \"1\" is also the context number of "
        "\"Intro\".";
    EXPECT_EQ(shown.toStdString(), "Checking the project\nWarning" + entry.toStdString() +
                                       "\nThe project check found 1 problem");
    ASSERT_EQ(chosen.size(), 1u);
    // The problem points to the later topic, Broken, not to Intro, whose number it repeats.
    EXPECT_EQ(chosen[0].Node, broken->Node());
    // Nothing was compiled.
    EXPECT_FALSE(QFile::exists(OutputPath("Help.chm")));
}

TEST_F(ExportDialog, WarningsAsErrorsComesFromTheProjectAndGoesBackToIt)
{
    // Set before loading so the checkbox reads it; CHM is off so only HTML runs.
    m_project.SetTreatWarningsAsErrors(true);
    m_project.SetDoExportChm(false);
    OpenSavedProject();
    EXPECT_TRUE(m_dialog->cbWarningsAsErrors->isChecked());
    // A topic without text, added after loading, produces the warning that now fails the run.
    AddTopic(ProjectRow(), "Nothing here", false);

    QTest::mouseClick(m_dialog->bGenerate, Qt::LeftButton);
    EXPECT_TRUE(m_dialog->GenerationFailed());
    EXPECT_TRUE(LogText().contains("Warnings are treated as errors")) << LogText().toStdString();

    QTest::mouseClick(m_dialog->Button2, Qt::LeftButton);
    // Unchecking on page 0 lets the next run pass and writes false back into the project.
    m_dialog->cbWarningsAsErrors->click();
    EXPECT_FALSE(m_dialog->cbWarningsAsErrors->isChecked());
    QTest::mouseClick(m_dialog->bGenerate, Qt::LeftButton);
    EXPECT_FALSE(m_dialog->GenerationFailed()) << LogText().toStdString();
    EXPECT_FALSE(m_project.TreatWarningsAsErrors());
}

} // namespace

// The real program started from the command line without a display, the
// way a build server runs it: every compile request ends by itself with one
// report line and its exit code, the switches reach the project, relative
// output files are taken from the project's folder, and nothing waits for a
// click.
#include "chmlib.h"
#include "file_helpers.h"
#include "program_run.h"
#include "project_files.h"
#include "qt_print.h"

#include "content/u_docstream.h"
#include "content/u_rvitems.h"
#include "model/u_keyword.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

const QByteArray Success = "Success: The file has succesfully been compiled\n";

QByteArray CompileError(const QString &typedFile)
{
    return "Error: An error occured while compiling the file " + typedFile.toLocal8Bit() + '\n';
}

// A topic "Broken" whose text names the variable "Edition", which the
// project does not define: the project check warns of it.
void AddBrokenTopic(TProject &project)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    InsertItem(cursor, TRVfvtVariable("Edition"));
    auto broken = NewNode<TTopicNode>(QStringLiteral("Broken"));
    broken->SetTopicID("Broken");
    broken->SetContent(SaveDocumentStream(document));
    project.Tree().AddChild(project.Tree().FirstRow(), std::move(broken));
}

class Startup : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // Saves a project at Name (below the test's folder) with one topic
    // showing the variable "Product", whose value is "Old"; Setup adjusts it
    // first. Topics false: the project node alone.
    void SaveProject(const QString &name, bool topics = true,
                     const std::function<void(TProject &)> &setup = {})
    {
        SaveTestProject(Path(name), topics ? 1 : 0, setup);
    }

    // Reads back the project saved at Name.
    void ReadProject(const QString &name, const std::function<void(TProject &)> &check) const
    {
        ReadTestProject(Path(name), check);
    }

    // Runs the program in the test's folder until it ends by itself.
    TProgramRun Run(const QStringList &arguments) const
    {
        return RunHeadless(m_dir.path(), arguments);
    }

    QTemporaryDir m_dir;
};

TEST_F(Startup, CompileRequestsEndWithTheirReportLineAndExitCode)
{
    ASSERT_TRUE(WriteFile(Path("Damaged.fvt"), "PK but no archive"));
    SaveProject("proj/Help.fvt");
    SaveProject("proj/Empty.fvt", false);

    struct
    {
        QStringList arguments;
        QByteArray line;
        int exitCode;
    } cases[] = {
        {{"/c"}, "Command line error: Input file doesn't exist\n", 1},
        {{"Missing.fvt", "/C"}, "Command line error: Input file doesn't exist\n", 1},
        // The project file counts only in the first place.
        {{"/c", "proj/Help.fvt"}, "Command line error: Input file doesn't exist\n", 1},
        {{"Damaged.fvt", "/c"}, "Error: Unable to open the specified input file\n", 1},
        {{"proj/Empty.fvt", "/c", "/uxc"}, CompileError("proj/Empty.fvt"), 1},
        {{"proj/Help.fvt", "/c", "/uxc"}, Success, 0},
        // On/off switches ignore letter case.
        {{"proj/Help.fvt", "/C", "/UXC"}, Success, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TProgramRun run = Run(c.arguments);
        EXPECT_EQ(run.output, c.line);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        // A run that went well leaves the console to its report line.
        if (c.exitCode == 0) {
            EXPECT_EQ(run.errors, "");
        }
    }
}

TEST_F(Startup, EachProblemIsAWarningLineAndFailsTheCompileOnlyWhenWarningsAreErrors)
{
    const QByteArray warning = "warning: proj/Help.fvt: Broken: the variable \"Edition\" is not "
                               "defined in the project\n";
    for (const bool warningsAsErrors : {false, true}) {
        SCOPED_TRACE(warningsAsErrors);
        QDir(Path("proj")).removeRecursively();
        SaveProject("proj/Help.fvt", true, [&](TProject &project) {
            AddBrokenTopic(project);
            project.SetTreatWarningsAsErrors(warningsAsErrors);
        });
        const TProgramRun run = Run({"proj/Help.fvt", "/c", "/uxc"});
        EXPECT_EQ(run.output, warningsAsErrors ? CompileError("proj/Help.fvt") : Success);
        EXPECT_EQ(run.exitCode, warningsAsErrors ? 1 : 0);
        EXPECT_TRUE(run.errors.contains(warning)) << run.errors.toStdString();
        EXPECT_EQ(run.errors.count("warning: "), 1) << run.errors.toStdString();
        EXPECT_EQ(QFileInfo::exists(Path("proj/site/index.htm")), !warningsAsErrors);
    }
}

TEST_F(Startup, OutputSwitchesAndRelativeFilesFollowTheProjectFolder)
{
    struct
    {
        QStringList switches;
        QStringList made, notMade;
    } cases[] = {
        // The project's own relative output, from the project's folder.
        {{"/uxc"}, {"proj/site/index.htm"}, {"site/index.htm", "proj/help/Help.chm"}},
        {{"/uxc", "/oxh=web/start.htm"}, {"proj/web/start.htm"}, {"proj/site/index.htm"}},
        // Value switches compare case-sensitively: in capitals they are ignored.
        {{"/uxc", "/OXH=caps/index.htm"}, {"proj/site/index.htm"}, {"proj/caps/index.htm"}},
        // An empty value leaves the project's file alone.
        {{"/uxc", "/oxh="}, {"proj/site/index.htm"}, {}},
        // With set and unset both given, the flag is set.
        {{"/uxc", "/sxh", "/uxh"}, {"proj/site/index.htm"}, {}},
        {{"/uxh", "/sxc", "/uxc", "/oxc=out/Help.chm"},
         {"proj/out/Help.chm"},
         {"proj/site/index.htm"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.switches.join(' ').toStdString());
        QDir(Path("proj")).removeRecursively();
        SaveProject("proj/Help.fvt");
        const TProgramRun run = Run(QStringList{"proj/Help.fvt", "/c"} + c.switches);
        EXPECT_EQ(run.output, Success) << run.errors.toStdString();
        for (const QString &file : c.made)
            EXPECT_TRUE(QFileInfo(Path(file)).size() > 0) << file.toStdString();
        for (const QString &file : c.notMade)
            EXPECT_FALSE(QFileInfo::exists(Path(file))) << file.toStdString();
        // Without "/s" the overrides stay out of the project file.
        ReadProject("proj/Help.fvt", [](TProject &project) {
            EXPECT_EQ(project.ExportedFileHtml(), "site/index.htm");
            EXPECT_TRUE(project.DoExportChm());
        });
    }
}

TEST_F(Startup, SaveBackStoresTheOverridesBeforeTheCompile)
{
    SaveProject("proj/Help.fvt");
    const TProgramRun run = Run({"proj/Help.fvt", "/s", "/vProduct=Quill", "/vEdition=Pro",
                                 "/vproduct=Quill=pad", "/uxc", "/oxh=saved/index.htm", "/c"});
    EXPECT_EQ(run.output, Success) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Path("proj/saved/index.htm")));

    ReadProject("proj/Help.fvt", [](TProject &project) {
        EXPECT_FALSE(project.DoExportChm());
        EXPECT_TRUE(project.DoExportHtml());
        EXPECT_EQ(project.ExportedFileHtml(), "saved/index.htm");
        EXPECT_EQ(project.ExportedFileChm(), "help/Help.chm");
        TFVTVariables &variables = *project.ProjectNode()->Variables();
        QString product, edition;
        variables.ReadValue("Product", product);
        variables.ReadValue("Edition", edition);
        EXPECT_EQ(product, "Quill=pad");
        EXPECT_EQ(edition, "Pro");
    });
}

// Without a display nobody could see the window or close it: "/s" is done,
// then the run ends with 1 and says why.
TEST_F(Startup, SaveBackWithoutDisplaySavesThenEnds)
{
    SaveProject("proj/Help.fvt");
    const TProgramRun run = Run({"proj/Help.fvt", "/s", "/vProduct=Quill"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "Folivant: there is no display to show the window on (compile from the "
                          "command line with /c)\n");
    ReadProject("proj/Help.fvt", [](TProject &project) {
        QString product;
        project.ProjectNode()->Variables()->ReadValue("Product", product);
        EXPECT_EQ(product, "Quill");
    });
    // A project that cannot be opened: why, then the same end.
    ASSERT_TRUE(WriteFile(Path("Damaged.fvt"), "PK but no archive"));
    const TProgramRun damaged = Run({"Damaged.fvt", "/s"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.errors.contains("Damaged.fvt")) << damaged.errors.toStdString();
    EXPECT_TRUE(damaged.errors.endsWith("there is no display to show the window on (compile from "
                                        "the command line with /c)\n"));
}

// With a display the window opens with the project, "/s" saves, and the
// window waits for its user.
TEST_F(Startup, SaveBackWithDisplaySavesAndStaysOpen)
{
    const TVirtualDisplay display;
    if (display.Display().isEmpty())
        GTEST_SKIP() << "no display: Xvfb did not start";
    SaveProject("proj/Help.fvt");
    QProcess program;
    StartProgram(program, m_dir.path(), {"proj/Help.fvt", "/s", "/vProduct=Quill"}, {},
                 display.Display());
    ASSERT_TRUE(program.waitForStarted());

    QString product;
    QElapsedTimer waited;
    waited.start();
    while (product != "Quill" && waited.elapsed() < 60000) {
        QThread::msleep(200);
        ReadProject("proj/Help.fvt", [&](TProject &project) {
            project.ProjectNode()->Variables()->ReadValue("Product", product);
        });
    }
    EXPECT_EQ(product, "Quill");
    EXPECT_FALSE(program.waitForFinished(500)) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(program.readAllStandardOutput(), "");
}

TEST_F(Startup, PurgeEmptiesTheSiteFilesFolderFirst)
{
    SaveProject("proj/Help.fvt");
    for (const bool purge : {false, true}) {
        SCOPED_TRACE(purge);
        ASSERT_TRUE(WriteFile(Path("proj/site/files/stale.htm"), "old"));
        QStringList arguments{"proj/Help.fvt", "/c", "/uxc"};
        if (purge)
            arguments << "/ph";
        EXPECT_EQ(Run(arguments).output, Success);
        EXPECT_NE(QFileInfo::exists(Path("proj/site/files/stale.htm")), purge);
    }
}

// Nobody watches the run: what went wrong, the log included, goes to
// standard error.
TEST_F(Startup, AnExportThatFailsIsReportedOnStandardErrorAndTheRunEnds)
{
    // A page named by this ID would leave the output folder.
    SaveProject("proj/Help.fvt", true, [](TProject &project) {
        project.Tree().FirstRow()->FirstChild()->Node()->SetID("../escape");
    });
    const TProgramRun run = Run({"proj/Help.fvt", "/c", "/uxc"});
    EXPECT_EQ(run.output, CompileError("proj/Help.fvt"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("../escape")) << run.errors.toStdString();
}

// What a terminal shows of a run whose standard error it is: everything the
// program wrote there, as the terminal received it. Standard output stays a
// pipe, as when a report line is captured.
QByteArray RunOnTerminal(const QString &workingFolder, const QStringList &arguments,
                         QByteArray &output)
{
    int terminal = -1, program = -1;
    if (openpty(&terminal, &program, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {};
    }
    QProcess process;
    process.setChildProcessModifier([program] { dup2(program, STDERR_FILENO); });
    StartHeadless(process, workingFolder, arguments);
    ::close(program);
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    QByteArray shown;
    // Read while it runs, so a full terminal never holds the program up.
    const auto take = [&] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, got);
    };
    for (int waited = 0; !process.waitForFinished(50) && waited < 120000; waited += 50)
        take();
    take();
    ::close(terminal);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    output = process.readAllStandardOutput();
    return shown;
}

// On a terminal the run shows its steps and pages on one line that it keeps
// rewriting; a warning line appears above it, and the line is gone when the
// report comes. (Without a terminal nothing of it is written: see the
// report line tests above.)
TEST_F(Startup, ATerminalShowsStepsAndPagesOnOneUpdatingLine)
{
    SaveProject("proj/Help.fvt", true, [](TProject &project) {
        AddBrokenTopic(project);
        project.Tree().AddChild(project.Tree().FirstRow(), NewNode<TTopicNode>("Third"));
    });
    QByteArray output;
    const QByteArray shown = RunOnTerminal(m_dir.path(), {"proj/Help.fvt", "/c", "/uxc"}, output);
    EXPECT_EQ(output, Success);

    const QByteArray step = "\rGenerating HTML Files\x1b[K";
    const QByteArray pages[] = {"\rGenerating HTML Files: page 1 of 3\x1b[K",
                                "\rGenerating HTML Files: page 2 of 3\x1b[K",
                                "\rGenerating HTML Files: page 3 of 3\x1b[K"};
    qsizetype at = shown.indexOf("\rChecking the project\x1b[K");
    EXPECT_GE(at, 0) << shown.toStdString();
    for (const QByteArray &expected : {step, pages[0], pages[1], pages[2]}) {
        const qsizetype next = shown.indexOf(expected, at);
        EXPECT_GT(next, at) << expected.toStdString() << " in " << shown.toStdString();
        at = next;
    }
    // The warning (a topic shows a variable the project does not have)
    // starts on the emptied line and ends its own; the status line then
    // comes back until the report takes its place.
    const qsizetype warning = shown.indexOf("\r\x1b[Kwarning: proj/Help.fvt: ");
    EXPECT_GT(warning, 0) << shown.toStdString();
    EXPECT_EQ(shown.count('\n'), shown.count("warning: "));
    EXPECT_TRUE(shown.endsWith("\r\x1b[K")) << shown.toStdString();
}

// The compiled help comes from the real compiler, found on the PATH.
TEST_F(Startup, CompilesHelpWithTheRealCompiler)
{
    if (QStandardPaths::findExecutable("chmcmd").isEmpty())
        GTEST_SKIP() << "chmcmd is not installed";
    SaveProject("proj/Help.fvt", true, [](TProject &project) {
        TKeywordTree keywords;
        TKeywordIndex &index = *project.ProjectNode()->KeywordIndex();
        index.Bind(&keywords);
        keywords.AppendRow(keywords.Root(),
                           {"Greetings", {project.Tree().FirstRow()->FirstChild()->Node()->ID()}});
        index.StoreTree();
    });
    const TProgramRun run = Run({"proj/Help.fvt", "/c", "/sxc"});
    EXPECT_EQ(run.output, Success) << run.errors.toStdString();
    // The compiler's banner went to the compile log, not to the console.
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(QFileInfo::exists(Path("proj/site/index.htm")));

    QString error;
    ASSERT_TRUE(ExtractChm(Path("proj/help/Help.chm"), Path("extracted"), &error))
        << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Path("extracted/Table of Contents.hhc")));
    // The keyword index comes along.
    EXPECT_EQ(ChmIndexKeywords(Path("extracted")), QStringList{"Greetings"});
}

} // namespace

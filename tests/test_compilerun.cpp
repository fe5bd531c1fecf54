// The compile run without any window: its checks, the order of its exports,
// the verdict and launch links it logs, where relative output paths lead and
// which settings it leaves in the project. Stand-in exporters record what
// they were asked to do and answer as each case needs.
#include "export_fixture.h"
#include "file_helpers.h"
#include "qt_print.h"

#include "content/u_docstream.h"
#include "content/u_rvitems.h"
#include "export/u_compilerun.h"
#include "export/u_exportlog.h"
#include "util/u_utils.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <stdexcept>

namespace {

using TEntry = TMemoryOutputLog::TEntry;

// Each expected entry is a kind, a text, a text style and a paragraph style. Tests compare whole
// sequences of them, so wording or style changes in the run must be made here as well.
const TEntry Checking{TMemoryOutputLog::Line, "Checking the project", tsTitleText, psDefault};
const TEntry Checked{TMemoryOutputLog::Line, "Project checked. Compilation will now start.",
                     tsNormalText, psSpaceAfter};
const TEntry ChmHeading{TMemoryOutputLog::Line, "Generating CHM Help File", tsTitleText, psDefault};
const TEntry HtmlHeading{TMemoryOutputLog::Line, "Generating HTML Files", tsTitleText, psDefault};
const TEntry Failed{TMemoryOutputLog::Line, "Error occured during compilation", tsTitleText,
                    psError};
const TEntry Succeeded{TMemoryOutputLog::Line, "Compilation was successful", tsTitleText, psOK};
const TEntry Launch{TMemoryOutputLog::Line, "Launch the generated file(s): ", tsNormalText,
                    psParagraph};

TEntry ErrorEntry(const QString &text)
{
    // Callers pass the message with the leading space that the run logs.
    return {TMemoryOutputLog::Error, text, tsNormalText, psSpaceAfter};
}

TEntry LaunchLink(const QString &file, int tag)
{
    // Tag selects the link's action, ltOpenChm or ltOpenHtml. File is the path as given in the
    // settings, not the resolved one.
    return {TMemoryOutputLog::Link, file, tsJump1, psParagraph, tag};
}

class CompileRun : public TExportFixture
{
protected:
    // A stand-in exporter that records its output file and answers Verdict.
    TExporterRun Exporter(const char *name, const bool &verdict)
    {
        // Verdict is captured by reference, so setting m_chmVerdict or m_htmlVerdict before Run
        // still changes the answer. The logged line lets tests see where in the run the export
        // happened.
        return [this, name, &verdict](TProject &, const QString &outputFile) {
            m_exports << QString::fromLatin1(name) + " " + outputFile;
            m_log.AddLine(QString::fromLatin1(name) + " ran", tsNormalText, psParagraph);
            return verdict;
        };
    }
    TEntry Ran(const char *name) const
    {
        return {TMemoryOutputLog::Line, QString::fromLatin1(name) + " ran", tsNormalText,
                psParagraph};
    }

    bool Run(const TCompileSettings &settings, TProject *project = nullptr)
    {
        const TCompileExporters exporters{Exporter("chm", m_chmVerdict),
                                          Exporter("html", m_htmlVerdict)};
        // Returns the failed flag, so true means the run failed; the callback only counts
        // refreshes.
        return RunCompile(project ? project : &m_project, settings, exporters, m_log,
                          [this] { ++m_refreshes; })
            .failed;
    }

    // Settings for both outputs in the output folder.
    TCompileSettings BothOutputs() const
    {
        // Fields in order are chm on, chm path, html on, html path and purge off; the remaining
        // fields keep their defaults.
        return {true, OutputPath("help.chm"), true, OutputPath("site/index.htm"), false};
    }

    bool m_chmVerdict = true;
    bool m_htmlVerdict = true;
    QStringList m_exports;
    TMemoryOutputLog m_log;
    int m_refreshes = 0;
};

TEST_F(CompileRun, BothOutputsSucceedAndOfferTheirFiles)
{
    AddTopic(ProjectRow(), "Intro");
    // Cleared first so that the Modified check below proves the run itself stored the settings it
    // used.
    m_project.ClearModified();
    const TCompileSettings settings = BothOutputs();

    EXPECT_FALSE(Run(settings));
    // The chm export always runs before the html export.
    EXPECT_EQ(m_exports, QStringList({"chm " + settings.chmPath, "html " + settings.htmlPath}));
    EXPECT_EQ(m_log.Entries(),
              QList<TEntry>({Checking, Checked, ChmHeading, Ran("chm"), HtmlHeading, Ran("html"),
                             Succeeded, Launch, LaunchLink(settings.chmPath, ltOpenChm),
                             LaunchLink(settings.htmlPath, ltOpenHtml)}));
    EXPECT_GT(m_refreshes, 0);
    // The settings used are kept, to be saved with the project.
    EXPECT_TRUE(m_project.Modified());
    EXPECT_EQ(m_project.ExportedFileChm(), settings.chmPath);
    EXPECT_EQ(m_project.ExportedFileHtml(), settings.htmlPath);
}

TEST_F(CompileRun, AFailedExportFailsTheRunEvenWhenTheNextSucceeds)
{
    AddTopic(ProjectRow(), "Intro");
    m_chmVerdict = false;

    // A failed chm export does not stop the html export. Still, the verdict is Failed and no
    // launch line or links follow.
    EXPECT_TRUE(Run(BothOutputs()));
    EXPECT_EQ(m_exports.size(), 2);
    EXPECT_EQ(m_log.Entries(), QList<TEntry>({Checking, Checked, ChmHeading, Ran("chm"),
                                              HtmlHeading, Ran("html"), Failed}));
}

TEST_F(CompileRun, OnlyTheCheckedOutputsAreMadeAndTheChoiceIsStored)
{
    AddTopic(ProjectRow(), "Intro");
    struct
    {
        bool chm, html;
        QStringList exports;
        QList<TEntry> tail;
    } cases[] = {
        {false, false, {}, {Succeeded}},
        {true, false, {"chm"}, {ChmHeading, Ran("chm"), Succeeded, Launch}},
        {false, true, {"html"}, {HtmlHeading, Ran("html"), Succeeded, Launch}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.chm << c.html);
        m_exports.clear();
        m_log = {};
        TCompileSettings settings = BothOutputs();
        settings.chm = c.chm;
        settings.html = c.html;

        EXPECT_FALSE(Run(settings));
        QStringList kinds;
        for (const QString &exported : m_exports)
            kinds << exported.section(' ', 0, 0);
        EXPECT_EQ(kinds, c.exports);
        // Entries 0 and 1 are Checking and Checked, so the tail starts at index 2. With only chm,
        // the tail is ChmHeading, Ran, Succeeded, Launch plus one link, 2 + 4 + 1 = 7 entries.
        // With no output, Succeeded ends the log and no Launch line appears.
        EXPECT_EQ(m_log.Entries().mid(2, c.tail.size()), c.tail);
        // Past the tail only the launch links, one per output made.
        EXPECT_EQ(m_log.Entries().size(), 2 + c.tail.size() + c.exports.size());
        // The outputs chosen for the run are written back as the project's export choices.
        EXPECT_EQ(m_project.DoExportChm(), c.chm);
        EXPECT_EQ(m_project.DoExportHtml(), c.html);
    }
}

TEST_F(CompileRun, ProjectsThatCannotBeCompiledFailBeforeAnyExport)
{
    // A project without a single node is offered the command that adds one.
    EXPECT_TRUE(Run(BothOutputs()));
    EXPECT_TRUE(m_exports.isEmpty());
    // The four entries are Checking, the error, a link in the same paragraph that runs ltAddNode,
    // and Failed; Checked never appears.
    ASSERT_EQ(m_log.Entries().size(), 4);
    EXPECT_EQ(m_log.Entries()[1],
              ErrorEntry(" The project doesn't have any node. You must have at least one node "
                         "before exporting it. "));
    EXPECT_EQ(m_log.Entries()[2], (TEntry{TMemoryOutputLog::Link, "Add a new node...", tsJump1,
                                          TOutputLog::SameParagraph, ltAddNode}));
    EXPECT_EQ(m_log.Entries()[3], Failed);
    EXPECT_TRUE(m_project.Modified());

    // Without a project there is nothing to check.
    TMemoryOutputLog log;
    const TCompileExporters none;
    // With no project, the run fails right after Checking with an internal error, and Checked is
    // never logged.
    EXPECT_TRUE(RunCompile(nullptr, BothOutputs(), none, log, [] {}).failed);
    EXPECT_EQ(
        log.Entries(),
        QList<TEntry>(
            {Checking, ErrorEntry(" Internal Error: Project hasn't been initialised."), Failed}));
}

TEST_F(CompileRun, EmptyTopicsWithoutChildrenAreWarnedAboutAndStillCompiled)
{
    // The false argument gives a topic without content, which the check reports as a warning.
    AddTopic(ProjectRow(), "Nothing here", false);

    EXPECT_FALSE(Run(BothOutputs()));
    ASSERT_GE(m_log.Entries().size(), 2);
    // The warning follows Checking directly, and both exports still run because warnings do not
    // fail the run by default.
    EXPECT_EQ(m_log.Entries()[1].kind, TMemoryOutputLog::Warning);
    EXPECT_TRUE(m_log.Entries()[1].text.contains("empty topic but doesn't have any children"));
    EXPECT_EQ(m_exports.size(), 2);
}

TEST_F(CompileRun, RelativeOutputFilesAreTakenFromTheProjectFolder)
{
    AddTopic(ProjectRow(), "Intro");
    ASSERT_TRUE(QDir().mkpath(OutputPath("project")));
    // Saving under project/ gives the project a folder against which relative output paths are
    // resolved.
    m_project.SaveAs(OutputPath("project/Help.fvt"));
    const TCompileSettings settings{true, "out/Help.chm", true, "../site/index.htm", false};

    EXPECT_FALSE(Run(settings));
    // out/Help.chm resolves inside project/, while ../site/index.htm climbs out to the output
    // folder's site/index.htm.
    EXPECT_EQ(m_exports, QStringList({"chm " + OutputPath("project/out/Help.chm"),
                                      "html " + OutputPath("site/index.htm")}));
    // The project keeps the paths as typed, so they move with it.
    EXPECT_EQ(m_project.ExportedFileChm(), "out/Help.chm");
    EXPECT_EQ(m_project.ExportedFileHtml(), "../site/index.htm");
    EXPECT_EQ(m_log.Entries().last(), LaunchLink("../site/index.htm", ltOpenHtml));
}

TEST_F(CompileRun, AnEmptyOutputFileFailsThatExportWithAReason)
{
    AddTopic(ProjectRow(), "Intro");
    TCompileSettings settings = BothOutputs();
    // A path of only spaces counts as no path. The chm export is skipped with an error, the html
    // export still runs, and the run fails.
    settings.chmPath = "  ";

    EXPECT_TRUE(Run(settings));
    EXPECT_EQ(m_exports, QStringList({"html " + settings.htmlPath}));
    EXPECT_TRUE(m_log.Entries().contains(ErrorEntry(" No output file is given.")));
}

TEST_F(CompileRun, PurgeEmptiesTheSiteFilesFolderButKeepsItsSubfolders)
{
    AddTopic(ProjectRow(), "Intro");
    ASSERT_TRUE(WriteFile(OutputPath("site/files/old.htm"), "stale"));
    ASSERT_TRUE(WriteFile(OutputPath("site/files/keep/inner.txt"), "kept"));
    ASSERT_TRUE(WriteFile(OutputPath("site/other.htm"), "kept"));

    TCompileSettings settings = BothOutputs();
    EXPECT_FALSE(Run(settings));
    // Without purge, the stale file from an earlier export stays.
    EXPECT_TRUE(QFile::exists(OutputPath("site/files/old.htm")));

    settings.purgeHtml = true;
    EXPECT_FALSE(Run(settings));
    // With purge, only files lying directly in site/files go. Its subfolder keep/ with its file,
    // and files outside files/, remain.
    EXPECT_FALSE(QFile::exists(OutputPath("site/files/old.htm")));
    EXPECT_TRUE(QFile::exists(OutputPath("site/files/keep/inner.txt")));
    EXPECT_TRUE(QFile::exists(OutputPath("site/other.htm")));
    EXPECT_TRUE(m_log.Entries().contains(TEntry{
        TMemoryOutputLog::Line, "Purging \"Files\" sub-directory...", tsNormalText, psParagraph}));
}

TEST_F(CompileRun, AnErrorRaisedByAnExportEndsTheRunWithoutAVerdict)
{
    AddTopic(ProjectRow(), "Intro");
    m_project.ClearModified();
    // The chm exporter throws, and the exception leaves RunCompile. So the html exporter never
    // runs, no verdict is logged and the chm heading is the last entry.
    const TCompileExporters exporters{
        [](TProject &, const QString &) -> bool { throw std::runtime_error("disk full"); },
        Exporter("html", m_htmlVerdict)};

    EXPECT_THROW(RunCompile(&m_project, BothOutputs(), exporters, m_log, [] {}),
                 std::runtime_error);
    EXPECT_TRUE(m_exports.isEmpty());
    EXPECT_EQ(m_log.Entries().last(), ChmHeading);
    // Modified stays false, so the settings are not stored before the exports run.
    EXPECT_FALSE(m_project.Modified());
}

TEST_F(CompileRun, SettingsComeFromTheProjectOrItsFileName)
{
    // A project never saved: its title in the documents folder.
    ProjectNode().SetCaption("My Help");
    const QString documents = ShellFolder(sfDocuments);
    TCompileSettings settings = ProjectCompileSettings(&m_project);
    // An unsaved project's default output is its caption plus the extension in the documents
    // folder, and the extension works with or without a leading dot.
    EXPECT_EQ(settings.chmPath, documents + "My Help.chm");
    EXPECT_EQ(settings.htmlPath, documents + "My Help.htm");
    EXPECT_EQ(DefaultOutputFile(&m_project, ".chm"), DefaultOutputFile(&m_project, "chm"));

    // A saved one: its own file name with the other extension.
    m_project.SaveAs(OutputPath("Guide.v2.fvt"));
    // For a saved project only the last extension is replaced: Guide.v2.fvt gives Guide.v2.chm.
    EXPECT_EQ(DefaultOutputFile(&m_project, "chm"), OutputPath("Guide.v2.chm"));

    // Stored choices win over the defaults.
    m_project.SetDoExportChm(false);
    m_project.SetExportedFileHtml("web/index.htm");
    // Stored choices override the defaults. Chm is now off, html stays on, and the html path stays
    // relative as typed. The chm path still falls back to the name from the file, and
    // warningsAsErrors follows the project flag.
    settings = ProjectCompileSettings(&m_project);
    EXPECT_FALSE(settings.chm);
    EXPECT_TRUE(settings.html);
    EXPECT_EQ(settings.chmPath, OutputPath("Guide.v2.chm"));
    EXPECT_EQ(settings.htmlPath, "web/index.htm");
    EXPECT_FALSE(settings.purgeHtml);
    EXPECT_FALSE(settings.warningsAsErrors);
    m_project.SetTreatWarningsAsErrors(true);
    EXPECT_TRUE(ProjectCompileSettings(&m_project).warningsAsErrors);
}

// A topic showing a variable the project does not define: one problem.
QByteArray UnknownVariableContent()
{
    // Content holding one variable item named Edition, which the project does not define,
    // serialized as a topic stream.
    QTextDocument document;
    QTextCursor cursor(&document);
    InsertItem(cursor, TRVfvtVariable("Edition"));
    return SaveDocumentStream(document);
}

TEST_F(CompileRun, ProblemsTheCheckFindsAreWarningsAndTheRunGoesOn)
{
    AddTopic(ProjectRow(), "Intro", true, UnknownVariableContent());
    const TCompileSettings settings = BothOutputs();

    // RunCompile is called directly to read the problem list. The single UnknownVariable problem
    // is logged as a warning between Checking and Checked, and the run still succeeds.
    const TCompileResult result =
        RunCompile(&m_project, settings,
                   {Exporter("chm", m_chmVerdict), Exporter("html", m_htmlVerdict)}, m_log, [] {});
    EXPECT_FALSE(result.failed);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].Kind, TProblemKind::UnknownVariable);
    const TEntry warning{TMemoryOutputLog::Warning, ProblemLogText(result.problems[0]),
                         tsNormalText, psSpaceAfter};
    EXPECT_EQ(m_log.Entries(), QList<TEntry>({Checking, warning, Checked, ChmHeading, Ran("chm"),
                                              HtmlHeading, Ran("html"), Succeeded, Launch,
                                              LaunchLink(settings.chmPath, ltOpenChm),
                                              LaunchLink(settings.htmlPath, ltOpenHtml)}));
}

TEST_F(CompileRun, WithWarningsAsErrorsAnyWarningFailsTheRunBeforeTheExports)
{
    const TEntry refused = ErrorEntry(" Warnings are treated as errors: the project is not "
                                      "compiled.");
    const struct
    {
        const char *name;
        bool warningsAsErrors;
        std::function<void()> plant;
        bool failed;
    } cases[] = {
        {"sound project", true, [] {}, false},
        {"a problem, warnings as warnings", false,
         [this] { AddTopic(ProjectRow(), "Edition", true, UnknownVariableContent()); }, false},
        {"a problem, warnings as errors", true,
         [this] { AddTopic(ProjectRow(), "Edition", true, UnknownVariableContent()); }, true},
        {"an empty topic, warnings as errors", true,
         [this] { AddTopic(ProjectRow(), "Nothing here", false); }, true},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // ResetTree empties the tree, so each case starts from one sound topic plus whatever plant
        // adds.
        m_project.ResetTree();
        AddTopic(ProjectRow(), "Intro");
        test.plant();
        m_exports.clear();
        m_log = {};
        TCompileSettings settings = BothOutputs();
        settings.warningsAsErrors = test.warningsAsErrors;
        // Html is off in the settings but on in the project, to show the settings replace the
        // stored choice even when the run is refused.
        settings.html = false;
        m_project.SetDoExportHtml(true);

        // With warningsAsErrors, any warning fails the run before any export, whether an unknown
        // variable or an empty topic. Without it, the same project compiles.
        EXPECT_EQ(Run(settings), test.failed);
        EXPECT_EQ(m_exports.isEmpty(), test.failed);
        EXPECT_EQ(m_log.Entries().contains(refused), test.failed);
        if (test.failed) {
            EXPECT_EQ(m_log.Entries().last(), Failed);
        }
        // The choices are kept either way, to be saved with the project.
        EXPECT_EQ(m_project.TreatWarningsAsErrors(), test.warningsAsErrors);
        EXPECT_FALSE(m_project.DoExportHtml());
        EXPECT_EQ(m_project.ExportedFileChm(), settings.chmPath);
        EXPECT_TRUE(m_project.Modified());
    }
}

} // namespace

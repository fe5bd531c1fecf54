// How the HTML Help compilers are run and judged: stand-in compilers for the
// rules, the real chmcmd for the faults we work around.
#include "export/u_chmcompiler.h"

#include "tests/chmlib.h"
#include "tests/file_helpers.h"
#include "util/u_process.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A temporary folder with a project folder "project/" and an output folder
// "out/" that holds the author's previous help file "Help.chm".
class CompilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("project")));
        // The previous help file is planted before every test so failure cases can check it was
        // left untouched.
        ASSERT_TRUE(WriteFile(Output(), PreviousHelpFile));
    }

    QString Path(const QString &name) const { return m_dir.filePath(name); }
    // The trailing slash lets callers append a file name directly, as the checks on CompiledFile
    // do.
    QString ProjectFolder() const { return Path(QStringLiteral("project")) + QLatin1Char('/'); }
    QString ProjectFile() const { return ProjectFolder() + QStringLiteral("Project.hhp"); }
    QString Output() const { return Path(QStringLiteral("out/Help.chm")); }

    // An executable shell script at Name (below the temporary folder).
    QString Script(const QString &name, const QByteArray &body) const
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteFile(path, "#!/bin/sh\n" + body + "\n"));
        // Owner read, write and execute are enough for the process to start the script, and the
        // shebang line hands the body to /bin/sh.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // static inline allows the definition inside the class.
    static inline const QByteArray PreviousHelpFile = "previous good help file";
    QTemporaryDir m_dir;
};

TEST(HelpCompiler, KnowsTheCompilerByItsFileName)
{
    // The kind follows from the file name alone, with letter case and an .exe extension ignored
    // and the folder playing no part. Any other name counts as HtmlHelpWorkshop, even one that
    // starts with chmcmd.
    const struct
    {
        const char *program;
        THelpCompiler::TKind kind;
    } cases[] = {
        {"/usr/bin/chmcmd", THelpCompiler::TKind::Chmcmd},
        {"/opt/fpc/bin/CHMCMD.EXE", THelpCompiler::TKind::Chmcmd},
        {"C:/Program Files/HTML Help Workshop/hhc.exe", THelpCompiler::TKind::HtmlHelpWorkshop},
        {"/opt/tools/chmcmd-wrapper", THelpCompiler::TKind::HtmlHelpWorkshop},
    };
    for (const auto &c : cases)
        EXPECT_EQ(THelpCompiler(QString::fromLatin1(c.program)).Kind(), c.kind) << c.program;
}

// chmcmd succeeded only when it ended with 0, wrote a non-empty file and
// reported no error; whatever happens, the previous help file survives a
// failure. The stand-in writes "Compiled.chm" into the folder it starts in,
// so a success also shows that it started in the project folder.
TEST_F(CompilerTest, ChmcmdSucceedsOnlyWithAHelpFileAndNoErrorReported)
{
    // Several runs fail even though they exit 0 and write NEW, namely those printing "Error:" or
    // "Warning:". There the report itself explains the failure, so Problem stays empty, as it does
    // for the non-zero exit that prints a message. Other runs leave the report silent, so Compile
    // must state the problem in Problem: an empty or missing Compiled.chm, exit code 217, or a
    // SEGV.
    const struct
    {
        const char *body;
        bool success;
        bool problemStated; // the report does not say what went wrong
    } cases[] = {
        {"echo 'Writing CHM Compiled.chm'; printf NEW > Compiled.chm", true, false},
        {"echo \"Error: Can't find TOC file x.hhc\"; printf NEW > Compiled.chm", false, false},
        {"echo 'Warning: Can'\"'\"'t find file x.htm'; printf NEW > Compiled.chm", false, false},
        {"echo 'This HHP CHM project seems corrupt'; printf NEW > Compiled.chm; exit 1", false,
         false},
        {"echo 'Writing CHM Compiled.chm'; : > Compiled.chm", false, true},
        {"echo 'Writing CHM Compiled.chm'", false, true},
        {"printf NEW > Compiled.chm; exit 217", false, true},
        {"printf NEW > Compiled.chm; kill -SEGV $$", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        // Rewritten each round so that an earlier success cannot hide a later case that should
        // leave the file alone.
        ASSERT_TRUE(WriteFile(Output(), PreviousHelpFile));
        const THelpCompiler compiler(Script(QStringLiteral("bin/chmcmd"), c.body));
        const THelpCompiler::TResult result =
            compiler.Compile(ProjectFolder(), ProjectFile(), Output());
        EXPECT_EQ(result.Success, c.success) << result.Report.toStdString();
        EXPECT_EQ(ReadFile(Output()), c.success ? QByteArray("NEW") : PreviousHelpFile);
        EXPECT_EQ(!result.Problem.isEmpty(), c.problemStated) << result.Problem.toStdString();
        // Whatever the verdict, the compiled file does not remain in the project folder after the
        // run.
        EXPECT_FALSE(QFile::exists(ProjectFolder() + compiler.CompiledFile(Output())));
    }
}

TEST_F(CompilerTest, ChmcmdIsGivenTheProjectFileAndWritesIntoTheProjectFolder)
{
    // The script prints its first argument and then its working folder.
    const THelpCompiler compiler(Script(QStringLiteral("bin/chmcmd"), "echo \"$1\"; pwd"));
    // For the chmcmd kind the compiled name is always Compiled.chm, not the output's own name.
    // Compile brings that file to Output afterwards.
    EXPECT_EQ(compiler.CompiledFile(Output()), QStringLiteral("Compiled.chm"));
    const THelpCompiler::TResult result =
        compiler.Compile(ProjectFolder(), ProjectFile(), Output());
    // The single argument is the full project file path. canonicalPath is compared because pwd
    // reports the folder with links resolved.
    EXPECT_EQ(result.Report,
              ProjectFile() + QLatin1Char('\n') + QDir(ProjectFolder()).canonicalPath() + '\n');
}

// hhc.exe starts in its own folder, writes the output file itself and
// succeeds with exit code 1.
TEST_F(CompilerTest, HtmlHelpWorkshopStartsInItsFolderAndSucceedsWithExitCodeOne)
{
    // Only exit code 1 counts as success for this kind, so both 0 and 2 fail. None of the three
    // runs fills Problem.
    for (const int exitCode : {1, 0, 2}) {
        const THelpCompiler compiler(
            Script(QStringLiteral("HTML Help Workshop/hhc.exe"),
                   "pwd; echo \"$1\"; exit " + QByteArray::number(exitCode)));
        // This kind writes straight to Output, so CompiledFile is the output path itself.
        EXPECT_EQ(compiler.CompiledFile(Output()), Output());
        const THelpCompiler::TResult result =
            compiler.Compile(ProjectFolder(), ProjectFile(), Output());
        EXPECT_EQ(result.Success, exitCode == 1);
        // The report shows the compiler's own folder as working folder, then the project file it
        // was given.
        EXPECT_EQ(result.Report, QDir(Path(QStringLiteral("HTML Help Workshop"))).canonicalPath() +
                                     '\n' + ProjectFile() + '\n');
        EXPECT_TRUE(result.Problem.isEmpty());
    }
}

TEST_F(CompilerTest, ACompilerThatCannotStartFails)
{
    // No script is written at this path, so the process cannot start.
    const THelpCompiler compiler(Path(QStringLiteral("bin/chmcmd")));
    const THelpCompiler::TResult result =
        compiler.Compile(ProjectFolder(), ProjectFile(), Output());
    EXPECT_FALSE(result.Success);
    // A start failure is reported with a "System Error: " prefix instead of compiler output.
    EXPECT_TRUE(result.Report.startsWith(QStringLiteral("System Error: ")))
        << result.Report.toStdString();
    EXPECT_EQ(ReadFile(Output()), PreviousHelpFile);
}

// --- The real chmcmd --------------------------------------------------------

QString RealChmcmd()
{
    // Returns an empty string when chmcmd is not on the PATH; each real-compiler test asserts on
    // that first.
    return QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
}

// A project of Count plain pages named like topic pages.
void WritePagesProject(const QString &folder, int count, const QString &compiledFile,
                       const QByteArray &extraOptions = {})
{
    QByteArray files;
    // File names are i padded with zeros to eight digits inside braces, for example i = 7 gives
    // {00000007-0000-0000-0000-000000000000}.htm. Each name is also listed under [FILES] with
    // CRLF.
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QStringLiteral("{%1-0000-0000-0000-000000000000}.htm")
                                    .arg(i, 8, 10, QLatin1Char('0'))
                                    .toLatin1();
        ASSERT_TRUE(WriteFile(folder + QString::fromLatin1(name),
                              "<html><head><title>Page</title></head><body>Page " +
                                  QByteArray::number(i) + "</body></html>"));
        files += name + "\r\n";
    }
    // ExtraOptions goes in before Title, so it must end with CRLF itself. The compiled file name
    // is written in the local 8-bit encoding.
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("Project.hhp"),
                          "[OPTIONS]\r\nCompiled file=" + compiledFile.toLocal8Bit() + "\r\n" +
                              extraOptions + "Title=Pages\r\n\r\n[FILES]\r\n" + files));
}

qsizetype PageCount(const QStringList &names)
{
    // Counts only .htm entries, so any other names in the listing do not count as pages.
    return std::count_if(names.begin(), names.end(),
                         [](const QString &name) { return name.endsWith(QLatin1String(".htm")); });
}

TEST_F(CompilerTest, RealChmcmdReportingAnErrorWithExitCodeZeroFails)
{
    ASSERT_FALSE(RealChmcmd().isEmpty()) << "chmcmd is not installed (scripts/deps.sh)";
    const THelpCompiler compiler(RealChmcmd());
    WritePagesProject(ProjectFolder(), 2, compiler.CompiledFile(Output()),
                      "Contents file=Missing.hhc\r\n");
    // Exit code 0, yet an error: without the report check this would pass.
    QString report;
    ASSERT_TRUE(RunAndCapture(ProjectFolder(), RealChmcmd(), {ProjectFile()}, 0, report));
    ASSERT_TRUE(report.contains(QStringLiteral("Error: Can't find"))) << report.toStdString();

    // Compile must reject this run on the report text alone and keep the previous file.
    const THelpCompiler::TResult result =
        compiler.Compile(ProjectFolder(), ProjectFile(), Output());
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(ReadFile(Output()), PreviousHelpFile);
}

TEST_F(CompilerTest, RealChmcmdFileWithManyPagesListsEveryPageAfterTheRepair)
{
    ASSERT_FALSE(RealChmcmd().isEmpty()) << "chmcmd is not installed (scripts/deps.sh)";
    const int pages = 160;
    // Success requires the repair during Compile; afterwards the listing must hold all 160 pages.
    // A second repair returning false shows the function reports false when it has nothing to
    // change.
    const THelpCompiler compiler(RealChmcmd());
    WritePagesProject(ProjectFolder(), pages, compiler.CompiledFile(Output()));
    const THelpCompiler::TResult result =
        compiler.Compile(ProjectFolder(), ProjectFile(), Output());
    ASSERT_TRUE(result.Success) << result.Report.toStdString() << result.Problem.toStdString();
    QString error;
    const QStringList names = ChmFileNames(Output(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(PageCount(names), pages);
    EXPECT_FALSE(RepairChmDirectoryHeader(Output())) << "repaired twice";
}

TEST_F(CompilerTest, DirectoryHeaderIsRepairedOnlyWhenChunkZeroIsTheFirstListingChunk)
{
    ASSERT_FALSE(RealChmcmd().isEmpty()) << "chmcmd is not installed (scripts/deps.sh)";
    WritePagesProject(ProjectFolder(), 160, QStringLiteral("Raw.chm"));
    QString report;
    ASSERT_TRUE(RunAndCapture(ProjectFolder(), RealChmcmd(), {ProjectFile()}, 0, report));
    const QString raw = ProjectFolder() + QStringLiteral("Raw.chm");
    const QByteArray faulty = ReadFile(raw);
    // The fault as chmcmd 3.2.2 makes it: the first-listing-chunk field of the
    // directory header (at 152 in its files) says 1.
    ASSERT_EQ(faulty.mid(152, 4), QByteArray("\x01\0\0\0", 4));

    // Chunk 0 no longer a listing chunk: the field must stay.
    QByteArray notListing = faulty;
    // indexOf finds the first PMGL, which must lie past the file start. Replacing it with four
    // bytes keeps the file length and every offset the same.
    const qsizetype chunkZero = notListing.indexOf("PMGL");
    ASSERT_GT(chunkZero, 0);
    notListing.replace(chunkZero, 4, "PMGI");
    ASSERT_TRUE(WriteFile(raw, notListing));
    EXPECT_FALSE(RepairChmDirectoryHeader(raw));
    EXPECT_EQ(ReadFile(raw), notListing);

    // A file that is not a help file and an empty file must both stay byte for byte as they were,
    // with the repair answering false rather than failing.
    for (const QByteArray &other : {QByteArray("not a help file"), QByteArray()}) {
        ASSERT_TRUE(WriteFile(raw, other));
        EXPECT_FALSE(RepairChmDirectoryHeader(raw));
        EXPECT_EQ(ReadFile(raw), other);
    }

    ASSERT_TRUE(WriteFile(raw, faulty));
    EXPECT_TRUE(RepairChmDirectoryHeader(raw));
    // The expected file differs from the faulty one only in the four bytes at 152, now zero, so
    // the repair must touch nothing else.
    QByteArray repaired = faulty;
    repaired.replace(152, 4, QByteArray(4, '\0'));
    EXPECT_EQ(ReadFile(raw), repaired);
}

} // namespace

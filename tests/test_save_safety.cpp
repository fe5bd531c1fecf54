// Saving with the real program where saves go wrong: through a symbolic link,
// over a private file, after a save that was cut short, and when the program
// is asked to end. The project file always ends up whole, where it belongs,
// as private as it was, and nothing of the program stays behind.
#include "file_helpers.h"
#include "program_run.h"
#include "project_files.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QByteArray Success = "Success: The file has succesfully been compiled\n";

class SaveSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("tmp"));
    }

    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QString TempFolder() const { return Path("tmp"); }

    // Runs the program in the test's folder, with a temporary folder of the
    // test's own, until it ends by itself.
    TProgramRun Run(const QStringList &arguments) const
    {
        return RunHeadless(m_dir.path(), arguments, TempFolder());
    }

    // The program's working directories in the test's temporary folder.
    QStringList WorkingFolders() const
    {
        return QDir(TempFolder()).entryList({"Folivant-*"}, QDir::Dirs | QDir::Hidden);
    }

    // Everything below the test's folder except the program's configuration
    // and temporary folders, as relative paths.
    QStringList Files() const
    {
        QStringList files;
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(m_dir.path()).relativeFilePath(it.next());
            if (!file.startsWith("config/") && !file.startsWith("tmp/"))
                files << file;
        }
        files.sort();
        return files;
    }

    QTemporaryDir m_dir;
};

#ifndef Q_OS_WIN

TEST_F(SaveSafety, SavingThroughALinkSavesTheFileItNamesAndKeepsTheLink)
{
    SaveTestProject(Path("real/Help.fvt"));
    ASSERT_TRUE(QFile::link("real/Help.fvt", Path("Link.fvt")));
    ASSERT_TRUE(QFile::link("Link.fvt", Path("Chain.fvt")));

    for (const char *name : {"Link.fvt", "Chain.fvt"}) {
        SCOPED_TRACE(name);
        const TProgramRun run =
            Run({name, "/s", "/vProduct=" + QString(name), "/c", "/uxc", "/uxh"});
        EXPECT_EQ(run.output, Success) << run.errors.toStdString();
        EXPECT_EQ(QFileInfo(Path("Link.fvt")).symLinkTarget(), Path("real/Help.fvt"));
        EXPECT_EQ(QFileInfo(Path("Chain.fvt")).symLinkTarget(), Path("Link.fvt"));
        ReadTestProject(Path("real/Help.fvt"), [&](TProject &project) {
            EXPECT_EQ(VariableValue(project, "Product"), name);
        });
    }
    // Nothing else beside the project or the links.
    EXPECT_EQ(Files().join(' '), "Chain.fvt Link.fvt real/Help.fvt");
}

TEST_F(SaveSafety, SavingKeepsTheFilesPermissionsOwnerAndGroup)
{
    SaveTestProject(Path("Help.fvt"));
    const QByteArray path = QFile::encodeName(Path("Help.fvt"));
    // Root may give the file to another user; anyone may keep their own.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    ASSERT_EQ(::chown(path.constData(), owner, group), 0);
    for (const mode_t mode : {0600, 0640, 0664, 0604}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
        const TProgramRun run = Run({"Help.fvt", "/s", "/c", "/uxc"});
        EXPECT_EQ(run.output, Success) << run.errors.toStdString();
        struct stat saved = {};
        ASSERT_EQ(::stat(path.constData(), &saved), 0);
        EXPECT_EQ(saved.st_mode & 07777, mode);
        EXPECT_EQ(saved.st_uid, owner);
        EXPECT_EQ(saved.st_gid, group);
    }
}

#endif

// A save cut short leaves its temporary archive beside the project; the next
// save of that project removes it, and nothing of other files.
TEST_F(SaveSafety, LeftoversOfASaveCutShortGoAtTheNextSave)
{
    SaveTestProject(Path("Help.fvt"));
    const QString guid = "{6FD63F54-F5E9-44A8-B74A-96BC19DA9C25}";
    const QStringList leftovers{".~Help.fvt." + guid + ".zip",
                                ".~Help.fvt." + guid + ".zip.Ab12Cd"};
    const QStringList others{guid + ".zip", ".~Other.fvt." + guid + ".zip", "Help.fvt.bak",
                             ".~Help.fvt." + guid + ".zip.old"};
    for (const QString &name : leftovers + others)
        ASSERT_TRUE(WriteFile(Path(name), "partial"));

    const TProgramRun run = Run({"Help.fvt", "/s", "/c", "/uxc"});
    EXPECT_EQ(run.output, Success) << run.errors.toStdString();
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(Path(name))) << name.toStdString();
    for (const QString &name : others)
        EXPECT_TRUE(QFileInfo::exists(Path(name))) << name.toStdString();
}

#ifndef Q_OS_WIN

// The program killed while it saves: the project stays whole every time, and
// the next save leaves no temporary archive behind.
TEST_F(SaveSafety, KilledSavesLoseNothingAndTheNextSaveTidiesUp)
{
    // Large enough that a save takes a while.
    SaveTestProject(Path("Big.fvt"), 2000);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QProcess program;
        StartHeadless(program, m_dir.path(), {"Big.fvt", "/s", "/vRound=" + QString::number(round)},
                      TempFolder());
        ASSERT_TRUE(program.waitForStarted());
        QThread::msleep(150 + 100 * round);
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished();
        ReadTestProject(Path("Big.fvt"), [](TProject &project) {
            EXPECT_EQ(project.Tree().FirstRow()->ChildCount(), 2000);
        });
    }
    const TProgramRun run = Run({"Big.fvt", "/s", "/c", "/uxc", "/uxh"});
    EXPECT_EQ(run.output, Success) << run.errors.toStdString();
    EXPECT_EQ(Files().join(' '), "Big.fvt");
    EXPECT_EQ(WorkingFolders().join(' '), "");
}

// A working directory of a run that was killed goes at the next start; the
// folders of runs still going, and folders not the program's, stay.
TEST_F(SaveSafety, WorkingDirectoriesOfKilledRunsGoAtTheNextStart)
{
    // A window that stays open, so the run is still going when it is killed.
    const TVirtualDisplay display;
    if (display.Display().isEmpty())
        GTEST_SKIP() << "no display: Xvfb did not start";
    SaveTestProject(Path("Help.fvt"));
    QProcess killed;
    StartProgram(killed, m_dir.path(), {"Help.fvt"}, TempFolder(), display.Display());
    ASSERT_TRUE(killed.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (WorkingFolders().isEmpty() && waited.elapsed() < 30000)
        QThread::msleep(50);
    const QStringList left = WorkingFolders();
    ASSERT_EQ(left.size(), 1);
    ::kill(pid_t(killed.processId()), SIGKILL);
    killed.waitForFinished();
    ASSERT_TRUE(WriteFile(TempFolder() + "/" + left[0] + "/default.xml", "<x/>"));
    const QString foreign = "{6FD63F54-F5E9-44A8-B74A-96BC19DA9C25}";
    const QString running = "Folivant-1-" + foreign;
    ASSERT_TRUE(QDir(TempFolder()).mkdir(foreign));
    ASSERT_TRUE(QDir(TempFolder()).mkdir(running));

    const TProgramRun run = Run({"Help.fvt", "/c", "/uxc"});
    EXPECT_EQ(run.output, Success) << run.errors.toStdString();
    EXPECT_EQ(WorkingFolders().join(' '), running);
    EXPECT_TRUE(QFileInfo(TempFolder() + "/" + foreign).isDir());
}

// Saving back from the command line needs the project for editing: while
// the window of another run has it open, "/s" fails and says why, and a
// plain compile still runs, without a lock of its own.
TEST_F(SaveSafety, SaveBackOfAProjectOpenElsewhereFails)
{
    const TVirtualDisplay display;
    if (display.Display().isEmpty())
        GTEST_SKIP() << "no display: Xvfb did not start";
    SaveTestProject(Path("Help.fvt"));
    QProcess window;
    StartProgram(window, m_dir.path(), {"Help.fvt"}, TempFolder(), display.Display());
    ASSERT_TRUE(window.waitForStarted());
    const QString lock = Path(".~lock.Help.fvt#");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(lock) && waited.elapsed() < 30000)
        QThread::msleep(20);
    const QByteArray held = ReadFile(lock);
    ASSERT_TRUE(held.contains("\nProcess=" + QByteArray::number(window.processId()) + "\n"));

    const TProgramRun saveBack = Run({"Help.fvt", "/c", "/s", "/vProduct=New", "/uxc", "/uxh"});
    EXPECT_EQ(saveBack.output, "Error: Unable to open the specified input file\n");
    EXPECT_EQ(saveBack.exitCode, 1);
    EXPECT_TRUE(saveBack.errors.contains(
        QStringLiteral("Help.fvt\" is open in Folivant by %1 on %2 (process %3) since ")
            .arg(held.split('\n')[1].mid(5), QSysInfo::machineHostName())
            .arg(window.processId())
            .toUtf8()))
        << saveBack.errors.toStdString();
    ReadTestProject(Path("Help.fvt"),
                    [](TProject &project) { EXPECT_EQ(VariableValue(project, "Product"), "Old"); });

    const TProgramRun compile = Run({"Help.fvt", "/c", "/uxc"});
    EXPECT_EQ(compile.output, Success) << compile.errors.toStdString();
    EXPECT_EQ(ReadFile(lock), held);

    // The window ends cleanly and takes its lock along.
    ::kill(pid_t(window.processId()), SIGTERM);
    ASSERT_TRUE(window.waitForFinished(30000));
    EXPECT_FALSE(QFileInfo::exists(lock));
}

// The lost update found before: two programs save the same project at once,
// both report success, and one change is gone. Now a run either saves with
// everything saved before it, or fails and says so.
TEST_F(SaveSafety, TwoProgramsSavingOneProjectNeverLoseAChange)
{
    SaveTestProject(Path("Help.fvt"));
    int saves = 0;
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        const QString value = QString::number(round);
        QProcess first, second;
        StartHeadless(first, m_dir.path(), {"Help.fvt", "/c", "/s", "/vA=" + value, "/uxc", "/uxh"},
                      TempFolder());
        StartHeadless(second, m_dir.path(),
                      {"Help.fvt", "/c", "/s", "/vB=" + value, "/uxc", "/uxh"}, TempFolder());
        ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
        ReadTestProject(Path("Help.fvt"), [&](TProject &project) {
            for (auto [process, variable] : {std::pair(&first, "A"), std::pair(&second, "B")}) {
                if (process->exitCode() == 0) {
                    ++saves;
                    EXPECT_EQ(VariableValue(project, variable), value)
                        << variable << " reported success but its change is lost";
                } else {
                    EXPECT_EQ(process->exitCode(), 1);
                    EXPECT_TRUE(process->readAllStandardError().contains("is open in Folivant"));
                }
            }
        });
    }
    // Runs that did not overlap both saved.
    EXPECT_GE(saves, 20);
    EXPECT_FALSE(QFileInfo::exists(Path(".~lock.Help.fvt#")));
}

// Asked to end, the program ends as after its last window closes: its
// working directory goes and a save it had begun is complete.
TEST_F(SaveSafety, AskedToEndTheProgramEndsCleanly)
{
    // A window that stays open, so the program ends only when asked to.
    const TVirtualDisplay display;
    if (display.Display().isEmpty())
        GTEST_SKIP() << "no display: Xvfb did not start";
    SaveTestProject(Path("Big.fvt"), 2000);
    int round = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // From the moment the working directory exists: while the window is
        // made, while the project opens, while it saves, after.
        for (const int delay : {0, 100, 300, 800}) {
            SCOPED_TRACE(::testing::Message() << "signal " << signal << " after " << delay);
            QProcess program;
            StartProgram(program, m_dir.path(),
                         {"Big.fvt", "/s", "/vRound=" + QString::number(++round)}, TempFolder(),
                         display.Display());
            ASSERT_TRUE(program.waitForStarted());
            QElapsedTimer waited;
            waited.start();
            while (WorkingFolders().isEmpty() && waited.elapsed() < 30000)
                QThread::msleep(5);
            QThread::msleep(delay);
            ::kill(pid_t(program.processId()), signal);
            ASSERT_TRUE(program.waitForFinished(60000));
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 128 + signal);
            EXPECT_EQ(WorkingFolders().join(' '), "");
            EXPECT_EQ(Files().join(' '), "Big.fvt");
            ReadTestProject(Path("Big.fvt"), [](TProject &project) {
                EXPECT_EQ(project.Tree().FirstRow()->ChildCount(), 2000);
            });
        }
    }
}

#endif

} // namespace

// The program folder and the per-process working directory.
#include "util/u_utils.h"
#include "util/u_workdir.h"

#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the system's temporary folder somewhere else for the life of the object.
class TTempFolderOverride
{
public:
    // The previous value is read before overriding and written back in the destructor; on Unix, Qt
    // takes the temporary folder from TMPDIR.
    explicit TTempFolderOverride(const QString &folder) : m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", folder.toLocal8Bit());
    }
    ~TTempFolderOverride() { qputenv("TMPDIR", m_previous); }

private:
    QByteArray m_previous;
};

// The number of reports and the text and caption of the last one.
struct TReported
{
    int count = 0;
    QString text, caption;
};

TErrorReporter Recorder(TReported &reported)
{
    // Captures Reported by reference, so it must outlive every scope the reporter is given to.
    return [&reported](const QString &text, const QString &caption) {
        ++reported.count;
        reported.text = text;
        reported.caption = caption;
    };
}

// A folder named after the program, this process and a GUID, directly in Parent.
bool IsWorkingFolderIn(const QString &folder, const QString &parent)
{
    // Folder must start with parent plus the separator AddBackslash adds. The rest must be the
    // prefix, this process's id, and a braced 36-character upper-case GUID, ending in "/".
    const QRegularExpression name(QStringLiteral("^Folivant-%1-\\{[0-9A-F-]{36}\\}/$")
                                      .arg(QCoreApplication::applicationPid()));
    return folder.startsWith(AddBackslash(parent)) &&
           name.match(folder.mid(AddBackslash(parent).size())).hasMatch();
}

// The id of a process that has ended.
qint64 EndedProcessID()
{
    QProcess process;
    // "true" exits at once; its id is read while it runs, and waiting for the finish makes sure
    // the id belongs to an ended process.
    process.start(QStringLiteral("true"), {});
    EXPECT_TRUE(process.waitForStarted());
    const qint64 id = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    return id;
}

// A path below a plain file: no folder can ever be created there.
QString Unusable(const QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("file"));
    WriteTestFile(file, "plain");
    // A folder can never be created below a plain file, so any path built on this fails.
    return file + QStringLiteral("/below");
}

TEST(WorkingDirectory, PrivateFolderInTempForTheLifeOfTheScope)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    TTempFolderOverride override(temp.path());
    TReported reported;
    QString folder;
    {
        TWorkingDirectoryScope scope(Recorder(reported));
        folder = WorkingDirectory();
        EXPECT_TRUE(IsWorkingFolderIn(folder, temp.path())) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir());
        // 0x0077 covers the QFile permission bits for group and others, so only the owner may
        // enter the folder.
        EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0) << "others may enter it";
        EXPECT_EQ(ProgramFolder(), AddBackslash(QCoreApplication::applicationDirPath()));

        // A nested folder and file show that removing the working folder at scope end is
        // recursive.
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("sub")));
        WriteTestFile(folder + QStringLiteral("sub/default.xml"), "<xml/>");
    }
    EXPECT_EQ(reported.count, 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(WorkingDirectory().isEmpty());
    EXPECT_TRUE(ProgramFolder().isEmpty());
}

// A run that was killed left its folder behind: the next run removes it.
// Folders of processes still running, and folders that are not working
// directories, stay.
TEST(WorkingDirectory, FoldersOfEndedProcessesAreRemoved)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    TTempFolderOverride override(temp.path());
    const QString guid = QStringLiteral("{6FD63F54-F5E9-44A8-B74A-96BC19DA9C25}");
    const QString abandoned = QStringLiteral("Folivant-%1-%2").arg(EndedProcessID()).arg(guid);
    // These stay: pid 1 is always running on the system, the bare GUID lacks the prefix, and "x"
    // is not a process id.
    const QStringList kept{QStringLiteral("Folivant-1-") + guid, guid,
                           QStringLiteral("Folivant-x-") + guid};
    for (const QString &name : kept + QStringList{abandoned}) {
        ASSERT_TRUE(QDir(temp.path()).mkpath(name + QStringLiteral("/sub")));
        WriteTestFile(temp.filePath(name + QStringLiteral("/sub/default.xml")), "<xml/>");
    }
    // Building the scope is what sweeps out folders left by ended processes.
    TWorkingDirectoryScope scope({});
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(abandoned)));
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(temp.filePath(name + QStringLiteral("/sub/default.xml"))))
            << name.toStdString();
}

TEST(WorkingDirectory, EachScopeGetsItsOwnFolder)
{
    QString first;
    {
        TWorkingDirectoryScope scope({});
        first = WorkingDirectory();
    }
    TWorkingDirectoryScope scope({});
    EXPECT_FALSE(WorkingDirectory().isEmpty());
    // A second scope after the first has ended creates a new folder rather than reusing the old
    // path.
    EXPECT_NE(WorkingDirectory(), first);
}

TEST(WorkingDirectory, FallsBackToAFolderBesideTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // TMPDIR points below a file, so the scope must fall back to a "Temp" folder inside the given
    // program folder.
    TTempFolderOverride override(Unusable(dir));
    const QString program = dir.filePath(QStringLiteral("program folder"));
    const QString shared = AddBackslash(program) + QStringLiteral("Temp");
    TReported reported;
    QString folder;
    {
        TWorkingDirectoryScope scope(Recorder(reported), program);
        EXPECT_EQ(ProgramFolder(), AddBackslash(program));
        folder = WorkingDirectory();
        EXPECT_TRUE(IsWorkingFolderIn(folder, shared)) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
    EXPECT_EQ(reported.count, 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Only this scope's own folder is removed; the shared parent under the program folder is kept.
    EXPECT_TRUE(QFileInfo(shared).isDir()) << "the shared folder stays for other instances";
}

TEST(WorkingDirectory, TellsTheUserWhenNoFolderCanBeCreated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TTempFolderOverride override(Unusable(dir));
    TReported reported;
    {
        // Both the temporary folder and the program folder are unusable, so exactly one report is
        // made and no working folder is set.
        TWorkingDirectoryScope scope(Recorder(reported), Unusable(dir));
        EXPECT_TRUE(WorkingDirectory().isEmpty());
    }
    EXPECT_EQ(reported.count, 1);
    EXPECT_EQ(reported.text, QStringLiteral("Folivant hasn't been able to create the required "
                                            "temporary directories on your system."));
    EXPECT_EQ(reported.caption, QStringLiteral("Initialization error"));
}

} // namespace

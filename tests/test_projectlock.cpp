// Two programs and one project: the lock beside an open project, how a
// second program opens it (refused, read-only, anyway), stale locks, and a
// save that would overwrite what another program saved meanwhile.
#include "model/u_project.h"
#include "model/u_projectlock.h"
#include "project_files.h"
#include "testfiles.h"
#include "util/u_processid.h"
#include "util/u_replacefile.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

namespace {

// The id of a process that has ended.
qint64 EndedProcessID()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    EXPECT_TRUE(process.waitForStarted());
    const qint64 id = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    return id;
}

class ProjectLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SaveTestProject(File());
    }

    QString File() const { return m_dir.filePath("Help.fvt"); }
    QString LockFile() const { return m_dir.filePath(".~lock.Help.fvt#"); }
    // Another program on this machine (process 1 always runs) holds it open.
    void LockByAnotherProgram() const
    {
        WriteTestFile(LockFile(), ForeignLockText(QSysInfo::machineHostName(), 1));
    }

    QTemporaryDir m_dir;
    TWorkingDirectoryScope m_scope{{}};
    TTocTree m_tree;
    TProject m_project{m_tree, nullptr};
};

TEST_F(ProjectLock, AnOpenProjectIsLockedUntilItGoes)
{
    {
        TTocTree tree;
        TProject project(tree, nullptr);
        project.Open(File());
        const QString lock = QString::fromUtf8(ReadTestFile(LockFile()));
        EXPECT_TRUE(lock.startsWith("Folivant lock\nUser="));
        EXPECT_TRUE(lock.contains("\nHost=" + QSysInfo::machineHostName() + "\n"));
        EXPECT_TRUE(lock.contains(QStringLiteral("\nProcess=%1\n").arg(CurrentProcessID())));
        EXPECT_TRUE(lock.contains("\nTime=20"));
        // Saving under another name moves the lock along.
        project.SaveAs(m_dir.filePath("Copy.fvt"));
        EXPECT_FALSE(QFileInfo::exists(LockFile()));
        EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(".~lock.Copy.fvt#")));
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Copy.fvt", "Help.fvt"}));
}

TEST_F(ProjectLock, AProjectOpenElsewhereIsRefusedForEditing)
{
    LockByAnotherProgram();
    try {
        m_project.Open(File());
        ADD_FAILURE() << "opened";
    } catch (const EProjectLocked &locked) {
        EXPECT_TRUE(locked.Message().startsWith(
            "\"" + QDir::toNativeSeparators(File()) + "\" is open in Folivant by bob on " +
            QSysInfo::machineHostName() + " (process 1) since 2024-05-01"))
            << locked.what();
        EXPECT_EQ(locked.Owner().process, 1);
    }
    // Nothing was read, and the project is bound to no file.
    EXPECT_TRUE(m_project.FileName().isEmpty());
    EXPECT_EQ(m_tree.FirstRow()->ChildCount(), 0);
    EXPECT_EQ(ReadTestFile(LockFile()), ForeignLockText(QSysInfo::machineHostName(), 1));
}

TEST_F(ProjectLock, ReadOnlyOpensWithoutTheLockAndSavesOnlyUnderAnotherName)
{
    LockByAnotherProgram();
    m_project.Open(File(), TOpenMode::ReadOnly);
    EXPECT_TRUE(m_project.ReadOnly());
    EXPECT_EQ(m_tree.FirstRow()->ChildCount(), 1);
    const QByteArray before = ReadTestFile(File());
    m_project.MarkModified();
    try {
        m_project.Save();
        ADD_FAILURE() << "saved";
    } catch (const EProjectError &error) {
        EXPECT_TRUE(error.Message().contains("was opened read-only")) << error.what();
    }
    EXPECT_EQ(ReadTestFile(File()), before);
    EXPECT_TRUE(m_project.Modified());

    m_project.SaveAs(m_dir.filePath("Mine.fvt"));
    EXPECT_FALSE(m_project.ReadOnly());
    EXPECT_FALSE(m_project.Modified());
    EXPECT_EQ(ReadTestFile(LockFile()), ForeignLockText(QSysInfo::machineHostName(), 1));
}

TEST_F(ProjectLock, OpenedAnywayItSavesButLeavesTheOtherLockAlone)
{
    LockByAnotherProgram();
    m_project.Open(File(), TOpenMode::EditAnyway);
    m_project.ProjectNode()->Variables()->Add("Edition", "Mine");
    m_project.MarkModified();
    m_project.Save();
    ReadTestProject(File(),
                    [](TProject &saved) { EXPECT_EQ(VariableValue(saved, "Edition"), "Mine"); });
    EXPECT_EQ(ReadTestFile(LockFile()), ForeignLockText(QSysInfo::machineHostName(), 1));
}

// Locks of processes that ended on this machine, and files that are no
// lock, are taken over; a lock of another machine is never judged stale.
TEST_F(ProjectLock, StaleLocksAreTakenOverOthersHold)
{
    const struct
    {
        const char *name;
        QByteArray lock;
        bool held;
    } cases[] = {
        {"ended process", ForeignLockText(QSysInfo::machineHostName(), EndedProcessID()), false},
        {"damaged", "Folivant lock\nUser=", false},
        {"empty", "", false},
        {"other machine", ForeignLockText("elsewhere.example", EndedProcessID()), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteTestFile(LockFile(), c.lock);
        TProjectLock lock;
        const std::optional<TLockOwner> holder = lock.Acquire(File());
        EXPECT_EQ(holder.has_value(), c.held);
        EXPECT_EQ(lock.Held(), !c.held);
        const QString now = QString::fromUtf8(ReadTestFile(LockFile()));
        EXPECT_EQ(now.contains(QStringLiteral("\nProcess=%1\n").arg(CurrentProcessID())), !c.held);
        lock.Release();
        EXPECT_EQ(QFileInfo::exists(LockFile()), c.held);
        QFile::remove(LockFile());
    }
}

// The lost update: two programs have the project open; one saves, then the
// other would overwrite that. It is stopped and asked.
TEST_F(ProjectLock, ASaveOverAnotherProgramsSaveIsStopped)
{
    m_project.Open(File());
    {
        TTocTree tree;
        TProject other(tree, nullptr);
        other.Open(File(), TOpenMode::EditAnyway);
        other.ProjectNode()->Variables()->Add("Theirs", "1");
        other.MarkModified();
        other.Save();
    }
    m_project.ProjectNode()->Variables()->Add("Mine", "1");
    m_project.MarkModified();
    EXPECT_THROW(m_project.Save(), EProjectChangedOnDisk);
    EXPECT_TRUE(m_project.Modified());
    ReadTestProject(File(), [](TProject &saved) {
        EXPECT_EQ(VariableValue(saved, "Theirs"), "1");
        EXPECT_EQ(VariableValue(saved, "Mine"), "");
    });

    // Told to, it replaces the other save; its own saves after that go on.
    m_project.Save(TOnDiskChange::Overwrite);
    m_project.MarkModified();
    EXPECT_NO_THROW(m_project.Save());
    ReadTestProject(File(), [](TProject &saved) { EXPECT_EQ(VariableValue(saved, "Mine"), "1"); });
}

TEST_F(ProjectLock, SavingUnderTheNameOfAProjectOpenElsewhereIsRefused)
{
    LockByAnotherProgram();
    const QByteArray before = ReadTestFile(File());
    EXPECT_THROW(m_project.SaveAs(File()), EProjectLocked);
    EXPECT_EQ(ReadTestFile(File()), before);
}

} // namespace

// Locks are placed with it: of two programs taking a lock at the same moment
// one must fail, so an existing file is never replaced or written over.
TEST(PlaceFileIfAbsent, MovesOnlyWhereNoFileIs)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("written"), target = dir.filePath("lock");
    WriteTestFile(source, "mine");
    ASSERT_TRUE(PlaceFileIfAbsent(source, target));
    EXPECT_EQ(ReadTestFile(target), "mine");
    EXPECT_FALSE(QFileInfo::exists(source));

    WriteTestFile(source, "theirs");
    EXPECT_FALSE(PlaceFileIfAbsent(source, target));
    EXPECT_EQ(ReadTestFile(target), "mine");
    EXPECT_EQ(ReadTestFile(source), "theirs");
}

#include "util/u_workdir.h"

#include "util/u_processid.h"
#include "util/u_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

QString g_programFolder;
QString g_workingDirectory;

// A working directory is named after the program, the id of the process
// that owns it and a GUID, so that a later run can tell those of processes
// that ended without removing theirs (killed, or the machine went down).
const QString FolderPrefix = QStringLiteral("Folivant-");

QRegularExpression WorkingDirectoryName()
{
    return QRegularExpression(
        QStringLiteral("^%1([0-9]+)-\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")
            .arg(FolderPrefix));
}

// Removes the working directories inside Parent whose process no longer runs.
// Only this user's: another user's folder is not ours to judge.
void RemoveAbandonedFolders(const QString &parent)
{
    if (parent.isEmpty())
        return;
    static const QRegularExpression name = WorkingDirectoryName();
    const QDir dir(parent);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        if (!match.hasMatch())
            continue;
#ifndef Q_OS_WIN
        if (entry.ownerId() != ::getuid())
            continue;
#endif
        const qint64 owner = match.captured(1).toLongLong();
        if (owner != CurrentProcessID() && !IsProcessRunning(owner))
            DeleteDirectoryTree(entry.filePath());
    }
}

// Creates a new working directory inside parent (and parent with its missing
// parents); only this user may enter it, as the system's temporary folder is
// shared. Returns the new folder with a trailing separator, or empty.
QString CreatePrivateFolder(const QString &parent)
{
    if (parent.isEmpty() || !QDir().mkpath(parent))
        return QString();
    RemoveAbandonedFolders(parent);
    const QString name = FolderPrefix + QString::number(CurrentProcessID()) + '-' + NewGUIDText();
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    // mkdir fails when the folder exists already, so it is ours alone.
    if (!QDir(parent).mkdir(name, ownerOnly))
        return QString();
    return AddBackslash(AddBackslash(parent) + name);
}

} // namespace

QString ProgramFolder()
{
    return g_programFolder;
}

QString WorkingDirectory()
{
    return g_workingDirectory;
}

TWorkingDirectoryScope::TWorkingDirectoryScope(const TErrorReporter &reportError,
                                               const QString &programFolder)
{
    const QString folder = programFolder.isEmpty() && QCoreApplication::instance()
                               ? QCoreApplication::applicationDirPath()
                               : programFolder;
    g_programFolder = folder.isEmpty() ? folder : AddBackslash(folder);

    // The fallback beside the program is shared by every running instance,
    // so each process still takes a folder of its own inside it.
    g_workingDirectory = CreatePrivateFolder(ShellFolder(sfTemporary));
    if (g_workingDirectory.isEmpty() && !g_programFolder.isEmpty())
        g_workingDirectory = CreatePrivateFolder(g_programFolder + QStringLiteral("Temp"));
    if (g_workingDirectory.isEmpty() && reportError)
        reportError(QStringLiteral("Folivant hasn't been able to create the required temporary "
                                   "directories on your system."),
                    QStringLiteral("Initialization error"));
}

TWorkingDirectoryScope::~TWorkingDirectoryScope()
{
    if (!g_workingDirectory.isEmpty())
        DeleteDirectoryTree(g_workingDirectory);
    g_workingDirectory.clear();
    g_programFolder.clear();
}

#include "util/u_workdir.h"

#include "util/u_utils.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString g_programFolder;
QString g_workingDirectory;

// Creates a new folder named by a GUID inside parent (and parent with its
// missing parents); only this user may enter it, as the system's temporary
// folder is shared. Returns the new folder with a trailing separator, or empty.
QString CreatePrivateFolder(const QString &parent)
{
    if (parent.isEmpty() || !QDir().mkpath(parent))
        return QString();
    const QString name = NewGUIDText();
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

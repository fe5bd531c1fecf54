#include "util/u_replacefile.h"

#include "util/u_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Makes sure the data of Path have reached the disk before it replaces
// another file, so a crash cannot leave an empty file behind.
void FlushToDisk(const QString &path)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

// Gives Source the permissions, owner and group of Target when Target exists.
// Each is taken over as far as the system lets this process; the rest stays.
void TakeOverPermissions(const QString &source, const QString &target)
{
#ifndef Q_OS_WIN
    struct stat old;
    if (::stat(QFile::encodeName(target).constData(), &old) != 0)
        return;
    const QByteArray path = QFile::encodeName(source);
    // Owner and group first: changing them may clear set-id bits.
    if (::chown(path.constData(), old.st_uid, old.st_gid) != 0)
        (void)::chown(path.constData(), uid_t(-1), old.st_gid);
    (void)::chmod(path.constData(), old.st_mode & 07777);
#else
    const QFileInfo old(target);
    if (old.exists())
        QFile::setPermissions(source, old.permissions());
#endif
}

} // namespace

void ReplaceFile(const QString &source, const QString &target)
{
    TakeOverPermissions(source, target);
    FlushToDisk(source);
#ifdef Q_OS_WIN
    if (!MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(source).utf16()),
                     reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw EInOutError(QStringLiteral("replace"), target,
                          QStringLiteral("system error %1").arg(GetLastError()));
#else
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        throw EInOutError(QStringLiteral("replace"), target,
                          QString::fromLocal8Bit(std::strerror(errno)));
#endif
}

bool PlaceFileIfAbsent(const QString &source, const QString &target)
{
    // Not QFile::rename: when the target exists it copies over it instead.
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(source).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()),
                       MOVEFILE_WRITE_THROUGH);
#else
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    // A hard link is never made over an existing file, on any file system
    // that has links; the few without them may still move without replacing.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
#else
    return false;
#endif
#endif
}

void CopyFileOver(const QString &source, const QString &target)
{
    const QString copy =
        AddBackslash(QFileInfo(target).absolutePath()) + NewGUIDText() + QStringLiteral(".tmp");
    QFile file(source);
    if (!file.copy(copy))
        throw EInOutError(QStringLiteral("replace"), target, file.errorString());
    try {
        ReplaceFile(copy, target);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
}

QString LinkedFile(const QString &path)
{
    // Systems give up after 40 links in a row; so does this.
    QString file = path;
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(file);
        if (!info.isSymbolicLink())
            return file;
        file = info.symLinkTarget();
    }
    return file;
}

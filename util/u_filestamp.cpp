/*
 * Fills a TFileStamp from the file's metadata, so that two stamps taken at different times compare
 * equal only while nothing has changed the file. On Windows it uses QFileInfo, with the birth time
 * as the identity and the device left at zero. Elsewhere stat supplies nanosecond times, the
 * device and the inode.
 */
#include "util/u_filestamp.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

TFileStamp FileStamp(const QString &path)
{
    TFileStamp stamp;
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    // Milliseconds times 1,000,000 give nanoseconds, matching the stat path.
    stamp.modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
    // A new file put in place by renaming was born at another time.
    stamp.id = quint64(info.birthTime().toMSecsSinceEpoch());
#else
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(status.st_size);
#ifdef Q_OS_DARWIN
    const timespec &modified = status.st_mtimespec;
#else
    const timespec &modified = status.st_mtim;
#endif
    stamp.modified = qint64(modified.tv_sec) * 1000000000 + modified.tv_nsec;
    stamp.device = quint64(status.st_dev);
    stamp.id = quint64(status.st_ino);
#endif
    return stamp;
}

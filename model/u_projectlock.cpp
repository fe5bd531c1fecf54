#include "model/u_projectlock.h"

#include "util/u_processid.h"
#include "util/u_replacefile.h"
#include "util/u_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace {

const QByteArray Signature = "Folivant lock";

TLockOwner ThisProcess()
{
    TLockOwner owner;
    owner.user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    if (owner.user.isEmpty())
        owner.user = QDir::home().dirName();
    owner.host = QSysInfo::machineHostName();
    owner.process = CurrentProcessID();
    owner.since = QDateTime::currentDateTimeUtc();
    return owner;
}

QByteArray LockText(const TLockOwner &owner)
{
    return Signature + "\nUser=" + owner.user.toUtf8() + "\nHost=" + owner.host.toUtf8() +
           "\nProcess=" + QByteArray::number(owner.process) +
           "\nTime=" + owner.since.toString(Qt::ISODate).toUtf8() + '\n';
}

// The owner a lock file names; none when it names nobody readable (a
// damaged or foreign file counts as stale).
std::optional<TLockOwner> ReadLock(const QString &lockFile)
{
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    if (lines.isEmpty() || lines.first() != Signature)
        return std::nullopt;
    TLockOwner owner;
    for (const QByteArray &line : lines) {
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (key == "User")
            owner.user = value;
        else if (key == "Host")
            owner.host = value;
        else if (key == "Process")
            owner.process = value.toLongLong();
        else if (key == "Time")
            owner.since = QDateTime::fromString(value, Qt::ISODate);
    }
    if (owner.process <= 0 || owner.host.isEmpty())
        return std::nullopt;
    return owner;
}

bool IsThisProcess(const TLockOwner &owner)
{
    return owner.host == QSysInfo::machineHostName() && owner.process == CurrentProcessID();
}

// A process of this machine that no longer runs holds nothing; one of another
// machine cannot be asked, so its lock holds.
bool IsStale(const TLockOwner &owner)
{
    return owner.host == QSysInfo::machineHostName() && !IsProcessRunning(owner.process);
}

} // namespace

QString TLockOwner::Description() const
{
    return QStringLiteral("%1 on %2 (process %3) since %4")
        .arg(user.isEmpty() ? QStringLiteral("someone") : user, host)
        .arg(process)
        .arg(since.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString TProjectLock::LockFileOf(const QString &path)
{
    const QFileInfo info(path);
    return AddBackslash(info.absolutePath()) + QStringLiteral(".~lock.") + info.fileName() + '#';
}

std::optional<TLockOwner> TProjectLock::Acquire(const QString &path)
{
    const QString lockFile = LockFileOf(path);
    if (m_lockFile == lockFile)
        return std::nullopt;
    Release();

    // The lock is written whole beside its place, then put there in one step:
    // nobody ever reads half a lock.
    const QString written = lockFile + '.' + NewGUIDText();
    {
        QFile file(written);
        const QByteArray text = LockText(ThisProcess());
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(text) != text.size() || !file.flush()) {
            file.remove();
            return std::nullopt;
        }
    }
    if (PlaceFileIfAbsent(written, lockFile)) {
        m_lockFile = lockFile;
        return std::nullopt;
    }
    const std::optional<TLockOwner> holder = ReadLock(lockFile);
    if (holder && !IsThisProcess(*holder) && !IsStale(*holder)) {
        QFile::remove(written);
        return holder;
    }
    // A stale lock, or this process's: replaced in one step. Of two
    // processes taking over at once the last one holds it, and the other one
    // mostly sees so; should both believe they hold it, the check for a file
    // changed on disk still stops a save from overwriting the other's.
    try {
        ReplaceFile(written, lockFile);
    } catch (const EInOutError &) {
        QFile::remove(written);
        return std::nullopt;
    }
    const std::optional<TLockOwner> now = ReadLock(lockFile);
    if (now && !IsThisProcess(*now))
        return now;
    m_lockFile = lockFile;
    return std::nullopt;
}

void TProjectLock::Release()
{
    if (m_lockFile.isEmpty())
        return;
    const std::optional<TLockOwner> holder = ReadLock(m_lockFile);
    if (holder && IsThisProcess(*holder))
        QFile::remove(m_lockFile);
    m_lockFile.clear();
}

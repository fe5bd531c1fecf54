// The lock beside an open project, as office suites keep one: a small file
// ".~lock.<project file name>#" in the project's folder naming the user, the
// machine, the process and the time of the program that has the project
// open. Another program that wants to change the project sees it; a lock
// whose process no longer runs on this machine (the program was killed) is
// stale and taken over.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Who holds a lock.
struct TLockOwner
{
    QString user;
    QString host;
    qint64 process = 0;
    QDateTime since;

    // "alice on box (process 1234) since 2024-05-01 12:00"
    QString Description() const;
};

class TProjectLock
{
public:
    TProjectLock() = default;
    ~TProjectLock() { Release(); }
    TProjectLock(const TProjectLock &) = delete;
    TProjectLock &operator=(const TProjectLock &) = delete;

    // The lock file of the project file at Path.
    static QString LockFileOf(const QString &path);

    // Takes the lock of the project file at Path for this process, taking over
    // a stale one; a lock this process holds already stays. When a process
    // that still runs (or runs on another machine) holds it, nothing is
    // taken and that owner is returned. Where no lock file can be written
    // (a folder of others, read-only media) the project goes unlocked.
    std::optional<TLockOwner> Acquire(const QString &path);
    // Removes the lock file when it is still this process's.
    void Release();
    // True when this process holds a lock.
    bool Held() const { return !m_lockFile.isEmpty(); }

private:
    QString m_lockFile;
};

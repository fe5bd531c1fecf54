/*
 * Gives this process's id and tests whether an id still names a live process: the Windows API on
 * Windows, kill with signal 0 elsewhere. Neither test affects the other process.
 */
#include "util/u_processid.h"

#include <limits>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

qint64 CurrentProcessID()
{
#ifdef Q_OS_WIN
    return qint64(GetCurrentProcessId());
#else
    return qint64(getpid());
#endif
}

bool IsProcessRunning(qint64 id)
{
    if (id <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(id));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    if (id > qint64(std::numeric_limits<pid_t>::max()))
        return false;
    // Signal 0 only asks whether the process could be signalled.
    return ::kill(pid_t(id), 0) == 0 || errno == EPERM;
#endif
}

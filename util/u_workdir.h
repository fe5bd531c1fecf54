// The program's folder and its working directory: a private temporary folder
// per process where project archives are unpacked and help projects written.
#pragma once

#include <QString>

#include <functional>

// The folder of the program file with a trailing separator; empty outside a
// TWorkingDirectoryScope.
QString ProgramFolder();

// This process's working directory with a trailing separator; empty outside a
// TWorkingDirectoryScope or when no folder could be created.
QString WorkingDirectory();

// Shows a message to the user (text, caption). The core library has no
// widgets, so the program passes its message box in.
using TErrorReporter = std::function<void(const QString &text, const QString &caption)>;

// Sets ProgramFolder and creates the working directory for the life of the
// object: a new folder "Folivant-" + process id + "-" + GUID in the system's
// temporary folder, or, when that fails, in the "Temp" folder beside the
// program. Working directories that processes which no longer run left there
// are removed first. When both fail the reporter tells the user and the
// program goes on without one. The destructor deletes the working directory
// with its content and clears both values. One scope at a time: main() holds
// it for the whole run.
class TWorkingDirectoryScope
{
public:
    // programFolder: the program file's folder; empty means the running
    // application's.
    explicit TWorkingDirectoryScope(const TErrorReporter &reportError,
                                    const QString &programFolder = QString());
    ~TWorkingDirectoryScope();

    TWorkingDirectoryScope(const TWorkingDirectoryScope &) = delete;
    TWorkingDirectoryScope &operator=(const TWorkingDirectoryScope &) = delete;
};

/*
 * Starts an external program through QProcess and blocks until it has ended, then hands back its
 * merged output with blank lines collapsed. RunAtLowestPriority only installs hooks that Qt
 * applies while start() creates the child, so it has to be called before start(). The result is
 * true only for a normal exit with the expected code.
 */
#include "util/u_process.h"

#include "util/u_utils.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/resource.h>
#endif

namespace {

void RunAtLowestPriority(QProcess &process)
{
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        // IDLE_PRIORITY_CLASS gives the child the lowest Windows priority class; CREATE_NO_WINDOW
        // keeps a console program from opening a console window.
        arguments->flags |= IDLE_PRIORITY_CLASS | CREATE_NO_WINDOW;
    });
#else
    // Runs in the child between fork and exec: a plain system call only.
    process.setChildProcessModifier([] { setpriority(PRIO_PROCESS, 0, 19); });
#endif
}

} // namespace

bool RunAndCapture(const QString &folder, const QString &program, const QStringList &arguments,
                   int expectedExitCode, QString &output)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    // Merged, standard error arrives through readAllStandardOutput in the order it was written.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Nothing to read: a program that asks for input must not wait forever.
    process.setStandardInputFile(QProcess::nullDevice());
    RunAtLowestPriority(process);

    process.start();
    bool success = false;
    // A timeout of -1 never expires, so this fails only when the program cannot be started at all,
    // for example when it is missing.
    if (!process.waitForStarted(-1)) {
        output = QStringLiteral("System Error: %1").arg(process.errorString());
    } else {
        process.waitForFinished(-1);
        output = QString::fromLocal8Bit(process.readAllStandardOutput());
        // A crash ends with CrashExit and counts as failure whatever its exit code is.
        success =
            process.exitStatus() == QProcess::NormalExit && process.exitCode() == expectedExitCode;
    }
    output = CollapseBlankLines(output);
    return success;
}

// Folivant's entry point: the command line first, then the application, the
// working directory and the main window, whose start-up dispatch decides
// what the run does.
#include "shell/f_main.h"
#include "shell/u_cmdline.h"
#include "shell/u_cmdlinecompile.h"
#include "shell/u_dialogs.h"
#include "shell/u_platform.h"
#include "shell/u_version.h"
#include "util/u_termination.h"
#include "util/u_workdir.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    // The help screen and the version line are all such a request gets: it
    // ends the run before any window exists and before the configuration is
    // touched. "/h" ends with 1 as it always has, "--help" with 0 as the
    // platform's programs do.
    InitCmdOptions(CommandLineParameters(argc, argv));
    const TCmdOptions &options = CmdOptions();
    if (options.ShowHelp() || options.LongHelp()) {
        TCmdOptions::PrintHelp();
        return options.LongHelp() ? 0 : 1;
    }
    if (options.ShowVersion()) {
        TCmdOptions::PrintVersion();
        return 0;
    }

    ChooseDisplayPlatform();
    // Quiet while it is not known whether anyone sees the window.
    QuietQtMessages(true);
    QApplication application(argc, argv);
    const bool display = HasDisplay();
    const bool unattended = options.Compile() || !display;
    QuietQtMessages(unattended);
    QApplication::setApplicationName(QStringLiteral("Folivant"));
    QApplication::setApplicationDisplayName(QStringLiteral("Folivant"));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral(FOLIVANT_APP_ID));
    // Asked to end (kill, Ctrl+C, a closed terminal), the program ends as it
    // does after its last window: what it made goes with it (the working
    // directory, from here on), and a save that runs is finished first.
    // Unsaved edits are dropped: nobody is there to answer a question.
    int endRequested = 0;
    const TTerminationSignals endOnRequest([&](int signal) {
        endRequested = 128 + signal;
        QApplication::exit(endRequested);
    });

    // The working directory lives until the window is gone. A compile from
    // the command line, or a run without a display, has nobody to click a
    // message box away.
    const std::unique_ptr<TUserDialogs> dialogs =
        unattended ? std::make_unique<TUnattendedDialogs>() : std::make_unique<TUserDialogs>();
    const TWorkingDirectoryScope workingDirectory([&](const QString &text, const QString &caption) {
        dialogs->Tell(nullptr, QMessageBox::Critical, caption, text);
    });
    Tform_main mainWindow;
    // Nobody could see the window, let alone close it. A request to end
    // that came meanwhile is heard all the same.
    if (!options.Compile() && !display) {
        const int exitCode = OpenWithoutDisplay(mainWindow, options);
        QCoreApplication::processEvents();
        return endRequested != 0 ? endRequested : exitCode;
    }
    mainWindow.ShowPlaced();
    return QApplication::exec();
}

// Folivant's entry point: the command line first, then the application, the
// working directory and the main window, whose start-up dispatch decides
// what the run does.
#include "shell/f_main.h"
#include "shell/u_cmdline.h"
#include "shell/u_dialogs.h"
#include "shell/u_platform.h"
#include "shell/u_version.h"
#include "util/u_termination.h"
#include "util/u_workdir.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    // The help screen is all a help request gets: it ends the run before any
    // window exists and before the configuration is touched.
    InitCmdOptions(CommandLineParameters(argc, argv));
    if (CmdOptions().ShowHelp()) {
        TCmdOptions::PrintHelp();
        return 1;
    }

    ChooseDisplayPlatform();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Folivant"));
    QApplication::setApplicationDisplayName(QStringLiteral("Folivant"));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    // Asked to end (kill, Ctrl+C, a closed terminal), the program ends as it
    // does after its last window: what it made goes with it (the working
    // directory, from here on), and a save that runs is finished first.
    // Unsaved edits are dropped: nobody is there to answer a question.
    const TTerminationSignals endOnRequest([](int signal) { QApplication::exit(128 + signal); });

    // The working directory lives until the window is gone. A compile from
    // the command line has nobody to click a message box away.
    const std::unique_ptr<TUserDialogs> dialogs = CmdOptions().Compile()
                                                      ? std::make_unique<TUnattendedDialogs>()
                                                      : std::make_unique<TUserDialogs>();
    const TWorkingDirectoryScope workingDirectory([&](const QString &text, const QString &caption) {
        dialogs->Tell(nullptr, QMessageBox::Critical, caption, text);
    });
    Tform_main mainWindow;
    mainWindow.ShowPlaced();
    return QApplication::exec();
}

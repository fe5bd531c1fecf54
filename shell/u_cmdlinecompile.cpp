#include "shell/u_cmdlinecompile.h"

#include "export/u_projectcheck.h"
#include "model/u_project.h"
#include "model/u_variables.h"
#include "shell/f_export.h"
#include "shell/f_main.h"
#include "shell/u_cmdline.h"
#include "shell/u_consolestatus.h"
#include "shell/u_dialogs.h"
#include "shell/u_outputlogview.h"

#include <QCheckBox>

namespace {

// Keeps the console's status line on the run's step and how far it has come
// ("Generating HTML Files: page 3 of 40"); the report line at the end takes
// its place.
void FollowOnConsole(TOutputLogView &log)
{
    auto step = std::make_shared<QString>();
    QObject::connect(&log, &TOutputLogView::StepStarted, &log, [step](const QString &heading) {
        *step = heading;
        ShowConsoleStatus(heading);
    });
    QObject::connect(&log, &TOutputLogView::ProgressShown, &log, [step](const QString &text) {
        ShowConsoleStatus(*step + QStringLiteral(": ") + text);
    });
}

} // namespace

void CompileFromCommandLine(Tform_main &window, const TCmdOptions &options)
{
    window.SetUserDialogs(std::make_unique<TUnattendedDialogs>());
    TUserDialogs &dialogs = window.UserDialogs();
    if (options.InputFile().isEmpty()) {
        TCmdOptions::Report(QStringLiteral("Command line error: Input file doesn't exist"), 1);
        return;
    }
    try {
        // A compile only reads the project; saving back needs it for editing,
        // and fails when another program has it open.
        window.OpenProjectFile(options.InputFile(),
                               options.SaveBack() ? TOpenMode::Edit : TOpenMode::ReadOnly);
    } catch (const std::exception &error) {
        dialogs.TellFailure(&window, error);
        TCmdOptions::Report(QStringLiteral("Error: Unable to open the specified input file"), 1);
        return;
    }

    bool succeeded = false;
    try {
        ApplyCommandLineSettings(*window.Project(), options);
        Tform_export dialog(&window, window.Config(), dialogs);
        dialog.SetProject(window.Project());
        FollowOnConsole(*dialog.rvOutput);
        dialog.cbHtmlPurge->setChecked(options.PurgeHtml());
        dialog.show();
        dialog.LoadSettings();
        // The dialog shows an error an export raises, and the run fails.
        dialog.bGenerateClick();
        succeeded = !dialog.GenerationFailed();
        // Each problem on a line of its own, for editors and build servers.
        for (const TProjectProblem &problem : dialog.Problems())
            WriteToStandardError(ProblemLine(options.InputFile(), problem));
        // Nobody saw the log: a failed run leaves it where the build
        // server's report keeps it.
        if (!succeeded)
            dialogs.Tell(&window, QMessageBox::Warning, dialog.windowTitle(),
                         QStringLiteral("The compile run's log:"),
                         dialog.rvOutput->Text().split(u'\n'));
    } catch (const std::exception &error) {
        dialogs.TellFailure(&window, error);
    }
    if (succeeded)
        TCmdOptions::Report(QStringLiteral("Success: The file has succesfully been compiled"), 0);
    else
        TCmdOptions::Report(QStringLiteral("Error: An error occured while compiling the file %1")
                                .arg(options.InputFile()),
                            1);
}

int OpenWithoutDisplay(Tform_main &window, const TCmdOptions &options)
{
    window.SetUserDialogs(std::make_unique<TUnattendedDialogs>());
    if (!options.InputFile().isEmpty()) {
        try {
            window.OpenProjectFile(options.InputFile());
            ApplyCommandLineSettings(*window.Project(), options);
        } catch (const std::exception &error) {
            window.UserDialogs().TellFailure(&window, error);
        }
    }
    WriteToStandardError(QStringLiteral("Folivant: there is no display to show the window on "
                                        "(compile from the command line with /c)"));
    return 1;
}

void ApplyCommandLineSettings(TProject &project, const TCmdOptions &options)
{
    if (const std::optional<bool> chm = options.ChmFlag())
        project.SetDoExportChm(*chm);
    if (const std::optional<bool> html = options.HtmlFlag())
        project.SetDoExportHtml(*html);
    if (!options.ChmOutput().isEmpty())
        project.SetExportedFileChm(options.ChmOutput());
    if (!options.HtmlOutput().isEmpty())
        project.SetExportedFileHtml(options.HtmlOutput());
    TFVTVariables &variables = *project.ProjectNode()->Variables();
    for (qsizetype i = 0; i < options.VariableNames().size(); ++i) {
        const QString &name = options.VariableNames()[i];
        const QString &value = options.VariableValues()[i];
        if (!variables.WriteValue(name, value))
            variables.Add(name, value);
    }
    if (options.SaveBack()) {
        // Saving happens even when the overrides changed nothing.
        project.MarkModified();
        project.Save();
    }
}

// The compile run: checks the project, runs the compiled-help and the HTML
// site exporters the author asked for, stores the settings used in the
// project and ends the log with the verdict and links to the results. The
// compile dialog and the command line both run it; it knows the dialog only
// through the output log and a refresh callback.
#pragma once

#include "export/u_projectcheck.h"
#include "model/u_project.h"

#include <functional>
#include <vector>

class TOutputLog;

// What the author chose in the compile dialog: which outputs, where (as
// typed; a relative path is taken from the project's folder) and whether the
// site's "files" folder is emptied first.
struct TCompileSettings
{
    bool chm = true;
    QString chmPath;
    bool html = true;
    QString htmlPath;
    bool purgeHtml = false;
    // A project check that finds problems fails the run before any export.
    bool warningsAsErrors = false;
};

// The output file proposed for Extension ("chm" or ".chm"): the project file
// with that extension, or for a project never saved, the project's title in
// the user's documents folder.
QString DefaultOutputFile(const TProject *project, QString extension);

// The settings the project was last compiled with, the default files filling
// in where it names none. Without a project: both outputs to the defaults.
TCompileSettings ProjectCompileSettings(const TProject *project);

// Path as a full path, a relative one taken from the project file's folder
// (the program's folder for a project never saved).
QString ExpandOutputPath(const TProject *project, const QString &path);

// The two exporters a run uses; each writes into the run's log.
struct TCompileExporters
{
    TExporterRun chm;
    TExporterRun html;
};

struct TCompileResult
{
    bool failed = false;
    // What the project check found.
    std::vector<TProjectProblem> problems;
};

// Runs the compile for Project (none: the run fails at once) with Settings
// and writes its course into Log; RefreshLog is called whenever the log
// should be shown as it is so far. An error raised by an exporter ends the
// run there and reaches the caller.
TCompileResult RunCompile(TProject *project, const TCompileSettings &settings,
                          const TCompileExporters &exporters, TOutputLog &log,
                          const std::function<void()> &refreshLog);

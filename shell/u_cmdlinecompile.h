// The runs nobody watches. The compile a command line asks for
// ("Project.fvt /c ..."): open the project, apply the command line's
// settings, run the compile dialog's generate step and end with a one-line
// report and an exit code. And a run on a machine without a display, whose
// window nobody could see or close. Messages go to standard error and no
// question waits.
#pragma once

class TCmdOptions;
class TProject;
class Tform_main;

void CompileFromCommandLine(Tform_main &window, const TCmdOptions &options);

// A run without "/c" where there is no display: opens the project and applies
// the command line's settings (saving them back for "/s") as a run with a
// display would, then says on standard error that the window cannot be shown.
// Returns the run's exit code, 1: what was asked for (the window) did not
// happen, and a build server must not wait for it.
int OpenWithoutDisplay(Tform_main &window, const TCmdOptions &options);

// Applies the command line's export switches, output paths and variables to
// Project, and saves it back when the command line asks for it.
void ApplyCommandLineSettings(TProject &project, const TCmdOptions &options);

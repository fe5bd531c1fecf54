// The compile a command line asks for ("Project.fvt /c ..."): open the
// project, apply the command line's settings, run the compile dialog's
// generate step and end with a one-line report and an exit code. Nobody
// watches such a run: messages go to standard error and no question waits.
#pragma once

class TCmdOptions;
class TProject;
class Tform_main;

void CompileFromCommandLine(Tform_main &window, const TCmdOptions &options);

// Applies the command line's export switches, output paths and variables to
// Project, and saves it back when the command line asks for it.
void ApplyCommandLineSettings(TProject &project, const TCmdOptions &options);

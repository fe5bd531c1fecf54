// Running an external program (the help compiler) and capturing its report.
#pragma once

#include <QString>
#include <QStringList>

// Runs program with the arguments, passed to it as they are (no shell sees
// them, so blanks and quotes in paths stay harmless), started in folder, at
// the lowest priority and without a visible window. Waits without time limit.
// Output receives what the program wrote, standard output and standard error
// as they came, with blank lines collapsed: a compiler's banner and its crash
// traces belong in its report, not on the console of a command-line run
// (which shows the report when the run fails). True when the program ended
// normally with expectedExitCode. When it cannot be started, output is
// "System Error: " followed by the system's message and the result is false.
bool RunAndCapture(const QString &folder, const QString &program, const QStringList &arguments,
                   int expectedExitCode, QString &output);

// A status line on standard error that a long command-line run keeps
// rewriting with what it is doing ("Generating HTML Files: page 3 of 40").
// Only on a terminal: where standard error goes to a file or a pipe (a build
// log), nothing is written at all.
#pragma once

#include <QString>

// Shows Text as the status line, in place of the one shown before; cut to
// the terminal's width so the line never wraps.
void ShowConsoleStatus(const QString &text);

// Takes the status line away, leaving the cursor at the start of its empty
// line.
void ClearConsoleStatus();

// Writes Bytes to standard error above the status line, which is shown
// again below them.
void WriteAboveConsoleStatus(const QByteArray &bytes);

// Process ids: this process's, and whether another process still runs.
// Files that a process leaves behind (its working directory, its lock on a
// project) carry its id, so a later run can tell a live owner from a dead one.
#pragma once

#include <QtGlobal>

qint64 CurrentProcessID();

// True when a process with this id runs on this machine (or cannot be told
// apart from one that does: a process of another user counts as running).
bool IsProcessRunning(qint64 id);

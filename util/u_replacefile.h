// Replacing a file in one step: whoever opens it, and whatever happens in
// between, finds either the old file or the complete new one, never a missing
// or half-written file.
#pragma once

#include <QString>

// Moves Source over Target after Source's data have reached the disk. Both
// must lie on one file system (the same folder is best). Throws EInOutError
// naming Target; Source stays where it was then.
void ReplaceFile(const QString &source, const QString &target);

// Copies Source over Target: first into a new file beside Target, then
// ReplaceFile. Throws EInOutError naming Target, which stays as it was.
void CopyFileOver(const QString &source, const QString &target);

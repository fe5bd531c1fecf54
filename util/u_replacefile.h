// Replacing a file in one step: whoever opens it, and whatever happens in
// between, finds either the old file or the complete new one, never a missing
// or half-written file.
#pragma once

#include <QString>

// Moves Source over Target after Source's data have reached the disk. Both
// must lie on one file system (the same folder is best). The new Target keeps
// the old one's permissions, and its owner and group where the system allows
// (so saving never makes a private file readable to others). Throws
// EInOutError naming Target; Source stays where it was then.
void ReplaceFile(const QString &source, const QString &target);

// Moves Source to Target only when no file is at Target, in one step:
// of several processes placing a file there at once, exactly one succeeds.
// False when Target exists or the move fails; Source then stays.
bool PlaceFileIfAbsent(const QString &source, const QString &target);

// The file Path names once symbolic links are followed (a chain of them, or
// one that names a file not there yet); Path itself when it is no link.
// Replacing a link would leave the file it names unchanged.
QString LinkedFile(const QString &path);

// Copies Source over Target: first into a new file beside Target, then
// ReplaceFile. Throws EInOutError naming Target, which stays as it was.
void CopyFileOver(const QString &source, const QString &target);

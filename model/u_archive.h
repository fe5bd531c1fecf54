// The zip archive of a project file: a folder packed into an archive and an
// archive unpacked into a folder, on libzip.
#pragma once

#include "util/u_error.h"

#include <QString>
#include <QStringList>

// The archive could not be read or written. The message names the file and
// the reason and is shown to the user as it is.
class EArchiveError : public EFolivantError
{
public:
    using EFolivantError::EFolivantError;
};

// The comment every project archive carries.
QString ProjectArchiveComment();

// Writes a new archive at Path holding every file below Folder (sub-folders
// included) under its path relative to Folder, deflated. Path must not exist
// yet; on failure nothing is left there.
void ZipDirectory(const QString &folder, const QString &path, const QString &comment);

// Writes the archive of Folder to a temporary file beside Target (".~",
// Target's name, a dot, a GUID and ".zip"), then moves it over Target in one
// step, so Target is either the old file or the new archive whatever happens.
// On failure the temporary file is removed.
void ReplaceWithArchive(const QString &folder, const QString &target, const QString &comment);

// Removes the temporary archives of Target that saves cut short left beside
// it (the process was killed, the machine went down).
void RemoveLeftoverArchives(const QString &target);

// True when an archive member of this name may be written below a folder on
// any system: a relative path without ".." segments, drive letters, stream
// names, control characters or characters Windows refuses in file names, and
// no longer than file systems take (255 bytes a segment in UTF-8, 1024 in
// all).
bool IsSafeMemberName(const QString &name);

// Unpacks every member of the archive at Path into Folder, creating
// sub-folders, through one buffer of fixed size. A member whose path would
// leave Folder, a link, or a member that cannot be read is left out; the
// result lists one message per member left out, with its reason. Raises
// EArchiveError, naming the file and the reason, when the file is not a
// readable archive, or when its members claim or turn out to unpack to more
// than a project holds (2 GiB in all) or to more than 100 times the
// archive's size (once over 16 MiB): the signs of a zip bomb.
QStringList ExtractArchive(const QString &path, const QString &folder);

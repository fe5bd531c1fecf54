// The zip archive of a project file, on libzip and zlib: an archive read into
// memory member by member and written from memory, a folder packed into an
// archive and an archive unpacked into a folder, and the project file
// replaced by a new archive in one step.
#pragma once

#include "util/u_error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The archive could not be read or written. The message names the file and
// the reason and is shown to the user as it is.
class EArchiveError : public EFolivantError
{
public:
    using EFolivantError::EFolivantError;
};

// One member of an archive, in memory.
struct TArchiveMember
{
    // The member's path inside the archive, "/" between folders, as
    // NormalizedMemberName gives it.
    QString Name;
    QByteArray Bytes;
    // Bytes deflated as the archive stores them, and their CRC-32: a member
    // read from an archive keeps them, so that it can be written again
    // without packing it anew. Empty while not known.
    QByteArray Deflated;
    quint32 Crc = 0;
};

// What an archive held: its file members in archive order, the names of its
// folder members, and one message per member left out.
struct TArchiveContents
{
    QList<TArchiveMember> Members;
    QStringList Folders;
    QStringList Problems;
};

// The comment every project archive carries.
QString ProjectArchiveComment();

// The name of a member as it is looked up and stored: "\" as "/", and "."
// segments and doubled separators taken out.
QString NormalizedMemberName(const QString &name);

// True when an archive member of this name may be written below a folder on
// any system: a relative path without ".." segments, drive letters, stream
// names, control characters or characters Windows refuses in file names, and
// no longer than file systems take (255 bytes a segment in UTF-8, 1024 in
// all).
bool IsSafeMemberName(const QString &name);

// Reads every member of the archive at Path into memory, unpacking on
// Threads threads (0: one per core). A member whose path would leave a
// folder it is unpacked into, a link, or a member that cannot be read is
// left out; Problems says why, one message per member. Raises EArchiveError,
// naming the file and the reason, when the file is not a readable archive,
// or when its members claim or turn out to unpack to more than a project
// holds (2 GiB in all) or to more than 100 times the archive's size (once
// over 16 MiB): the signs of a zip bomb.
TArchiveContents ReadArchive(const QString &path, int threads = 0);

// Writes a new archive at Path holding Members in their order. Members not
// packed yet are deflated first, on Threads threads (0: one per core), and
// keep what they were packed to; the others are stored as they are packed.
// Path must not exist yet; on failure nothing is left there.
void WriteArchive(const QString &path, QList<TArchiveMember> &members, const QString &comment,
                  int threads = 0);

// Writes an archive with Write (given the temporary path to write) into a
// temporary file beside Target (".~", Target's name, a dot, a GUID and
// ".zip"), then moves it over Target in one step, so Target is either the
// old file or the new archive whatever happens. On failure the temporary
// file is removed.
void ReplaceWith(const QString &target, const std::function<void(const QString &path)> &write);

// Removes the temporary archives of Target that saves cut short left beside
// it (the process was killed, the machine went down).
void RemoveLeftoverArchives(const QString &target);

// Writes a new archive at Path holding every file below Folder (sub-folders
// included) under its path relative to Folder, deflated. Path must not exist
// yet; on failure nothing is left there.
void ZipDirectory(const QString &folder, const QString &path, const QString &comment);

// ZipDirectory into a temporary file that then replaces Target (ReplaceWith).
void ReplaceWithArchive(const QString &folder, const QString &target, const QString &comment);

// Unpacks the archive at Path into Folder, creating sub-folders, as
// ReadArchive reads it; returns the messages about the members left out.
QStringList ExtractArchive(const QString &path, const QString &folder);

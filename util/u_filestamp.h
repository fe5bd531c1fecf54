// A file as it stands on disk at one moment. Anyone who writes the file, or
// replaces it with another, changes its stamp: a program that read a file
// can tell before it writes it back whether somebody saved it meanwhile.
#pragma once

#include <QString>

struct TFileStamp
{
    bool exists = false;
    qint64 size = 0;
    // Last change of the content, in nanoseconds where the system keeps them.
    qint64 modified = 0;
    // The file itself: a file put in its place by renaming has another one.
    quint64 device = 0;
    quint64 id = 0;

    bool operator==(const TFileStamp &) const = default;
};

// The stamp of the file at Path; a missing file has the stamp of no file.
TFileStamp FileStamp(const QString &path);

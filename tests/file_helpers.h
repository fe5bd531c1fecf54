// Small file helpers shared by the tests that write and read project files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <zip.h>

#include <vector>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(QRandomGenerator::global()->generate());
    return bytes;
}

// The names in a folder, sorted.
inline QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Every file below Folder, by its path relative to Folder.
inline QMap<QString, QByteArray> FilesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadFile(path));
    }
    return files;
}

struct TCraftedMember
{
    const char *name;
    QByteArray bytes;
    zip_int32_t method = ZIP_CM_DEFLATE;
    bool link = false;
};

// An archive built member by member, names taken as they are.
inline void CraftArchive(const QString &path, const std::vector<TCraftedMember> &members)
{
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const TCraftedMember &m : members) {
        zip_source_t *source = zip_source_buffer(archive, m.bytes.constData(), m.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, m.name, source, 0);
        ASSERT_GE(index, 0) << m.name;
        zip_set_file_compression(archive, zip_uint64_t(index), m.method, 0);
        if (m.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             (0120777u) << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// The archive's bytes with the unpacked size that the member Name claims,
// in its local header and in the central directory, changed to Size, as a
// crafted archive would claim it.
inline QByteArray WithClaimedSize(QByteArray archive, const QByteArray &name, quint32 size)
{
    const auto u16 = [&archive](qsizetype at) {
        return quint16(quint8(archive[at]) | quint8(archive[at + 1]) << 8);
    };
    const auto patch = [&](const QByteArray &signature, int nameLengthAt, int nameAt, int sizeAt) {
        for (qsizetype at = archive.indexOf(signature); at >= 0;
             at = archive.indexOf(signature, at + 1)) {
            if (archive.mid(at + nameAt, u16(at + nameLengthAt)) != name)
                continue;
            for (int i = 0; i < 4; ++i)
                archive[at + sizeAt + i] = char(size >> (8 * i));
        }
    };
    patch(QByteArray("PK\x03\x04", 4), 26, 30, 22);
    patch(QByteArray("PK\x01\x02", 4), 28, 46, 24);
    return archive;
}

#ifndef Q_OS_WIN
// While it exists, files this process writes cannot grow beyond Bytes, as on
// a full disk: the write fails instead.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit m_saved{};
};
#endif

#include "model/u_archive.h"

#include "util/u_replacefile.h"
#include "util/u_utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace {

// The Unix file-type bits of a member's external attributes (upper 16 bits).
constexpr zip_uint32_t UnixTypeMask = 0170000;
constexpr zip_uint32_t UnixSymlink = 0120000;

constexpr qint64 CopyBufferSize = 64 * 1024;

// File systems take names of at most 255 bytes a folder or file (UTF-8 on
// Unix, UTF-16 units on Windows, never more than the UTF-8 bytes); a longer
// name can be read from a project but never written back. The whole path
// stays far below the systems' path limits.
constexpr qsizetype MaxNameSegmentBytes = 255;
constexpr qsizetype MaxNameBytes = 1024;

// What a project archive may unpack to. A project holds its topics' text,
// tables and pictures: no genuine one comes near 2 GiB, nor packs tighter
// than 100 to 1 (text and XML pack 3 to 10 to 1, pictures hardly at all).
// Below 16 MiB any ratio passes, as a little repeated text packs very tightly.
constexpr qint64 MaxUnpackedBytes = qint64(2) << 30;
constexpr qint64 MaxPackingRatio = 100;
constexpr qint64 RatioFreeBytes = qint64(16) << 20;

struct TZipErrorGuard
{
    zip_error_t error;
    TZipErrorGuard() { zip_error_init(&error); }
    ~TZipErrorGuard() { zip_error_fini(&error); }
    QString Text() { return QString::fromUtf8(zip_error_strerror(&error)); }
};

zip_source_t *FileSource(const QString &path, zip_error_t *error)
{
#ifdef Q_OS_WIN
    return zip_source_win32w_create(reinterpret_cast<const wchar_t *>(path.utf16()), 0, -1, error);
#else
    return zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, error);
#endif
}

// Opens the archive at Path; on failure Reason says why and none is returned.
zip_t *OpenZip(const QString &path, int flags, QString &reason)
{
    TZipErrorGuard guard;
    zip_source_t *source = FileSource(path, &guard.error);
    zip_t *archive = source ? zip_open_from_source(source, flags, &guard.error) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        reason = guard.Text();
    }
    return archive;
}

struct TZipDiscard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using TZipHandle = std::unique_ptr<zip_t, TZipDiscard>;

QString ZipText(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

// The files below Folder, as sorted relative paths with "/" separators.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    return files;
}

QString DataSize(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Why an archive of ArchiveBytes that unpacks to Unpacked bytes is refused;
// empty when it is not.
QString UnpackedSizeProblem(qint64 unpacked, qint64 archiveBytes)
{
    if (unpacked > MaxUnpackedBytes)
        return QStringLiteral("its members unpack to more than the %1 a project may hold")
            .arg(DataSize(MaxUnpackedBytes));
    if (unpacked > RatioFreeBytes && unpacked / MaxPackingRatio > archiveBytes)
        return QStringLiteral("its members unpack to %1 from %2, more than %3 times its size, "
                              "which no project does")
            .arg(DataSize(unpacked), DataSize(archiveBytes))
            .arg(MaxPackingRatio);
    return {};
}

// The unpacked size a member claims, at most a byte over the limit; -1 when
// it claims none.
qint64 ClaimedSize(zip_t *archive, zip_uint64_t index)
{
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return -1;
    return qint64(std::min<zip_uint64_t>(stat.size, MaxUnpackedBytes + 1));
}

// The bytes the members claim to unpack to, all together (once past the
// limit, the count stops).
qint64 ClaimedUnpackedBytes(zip_t *archive)
{
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && total <= MaxUnpackedBytes; ++i)
        total += std::max<qint64>(ClaimedSize(archive, zip_uint64_t(i)), 0);
    return total;
}

// Writes one member to Target through Buffer, whatever its size; an empty
// result means success. A member that unpacks to more than it claims is cut
// off there: Overrun is then set, and nothing is left at Target.
QString ExtractMember(zip_t *archive, zip_uint64_t index, const QString &target, QByteArray &buffer,
                      bool &overrun)
{
    const qint64 claimed = ClaimedSize(archive, index);
    qint64 written = 0;
    zip_file_t *member = zip_fopen_index(archive, index, 0);
    if (!member)
        return ZipText(archive);
    QFile out(target);
    QString problem;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        problem = out.errorString();
    } else {
        for (;;) {
            const zip_int64_t count = zip_fread(member, buffer.data(), zip_uint64_t(buffer.size()));
            if (count < 0) {
                problem = QString::fromUtf8(zip_file_strerror(member));
                break;
            }
            if (count == 0)
                break;
            written += count;
            if (claimed < 0 || written > claimed) {
                overrun = true;
                problem = QStringLiteral("unpacks to more than the %1 it claims")
                              .arg(DataSize(std::max<qint64>(claimed, 0)));
                break;
            }
            if (out.write(buffer.constData(), count) != count) {
                problem = out.errorString();
                break;
            }
        }
        out.close();
    }
    zip_fclose(member);
    if (!problem.isEmpty())
        QFile::remove(target);
    return problem;
}

bool IsLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    return zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
           system == ZIP_OPSYS_UNIX && ((attributes >> 16) & UnixTypeMask) == UnixSymlink;
}

// Why a member of this name may not be written below a folder on every
// system; empty when it may.
QString MemberNameProblem(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return QStringLiteral("it has no name");
    // "/x", "//server/x" and "C:x" name places outside any folder.
    if (path.startsWith(QLatin1Char('/')) || (path.size() >= 2 && path[1] == QLatin1Char(':')))
        return QStringLiteral("its path is absolute");
    QString problem;
    for (const QString &segment : path.split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".."))
            return QStringLiteral("its path leads out of the working directory");
        // Windows drops trailing dots and blanks, so ". ." and "..." may mean "..".
        const bool dotsOnly = std::all_of(segment.begin(), segment.end(), [](QChar c) {
            return c == QLatin1Char('.') || c == QLatin1Char(' ');
        });
        if (dotsOnly && segment.count(QLatin1Char('.')) >= 2)
            problem = QStringLiteral("its path may lead out of the working directory");
        else if (segment.toUtf8().size() > MaxNameSegmentBytes)
            problem = QStringLiteral("its name is longer than file systems take");
    }
    if (!problem.isEmpty())
        return problem;
    if (path.toUtf8().size() > MaxNameBytes)
        return QStringLiteral("its name is longer than file systems take");
    // Control characters and the characters Windows refuses in file names
    // would make a member that cannot be written everywhere.
    const bool unportable = std::any_of(path.begin(), path.end(), [](QChar c) {
        return c.unicode() < 0x20 || QStringLiteral("<>:\"|?*").contains(c);
    });
    if (unportable)
        return QStringLiteral("its name holds characters that are no part of a file name on "
                              "every system");
    return {};
}

} // namespace

QString ProjectArchiveComment()
{
    return QStringLiteral("Folivant Project File (https://folivant.orvane.example)");
}

void ZipDirectory(const QString &folder, const QString &path, const QString &comment)
{
    if (!QFileInfo(folder).isDir())
        throw EArchiveError(QStringLiteral("The folder \"%1\" to pack does not exist.")
                                .arg(QDir::toNativeSeparators(folder)));
    const QStringList files = FilesBelow(folder);
    if (files.isEmpty())
        throw EArchiveError(QStringLiteral("The folder \"%1\" holds no file to pack.")
                                .arg(QDir::toNativeSeparators(folder)));

    QString reason;
    TZipHandle archive(OpenZip(path, ZIP_CREATE | ZIP_EXCL, reason));
    const auto fail = [&](const QString &why) {
        archive.reset();
        QFile::remove(path);
        throw EArchiveError(QStringLiteral("Cannot write the archive \"%1\": %2")
                                .arg(QDir::toNativeSeparators(path), why));
    };
    if (!archive)
        fail(reason);

    const QDir root(folder);
    for (const QString &file : files) {
        TZipErrorGuard guard;
        zip_source_t *source = FileSource(root.filePath(file), &guard.error);
        if (!source)
            fail(QStringLiteral("%1 (%2)").arg(guard.Text(), file));
        if (zip_file_add(archive.get(), file.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            fail(QStringLiteral("%1 (%2)").arg(ZipText(archive.get()), file));
        }
    }
    const QByteArray commentBytes = comment.toUtf8();
    if (zip_set_archive_comment(archive.get(), commentBytes.constData(),
                                zip_uint16_t(commentBytes.size())) < 0)
        fail(ZipText(archive.get()));
    // Closing writes the archive; only then are the files read.
    if (zip_close(archive.get()) < 0)
        fail(ZipText(archive.get()));
    archive.release();
}

void ReplaceWithArchive(const QString &folder, const QString &target, const QString &comment)
{
    const QFileInfo info(target);
    const QString temporary = AddBackslash(info.absolutePath()) + QStringLiteral(".~") +
                              info.fileName() + '.' + NewGUIDText() + QStringLiteral(".zip");
    try {
        ZipDirectory(folder, temporary, comment);
        ReplaceFile(temporary, target);
    } catch (const EInOutError &e) {
        QFile::remove(temporary);
        throw EArchiveError(e.Message());
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

void RemoveLeftoverArchives(const QString &target)
{
    const QFileInfo info(target);
    // libzip writes through a file of its own, the name with six more characters.
    const QRegularExpression leftover(
        QStringLiteral("^\\.~%1\\.\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}\\.zip"
                       "(\\.[A-Za-z0-9]{6})?$")
            .arg(QRegularExpression::escape(info.fileName())));
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (leftover.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}

bool IsSafeMemberName(const QString &name)
{
    return MemberNameProblem(name).isEmpty();
}

QStringList ExtractArchive(const QString &path, const QString &folder)
{
    QString reason;
    TZipHandle archive(OpenZip(path, ZIP_RDONLY, reason));
    if (!archive)
        throw EArchiveError(QStringLiteral("\"%1\" is not a readable zip archive: %2")
                                .arg(QDir::toNativeSeparators(path), reason));

    // Refused before a byte is written, and checked again as the bytes come.
    const auto refuse = [&path](const QString &why) {
        return EArchiveError(QStringLiteral("The archive \"%1\" was refused: %2.")
                                 .arg(QDir::toNativeSeparators(path), why));
    };
    const qint64 archiveBytes = QFileInfo(path).size();
    const QString tooLarge = UnpackedSizeProblem(ClaimedUnpackedBytes(archive.get()), archiveBytes);
    if (!tooLarge.isEmpty())
        throw refuse(tooLarge);

    const QString rootPath = QDir::cleanPath(QDir(folder).absolutePath());
    QSet<QString> madeFolders; // spares a look at the disk per member
    QByteArray buffer(CopyBufferSize, Qt::Uninitialized);
    QStringList problems;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = zip_uint64_t(i);
        const char *rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName) {
            problems << QStringLiteral("Member %1 has no readable name: %2")
                            .arg(i)
                            .arg(ZipText(archive.get()));
            continue;
        }
        const QString name = QString::fromUtf8(rawName);
        QString relative = name;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString target = QDir::cleanPath(rootPath + QLatin1Char('/') + relative);
        QString refusal = MemberNameProblem(name);
        if (refusal.isEmpty() && !target.startsWith(rootPath + QLatin1Char('/')))
            refusal = QStringLiteral("its path leads out of the working directory");
        if (!refusal.isEmpty()) {
            problems << QStringLiteral("The member \"%1\" was refused: %2.").arg(name, refusal);
            continue;
        }
        if (IsLink(archive.get(), index)) {
            problems << QStringLiteral("The member \"%1\" was refused: it is a link.").arg(name);
            continue;
        }
        const bool isFolder = relative.endsWith(QLatin1Char('/'));
        const QString folderToMake = isFolder ? target : QFileInfo(target).path();
        if (!madeFolders.contains(folderToMake) && !QDir().mkpath(folderToMake)) {
            problems << QStringLiteral("The member \"%1\" could not be extracted: cannot create "
                                       "the folder \"%2\".")
                            .arg(name, QDir::toNativeSeparators(folderToMake));
            continue;
        }
        madeFolders.insert(folderToMake);
        if (isFolder)
            continue;
        bool overrun = false;
        const QString problem = ExtractMember(archive.get(), index, target, buffer, overrun);
        if (overrun)
            throw refuse(QStringLiteral("the member \"%1\" %2").arg(name, problem));
        if (!problem.isEmpty())
            problems << QStringLiteral("The member \"%1\" could not be extracted: %2")
                            .arg(name, problem);
    }
    return problems;
}

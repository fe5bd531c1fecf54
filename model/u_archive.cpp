#include "model/u_archive.h"

#include "util/u_orderedwork.h"
#include "util/u_replacefile.h"
#include "util/u_utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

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

// A member as it comes out of the archive, before it is unpacked.
struct TRawMember
{
    QString Name; // as the archive gives it
    qint64 Claimed = -1;
    quint32 Crc = 0;
    // The data as stored: deflated, or stored as they are.
    QByteArray Packed;
    bool Deflated = false;
    // Packed another way, the member was unpacked by libzip into Unpacked.
    bool ThroughLibzip = false;
    QByteArray Unpacked;
    QString Problem;
};

struct TUnpacked
{
    QByteArray Bytes;
    QString Problem;
    bool Overrun = false;
};

QString OverrunProblem(qint64 claimed)
{
    return QStringLiteral("unpacks to more than the %1 it claims")
        .arg(DataSize(std::max<qint64>(claimed, 0)));
}

// Reads a member through libzip into Out, Expected bytes as a rule; more
// than Limit sets Overrun and stops. Empty on success, else the reason.
QString ReadThroughLibzip(zip_t *archive, zip_uint64_t index, zip_flags_t flags, qint64 expected,
                          qint64 limit, QByteArray &out, bool &overrun)
{
    zip_file_t *member = zip_fopen_index(archive, index, flags);
    if (!member)
        return ZipText(archive);
    QString problem;
    out.reserve(std::clamp<qint64>(expected, 0, std::max<qint64>(limit, 0)));
    QByteArray buffer(CopyBufferSize, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t count = zip_fread(member, buffer.data(), zip_uint64_t(buffer.size()));
        if (count < 0) {
            problem = QString::fromUtf8(zip_file_strerror(member));
            break;
        }
        if (count == 0)
            break;
        if (limit < 0 || out.size() + count > limit) {
            overrun = true;
            break;
        }
        out.append(buffer.constData(), count);
    }
    zip_fclose(member);
    return problem;
}

// Unpacks a deflated or stored member and checks it against its claimed
// size and CRC. Runs on worker threads: it touches nothing but its member.
TUnpacked Unpack(const TRawMember &raw)
{
    TUnpacked result;
    if (!raw.Deflated) {
        result.Bytes = raw.Packed;
    } else {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return {{}, QStringLiteral("cannot unpack: out of memory"), false};
        // One byte more than claimed shows a member that holds more.
        result.Bytes.resize(std::max<qint64>(raw.Claimed, 0) + 1);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.Packed.constData()));
        stream.avail_in = uInt(raw.Packed.size());
        stream.next_out = reinterpret_cast<Bytef *>(result.Bytes.data());
        stream.avail_out = uInt(result.Bytes.size());
        const int status = inflate(&stream, Z_FINISH);
        const qint64 written = qint64(stream.total_out);
        inflateEnd(&stream);
        if (written > raw.Claimed) {
            result.Overrun = true;
            result.Problem = OverrunProblem(raw.Claimed);
            return result;
        }
        result.Bytes.truncate(written);
        if (status != Z_STREAM_END)
            result.Problem = QStringLiteral("its data are damaged (%1)")
                                 .arg(QString::fromLatin1(stream.msg ? stream.msg : "cut short"));
    }
    if (result.Problem.isEmpty() && result.Bytes.size() > raw.Claimed) {
        result.Overrun = true;
        result.Problem = OverrunProblem(raw.Claimed);
    } else if (result.Problem.isEmpty() &&
               (result.Bytes.size() != raw.Claimed ||
                crc32(0, reinterpret_cast<const Bytef *>(result.Bytes.constData()),
                      uInt(result.Bytes.size())) != raw.Crc)) {
        result.Problem = QStringLiteral("its data are damaged (CRC error)");
    }
    if (!result.Problem.isEmpty())
        result.Bytes.clear();
    return result;
}

// Deflates Bytes as a zip member stores them.
TArchiveMember &Pack(TArchiveMember &member)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw EArchiveError(QStringLiteral("Cannot pack \"%1\": out of memory").arg(member.Name));
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(member.Bytes.size()))),
                      Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(member.Bytes.constData()));
    stream.avail_in = uInt(member.Bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw EArchiveError(QStringLiteral("Cannot pack \"%1\".").arg(member.Name));
    member.Deflated = packed;
    member.Crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(member.Bytes.constData()),
                               uInt(member.Bytes.size())));
    return member;
}

// A member's deflated data as a libzip source that says it is deflated
// already, so that writing the archive copies it as it is.
class TDeflatedSource
{
public:
    TDeflatedSource(const TArchiveMember &member, time_t modified)
        : m_member(member), m_modified(modified)
    {
        zip_error_init(&m_error);
    }
    ~TDeflatedSource() { zip_error_fini(&m_error); }

    static zip_int64_t Call(void *self, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<TDeflatedSource *>(self)->Command(data, length, command);
    }

private:
    zip_int64_t Command(void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        const QByteArray &packed = m_member.Deflated;
        switch (command) {
        case ZIP_SOURCE_OPEN:
            m_at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t count =
                std::min<zip_uint64_t>(length, zip_uint64_t(packed.size() - m_at));
            std::memcpy(data, packed.constData() + m_at, count);
            m_at += qsizetype(count);
            return zip_int64_t(count);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t))
                break;
            auto *stat = static_cast<zip_stat_t *>(data);
            zip_stat_init(stat);
            stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                          ZIP_STAT_MTIME | ZIP_STAT_ENCRYPTION_METHOD;
            stat->size = zip_uint64_t(m_member.Bytes.size());
            stat->comp_size = zip_uint64_t(packed.size());
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->encryption_method = ZIP_EM_NONE;
            stat->crc = m_member.Crc;
            stat->mtime = m_modified;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            break;
        }
        zip_error_set(&m_error, ZIP_ER_INVAL, 0);
        return -1;
    }

    const TArchiveMember &m_member;
    const time_t m_modified;
    qsizetype m_at = 0;
    zip_error_t m_error;
};

// Why the member at Index is left out, or empty when it may be unpacked;
// Name is its name, Relative the same with "/" separators.
QString MemberRefusal(zip_t *archive, zip_uint64_t index, const QString &name,
                      const QString &relative)
{
    QString refusal = MemberNameProblem(name);
    const QString normalized = NormalizedMemberName(relative);
    if (refusal.isEmpty() &&
        (normalized == QLatin1String(".") || normalized.startsWith(u'/') ||
         normalized == QLatin1String("..") || normalized.startsWith(QLatin1String("../"))))
        refusal = QStringLiteral("its path leads out of the working directory");
    if (refusal.isEmpty() && IsLink(archive, index))
        refusal = QStringLiteral("it is a link");
    return refusal.isEmpty()
               ? QString()
               : QStringLiteral("The member \"%1\" was refused: %2.").arg(name, refusal);
}

} // namespace

QString ProjectArchiveComment()
{
    return QStringLiteral("Folivant Project File (https://folivant.orvane.example)");
}

QString NormalizedMemberName(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(path);
}

bool IsSafeMemberName(const QString &name)
{
    return MemberNameProblem(name).isEmpty();
}

TArchiveContents ReadArchive(const QString &path, int threads)
{
    QString reason;
    TZipHandle archive(OpenZip(path, ZIP_RDONLY, reason));
    if (!archive)
        throw EArchiveError(QStringLiteral("\"%1\" is not a readable zip archive: %2")
                                .arg(QDir::toNativeSeparators(path), reason));

    // Refused before a byte is unpacked, and checked again as the bytes come.
    const auto refuse = [&path](const QString &why) {
        return EArchiveError(QStringLiteral("The archive \"%1\" was refused: %2.")
                                 .arg(QDir::toNativeSeparators(path), why));
    };
    const qint64 archiveBytes = QFileInfo(path).size();
    const QString tooLarge = UnpackedSizeProblem(ClaimedUnpackedBytes(archive.get()), archiveBytes);
    if (!tooLarge.isEmpty())
        throw refuse(tooLarge);

    // The stored data are read in one go, here; unpacking, the dear part,
    // goes to every core.
    TArchiveContents contents;
    std::vector<TRawMember> raws;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = zip_uint64_t(i);
        const char *rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName) {
            contents.Problems << QStringLiteral("Member %1 has no readable name: %2")
                                     .arg(i)
                                     .arg(ZipText(archive.get()));
            continue;
        }
        const QString name = QString::fromUtf8(rawName);
        QString relative = name;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString refusal = MemberRefusal(archive.get(), index, name, relative);
        if (!refusal.isEmpty()) {
            contents.Problems << refusal;
            continue;
        }
        if (relative.endsWith(QLatin1Char('/'))) {
            contents.Folders << NormalizedMemberName(relative);
            continue;
        }
        TRawMember raw;
        raw.Name = name;
        raw.Claimed = ClaimedSize(archive.get(), index);
        zip_stat_t stat;
        const bool known = zip_stat_index(archive.get(), index, 0, &stat) == 0 &&
                           (stat.valid & ZIP_STAT_CRC) && (stat.valid & ZIP_STAT_COMP_METHOD) &&
                           (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                           stat.encryption_method == ZIP_EM_NONE;
        bool overrun = false;
        if (known && raw.Claimed >= 0 &&
            (stat.comp_method == ZIP_CM_DEFLATE || stat.comp_method == ZIP_CM_STORE)) {
            raw.Crc = stat.crc;
            raw.Deflated = stat.comp_method == ZIP_CM_DEFLATE;
            // Stored data unpack to themselves: reading more than claimed
            // is the overrun. Deflated data are at most the archive's size.
            const qint64 stored = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : 0;
            raw.Problem =
                ReadThroughLibzip(archive.get(), index, ZIP_FL_COMPRESSED, stored,
                                  raw.Deflated ? archiveBytes : raw.Claimed, raw.Packed, overrun);
        } else {
            raw.ThroughLibzip = true;
            raw.Problem = ReadThroughLibzip(archive.get(), index, 0, raw.Claimed, raw.Claimed,
                                            raw.Unpacked, overrun);
        }
        if (overrun)
            throw refuse(
                QStringLiteral("the member \"%1\" %2").arg(name, OverrunProblem(raw.Claimed)));
        raws.push_back(std::move(raw));
    }
    archive.reset();

    RunInOrder<TUnpacked>(
        int(raws.size()), WorkThreads(threads),
        [&](int i) {
            const TRawMember &raw = raws[size_t(i)];
            if (!raw.Problem.isEmpty())
                return TUnpacked{{}, raw.Problem, false};
            if (raw.ThroughLibzip)
                return TUnpacked{raw.Unpacked, {}, false};
            return Unpack(raw);
        },
        [&](int i, TUnpacked &unpacked) {
            TRawMember &raw = raws[size_t(i)];
            if (unpacked.Overrun)
                throw refuse(
                    QStringLiteral("the member \"%1\" %2").arg(raw.Name, unpacked.Problem));
            if (!unpacked.Problem.isEmpty()) {
                contents.Problems << QStringLiteral("The member \"%1\" could not be extracted: %2")
                                         .arg(raw.Name, unpacked.Problem);
                return;
            }
            TArchiveMember member;
            member.Name = NormalizedMemberName(raw.Name);
            member.Bytes = std::move(unpacked.Bytes);
            if (raw.Deflated) {
                member.Deflated = std::move(raw.Packed);
                member.Crc = raw.Crc;
            }
            raw = TRawMember();
            contents.Members << std::move(member);
        });
    return contents;
}

void WriteArchive(const QString &path, QList<TArchiveMember> &members, const QString &comment,
                  int threads)
{
    // Taken here, where the list may still detach, not on the workers.
    std::vector<TArchiveMember *> unpacked;
    for (TArchiveMember &member : members)
        if (member.Deflated.isEmpty())
            unpacked.push_back(&member);
    RunInOrder<TArchiveMember *>(
        int(unpacked.size()), WorkThreads(threads),
        [&](int i) { return &Pack(*unpacked[size_t(i)]); }, [](int, TArchiveMember *&) {});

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

    const time_t now = time(nullptr);
    std::vector<std::unique_ptr<TDeflatedSource>> sources;
    for (const TArchiveMember &member : members) {
        sources.push_back(std::make_unique<TDeflatedSource>(member, now));
        zip_source_t *source =
            zip_source_function(archive.get(), &TDeflatedSource::Call, sources.back().get());
        if (!source)
            fail(QStringLiteral("%1 (%2)").arg(ZipText(archive.get()), member.Name));
        if (zip_file_add(archive.get(), member.Name.toUtf8().constData(), source,
                         ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            fail(QStringLiteral("%1 (%2)").arg(ZipText(archive.get()), member.Name));
        }
    }
    const QByteArray commentBytes = comment.toUtf8();
    if (zip_set_archive_comment(archive.get(), commentBytes.constData(),
                                zip_uint16_t(commentBytes.size())) < 0)
        fail(ZipText(archive.get()));
    // Closing writes the archive.
    if (zip_close(archive.get()) < 0)
        fail(ZipText(archive.get()));
    archive.release();
}

void ReplaceWith(const QString &target, const std::function<void(const QString &path)> &write)
{
    const QFileInfo info(target);
    const QString temporary = AddBackslash(info.absolutePath()) + QStringLiteral(".~") +
                              info.fileName() + '.' + NewGUIDText() + QStringLiteral(".zip");
    try {
        write(temporary);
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

void ZipDirectory(const QString &folder, const QString &path, const QString &comment)
{
    if (!QFileInfo(folder).isDir())
        throw EArchiveError(QStringLiteral("The folder \"%1\" to pack does not exist.")
                                .arg(QDir::toNativeSeparators(folder)));
    const QStringList files = FilesBelow(folder);
    if (files.isEmpty())
        throw EArchiveError(QStringLiteral("The folder \"%1\" holds no file to pack.")
                                .arg(QDir::toNativeSeparators(folder)));
    QList<TArchiveMember> members;
    const QDir root(folder);
    for (const QString &name : files) {
        QFile file(root.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw EArchiveError(QStringLiteral("Cannot write the archive \"%1\": %2 (%3)")
                                    .arg(QDir::toNativeSeparators(path), file.errorString(), name));
        members.append({name, file.readAll(), {}, 0});
    }
    WriteArchive(path, members, comment);
}

void ReplaceWithArchive(const QString &folder, const QString &target, const QString &comment)
{
    ReplaceWith(target, [&](const QString &path) { ZipDirectory(folder, path, comment); });
}

QStringList ExtractArchive(const QString &path, const QString &folder)
{
    TArchiveContents contents = ReadArchive(path);
    const QDir root(folder);
    const auto made = [&](const QString &name, const QString &folderToMake) {
        if (QDir().mkpath(folderToMake))
            return true;
        contents.Problems << QStringLiteral("The member \"%1\" could not be extracted: cannot "
                                            "create the folder \"%2\".")
                                 .arg(name, QDir::toNativeSeparators(folderToMake));
        return false;
    };
    for (const QString &name : std::as_const(contents.Folders))
        made(name + u'/', root.filePath(name));
    for (const TArchiveMember &member : std::as_const(contents.Members)) {
        const QString target = root.filePath(member.Name);
        if (!made(member.Name, QFileInfo(target).path()))
            continue;
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(member.Bytes) != member.Bytes.size()) {
            contents.Problems << QStringLiteral("The member \"%1\" could not be extracted: %2")
                                     .arg(member.Name, out.errorString());
            out.close();
            QFile::remove(target);
        }
    }
    return contents.Problems;
}

#include "export/u_chmcompiler.h"

#include "util/u_process.h"
#include "util/u_replacefile.h"
#include "util/u_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <array>

namespace {

// hhc.exe ends with exit code 1 when it wrote the help file; chmcmd with 0.
constexpr int HhcSuccessCode = 1;
constexpr int ChmcmdSuccessCode = 0;

// The file chmcmd writes into the project folder; a plain ASCII name, since
// chmcmd takes the bytes of the project file for a file name as they are.
const QString ChmcmdOutputName = QStringLiteral("Compiled.chm");

constexpr int Utf8CodePage = 65001;

// True when chmcmd's report names an error (it may still have ended with 0).
bool ReportsError(const QString &report)
{
    static const std::array<QString, 3> errorTexts = {
        QStringLiteral("Error:"), QStringLiteral("Can't find"), QStringLiteral("seems corrupt")};
    for (const QString &text : errorTexts)
        if (report.contains(text))
            return true;
    return false;
}

// The little-endian 32-bit number at Offset of Bytes.
qint32 Int32At(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Reads Size bytes at Offset; fewer when the file ends before.
QByteArray ReadAt(QFile &file, qint64 offset, qint64 size)
{
    return file.seek(offset) ? file.read(size) : QByteArray();
}

} // namespace

THelpCompiler::THelpCompiler(const QString &program)
    : m_program(program), m_kind(QFileInfo(program).completeBaseName().compare(
                                     QLatin1String("chmcmd"), Qt::CaseInsensitive) == 0
                                     ? TKind::Chmcmd
                                     : TKind::HtmlHelpWorkshop)
{}

QString THelpCompiler::CompiledFile(const QString &outputFile) const
{
    // chmcmd resolves a relative name against its start folder, the project folder.
    return m_kind == TKind::Chmcmd ? ChmcmdOutputName : outputFile;
}

QString THelpCompiler::FilesEntry(const QString &projectFolder, const QString &name) const
{
    return m_kind == TKind::Chmcmd ? name : projectFolder + name;
}

int THelpCompiler::KeywordIndexCodePage(int contentsCodePage) const
{
    return m_kind == TKind::Chmcmd ? Utf8CodePage : contentsCodePage;
}

QString THelpCompiler::KeywordIndexCharsetName(const QString &contentsCharsetName) const
{
    return m_kind == TKind::Chmcmd ? QStringLiteral("utf-8") : contentsCharsetName;
}

THelpCompiler::TResult THelpCompiler::Compile(const QString &projectFolder,
                                              const QString &projectFile,
                                              const QString &outputFile) const
{
    TResult result;
    if (m_kind == TKind::HtmlHelpWorkshop) {
        result.Success = RunAndCapture(AddBackslash(QFileInfo(m_program).absolutePath()), m_program,
                                       QStringList{projectFile}, HhcSuccessCode, result.Report);
        return result;
    }

    // A file left from an earlier run must not pass for this run's.
    const QString compiled = projectFolder + ChmcmdOutputName;
    QFile::remove(compiled);
    const bool ended = RunAndCapture(projectFolder, m_program, QStringList{projectFile},
                                     ChmcmdSuccessCode, result.Report);
    // The author knows the help file by its own name, not by the temporary
    // one it is compiled to.
    result.Report.replace(QStringLiteral("Writing CHM ") + ChmcmdOutputName,
                          QStringLiteral("Writing CHM ") + QDir::toNativeSeparators(outputFile));
    if (!ended || ReportsError(result.Report) || QFileInfo(compiled).size() == 0) {
        if (!ReportsError(result.Report))
            result.Problem = QStringLiteral("The HTML Help compiler ended without writing the help "
                                            "file.");
        QFile::remove(compiled);
        return result;
    }
    RepairChmDirectoryHeader(compiled);
    try {
        CopyFileOver(compiled, outputFile);
    } catch (const EInOutError &e) {
        result.Problem = e.Message();
        return result;
    }
    QFile::remove(compiled);
    result.Success = true;
    return result;
}

bool RepairChmDirectoryHeader(const QString &path)
{
    // The file header ("ITSF") gives the directory's offset at 0x48; the
    // directory header ("ITSP") holds its length at 0x08, the chunk size at
    // 0x10 and the first listing chunk at 0x20; the chunks follow it. A
    // listing chunk starts with "PMGL" and holds its previous chunk at 0x0C.
    constexpr qsizetype FileHeaderSize = 0x58;
    constexpr qsizetype DirectoryOffsetAt = 0x48;
    constexpr qsizetype DirectoryHeaderSize = 0x54;
    constexpr qsizetype DirectoryHeaderLengthAt = 0x08;
    constexpr qsizetype ChunkSizeAt = 0x10;
    constexpr qsizetype FirstListingChunkAt = 0x20;
    constexpr qsizetype ChunkCountAt = 0x2C;
    constexpr qsizetype ListingHeaderSize = 0x14;
    constexpr qsizetype PreviousChunkAt = 0x0C;

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = ReadAt(file, 0, FileHeaderSize);
    if (header.size() < FileHeaderSize || !header.startsWith("ITSF"))
        return false;
    const qint64 directory = qFromLittleEndian<qint64>(header.constData() + DirectoryOffsetAt);
    const QByteArray directoryHeader = ReadAt(file, directory, DirectoryHeaderSize);
    if (directory <= 0 || directoryHeader.size() < DirectoryHeaderSize ||
        !directoryHeader.startsWith("ITSP"))
        return false;
    if (Int32At(directoryHeader, FirstListingChunkAt) == 0 ||
        Int32At(directoryHeader, ChunkCountAt) < 1 ||
        Int32At(directoryHeader, ChunkSizeAt) < ListingHeaderSize)
        return false;
    const QByteArray firstChunk = ReadAt(
        file, directory + Int32At(directoryHeader, DirectoryHeaderLengthAt), ListingHeaderSize);
    if (firstChunk.size() < ListingHeaderSize || !firstChunk.startsWith("PMGL") ||
        Int32At(firstChunk, PreviousChunkAt) != -1)
        return false;
    const QByteArray zero(4, '\0');
    return file.seek(directory + FirstListingChunkAt) && file.write(zero) == zero.size();
}

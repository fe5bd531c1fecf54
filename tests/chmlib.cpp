#include "tests/chmlib.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

namespace {

// Runs a chmlib tool; its standard output, or an empty text with Error set.
QString RunTool(const QString &tool, const QStringList &arguments, QString *error)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        *error = tool + QStringLiteral(" is not installed (scripts/deps.sh installs libchm-bin)");
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = tool + QStringLiteral(" failed: ") +
                 QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 UInt32At(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

QStringList ChmFileNames(const QString &chmFile, QString *error)
{
    const QString listing = RunTool(QStringLiteral("enum_chmLib"), {chmFile}, error);
    // After the file name and two heading lines, each line ends with a tab
    // and the name.
    QStringList names;
    const QStringList lines = listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 3; i < lines.size(); ++i)
        names << lines[i].section(QLatin1Char('\t'), -1);
    return names;
}

bool ExtractChm(const QString &chmFile, const QString &folder, QString *error)
{
    error->clear();
    RunTool(QStringLiteral("extract_chmLib"), {chmFile, folder}, error);
    return error->isEmpty();
}

QMap<quint32, QString> ChmContextTable(const QString &folder)
{
    // "#IVB": the table's size in bytes, then pairs of context number and
    // offset into "#STRINGS", where zero-terminated strings lie.
    const QByteArray table = ReadAll(folder + QStringLiteral("/#IVB"));
    const QByteArray strings = ReadAll(folder + QStringLiteral("/#STRINGS"));
    QMap<quint32, QString> contexts;
    if (table.size() < 4)
        return contexts;
    const qsizetype end = qMin<qsizetype>(table.size(), 4 + UInt32At(table, 0));
    for (qsizetype at = 4; at + 8 <= end; at += 8) {
        const quint32 offset = UInt32At(table, at + 4);
        if (offset < quint32(strings.size()))
            contexts.insert(UInt32At(table, at), QString::fromUtf8(strings.constData() + offset));
    }
    return contexts;
}

QStringList ChmIndexKeywords(const QString &folder)
{
    // The tree's listing blocks (2048 bytes after a 76-byte header) start
    // with a 12-byte header; each entry is a zero-terminated UTF-16 keyword,
    // a 16-bit "see also" flag, a 16-bit depth, a 32-bit character index, a
    // 32-bit zero, the 32-bit number of topics, that many 32-bit topic
    // numbers, a 32-bit one and a 32-bit entry number.
    constexpr qsizetype HeaderSize = 76;
    constexpr qsizetype BlockSize = 2048;
    const QByteArray tree = ReadAll(folder + QStringLiteral("/$WWKeywordLinks/BTree"));
    QStringList keywords;
    for (qsizetype block = HeaderSize; block + BlockSize <= tree.size(); block += BlockSize) {
        const qsizetype entries = qFromLittleEndian<quint16>(tree.constData() + block + 2);
        qsizetype at = block + 12;
        for (qsizetype n = 0; n < entries && at < block + BlockSize; ++n) {
            QString keyword;
            while (at + 2 <= tree.size()) {
                const char16_t unit = qFromLittleEndian<quint16>(tree.constData() + at);
                at += 2;
                if (unit == 0)
                    break;
                keyword += QChar(unit);
            }
            keywords << keyword;
            at += 2 + 2 + 4 + 4;
            const qsizetype topics = UInt32At(tree, at);
            at += 4 + 4 * topics + 4 + 4;
        }
    }
    return keywords;
}

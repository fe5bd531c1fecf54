/*
 * Keeps the program's settings in a QSettings store owned by TFvtConfig, with TMRUList reading and
 * writing the recent-project entries through value names. The constructor calls LoadFromRegistry,
 * which first copies a config.ini section found beside the program into the store and deletes that
 * file, then reads the list, compiler path, contents option and code page. The destructor calls
 * SaveToRegistry, which syncs the store. SaveWindowPlacement writes into that same store. Numbers
 * go through ReadInteger and WriteInteger as decimal text.
 */
#include "util/u_config.h"

#include "util/u_mrulist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The program's own warnings stay on the console when Qt's are kept quiet.
Q_LOGGING_CATEGORY(SettingsLog, "folivant.settings")

const QString MRUGroup = QStringLiteral("MRU");
const QString LegacyFileName = QStringLiteral("config.ini");
const QString LegacySection = QStringLiteral("MRUProjectList");

// The code page used when the store has no positive "AnsiCodePage" value.
int DefaultAnsiCodePage()
{
#ifdef Q_OS_WIN
    return int(GetACP());
#else
    // The code page of the help's language 0x0409, which HTML Help readers and
    // browsers assume for a page that declares none.
    return 1252;
#endif
}

// A stored number; fallback when the value is missing or not a decimal integer.
int ReadInteger(const QSettings &settings, const QString &name, int fallback)
{
    bool ok = false;
    // Going through toString accepts the text that WriteInteger stores; a value such as "12px",
    // "0x10" or an empty one fails toInt and yields the fallback.
    const int value = settings.value(name).toString().toInt(&ok, 10);
    return ok ? value : fallback;
}

void WriteInteger(QSettings &settings, const QString &name, int value)
{
    settings.setValue(name, QString::number(value));
}

// Any number other than 1 or 2, such as 7 or -1, becomes Normal, so a damaged value never gives an
// out-of-range state.
TWindowPlacement::TState WindowState(int number)
{
    switch (number) {
    case TWindowPlacement::Minimized:
        return TWindowPlacement::Minimized;
    case TWindowPlacement::Maximized:
        return TWindowPlacement::Maximized;
    default:
        return TWindowPlacement::Normal;
    }
}

// One section of an INI file as Windows reads it: value names keyed in upper
// case, names and values trimmed, quotes around a value dropped, backslashes
// kept as they are (they are path separators here, not escapes), the first of
// repeated names winning. The file is in the system's 8-bit code page.
QHash<QString, QString> ReadIniSection(const QString &fileName, const QString &section)
{
    QHash<QString, QString> values;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QString text = QString::fromLocal8Bit(file.readAll());
    // A leading U+FEFF is dropped so it does not stick to the first header or name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    bool inSection = false;
    // Splitting on LF alone also handles CRLF files, because trimmed() removes each line's
    // trailing CR.
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // The section name is compared without regard to case, so "[mruprojectlist]" matches;
            // any other header ends the section.
            inSection =
                line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Comment lines are skipped, and so are lines whose "=" is missing or comes first (an
        // empty name).
        if (!inSection || line.startsWith(QLatin1Char(';')) || equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed().toUpper();
        QString value = line.mid(equals + 1).trimmed();
        // Only matching quotes are dropped: "x" and 'x' become x, while a value that opens with a
        // double quote and closes with a single one keeps both.
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // With MRU1=a followed by MRU1=b, the section yields a.
        if (!values.contains(name))
            values.insert(name, value);
    }
    return values;
}

} // namespace

// Uses the user's own store, and the program's folder as the place to look for config.ini.
TFvtConfig::TFvtConfig(TMRUList &mruList)
    : TFvtConfig(mruList,
                 std::make_unique<QSettings>(QStringLiteral("Orvane Software"),
                                             QStringLiteral("Folivant")),
                 QCoreApplication::applicationDirPath())
{}

TFvtConfig::TFvtConfig(TMRUList &mruList, std::unique_ptr<QSettings> settings,
                       const QString &legacyFolder)
    : m_MRUList(mruList), m_Settings(std::move(settings)), m_LegacyFolder(legacyFolder)
{
    LoadFromRegistry();
}

TFvtConfig::~TFvtConfig()
{
    SaveToRegistry();
}

void TFvtConfig::LoadFromRegistry()
{
    QSettings &settings = *m_Settings;

    // An older version kept the recent projects in an INI file beside the
    // program; it is taken over once and then removed.
    const QString legacyFile = QDir(m_LegacyFolder).filePath(LegacyFileName);
    // The migrated entries are saved to the MRU group before the file is removed, so the Load
    // below reads them back from the store.
    if (QFileInfo(legacyFile).isFile()) {
        const QHash<QString, QString> legacy = ReadIniSection(legacyFile, LegacySection);
        // Names are upper-cased to match the keys that ReadIniSection produced.
        m_MRUList.Load([&](const QString &name) { return legacy.value(name.toUpper()); });
        settings.beginGroup(MRUGroup);
        m_MRUList.Save(settings);
        settings.endGroup();
        QFile::remove(legacyFile);
    }

    settings.beginGroup(MRUGroup);
    m_MRUList.Load([&](const QString &name) { return settings.value(name).toString(); });
    settings.endGroup();
    PruneRecentProjects();

    m_HtmlHelpWS = settings.value(QStringLiteral("HtmlHelpWS")).toString();
    // A stored path that no longer names a file counts as no path, so the lookup below runs.
    if (!QFileInfo(m_HtmlHelpWS).isFile())
        m_HtmlHelpWS.clear();
    if (m_HtmlHelpWS.isEmpty())
        FindHtmlHelpWorkshop();

    // Any nonzero number, such as 2, counts as true; a missing or non-numeric value gives false.
    m_BinaryTOC = ReadInteger(settings, QStringLiteral("BinaryTOC"), 0) != 0;

    const int codePage = ReadInteger(settings, QStringLiteral("AnsiCodePage"), 0);
    // Zero, negative or unreadable values fall back to the system default.
    m_AnsiCodePage = codePage > 0 ? codePage : DefaultAnsiCodePage();
}

void TFvtConfig::SaveToRegistry()
{
    QSettings &settings = *m_Settings;
    settings.beginGroup(MRUGroup);
    m_MRUList.Save(settings);
    settings.endGroup();
    settings.setValue(QStringLiteral("HtmlHelpWS"), m_HtmlHelpWS);
    WriteInteger(settings, QStringLiteral("BinaryTOC"), m_BinaryTOC ? 1 : 0);
    // A failure is only logged: this runs from the destructor, where an escaping exception would
    // end the program.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(SettingsLog, "the settings could not be written to %s",
                  qPrintable(QDir::toNativeSeparators(settings.fileName())));
}

void TFvtConfig::FindHtmlHelpWorkshop()
{
#ifdef Q_OS_WIN
    const QSettings workshop(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\HTML Help Workshop"),
        QSettings::NativeFormat);
    // Reading never creates the key; one that is not there reads as empty.
    if (workshop.childKeys().isEmpty() && workshop.childGroups().isEmpty())
        return;
    const QString compiler =
        workshop.value(QStringLiteral("InstallDir")).toString() + QStringLiteral("\\hhc.exe");
    // When the key exists but InstallDir\hhc.exe is not a file, the path is cleared rather than
    // kept.
    m_HtmlHelpWS = QFileInfo(compiler).isFile() ? compiler : QString();
#else
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (!compiler.isEmpty())
        m_HtmlHelpWS = compiler;
#endif
}

void TFvtConfig::PruneRecentProjects()
{
    const QStringList &items = m_MRUList.Items();
    // Walks backwards because Remove shifts later entries down and items refers to the live list;
    // counting up would skip the entry after each removal.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (!QFileInfo(items[i]).isFile())
            m_MRUList.Remove(i);
    }
}

bool TFvtConfig::LoadWindowPlacement(TWindowPlacement &placement) const
{
    const QSettings &settings = *m_Settings;
    // The presence of MainFrmWidth alone decides whether a placement was ever recorded.
    if (!settings.contains(QStringLiteral("MainFrmWidth")))
        return false;
    placement.Width = ReadInteger(settings, QStringLiteral("MainFrmWidth"), placement.Width);
    placement.Height = ReadInteger(settings, QStringLiteral("MainFrmHeight"), placement.Height);
    placement.Left = ReadInteger(settings, QStringLiteral("MainFrmLeft"), placement.Left);
    placement.Top = ReadInteger(settings, QStringLiteral("MainFrmTop"), placement.Top);
    placement.State = WindowState(
        ReadInteger(settings, QStringLiteral("MainFrmState"), TWindowPlacement::Normal));
    return true;
}

void TFvtConfig::SaveWindowPlacement(const TWindowPlacement &placement)
{
    QSettings &settings = *m_Settings;
    WriteInteger(settings, QStringLiteral("MainFrmWidth"), placement.Width);
    WriteInteger(settings, QStringLiteral("MainFrmHeight"), placement.Height);
    WriteInteger(settings, QStringLiteral("MainFrmLeft"), placement.Left);
    WriteInteger(settings, QStringLiteral("MainFrmTop"), placement.Top);
    // The state is stored as its number (0, 1 or 2), which WindowState maps back on load.
    WriteInteger(settings, QStringLiteral("MainFrmState"), placement.State);
}

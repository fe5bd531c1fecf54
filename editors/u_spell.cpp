/*
 * Checks spelling with Hunspell dictionaries. It finds .dic and .aff pairs in a list of folders,
 * names them by language, and encodes words for each dictionary. TSpellChecker owns a worker moved
 * onto its own low-priority thread, plus a foreground THunspell built lazily on the calling
 * thread; both get the same user words, which are read from a file at start. SetLanguage,
 * AddToDictionary and RequestCheck reach the worker by queued calls that run in order on its
 * thread, and results come back through Checked. Check and Suggest answer at once from the
 * foreground copy.
 */
#include "editors/u_spell.h"

#include "util/u_error.h"

#include <hunspell/hunspell.hxx>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>
#include <mutex>

namespace {

// The cap LimitSuggestions applies.
constexpr int MostSuggestions = 10;

// Searched after the DICPATH folders and before the per-user data folders.
const char *const SystemFolders[] = {
    "/usr/share/hunspell",       "/usr/share/myspell/dicts",     "/usr/share/myspell",
    "/usr/local/share/hunspell", "/opt/homebrew/share/hunspell",
};

// Hunspell shares one character table among all its dictionaries and counts
// their users without a lock, so that two dictionaries made or freed at once
// on two threads (the checker's own and the window's) could allocate it
// twice or free it while in use: they are made and freed one at a time.
std::mutex &HunspellLifetimes()
{
    static std::mutex lifetimes;
    return lifetimes;
}

} // namespace

// One Hunspell dictionary and the conversions to and from its encoding.
class THunspell
{
public:
    explicit THunspell(const TDictionary &dictionary)
    {
        {
            const std::lock_guard lock(HunspellLifetimes());
            m_hunspell =
                std::make_unique<Hunspell>(QFile::encodeName(dictionary.AffFile).constData(),
                                           QFile::encodeName(dictionary.DicFile).constData());
        }
        // The dictionary's declared encoding. ISO-8859-1 is used when it names none, and UTF-8 is
        // used both ways when the encoder cannot be made for it.
        const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
        m_encoder =
            QStringEncoder(encoding.isEmpty() ? "ISO-8859-1" : encoding.toLatin1().constData());
        m_decoder =
            QStringDecoder(encoding.isEmpty() ? "ISO-8859-1" : encoding.toLatin1().constData());
        if (!m_encoder.isValid()) {
            m_encoder = QStringEncoder(QStringEncoder::Utf8);
            // The decoder is reset with the encoder so both keep to one encoding.
            m_decoder = QStringDecoder(QStringDecoder::Utf8);
        }
    }
    THunspell(const THunspell &) = delete;
    THunspell &operator=(const THunspell &) = delete;
    ~THunspell()
    {
        const std::lock_guard lock(HunspellLifetimes());
        m_hunspell.reset();
    }

    bool Spell(const QString &word)
    {
        std::string encoded;
        // A word the dictionary's encoding cannot hold is not its to judge.
        if (!Encode(word, encoded))
            return true;
        // The dictionary decides only for words its encoding can hold.
        return m_hunspell->spell(encoded);
    }

    QStringList Suggest(const QString &word)
    {
        std::string encoded;
        if (!Encode(word, encoded))
            return {};
        QStringList suggestions;
        // Each suggestion is decoded back from the dictionary's encoding.
        for (const std::string &suggestion : m_hunspell->suggest(encoded))
            suggestions << m_decoder(QByteArray::fromStdString(suggestion));
        return suggestions;
    }

    void Add(const QString &word)
    {
        std::string encoded;
        // A word the encoding cannot hold is not added.
        if (Encode(word, encoded))
            m_hunspell->add(encoded);
    }

private:
    bool Encode(const QString &word, std::string &encoded)
    {
        const QByteArray bytes = m_encoder(word);
        // After a failed conversion the error flag stays set; resetState clears it so the next
        // word is judged on its own.
        if (m_encoder.hasError()) {
            m_encoder.resetState();
            return false;
        }
        encoded = bytes.toStdString();
        return true;
    }

    std::unique_ptr<Hunspell> m_hunspell;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

// The order sets precedence: DICPATH entries, the system folders, each data location's hunspell
// folder, then the application's dictionaries folder. removeDuplicates keeps the first of each,
// and FindDictionaries keeps the first dictionary found per code.
QStringList DictionaryFolders()
{
    QStringList folders;
    for (const QString &folder :
         qEnvironmentVariable("DICPATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << folder;
    for (const char *folder : SystemFolders)
        folders << QString::fromLatin1(folder);
    for (const QString &data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/hunspell");
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries");
    folders.removeDuplicates();
    return folders;
}

QList<TDictionary> FindDictionaries(const QStringList &folders)
{
    // Keyed by code, so values() comes out sorted by code with one dictionary each.
    QMap<QString, TDictionary> found;
    for (const QString &folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable);
        for (const QFileInfo &dic : files) {
            // "en_US.dic" gives the code "en_US" and looks for "en_US.aff" beside it.
            const QString code = dic.completeBaseName();
            const QString aff = dic.absolutePath() + u'/' + code + QStringLiteral(".aff");
            // Hyphenation patterns share the extension; they are no dictionary.
            if (code.startsWith(QLatin1String("hyph_")) || found.contains(code) ||
                !QFileInfo(aff).isReadable())
                continue;
            found.insert(code, {code, aff, dic.absoluteFilePath()});
        }
    }
    return found.values();
}

const QList<TSpellLanguage> &SpellLanguages()
{
    // Built once on first call. Codes are upper case, and DictionaryName upper-cases before
    // matching.
    static const QList<TSpellLanguage> languages{
        {"AA", "Afar"},
        {"AB", "Abkhazian"},
        {"AF", "Afrikaans"},
        {"AM", "Amharic"},
        {"AR", "Arabic"},
        {"AS", "Assamese"},
        {"AY", "Aymara"},
        {"AZ", "Azerbaijani"},
        {"BA", "Bashkir"},
        {"BE", "Byelorussian"},
        {"BG", "Bulgarian"},
        {"BH", "Bihari"},
        {"BI", "Bislama"},
        {"BN", "Bengali, Bangla"},
        {"BO", "Tibetan"},
        {"BR", "Breton"},
        {"CA", "Catalan"},
        {"CO", "Corsican"},
        {"CS", "Czech"},
        {"CY", "Welsh"},
        {"DA", "Danish"},
        {"DE", "German"},
        {"DZ", "Bhutani"},
        {"EL", "Greek"},
        {"EN", "English"},
        {"EN_GB", "English (GB)"},
        {"EN_US", "English (US)"},
        {"EN_CA", "English (CA)"},
        {"EO", "Esperanto"},
        {"ES", "Spanish"},
        {"ET", "Estonian"},
        {"EU", "Basque"},
        {"FA", "Persian"},
        {"FI", "Finnish"},
        {"FJ", "Fiji"},
        {"FO", "Faeroese"},
        {"FR", "French"},
        {"FR_CH", "French (CH)"},
        {"FY", "Frisian"},
        {"GA", "Irish"},
        {"GD", "Gaelic, Scots Gaelic"},
        {"GL", "Galician"},
        {"GN", "Guarani"},
        {"GU", "Gujarati"},
        {"HA", "Hausa"},
        {"HI", "Hindi"},
        {"HR", "Croatian"},
        {"HU", "Hungarian"},
        {"HY", "Armenian"},
        {"IA", "Interlingua"},
        {"IE", "Interlingue"},
        {"IK", "Inupiak"},
        {"IN", "Indonesian"},
        {"IS", "Icelandic"},
        {"IT", "Italian"},
        {"IW", "Hebrew"},
        {"JA", "Japanese"},
        {"JI", "Yiddish"},
        {"JW", "Javanese"},
        {"KA", "Georgian"},
        {"KK", "Kazakh"},
        {"KL", "Greenlandic"},
        {"KM", "Cambodian"},
        {"KN", "Kannada"},
        {"KO", "Korean"},
        {"KS", "Kashmiri"},
        {"KU", "Kurdish"},
        {"KY", "Kirghiz"},
        {"LA", "Latin"},
        {"LN", "Lingala"},
        {"LO", "Laothian"},
        {"LT", "Lithuanian"},
        {"LV", "Latvian, Lettish"},
        {"MG", "Malagasy"},
        {"MI", "Maori"},
        {"MK", "Macedonian"},
        {"ML", "Malayalam"},
        {"MN", "Mongolian"},
        {"MO", "Moldavian"},
        {"MR", "Marathi"},
        {"MS", "Malay"},
        {"MT", "Maltese"},
        {"MY", "Burmese"},
        {"NA", "Nauru"},
        {"NE", "Nepali"},
        {"NL", "Dutch"},
        {"NO", "Norwegian"},
        {"OC", "Occitan"},
        {"OM", "Oromo, Afan"},
        {"OR", "Oriya"},
        {"PA", "Punjabi"},
        {"PL", "Polish"},
        {"PS", "Pashton, Pushto"},
        {"PT", "Portuguese"},
        {"QU", "Quechua"},
        {"RM", "Rhaeto-Romance"},
        {"RN", "Kirundi"},
        {"RO", "Romanian"},
        {"RU", "Russian"},
        {"RW", "Kinyarwanda"},
        {"SA", "Sanskrit"},
        {"SD", "Sindhi"},
        {"SG", "Sangro"},
        {"SH", "Serbo-Croatian"},
        {"SI", "Singhalese"},
        {"SK", "Slovak"},
        {"SL", "Slovenian"},
        {"SM", "Samoan"},
        {"SN", "Shona"},
        {"SO", "Somali"},
        {"SQ", "Albanian"},
        {"SR", "Serbian"},
        {"SS", "Siswati"},
        {"ST", "Sesotho"},
        {"SU", "Sudanese"},
        {"SV", "Swedish"},
        {"SW", "Swahili"},
        {"TA", "Tamil"},
        {"TE", "Tegulu"},
        {"TG", "Tajik"},
        {"TH", "Thai"},
        {"TI", "Tigrinya"},
        {"TK", "Turkmen"},
        {"TL", "Tagalog"},
        {"TN", "Setswana"},
        {"TO", "Tonga"},
        {"TR", "Turkish"},
        {"TS", "Tsonga"},
        {"TT", "Tatar"},
        {"TW", "Twi"},
        {"UK", "Ukrainian"},
        {"UR", "Urdu"},
        {"UZ", "Uzbek"},
        {"VI", "Vietnamese"},
        {"VO", "Volapuk"},
        {"WO", "Wolof"},
        {"XH", "Xhosa"},
        {"YO", "Yoruba"},
        {"ZH", "Chinese"},
        {"ZU", "Zulu"},
    };
    return languages;
}

QString DictionaryName(const QString &code)
{
    // Examples: "en_GB" matches an entry exactly and gives "English (GB)". "de_DE" matches only
    // "DE" and gives "German (DE)", and "de" gives "German". A code with no known language gives
    // an empty string.
    const QString upper = code.toUpper();
    const QString language = upper.section(QLatin1Char('_'), 0, 0);
    QString languageName;
    for (const TSpellLanguage &entry : SpellLanguages()) {
        const QString entryCode = QString::fromLatin1(entry.Code);
        if (entryCode == upper)
            return QString::fromLatin1(entry.Name);
        if (languageName.isEmpty() && entryCode == language)
            languageName = QString::fromLatin1(entry.Name);
    }
    // Hunspell names its dictionaries by language and region ("de_DE").
    if (languageName.isEmpty() || language == upper)
        return languageName;
    return QStringLiteral("%1 (%2)").arg(languageName, upper.section(QLatin1Char('_'), 1));
}

QStringList LimitSuggestions(const QStringList &suggestions)
{
    // Example: 12 suggestions come back as their first 9; 10 or fewer pass unchanged.
    return suggestions.size() > MostSuggestions ? suggestions.mid(0, MostSuggestions - 1)
                                                : suggestions;
}

// --- The worker -------------------------------------------------------------------

TSpellWorker::TSpellWorker() = default;
TSpellWorker::~TSpellWorker() = default;

void TSpellWorker::Open(const TDictionary &dictionary, const QStringList &added)
{
    // The old dictionary is freed first. An empty DicFile leaves none, and Check then reports
    // every word as right.
    m_hunspell.reset();
    if (dictionary.DicFile.isEmpty())
        return;
    m_hunspell = std::make_unique<THunspell>(dictionary);
    // A fresh Hunspell knows only its files, so the user's words are added again.
    for (const QString &word : added)
        m_hunspell->Add(word);
}

void TSpellWorker::Add(const QString &word)
{
    if (m_hunspell)
        m_hunspell->Add(word);
}

void TSpellWorker::Check(const QStringList &words)
{
    // Repeated words collapse to one entry in the hash.
    QHash<QString, bool> results;
    for (const QString &word : words)
        results.insert(word, !m_hunspell || m_hunspell->Spell(word));
    emit Checked(results);
}

// --- The checker ----------------------------------------------------------------

TSpellChecker::TSpellChecker(QList<TDictionary> dictionaries, QString userDictionary)
    : m_dictionaries(std::move(dictionaries)), m_userDictionary(std::move(userDictionary))
{
    // Registered so TDictionary and the result hash can travel through queued calls and signals
    // between threads.
    qRegisterMetaType<TDictionary>();
    qRegisterMetaType<QHash<QString, bool>>();
    if (m_userDictionary.isEmpty())
        m_userDictionary = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                           QStringLiteral("/user.dic");
    m_added = ReadUserWords();

    m_worker = new TSpellWorker;
    m_worker->moveToThread(&m_thread);
    // The worker is deleted on its own thread once the destructor's quit ends the thread.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // The worker emits on its thread; Qt queues the signal to this object's thread.
    connect(m_worker, &TSpellWorker::Checked, this, &TSpellChecker::Checked);
    m_thread.setObjectName(QStringLiteral("Spell checker"));
    m_thread.start(QThread::LowPriority);

    if (!m_dictionaries.isEmpty()) {
        // The user's own language first.
        const QString locale = QLocale().name();
        // An exact locale match wins at once. Otherwise the last dictionary sharing the language
        // part is used, and failing that the first. Example: locale de_AT with de_CH, de_DE gives
        // de_DE.
        int index = 0;
        for (int i = 0; i < m_dictionaries.size(); ++i) {
            if (m_dictionaries[i].Code == locale) {
                index = i;
                break;
            }
            if (m_dictionaries[i].Code.section(QLatin1Char('_'), 0, 0) ==
                locale.section(u'_', 0, 0))
                index = i;
        }
        SetLanguage(index);
    }
}

TSpellChecker::~TSpellChecker()
{
    // Waiting lets the worker and its Hunspell be freed before the checker's members go.
    m_thread.quit();
    m_thread.wait();
}

void TSpellChecker::SetLanguage(int index)
{
    if (index < 0 || index >= m_dictionaries.size() || index == m_language)
        return;
    m_language = index;
    // Dropped here and rebuilt on the next Check or Suggest with the new language.
    m_foreground.reset();
    // Queued, so the worker opens the dictionary on its thread after any calls already waiting
    // there.
    QMetaObject::invokeMethod(m_worker, "Open", Qt::QueuedConnection,
                              Q_ARG(TDictionary, m_dictionaries[index]),
                              Q_ARG(QStringList, m_added));
    // Tells listeners that earlier results may no longer hold.
    emit WordsChanged();
}

THunspell &TSpellChecker::Foreground()
{
    if (!m_foreground) {
        // Built on first use after each language change, reading the dictionary files on the
        // calling thread.
        m_foreground = std::make_unique<THunspell>(m_dictionaries[m_language]);
        for (const QString &word : std::as_const(m_added))
            m_foreground->Add(word);
    }
    return *m_foreground;
}

bool TSpellChecker::Check(const QString &word)
{
    // Ignored words and a checker without a language count as right.
    if (m_language < 0 || m_ignored.contains(word))
        return true;
    return Foreground().Spell(word);
}

QStringList TSpellChecker::Suggest(const QString &word)
{
    if (m_language < 0)
        return {};
    return Foreground().Suggest(word);
}

void TSpellChecker::IgnoreAll(const QString &word)
{
    // Kept only in memory for this checker's lifetime; Check consults it, the worker does not.
    m_ignored.insert(word);
    emit WordsChanged();
}

void TSpellChecker::AddToDictionary(const QString &word)
{
    // Empty and already added words change nothing.
    if (word.isEmpty() || m_added.contains(word))
        return;
    m_added << word;
    // A foreground not yet built gets the word from m_added when it is made.
    if (m_foreground)
        m_foreground->Add(word);
    QMetaObject::invokeMethod(m_worker, "Add", Qt::QueuedConnection, Q_ARG(QString, word));
    emit WordsChanged();
    QDir().mkpath(QFileInfo(m_userDictionary).absolutePath());
    // The whole list is written again and replaces the file only on commit.
    QSaveFile file(m_userDictionary);
    // By the time this throws, the word is already in use in memory and on the worker.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(m_added.join(QLatin1Char('\n')).toUtf8() + '\n') < 0 || !file.commit())
        throw EFolivantError(
            QStringLiteral("\"%1\" is added for now, but the dictionary \"%2\" "
                           "cannot be written: %3")
                .arg(word, QDir::toNativeSeparators(m_userDictionary), file.errorString()));
}

void TSpellChecker::RequestCheck(const QStringList &words)
{
    // The answer arrives later through Checked.
    QMetaObject::invokeMethod(m_worker, "Check", Qt::QueuedConnection, Q_ARG(QStringList, words));
}

QStringList TSpellChecker::ReadUserWords() const
{
    QFile file(m_userDictionary);
    // A missing or unreadable file gives no words.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    // One UTF-8 word per line, trimmed, skipping blank lines, which matches what AddToDictionary
    // writes.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

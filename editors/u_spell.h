// Spell checking with Hunspell and the dictionaries the system installs:
// which dictionaries there are and what they are called, the checker the
// editors share (word checks, suggestions, words ignored and the user's own
// dictionary), and checking words in a thread of its own so that typing
// never waits for the dictionary.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <memory>

// A dictionary: its code ("en_US") and its two files.
struct TDictionary
{
    QString Code;
    QString AffFile;
    QString DicFile;
};

// The folders looked in for dictionaries: those DICPATH names, then the
// system's ("/usr/share/hunspell" and the like) and "dictionaries" beside the
// program.
QStringList DictionaryFolders();
// The dictionaries (a ".dic" with its ".aff") of Folders, by code, each code
// once (the first folder wins), sorted by code.
QList<TDictionary> FindDictionaries(const QStringList &folders = DictionaryFolders());

// The languages offered by name: (code in upper case, display name), 140 of
// them, searched in order.
struct TSpellLanguage
{
    const char *Code;
    const char *Name;
};
const QList<TSpellLanguage> &SpellLanguages();
// The name a dictionary is shown by: its code's name in SpellLanguages, or
// the name of its language with the region after it ("German (DE)"); empty
// when the language is not in the table.
QString DictionaryName(const QString &code);

// The suggestions a menu shows: all of them up to 10; of more than 10, the
// first 9.
QStringList LimitSuggestions(const QStringList &suggestions);

class THunspell;

// Checks words in a thread of its own with its own copy of the dictionary.
class TSpellWorker : public QObject
{
    Q_OBJECT

public:
    TSpellWorker();
    ~TSpellWorker() override;

public slots:
    // Opens the dictionary (none: no dictionary, every word is right) and
    // takes the user's own words.
    void Open(const TDictionary &dictionary, const QStringList &added);
    void Add(const QString &word);
    // Checks Words and reports them all in one Checked.
    void Check(const QStringList &words);

signals:
    // Each word checked, true when it is spelled right.
    void Checked(const QHash<QString, bool> &results);

private:
    std::unique_ptr<THunspell> m_hunspell;
};

class TSpellChecker : public QObject
{
    Q_OBJECT

public:
    // Dictionaries: those to offer. UserDictionary: the file of the words the
    // user added (one per line, UTF-8); empty: the user's data folder.
    explicit TSpellChecker(QList<TDictionary> dictionaries = FindDictionaries(),
                           QString userDictionary = QString());
    ~TSpellChecker() override;

    // True when there is at least one dictionary.
    bool Active() const { return !m_dictionaries.isEmpty(); }
    const QList<TDictionary> &Dictionaries() const { return m_dictionaries; }
    // The dictionary in use, by position; -1 without dictionaries. At first
    // the one of the user's locale, else the first.
    int Language() const { return m_language; }
    void SetLanguage(int index);
    QString UserDictionary() const { return m_userDictionary; }

    // On the calling thread (the interactive check and the menus): whether
    // Word is spelled right (an ignored or added word is), and what it might
    // have been.
    bool Check(const QString &word);
    QStringList Suggest(const QString &word);

    // Word is never reported again in this run.
    void IgnoreAll(const QString &word);
    bool Ignored(const QString &word) const { return m_ignored.contains(word); }
    // Word joins the user's dictionary, written to its file at once; fails
    // with a message naming the file when that cannot be written (the word
    // counts as right for this run all the same).
    void AddToDictionary(const QString &word);

    // Checks Words in the background; Checked reports them.
    void RequestCheck(const QStringList &words);

signals:
    void Checked(const QHash<QString, bool> &results);
    // The words that count as right changed (a word ignored or added, another
    // language): what was checked before must be checked again.
    void WordsChanged();

private:
    THunspell &Foreground();
    QStringList ReadUserWords() const;

    QList<TDictionary> m_dictionaries;
    QString m_userDictionary;
    int m_language = -1;
    QSet<QString> m_ignored;
    QStringList m_added;
    std::unique_ptr<THunspell> m_foreground;
    QThread m_thread;
    TSpellWorker *m_worker = nullptr;
};

Q_DECLARE_METATYPE(TDictionary)

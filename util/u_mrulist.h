// The list of recently used project files, most recent first.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

class TMRUList
{
public:
    // The list never holds more entries than this.
    static constexpr int MaxItems = 5;

    // Full paths, most recent first.
    const QStringList &Items() const { return m_Items; }

    // Puts the file at the top, as a full path. A file already listed moves up
    // and takes the new spelling; an entry pushed past MaxItems falls off.
    void Add(const QString &fileName);
    // Drops the entry at the index.
    void Remove(qsizetype index);
    void Clear() { m_Items.clear(); }

    // Replaces the list with the values "MRU1" to "MRU5" that valueOf gives,
    // in order, skipping empty ones.
    void Load(const std::function<QString(const QString &valueName)> &valueOf);
    // Writes "MRU1" to "MRU5" into the settings' current group, removing the
    // values of the positions the list does not fill.
    void Save(QSettings &settings) const;

private:
    // The value name of a stored position, 1 for the most recent.
    static QString ValueName(int position);

    QStringList m_Items;
};

/*
 * Keeps up to MaxItems full paths, newest first, and moves them to and from stored values named
 * MRU1 onward.
 */
#include "util/u_mrulist.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// Two spellings name the same file where the file system ignores letter case.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

QString FullPath(const QString &fileName)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()));
}

} // namespace

void TMRUList::Add(const QString &fileName)
{
    const QString path = FullPath(fileName);
    for (qsizetype i = 0; i < m_Items.size(); ++i) {
        // The match follows FileNameCase, so on Windows adding "c:\x" replaces "C:\X" and the new
        // spelling is kept.
        if (QString::compare(m_Items[i], path, FileNameCase) == 0) {
            m_Items.removeAt(i);
            break;
        }
    }
    m_Items.prepend(path);
    // With five entries, adding a new file makes six, and the oldest is dropped.
    while (m_Items.size() > MaxItems)
        m_Items.removeLast();
}

void TMRUList::Remove(qsizetype index)
{
    // Out-of-range indexes are ignored.
    if (index >= 0 && index < m_Items.size())
        m_Items.removeAt(index);
}

QString TMRUList::ValueName(int position)
{
    return QStringLiteral("MRU%1").arg(position);
}

void TMRUList::Load(const std::function<QString(const QString &valueName)> &valueOf)
{
    m_Items.clear();
    for (int position = 1; position <= MaxItems; ++position) {
        const QString path = valueOf(ValueName(position));
        // MRU1=a, an empty MRU2 and MRU3=b load as [a, b].
        if (!path.isEmpty())
            m_Items.append(path);
    }
}

void TMRUList::Save(QSettings &settings) const
{
    // Removing the unfilled positions stops a shorter list from leaving older values behind for
    // Load to read back.
    for (int position = 1; position <= MaxItems; ++position) {
        if (position <= m_Items.size())
            settings.setValue(ValueName(position), m_Items[position - 1]);
        else
            settings.remove(ValueName(position));
    }
}

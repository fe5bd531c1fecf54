// Commands declared from tables: each row gives a command's name, caption,
// hint, shortcut, picture, when it is available and what it does. The table
// makes the QActions, runs a command only while it is available (checked
// afresh when it is triggered) and re-evaluates every command's availability
// when told that something it depends on changed.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QWidget;

struct TActionSpec
{
    const char *name;
    QString caption;
    // The tooltip and status text; "short|long" gives the tooltip the short
    // text and the status bar the long one; empty: the caption without its
    // "&".
    QString hint = {};
    QKeySequence shortcut = {};
    QIcon icon = {};
    // When the command is available; empty: always.
    std::function<bool()> available = {};
    std::function<void()> execute = {};
    bool checkable = false;
    // Where the shortcut works: the whole window, or only while the focus is
    // inside the widget the table belongs to.
    Qt::ShortcutContext context = Qt::WindowShortcut;
};

class TActionTable : public QObject
{
    Q_OBJECT

public:
    // Runs a command so that a failure reaches the user and the program goes on.
    using TGuard = std::function<void(const std::function<void()> &command)>;

    // The actions belong to Owner, whose window their shortcuts serve.
    TActionTable(QWidget *owner, TGuard guard);

    QAction *Add(const TActionSpec &spec);
    void Add(std::initializer_list<TActionSpec> specs);
    // The action named Name; none for a name the table does not hold.
    QAction *Action(const QString &name) const;
    // Makes each command available or not, as its rule says now.
    void Update();
    // While locked every command is unavailable, whatever its rule says
    // (a long run works on what the commands would change).
    void SetLocked(bool locked);
    bool Locked() const { return m_locked; }

private:
    struct TEntry
    {
        QAction *action;
        std::function<bool()> available;
    };

    QWidget *m_owner;
    TGuard m_guard;
    std::vector<TEntry> m_entries;
    bool m_locked = false;
};

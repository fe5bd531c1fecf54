/*
 * Builds QActions from TActionSpec rows and keeps each action's availability rule beside it. Add
 * makes the action, splits the hint, registers the action on the owner and wires triggered to run
 * the command through the guard. Update and SetLocked recompute every action's enabled state from
 * the lock and the rules.
 */
#include "shell/u_actions.h"

#include <QAction>
#include <QWidget>

TActionTable::TActionTable(QWidget *owner, TGuard guard)
    : QObject(owner), m_owner(owner), m_guard(std::move(guard))
{}

QAction *TActionTable::Add(const TActionSpec &spec)
{
    auto *action = new QAction(spec.icon, spec.caption, m_owner);
    action->setObjectName(QString::fromLatin1(spec.name));
    // A hint "Save|Save the project" gives the tooltip "Save" and the status text "Save the
    // project"; without a bar both get the whole hint, and an empty hint turns "&Open" into
    // "Open".
    const QString hint =
        spec.hint.isEmpty() ? QString(spec.caption).remove(QLatin1Char('&')) : spec.hint;
    action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    action->setStatusTip(hint.section(QLatin1Char('|'), -1));
    action->setShortcut(spec.shortcut);
    action->setShortcutContext(spec.context);
    action->setCheckable(spec.checkable);
    m_owner->addAction(action);
    // Rows without a command are kept too, so Update still enables and disables them.
    m_entries.push_back({action, spec.available});
    if (spec.execute) {
        const std::function<bool()> available = spec.available;
        connect(action, &QAction::triggered, this, [this, available, execute = spec.execute] {
            // Availability is checked afresh: what it depends on may have
            // changed since it was last shown.
            if (!m_locked && (!available || available()))
                m_guard(execute);
        });
    }
    return action;
}

void TActionTable::Add(std::initializer_list<TActionSpec> specs)
{
    for (const TActionSpec &spec : specs)
        Add(spec);
}

QAction *TActionTable::Action(const QString &name) const
{
    for (const TEntry &entry : m_entries)
        if (entry.action->objectName() == name)
            return entry.action;
    return nullptr;
}

void TActionTable::Update()
{
    for (const TEntry &entry : m_entries)
        entry.action->setEnabled(!m_locked && (!entry.available || entry.available()));
}

void TActionTable::SetLocked(bool locked)
{
    m_locked = locked;
    // Unlocking re-evaluates each rule at once instead of restoring the states from before the
    // lock.
    Update();
}

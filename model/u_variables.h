// Project variables: named texts that topic documents show by name while
// editing and that page generation replaces by their values. Thirteen system
// variables compute their values when read; user variables hold fixed ones.
#pragma once

#include "model/u_FVTXMLPersistent.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TFVTVariables;
class TProjectNode;

class TFVTVariable : public TPersistent
{
public:
    explicit TFVTVariable(TFVTVariables *owner, const QString &name = {}, bool isSystem = false);

    QString ClassName() const override { return QStringLiteral("TFVTVariable"); }
    const TPropList &Properties() const override;
    // From another variable: its name, kind and current value (computed for
    // a system variable).
    void Assign(const TPersistent &source) override;

    // A user variable's value is the text last set; a system variable
    // computes its value and keeps a set text without showing it.
    virtual QString GetValue() const { return m_valueText; }
    virtual void SetValue(const QString &value) { m_valueText = value; }

    QString Name() const { return m_name; }
    void SetName(const QString &value) { m_name = value; }
    bool IsSystem() const { return m_isSystem; }
    TFVTVariables *Owner() const { return m_owner; }
    QString ValueText() const { return m_valueText; }

private:
    TFVTVariables *m_owner;
    QString m_name;
    bool m_isSystem;
    QString m_valueText;
};

// The project's variables: the 13 system variables first, then the user
// variables in the order added or loaded. Names are compared after ASCII
// upper-casing.
class TFVTVariables
{
public:
    explicit TFVTVariables(TProjectNode *owner);
    ~TFVTVariables();
    TFVTVariables(const TFVTVariables &) = delete;
    TFVTVariables &operator=(const TFVTVariables &) = delete;

    TProjectNode *Owner() const { return m_owner; }
    int Count() const { return int(m_items.size()); }
    // None for an index outside 0 ... Count() - 1.
    TFVTVariable *Items(int index) const;

    // Appends a user variable unless some variable has the name.
    bool Add(const QString &name, const QString &value);
    // Back to the 13 system variables alone.
    void Reset();
    // Deletes the first user variable with the name; system ones are kept.
    bool Remove(const QString &name);
    bool Exists(const QString &name) const;
    // Value := the value of the first variable with the name; unchanged when none has it.
    void ReadValue(const QString &name, QString &value) const;
    // Sets the value of every variable with the name; false when none has it.
    bool WriteValue(const QString &name, const QString &value);

    // Appends the user variables loaded from a "TFVTVariables" element (none:
    // nothing). The caller resets the list first.
    void LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element);
    // Appends a "TFVTVariables" element holding the user variables.
    void SaveToXML(pugi::xml_document &doc, pugi::xml_node parentElement, TPropFormat format) const;

    // The moment the date and time variables show; the system clock unless
    // another is set.
    QDateTime Now() const;
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    TFVTVariable *Find(const QString &name) const;

    TProjectNode *m_owner;
    std::vector<std::unique_ptr<TFVTVariable>> m_items;
    std::function<QDateTime()> m_clock;
};

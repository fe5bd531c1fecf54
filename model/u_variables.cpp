/*
 * Keeps a project's variables as one list: thirteen system variables made by Reset, then user
 * variables from Add or LoadFromXML. System variables compute their value on each GetValue from
 * the list's clock and the owning project node. The list's Now uses an installable clock, or the
 * current time without one. Names are compared after ASCII upper-casing, and Find returns the
 * first match in list order. Remove only deletes variables not flagged as system, and SaveToXML
 * only writes those.
 */
#include "model/u_variables.h"

#include "model/u_nodes.h"
#include "util/u_utils.h"

#include <QLocale>

namespace {

// The clock time of the system's long time format. Qt's long format adds the
// time zone, which the regional long time format does not show.
QString LongTimeFormat(const QLocale &locale)
{
    // For example, a format "h:mm:ss (t)" loses the t and then the empty brackets, ending as
    // "h:mm:ss".
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        // The quote character itself is kept, and toggles whether a 't' belongs to quoted literal
        // text.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            result += c;
    }
    return result.remove(QStringLiteral("()")).trimmed();
}

// Base of the system variables: their values come from the clock and the
// project node.
class TFVTSystemVariable : public TFVTVariable
{
public:
    // True flags the variable as system, so Remove refuses it and SaveToXML skips it.
    TFVTSystemVariable(TFVTVariables *owner, const QString &name) : TFVTVariable(owner, name, true)
    {}

protected:
    // Every date part comes from the owner's Now, so a clock installed on the list applies to all
    // system variables at once.
    QDateTime Now() const { return Owner()->Now(); }
    QDate Today() const { return Now().date(); }
    static QLocale Locale() { return QLocale::system(); }
    const TProjectNode *Project() const { return Owner()->Owner(); }
};

class TFVTVarCopyright : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override { return Project() ? Project()->Copyright() : QString(); }
};

class TFVTVarDate : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override { return Locale().toString(Today(), QLocale::ShortFormat); }
};

class TFVTVarDateLong : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override { return Locale().toString(Today(), QLocale::LongFormat); }
};

class TFVTVarDay : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    // Two digits, so day 5 gives "05"; Month likewise gives "03" for March.
    QString GetValue() const override { return Today().toString(QStringLiteral("dd")); }
};

class TFVTVarDayLong : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    // dayOfWeek counts 1 for Monday to 7 for Sunday, which is the numbering standaloneDayName
    // takes.
    QString GetValue() const override { return Locale().standaloneDayName(Today().dayOfWeek()); }
};

class TFVTVarMonth : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override { return Today().toString(QStringLiteral("MM")); }
};

class TFVTVarMonthLong : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override { return Locale().standaloneMonthName(Today().month()); }
};

class TFVTVarNow : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override
    {
        const QDateTime now = Now();
        const QString date = Locale().toString(now.date(), QLocale::ShortFormat);
        // Only exactly midnight, to the millisecond, gives the date alone; one millisecond later
        // the long time is appended.
        if (now.time().msecsSinceStartOfDay() == 0)
            return date;
        return date + QLatin1Char(' ') + Locale().toString(now.time(), LongTimeFormat(Locale()));
    }
};

class TFVTVarTime : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override
    {
        return Locale().toString(Now().time(), QLocale::ShortFormat);
    }
};

class TFVTVarTimeLong : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override
    {
        return Locale().toString(Now().time(), LongTimeFormat(Locale()));
    }
};

class TFVTVarTitle : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override { return Project() ? Project()->Caption() : QString(); }
};

class TFVTVarYear : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    // Only the last two digits of the year.
    QString GetValue() const override { return Today().toString(QStringLiteral("yy")); }
};

class TFVTVarYearLong : public TFVTSystemVariable
{
public:
    using TFVTSystemVariable::TFVTSystemVariable;
    QString GetValue() const override { return Today().toString(QStringLiteral("yyyy")); }
};

// Wanted is a name already upper-cased.
bool HasName(const TFVTVariable &variable, const QString &wanted)
{
    // Only the variable's name is upper-cased per call; callers upper-case Wanted once per search.
    return AsciiUpperCase(variable.Name()) == wanted;
}

template <class T> std::unique_ptr<TFVTVariable> NewSystem(TFVTVariables *owner, const char *name)
{
    return std::make_unique<T>(owner, QString::fromLatin1(name));
}

} // namespace

// --- TFVTVariable -------------------------------------------------------------

TFVTVariable::TFVTVariable(TFVTVariables *owner, const QString &name, bool isSystem)
    : m_owner(owner), m_name(name), m_isSystem(isSystem)
{}

const TPropList &TFVTVariable::Properties() const
{
    // Built once and shared by every variable; Value reads through GetValue, so system values are
    // computed when read.
    static const TPropList list = {
        Prop<TFVTVariable>("Name", TPropKind::WideText, &TFVTVariable::Name,
                           &TFVTVariable::SetName),
        Prop<TFVTVariable>("Value", TPropKind::WideText, &TFVTVariable::GetValue,
                           &TFVTVariable::SetValue),
    };
    return list;
}

void TFVTVariable::Assign(const TPersistent &source)
{
    auto *variable = dynamic_cast<const TFVTVariable *>(&source);
    if (!variable)
        AssignError(source);
    m_name = variable->m_name;
    m_isSystem = variable->m_isSystem;
    // Stores the source's current value as text, computed at this moment for a system source. The
    // owner is not copied.
    m_valueText = variable->GetValue();
}

// --- TFVTVariables ------------------------------------------------------------

TFVTVariables::TFVTVariables(TProjectNode *owner) : m_owner(owner)
{
    // A new list therefore always starts with the system variables.
    Reset();
}

TFVTVariables::~TFVTVariables() = default;

TFVTVariable *TFVTVariables::Items(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

void TFVTVariables::Reset()
{
    // Drops user variables too; the system variables then stand at fixed positions 0 to 12 for
    // Items.
    m_items.clear();
    m_items.push_back(NewSystem<TFVTVarCopyright>(this, "Copyright"));
    m_items.push_back(NewSystem<TFVTVarDate>(this, "Date"));
    m_items.push_back(NewSystem<TFVTVarDateLong>(this, "Date - long"));
    m_items.push_back(NewSystem<TFVTVarDay>(this, "Day"));
    m_items.push_back(NewSystem<TFVTVarDayLong>(this, "Day - long"));
    m_items.push_back(NewSystem<TFVTVarMonth>(this, "Month"));
    m_items.push_back(NewSystem<TFVTVarMonthLong>(this, "Month - long"));
    m_items.push_back(NewSystem<TFVTVarNow>(this, "Now"));
    m_items.push_back(NewSystem<TFVTVarTime>(this, "Time"));
    m_items.push_back(NewSystem<TFVTVarTimeLong>(this, "Time - long"));
    m_items.push_back(NewSystem<TFVTVarTitle>(this, "Title"));
    m_items.push_back(NewSystem<TFVTVarYear>(this, "Year"));
    m_items.push_back(NewSystem<TFVTVarYearLong>(this, "Year - long"));
}

TFVTVariable *TFVTVariables::Find(const QString &name) const
{
    const QString wanted = AsciiUpperCase(name);
    // System variables come first after Reset, so a user variable loaded under a system name is
    // shadowed by it here.
    for (const auto &variable : m_items)
        if (HasName(*variable, wanted))
            return variable.get();
    return nullptr;
}

bool TFVTVariables::Add(const QString &name, const QString &value)
{
    // Any existing name is refused, system names included, regardless of ASCII case.
    if (Find(name))
        return false;
    auto variable = std::make_unique<TFVTVariable>(this, name);
    variable->SetValue(value);
    m_items.push_back(std::move(variable));
    return true;
}

bool TFVTVariables::Remove(const QString &name)
{
    const QString wanted = AsciiUpperCase(name);
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        // Only the first matching user variable goes; duplicates loaded from a file stay.
        if (!(*it)->IsSystem() && HasName(**it, wanted)) {
            m_items.erase(it);
            return true;
        }
    }
    return false;
}

bool TFVTVariables::Exists(const QString &name) const
{
    return Find(name) != nullptr;
}

void TFVTVariables::ReadValue(const QString &name, QString &value) const
{
    // Value is left unchanged when no variable has the name.
    if (const TFVTVariable *variable = Find(name))
        value = variable->GetValue();
}

bool TFVTVariables::WriteValue(const QString &name, const QString &value)
{
    const QString wanted = AsciiUpperCase(name);
    bool found = false;
    // Every variable with the name is given the value, duplicates included, and true tells that at
    // least one existed.
    for (const auto &variable : m_items) {
        if (HasName(*variable, wanted)) {
            variable->SetValue(value);
            found = true;
        }
    }
    return found;
}

void TFVTVariables::LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element)
{
    const pugi::xml_node list = FindChildElement(element, QStringLiteral("VariableList"));
    // Variables are appended to the current list without clearing it first.
    for (pugi::xml_node child : list.children()) {
        // Text and comment nodes between the variable elements are skipped.
        if (child.type() != pugi::node_element)
            continue;
        // Duplicate names are kept as the file has them.
        auto variable = std::make_unique<TFVTVariable>(this);
        LoadObjectFromXML(*variable, doc, child, false);
        m_items.push_back(std::move(variable));
    }
}

void TFVTVariables::SaveToXML(pugi::xml_document &doc, pugi::xml_node parentElement,
                              TPropFormat format) const
{
    // The wrapper elements are written even when there is no user variable to save.
    pugi::xml_node list = parentElement.append_child("TFVTVariables").append_child("VariableList");
    for (const auto &variable : m_items)
        if (!variable->IsSystem())
            SaveObjectToXML(*variable, doc, list, format);
}

QDateTime TFVTVariables::Now() const
{
    // Without a clock, the local current date and time are used.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

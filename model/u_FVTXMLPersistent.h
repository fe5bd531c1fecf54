// The property layer: writes the stored properties of an object into an XML
// element and reads them back, driven by each class's ordered property list.
//
// Two forms exist: every property as an attribute of the object's element
// ("attr"), or every property as a child element holding the value as text
// ("node"). The form of a document is recorded in the PropFormat attribute of
// its document element.
#pragma once

#include "util/u_error.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <pugixml.hpp>

#include <functional>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

// Failures of the property layer; the message is shown to the user as it is.
class EPersistenceError : public EFolivantError
{
public:
    using EFolivantError::EFolivantError;
};

enum class TPropFormat { Auto = 0, Attr = 1, Node = 2 };

QString PropFormatText(TPropFormat format);

enum class TPropKind {
    Integer,     // qint32 (colours too)
    Boolean,     // bool
    Enumeration, // qint32 index into names
    Set,         // quint32 bit mask over names
    Char,        // QChar
    NarrowText,  // QString (8-bit text in the system code page when it reaches a file)
    WideText,    // QString
    Float,       // double
    DateTime,    // double: days since 1899-12-30, the fraction is the time of day
    Int64,       // qint64
    Object,      // an owned sub-object
};

// The marker for an ordinal property that has no default and is always written.
inline constexpr qint64 NoDefault = std::numeric_limits<qint32>::min();

class TPersistent;

struct TPropInfo
{
    QString name;
    TPropKind kind = TPropKind::Integer;
    qint64 defaultValue = NoDefault; // ordinal kinds only
    bool stored = true;
    QStringList names; // enumeration identifiers or set element identifiers, value 0 first
    std::function<QVariant(const TPersistent &)> get;
    std::function<void(TPersistent &, const QVariant &)> set;
    // Object kind only: the owned sub-object (may be null).
    std::function<TPersistent *(const TPersistent &)> object;

    bool IsOrdinal() const
    {
        return kind == TPropKind::Integer || kind == TPropKind::Boolean ||
               kind == TPropKind::Enumeration || kind == TPropKind::Set || kind == TPropKind::Char;
    }
    bool IsReadable() const
    {
        return kind == TPropKind::Object ? bool(object) : bool(get) && bool(set);
    }
};

using TPropList = std::vector<TPropInfo>;

// Base of every object the property layer can write and read.
class TPersistent
{
public:
    virtual ~TPersistent() = default;

    // The class name; also the element name written for the object.
    virtual QString ClassName() const = 0;
    // The stored properties: the base class's first, then the class's own.
    virtual const TPropList &Properties() const;
    // Copies from another object; the base refuses every source.
    virtual void Assign(const TPersistent &source);

    // Collection items are written as elements named "o".
    virtual bool IsCollectionItem() const { return false; }

protected:
    TPersistent() = default;
    TPersistent(const TPersistent &) = default;
    TPersistent &operator=(const TPersistent &) = default;
    [[noreturn]] void AssignError(const TPersistent &source) const;
};

// An ordered list of owned items, written as "o" elements.
class TPersistentCollection : public TPersistent
{
public:
    virtual int ItemCount() const = 0;
    virtual TPersistent *Item(int index) const = 0;
    virtual void ClearItems() = 0;
    virtual TPersistent *AddItem() = 0;
};

// A list of text lines, written as a "Count" attribute and values "l0", "l1", ...
class TPersistentStrings : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TStringList"); }
    QStringList Lines;
};

// --- Declaring property lists --------------------------------------------

namespace persistence_detail {
template <class> struct SetterArg;
template <class C, class A> struct SetterArg<void (C::*)(A)>
{
    using type = std::remove_cvref_t<A>;
};
} // namespace persistence_detail

// One stored property reached through a getter and a setter of class T.
//   Prop<TTopicNode>("TopicID", TPropKind::NarrowText, &TTopicNode::TopicID,
//                    &TTopicNode::SetTopicID)
template <class T, class Get, class Set>
TPropInfo Prop(const QString &name, TPropKind kind, Get get, Set set,
               qint64 defaultValue = NoDefault, const QStringList &names = {})
{
    using Arg = typename persistence_detail::SetterArg<Set>::type;
    TPropInfo info;
    info.name = name;
    info.kind = kind;
    info.defaultValue = defaultValue;
    info.names = names;
    info.get = [get](const TPersistent &o) {
        return QVariant::fromValue(std::invoke(get, static_cast<const T &>(o)));
    };
    info.set = [set](TPersistent &o, const QVariant &v) {
        std::invoke(set, static_cast<T &>(o), v.value<Arg>());
    };
    return info;
}

// An owned sub-object of class T reached through a getter.
template <class T, class Get> TPropInfo ObjectProp(const QString &name, Get get)
{
    TPropInfo info;
    info.name = name;
    info.kind = TPropKind::Object;
    info.object = [get](const TPersistent &o) -> TPersistent * {
        return std::invoke(get, static_cast<const T &>(o));
    };
    return info;
}

// A property that exists but is neither written nor read.
TPropInfo NotStored(TPropInfo info);

// The base's list followed by the class's own properties.
TPropList Inherit(const TPropList &base, std::initializer_list<TPropInfo> own);

// --- Writer and reader ------------------------------------------------------

class TFVTXMLWriter
{
public:
    // Sets PropFormat on the document element, which must already exist.
    TFVTXMLWriter(pugi::xml_document &doc, TPropFormat format);

    pugi::xml_node WriteObject(const TPersistent &instance, pugi::xml_node root, bool writeRoot,
                               bool checkIfEmpty);
    void WriteItems(const TPersistentCollection &collection, pugi::xml_node root);
    TPropFormat Format() const { return m_format; }

private:
    void WriteProperty(const TPersistent &instance, const TPropInfo &prop, pugi::xml_node target);
    void WriteValue(pugi::xml_node target, const QString &name, const QString &text);
    bool IsEmpty(pugi::xml_node element) const;

    pugi::xml_document &m_doc;
    TPropFormat m_format;
};

class TFVTXMLReader
{
public:
    // Refuses the "auto" form with "Auto PropFormat not allowed here.".
    explicit TFVTXMLReader(TPropFormat format);

    void ReadObject(TPersistent &instance, pugi::xml_node element, bool readRoot);
    void ReadItems(TPersistentCollection &collection, pugi::xml_node element);

private:
    void ReadProperty(TPersistent &instance, const TPropInfo &prop, pugi::xml_node element);
    bool FindValue(pugi::xml_node element, const QString &name, QString &text) const;

    TPropFormat m_format;
};

// Writes Instance under Root: a collection as its items, anything else as
// one element named after its class, dropped (and none returned) when empty.
pugi::xml_node SaveObjectToXML(const TPersistent &instance, pugi::xml_document &doc,
                               pugi::xml_node root, TPropFormat format);
// Reads Instance from Element in the document's form.
void LoadObjectFromXML(TPersistent &instance, const pugi::xml_document &doc, pugi::xml_node element,
                       bool readRoot);
// The first child element whose name equals Name without regard to ASCII case.
pugi::xml_node FindChildElement(pugi::xml_node element, const QString &name);
// The form named by the document element's PropFormat attribute; "node" when absent or unknown.
TPropFormat DocumentPropFormat(const pugi::xml_document &doc);

// Text conversions shared by the layer and the files built on it.
inline QString FromXml(const char *text)
{
    return QString::fromUtf8(text);
}
inline QByteArray ToXml(const QString &text)
{
    return text.toUtf8();
}

/*
 * Writes the stored properties of TPersistent objects into pugixml elements and reads them back,
 * turning each property kind into text and back. Saving runs SaveObjectToXML, then the
 * TFVTXMLWriter constructor, which records the form on the document element, then WriteObject,
 * WriteProperty and WriteValue; sub-objects recurse into their own element, collection items
 * become "o" elements, and line lists become a Count attribute with "l<i>" values. Loading mirrors
 * this: LoadObjectFromXML takes the form from the document, then ReadObject, ReadProperty and
 * FindValue run, and child element names are matched without regard to ASCII case. A value equal
 * to its default, or an empty or zero value, is left out on writing, and the reader sets exactly
 * that value when it finds nothing, so the two sides must keep the same defaults.
 */
#include "model/u_FVTXMLPersistent.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <cstring>

namespace {

// Indexed by the TPropFormat value, so the order must stay Auto, Attr, Node to match the enum's 0,
// 1 and 2.
const char *const FormatTexts[] = {"auto", "attr", "node"};

// Day 0 of the date-time values the layer stores.
const QDate DateTimeEpoch(1899, 12, 30);
// 86,400,000 ms in a day; used to turn the fraction of a stored value into a time of day and back.
constexpr qint64 MsPerDay = 24LL * 60 * 60 * 1000;

QString DateTimeToText(double value)
{
    double days = std::floor(value);
    qint64 ms = std::llround((value - days) * MsPerDay);
    // A value such as 0.9999999999 rounds to a full 86,400,000 ms, which QTime cannot hold, so the
    // text moves to the next day at midnight.
    if (ms >= MsPerDay) { // rounding reached the next day
        days += 1;
        ms = 0;
    }
    const QString date = DateTimeEpoch.addDays(qint64(days)).toString(QStringLiteral("yyyy-MM-dd"));
    const QString time =
        QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("HH:mm:ss.zzz"));
    // Midnight writes the date alone, and a value under one day writes the time alone, so 0.25
    // becomes "06:00:00.000".
    if (ms == 0)
        return date;
    if (days == 0)
        return time;
    return date + QLatin1Char('T') + time;
}

// Accepts a date alone, a time alone, or both joined by 'T', with optional three-digit
// milliseconds; surrounding whitespace is trimmed and value is set only on success.
bool TextToDateTime(const QString &text, double &value)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(\d{4})-(\d{2})-(\d{2}))?(?:(?:^|T)(\d{2}):(\d{2}):(\d{2})(?:\.(\d{3}))?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    // Every part of the pattern is optional and so it matches an empty string; the separate
    // emptiness test refuses that.
    if (!m.hasMatch() || text.trimmed().isEmpty())
        return false;
    double days = 0;
    if (!m.captured(1).isEmpty()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Fields the pattern accepts but the calendar does not, such as month 13, fail here
        // instead of giving a value.
        if (!date.isValid())
            return false;
        days = double(DateTimeEpoch.daysTo(date));
    }
    double fraction = 0;
    if (!m.captured(4).isEmpty()) {
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                         m.captured(7).isEmpty() ? 0 : m.captured(7).toInt());
        if (!time.isValid())
            return false;
        fraction = double(time.msecsSinceStartOfDay()) / MsPerDay;
    }
    // Times of days before the epoch count backwards, as the stored value's sign says.
    value = days < 0 ? days - fraction : days + fraction;
    return true;
}

// Linear search ignoring case, so "clred" matches "clRed"; the first identifier in list order
// wins, and an unknown identifier throws instead of returning -1.
int IndexOfIdentifier(const QStringList &names, const QString &identifier)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(identifier, Qt::CaseInsensitive) == 0)
            return i;
    throw EPersistenceError(QStringLiteral("Invalid property element: %1").arg(identifier));
}

// Bit i names names[i]; with names {A,B,C} a mask of 5 gives "[A,C]" and a mask of 0 gives "[]".
// Bits beyond the list or past bit 31 are not written.
QString SetToText(quint32 mask, const QStringList &names)
{
    QStringList members;
    for (int i = 0; i < names.size() && i < 32; ++i)
        if (mask & (1u << i))
            members << names[i];
    return QLatin1Char('[') + members.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Brackets are optional and members may be split by commas, whitespace or both, so "[A, C]" and "A
// C" both give 5; any unknown member throws.
quint32 TextToSet(QString text, const QStringList &names)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('[')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char(']')))
        text.chop(1);
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    quint32 mask = 0;
    for (const QString &identifier : text.split(separators, Qt::SkipEmptyParts))
        mask |= 1u << IndexOfIdentifier(names, identifier);
    return mask;
}

// Turns a property's current value into the number compared with defaultValue; Integer and
// Enumeration read as qint32.
qint64 OrdinalOf(const TPropInfo &prop, const QVariant &value)
{
    switch (prop.kind) {
    case TPropKind::Boolean:
        return value.toBool() ? 1 : 0;
    case TPropKind::Set:
        return value.toUInt();
    case TPropKind::Char:
        return value.value<QChar>().unicode();
    default:
        return value.toInt();
    }
}

// An Enumeration ordinal outside its names is written as the decimal number.
QString OrdinalToText(const TPropInfo &prop, qint64 ordinal)
{
    switch (prop.kind) {
    case TPropKind::Boolean:
        return ordinal ? QStringLiteral("1") : QStringLiteral("0");
    case TPropKind::Enumeration:
        return ordinal >= 0 && ordinal < prop.names.size() ? prop.names[int(ordinal)]
                                                           : QString::number(ordinal);
    case TPropKind::Set:
        return SetToText(quint32(ordinal), prop.names);
    case TPropKind::Char:
        // Only the low 16 bits become the character.
        return QString(QChar(char16_t(ordinal)));
    default:
        return QString::number(ordinal);
    }
}

// Builds the QVariant type the setter made by Prop converts from: bool, quint32, QChar or qint32.
QVariant OrdinalValue(const TPropInfo &prop, qint64 ordinal)
{
    switch (prop.kind) {
    case TPropKind::Boolean:
        return QVariant(ordinal != 0);
    case TPropKind::Set:
        return QVariant(quint32(ordinal));
    case TPropKind::Char:
        return QVariant::fromValue(QChar(char16_t(ordinal)));
    default:
        return QVariant(qint32(ordinal));
    }
}

// The value an absent ordinal property receives. The no-default marker fits
// only an integer; narrower kinds keep its low bits, which are all zero.
QVariant AbsentOrdinal(const TPropInfo &prop)
{
    // An Integer with no default is set to the marker itself, -2147483648, which the writer in
    // turn leaves out.
    if (prop.defaultValue == NoDefault && prop.kind != TPropKind::Integer)
        return OrdinalValue(prop, 0);
    return OrdinalValue(prop, prop.defaultValue);
}

// Turns a found value into the property's type, throwing EPersistenceError when the text does not
// fit the kind.
QVariant ParseOrdinal(const TPropInfo &prop, const QString &text)
{
    switch (prop.kind) {
    case TPropKind::Integer: {
        bool ok = false;
        const qint32 value = text.trimmed().toInt(&ok, 10);
        if (!ok)
            throw EPersistenceError(QStringLiteral("Invalid integer value (%1).").arg(text));
        return QVariant(value);
    }
    case TPropKind::Boolean:
        // Only the exact texts "1" and "0" count, without trimming, so " 1" or "true" throws.
        if (text == QLatin1String("1"))
            return QVariant(true);
        if (text == QLatin1String("0"))
            return QVariant(false);
        throw EPersistenceError(QStringLiteral("Invalid boolean value (%1).").arg(text));
    case TPropKind::Enumeration:
        return QVariant(qint32(IndexOfIdentifier(prop.names, text.trimmed())));
    case TPropKind::Set:
        return QVariant(TextToSet(text, prop.names));
    case TPropKind::Char:
        // A Char takes the first UTF-16 unit of the text; an empty text gives the null character.
        return QVariant::fromValue(text.isEmpty() ? QChar() : text.front());
    default:
        // Only the ordinal kinds are passed here, so this branch is not reached from ReadProperty.
        return {};
    }
}

bool EqualsIgnoringAsciiCase(const char *a, const QByteArray &b)
{
    // qstricmp compares without regard to ASCII case, which lets element names such as "topicid"
    // match "TopicID".
    return qstricmp(a, b.constData()) == 0;
}

} // namespace

QString PropFormatText(TPropFormat format)
{
    return QString::fromLatin1(FormatTexts[int(format)]);
}

// --- TPersistent -------------------------------------------------------------

const TPropList &TPersistent::Properties() const
{
    // The base class stores nothing, so WriteObject returns a null node for it and writes nothing.
    static const TPropList none;
    return none;
}

void TPersistent::Assign(const TPersistent &source)
{
    // Always throws; derived classes that support copying must override Assign.
    AssignError(source);
}

void TPersistent::AssignError(const TPersistent &source) const
{
    throw EPersistenceError(
        QStringLiteral("Cannot assign a %1 to a %2.").arg(source.ClassName(), ClassName()));
}

TPropInfo NotStored(TPropInfo info)
{
    // Both WriteObject and ReadObject skip such properties, so they neither appear in the file nor
    // are reset on reading.
    info.stored = false;
    return info;
}

TPropList Inherit(const TPropList &base, std::initializer_list<TPropInfo> own)
{
    // The base's properties come first, and that order is the order in which they are written and
    // read.
    TPropList list = base;
    list.insert(list.end(), own.begin(), own.end());
    return list;
}

// --- Writer ------------------------------------------------------------------

TFVTXMLWriter::TFVTXMLWriter(pugi::xml_document &doc, TPropFormat format)
    : m_doc(doc), m_format(format == TPropFormat::Auto ? TPropFormat::Node : format)
{
    // Setting the attribute, or replacing an existing one, makes DocumentPropFormat report the
    // form actually used; "auto" is never recorded because the constructor has already turned it
    // into "node".
    pugi::xml_node root = m_doc.document_element();
    pugi::xml_attribute attr = root.attribute("PropFormat");
    if (!attr)
        attr = root.append_attribute("PropFormat");
    attr.set_value(FormatTexts[int(m_format)]);
}

bool TFVTXMLWriter::IsEmpty(pugi::xml_node element) const
{
    // In the attr form only attributes count as content, and in the node form any child node does.
    return m_format == TPropFormat::Attr ? !element.first_attribute() : !element.first_child();
}

pugi::xml_node TFVTXMLWriter::WriteObject(const TPersistent &instance, pugi::xml_node root,
                                          bool writeRoot, bool checkIfEmpty)
{
    const TPropList &props = instance.Properties();
    // An object without properties writes nothing, not even its own element.
    if (props.empty())
        return {};

    // A null root means the element is added at the top of the document itself.
    pugi::xml_node parent = root ? root : pugi::xml_node(m_doc);
    pugi::xml_node target = root;
    // Collection items always get an "o" element; other objects get an element named by ClassName
    // only when writeRoot is set, and otherwise their values go straight into root.
    const bool ownElement = instance.IsCollectionItem() || writeRoot;
    if (ownElement) {
        const QString name =
            instance.IsCollectionItem() ? QStringLiteral("o") : instance.ClassName();
        target = parent.append_child(ToXml(name).constData());
    }

    for (const TPropInfo &prop : props)
        if (prop.stored)
            WriteProperty(instance, prop, target);

    // Only an element made here is removed, and only when asked; properties written into a
    // caller's root are never taken back.
    if (ownElement && checkIfEmpty && IsEmpty(target)) {
        parent.remove_child(target);
        return {};
    }
    return target;
}

void TFVTXMLWriter::WriteItems(const TPersistentCollection &collection, pugi::xml_node root)
{
    // Items are never dropped when empty, because the reader adds one item for each "o" element
    // and dropping one would shorten the collection.
    for (int i = 0; i < collection.ItemCount(); ++i)
        WriteObject(*collection.Item(i), root, true, false);
}

void TFVTXMLWriter::WriteValue(pugi::xml_node target, const QString &name, const QString &text)
{
    const QByteArray key = ToXml(name);
    const QByteArray value = ToXml(text);
    // The attr form writes name="value"; the node form writes a child element whose text is the
    // value.
    if (m_format == TPropFormat::Attr)
        target.append_attribute(key.constData()).set_value(value.constData());
    else
        target.append_child(key.constData()).text().set(value.constData());
}

void TFVTXMLWriter::WriteProperty(const TPersistent &instance, const TPropInfo &prop,
                                  pugi::xml_node target)
{
    if (!prop.IsReadable())
        return;

    if (prop.IsOrdinal()) {
        const qint64 ordinal = OrdinalOf(prop, prop.get(instance));
        // A value equal to its default is left out and AbsentOrdinal restores it on reading; a
        // Boolean with default 0 is written only when true.
        if (ordinal != prop.defaultValue)
            WriteValue(target, prop.name, OrdinalToText(prop, ordinal));
        return;
    }

    switch (prop.kind) {
    case TPropKind::NarrowText:
    case TPropKind::WideText: {
        const QString text = prop.get(instance).toString();
        if (!text.isEmpty())
            WriteValue(target, prop.name, text);
        break;
    }
    case TPropKind::Float: {
        const double value = prop.get(instance).toDouble();
        if (value != 0)
            WriteValue(target, prop.name,
                       QString::number(value, 'g', QLocale::FloatingPointShortest));
        break;
    }
    case TPropKind::DateTime: {
        const double value = prop.get(instance).toDouble();
        if (value != 0)
            WriteValue(target, prop.name, DateTimeToText(value));
        break;
    }
    case TPropKind::Int64: {
        const qint64 value = prop.get(instance).toLongLong();
        if (value != 0)
            WriteValue(target, prop.name, QString::number(value));
        break;
    }
    case TPropKind::Object: {
        const TPersistent *sub = prop.object(instance);
        if (!sub)
            return;
        // The element is added before the sub-object is written into it and is taken away again
        // below when it turns out empty.
        pugi::xml_node element = target.append_child(ToXml(prop.name).constData());
        WriteObject(*sub, element, false, false);
        bool keep = true;
        if (auto *collection = dynamic_cast<const TPersistentCollection *>(sub)) {
            WriteItems(*collection, element);
            // A collection's element is kept only when it has at least one child node, normally
            // its "o" items.
            keep = bool(element.first_child());
        } else if (auto *strings = dynamic_cast<const TPersistentStrings *>(sub)) {
            // Count is always written, so a line list always keeps its element; empty lines are
            // skipped and read back as empty. Lines {"a","","c"} give Count 3 with l0 and l2 only.
            element.append_attribute("Count").set_value(
                ToXml(QString::number(strings->Lines.size())).constData());
            for (int i = 0; i < strings->Lines.size(); ++i)
                if (!strings->Lines[i].isEmpty())
                    WriteValue(element, QStringLiteral("l%1").arg(i), strings->Lines[i]);
        } else {
            keep = !IsEmpty(element);
        }
        if (!keep)
            target.remove_child(element);
        break;
    }
    default:
        break;
    }
}

// --- Reader ------------------------------------------------------------------

TFVTXMLReader::TFVTXMLReader(TPropFormat format) : m_format(format)
{
    // The reader needs a concrete form because FindValue must know whether to look at attributes
    // or at child elements.
    if (format == TPropFormat::Auto)
        throw EPersistenceError(QStringLiteral("Auto PropFormat not allowed here."));
}

void TFVTXMLReader::ReadObject(TPersistent &instance, pugi::xml_node element, bool readRoot)
{
    // With readRoot the object's element is the child named by ClassName; when none is found
    // nothing is read and every property keeps its current value.
    if (readRoot)
        element = FindChildElement(element, instance.ClassName());
    if (!element)
        return;
    // Each stored property present in the element is read, and every absent one is reset to its
    // default.
    for (const TPropInfo &prop : instance.Properties())
        if (prop.stored)
            ReadProperty(instance, prop, element);
}

void TFVTXMLReader::ReadItems(TPersistentCollection &collection, pugi::xml_node element)
{
    // Items are cleared even when the element is null, so a collection missing from the file ends
    // up empty.
    collection.ClearItems();
    if (!element)
        return;
    // Only child elements named exactly "o" become items; other children are ignored.
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element && std::strcmp(child.name(), "o") == 0)
            ReadObject(*collection.AddItem(), child, false);
}

bool TFVTXMLReader::FindValue(pugi::xml_node element, const QString &name, QString &text) const
{
    const QByteArray key = ToXml(name);
    if (m_format == TPropFormat::Attr) {
        // Attribute names are matched exactly, unlike element names in the node form, which are
        // matched without regard to ASCII case.
        const pugi::xml_attribute attr = element.attribute(key.constData());
        if (!attr)
            return false;
        text = FromXml(attr.value());
        return true;
    }
    const pugi::xml_node child = FindChildElement(element, name);
    if (!child)
        return false;
    // An element with no text counts as found with an empty value.
    text = FromXml(child.text().get());
    return true;
}

void TFVTXMLReader::ReadProperty(TPersistent &instance, const TPropInfo &prop,
                                 pugi::xml_node element)
{
    if (!prop.IsReadable())
        return;

    if (prop.kind == TPropKind::Object) {
        TPersistent *sub = prop.object(instance);
        if (!sub)
            return;
        const pugi::xml_node child = FindChildElement(element, prop.name);
        // A missing child leaves the sub-object's own properties as they are, but collections and
        // line lists are still cleared or rebuilt below.
        if (child)
            ReadObject(*sub, child, false);
        if (auto *collection = dynamic_cast<TPersistentCollection *>(sub)) {
            ReadItems(*collection, child);
        } else if (auto *strings = dynamic_cast<TPersistentStrings *>(sub)) {
            strings->Lines.clear();
            bool ok = false;
            // A missing or non-numeric Count gives no lines; with Count 3 and only l0 and l2
            // present, the missing l1 is read as an empty line.
            const int count = child ? FromXml(child.attribute("Count").value()).toInt(&ok) : 0;
            // A line list has no more lines than its element has values.
            const int lines = ok && count > 0 ? count : 0;
            for (int i = 0; i < lines; ++i) {
                QString line;
                if (child)
                    FindValue(child, QStringLiteral("l%1").arg(i), line);
                strings->Lines << line;
            }
        }
        return;
    }

    QString text;
    const bool found = FindValue(element, prop.name, text);

    if (prop.IsOrdinal()) {
        // A found ordinal is parsed and may throw; an absent one gets its default.
        prop.set(instance, found ? ParseOrdinal(prop, text) : AbsentOrdinal(prop));
        return;
    }

    switch (prop.kind) {
    case TPropKind::NarrowText:
    case TPropKind::WideText:
        prop.set(instance, found ? text : QString());
        break;
    case TPropKind::Float: {
        bool ok = false;
        // A float that does not parse becomes 0 without an error, unlike the DateTime and Int64
        // cases below, which throw.
        const double value = found ? text.trimmed().toDouble(&ok) : 0.0;
        prop.set(instance, ok ? value : 0.0);
        break;
    }
    case TPropKind::DateTime: {
        double value = 0;
        if (found && !TextToDateTime(text, value))
            throw EPersistenceError(QStringLiteral("Error in datetime property %1").arg(prop.name));
        prop.set(instance, value);
        break;
    }
    case TPropKind::Int64: {
        bool ok = true;
        const qint64 value = found ? text.trimmed().toLongLong(&ok, 10) : 0;
        if (!ok)
            throw EPersistenceError(QStringLiteral("Invalid int64 value (%1).").arg(text));
        prop.set(instance, value);
        break;
    }
    default:
        break;
    }
}

// --- Document helpers --------------------------------------------------------

pugi::xml_node SaveObjectToXML(const TPersistent &instance, pugi::xml_document &doc,
                               pugi::xml_node root, TPropFormat format)
{
    TFVTXMLWriter writer(doc, format);
    // A collection writes its "o" items straight into root and returns root, without an element of
    // its own.
    if (auto *collection = dynamic_cast<const TPersistentCollection *>(&instance)) {
        writer.WriteItems(*collection, root);
        return root;
    }
    // Any other object gets an element named by its class, which is removed and not returned when
    // it ends up empty.
    return writer.WriteObject(instance, root, true, true);
}

void LoadObjectFromXML(TPersistent &instance, const pugi::xml_document &doc, pugi::xml_node element,
                       bool readRoot)
{
    // A document whose PropFormat says "auto" makes the reader's constructor throw here.
    TFVTXMLReader reader(DocumentPropFormat(doc));
    // A collection reads the "o" children of element directly, and readRoot has no effect for it.
    if (auto *collection = dynamic_cast<TPersistentCollection *>(&instance))
        reader.ReadItems(*collection, element);
    else
        reader.ReadObject(instance, element, readRoot);
}

pugi::xml_node FindChildElement(pugi::xml_node element, const QString &name)
{
    if (!element)
        return {};
    const QByteArray wanted = ToXml(name);
    // Only elements are compared, and the first match in document order is returned.
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element && EqualsIgnoringAsciiCase(child.name(), wanted))
            return child;
    return {};
}

TPropFormat DocumentPropFormat(const pugi::xml_document &doc)
{
    // A missing attribute gives an empty text, which matches none of the three names and so falls
    // back to "node".
    const char *text = doc.document_element().attribute("PropFormat").value();
    // Compared without regard to ASCII case, so "ATTR" selects the attr form.
    for (int i = 0; i < 3; ++i)
        if (qstricmp(text, FormatTexts[i]) == 0)
            return TPropFormat(i);
    return TPropFormat::Node;
}

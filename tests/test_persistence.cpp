// The property layer: both forms, every kind, defaults and failure messages.
#include "model/u_FVTXMLPersistent.h"
#include "model/u_font.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A class with one property of each kind the layer knows.
class TSample : public TPersistent
{
public:
    // This name is the element a TSample is written as.
    QString ClassName() const override { return QStringLiteral("TSample"); }
    const TPropList &Properties() const override
    {
        // The order here fixes the attribute order on output. Values equal to the last Prop
        // argument are not written. Free and Always, which have no default, are written even at 0,
        // while an empty Text and zero Ratio, Stamp and Big are not. Hidden reuses Free's
        // accessors but is never written.
        static const TPropList list = {
            Prop<TSample>("Number", TPropKind::Integer, &TSample::Number, &TSample::SetNumber, 5),
            Prop<TSample>("Free", TPropKind::Integer, &TSample::Free, &TSample::SetFree),
            Prop<TSample>("Flag", TPropKind::Boolean, &TSample::Flag, &TSample::SetFlag, 1),
            Prop<TSample>("Always", TPropKind::Boolean, &TSample::Always, &TSample::SetAlways),
            Prop<TSample>("Kind", TPropKind::Enumeration, &TSample::Kind, &TSample::SetKind, 0,
                          {"skOne", "skTwo", "skThree"}),
            Prop<TSample>("Letter", TPropKind::Char, &TSample::Letter, &TSample::SetLetter, 'a'),
            Prop<TSample>("Text", TPropKind::WideText, &TSample::Text, &TSample::SetText),
            Prop<TSample>("Ratio", TPropKind::Float, &TSample::Ratio, &TSample::SetRatio),
            Prop<TSample>("Stamp", TPropKind::DateTime, &TSample::Stamp, &TSample::SetStamp),
            Prop<TSample>("Big", TPropKind::Int64, &TSample::Big, &TSample::SetBig),
            NotStored(
                Prop<TSample>("Hidden", TPropKind::Integer, &TSample::Free, &TSample::SetFree)),
            ObjectProp<TSample>("Font", &TSample::FontObject),
            ObjectProp<TSample>("Lines", &TSample::LinesObject),
        };
        return list;
    }

    qint32 Number() const { return number; }
    void SetNumber(qint32 v) { number = v; }
    qint32 Free() const { return free; }
    void SetFree(qint32 v) { free = v; }
    bool Flag() const { return flag; }
    void SetFlag(bool v) { flag = v; }
    bool Always() const { return always; }
    void SetAlways(bool v) { always = v; }
    qint32 Kind() const { return kind; }
    void SetKind(qint32 v) { kind = v; }
    QChar Letter() const { return letter; }
    void SetLetter(QChar v) { letter = v; }
    QString Text() const { return text; }
    void SetText(const QString &v) { text = v; }
    double Ratio() const { return ratio; }
    void SetRatio(double v) { ratio = v; }
    double Stamp() const { return stamp; }
    void SetStamp(double v) { stamp = v; }
    qint64 Big() const { return big; }
    void SetBig(qint64 v) { big = v; }
    // The sub-objects are reached through const getters, so the members are mutable.
    TPersistent *FontObject() const { return &font; }
    TPersistent *LinesObject() const { return &lines; }

    // The starting values equal the declared defaults, so a fresh TSample writes no Number, Flag,
    // Kind or Letter attribute.
    qint32 number = 5, free = 0, kind = 0;
    bool flag = true, always = false;
    QChar letter = 'a';
    QString text;
    double ratio = 0, stamp = 0;
    qint64 big = 0;
    mutable TFVTFont font;
    mutable TPersistentStrings lines;
};

// A bare root element; the save adds the PropFormat attribute to it.
pugi::xml_document NewDocument()
{
    pugi::xml_document doc;
    doc.append_child("RootElement");
    return doc;
}

std::string Serialize(const pugi::xml_node &node)
{
    std::ostringstream out;
    // format_raw prints without indentation or newlines, so the expected XML can be compared as
    // one string.
    node.print(out, "", pugi::format_raw);
    return out.str();
}

pugi::xml_document Parse(const char *xml)
{
    pugi::xml_document doc;
    // Malformed XML records a failure, but the document is still returned.
    EXPECT_TRUE(doc.load_string(xml));
    return doc;
}

// Loads the XML into a fresh TSample and returns the EPersistenceError message, or an empty string
// when the load succeeds.
QString LoadError(const char *xml)
{
    pugi::xml_document doc = Parse(xml);
    TSample sample;
    try {
        LoadObjectFromXML(sample, doc, doc.document_element(), true);
    } catch (const EPersistenceError &e) {
        return e.Message();
    }
    return {};
}

} // namespace

// In attribute form, scalars at their defaults are dropped, only properties without a default
// appear, and sub-objects follow as child elements named after the property.
TEST(Persistence, AttrFormWritesOnlyNonDefaultValuesInListOrder)
{
    pugi::xml_document doc = NewDocument();
    TSample sample;
    sample.font.SetStyle(TFVTFont::fsBold | TFVTFont::fsItalic);
    sample.font.SetColor(clWindowText);
    // The empty middle line gets no l1 attribute, but Count stays 3 so the remaining lines keep
    // their indexes.
    sample.lines.Lines = {"first", "", "third"};
    SaveObjectToXML(sample, doc, doc.document_element(), TPropFormat::Attr);
    EXPECT_EQ(Serialize(doc.document_element()),
              "<RootElement PropFormat=\"attr\"><TSample Free=\"0\" Always=\"0\">"
              "<Font Charset=\"1\" Color=\"-16777208\" Height=\"-11\" Name=\"MS Sans Serif\" "
              "Style=\"[fsBold,fsItalic]\"/>"
              "<Lines Count=\"3\" l0=\"first\" l2=\"third\"/></TSample></RootElement>");
}

// For each form, a TSample with every property off its default is written, printed and reparsed,
// and the load must restore each value. Auto is written as node form, as
// NodeFormWritesChildElements shows.
TEST(Persistence, BothFormsRoundTripEveryKind)
{
    for (TPropFormat format : {TPropFormat::Attr, TPropFormat::Node, TPropFormat::Auto}) {
        pugi::xml_document doc = NewDocument();
        TSample out;
        out.number = -42;
        out.free = 7;
        out.flag = false;
        out.always = true;
        out.kind = 2;
        // é checks a Char outside ASCII.
        out.letter = QChar(0x00E9);
        out.text = QStringLiteral("Grüße <&> \"quoted\"");
        // 0.1 has no exact binary form, so the exact EXPECT_EQ below checks that enough digits are
        // written for it to come back unchanged.
        out.ratio = 0.1;
        out.stamp = 45000.5; // 2023-03-15 12:00
        // The value lies beyond 32 bits, so Int64 must not be narrowed on the way.
        out.big = -9000000000LL;
        out.font.SetName("Arial");
        out.font.SetPitch(TFVTFont::fpFixed);
        out.lines.Lines = {"a", "", "c"};
        SaveObjectToXML(out, doc, doc.document_element(), format);

        // Reread from text, so the test covers what a file holds.
        pugi::xml_document reread = Parse(Serialize(doc).c_str());
        TSample in;
        // The stale line must be replaced by the loaded list, not added to it.
        in.lines.Lines = {"stale"};
        LoadObjectFromXML(in, reread, reread.document_element(), true);
        SCOPED_TRACE(int(format));
        EXPECT_EQ(in.number, -42);
        EXPECT_EQ(in.free, 7);
        EXPECT_FALSE(in.flag);
        EXPECT_TRUE(in.always);
        EXPECT_EQ(in.kind, 2);
        EXPECT_EQ(in.letter, QChar(0x00E9));
        EXPECT_EQ(in.text, out.text);
        EXPECT_EQ(in.ratio, 0.1);
        EXPECT_DOUBLE_EQ(in.stamp, 45000.5);
        EXPECT_EQ(in.big, -9000000000LL);
        EXPECT_TRUE(in.font == out.font);
        EXPECT_EQ(in.lines.Lines, out.lines.Lines);
    }
}

// Auto resolves to node form when the writer is built. In node form each value is a child element
// with text, and Free is still written at 0.
TEST(Persistence, NodeFormWritesChildElements)
{
    pugi::xml_document doc = NewDocument();
    TSample sample;
    sample.text = "hello";
    TFVTXMLWriter writer(doc, TPropFormat::Auto);
    EXPECT_EQ(writer.Format(), TPropFormat::Node);
    writer.WriteObject(sample, doc.document_element(), true, true);
    const std::string xml = Serialize(doc);
    EXPECT_NE(xml.find("PropFormat=\"node\""), std::string::npos);
    EXPECT_NE(xml.find("<Text>hello</Text>"), std::string::npos);
    EXPECT_NE(xml.find("<Free>0</Free>"), std::string::npos);
}

// Every field is set off its default and then loaded from an element without attributes. Each
// declared default is restored, Free becomes NoDefault, and the other properties without a default
// become zero or empty.
TEST(Persistence, AbsentValuesGiveDefaults)
{
    pugi::xml_document doc = Parse("<R PropFormat='attr'><TSample/></R>");
    TSample sample;
    sample.number = 1;
    sample.free = 1;
    sample.flag = false;
    sample.always = true;
    sample.kind = 1;
    sample.text = "x";
    sample.big = 3;
    sample.font.SetName("Kept");
    LoadObjectFromXML(sample, doc, doc.document_element(), true);
    EXPECT_EQ(sample.number, 5);
    EXPECT_EQ(sample.free, qint32(NoDefault));
    EXPECT_TRUE(sample.flag);
    EXPECT_FALSE(sample.always);
    EXPECT_EQ(sample.kind, 0);
    EXPECT_EQ(sample.text, "");
    EXPECT_EQ(sample.big, 0);
    EXPECT_EQ(sample.font.Name(), "Kept") << "a missing sub-object element leaves it as it was";
}

// An empty Font element resets each font property to its absent default instead of keeping earlier
// values, so Charset comes back as 0.
TEST(Persistence, EmptySubObjectElementResetsItsProperties)
{
    pugi::xml_document doc = Parse("<R PropFormat='attr'><TSample><Font/></TSample></R>");
    TSample sample;
    sample.font.SetStyle(TFVTFont::fsBold);
    sample.font.SetPitch(TFVTFont::fpFixed);
    sample.font.SetName("Arial");
    LoadObjectFromXML(sample, doc, doc.document_element(), true);
    EXPECT_EQ(sample.font.Style(), 0u);
    EXPECT_EQ(sample.font.Pitch(), TFVTFont::fpDefault);
    EXPECT_EQ(sample.font.Name(), "");
    EXPECT_EQ(sample.font.Charset(), 0);
}

// The PropFormat value matches without regard to case; a missing or unknown value means node form.
TEST(Persistence, DocumentFormIsReadWithoutRegardToCase)
{
    struct Case
    {
        const char *xml;
        TPropFormat format;
    };
    const Case cases[] = {
        {"<R/>", TPropFormat::Node},
        {"<R PropFormat='ATTR'/>", TPropFormat::Attr},
        {"<R PropFormat='Node'/>", TPropFormat::Node},
        {"<R PropFormat='auto'/>", TPropFormat::Auto},
        {"<R PropFormat='other'/>", TPropFormat::Node},
    };
    for (const Case &c : cases) {
        pugi::xml_document doc = Parse(c.xml);
        EXPECT_EQ(DocumentPropFormat(doc), c.format) << c.xml;
    }
}

// Each bad value stops the load with a message naming it. A number beyond 32 bits is an invalid
// integer, a boolean written as true or 2 fails in either form, and an unknown enumeration or set
// element is named. Auto may not appear in a file.
TEST(Persistence, FailureMessages)
{
    struct Case
    {
        const char *xml;
        const char *message;
    };
    const Case cases[] = {
        {"<R PropFormat='auto'><TSample/></R>", "Auto PropFormat not allowed here."},
        {"<R PropFormat='attr'><TSample Number='12x'/></R>", "Invalid integer value (12x)."},
        {"<R PropFormat='attr'><TSample Number='99999999999'/></R>",
         "Invalid integer value (99999999999)."},
        {"<R PropFormat='attr'><TSample Flag='true'/></R>", "Invalid boolean value (true)."},
        {"<R PropFormat='attr'><TSample Kind='skFour'/></R>", "Invalid property element: skFour"},
        {"<R PropFormat='attr'><TSample><Font Style='[fsBold,fsHuge]'/></TSample></R>",
         "Invalid property element: fsHuge"},
        {"<R PropFormat='attr'><TSample Stamp='yesterday'/></R>",
         "Error in datetime property Stamp"},
        {"<R PropFormat='attr'><TSample Big='1e3'/></R>", "Invalid int64 value (1e3)."},
        {"<R><TSample><Flag>2</Flag></TSample></R>", "Invalid boolean value (2)."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoadError(c.xml), QString::fromUtf8(c.message)) << c.xml;
}

TEST(Persistence, SetTextsInEveryAcceptedSpelling)
{
    // Sets are accepted in brackets with commas, separated by spaces, or with spaces around the
    // comma, and in any order.
    for (const char *style : {"[fsBold,fsItalic]", "fsBold fsItalic", "[fsItalic , fsBold]"}) {
        pugi::xml_document doc;
        doc.append_child("R").append_attribute("PropFormat").set_value("attr");
        doc.document_element()
            .append_child("TSample")
            .append_child("Font")
            .append_attribute("Style")
            .set_value(style);
        TSample sample;
        LoadObjectFromXML(sample, doc, doc.document_element(), true);
        EXPECT_EQ(sample.font.Style(), quint32(TFVTFont::fsBold | TFVTFont::fsItalic)) << style;
    }
}

TEST(Persistence, EmptyObjectIsDroppedInAttrForm)
{
    // A font without a name and with every ordinal at a value that is written
    // still makes attributes, so use a class whose values are all defaults.
    class TDefaults : public TPersistent
    {
    public:
        QString ClassName() const override { return "TDefaults"; }
        const TPropList &Properties() const override
        {
            static const TPropList list = {
                Prop<TDefaults>("Text", TPropKind::WideText, &TDefaults::Text, &TDefaults::SetText),
            };
            return list;
        }
        QString Text() const { return text; }
        void SetText(const QString &v) { text = v; }
        QString text;
    };
    pugi::xml_document doc = NewDocument();
    TDefaults empty;
    // SaveObjectToXML returns false and adds no element when there is nothing to write.
    EXPECT_FALSE(SaveObjectToXML(empty, doc, doc.document_element(), TPropFormat::Attr));
    EXPECT_FALSE(doc.document_element().first_child());
}

// Text and comment children are skipped, and the first name match in any ASCII case wins, so the
// lower-case element with a='1' is found before the exact spelling. A null parent gives a null
// node.
TEST(Persistence, FindChildElementIgnoresAsciiCaseAndNonElements)
{
    pugi::xml_document doc =
        Parse("<R>text<!-- c --><Other/><tprojectNODE a='1'/><TProjectNode/></R>");
    const pugi::xml_node found = FindChildElement(doc.document_element(), "TProjectNode");
    ASSERT_TRUE(found);
    EXPECT_STREQ(found.attribute("a").value(), "1");
    EXPECT_FALSE(FindChildElement(doc.document_element(), "Missing"));
    EXPECT_FALSE(FindChildElement(pugi::xml_node(), "R"));
}

TEST(Persistence, AssignBetweenUnrelatedClassesFails)
{
    TSample sample;
    TFVTFont font;
    try {
        // Assign between unrelated classes throws; the message names the source class and calls
        // the font a TFont.
        font.Assign(sample);
        FAIL() << "no error";
    } catch (const EPersistenceError &e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TSample to a TFont.");
    }
}

// Height is the negative pixel height at 96 dpi. 10 points give 10*96/72 = 13.33, rounded to 13,
// and 8 points give 10.67, rounded to 11; Size turns each height back into the same point size.
TEST(Font, SizeFollowsHeightAtNinetySixDpi)
{
    TFVTFont font;
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Size(), 10);
    font.SetSize(8);
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
}

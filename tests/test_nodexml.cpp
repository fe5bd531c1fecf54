// The tree as nested node elements: what is written for each kind, the
// content files beside the document, and reading it all back.
#include "qt_print.h"

#include "model/u_htmlproperties.h"
#include "model/u_nodes.h"
#include "model/u_tocqueries.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "util/u_utils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>

namespace {

// Fixed IDs let the expected attribute lists be written out in full; the topic ID also serves as
// the project's default topic, so one value checks both attributes.
const char ProjectID[] = "{11111111-1111-1111-1111-111111111111}";
const char TopicAID[] = "{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}";
const char LinkID[] = "{CCCCCCCC-CCCC-CCCC-CCCC-CCCCCCCCCCCC}";

// "name=value" for every attribute, in document order.
QStringList Attributes(pugi::xml_node element)
{
    QStringList list;
    for (pugi::xml_attribute attr : element.attributes())
        list << FromXml(attr.name()) + "=" + FromXml(attr.value());
    return list;
}

// Gives the name of every child node in document order, to check which elements a node writes and
// in what order; text and comment children would show up here as empty names.
QStringList ChildNames(pugi::xml_node element)
{
    QStringList names;
    for (pugi::xml_node child : element.children())
        names << FromXml(child.name());
    return names;
}

// A file that cannot be opened gives the marker "<missing>" rather than empty bytes, so an absent
// content file can never pass for an empty one.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ASSERT only returns from this helper when the file cannot be opened; it does not stop the
// calling test.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds the skeleton SaveTree writes into: a root element holding an empty TProject element.
// SaveTree gets the TProject element, and the first test shows the PropFormat attribute landing on
// the document root.
pugi::xml_document NewDocument()
{
    pugi::xml_document doc;
    doc.append_child("RootElement").append_child("TProject");
    return doc;
}

// Gives the TProject element under the document root, which is the parent of TProjectNode both
// when saving and when loading.
pugi::xml_node ProjectElement(const pugi::xml_document &doc)
{
    return doc.document_element().child("TProject");
}

// A tree as a project holds it after ResetTree: one project node row.
struct Tree
{
    TTocTree tree;
    // Members initialize in declaration order, so the tree exists before the project row is added,
    // and the row exists before project is bound to its node.
    TTocRow *projectRow = tree.AddChild(nullptr, NewNode<TProjectNode>());
    // project refers into the node the row holds, so it stays usable only while the tree keeps
    // that row.
    TProjectNode &project = *static_cast<TProjectNode *>(projectRow->Node());

    // Reads the project node element of Doc into this tree.
    void Load(const pugi::xml_document &doc, const QString &contentDir)
    {
        // The TProjectNode element is looked up without regard to ASCII case under TProject;
        // children read from it become rows under projectRow, and content files are looked for in
        // contentDir.
        project.LoadFromXML(doc,
                            FindChildElement(ProjectElement(doc), QStringLiteral("TProjectNode")),
                            *projectRow, tree, contentDir);
    }
    TTopicNode *Topic(int index, TTocRow *parent = nullptr) const
    {
        // The index counts among the children of Parent, or of the project row when Parent is
        // null. The result is null when the row is missing or holds a node that is not a topic, so
        // callers can assert on it.
        TTocRow *row = (parent ? parent : projectRow)->Child(index);
        return row ? dynamic_cast<TTopicNode *>(row->Node()) : nullptr;
    }
};

// Malformed XML records a test failure, but the document is still returned, so later checks run
// against whatever was parsed.
pugi::xml_document Parse(const QString &xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.toUtf8().constData()));
    return doc;
}

} // namespace

// Saves a project with one topic that holds a link and an empty topic, in attribute form, then
// checks the exact attributes of each element, their order and the content files written into the
// folder.
TEST(NodeXML, WritesEachNodeKindWithItsAttributesInOrder)
{
    Tree t;
    t.project.SetID(ProjectID);
    t.project.SetCaption("Help <&>");
    t.project.SetCopyright("© 2024");
    // Switching it off makes ContextNbAutoGen appear as 0; the layer's absent default is on, as
    // AbsentAttributesGiveTheLayerDefaults shows.
    t.project.SetContextNbAutoGen(false);
    t.project.SetDefaultTopicID(TopicAID);
    t.project.Variables()->Add("Product", "Folivant");

    TTocRow *aRow = t.tree.AddChild(t.projectRow, NewNode<TTopicNode>("A", 5));
    auto *a = static_cast<TTopicNode *>(aRow->Node());
    // The file name is captured before SetID, and the expected ContentFile below is this captured
    // name, so changing the ID leaves the content file name as it was.
    const QString contentFile = a->ContentFile();
    a->SetID(TopicAID);
    a->SetTopicID("A");
    // ContextNb "0" still appears in the expected list, so this value is written.
    a->SetContextNb("0");
    a->SetTopicTitle("Title A");
    a->SetContent("A bytes");
    auto link = NewNode<TTopicLink>("Web");
    link->SetID(LinkID);
    link->SetURL("https://example.org/?a=1&b=2");
    t.tree.AddChild(aRow, std::move(link));
    // b keeps its generated ID and content file; the expected attributes read them back from b
    // instead of fixing them.
    auto *b = static_cast<TTopicNode *>(t.tree.AddChild(aRow, NewNode<TTopicNode>())->Node());
    // A new topic has TopicWithText on (a writes 1 without setting it), while the layer default
    // when absent is off, so both values end up written.
    b->SetTopicWithText(false);

    QTemporaryDir dir;
    pugi::xml_document doc = NewDocument();
    // SaveTree writes the project node under the TProject element in attribute form, and the
    // content of each topic as a file in the temporary folder.
    SaveTree(t.tree, doc, ProjectElement(doc), TPropFormat::Attr, dir.path());

    // The form is recorded once, on the document root, and not on TProject.
    EXPECT_EQ(Attributes(doc.document_element()), QStringList{"PropFormat=attr"});
    const pugi::xml_node projectElement = ProjectElement(doc).child("TProjectNode");
    // The order follows the property lists, with the base node properties Caption, ID and
    // ImageIndex first. ImageIndex -1 is written, so -1 is not the no-default marker that is left
    // out.
    EXPECT_EQ(Attributes(projectElement),
              QStringList({"Caption=Help <&>", QString("ID=") + ProjectID, "ImageIndex=-1",
                           "ContextNbAutoGen=0", "Copyright=© 2024",
                           QString("DefaultTopicID=") + TopicAID}));
    // Page properties and variables come as sub-object elements, before the child node elements.
    EXPECT_EQ(ChildNames(projectElement),
              QStringList({"THTMLProperties", "TFVTVariables", "TTopicNode"}));

    const pugi::xml_node aElement = projectElement.child("TTopicNode");
    EXPECT_EQ(Attributes(aElement),
              QStringList({"Caption=A", QString("ID=") + TopicAID, "ImageIndex=5",
                           "ContentFile=" + contentFile, "ContextNb=0", "TopicID=A",
                           "TopicTitle=Title A", "TopicWithText=1"}));
    // Children are nested elements in row order: the link first, then the empty topic.
    EXPECT_EQ(ChildNames(aElement), QStringList({"TTopicLink", "TTopicNode"}));
    EXPECT_EQ(Attributes(aElement.child("TTopicLink")),
              QStringList({"Caption=Web", QString("ID=") + LinkID, "ImageIndex=-1",
                           "URL=https://example.org/?a=1&b=2"}));
    // The empty topic has no Caption attribute, so an empty caption is not written.
    EXPECT_EQ(Attributes(aElement.child("TTopicNode")),
              QStringList({"ID=" + b->ID(), "ImageIndex=-1", "ContentFile=" + b->ContentFile(),
                           "TopicWithText=0"}));

    // Content goes, as raw bytes, to the file named by ContentFile inside the given folder.
    EXPECT_EQ(ReadFile(QDir(dir.path()).filePath(contentFile)), "A bytes");
    // Because ReadFile gives "<missing>" for an absent file, this passes only if an empty file was
    // really created.
    EXPECT_EQ(ReadFile(QDir(dir.path()).filePath(b->ContentFile())), "")
        << "an empty topic writes an empty content file";
}

// Saves a tree, prints the document to text, and loads that text with the same folder into a fresh
// tree, then compares what survives.
TEST(NodeXML, RoundTripGivesTheSameTree)
{
    Tree out;
    out.project.SetCaption("Round trip");
    out.project.SetContextNbAutoGen(false);
    // Only a non-default ShowHeader is set at level 2, so the level must be written and read back
    // for the check below to see false.
    out.project.HTMLProperties()->Add(2)->SetShowHeader(false);
    out.project.Variables()->Add("Product", "Folivant");
    TTocRow *aRow = out.tree.AddChild(out.projectRow, NewNode<TTopicNode>("A"));
    auto *a = static_cast<TTopicNode *>(aRow->Node());
    // The explicit length of 8 keeps the leading zero byte and 0xff, so the content is checked as
    // binary and not as text.
    a->SetContent(QByteArray("\x00\xff bytes", 8));
    a->SetTopicID("A");
    a->SetID(NewGUIDText()); // a pasted copy: ID and ContentFile part ways
    // A link with image index 9 under A; after loading it is found as the first child of A's row.
    out.tree.AddChild(aRow, NewNode<TTopicLink>("link", 9));
    out.tree.AddChild(out.projectRow, NewNode<TTopicNode>("B"));

    QTemporaryDir dir;
    pugi::xml_document doc = NewDocument();
    SaveTree(out.tree, doc, ProjectElement(doc), TPropFormat::Attr, dir.path());
    std::ostringstream text;
    // Loading from the printed text rather than from the live document covers what a file on disk
    // would hold.
    doc.save(text);

    Tree in;
    in.Load(Parse(QString::fromStdString(text.str())), dir.path());
    EXPECT_EQ(in.project.ID(), out.project.ID());
    EXPECT_EQ(in.project.Caption(), "Round trip");
    EXPECT_FALSE(in.project.ContextNbAutoGen());
    ASSERT_EQ(in.project.HTMLProperties()->Count(), 2);
    EXPECT_FALSE(in.project.HTMLProperties()->FindLevel(2)->ShowHeader());
    QString product;
    // The lower-case name still finds Product, so variable lookup ignores case.
    in.project.Variables()->ReadValue("product", product);
    EXPECT_EQ(product, "Folivant");
    // 14 is one more than the 13 variables a loaded project has when its file holds none (see
    // OnlyNodeElementsBecomeRows).
    EXPECT_EQ(in.project.Variables()->Count(), 14);

    ASSERT_EQ(in.projectRow->ChildCount(), 2);
    const TTopicNode *inA = in.Topic(0);
    ASSERT_NE(inA, nullptr);
    EXPECT_EQ(inA->ID(), a->ID());
    // ContentFile is read from its own attribute rather than derived from the ID, so the split
    // between the two survives the round trip.
    EXPECT_EQ(inA->ContentFile(), a->ContentFile());
    // The binary content comes back from the content folder byte for byte.
    EXPECT_EQ(inA->Content(), a->Content());
    EXPECT_EQ(inA->TopicID(), "A");
    const TTocRow *linkRow = in.projectRow->Child(0)->Child(0);
    ASSERT_NE(linkRow, nullptr);
    EXPECT_EQ(linkRow->Node()->ClassName(), "TTopicLink");
    EXPECT_EQ(linkRow->Node()->ImageIndex(), 9);
    EXPECT_EQ(in.Topic(1)->Caption(), "B");
}

// Content can arrive as base64 in ContentText and from a file named by ContentFile. The three
// topics cover inline only, both with the file present, and both with the file absent.
TEST(NodeXML, ContentComesInlineOrFromTheContentFolder)
{
    QTemporaryDir dir;
    WriteFile(QDir(dir.path()).filePath("onDisk.content"), "from the file");
    // ContentText holds base64 of the document bytes, made with StreamToBase64.
    const QString inlineText = StreamToBase64("inline document");
    const pugi::xml_document doc =
        Parse(QString("<R PropFormat='attr'><TProject><TProjectNode>"
                      "<TTopicNode ContentText='%1'/>"
                      "<TTopicNode ContentText='%1' ContentFile='onDisk.content'/>"
                      "<TTopicNode ContentText='%1' ContentFile='absent.content'/>"
                      "</TProjectNode></TProject></R>")
                  .arg(inlineText));

    Tree withFolder;
    withFolder.Load(doc, dir.path());
    EXPECT_EQ(withFolder.Topic(0)->Content(), "inline document");
    // When the file is present it overrides the inline text.
    EXPECT_EQ(withFolder.Topic(1)->Content(), "from the file") << "ContentFile is applied last";
    // A missing file leaves the inline content in place.
    EXPECT_EQ(withFolder.Topic(2)->Content(), "inline document");
    // The name of the absent file is kept on the topic.
    EXPECT_EQ(withFolder.Topic(2)->ContentFile(), "absent.content");

    Tree withoutFolder;
    // With no content folder, the named file is not read, and the inline content stands.
    withoutFolder.Load(doc, QString());
    EXPECT_EQ(withoutFolder.Topic(1)->Content(), "inline document");
}

// Each name would reach outside the work folder or name nothing at all. Loading must read nothing
// and give the topic a file name that can be used inside the folder.
TEST(NodeXML, ContentFileNamesMustStayInsideTheFolder)
{
    QTemporaryDir parent;
    const QString dir = QDir(parent.path()).filePath("work");
    QDir().mkpath(dir);
    // A readable file one level above the work folder, so reading through any of these names would
    // show up in Content.
    WriteFile(QDir(parent.path()).filePath("outside.content"), "secret");

    const QStringList badNames = {"../outside.content", "..\\outside.content",
                                  parent.path() + "/outside.content", "C:outside.content", ""};
    for (const QString &name : badNames) {
        SCOPED_TRACE(name.toStdString());
        const pugi::xml_document doc = Parse(QString("<R PropFormat='attr'><TProject><TProjectNode>"
                                                     "<TTopicNode ContentFile='%1'/>"
                                                     "</TProjectNode></TProject></R>")
                                                 .arg(name));
        Tree t;
        t.Load(doc, dir);
        const TTopicNode *topic = t.Topic(0);
        EXPECT_EQ(topic->Content(), "") << "nothing outside the folder is read";
        // The bad name is replaced by one ending in .content that has no parent steps.
        EXPECT_TRUE(topic->ContentFile().endsWith(".content"));
        EXPECT_FALSE(topic->ContentFile().contains(".."));
        EXPECT_FALSE(topic->ContentPath(dir).isEmpty()) << "the topic can be saved again";
    }
}

// Only elements named for node classes become rows, and names match without regard to case. An
// unknown element is skipped along with what it contains, the comment is ignored, and
// THTMLProperties is read as a sub-object.
TEST(NodeXML, OnlyNodeElementsBecomeRows)
{
    const pugi::xml_document doc =
        Parse("<R PropFormat='attr'><TProject><TProjectNode>"
              "<THTMLProperties/><Unknown><TTopicNode Caption='hidden'/>"
              "</Unknown><!-- note --><ttopiclink Caption='link'/>"
              "<TBaseNode Caption='base'/></TProjectNode></TProject></R>");
    Tree t;
    t.Load(doc, QString());
    // The lower-case ttopiclink and TBaseNode count as rows; the topic inside Unknown does not.
    ASSERT_EQ(t.projectRow->ChildCount(), 2);
    EXPECT_EQ(t.projectRow->Child(0)->Node()->ClassName(), "TTopicLink");
    EXPECT_EQ(t.projectRow->Child(1)->Node()->ClassName(), "TBaseNode");
    EXPECT_EQ(t.project.HTMLProperties()->Count(), 0)
        << "page properties are read from the file even when it has none";
    // With no variables element in the file, 13 variables are present after loading.
    EXPECT_EQ(t.project.Variables()->Count(), 13);
}

// An element with no attributes sets each property to its layer default, overwriting what the node
// held since it was created.
TEST(NodeXML, AbsentAttributesGiveTheLayerDefaults)
{
    const pugi::xml_document doc = Parse(
        "<R PropFormat='attr'><TProject><TProjectNode><TTopicNode/></TProjectNode></TProject></R>");
    Tree t;
    t.Load(doc, QString());
    EXPECT_TRUE(t.project.ContextNbAutoGen());
    EXPECT_EQ(t.project.ID(), "") << "the file's ID replaces the one given at creation";
    EXPECT_EQ(t.project.Copyright(), "");
    const TTopicNode *topic = t.Topic(0);
    // The absent default of TopicWithText is off, although a newly created topic starts with it
    // on.
    EXPECT_FALSE(topic->TopicWithText());
    // ImageIndex has no declared default, so when it is absent it gets the NoDefault marker.
    EXPECT_EQ(topic->ImageIndex(), qint32(NoDefault));
}

TEST(NodeXML, NodesWithNothingToWriteKeepTheirElements)
{
    // Read in the node form, where every value is absent: the ID and ImageIndex
    // come back empty and as the no-default marker, which are not written.
    const pugi::xml_document doc =
        Parse("<R><TProject><TProjectNode><TTopicLink>"
              "<TTopicNode/></TTopicLink></TProjectNode></TProject></R>");
    Tree in;
    in.Load(doc, QString());
    in.project.SetCopyright("");
    ASSERT_EQ(in.project.ID(), "");

    pugi::xml_document out = NewDocument();
    // Saved in attribute form, where values at their defaults or absent produce no attributes.
    SaveTree(in.tree, out, ProjectElement(out), TPropFormat::Attr, QString());
    const pugi::xml_node projectElement = ProjectElement(out).child("TProjectNode");
    ASSERT_TRUE(projectElement);
    // With nothing to write, the project element is still present, just without attributes.
    EXPECT_EQ(Attributes(projectElement), QStringList());
    EXPECT_TRUE(projectElement.child("THTMLProperties"));
    const pugi::xml_node linkElement = projectElement.child("TTopicLink");
    ASSERT_TRUE(linkElement) << "an empty link keeps its element and its children";
    // The topic nested in the empty link is kept, so elements are not dropped merely for being
    // empty.
    EXPECT_TRUE(linkElement.child("TTopicNode"));
}

// A boolean spelled as a word aborts the load with an EPersistenceError whose message quotes the
// bad value.
TEST(NodeXML, BadValuesFailWithTheLayersMessage)
{
    const pugi::xml_document doc =
        Parse("<R PropFormat='attr'><TProject><TProjectNode>"
              "<TTopicNode TopicWithText='yes'/></TProjectNode></TProject></R>");
    Tree t;
    try {
        t.Load(doc, QString());
        ADD_FAILURE() << "loaded";
    } catch (const EPersistenceError &e) {
        EXPECT_EQ(e.Message(), "Invalid boolean value (yes).");
    }
}

// 1200 nested links pass the 1000-level limit named in the message, so the load throws.
TEST(NodeXML, RefusesAbsurdlyDeepNesting)
{
    QString xml = "<R PropFormat='attr'><TProject><TProjectNode>";
    for (int i = 0; i < 1200; ++i)
        xml += "<TTopicLink>";
    for (int i = 0; i < 1200; ++i)
        xml += "</TTopicLink>";
    xml += "</TProjectNode></TProject></R>";
    Tree t;
    try {
        t.Load(Parse(xml), QString());
        ADD_FAILURE() << "loaded";
    } catch (const EPersistenceError &e) {
        EXPECT_EQ(e.Message(), "The table of contents is nested more than 1000 levels deep.");
    }
}

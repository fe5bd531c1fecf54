// Node classes: defaults, classes by name, copying, and the queries over the
// tree (topic IDs, context numbers, adjacent and parent topics).
#include "qt_print.h"

#include "model/u_font.h"
#include "model/u_htmlproperties.h"
#include "model/u_nodes.h"
#include "model/u_tocqueries.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "util/u_utils.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Appends a topic under parent, using topicID as both its caption and its topic ID. The new row is
// passed back through the optional row out-parameter. The context number defaults to empty.
TTopicNode *AddTopic(TTocTree &tree, TTocRow *parent, const QString &topicID,
                     const QString &contextNb = {}, TTocRow **row = nullptr)
{
    TTocRow *added = tree.AddChild(parent, NewNode<TTopicNode>(topicID));
    // The cast relies on the node just added at the previous line being a TTopicNode.
    auto *topic = static_cast<TTopicNode *>(added->Node());
    topic->SetTopicID(topicID);
    topic->SetContextNb(contextNb);
    if (row)
        *row = added;
    return topic;
}

TTocRow *AddLink(TTocTree &tree, TTocRow *parent, const QString &caption)
{
    // Links get only a caption. They have no topic ID or context number and never count as topics
    // in the queries below.
    return tree.AddChild(parent, NewNode<TTopicLink>(caption));
}

// Project
//   intro (0)
//     Intro2 (007)
//   a link
//   Group (an empty topic without children)
//   Last (2)
//     a link below Last
struct Project
{
    TTocTree tree;
    // The tree is declared first, so it exists when the queries are bound to it and when the
    // project row is added.
    TTocQueries queries{tree};
    TTocRow *projectRow = tree.AddChild(nullptr, NewNode<TProjectNode>());
    // These rows are filled through AddTopic's out-parameter. Members initialise in declaration
    // order, so introRow is written by intro's initialiser before intro2 reads it as its parent.
    TTocRow *introRow, *intro2Row, *linkRow, *groupRow, *lastRow, *innerLinkRow;
    TTopicNode *intro = AddTopic(tree, projectRow, "intro", "0", &introRow);
    TTopicNode *intro2 = AddTopic(tree, introRow, "Intro2", "007", &intro2Row);

    Project()
    {
        linkRow = AddLink(tree, projectRow, "a link");
        // Group has text turned off and no context number, so it is the tree's only childless
        // empty topic until a child is added.
        AddTopic(tree, projectRow, "Group", {}, &groupRow)->SetTopicWithText(false);
        AddTopic(tree, projectRow, "Last", "2", &lastRow);
        innerLinkRow = AddLink(tree, lastRow, "a link below Last");
    }
};

QString TopicIDOf(const TTopicNode *topic)
{
    // A missing topic prints as "-", so null results can be compared as text in the table tests.
    return topic ? topic->TopicID() : QStringLiteral("-");
}

} // namespace

// Lookup ignores case, as the lower-case and upper-case rows show. Names of non-node classes, near
// misses such as a plural, and the empty name give nullptr.
TEST(Nodes, ClassesByElementName)
{
    const struct
    {
        const char *name;
        const TNodeClass *expected;
    } cases[] = {
        {"TProjectNode", &TProjectNode::StaticClass()},
        {"ttopiclink", &TTopicLink::StaticClass()},
        {"TTOPICNODE", &TTopicNode::StaticClass()},
        {"TBaseNode", &TBaseNode::StaticClass()},
        {"THTMLProperties", nullptr},
        {"TTopicNodes", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NodeClassByName(c.name), c.expected) << c.name;
}

TEST(Nodes, NewNodesGetTheDefaultsOfTheirKind)
{
    // Each ID must be a braced, upper-case hex GUID in 8-4-4-4-12 groups.
    static const QRegularExpression guid(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    const struct
    {
        const TNodeClass *nodeClass;
        const char *className, *typeName;
        TEditorFrame frame;
    } cases[] = {
        {&TBaseNode::StaticClass(), "TBaseNode", "Base Node", TEditorFrame::Welcome},
        {&TProjectNode::StaticClass(), "TProjectNode", "Project Node", TEditorFrame::Project},
        {&TTopicNode::StaticClass(), "TTopicNode", "Topic Node", TEditorFrame::TopicEditor},
        {&TTopicLink::StaticClass(), "TTopicLink", "Link Node", TEditorFrame::TopicLink},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        // CreateNode takes a class descriptor, a caption and an image index. Each case expects all
        // three to come back unchanged.
        std::unique_ptr<TBaseNode> node = CreateNode(*c.nodeClass, "caption", 7);
        EXPECT_EQ(node->ClassName(), c.className);
        EXPECT_EQ(node->NodeTypeName(), c.typeName);
        EXPECT_EQ(node->EditorFrame(), c.frame);
        EXPECT_TRUE(guid.match(node->ID()).hasMatch()) << node->ID().toStdString();
        EXPECT_EQ(node->Caption(), "caption");
        EXPECT_EQ(node->ImageIndex(), 7);
    }
    // Every new node draws a fresh ID.
    EXPECT_NE(NewNode<TTopicLink>()->ID(), NewNode<TTopicLink>()->ID());

    auto topic = NewNode<TTopicNode>();
    EXPECT_EQ(topic->ContentFile(), topic->ID() + ".content");
    EXPECT_TRUE(topic->TopicWithText());
    EXPECT_TRUE(topic->Content().isEmpty());
    // Without an image index argument, NewNode gives -1.
    EXPECT_EQ(topic->ImageIndex(), -1);
    topic->SetID(NewGUIDText());
    EXPECT_NE(topic->ContentFile(), topic->ID() + ".content") << "ContentFile keeps its first name";

    auto project = NewNode<TProjectNode>();
    EXPECT_EQ(project->Caption(), "Title of this help project");
    EXPECT_EQ(project->Copyright(), "Copyright © <Year>, <Your company/name>");
    EXPECT_TRUE(project->ContextNbAutoGen());
    // A new project starts with exactly one HTML properties item at level -1, and with 13
    // variables.
    ASSERT_EQ(project->HTMLProperties()->Count(), 1);
    EXPECT_EQ(project->HTMLProperties()->Items(0)->Level(), -1);
    EXPECT_EQ(project->Variables()->Count(), 13);
    EXPECT_EQ(NewNode<TProjectNode>("My help")->Caption(), "My help");
}

TEST(Nodes, ContentTextIsAWriteOnlyViewOfContent)
{
    auto topic = NewNode<TTopicNode>();
    // The explicit length of 14 keeps the embedded zero byte and the 0xff byte, so the base64
    // round trip is checked on binary data.
    const QByteArray document("\x00\x01 document \xff", 14);
    topic->SetContentText(StreamToBase64(document));
    EXPECT_EQ(topic->Content(), document);
    // The setter decodes base64 into Content, but the getter always reads back empty.
    EXPECT_EQ(topic->ContentText(), "");
}

// Lookup compares IDs without regard to ASCII case. A start row limits the search to that row and
// its descendants.
TEST(Nodes, FindNodeByIDIgnoresAsciiCaseAndStaysInItsSubtree)
{
    Project p;
    p.intro2->SetID("{0000000A-0000-0000-0000-00000000000B}");
    EXPECT_EQ(p.queries.FindNodeByID("{0000000a-0000-0000-0000-00000000000b}"), p.intro2);
    EXPECT_EQ(p.queries.FindNodeByID(p.linkRow->Node()->ID()), p.linkRow->Node());
    // The project row itself is searched, not just the rows below it.
    EXPECT_EQ(p.queries.FindNodeByID(p.projectRow->Node()->ID()), p.projectRow->Node());
    EXPECT_EQ(p.queries.FindNodeByID(p.intro2->ID(), p.introRow), p.intro2);
    EXPECT_EQ(p.queries.FindNodeByID(p.intro2->ID(), p.lastRow), nullptr);
    EXPECT_EQ(p.queries.FindNodeByID("{unknown}"), nullptr);
}

// Exports and the project check ask thousands of lookups: while an index
// scope lives they come from an index, with the very answers of a walk.
TEST(Nodes, AnIndexScopeAnswersAsTheWalkDoes)
{
    Project p;
    // Two nodes sharing an ID in different case: the first in TOC order wins.
    p.intro2->SetID("{0000000A-0000-0000-0000-00000000000B}");
    p.lastRow->Node()->SetID("{0000000a-0000-0000-0000-00000000000B}");
    // The lower-cased ID of Last matches both Intro2 and Last, ignoring case. It is listed to
    // check that the index keeps the first match in TOC order. The unknown and empty IDs check
    // that misses agree as well.
    const QStringList ids{p.intro2->ID(),
                          p.lastRow->Node()->ID().toLower(),
                          p.linkRow->Node()->ID(),
                          p.projectRow->Node()->ID(),
                          "{unknown}",
                          ""};
    std::vector<TBaseNode *> walked;
    for (const QString &id : ids)
        walked.push_back(p.queries.FindNodeByID(id));
    TTopicNode *last = p.queries.LastTopic();
    EXPECT_EQ(walked[1], p.intro2);
    {
        // While this scope object lives, the queries answer from an index. Each answer must equal
        // the walk result collected before the scope opened.
        const TTocIndexScope index(p.queries);
        for (qsizetype i = 0; i < ids.size(); ++i)
            EXPECT_EQ(p.queries.FindNodeByID(ids[i]), walked[size_t(i)]) << ids[i].toStdString();
        EXPECT_EQ(p.queries.LastTopic(), last);
        // A start row still walks its own subtree.
        EXPECT_EQ(p.queries.FindNodeByID(p.linkRow->Node()->ID(), p.lastRow), nullptr);
        EXPECT_EQ(TopicIDOf(p.queries.LastTopic(p.introRow)), "Intro2");
    }
    // Once the scope is gone the tree answers as it is now.
    TTocRow *added = p.tree.AddChild(nullptr, NewNode<TTopicNode>("after"));
    EXPECT_EQ(p.queries.FindNodeByID(added->Node()->ID()), added->Node());
    EXPECT_EQ(p.queries.LastTopic(), added->Node());
}

TEST(Nodes, FirstLastAndParentTopics)
{
    Project p;
    // The project node is not a topic, so the first topic of the whole tree is intro.
    EXPECT_EQ(p.queries.FirstTopic(), p.intro);
    EXPECT_EQ(TopicIDOf(p.queries.LastTopic()), "Last");
    EXPECT_EQ(TopicIDOf(p.queries.LastTopic(p.introRow)), "Intro2");
    // A start row that is a link with no topic in its subtree has no first topic.
    EXPECT_EQ(p.queries.FirstTopic(p.linkRow), nullptr);
    EXPECT_EQ(p.queries.FirstTopic(p.innerLinkRow), nullptr);

    // ParentTopic returns the nearest ancestor that is a topic. Intro's only ancestor is the
    // project node, so intro has none.
    EXPECT_EQ(p.queries.ParentTopic(p.intro2Row), p.intro);
    EXPECT_EQ(p.queries.ParentTopic(p.introRow), nullptr) << "the project node is no topic";
    EXPECT_EQ(p.queries.ParentTopic(p.projectRow), nullptr);
    EXPECT_EQ(TopicIDOf(p.queries.ParentTopic(p.innerLinkRow)), "Last");
}

TEST(Nodes, AdjacentTopicSkipsLinksAndTheProjectNode)
{
    Project p;
    // AdjacentTopic steps in TOC order, or among siblings only when sameLevel is set. It skips
    // rows that are not topics. For example, forward from intro the order is Intro2, then the link
    // (skipped), then Group.
    const struct
    {
        TTocRow *row;
        bool forward, sameLevel;
        const char *expected;
    } cases[] = {
        {p.introRow, true, false, "Intro2"},
        {p.introRow, true, true, "Group"}, // passes the link among the siblings
        {p.intro2Row, true, false, "Group"},
        {p.intro2Row, true, true, "-"},
        {p.groupRow, false, false, "Intro2"}, // the previous row is a link
        {p.groupRow, false, true, "intro"},
        {p.introRow, false, false, "-"}, // only the project node before it
        {p.lastRow, true, false, "-"},
        {p.innerLinkRow, false, false, "Last"},
        {p.projectRow, true, false, "intro"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TopicIDOf(p.queries.AdjacentTopic(c.row, c.forward, c.sameLevel)), c.expected)
            << TopicIDOf(dynamic_cast<TTopicNode *>(c.row->Node())).toStdString() << " "
            << c.forward << c.sameLevel;
}

// A topic counts when text is turned off and it has no children. Group is the only one, and it
// lies outside intro's subtree.
TEST(Nodes, ChildlessEmptyTopics)
{
    Project p;
    EXPECT_TRUE(p.queries.HasChildlessEmptyTopic());
    EXPECT_FALSE(p.queries.HasChildlessEmptyTopic(p.introRow));
    // Any child counts, even a link.
    AddLink(p.tree, p.groupRow, "child");
    EXPECT_FALSE(p.queries.HasChildlessEmptyTopic()) << "an empty topic with children is fine";
}

TEST(Nodes, TopicIDsAndContextNumbersAreFreeWithoutRegardToAsciiCase)
{
    Project p;
    EXPECT_FALSE(p.queries.IsTopicIDFree("INTRO"));
    EXPECT_FALSE(p.queries.IsTopicIDFree("intro2"));
    EXPECT_TRUE(p.queries.IsTopicIDFree("Intro3"));
    // With introRow as the start row, only intro and Intro2 are checked, so Last's ID reads as
    // free.
    EXPECT_TRUE(p.queries.IsTopicIDFree("Last", p.introRow)) << "only the subtree counts";
    EXPECT_FALSE(p.queries.IsContextNbFree("007"));
    // "007" is taken but "7" is not, because the comparison is on text, not on numeric value.
    EXPECT_TRUE(p.queries.IsContextNbFree("7")) << "context numbers compare as text";
}

// The cases expect these rules. ASCII letters and digits are kept and everything else is dropped,
// including "öß" in Größe. The ID is cut to 30 characters. A free result is returned as is, even
// when empty. A taken one gets the lowest free suffix from 2 upward, compared without regard to
// case. The stem is shortened so stem plus suffix stay within 30 characters: 29 + "2", or 28 +
// "10" once 2 to 9 are taken.
TEST(Nodes, UniqueTopicID)
{
    const QString base30 = "abcdefghijklmnopqrstuvwxyz0123";
    const struct
    {
        QStringList taken;
        QString wanted, expected;
    } cases[] = {
        {{}, "Topic 1!", "Topic1"},
        {{"x"}, "", ""},
        {{"x"}, "!?- ", ""},
        {{"intro", "Intro2"}, "INTRO", "INTRO3"},
        {{"Größe"}, "Größe", "Gre"},
        {{base30}, base30, base30.left(29) + "2"},
        {{base30}, base30 + "x", base30.left(29) + "2"},
        {{""}, "", "2"},
        {{base30, base30.left(29) + "2", base30.left(29) + "3", base30.left(29) + "4",
          base30.left(29) + "5", base30.left(29) + "6", base30.left(29) + "7",
          base30.left(29) + "8", base30.left(29) + "9"},
         base30,
         base30.left(28) + "10"},
        {{"ab", "AB2"}, "a-b", "ab3"},
    };
    for (const auto &c : cases) {
        TTocTree tree;
        TTocQueries queries(tree);
        TTocRow *root = tree.AddChild(nullptr, NewNode<TProjectNode>());
        for (const QString &id : c.taken)
            AddTopic(tree, root, id);
        EXPECT_EQ(queries.UniqueTopicID(c.wanted), c.expected) << c.wanted.toStdString();
    }
}

// The cases expect these rules. Non-digits are dropped. A free number is returned as written
// ("007"). A taken one is counted up from its value until the text is free: 007 taken, 8 taken, so
// "9". No digits at all start the count at 0. Counting may pass 2147483647.
TEST(Nodes, UniqueContextNb)
{
    const struct
    {
        QStringList taken;
        QString wanted, expected;
    } cases[] = {
        {{}, "abc", "0"},
        {{"0", "1", "3"}, "", "2"},
        {{}, "007", "007"},
        {{"007"}, "007", "8"},
        {{"007", "8"}, "x0y0z7", "9"},
        {{}, "2147483647", "2147483647"},
        {{"2147483647"}, "2147483647", "2147483648"},
    };
    for (const auto &c : cases) {
        TTocTree tree;
        TTocQueries queries(tree);
        TTocRow *root = tree.AddChild(nullptr, NewNode<TProjectNode>());
        for (const QString &number : c.taken)
            AddTopic(tree, root, "t" + number, number);
        EXPECT_EQ(queries.UniqueContextNb(c.wanted), c.expected) << c.wanted.toStdString();
    }
}

// Here the digits themselves exceed a signed 32-bit value. The error message quotes only the
// digits, with the other characters removed as in "HELP 2147483648".
TEST(Nodes, UniqueContextNbBeyond32BitsFails)
{
    TTocTree tree;
    TTocQueries queries(tree);
    // The tree is empty, so the failure comes from converting the wanted text, not from any taken
    // number.
    for (const char *wanted : {"99999999999", "HELP 2147483648"}) {
        try {
            queries.UniqueContextNb(wanted);
            ADD_FAILURE() << wanted << " gave a number";
        } catch (const EConvertError &e) {
            const QString digits = QString(wanted).remove(QRegularExpression("[^0-9]"));
            EXPECT_EQ(e.Message(), "'" + digits + "' is not a valid integer value");
        }
    }
}

TEST(Nodes, DuplicatedTopicIsAFreshNodeWithTheSameDocument)
{
    Project p;
    p.intro->SetContent("document bytes");
    p.intro->SetTopicTitle("Introduction");
    p.intro->SetImageIndex(12);

    // Passing the queries makes the copy's topic ID and context number unique in the tree. For
    // example, "intro" is taken and "intro2" matches Intro2 ignoring case, so the copy gets
    // "intro3". Context number 0 is taken, so it becomes 1.
    std::unique_ptr<TBaseNode> copy = DuplicateNode(*p.intro, &p.queries);
    auto *topic = dynamic_cast<TTopicNode *>(copy.get());
    ASSERT_NE(topic, nullptr);
    EXPECT_NE(topic->ID(), p.intro->ID());
    EXPECT_EQ(topic->ContentFile(), topic->ID() + ".content");
    EXPECT_EQ(topic->Content(), p.intro->Content());
    EXPECT_EQ(topic->Caption(), p.intro->Caption());
    EXPECT_EQ(topic->ImageIndex(), 12);
    EXPECT_EQ(topic->TopicTitle(), "Introduction");
    EXPECT_TRUE(topic->TopicWithText());
    EXPECT_EQ(topic->TopicID(), "intro3") << "intro and Intro2 are taken";
    EXPECT_EQ(topic->ContextNb(), "1");

    p.intro->SetContent("changed");
    EXPECT_EQ(topic->Content(), "document bytes") << "the copy has its own bytes";

    // An empty context number is not run through UniqueContextNb, which would have returned a
    // number.
    auto group = DuplicateNode(*p.groupRow->Node(), &p.queries);
    EXPECT_EQ(static_cast<TTopicNode *>(group.get())->ContextNb(), "")
        << "an empty context number stays empty";
    EXPECT_FALSE(static_cast<TTopicNode *>(group.get())->TopicWithText());
}

TEST(Nodes, AssignWithoutProjectLeavesTopicIDAndContextNb)
{
    auto source = NewNode<TTopicNode>("source");
    source->SetTopicID("Source");
    source->SetContextNb("5");
    auto target = NewNode<TTopicNode>();
    target->SetTopicID("Mine");
    // Without queries, Assign keeps the target's own topic ID and context number and copies only
    // the rest.
    target->Assign(*source);
    EXPECT_EQ(target->TopicID(), "Mine");
    EXPECT_EQ(target->ContextNb(), "");
    EXPECT_EQ(target->Caption(), "source");
}

TEST(Nodes, AssignAcrossKindsCopiesTheCommonPart)
{
    auto link = NewNode<TTopicLink>("link", 3);
    link->SetURL("https://example.org/");
    auto topic = NewNode<TTopicNode>("topic");
    const QString topicID = topic->ID();
    topic->SetTopicTitle("kept");

    // Only the part common to both kinds is copied, caption and image index. The topic's own title
    // stays.
    topic->Assign(*link);
    EXPECT_EQ(topic->Caption(), "link");
    EXPECT_EQ(topic->ImageIndex(), 3);
    EXPECT_EQ(topic->TopicTitle(), "kept");
    EXPECT_EQ(topic->ID(), topicID) << "ID is never copied";

    // Without queries, DuplicateNode copies the link's URL as it is.
    auto copy = DuplicateNode(*link);
    EXPECT_EQ(static_cast<TTopicLink *>(copy.get())->URL(), "https://example.org/");

    TFVTFont font;
    // Assigning from an object that is not a node raises EPersistenceError.
    EXPECT_THROW(topic->Assign(font), EPersistenceError);
}

TEST(Nodes, UniqueContextNbFailureLeavesTheCopyUntouched)
{
    TTocTree tree;
    TTocQueries queries(tree);
    auto source = NewNode<TTopicNode>("source");
    source->SetContextNb("99999999999");
    source->SetTopicID("Source");
    auto target = NewNode<TTopicNode>("target");
    // The conversion fails before anything is written: the target keeps its caption and its empty
    // topic ID.
    EXPECT_THROW(target->AssignNode(*source, &queries), EConvertError);
    EXPECT_EQ(target->TopicID(), "");
    EXPECT_EQ(target->Caption(), "target");
}

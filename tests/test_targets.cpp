// Hyperlink targets: comma text both ways, the targets the hyperlink dialog
// writes and reads back, and resolving targets to topics over a tree.
#include "content/u_commatext.h"
#include "content/u_targets.h"
#include "model/u_nodes.h"
#include "model/u_tocqueries.h"
#include "model/u_toctree.h"

#include <gtest/gtest.h>

#include <QHash>

// Each case pairs fields with the exact text WriteCommaText must give. A field is quoted when it
// holds a blank, tab, comma or quote, and inner quotes are doubled. An empty field is quoted only
// when it is the sole field, so {""} gives a pair of quotes but two empty fields give a bare
// comma. Braces, colons, at signs and non-ASCII letters stay unquoted.
TEST(Targets, WritingCommaText)
{
    const struct
    {
        QStringList fields;
        QString text;
    } cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"TopicLink", "{ID}", "Chapter two"}, "TopicLink,{ID},\"Chapter two\""},
        {{"TopicLink", "{ID}", "say \"hi\""}, "TopicLink,{ID},\"say \"\"hi\"\"\""},
        {{"URLTopic", "mailto:a@b.cd", ""}, "URLTopic,mailto:a@b.cd,"},
        {{"", "x"}, ",x"},
        {{"a,b", "tab\there", "end"}, "\"a,b\",\"tab\there\",end"},
        {{"\"", "Grüße"}, "\"\"\"\",Grüße"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(WriteCommaText(test.fields), test.text) << test.text.toStdString();
}

// Commas and runs of blanks or tabs both split fields, and blanks around a comma are dropped.
// Whitespace-only text gives no fields. A trailing comma with nothing after it adds an empty
// field, but a comma followed only by a blank adds nothing.
TEST(Targets, ReadingCommaText)
{
    // A quote closes its field even with text right after it, so "a" followed by b gives two
    // fields. An unclosed quote takes the rest of the text. A NUL character ends reading, dropping
    // everything after it.
    const struct
    {
        QString text;
        QStringList fields;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"\"\"", {""}},
        {",", {"", ""}},
        {"a,,b", {"a", "", "b"}},
        {"TopicLink,{ID},\"Chapter two\"", {"TopicLink", "{ID}", "Chapter two"}},
        {"TopicLink,{ID},\"say \"\"hi\"\"\"", {"TopicLink", "{ID}", "say \"hi\""}},
        {"URLTopic,mailto:a@b.cd,", {"URLTopic", "mailto:a@b.cd", ""}},
        // A hand-edited path with a blank is cut there.
        {"FileLink,docs\\my file.pdf", {"FileLink", "docs\\my", "file.pdf"}},
        {"  a ,  b", {"a", "b"}},
        {"a b", {"a", "b"}},
        {"x\ty", {"x", "y"}},
        {"a, ", {"a"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"a\"b", {"a", "b"}},
        {"\"open to the end", {"open to the end"}},
        {QStringLiteral("a\u0000b,c"), {"a"}},
    };
    for (const auto &test : cases)
        EXPECT_EQ(ReadCommaText(test.text), test.fields) << test.text.toStdString();
}

// Writing and then reading must give the same fields back. The padded field keeps its blanks only
// because writing quotes it, since unquoted blanks are dropped on reading. A CR LF survives inside
// a quoted field.
TEST(Targets, CommaTextReadsBackWhatItWrote)
{
    const QList<QStringList> lists = {
        {"TopicLink", "{ID}", "Chapter two"}, {"TopicLink", "{ID}", " padded \"quote\" "},
        {"URLTopic", "mailto:a@b.cd", ""},    {"", "", ""},
        {"a,b", "line\r\nbreak", "x"},
    };
    for (const QStringList &fields : lists)
        EXPECT_EQ(ReadCommaText(WriteCommaText(fields)), fields);
}

// Each builder trims its address and adds a third field only when asked (anchor, sibling, blank,
// relative). Sibling is written for previous and next but dropped for first. An e-mail target
// always ends with a subject field, even an empty one, and a blank in a file path forces quotes.
TEST(Targets, BuildingTargets)
{
    const struct
    {
        QString target;
        QString text;
    } cases[] = {
        {TopicLinkTarget("{ID}"), "TopicLink,{ID}"},
        {TopicLinkTarget("{ID}", "Chapter two"), "TopicLink,{ID},\"Chapter two\""},
        {NavigationTarget(TNavigation::Previous, true), "Navigation,previous,sibling"},
        {NavigationTarget(TNavigation::Next, false), "Navigation,next"},
        {NavigationTarget(TNavigation::First, true), "Navigation,first"},
        {NavigationTarget(TNavigation::Default, false), "Navigation,default"},
        {InternetTarget("  http://example.com/a ", true), "URLTopic,http://example.com/a,blank"},
        {InternetTarget("http://example.com/", false), "URLTopic,http://example.com/"},
        {EmailTarget(" me@example.com ", ""), "URLTopic,mailto:me@example.com,"},
        {EmailTarget("me@example.com", "Hi there"), "URLTopic,mailto:me@example.com,\"Hi there\""},
        {FileLinkTarget(" docs\\a b.pdf ", true), "FileLink,\"docs\\a b.pdf\",relative"},
        {FileLinkTarget("c:\\x.pdf", false), "FileLink,c:\\x.pdf"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.target, test.text);
}

// ReadTarget reverses the builders, reading the comma text into a kind plus the fields that kind
// uses.
TEST(Targets, ReadingTargetsBack)
{
    const auto topic = ReadTarget("TopicLink,{ID},\"Chapter two\"");
    EXPECT_EQ(topic.Kind, TLinkKind::TopicLink);
    EXPECT_EQ(topic.TopicID, "{ID}");
    EXPECT_TRUE(topic.HasAnchor);
    EXPECT_EQ(topic.Anchor, "Chapter two");
    // With only two fields there is no anchor.
    EXPECT_FALSE(ReadTarget("TopicLink,{ID}").HasAnchor);

    const auto previous = ReadTarget("Navigation,previous,sibling");
    EXPECT_EQ(previous.Kind, TLinkKind::Navigation);
    EXPECT_EQ(previous.Navigation, TNavigation::Previous);
    EXPECT_TRUE(previous.Sibling);
    // Reading ignores sibling after first too, matching NavigationTarget, which never writes it
    // for First.
    const auto first = ReadTarget("Navigation,first,sibling");
    EXPECT_EQ(first.Navigation, TNavigation::First);
    EXPECT_FALSE(first.Sibling);

    // A mailto: address that passes the e-mail test becomes an e-mail target whose address drops
    // the prefix.
    const auto mail = ReadTarget("URLTopic,mailto:me@example.com,");
    EXPECT_EQ(mail.Kind, TLinkKind::Email);
    EXPECT_EQ(mail.Address, "me@example.com");
    EXPECT_EQ(mail.Subject, "");
    // A quoted subject survives building and reading, because the comma text doubles the quotes
    // and reading undoes that.
    EXPECT_EQ(ReadTarget(EmailTarget("me@example.com", "a \"b\"")).Subject, "a \"b\"");
    // "mailto:" that fails the e-mail test is an internet address.
    const auto notMail = ReadTarget("URLTopic,mailto:x@y,blank");
    // The whole mailto: text stays as the address, and the third field still sets NewWindow as for
    // any internet target.
    EXPECT_EQ(notMail.Kind, TLinkKind::Internet);
    EXPECT_EQ(notMail.Address, "mailto:x@y");
    EXPECT_TRUE(notMail.NewWindow);

    const auto file = ReadTarget("FileLink,\"docs\\a b.pdf\",relative");
    EXPECT_EQ(file.Kind, TLinkKind::FileLink);
    EXPECT_EQ(file.Address, "docs\\a b.pdf");
    EXPECT_TRUE(file.Relative);

    // A TopicLink with no ID, an unknown navigation word, an unknown kind, empty text and a lone
    // empty field all read as Unknown.
    for (const char *unread : {"TopicLink", "Navigation,sideways", "Other,x", "", "\"\""})
        EXPECT_EQ(ReadTarget(unread).Kind, TLinkKind::Unknown) << unread;
}

namespace {

// Project
//   A          (topic)
//     A1       (topic)
//     A2       (topic without text)
//   B          (topic)
//   L          (link)
//   C          (topic)
//     C1       (topic)
class TResolving : public ::testing::Test
{
protected:
    // Builds the tree drawn above. rows maps each caption to its row so tests can name rows and
    // read their node IDs.
    void SetUp() override
    {
        TTocRow *project = tree.AddChild(nullptr, NewNode<TProjectNode>());
        TTocRow *a = Add(project, "A");
        Add(a, "A1");
        Add(a, "A2");
        // A2 becomes a topic without text. Topic links to it then lead nowhere, while the default
        // topic may still point at it.
        static_cast<TTopicNode *>(rows["A2"]->Node())->SetTopicWithText(false);
        Add(project, "B");
        // L is a link node, so it is added and recorded by hand, since Add only makes topic nodes.
        rows["L"] = tree.AddChild(project, NewNode<TTopicLink>("L"));
        // Add returns the new row, so C1 goes under C.
        Add(Add(project, "C"), "C1");
    }

    // Adds a topic row under parent and records it under its caption.
    TTocRow *Add(TTocRow *parent, const QString &caption)
    {
        return rows[caption] = tree.AddChild(parent, NewNode<TTopicNode>(caption));
    }

    // The node ID that TopicLinkTarget puts into a target.
    QString Id(const QString &caption) { return rows[caption]->Node()->ID(); }

    // The caption of the topic the target leads to from the row of Current
    // (empty: no current row); "-" when it leads nowhere.
    QString Resolve(const QString &target, const QString &current)
    {
        // The target text is split with ReadCommaText first, so ResolveTarget works on fields.
        // queries answers its lookups over tree.
        const TTopicNode *topic = ResolveTarget(ReadCommaText(target), queries,
                                                current.isEmpty() ? nullptr : rows[current]);
        return topic ? topic->Caption() : QStringLiteral("-");
    }

    TTocTree tree;
    // Declared after tree because members are initialised in declaration order, and queries is
    // built over tree.
    TTocQueries queries{tree};
    QHash<QString, TTocRow *> rows;
};

} // namespace

// Topic links resolve by node ID regardless of letter case or an anchor, and need no current row.
// They lead nowhere for a textless topic, a link node, an unknown ID, a missing ID or a non-topic
// target.
TEST_F(TResolving, TopicLinks)
{
    EXPECT_EQ(Resolve(TopicLinkTarget(Id("B")), "A"), "B");
    EXPECT_EQ(Resolve(TopicLinkTarget(Id("A1"), "part two"), ""), "A1");
    EXPECT_EQ(Resolve(TopicLinkTarget(Id("C").toLower()), "A"), "C");
    EXPECT_EQ(Resolve(TopicLinkTarget(Id("A2")), "A"), "-") << "a topic without text";
    EXPECT_EQ(Resolve(TopicLinkTarget(Id("L")), "A"), "-") << "a link node";
    EXPECT_EQ(Resolve(TopicLinkTarget("{00000000-0000-0000-0000-000000000000}"), "A"), "-");
    EXPECT_EQ(Resolve("TopicLink", "A"), "-");
    EXPECT_EQ(Resolve("URLTopic,http://example.com/", "A"), "-");
}

// first and last span the tree below the project in reading order, so C1 is last and sibling does
// not change first. previous and next walk that order, so previous from B is A2 and next from A is
// A1; with sibling they stay among siblings. The link L is skipped, so next from B is C. A has no
// parent topic, nothing resolves without a current row, and default leads nowhere while the
// project has no default ID.
TEST_F(TResolving, Navigation)
{
    const struct
    {
        const char *target;
        const char *current;
        const char *topic;
    } cases[] = {
        {"Navigation,first", "C1", "A"},
        {"Navigation,first,sibling", "C1", "A"},
        {"Navigation,last", "A", "C1"},
        {"Navigation,parent", "A1", "A"},
        {"Navigation,parent", "A", "-"},
        {"Navigation,previous", "A", "-"},
        {"Navigation,previous", "A1", "A"},
        {"Navigation,previous,sibling", "A1", "-"},
        {"Navigation,previous,sibling", "B", "A"},
        {"Navigation,previous", "B", "A2"},
        {"Navigation,next", "A", "A1"},
        {"Navigation,next,sibling", "A", "B"},
        {"Navigation,next", "B", "C"},
        {"Navigation,next,sibling", "B", "C"},
        {"Navigation,next", "C1", "-"},
        {"Navigation,next", "", "-"},
        {"Navigation,parent", "", "-"},
        {"Navigation,sideways", "A", "-"},
        {"Navigation,default", "A", "-"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(Resolve(test.target, test.current), test.topic)
            << test.target << " from " << test.current;
}

// The default topic comes from the ID stored on the project node, matched regardless of case.
// Unlike a topic link, it reaches a topic without text and needs no current row. A link node's ID
// leads nowhere.
TEST_F(TResolving, DefaultTopic)
{
    // The project is the tree's first row, added first in SetUp.
    auto *project = static_cast<TProjectNode *>(tree.FirstRow()->Node());
    project->SetDefaultTopicID(Id("A2").toLower());
    EXPECT_EQ(Resolve("Navigation,default", ""), "A2") << "any topic, with text or not";
    project->SetDefaultTopicID(Id("L"));
    EXPECT_EQ(Resolve("Navigation,default", "A"), "-");
}

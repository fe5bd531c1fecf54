// The project check: a sound project gives no problem; each kind of defect,
// planted alone, gives exactly its own problem, naming the node it sits in
// and, inside a document, the position of the offending item.
#include "export_fixture.h"
#include "qt_print.h"

#include "content/u_commatext.h"
#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "content/u_targets.h"
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "export/u_projectcheck.h"
#include "model/u_keyword.h"
#include "model/u_keywordstream.h"
#include "model/u_variables.h"
#include "tests/documents.h"
#include "tests/file_helpers.h"
#include "util/u_enhstream.h"
#include "util/u_utils.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <functional>

// Found by the test framework next to the type, which is in no namespace.
void PrintTo(const TProjectProblem &problem, std::ostream *os)
{
    *os << int(problem.Kind) << " at " << problem.Position << ": "
        << ProblemLogText(problem).toStdString();
}

namespace {

// A document whose offending part comes after a table and a paragraph, so
// its position says something: Add writes the part at the end.
QByteArray ContentEndingWith(const std::function<void(QTextDocument &, QTextCursor &)> &add)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    // The cursor starts at position 0, so this paragraph and the table that follows push every
    // later item to a position well past the start of the document.
    cursor.insertText("Before the table.");
    // insertTable leaves the cursor in the table's first cell.
    QTextTable *table = cursor.insertTable(2, 2);
    // This writes through a cursor of its own, so the main cursor stays where it is, and the cell
    // text adds positions the check has to count through.
    table->cellAt(1, 1).firstCursorPosition().insertText("cell");
    // Without this move "Then " and the added part would land inside the first cell, not after the
    // table.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("Then ");
    // Add may use the document as well, so a picture can be stored in it before an image refers to
    // it by name.
    add(document, cursor);
    // The empty format ends the link or picture format the cursor still carries from Add;
    // otherwise " and after." would continue the offending item, and the position checks at the
    // end of the loop in EachDefectGivesItsOwnProblemAndNoOther would see no boundary.
    cursor.insertText(" and after.", QTextCharFormat());
    // The result is the byte stream a topic keeps as its content, which is what the check reads.
    return SaveDocumentStream(document);
}

// The link shows the text "see here" in two character formats with one target; the expected
// messages quote it as that one text, so the check has to join runs that lead to the same target.
QByteArray LinkContent(const QString &target)
{
    return ContentEndingWith([&](QTextDocument &, QTextCursor &cursor) {
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(target);
        cursor.insertText("see ", link);
        // A second format within the same link: still one link.
        link.setFontWeight(QFont::Bold);
        cursor.insertText("here", link);
    });
}

// Puts a single content item, such as a variable, at the offending place; InsertItem decides how
// the item is written into the document.
QByteArray ItemContent(const TRVfvtBaseItem &item)
{
    return ContentEndingWith(
        [&](QTextDocument &, QTextCursor &cursor) { InsertItem(cursor, item); });
}

// Stores Bytes in the document under Name, then inserts an image that refers to that name. With a
// Target the image becomes a picture link, which the check quotes as "[logo]" for the name "logo".
QByteArray PictureContent(const QString &name, const QByteArray &bytes, const QString &target = {})
{
    return ContentEndingWith([&](QTextDocument &document, QTextCursor &cursor) {
        AddPicture(document, name, bytes);
        QTextImageFormat picture;
        picture.setName(name);
        // An empty Target gives a plain picture with no anchor, so only its bytes can be at fault.
        if (!target.isEmpty()) {
            picture.setAnchor(true);
            picture.setAnchorHref(target);
        }
        cursor.insertImage(picture);
    });
}

// Builds a sound project in SetUp and offers helpers that each add one defect, so every test
// starts from zero problems and adds only the problems it expects.
class ProjectCheck : public TExportFixture
{
protected:
    // A sound project: a home topic with a variable, a picture, a table and
    // a link to its own anchor; a guide below it with navigation links and a
    // link to an anchor whose name holds two blanks; a web link; keywords;
    // the home topic as default topic.
    void SetUp() override
    {
        // The variable item case uses "Product", which this defines; the unknown variable case
        // uses "Edition", which it does not.
        ProjectNode().Variables()->Add("Product", "Quill");
        m_home = AddTopic(ProjectRow(), "Home");
        // RichContent gets the topic's own ID, so its link to its own anchor points into this same
        // topic.
        Topic(m_home).SetContent(RichContent(Topic(m_home).ID()));
        // The topic ID "Home" and the context number "7" are what the duplicate cases collide
        // with, using "HOME" and "007".
        Topic(m_home).SetTopicID("Home");
        Topic(m_home).SetContextNb("7");
        // Guide sits below Home, so its parent navigation leads to a topic that has text.
        m_guide = AddTopic(m_home, "Guide");
        Topic(m_guide).SetTopicID("Guide");
        Topic(m_guide).SetContextNb("8");
        QTextDocument guide;
        QTextCursor cursor(&guide);
        // The anchor name holds two blanks; PagesNameAnchorsAsTheCheckComparesThem checks that the
        // exported page keeps them.
        InsertItem(cursor, TRVfvtAnchor("Chapter  two"));
        QTextCharFormat link;
        link.setAnchor(true);
        // Each target kind a sound topic may hold: navigation, a link to an anchor in this topic,
        // web, e-mail and file. None of them may produce a problem.
        for (const QString &target :
             {NavigationTarget(TNavigation::Parent, false),
              NavigationTarget(TNavigation::Previous, false),
              NavigationTarget(TNavigation::First, false),
              NavigationTarget(TNavigation::Last, false),
              TopicLinkTarget(Topic(m_guide).ID(), "Chapter  two"),
              InternetTarget("https://example.com", true), EmailTarget("help@example.com", {}),
              FileLinkTarget("docs\\manual.pdf", true)}) {
            link.setAnchorHref(target);
            cursor.insertText("link", link);
            // The blank in a plain format ends the link, so each target gets its own run of link
            // text.
            cursor.insertText(" ", QTextCharFormat());
        }
        Topic(m_guide).SetContent(SaveDocumentStream(guide));
        m_site = AddLink(ProjectRow(), "Site", "https://example.com/help");
        // The default topic exists and has text, so neither of the default topic problems applies.
        ProjectNode().SetDefaultTopicID(Topic(m_home).ID());
        TKeywordTree keywords;
        // Both keywords point only at Home and Guide, which exist and have text.
        TKeywordRow *start = keywords.AppendRow(keywords.Root(), {"start", {Topic(m_home).ID()}});
        keywords.AppendRow(start, {"guide", {Topic(m_guide).ID(), Topic(m_home).ID()}});
        ProjectNode().KeywordIndex()->StoreTree(&keywords);
        // With no tree bound after storing, the index holds its keywords only in stored form;
        // ASoundProjectHasNoProblem then repeats the check with a live tree bound.
        ProjectNode().KeywordIndex()->SetKeywordTree(nullptr);
    }

    // A topic "Broken" (topic ID "Broken") holding Content.
    TTocRow *AddBroken(const QByteArray &content, TTocRow *parent = nullptr)
    {
        // The third argument is the one AddGroup passes as false to make a topic without text.
        // Here it is true, so only Content can be at fault.
        TTocRow *row = AddTopic(parent ? parent : ProjectRow(), "Broken", true, content);
        // Each topic case expects "Broken" as the problem's topic ID; the duplicate cases replace
        // it afterwards.
        Topic(row).SetTopicID("Broken");
        return row;
    }

    // An empty topic "Group" with one child topic.
    TTocRow *AddGroup()
    {
        // Group has no text, so links, navigation, keywords and a default topic that lead to it
        // give the empty-topic problems. Member is added with text and so adds no problem of its
        // own.
        TTocRow *group = AddTopic(ProjectRow(), "Group", false);
        AddTopic(group, "Member", true, TextContent("member"));
        return group;
    }

    // Stores a keyword tree with a single top-level keyword linked to TopicID, then unbinds the
    // tree the same way SetUp does.
    void StoreKeyword(const QString &keyword, const QString &topicID)
    {
        TKeywordTree keywords;
        keywords.AppendRow(keywords.Root(), {keyword, {topicID}});
        ProjectNode().KeywordIndex()->StoreTree(&keywords);
        ProjectNode().KeywordIndex()->SetKeywordTree(nullptr);
    }

    // These three point at rows SetUp creates; they are set again every time SetUp runs.
    TTocRow *m_home = nullptr;
    TTocRow *m_guide = nullptr;
    TTocRow *m_site = nullptr;
};

TEST_F(ProjectCheck, ASoundProjectHasNoProblem)
{
    // An empty vector means the check reported nothing.
    EXPECT_EQ(CheckProject(m_project), std::vector<TProjectProblem>());
    // The same with the keywords on a live tree, as in the window.
    TKeywordTree live;
    // Binds an empty tree, the way the window holds keywords; the check must still report nothing.
    ProjectNode().KeywordIndex()->Bind(&live);
    EXPECT_EQ(CheckProject(m_project), std::vector<TProjectProblem>());
}

TEST_F(ProjectCheck, EachDefectGivesItsOwnProblemAndNoOther)
{
    // A new GUID matches no node, so any link or keyword using it points at a topic that does not
    // exist.
    const QString missingID = NewGUIDText();
    // Each case has a name for the trace, an action that plants one defect, and every field the
    // single problem must carry.
    const struct
    {
        const char *name;
        std::function<void()> plant;
        TProblemKind kind;
        TProblemPlace place;
        QString caption;
        QString topicID;
        QString what;
    } cases[] = {
        {"link to a topic that is gone",
         [&] { AddBroken(LinkContent(TopicLinkTarget(missingID))); },
         TProblemKind::LinkToMissingTopic, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"see here\" leads to a topic that does not exist"},
        {"picture link to a topic that is gone",
         [&] { AddBroken(PictureContent("logo", PngPicture(), TopicLinkTarget(missingID))); },
         TProblemKind::LinkToMissingTopic, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"[logo]\" leads to a topic that does not exist"},
        {"variable item as a link to a topic that is gone",
         [&] {
             TRVfvtVariable product("Product");
             QTextCharFormat style;
             style.setAnchor(true);
             style.setAnchorHref(TopicLinkTarget(missingID));
             product.SetTextStyle(style);
             AddBroken(ItemContent(product));
         },
         TProblemKind::LinkToMissingTopic, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"Product\" leads to a topic that does not exist"},
        {"link to a web link",
         [&] {
             TTocRow *site = AddLink(ProjectRow(), "Forum", "https://example.com/forum");
             AddBroken(LinkContent(TopicLinkTarget(site->Node()->ID())));
         },
         TProblemKind::LinkToLinkNode, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"see here\" leads to the web link \"Forum\", which has no page"},
        {"link to an empty topic",
         [&] { AddBroken(LinkContent(TopicLinkTarget(AddGroup()->Node()->ID()))); },
         TProblemKind::LinkToEmptyTopic, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"see here\" leads to the topic \"Group\", which has no text"},
        {"link to an anchor that is gone",
         [&] { AddBroken(LinkContent(TopicLinkTarget(Topic(m_home).ID(), "Part three"))); },
         TProblemKind::LinkToMissingAnchor, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"see here\" leads to the anchor \"Part three\", which the topic \"Home\" "
         "does not hold"},
        {"anchor names differ in case",
         [&] { AddBroken(LinkContent(TopicLinkTarget(Topic(m_home).ID(), "part two"))); },
         TProblemKind::LinkToMissingAnchor, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"see here\" leads to the anchor \"part two\", which the topic \"Home\" "
         "does not hold"},
        {"navigation to nothing",
         [&] { AddBroken(LinkContent(NavigationTarget(TNavigation::Next, true))); },
         TProblemKind::NavigationToNothing, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"see here\" to the next sibling topic leads nowhere from here"},
        {"navigation to an empty topic",
         [&] { AddBroken(LinkContent(NavigationTarget(TNavigation::Parent, false)), AddGroup()); },
         TProblemKind::NavigationToEmptyTopic, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"see here\" to the parent topic leads to \"Group\", which has no text"},
        {"link of no known kind", [&] { AddBroken(LinkContent("Navigation,sideways")); },
         TProblemKind::UnknownLinkTarget, TProblemPlace::Topic, "Broken", "Broken",
         "the link \"see here\" has a target of no known kind: \"Navigation,sideways\""},
        {"unknown variable", [&] { AddBroken(ItemContent(TRVfvtVariable("Edition"))); },
         TProblemKind::UnknownVariable, TProblemPlace::Topic, "Broken", "Broken",
         "the variable \"Edition\" is not defined in the project"},
        {"picture that is no picture",
         [&] { AddBroken(PictureContent("photo.png", "not a picture")); },
         TProblemKind::UndecodablePicture, TProblemPlace::Topic, "Broken", "Broken",
         "the picture \"photo.png\" cannot be decoded"},
        {"picture cut short",
         [&] { AddBroken(PictureContent("photo.png", PngPicture().first(40))); },
         TProblemKind::UndecodablePicture, TProblemPlace::Topic, "Broken", "Broken",
         "the picture \"photo.png\" cannot be decoded"},
        {"document that cannot be read", [&] { AddBroken("not a document"); },
         TProblemKind::UnreadableDocument, TProblemPlace::Topic, "Broken", "Broken",
         "the document cannot be read: This is not a Folivant topic document."},
        {"keyword of a topic that is gone", [&] { StoreKeyword("orphan", missingID); },
         TProblemKind::KeywordToMissingTopic, TProblemPlace::Project, "Title of this help project",
         "", "the keyword \"orphan\" is linked to a topic that does not exist"},
        {"keyword of an empty topic", [&] { StoreKeyword("grouped", AddGroup()->Node()->ID()); },
         TProblemKind::KeywordToEmptyTopic, TProblemPlace::Topic, "Group", "",
         "the keyword \"grouped\" is linked to this topic, which has no text"},
        {"web link to no address", [&] { AddLink(ProjectRow(), "Shop", "www.example.com"); },
         TProblemKind::InvalidAddress, TProblemPlace::Link, "Shop", "",
         "the address \"www.example.com\" is not a valid address"},
        {"default topic that is gone", [&] { ProjectNode().SetDefaultTopicID(missingID); },
         TProblemKind::MissingDefaultTopic, TProblemPlace::Project, "Title of this help project",
         "", "the default topic does not exist"},
        {"default topic without text",
         [&] { ProjectNode().SetDefaultTopicID(AddGroup()->Node()->ID()); },
         TProblemKind::EmptyDefaultTopic, TProblemPlace::Project, "Title of this help project", "",
         "the default topic \"Group\" has no text"},
        {"topic ID used twice, in another case",
         [&] { Topic(AddBroken(TextContent("text"))).SetTopicID("HOME"); },
         TProblemKind::DuplicateTopicID, TProblemPlace::Topic, "Broken", "HOME",
         "the topic ID \"HOME\" is also the topic ID of \"Home\""},
        {"context number used twice, written another way",
         [&] { Topic(AddBroken(TextContent("text"))).SetContextNb("007"); },
         TProblemKind::DuplicateContextNb, TProblemPlace::Topic, "Broken", "Broken",
         "the context number \"007\" is also the context number of \"Home\""},
        {"ID used twice, in another case",
         [&] {
             // Both IDs are the same text apart from letter case, so the duplicate ID check has to
             // compare them without regard to case.
             m_site->Node()->SetID("{5173A1B2-0000-4000-8000-00000000000A}");
             Topic(AddBroken(TextContent("text"))).SetID("{5173a1b2-0000-4000-8000-00000000000a}");
         },
         TProblemKind::DuplicateID, TProblemPlace::Topic, "Broken", "Broken",
         "the ID \"{5173a1b2-0000-4000-8000-00000000000a}\" is also the ID of \"Site\""},
    };
    for (const auto &test : cases) {
        // Failures inside the loop then name the case they came from.
        SCOPED_TRACE(test.name);
        // Clearing the tree and running SetUp again rebuilds the sound project, so a defect
        // planted by an earlier case cannot add a second problem.
        m_project.ResetTree();
        SetUp();
        test.plant();

        const std::vector<TProjectProblem> problems = CheckProject(m_project);
        // ASSERT stops the case before front() would read an empty vector; the message prints
        // every problem found.
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        const TProjectProblem &problem = problems.front();
        EXPECT_EQ(problem.Kind, test.kind);
        EXPECT_EQ(problem.Place, test.place);
        EXPECT_EQ(problem.Caption, test.caption);
        EXPECT_EQ(problem.TopicID, test.topicID);
        EXPECT_EQ(problem.What, test.what);
        // Looks up the row that holds problem.Node, which proves the problem points at a node
        // inside the tree.
        const TTocRow *row = m_tree.IterateSubtree(
            nullptr, [&](TTocRow &candidate) { return candidate.Node() == problem.Node; });
        ASSERT_NE(row, nullptr);
        const TBaseNode *node = row->Node();
        EXPECT_EQ(node->ID(), problem.NodeID);
        // For project problems the expected caption "Title of this help project" is the caption of
        // the project node itself.
        EXPECT_EQ(node->Caption(), test.caption);

        // Inside a document, the position is that of the offending item.
        const auto *topic = dynamic_cast<const TTopicNode *>(node);
        // A negative position marks a problem outside a document, such as a keyword, an address,
        // the default topic or a duplicate, and those cases stop here.
        if (problem.Position < 0 || !topic)
            continue;
        QTextDocument document;
        // The document is reloaded from the topic's stored content, which is the same text the
        // check read.
        LoadDocumentStream(document, topic->Content());
        QTextCursor cursor(&document);
        // A cursor's character format is that of the character before it. If the item starts at
        // 25, position 26 reads the item's own first character.
        cursor.setPosition(problem.Position + 1);
        const QTextCharFormat offending = cursor.charFormat();
        // A link shows as an anchor format; a picture or a content item shows as an object type.
        EXPECT_TRUE(offending.isAnchor() || offending.objectType() != QTextFormat::NoObject);
        // Position itself reads the character before the item, which has to differ; so Position is
        // the item's first character and not a later one.
        cursor.setPosition(problem.Position);
        EXPECT_NE(cursor.charFormat(), offending) << "not the item's first character";
    }
}

TEST_F(ProjectCheck, ADamagedKeywordIndexIsAProblemOfTheProject)
{
    // The stored keyword text is valid Base64 whose decoded bytes are not a keyword stream.
    ProjectNode().KeywordIndex()->SetStreamTreeText(StreamToBase64("damaged"));
    TKeywordTree tree;
    QString reason;
    // The reader's own error for the same bytes gives the reason the problem text should quote, so
    // the test does not copy the message text.
    try {
        ReadKeywordStream(QByteArray("damaged"), tree);
    } catch (const EStreamFormatError &error) {
        reason = error.Message();
    }
    // If the reader did not throw, the reason would be empty and the comparison below would prove
    // nothing.
    ASSERT_FALSE(reason.isEmpty());
    const std::vector<TProjectProblem> problems = CheckProject(m_project);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Kind, TProblemKind::UnreadableKeywordIndex);
    EXPECT_EQ(problems[0].What, "the keyword index cannot be read: " + reason);
}

TEST_F(ProjectCheck, ProblemsComeInTableOfContentsAndDocumentOrder)
{
    // Inside this one topic the unknown variable comes before the missing link, so the two
    // problems follow document order.
    TTocRow *first = AddBroken(ContentEndingWith([](QTextDocument &, QTextCursor &cursor) {
        InsertItem(cursor, TRVfvtVariable("Later"));
        cursor.insertText(" and ");
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(TopicLinkTarget(NewGUIDText()));
        cursor.insertText("gone", link);
    }));
    // A topic ID of its own keeps this topic from clashing with the second "Broken" topic, which
    // would add a DuplicateTopicID problem.
    Topic(first).SetTopicID("First");
    // The link row lies between the two broken topics in the table of contents.
    AddLink(ProjectRow(), "Shop", "shop");
    // The keyword is stored before the second topic is added, yet its problem is expected last:
    // keyword problems follow every problem found in the tree.
    StoreKeyword("orphan", NewGUIDText());
    AddBroken(ItemContent(TRVfvtVariable("Unknown")));
    std::vector<TProblemKind> kinds;
    for (const TProjectProblem &problem : CheckProject(m_project))
        kinds.push_back(problem.Kind);
    EXPECT_EQ(kinds, std::vector<TProblemKind>(
                         {TProblemKind::UnknownVariable, TProblemKind::LinkToMissingTopic,
                          TProblemKind::InvalidAddress, TProblemKind::UnknownVariable,
                          TProblemKind::KeywordToMissingTopic}));
}

TEST_F(ProjectCheck, ProblemsReadAsLogEntriesAndAsLinesForTools)
{
    // Two problems in tree order: the topic's variable first, then the link's address.
    AddBroken(ItemContent(TRVfvtVariable("Edition")));
    AddLink(ProjectRow(), "Shop", "shop");
    const std::vector<TProjectProblem> problems = CheckProject(m_project);
    ASSERT_EQ(problems.size(), 2u);
    // The log form starts with a blank, names the place and caption, puts the topic ID in
    // parentheses and ends with a full stop.
    EXPECT_EQ(
        ProblemLogText(problems[0]),
        " Topic \"Broken\" (Broken): the variable \"Edition\" is not defined in the project.");
    // The tool line is "warning: file: topic ID: what", with no full stop at the end.
    EXPECT_EQ(ProblemLine("/help/Help.fvt", problems[0]),
              "warning: /help/Help.fvt: Broken: the variable \"Edition\" is not defined in the "
              "project");
    // A node without a topic ID goes by its caption.
    EXPECT_EQ(ProblemLogText(problems[1]),
              " Link \"Shop\": the address \"shop\" is not a valid address.");
    // The line form also uses the caption when there is no topic ID.
    EXPECT_EQ(ProblemLine("Help.fvt", problems[1]),
              "warning: Help.fvt: Shop: the address \"shop\" is not a valid address");
}

TEST_F(ProjectCheck, CheckingAloneLogsEachProblemAndAVerdict)
{
    using TEntry = TMemoryOutputLog::TEntry;
    // Both runs start with this same heading entry.
    const TEntry heading{TMemoryOutputLog::Line, "Checking the project", tsTitleText, psDefault};
    TMemoryOutputLog clean;
    // RunProjectCheck returns the problems as well as logging them; for the sound project it logs
    // only the heading and the no-problem verdict.
    EXPECT_TRUE(RunProjectCheck(m_project, clean).empty());
    EXPECT_EQ(clean.Entries(),
              QList<TEntry>({heading,
                             {TMemoryOutputLog::Line, "The project check found no problem",
                              tsTitleText, psOK}}));

    AddBroken(ItemContent(TRVfvtVariable("Edition")));
    AddLink(ProjectRow(), "Shop", "shop");
    TMemoryOutputLog log;
    // Each problem is logged as a warning in its log text form, and the verdict gives the count in
    // an error style.
    const std::vector<TProjectProblem> problems = RunProjectCheck(m_project, log);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(
        log.Entries(),
        QList<TEntry>(
            {heading,
             {TMemoryOutputLog::Warning, ProblemLogText(problems[0]), tsNormalText, psSpaceAfter},
             {TMemoryOutputLog::Warning, ProblemLogText(problems[1]), tsNormalText, psSpaceAfter},
             {TMemoryOutputLog::Line, "The project check found 2 problems", tsTitleText,
              psError}}));
}

// Pages carry the anchor under the name the check compares by: a link to an
// anchor whose name holds two blanks finds it in the page.
TEST_F(ProjectCheck, PagesNameAnchorsAsTheCheckComparesThem)
{
    TMemoryOutputLog log;
    // The export writes index.htm and the topic pages below it, in a files folder.
    ASSERT_TRUE(m_project.Export(ExporterRun<TExporterHtml>(log), OutputPath("index.htm")));
    // Each topic page is named after the topic's ID.
    const QByteArray page = ReadFile(OutputPath("files/" + Topic(m_guide).ID() + ".htm"));
    // The first blank becomes &nbsp;, which HTML does not fold into the blank after it, so the two
    // blanks stay two.
    EXPECT_TRUE(page.contains("<a name=\"Chapter&nbsp; two\"></a>")) << page.toStdString();
    // The link into the page writes the same blank as &#160;, so the reference matches the anchor
    // name.
    EXPECT_TRUE(page.contains(Topic(m_guide).ID().toLatin1() + ".htm#Chapter&#160; two\""))
        << page.toStdString();
}

} // namespace

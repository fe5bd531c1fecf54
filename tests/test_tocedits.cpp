// Editing the table of contents without widgets: where new rows go, the
// four moves and when they are possible, which selected rows travel, and
// moving and copying subtrees (copies get their own IDs, topic IDs and
// context numbers).
#include "toc_helpers.h"

#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_tocedits.h"
#include "model/u_toctree.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A project whose tree is
//   Project
//     A (topic A, context 1)
//       A1 (topic A1, context 2)
//       A2
//     B
//     C (a link)
class TocEditsTest : public ::testing::Test
{
protected:
    void SetUp() override { Build(); }

    // The tree above, afresh.
    void Build()
    {
        TTocRow *project = m_project.ResetTree();
        m_project.ProjectNode()->SetCaption("Project");
        TTocRow *a = AddTopic(project, "A", "1");
        AddTopic(a, "A1", "2");
        AddTopic(a, "A2");
        AddTopic(project, "B");
        m_tree.AddChild(project, NewNode<TTopicLink>("C"));
    }

    TTocRow *AddTopic(TTocRow *parent, const QString &caption, const QString &contextNb = {})
    {
        return AddTopicRow(m_tree, parent, caption, contextNb);
    }
    TTocRow *Row(const QString &caption) const { return RowByCaption(m_tree, caption); }
    static TTopicNode &Topic(TTocRow *row) { return TopicAt(row); }
    QString Shape() const { return TocShape(m_tree.FirstRow()); }

    TWorkingDirectoryScope m_scope{{}};
    TTocTree m_tree;
    TProject m_project{m_tree, nullptr};
};

} // namespace

TEST_F(TocEditsTest, NewRowsGoWhereTheModeSays)
{
    struct Case
    {
        const char *focused; // none: no focused row
        TInsertMode mode;
        const char *shape;
    };
    const Case cases[] = {
        {nullptr, TInsertMode::Before, "Project(A(A1 A2) B C N)"},
        {"Project", TInsertMode::Before, "Project(A(A1 A2) B C N)"},
        {"Project", TInsertMode::Child, "Project(A(A1 A2) B C N)"},
        {"Project", TInsertMode::After, "Project(A(A1 A2) B C N)"},
        {"Project", TInsertMode::End, "Project(A(A1 A2) B C N)"},
        {"B", TInsertMode::Before, "Project(A(A1 A2) N B C)"},
        {"B", TInsertMode::After, "Project(A(A1 A2) B N C)"},
        {"B", TInsertMode::Child, "Project(A(A1 A2) B(N) C)"},
        {"B", TInsertMode::End, "Project(A(A1 A2) B C N)"},
        {"A1", TInsertMode::End, "Project(A(A1 A2 N) B C)"},
        {"A1", TInsertMode::Before, "Project(A(N A1 A2) B C)"},
        {"A2", TInsertMode::After, "Project(A(A1 A2 N) B C)"},
        {"C", TInsertMode::Child, "Project(A(A1 A2) B C(N))"},
    };
    for (const Case &c : cases) {
        Build();
        SCOPED_TRACE(std::string(c.focused ? c.focused : "none") + " mode " +
                     std::to_string(int(c.mode)));
        const TRowPlace place =
            NewRowPlace(c.focused ? Row(c.focused) : nullptr, m_tree.FirstRow(), c.mode);
        m_tree.InsertChild(place.parent, place.index, NewNode<TTopicNode>("N"));
        EXPECT_EQ(Shape(), c.shape);
    }
}

TEST_F(TocEditsTest, MovesGoWhereTheirRowsAllowThemToGo)
{
    struct Case
    {
        const char *row;
        TRowMove move;
        const char *shape; // none: the move is not possible
    };
    const Case cases[] = {
        {"Project", TRowMove::Down, nullptr},
        {"Project", TRowMove::Right, nullptr},
        {"A", TRowMove::Up, nullptr},     // the first child
        {"C", TRowMove::Down, nullptr},   // the last child
        {"B", TRowMove::Left, nullptr},   // level 1
        {"A1", TRowMove::Right, nullptr}, // no previous sibling
        {"B", TRowMove::Up, "Project(B A(A1 A2) C)"},
        {"B", TRowMove::Down, "Project(A(A1 A2) C B)"},
        {"A", TRowMove::Down, "Project(B A(A1 A2) C)"},
        {"A1", TRowMove::Left, "Project(A(A2) A1 B C)"},
        {"B", TRowMove::Right, "Project(A(A1 A2 B) C)"},
        {"A2", TRowMove::Right, "Project(A(A1(A2)) B C)"},
    };
    for (const Case &c : cases) {
        Build();
        SCOPED_TRACE(std::string(c.row) + " move " + std::to_string(int(c.move)));
        TTocRow *row = Row(c.row);
        EXPECT_EQ(CanMoveRow(row, c.move), c.shape != nullptr);
        EXPECT_EQ(MoveRow(m_tree, row, c.move), c.shape != nullptr);
        EXPECT_EQ(Shape(), c.shape ? c.shape : "Project(A(A1 A2) B C)");
    }
}

TEST_F(TocEditsTest, ASelectionTravelsAsItsTopmostRowsInTocOrder)
{
    const std::vector<TTocRow *> rows =
        TopmostRows({Row("B"), Row("A1"), m_tree.FirstRow(), Row("A"), Row("B")});
    EXPECT_EQ(rows, (std::vector<TTocRow *>{Row("A"), Row("B")}));
}

TEST_F(TocEditsTest, MovedRowsKeepTheirOrderAndNeverEnterTheirOwnSubtree)
{
    struct Case
    {
        std::vector<const char *> rows;
        const char *target;
        TRowTarget::TPosition position;
        const char *shape;
    };
    const Case cases[] = {
        {{"B", "C"}, "A1", TRowTarget::Before, "Project(A(B C A1 A2))"},
        {{"B", "C"}, "A1", TRowTarget::After, "Project(A(A1 B C A2))"},
        {{"A1", "C"}, "B", TRowTarget::Into, "Project(A(A2) B(A1 C))"},
        {{"C"}, "A", TRowTarget::Before, "Project(C A(A1 A2) B)"},
        {{"A"}, "C", TRowTarget::After, "Project(B C A(A1 A2))"},
        // Into or beside its own subtree: it stays; the others go.
        {{"A"}, "A1", TRowTarget::Into, "Project(A(A1 A2) B C)"},
        {{"A", "B"}, "A2", TRowTarget::After, "Project(A(A1 A2 B) C)"},
        // Nothing goes beside the project's row.
        {{"B"}, "Project", TRowTarget::Before, "Project(A(A1 A2) B C)"},
        {{"B"}, "Project", TRowTarget::Into, "Project(A(A1 A2) C B)"},
    };
    for (const Case &c : cases) {
        Build();
        std::vector<TTocRow *> rows;
        for (const char *caption : c.rows)
            rows.push_back(Row(caption));
        SCOPED_TRACE(c.shape);
        MoveRowsTo(m_tree, TopmostRows(rows), {Row(c.target), c.position});
        EXPECT_EQ(Shape(), c.shape);
    }
}

TEST_F(TocEditsTest, CopiesGetTheirOwnIDsTopicIDsAndContextNumbers)
{
    TTocRow *a = Row("A");
    const std::vector<TTocRow *> copies = CopyRowsTo(m_tree, {a, Row("B")}, {a, TRowTarget::Into});
    EXPECT_EQ(Shape(), "Project(A(A1 A2 A(A1 A2) B) B C)");
    ASSERT_EQ(copies.size(), 2u);

    // A copy of A (topic ID A) becomes A2 — but A2 is taken by a row of
    // the tree, so A3; inside it, A1 becomes A12 and A2 becomes A22.
    TTocRow *copyOfA = copies[0];
    EXPECT_EQ(Topic(copyOfA).TopicID(), "A3");
    EXPECT_EQ(Topic(copyOfA->Child(0)).TopicID(), "A12");
    EXPECT_EQ(Topic(copyOfA->Child(1)).TopicID(), "A22");
    EXPECT_EQ(Topic(copies[1]).TopicID(), "B2");
    // Context numbers count up past the taken ones; empty ones stay empty.
    EXPECT_EQ(Topic(copyOfA).ContextNb(), "3");
    EXPECT_EQ(Topic(copyOfA->Child(0)).ContextNb(), "4");
    EXPECT_EQ(Topic(copyOfA->Child(1)).ContextNb(), "");

    // Every node is new: IDs and content files of their own, data copied.
    QStringList ids, files;
    m_tree.IterateSubtree(nullptr, [&](TTocRow &row) {
        ids << row.Node()->ID();
        if (auto *topic = dynamic_cast<TTopicNode *>(row.Node()))
            files << topic->ContentFile();
        return false;
    });
    ids.removeDuplicates();
    files.removeDuplicates();
    EXPECT_EQ(ids.size(), 10);
    EXPECT_EQ(files.size(), 8);
    EXPECT_EQ(copyOfA->Node()->Caption(), "A");
    EXPECT_NE(copyOfA->Node(), a->Node());
}

TEST_F(TocEditsTest, ACopyOfIntroIsIntro2WhereverItGoes)
{
    TTocRow *intro = AddTopic(m_tree.FirstRow(), "Intro");
    TTocRow *copy = CopyRowsTo(m_tree, {intro}, {intro, TRowTarget::After}).front();
    EXPECT_EQ(Topic(copy).TopicID(), "Intro2");
    AddTopic(Row("B"), "Guide");
    TTocRow *parent = Row("B");
    TTocRow *subtreeCopy = CopyRowsTo(m_tree, {parent}, {Row("C"), TRowTarget::Into}).front();
    EXPECT_EQ(Topic(subtreeCopy->Child(0)).TopicID(), "Guide2");
}

TEST_F(TocEditsTest, ABatchOfCopiesGetsTheIDsThatCopiesOneByOneWouldGet)
{
    // Topic IDs and context numbers that make counting go a long way:
    // empty IDs, taken suffixes, gaps, numbers written with leading zeros.
    TTocRow *project = m_tree.FirstRow();
    std::vector<TTocRow *> sources;
    for (int i = 0; i < 12; ++i) {
        const QString contextNb = i == 2   ? QString()
                                  : i == 5 ? QStringLiteral("007")
                                           : QString::number(i);
        sources.push_back(
            AddTopic(project, i % 3 == 0 ? QString() : QStringLiteral("T%1").arg(i), contextNb));
    }
    const auto idsOf = [](TTocRow *holder) {
        QStringList ids;
        for (int i = 0; i < holder->ChildCount(); ++i)
            ids << Topic(holder->Child(i)).TopicID() + "/" + Topic(holder->Child(i)).ContextNb();
        return ids;
    };

    // One by one, each asking the whole tree: the rule itself.
    TTocRow *oneByOne = m_tree.AddChild(project, NewNode<TTopicLink>("One by one"));
    for (const TTocRow *source : sources) {
        const TTopicNode &topic = Topic(const_cast<TTocRow *>(source));
        const QString contextNb =
            topic.ContextNb().isEmpty() ? QString() : m_project.UniqueContextNb(topic.ContextNb());
        AddTopic(oneByOne, m_project.UniqueTopicID(topic.TopicID()), contextNb);
    }
    const QStringList expected = idsOf(oneByOne);
    m_tree.DeleteRow(oneByOne);

    TTocRow *batch = m_tree.AddChild(project, NewNode<TTopicLink>("Batch"));
    CopyRowsTo(m_tree, sources, {batch, TRowTarget::Into});
    EXPECT_EQ(idsOf(batch), expected);
}

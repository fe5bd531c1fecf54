// The TOC row model: navigation in TOC order, ownership of nodes, structural
// changes and what observers are told about them.
#include "model/u_nodes.h"
#include "model/u_toctree.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include <functional>

namespace {

// Counts how many nodes were freed.
class TCountedNode : public TBaseNode
{
public:
    // The counter is held by reference, so it must outlive every node; the test declares it
    // outside the tree's scope.
    explicit TCountedNode(int &freed) : m_freed(freed) {}
    ~TCountedNode() override { ++m_freed; }

private:
    int &m_freed;
};

std::unique_ptr<TBaseNode> Named(const QString &caption)
{
    // A link node is used only because it carries a caption.
    return NewNode<TTopicLink>(caption);
}

QString CaptionOf(const TTocRow *row)
{
    // "-" stands for a missing row, so the expected strings can name absent parents, children and
    // siblings.
    return row ? row->Node()->Caption() : QStringLiteral("-");
}

// P
//   A
//     A1
//     A2
//   B
//   C
//     C1
// Q
struct Fixture
{
    // Members are initialised in declaration order, so the tree exists before any row is added and
    // each parent row before its children.
    TTocTree tree;
    TTocRow *P = tree.AddChild(nullptr, Named("P"));
    TTocRow *A = tree.AddChild(P, Named("A"));
    TTocRow *A1 = tree.AddChild(A, Named("A1"));
    TTocRow *A2 = tree.AddChild(A, Named("A2"));
    TTocRow *B = tree.AddChild(P, Named("B"));
    TTocRow *C = tree.AddChild(P, Named("C"));
    TTocRow *C1 = tree.AddChild(C, Named("C1"));
    TTocRow *Q = tree.AddChild(nullptr, Named("Q"));

    QString Walk(TTocRow *start = nullptr) const
    {
        QStringList captions;
        // The walk is pre-order: each row, then its subtree, then the next sibling.
        tree.IterateSubtree(start, [&](TTocRow &row) {
            captions << CaptionOf(&row);
            return false;
        });
        return captions.join(' ');
    }
    // The tree as nested captions, from the rows' own links.
    QString Shape(const TTocRow *row = nullptr) const
    {
        QStringList parts;
        // A null row lists the top-level rows. Every call also checks that each child's stored
        // Index and Parent match where it was found.
        const int count = row ? row->ChildCount() : tree.TopLevelCount();
        for (int i = 0; i < count; ++i) {
            const TTocRow *child = row ? row->Child(i) : tree.TopLevelRow(i);
            EXPECT_EQ(child->Index(), i);
            EXPECT_EQ(child->Parent(), row);
            parts << CaptionOf(child) +
                         (child->ChildCount() ? "(" + Shape(child) + ")" : QString());
        }
        return parts.join(' ');
    }
};

// Records what observers are told.
class TRecorder : public TTocTreeObserver
{
public:
    QStringList events;

    // "top" names the null parent used for top-level rows.
    static QString P(TTocRow *parent) { return parent ? CaptionOf(parent) : "top"; }
    void RowsAboutToBeInserted(TTocRow *parent, int first, int last) override
    {
        events << QString("insert? %1 %2-%3").arg(P(parent)).arg(first).arg(last);
    }
    void RowsInserted(TTocRow *parent, int first, int last) override
    {
        events << QString("inserted %1 %2-%3").arg(P(parent)).arg(first).arg(last);
    }
    void RowsAboutToBeRemoved(TTocRow *parent, int first, int last) override
    {
        events << QString("remove? %1 %2-%3").arg(P(parent)).arg(first).arg(last);
    }
    void RowsRemoved(TTocRow *parent, int first, int last) override
    {
        events << QString("removed %1 %2-%3").arg(P(parent)).arg(first).arg(last);
    }
    void RowAboutToBeMoved(TTocRow *sourceParent, int sourceIndex, TTocRow *destParent,
                           int destChild) override
    {
        events << QString("move? %1 %2 -> %3 %4")
                      .arg(P(sourceParent))
                      .arg(sourceIndex)
                      .arg(P(destParent))
                      .arg(destChild);
    }
    void RowMoved(TTocRow *row) override { events << "moved " + CaptionOf(row); }
    void TreeAboutToBeCleared() override { events << "clear?"; }
    void TreeCleared() override { events << "cleared"; }
    void RowChanged(TTocRow *row) override { events << "changed " + CaptionOf(row); }
};

} // namespace

TEST(TocTree, WalksInTocOrderBothWays)
{
    Fixture f;
    EXPECT_EQ(f.Walk(), "P A A1 A2 B C C1 Q");

    QStringList forward, backward;
    const TTocRow *last = nullptr;
    for (const TTocRow *row = f.tree.FirstRow(); row; row = row->Next()) {
        forward << CaptionOf(row);
        last = row;
    }
    // The walk backward starts from the last row found forward. Prepending puts it in forward
    // order, so the two lists compare directly.
    for (const TTocRow *row = last; row; row = row->Previous())
        backward.prepend(CaptionOf(row));
    EXPECT_EQ(forward.join(' '), "P A A1 A2 B C C1 Q");
    EXPECT_EQ(backward, forward);
}

TEST(TocTree, RowsKnowTheirPlace)
{
    Fixture f;
    EXPECT_EQ(f.Shape(), "P(A(A1 A2) B C(C1)) Q");

    struct Case
    {
        TTocRow *row;
        int level;
        const char *parent, *first, *last, *next, *prev;
    };
    const Case cases[] = {
        {f.P, 0, "-", "A", "C", "Q", "-"},   {f.A, 1, "P", "A1", "A2", "B", "-"},
        {f.A2, 2, "A", "-", "-", "-", "A1"}, {f.B, 1, "P", "-", "-", "C", "A"},
        {f.C1, 2, "C", "-", "-", "-", "-"},  {f.Q, 0, "-", "-", "-", "-", "P"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(CaptionOf(c.row).toStdString());
        EXPECT_EQ(c.row->Level(), c.level);
        EXPECT_EQ(CaptionOf(c.row->Parent()), c.parent);
        EXPECT_EQ(CaptionOf(c.row->FirstChild()), c.first);
        EXPECT_EQ(CaptionOf(c.row->LastChild()), c.last);
        EXPECT_EQ(CaptionOf(c.row->NextSibling()), c.next);
        EXPECT_EQ(CaptionOf(c.row->PrevSibling()), c.prev);
        EXPECT_EQ(c.row->Tree(), &f.tree);
    }
    // An out-of-range child index, above or below, gives nullptr rather than failing.
    EXPECT_EQ(f.C->Child(1), nullptr);
    EXPECT_EQ(f.C->Child(-1), nullptr);
    // Contains reaches grandchildren too, since A2 sits under A.
    EXPECT_TRUE(f.A->Contains(f.A2));
    EXPECT_FALSE(f.A->Contains(f.B));
}

TEST(TocTree, IteratesASubtreeAndStopsEarly)
{
    Fixture f;
    EXPECT_EQ(f.Walk(f.A), "A A1 A2");
    EXPECT_EQ(f.Walk(f.A2), "A2") << "a leaf's walk ends at the leaf, not at its next row";
    EXPECT_EQ(f.Walk(f.C), "C C1");

    QStringList seen;
    TTocRow *stopped = f.tree.IterateSubtree(nullptr, [&](TTocRow &row) {
        seen << CaptionOf(&row);
        // Returning true stops the walk, and IterateSubtree returns the row where it stopped.
        return CaptionOf(&row) == "A2";
    });
    EXPECT_EQ(stopped, f.A2);
    EXPECT_EQ(seen.join(' '), "P A A1 A2");

    TTocTree empty;
    // An empty tree calls nothing and returns nullptr.
    EXPECT_EQ(empty.IterateSubtree(nullptr, [](TTocRow &) { return true; }), nullptr);
}

TEST(TocTree, InsertsAtAPositionAndAppendsOutOfRange)
{
    Fixture f;
    f.tree.InsertChild(f.P, 0, Named("first"));
    // The index counts the rows already there: after "first" at 0, P's children are first A B C,
    // so index 2 puts "third" before B.
    f.tree.InsertChild(f.P, 2, Named("third"));
    // An index past the end, such as 99, appends.
    f.tree.InsertChild(f.P, 99, Named("end"));
    f.tree.InsertChild(nullptr, 1, Named("between"));
    EXPECT_EQ(f.Shape(), "P(first A(A1 A2) third B C(C1) end) between Q");
}

TEST(TocTree, RowsOwnTheirNodes)
{
    int freed = 0;
    {
        TTocTree tree;
        TTocRow *top = tree.AddChild(nullptr, std::make_unique<TCountedNode>(freed));
        TTocRow *child = tree.AddChild(top, std::make_unique<TCountedNode>(freed));
        tree.AddChild(child, std::make_unique<TCountedNode>(freed));
        tree.AddChild(nullptr, std::make_unique<TCountedNode>(freed));

        tree.DeleteRow(child);
        // The counts so far: deleting child frees child and its grandchild (2). SetNode hands the
        // old node back unfreed until reset (3). Clear frees top's new node and the second top
        // row's node (5). The last node is freed with the tree (6).
        EXPECT_EQ(freed, 2) << "a deleted row frees its subtree's nodes";

        std::unique_ptr<TBaseNode> old = tree.SetNode(top, std::make_unique<TCountedNode>(freed));
        EXPECT_EQ(freed, 2) << "a replaced node goes to the caller";
        old.reset();
        EXPECT_EQ(freed, 3);

        tree.Clear();
        EXPECT_EQ(freed, 5);
        EXPECT_TRUE(tree.IsEmpty());
        tree.AddChild(nullptr, std::make_unique<TCountedNode>(freed));
    }
    EXPECT_EQ(freed, 6) << "the tree frees its rows";
}

TEST(TocTree, TakenRowsKeepTheirSubtreeAndCanReturn)
{
    Fixture f;
    std::unique_ptr<TTocRow> taken = f.tree.TakeRow(f.A);
    EXPECT_EQ(f.Shape(), "P(B C(C1)) Q");
    EXPECT_EQ(taken->Parent(), nullptr);
    // A taken row has no parent, no tree and index -1, but keeps its children.
    EXPECT_EQ(taken->Index(), -1);
    EXPECT_EQ(taken->Tree(), nullptr);
    EXPECT_EQ(f.A1->Level(), 1) << "levels count from the detached subtree's top";

    EXPECT_THROW(f.tree.AddChild(f.A, Named("x")), std::invalid_argument)
        << "a detached row is not part of the tree";

    // The same TTocRow object returns, and its levels are recounted from its new place: A1 now
    // sits under A, C and P, so its level is 3.
    TTocRow *back = f.tree.InsertRow(f.C, 0, std::move(taken));
    EXPECT_EQ(back, f.A) << "the row keeps its address";
    EXPECT_EQ(f.Shape(), "P(B C(A(A1 A2) C1)) Q");
    EXPECT_EQ(f.A1->Level(), 3);
}

TEST(TocTree, MovesRowsWithTheirSubtree)
{
    struct Case
    {
        const char *row, *newParent;
        int index;
        const char *shape, *event;
    };
    const Case cases[] = {
        // Down one place among its siblings: item models count the target
        // before the row leaves its place.
        {"A", "P", 1, "P(B A(A1 A2) C(C1)) Q", "move? P 0 -> P 2"},
        {"C", "P", 0, "P(C(C1) A(A1 A2) B) Q", "move? P 2 -> P 0"},
        // Left: directly after its former parent.
        {"A2", "P", 1, "P(A(A1) A2 B C(C1)) Q", "move? A 1 -> P 1"},
        // Right: last child of its previous sibling.
        {"B", "A", -1, "P(A(A1 A2 B) C(C1)) Q", "move? P 1 -> A 2"},
        {"C", nullptr, 0, "C(C1) P(A(A1 A2) B) Q", "move? P 2 -> top 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shape);
        Fixture f;
        TRecorder recorder;
        f.tree.AddObserver(&recorder);
        // A null caption gives a null parent, meaning the top level.
        auto find = [&](const char *caption) {
            return caption ? f.tree.IterateSubtree(
                                 nullptr, [&](TTocRow &row) { return CaptionOf(&row) == caption; })
                           : nullptr;
        };
        TTocRow *row = find(c.row);
        // Each move sends exactly two notices: the about-to-move with source and target places,
        // then moved with the row.
        ASSERT_TRUE(f.tree.MoveRow(row, find(c.newParent), c.index));
        EXPECT_EQ(f.Shape(), c.shape);
        EXPECT_EQ(recorder.events, QStringList({c.event, QString("moved ") + c.row}));
    }
}

TEST(TocTree, RefusesMovingARowIntoItsOwnSubtree)
{
    Fixture f;
    TRecorder recorder;
    f.tree.AddObserver(&recorder);
    // A1 is inside A's subtree, so the move is refused. Moving A into itself is refused too.
    EXPECT_FALSE(f.tree.MoveRow(f.A, f.A1, 0));
    EXPECT_FALSE(f.tree.MoveRow(f.A, f.A, 0));
    // A move to the row's current place returns true but sends no notices, as the empty event list
    // shows.
    EXPECT_TRUE(f.tree.MoveRow(f.A, f.P, 0)) << "staying in place is a move that changes nothing";
    EXPECT_EQ(f.Shape(), "P(A(A1 A2) B C(C1)) Q");
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST(TocTree, TellsObserversAboutEveryChange)
{
    Fixture f;
    TRecorder recorder;
    f.tree.AddObserver(&recorder);
    // The second registration is ignored, so no event appears twice.
    f.tree.AddObserver(&recorder); // registered once only
    f.tree.InsertChild(f.A, 1, Named("new"));
    // B is child 1 of P, which gives "remove? P 1-1".
    f.tree.DeleteRow(f.B);
    f.tree.NotifyRowChanged(f.C);
    f.tree.Clear();
    EXPECT_EQ(recorder.events, QStringList({"insert? A 1-1", "inserted A 1-1", "remove? P 1-1",
                                            "removed P 1-1", "changed C", "clear?", "cleared"}));

    f.tree.RemoveObserver(&recorder);
    // After RemoveObserver, changes are no longer recorded: the count stays at 7.
    f.tree.AddChild(nullptr, Named("quiet"));
    EXPECT_EQ(recorder.events.size(), 7);
}

TEST(TocTree, RefusesRowsOfAnotherTree)
{
    Fixture f;
    TTocTree other;
    TTocRow *foreign = other.AddChild(nullptr, Named("x"));
    EXPECT_THROW(f.tree.DeleteRow(foreign), std::invalid_argument);
    EXPECT_THROW(f.tree.MoveRow(f.A, foreign, 0), std::invalid_argument);
    EXPECT_THROW(f.tree.AddChild(foreign, Named("y")), std::invalid_argument);
    // The refused calls throw before touching the other tree, which keeps its one row.
    EXPECT_EQ(other.TopLevelCount(), 1);
}

// Positions and levels are kept by the tree, not searched: after any mix of
// changes they must agree with what a search through the structure finds.
TEST(TocTree, KeptPositionsAndLevelsAgreeWithTheStructure)
{
    TTocTree tree;
    // A fixed seed makes the 600 steps the same on every run, so a failure can be replayed.
    QRandomGenerator random(16);
    std::vector<std::unique_ptr<TTocRow>> detached;
    const auto rows = [&] {
        std::vector<TTocRow *> all;
        tree.IterateSubtree(nullptr, [&](TTocRow &row) {
            all.push_back(&row);
            return false;
        });
        return all;
    };
    const auto anyRow = [&]() -> TTocRow * {
        const std::vector<TTocRow *> all = rows();
        // One pick beyond the last row returns nullptr, which stands for the top level as a place.
        const int pick = random.bounded(int(all.size()) + 1);
        return pick == int(all.size()) ? nullptr : all[size_t(pick)];
    };
    // Row's level and its children's positions and levels, all the way down.
    const std::function<void(const TTocRow &, int)> checkSubtree = [&](const TTocRow &row,
                                                                       int level) {
        EXPECT_EQ(row.Level(), level);
        for (int i = 0; i < row.ChildCount(); ++i) {
            EXPECT_EQ(row.Child(i)->Index(), i);
            checkSubtree(*row.Child(i), level + 1);
        }
    };

    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        TTocRow *row = anyRow();
        TTocRow *place = anyRow();
        // bounded(-1, 4) gives -1 to 3, so appends, in-range inserts and indexes past the end all
        // occur.
        const int index = random.bounded(-1, 4);
        // Inserting has two of the six cases, and a delete happens only one time in three, so the
        // tree tends to grow.
        switch (random.bounded(6)) {
        case 0:
        case 1:
            tree.InsertChild(place, index, Named(QString::number(step)));
            break;
        case 2:
            // Places inside the row's own subtree are skipped, since MoveRow refuses them.
            if (row && !row->Contains(place))
                tree.MoveRow(row, place, index);
            break;
        case 3:
            if (row && random.bounded(3) == 0)
                tree.DeleteRow(row);
            break;
        case 4:
            if (row) {
                detached.push_back(tree.TakeRow(row));
                // A taken subtree must count levels from its own top, at 0.
                checkSubtree(*detached.back(), 0);
                EXPECT_EQ(detached.back()->Index(), -1);
            }
            break;
        case 5:
            if (!detached.empty()) {
                // The most recently taken subtree goes back first, at a random place in the tree.
                tree.InsertRow(place, index, std::move(detached.back()));
                detached.pop_back();
            }
            break;
        }
        for (int i = 0; i < tree.TopLevelCount(); ++i) {
            EXPECT_EQ(tree.TopLevelRow(i)->Index(), i);
            checkSubtree(*tree.TopLevelRow(i), 0);
        }
        // Stopping at the first failing step keeps one bad step from producing hundreds of
        // follow-on failures.
        if (HasFailure())
            return;
    }
    // The final size check shows the run actually grew a sizeable tree, so the checks above were
    // not made on a near-empty one.
    EXPECT_GT(rows().size(), 50u);
}

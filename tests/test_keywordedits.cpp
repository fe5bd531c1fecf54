// Editing the keyword tree: inserting and linking keywords for a topic,
// unlinking, renaming, sibling order, unique names after copies and moves,
// and the rows the topic filter shows.
#include "model/u_keywordedits.h"

#include <gtest/gtest.h>

namespace {

// Keywords below Row as nested text: keyword[topics]{children}; "+" marks an
// expanded row.
QString Describe(const TKeywordRow &row)
{
    // Each child is written as Keyword[topics joined by commas]. A child that has children follows
    // with its own description in braces, opened by "+" when it is expanded, so an expanded Beta
    // holding Sub reads Beta[B]+{Sub[]}. A childless row never shows "+", whatever its expanded
    // state.
    QStringList children;
    for (int i = 0; i < row.ChildCount(); ++i) {
        const TKeywordRow &child = *row.Child(i);
        QString text = child.Data().Keyword + QLatin1Char('[') +
                       child.Data().Topics.join(QLatin1Char(',')) + QLatin1Char(']');
        if (child.ChildCount() > 0)
            text += (child.Expanded() ? QStringLiteral("+{") : QStringLiteral("{")) +
                    Describe(child) + QLatin1Char('}');
        children << text;
    }
    // Siblings are joined by single spaces, and a row with no children gives the empty string.
    return children.join(QLatin1Char(' '));
}

QString Describe(const TKeywordTree &tree)
{
    // Starts at the root, which is the head row, so the head row's own text never appears and the
    // expected strings list keywords only.
    return Describe(*tree.Root());
}

// Below the head row: Alpha (topic A), Beta (topic B) holding Sub (no topic)
// and printing (no topic).
struct TSample
{
    TSample()
    {
        // The rows are appended as given. Their order already agrees with KeywordLess, which
        // ignores case, so the lowercase printing comes after Beta and the untouched sample reads
        // Alpha[A] Beta[B]{Sub[]} printing[].
        alpha = tree.AppendRow(tree.Root(), {"Alpha", {"A"}});
        beta = tree.AppendRow(tree.Root(), {"Beta", {"B"}});
        sub = tree.AppendRow(beta, {"Sub", {}});
        printing = tree.AppendRow(tree.Root(), {"printing", {}});
    }

    // The head row is the tree's root, so it can be focused or made a drop target like any
    // keyword.
    TKeywordRow *Head() const { return tree.Root(); }

    TKeywordTree tree;
    // These point at the rows themselves. The move tests compare them after a drop, so a moved
    // keyword is the same row object in its new place.
    TKeywordRow *alpha = nullptr;
    TKeywordRow *beta = nullptr;
    TKeywordRow *sub = nullptr;
    TKeywordRow *printing = nullptr;
};

// Google Test builds a new fixture for each test, so each test starts from the four sample
// keywords.
class KeywordEdits : public ::testing::Test, protected TSample
{
};

TEST_F(KeywordEdits, InsertCreatesLinksOrRefusesByLevel)
{
    using TOutcome = TKeywordInsertion::TOutcome;
    // Each case names its focused row by a pointer to a TSample member, so the row can be resolved
    // against the fresh fixture that each case builds.
    struct
    {
        const char *name;
        TKeywordRow *TSample::*focused; // none: nothing has the focus
        TKeywordLevel level;
        QString text;
        TOutcome outcome;
        QString tree;
    } const cases[] = {
        {"a new keyword is trimmed, linked and sorted in", nullptr, TKeywordLevel::Current,
         "  Gamma ", TKeywordInsertion::Created, "Alpha[A] Beta[B]{Sub[]} Gamma[T] printing[]"},
        {"a keyword differing in case links the existing one", nullptr, TKeywordLevel::Current,
         "Printing", TKeywordInsertion::Linked, "Alpha[A] Beta[B]{Sub[]} printing[T]"},
        {"spaces alone are no keyword", nullptr, TKeywordLevel::Current, "   ",
         TKeywordInsertion::Empty, "Alpha[A] Beta[B]{Sub[]} printing[]"},
        {"the child mode goes below the focused keyword", &TSample::alpha, TKeywordLevel::Child,
         "Delta", TKeywordInsertion::Created, "Alpha[A]{Delta[T]} Beta[B]{Sub[]} printing[]"},
        {"the new child is sorted among the others", &TSample::beta, TKeywordLevel::Child, "Deep",
         TKeywordInsertion::Created, "Alpha[A] Beta[B]{Deep[T] Sub[]} printing[]"},
        {"the current level is the focused keyword's", &TSample::sub, TKeywordLevel::Current,
         "Other", TKeywordInsertion::Created, "Alpha[A] Beta[B]{Other[T] Sub[]} printing[]"},
        {"the same name at another level is another keyword", &TSample::sub, TKeywordLevel::Current,
         "alpha", TKeywordInsertion::Created, "Alpha[A] Beta[B]{alpha[T] Sub[]} printing[]"},
    };
    for (const auto &c : cases) {
        // A new sample per case keeps one case's insertion out of the next, and the test's own
        // fixture is left alone.
        TSample fixture;
        // A null member pointer passes nullptr as the focus; otherwise the member is read from
        // this case's fixture.
        TKeywordRow *focused = c.focused ? fixture.*(c.focused) : nullptr;
        const TKeywordInsertion insertion =
            InsertKeyword(fixture.tree, focused, c.level, c.text, "T");
        EXPECT_EQ(insertion.outcome, c.outcome) << c.name;
        EXPECT_EQ(Describe(fixture.tree), c.tree) << c.name;
        // Only Created and Linked hand back a row carrying T; for Empty there is no row to check.
        if (c.outcome == TKeywordInsertion::Created || c.outcome == TKeywordInsertion::Linked) {
            EXPECT_TRUE(insertion.row && IsLinked(*insertion.row, "T")) << c.name;
        }
    }
}

TEST_F(KeywordEdits, ChildModeWithTheHeadRowFocusedMakesAFirstLevelKeyword)
{
    // The head row is the root, so the child mode with it focused puts Zeta at the first level.
    EXPECT_EQ(InsertKeyword(tree, Head(), TKeywordLevel::Child, "Zeta", "T").outcome,
              TKeywordInsertion::Created);
    // The current level with the head row focused lands on the first level too, since nothing may
    // stand beside the head row.
    EXPECT_EQ(InsertKeyword(tree, Head(), TKeywordLevel::Current, "Eta", "T").outcome,
              TKeywordInsertion::Created);
    // Both are sorted in without regard to case: Eta between Beta and printing, and Zeta after
    // printing.
    EXPECT_EQ(Describe(tree), "Alpha[A] Beta[B]{Sub[]} Eta[T] printing[] Zeta[T]");
}

TEST_F(KeywordEdits, InsertingTheSameKeywordTwiceForATopicChangesNothing)
{
    // Alpha already exists with topic A, so the first call only appends T and reports Linked.
    const TKeywordInsertion first =
        InsertKeyword(tree, nullptr, TKeywordLevel::Current, "Alpha", "T");
    EXPECT_EQ(first.outcome, TKeywordInsertion::Linked);
    // The second call matches Alpha regardless of case, finds T already among its topics and
    // returns AlreadyLinked with the existing row, leaving a single T.
    const TKeywordInsertion second =
        InsertKeyword(tree, nullptr, TKeywordLevel::Current, "ALPHA", "T");
    EXPECT_EQ(second.outcome, TKeywordInsertion::AlreadyLinked);
    EXPECT_EQ(second.row, alpha);
    EXPECT_EQ(alpha->Data().Topics, QStringList({"A", "T"}));
}

TEST_F(KeywordEdits, KeywordsInAnyScriptAreTheSameWithoutRegardToCase)
{
    tree.AppendRow(tree.Root(), {QString::fromUtf8("ключ"), {}});
    tree.AppendRow(tree.Root(), {QString::fromUtf8("Über"), {}});
    // Case is folded beyond ASCII: the Cyrillic keyword and the umlauted keyword are each found by
    // their other-case spelling and linked.
    EXPECT_EQ(InsertKeyword(tree, nullptr, TKeywordLevel::Current, QString::fromUtf8("КЛЮЧ"), "T")
                  .outcome,
              TKeywordInsertion::Linked);
    EXPECT_EQ(InsertKeyword(tree, nullptr, TKeywordLevel::Current, QString::fromUtf8("über"), "T")
                  .outcome,
              TKeywordInsertion::Linked);
    // Accents still count, so Über and Uber are different keywords.
    EXPECT_FALSE(SameKeyword(QString::fromUtf8("Über"), QString::fromUtf8("Uber")));
    // The three sample keywords plus the two appended rows give five, so the two inserts linked
    // existing rows and created none.
    EXPECT_EQ(tree.Root()->ChildCount(), 5);
}

TEST_F(KeywordEdits, LinkAppendsAndUnlinkRemovesTheFirstOccurrence)
{
    // LinkKeyword doesn't look for an existing link, so two calls leave T twice.
    LinkKeyword(tree, alpha, "T");
    LinkKeyword(tree, alpha, "T");
    EXPECT_EQ(alpha->Data().Topics, QStringList({"A", "T", "T"}));
    // Only one of the two T links goes.
    UnlinkKeyword(tree, alpha, "T");
    EXPECT_EQ(alpha->Data().Topics, QStringList({"A", "T"}));
    // Unlinking a topic the row doesn't have leaves the list as it was.
    UnlinkKeyword(tree, alpha, "absent");
    EXPECT_EQ(alpha->Data().Topics, QStringList({"A", "T"}));
}

TEST(KeywordLinks, UsedByOtherTopics)
{
    struct
    {
        QStringList topics;
        bool used;
    } const cases[] = {
        {{}, false},        {{"T"}, false},     {{"A"}, true},
        {{"T", "A"}, true}, {{"T", "T"}, true}, // a second link counts as another use
    };
    TKeywordTree tree;
    for (const auto &c : cases) {
        // Every case appends another K row to the same tree, and each check reads only the topics
        // of the row just added. With {"T"} alone, the asking topic's own link isn't a use by
        // another topic.
        const TKeywordRow *row = tree.AppendRow(tree.Root(), {"K", c.topics});
        EXPECT_EQ(UsedByOtherTopics(*row, "T"), c.used) << c.topics.join(',').toStdString();
    }
}

TEST_F(KeywordEdits, RenameRefusesEmptyAndTakenNames)
{
    struct
    {
        TKeywordRow *TSample::*row; // none: the head row
        QString text;
        bool accepted;
        QString tree;
    } const cases[] = {
        {&TSample::alpha, " Omega ", true, "Beta[B]{Sub[]} Omega[A] printing[]"},
        {&TSample::alpha, "", false, "Alpha[A] Beta[B]{Sub[]} printing[]"},
        {&TSample::alpha, "  ", false, "Alpha[A] Beta[B]{Sub[]} printing[]"},
        {&TSample::alpha, "BETA", false, "Alpha[A] Beta[B]{Sub[]} printing[]"},
        // Changing only the letter case is refused too: the keyword itself has the name.
        {&TSample::alpha, "ALPHA", false, "Alpha[A] Beta[B]{Sub[]} printing[]"},
        {&TSample::sub, "Alpha", true, "Alpha[A] Beta[B]{Alpha[]} printing[]"},
        {nullptr, "Anything", false, "Alpha[A] Beta[B]{Sub[]} printing[]"},
    };
    for (const auto &c : cases) {
        TSample fixture;
        // A null member pointer selects the head row, whose rename is refused.
        TKeywordRow *row = c.row ? fixture.*(c.row) : fixture.Head();
        // Trimming applies, so " Omega " is stored as Omega. BETA is refused because a sibling
        // matches it without regard to case. Sub may become Alpha because the first-level Alpha is
        // on another level.
        EXPECT_EQ(RenameKeyword(fixture.tree, row, c.text), c.accepted) << c.text.toStdString();
        if (c.accepted)
            SortKeywords(fixture.tree, row->Parent());
        EXPECT_EQ(Describe(fixture.tree), c.tree) << c.text.toStdString();
    }
}

TEST(KeywordOrder, AsciiLettersWithoutRegardToCaseAndTheHeadRowFirst)
{
    EXPECT_TRUE(KeywordLess("apple", "Banana"));
    EXPECT_TRUE(KeywordLess("Apple", "banana"));
    // Names that differ only in case compare neither way, so neither is less than the other.
    EXPECT_FALSE(KeywordLess("APPLE", "apple"));
    EXPECT_FALSE(KeywordLess("apple", "APPLE"));
    // zebra sorts before éclair, so é is not ordered as a plain e.
    EXPECT_TRUE(KeywordLess("zebra", QString::fromUtf8("éclair")));

    TKeywordTree tree;
    // A null parent makes a top-level row beside the head row.
    TKeywordRow *top = tree.AppendRow(nullptr, {"Another top row", {}});
    TKeywordRow *b = tree.AppendRow(tree.Root(), {"b", {}});
    tree.AppendRow(b, {"Y", {}});
    tree.AppendRow(b, {"x", {}});
    tree.AppendRow(tree.Root(), {"A", {}});
    tree.AppendRow(nullptr, {"", {}});
    // Sorting reaches nested levels, so b's children Y and x come out as x, Y.
    SortKeywordTree(tree);
    EXPECT_EQ(Describe(tree), "A[] b[]{x[] Y[]}");
    // There are three top-level rows. The head row stays first, then the empty-named row, then
    // "Another top row", because the empty name sorts first among the others.
    ASSERT_EQ(tree.TopLevelCount(), 3);
    EXPECT_TRUE(IsHeadRow(tree, tree.TopLevel(0)));
    EXPECT_EQ(tree.TopLevel(2), top);
}

TEST_F(KeywordEdits, CopiesAreNumberedWhereverTheyGo)
{
    // Next to itself.
    const auto copies = CopyKeywordsTo(tree, {alpha}, alpha, TKeywordDrop::After);
    ASSERT_EQ(copies.size(), 1u);
    // Dropped after itself, the copy lands among Alpha's siblings and is numbered Alpha1 because
    // Alpha is taken.
    EXPECT_EQ(copies[0]->Data().Keyword, "Alpha1");
    // Copied into the head row, Alpha reaches the same level again. Alpha and Alpha1 are taken, so
    // this copy is Alpha2, and both copies keep topic A.
    CopyKeywordsTo(tree, {alpha}, Head(), TKeywordDrop::Into);
    EXPECT_EQ(Describe(tree), "Alpha[A] Alpha1[A] Alpha2[A] Beta[B]{Sub[]} printing[]");

    // To a level where the name is free; the copy keeps the topics and
    // the subtree, and its new parent opens.
    const auto intoSub = CopyKeywordsTo(tree, {beta}, sub, TKeywordDrop::Into);
    ASSERT_EQ(intoSub.size(), 1u);
    // No sibling below Sub is called Beta, yet the copy is Beta1: a copy is numbered either way.
    // The Sub inside the copy keeps its name.
    EXPECT_EQ(intoSub[0]->Data().Keyword, "Beta1");
    EXPECT_TRUE(sub->Expanded());
    // Described from Beta's children: the original Sub, now expanded, holds the copy, whose inner
    // Sub has no children.
    EXPECT_EQ(Describe(*beta), "Sub[]+{Beta1[B]{Sub[]}}");
}

TEST_F(KeywordEdits, MovedKeywordsKeepTheirNameUnlessTheLevelHasIt)
{
    // A free level: the name stays.
    auto moved = MoveKeywordsTo(tree, {printing}, sub, TKeywordDrop::Before);
    ASSERT_EQ(moved.size(), 1u);
    // printing keeps its name below Beta. Beta is expanded to show it, and Sub still sorts after
    // printing.
    EXPECT_EQ(Describe(tree), "Alpha[A] Beta[B]+{printing[] Sub[]}");

    // A level that has the name: the moved keyword becomes Alpha2.
    TKeywordRow *inner = tree.AppendRow(beta, {"ALPHA", {"C"}});
    // Beta's level now holds ALPHA, so the moved Alpha is renamed Alpha2, keeps topic A and stays
    // the same row object. Beta becomes the only first-level keyword.
    moved = MoveKeywordsTo(tree, {alpha}, inner, TKeywordDrop::After);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], alpha);
    EXPECT_EQ(Describe(tree), "Beta[B]+{ALPHA[C] Alpha2[A] printing[] Sub[]}");

    // Among its own siblings nothing changes but the place.
    moved = MoveKeywordsTo(tree, {sub}, inner, TKeywordDrop::Before);
    EXPECT_EQ(Describe(tree), "Beta[B]+{ALPHA[C] Alpha2[A] printing[] Sub[]}");
}

TEST_F(KeywordEdits, DropsThatCannotBeMadeChangeNothing)
{
    // Each refused drop returns an empty list, and comparing against this description shows that
    // none of them touched the tree.
    const QString before = Describe(tree);
    // Into its own subtree, onto itself, or beside the head row.
    EXPECT_TRUE(MoveKeywordsTo(tree, {beta}, sub, TKeywordDrop::Into).empty());
    EXPECT_TRUE(MoveKeywordsTo(tree, {beta}, beta, TKeywordDrop::Into).empty());
    EXPECT_TRUE(MoveKeywordsTo(tree, {alpha}, Head(), TKeywordDrop::Before).empty());
    EXPECT_TRUE(CopyKeywordsTo(tree, {alpha}, Head(), TKeywordDrop::After).empty());
    // A null target is refused like the others.
    EXPECT_TRUE(MoveKeywordsTo(tree, {alpha}, nullptr, TKeywordDrop::Into).empty());
    // The head row itself never travels.
    EXPECT_TRUE(MoveKeywordsTo(tree, {Head()}, sub, TKeywordDrop::Into).empty());
    EXPECT_TRUE(CopyKeywordsTo(tree, {Head()}, sub, TKeywordDrop::Into).empty());
    EXPECT_EQ(Describe(tree), before);
    // The head row takes drops into it, never beside it.
    EXPECT_FALSE(CanDropKeywords(tree, Head(), TKeywordDrop::After));
    EXPECT_TRUE(CanDropKeywords(tree, Head(), TKeywordDrop::Into));

    // A copy into its own subtree is whole, once.
    CopyKeywordsTo(tree, {beta}, sub, TKeywordDrop::Into);
    EXPECT_EQ(Describe(*beta), "Sub[]+{Beta1[B]{Sub[]}}");
}

TEST_F(KeywordEdits, TopmostKeywordsTravelInTreeOrderWithTheirSubtrees)
{
    TKeywordRow *deep = tree.AppendRow(sub, {"Deep", {}});
    // Rows below another chosen row are dropped, as are the head row and null, and the rest come
    // back in tree order. So printing, deep, Head, beta, sub, alpha, null gives alpha, beta,
    // printing.
    EXPECT_EQ(TopmostKeywords(tree, {printing, deep, Head(), beta, sub, alpha, nullptr}),
              (std::vector<TKeywordRow *>{alpha, beta, printing}));
    // Deep has no chosen ancestor here, so it stays, after Alpha in tree order.
    EXPECT_EQ(TopmostKeywords(tree, {deep, alpha}), (std::vector<TKeywordRow *>{alpha, deep}));

    // Several keywords dropped at once all arrive, each made unique.
    tree.AppendRow(beta, {"alpha", {}});
    // Both arrive in Beta. Alpha meets the lowercase alpha and becomes Alpha2, printing keeps its
    // name, and Sub keeps Deep below it.
    const auto moved = MoveKeywordsTo(tree, {alpha, printing}, beta, TKeywordDrop::Into);
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(Describe(tree), "Beta[B]+{alpha[] Alpha2[A] printing[] Sub[]{Deep[]}}");
}

TEST_F(KeywordEdits, TheFilterShowsLinkedKeywordsWithTheKeywordsAboveThem)
{
    TKeywordRow *deep = tree.AppendRow(sub, {"Deep", {"T"}});
    TKeywordRow *other = tree.AppendRow(sub, {"Other", {"A"}});
    // Deep is linked to T, so Sub and Beta above it show too, along with the head row. Other,
    // under the same Sub, is linked only to A.
    const QSet<const TKeywordRow *> shown = RowsShownForTopic(tree, "T");
    EXPECT_EQ(shown, (QSet<const TKeywordRow *>{Head(), beta, sub, deep}));
    EXPECT_FALSE(shown.contains(other));
    // For A, Alpha shows, and Other brings its ancestors Sub and Beta.
    EXPECT_EQ(RowsShownForTopic(tree, "A"),
              (QSet<const TKeywordRow *>{Head(), alpha, beta, sub, other}));
    // A topic with no links still shows the head row.
    EXPECT_EQ(RowsShownForTopic(tree, "none"), (QSet<const TKeywordRow *>{Head()}));
}

TEST(KeywordHead, ATreeWithoutRowsGetsItsHeadRow)
{
    TKeywordTree tree;
    tree.Clear();
    // After Clear the tree has no top-level row, so EnsureHeadRow adds exactly one, with the head
    // row's text.
    EnsureHeadRow(tree);
    ASSERT_EQ(tree.TopLevelCount(), 1);
    EXPECT_EQ(tree.Root()->Text(), "Project's Keywords");
    // Without a focus, a new keyword goes directly below the restored head row.
    EXPECT_EQ(InsertKeyword(tree, nullptr, TKeywordLevel::Current, "K", "T").row->Parent(),
              tree.Root());
}

} // namespace

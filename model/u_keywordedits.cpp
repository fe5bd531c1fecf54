/*
 * Implements keyword-tree edits as free functions over TKeywordTree. Every keyword lives below the
 * head row, the tree's root, which is never found as a keyword, renamed, moved, or dropped beside.
 * Names stay unique per level through FindKeyword's case-insensitive match, and each insert, move
 * and copy ends by sorting the level it changed, with the head row kept first. Moves and copies
 * take rows as TopmostKeywords gives them and compute each final index with DropPlace.
 */
#include "model/u_keywordedits.h"

#include <algorithm>

namespace {

// Only a to z are upper-cased, so "AB" sorts before "A_" ('B' is below '_' once folded), and
// accented letters compare by their code units.
QString AsciiFolded(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return folded;
}

int SiblingCount(const TKeywordTree &tree, const TKeywordRow *parent)
{
    return parent ? parent->ChildCount() : tree.TopLevelCount();
}

TKeywordRow *Sibling(const TKeywordTree &tree, const TKeywordRow *parent, int index)
{
    return parent ? parent->Child(index) : tree.TopLevel(index);
}

// The positions from the top down to Row: comparing them gives tree order.
std::vector<int> PathOf(const TKeywordRow *row)
{
    // Collected from the row upward and then reversed; these vectors compare in pre-order, e.g.
    // {0,2} < {0,2,1} < {0,3}.
    std::vector<int> path;
    for (; row; row = row->Parent())
        path.push_back(row->Index());
    std::reverse(path.begin(), path.end());
    return path;
}

struct TPlace
{
    TKeywordRow *parent = nullptr;
    int index = -1; // among the children once the row left its place; -1: at the end
};

// Where Row goes for a drop at Target, as its final position.
TPlace DropPlace(const TKeywordRow *row, TKeywordRow *target, TKeywordDrop drop)
{
    if (drop == TKeywordDrop::Into)
        return {target, -1};
    TKeywordRow *parent = target->Parent();
    // Before and After count among the siblings as they are now; when the row sits earlier under
    // the same parent, its removal shifts the target down by one. With the row at 1, the target at
    // 4 and After, the index is 5, then 4.
    int index = target->Index() + (drop == TKeywordDrop::After ? 1 : 0);
    if (row && row->Parent() == parent && row->Index() < target->Index())
        --index;
    return {parent, index};
}

// The end of every move and copy: the new level is opened and sorted.
void Arrived(TKeywordTree &tree, TKeywordRow *row)
{
    if (TKeywordRow *parent = row->Parent())
        tree.SetExpanded(parent, true);
    // Sorting comes last because MoveRow and CopyRow put the row at the drop index whatever its
    // name.
    SortKeywords(tree, row->Parent());
}

void Rename(TKeywordTree &tree, TKeywordRow *row, const QString &keyword)
{
    TKeywordRec data = row->Data();
    data.Keyword = keyword;
    tree.SetData(row, data);
}

} // namespace

bool SameKeyword(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool KeywordLess(const QString &a, const QString &b)
{
    return AsciiFolded(a) < AsciiFolded(b);
}

bool IsHeadRow(const TKeywordTree &tree, const TKeywordRow *row)
{
    return row && row == tree.Root();
}

void EnsureHeadRow(TKeywordTree &tree)
{
    if (!tree.Root())
        tree.Reset();
}

TKeywordRow *FindKeyword(const TKeywordTree &tree, const TKeywordRow *parent, const QString &text)
{
    for (int i = 0; i < SiblingCount(tree, parent); ++i) {
        TKeywordRow *row = Sibling(tree, parent, i);
        // Skipping the head row keeps it from ever matching a text as a keyword.
        if (!IsHeadRow(tree, row) && SameKeyword(row->Data().Keyword, text))
            return row;
    }
    return nullptr;
}

bool IsLinked(const TKeywordRow &row, const QString &topic)
{
    return row.Data().Topics.contains(topic);
}

void LinkKeyword(TKeywordTree &tree, TKeywordRow *row, const QString &topic)
{
    TKeywordRec data = row->Data();
    // The topic is appended even when it is already present; InsertKeyword checks IsLinked first.
    data.Topics << topic;
    tree.SetData(row, data);
}

void UnlinkKeyword(TKeywordTree &tree, TKeywordRow *row, const QString &topic)
{
    TKeywordRec data = row->Data();
    // The tree is updated only when an occurrence was actually removed.
    if (data.Topics.removeOne(topic))
        tree.SetData(row, data);
}

bool UsedByOtherTopics(const TKeywordRow &row, const QString &topic)
{
    const QStringList &topics = row.Data().Topics;
    // One occurrence of Topic is discounted: {T} with T gives 1 > 1, false; {T, T} gives 2 > 1,
    // true; {U} gives 1 > 0, true.
    return topics.size() > (topics.contains(topic) ? 1 : 0);
}

TKeywordInsertion InsertKeyword(TKeywordTree &tree, TKeywordRow *focused, TKeywordLevel level,
                                const QString &text, const QString &topic)
{
    const QString keyword = text.trimmed();
    if (keyword.isEmpty())
        return {};
    EnsureHeadRow(tree);
    TKeywordRow *parent = tree.Root();
    // With no focus, or with the head row focused, the keyword goes among the head row's children.
    if (focused && !IsHeadRow(tree, focused))
        parent = level == TKeywordLevel::Child ? focused : focused->Parent();

    if (TKeywordRow *existing = FindKeyword(tree, parent, keyword)) {
        if (IsLinked(*existing, topic))
            return {TKeywordInsertion::AlreadyLinked, existing};
        LinkKeyword(tree, existing, topic);
        return {TKeywordInsertion::Linked, existing};
    }
    TKeywordRow *row = tree.AppendRow(parent, {keyword, {topic}});
    SortKeywords(tree, parent);
    return {TKeywordInsertion::Created, row};
}

bool RenameKeyword(TKeywordTree &tree, TKeywordRow *row, const QString &text)
{
    const QString keyword = text.trimmed();
    // FindKeyword also finds the row itself, so a change of case alone, such as alpha to Alpha, is
    // refused.
    if (!row || IsHeadRow(tree, row) || keyword.isEmpty() ||
        FindKeyword(tree, row->Parent(), keyword))
        return false;
    Rename(tree, row, keyword);
    return true;
}

void SortKeywords(TKeywordTree &tree, TKeywordRow *parent)
{
    // When either side is the head row, the comparator is true only for the head row against
    // another row, so the head row compared with itself is false.
    tree.SortChildren(parent, [&tree](const TKeywordRow &a, const TKeywordRow &b) {
        // The head row stays first.
        if (IsHeadRow(tree, &a) || IsHeadRow(tree, &b))
            return IsHeadRow(tree, &a) && !IsHeadRow(tree, &b);
        return KeywordLess(a.Data().Keyword, b.Data().Keyword);
    });
}

void SortKeywordTree(TKeywordTree &tree)
{
    // A stack seeded with null for the top level; each popped parent is sorted and its children
    // are pushed, so every level is sorted once without recursion.
    std::vector<TKeywordRow *> parents{nullptr};
    while (!parents.empty()) {
        TKeywordRow *parent = parents.back();
        parents.pop_back();
        SortKeywords(tree, parent);
        for (int i = 0; i < SiblingCount(tree, parent); ++i)
            parents.push_back(Sibling(tree, parent, i));
    }
}

QString UniqueKeyword(const TKeywordTree &tree, const TKeywordRow *row, const QString &name)
{
    QString candidate = name;
    // With Alpha and Alpha1 taken, the candidates run Alpha, Alpha1 and Alpha2, stopping at
    // Alpha2.
    for (int n = 1; FindKeyword(tree, row->Parent(), candidate); ++n)
        candidate = name + QString::number(n);
    return candidate;
}

std::vector<TKeywordRow *> TopmostKeywords(const TKeywordTree &tree,
                                           std::vector<TKeywordRow *> selection)
{
    std::erase_if(selection, [&](const TKeywordRow *row) { return !row || IsHeadRow(tree, row); });
    std::vector<std::pair<std::vector<int>, TKeywordRow *>> ordered;
    for (TKeywordRow *row : selection)
        ordered.emplace_back(PathOf(row), row);
    std::sort(ordered.begin(), ordered.end());
    // In tree order a row comes before every row of its subtree.
    std::vector<TKeywordRow *> topmost;
    // Only the last kept row needs checking: in pre-order, every row between a kept row and one of
    // its descendants lies inside that subtree and was already dropped.
    for (const auto &[path, row] : ordered)
        if (topmost.empty() || !topmost.back()->Contains(row))
            topmost.push_back(row);
    return topmost;
}

bool CanDropKeywords(const TKeywordTree &tree, const TKeywordRow *target, TKeywordDrop place)
{
    return target && (place == TKeywordDrop::Into || !IsHeadRow(tree, target));
}

std::vector<TKeywordRow *> MoveKeywordsTo(TKeywordTree &tree,
                                          const std::vector<TKeywordRow *> &rows,
                                          TKeywordRow *target, TKeywordDrop place)
{
    std::vector<TKeywordRow *> moved;
    if (!CanDropKeywords(tree, target, place))
        return moved;
    for (TKeywordRow *row : rows) {
        if (IsHeadRow(tree, row) || row->Contains(target))
            continue;
        const QString name = row->Data().Keyword;
        const TPlace to = DropPlace(row, target, place);
        if (!tree.MoveRow(row, to.parent, to.index))
            continue;
        // The first pass sees the keyword itself under its own name and so
        // numbers it; the second, from the same name, gives the name back
        // when no other keyword of the level has it.
        Rename(tree, row, UniqueKeyword(tree, row, name));
        // With another Alpha at the new level, the first pass gives Alpha1, and the second finds
        // both Alpha and Alpha1 taken and gives Alpha2.
        Rename(tree, row, UniqueKeyword(tree, row, name));
        Arrived(tree, row);
        moved.push_back(row);
    }
    return moved;
}

std::vector<TKeywordRow *> CopyKeywordsTo(TKeywordTree &tree,
                                          const std::vector<TKeywordRow *> &rows,
                                          TKeywordRow *target, TKeywordDrop place)
{
    std::vector<TKeywordRow *> copies;
    if (!CanDropKeywords(tree, target, place))
        return copies;
    for (TKeywordRow *row : rows) {
        if (IsHeadRow(tree, row))
            continue;
        // A null row, because the original stays where it is and no sibling index shifts.
        const TPlace to = DropPlace(nullptr, target, place);
        TKeywordRow *copy = tree.CopyRow(row, to.parent, to.index);
        // The copy already carries the original name, so the first candidate is always taken and
        // numbering starts at 1.
        Rename(tree, copy, UniqueKeyword(tree, copy, row->Data().Keyword));
        Arrived(tree, copy);
        copies.push_back(copy);
    }
    return copies;
}

QSet<const TKeywordRow *> RowsShownForTopic(const TKeywordTree &tree, const QString &topic)
{
    QSet<const TKeywordRow *> shown;
    std::vector<const TKeywordRow *> rows;
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        rows.push_back(tree.TopLevel(i));
    while (!rows.empty()) {
        const TKeywordRow *row = rows.back();
        rows.pop_back();
        // The head row is shown whether or not it is linked; a linked row inserts itself and its
        // ancestors, stopping at the first one already shown, since everything above that row went
        // in with it.
        if (IsHeadRow(tree, row))
            shown.insert(row);
        else if (IsLinked(*row, topic))
            for (const TKeywordRow *up = row; up && !shown.contains(up); up = up->Parent())
                shown.insert(up);
        for (int i = 0; i < row->ChildCount(); ++i)
            rows.push_back(row->Child(i));
    }
    return shown;
}

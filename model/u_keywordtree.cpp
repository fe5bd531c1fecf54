/*
 * Keeps the keyword tree as rows that own their children through unique_ptr, with an invisible top
 * row holding the top-level rows. Every change goes through TKeywordTree, which wraps it in the
 * matching Begin and End calls of the observer, when one is set. A view adapter therefore sees the
 * tree both before and after each change. A null parent passed to the tree means top level: Own
 * maps it to the invisible top, and Parent() maps the top back to null.
 */
#include "model/u_keywordtree.h"

#include <algorithm>

QString TKeywordRow::Text() const
{
    // Parent() is none for every top-level row, so each top-level row shows the root caption, not
    // just the first.
    return Parent() ? m_data.Keyword : TKeywordTree::RootCaption();
}

TKeywordRow *TKeywordRow::Parent() const
{
    // The invisible top is the only row without a parent of its own.
    return m_parent && m_parent->m_parent ? m_parent : nullptr;
}

TKeywordRow *TKeywordRow::Child(int index) const
{
    return index >= 0 && index < ChildCount() ? m_children[size_t(index)].get() : nullptr;
}

int TKeywordRow::Index() const
{
    // The invisible top has no siblings.
    if (!m_parent)
        return 0;
    const auto &siblings = m_parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto &sibling) { return sibling.get() == this; });
    // The row's offset within its parent's list of children.
    return int(it - siblings.begin());
}

int TKeywordRow::Level() const
{
    int level = 0;
    // Counts the visible ancestors: a top-level row gives 0 and its child gives 1.
    for (const TKeywordRow *row = Parent(); row; row = row->Parent())
        ++level;
    return level;
}

bool TKeywordRow::Contains(const TKeywordRow *row) const
{
    // Walks the raw m_parent links up to the invisible top. A null row is inside no subtree, which
    // lets MoveRow accept a move to top level.
    for (; row; row = row->m_parent)
        if (row == this)
            return true;
    return false;
}

TKeywordTree::TKeywordTree()
{
    ResetRows(true);
}

TKeywordTree::~TKeywordTree() = default;

TKeywordRow *TKeywordTree::Root() const
{
    return m_top.Child(0);
}

void TKeywordTree::Reset()
{
    ResetRows(true);
}

void TKeywordTree::Clear()
{
    ResetRows(false);
}

void TKeywordTree::ResetRows(bool withRoot)
{
    if (m_observer)
        m_observer->BeginReset();
    m_top.m_children.clear();
    if (withRoot) {
        // The root starts expanded, as the constructor's header comment promises.
        auto root = std::unique_ptr<TKeywordRow>(new TKeywordRow);
        root->m_parent = &m_top;
        root->m_expanded = true;
        m_top.m_children.push_back(std::move(root));
    }
    if (m_observer)
        m_observer->EndReset();
}

TKeywordRow *TKeywordTree::AppendRow(TKeywordRow *parent, const TKeywordRec &data)
{
    return InsertRow(parent, Own(parent)->ChildCount(), data);
}

TKeywordRow *TKeywordTree::InsertRow(TKeywordRow *parent, int index, const TKeywordRec &data)
{
    auto row = std::unique_ptr<TKeywordRow>(new TKeywordRow);
    row->m_data = data;
    return Adopt(parent, index, std::move(row));
}

TKeywordRow *TKeywordTree::Adopt(TKeywordRow *parent, int index, std::unique_ptr<TKeywordRow> row)
{
    TKeywordRow *owner = Own(parent);
    // An out-of-range index is pulled to the nearest end: with three children, 7 becomes 3 and -2
    // becomes 0.
    index = std::clamp(index, 0, owner->ChildCount());
    if (m_observer)
        m_observer->BeginInsert(parent, index);
    row->m_parent = owner;
    TKeywordRow *result = row.get();
    owner->m_children.insert(owner->m_children.begin() + index, std::move(row));
    if (m_observer)
        m_observer->EndInsert();
    return result;
}

void TKeywordTree::RemoveRow(TKeywordRow *row)
{
    TKeywordRow *owner = row->m_parent;
    // The index is taken before the erase, because the erase destroys the row and its subtree and
    // leaves Row dangling.
    const int index = row->Index();
    if (m_observer)
        m_observer->BeginRemove(row->Parent(), index);
    owner->m_children.erase(owner->m_children.begin() + index);
    if (m_observer)
        m_observer->EndRemove();
}

bool TKeywordTree::MoveRow(TKeywordRow *row, TKeywordRow *newParent, int index)
{
    // Refuses to move a row into itself or its own subtree, which would cut the subtree off from
    // the tree.
    if (row->Contains(newParent))
        return false;
    TKeywordRow *sourceOwner = row->m_parent;
    TKeywordRow *destOwner = Own(newParent);
    const int sourceIndex = row->Index();
    const bool sameParent = sourceOwner == destOwner;
    // The index counts positions after the row has left, so within its own parent the last valid
    // index is one less than the child count.
    const int countAfterRemoval = destOwner->ChildCount() - (sameParent ? 1 : 0);
    if (index < 0 || index > countAfterRemoval)
        index = countAfterRemoval;
    if (sameParent && index == sourceIndex)
        return true;

    // Example: with children A B C D E, moving B from 1 to index 3 gives the observer destChild 4,
    // the position before B leaves; after the erase and insert the order is A C D B E.
    const int destChild = sameParent && index > sourceIndex ? index + 1 : index;
    if (m_observer)
        m_observer->BeginMove(row->Parent(), sourceIndex, newParent, destChild);
    // The unique_ptr is moved out before the erase, so the subtree outlives the erase of its now
    // empty slot.
    std::unique_ptr<TKeywordRow> moving = std::move(sourceOwner->m_children[size_t(sourceIndex)]);
    sourceOwner->m_children.erase(sourceOwner->m_children.begin() + sourceIndex);
    moving->m_parent = destOwner;
    destOwner->m_children.insert(destOwner->m_children.begin() + index, std::move(moving));
    if (m_observer)
        m_observer->EndMove();
    return true;
}

std::unique_ptr<TKeywordRow> TKeywordTree::DetachedCopy(const TKeywordRow &source)
{
    auto copy = std::unique_ptr<TKeywordRow>(new TKeywordRow);
    copy->m_data = source.m_data;
    copy->m_expanded = source.m_expanded;
    for (const auto &child : source.m_children) {
        copy->m_children.push_back(DetachedCopy(*child));
        // Each copied child points at its new parent; the top of the copy keeps a null parent
        // until Adopt sets one.
        copy->m_children.back()->m_parent = copy.get();
    }
    return copy;
}

TKeywordRow *TKeywordTree::CopyRow(const TKeywordRow *source, TKeywordRow *parent, int index)
{
    // The whole copy is made before it joins the tree, so a copy into the
    // source's own subtree does not copy itself.
    return Adopt(parent, index, DetachedCopy(*source));
}

void TKeywordTree::SortChildren(
    TKeywordRow *parent, const std::function<bool(const TKeywordRow &, const TKeywordRow &)> &less)
{
    auto &children = Own(parent)->m_children;
    const auto byRow = [&](const auto &a, const auto &b) { return less(*a, *b); };
    // A list that is already in order causes no observer calls.
    if (std::is_sorted(children.begin(), children.end(), byRow))
        return;
    if (m_observer)
        m_observer->BeginSort(parent);
    std::stable_sort(children.begin(), children.end(), byRow);
    if (m_observer)
        m_observer->EndSort();
}

void TKeywordTree::SetData(TKeywordRow *row, const TKeywordRec &data)
{
    row->m_data = data;
    if (m_observer)
        m_observer->RowChanged(row);
}

void TKeywordTree::SetExpanded(TKeywordRow *row, bool expanded)
{
    row->m_expanded = expanded;
    if (m_observer)
        m_observer->RowChanged(row);
}

void TKeywordTree::TakeRowsFrom(TKeywordTree &other)
{
    if (m_observer)
        m_observer->BeginReset();
    // The moved rows still point at Other's top, so their parents are reset below. Other is
    // cleared so that it is left empty, whatever the moved-from vector holds.
    m_top.m_children = std::move(other.m_top.m_children);
    other.m_top.m_children.clear();
    for (const auto &row : m_top.m_children)
        row->m_parent = &m_top;
    if (m_observer)
        m_observer->EndReset();
}

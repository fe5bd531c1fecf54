/*
 * Builds the table-of-contents tree. Rows own their children in vectors of unique_ptr, and each
 * row caches its position among its siblings and its level. The tree keeps both caches right on
 * every insert, detach and move. A hidden root row, marked by m_rootOf and given level -1, holds
 * the top-level rows; Parent() and ObservedParent hide it, so callers and observers see none for
 * the top level. Every structural change tells the observers through Notify both before and after
 * it happens. IterateSubtree walks in pre-order through NextWithin, bounded by the start row.
 */
#include "model/u_toctree.h"

#include "model/u_nodes.h"

#include <algorithm>
#include <stdexcept>

// --- TTocRow -----------------------------------------------------------------

TTocRow::~TTocRow() = default;

TTocRow *TTocRow::Parent() const
{
    // Top-level rows have the hidden root as m_parent, which is reported as none.
    return m_parent && !m_parent->IsTreeRoot() ? m_parent : nullptr;
}

TTocRow *TTocRow::Child(int index) const
{
    // An empty row asked for LastChild passes -1 and gets none.
    return index >= 0 && index < ChildCount() ? m_children[size_t(index)].get() : nullptr;
}

TTocRow *TTocRow::NextSibling() const
{
    // Uses m_parent rather than Parent(), so top-level rows still see their siblings under the
    // hidden root. A detached row has none.
    return m_parent ? m_parent->Child(Index() + 1) : nullptr;
}

TTocRow *TTocRow::PrevSibling() const
{
    return m_parent ? m_parent->Child(Index() - 1) : nullptr;
}

void TTocRow::RenumberChildren(int first)
{
    // Positions before First are unchanged by an insert or erase at First; a negative First is
    // clamped to 0.
    for (size_t i = size_t(std::max(first, 0)); i < m_children.size(); ++i)
        m_children[i]->m_index = int(i);
}

void TTocRow::SetLevel(int level)
{
    // For example, a row moving from level 2 to level 0 gives shift -2, and its grandchild at
    // level 4 goes to 2.
    const int shift = level - m_level;
    if (shift == 0)
        return;
    // The subtree's levels are right relative to its top: they move together.
    std::vector<TTocRow *> pending{this};
    // An explicit stack rather than recursion, so deep subtrees cannot exhaust the call stack.
    while (!pending.empty()) {
        TTocRow *row = pending.back();
        pending.pop_back();
        row->m_level += shift;
        for (const auto &child : row->m_children)
            pending.push_back(child.get());
    }
}

TTocRow *TTocRow::Next() const
{
    return NextWithin(nullptr);
}

TTocRow *TTocRow::NextWithin(const TTocRow *top) const
{
    if (TTocRow *child = FirstChild())
        return child;
    // Climbs until an ancestor has a next sibling, but stops at Top before taking Top's own
    // sibling. A walk below A therefore ends after A's last descendant even when A has a following
    // sibling. With Top none, the climb ends at the hidden root, which has no siblings.
    for (const TTocRow *row = this; row && row != top; row = row->m_parent)
        if (TTocRow *sibling = row->NextSibling())
            return sibling;
    return nullptr;
}

TTocRow *TTocRow::Previous() const
{
    TTocRow *row = PrevSibling();
    // Without a previous sibling the parent comes first, which is none for a top-level row.
    if (!row)
        return Parent();
    // The previous sibling's last descendant comes right before this row.
    while (TTocRow *last = row->LastChild())
        row = last;
    return row;
}

bool TTocRow::Contains(const TTocRow *row) const
{
    // Climbs from Row to the top; a null Row gives false, so MoveRow lets rows move to the top
    // level.
    for (; row; row = row->m_parent)
        if (row == this)
            return true;
    return false;
}

TTocTree *TTocRow::Tree() const
{
    const TTocRow *row = this;
    // A detached subtree's top has no parent and no m_rootOf, so its rows report no tree.
    while (row->m_parent)
        row = row->m_parent;
    return row->m_rootOf;
}

// --- TTocTree ----------------------------------------------------------------

TTocTree::TTocTree() : m_root(new TTocRow)
{
    // Marks the hidden root so IsTreeRoot holds for it.
    m_root->m_rootOf = this;
    // Level -1 makes top-level rows level 0 through holder level + 1.
    m_root->m_level = -1;
}

TTocTree::~TTocTree() = default;

template <class Call> void TTocTree::Notify(Call call) const
{
    // An observer may unregister itself while it is told.
    const std::vector<TTocTreeObserver *> observers = m_observers;
    for (TTocTreeObserver *observer : observers)
        call(*observer);
}

TTocRow *TTocTree::ObservedParent(TTocRow *holder)
{
    return holder->IsTreeRoot() ? nullptr : holder;
}

void TTocTree::CheckOwnRow(const TTocRow *row) const
{
    // Rejects null rows, detached rows and rows of another tree with std::invalid_argument before
    // anything is changed or announced.
    if (!row || row->Tree() != this)
        throw std::invalid_argument("The row does not belong to this table of contents.");
}

TTocRow *TTocTree::AddChild(TTocRow *parent, std::unique_ptr<TBaseNode> node)
{
    return InsertChild(parent, -1, std::move(node));
}

TTocRow *TTocTree::InsertChild(TTocRow *parent, int index, std::unique_ptr<TBaseNode> node)
{
    // TTocRow's constructor is private; TTocTree, as its friend, is the only creator.
    std::unique_ptr<TTocRow> row(new TTocRow);
    row->m_node = std::move(node);
    return InsertRow(parent, index, std::move(row));
}

TTocRow *TTocTree::InsertRow(TTocRow *parent, int index, std::unique_ptr<TTocRow> row)
{
    // Precondition: the row must not belong to any parent or be a tree's hidden root.
    if (!row || row->m_parent || row->IsTreeRoot())
        throw std::invalid_argument("Only a detached row can be inserted.");
    if (parent)
        CheckOwnRow(parent);
    TTocRow *holder = ParentOrRoot(parent);
    // For example, with 3 children an index of 7 or -1 becomes 3, an append.
    if (index < 0 || index > holder->ChildCount())
        index = holder->ChildCount();

    // The caller's Parent is passed as is, already none for the top level as observers expect.
    Notify([&](TTocTreeObserver &o) { o.RowsAboutToBeInserted(parent, index, index); });
    row->m_parent = holder;
    // Levels are fixed before the row joins the holder, so the subtree is consistent once
    // observers are told.
    row->SetLevel(holder->m_level + 1);
    TTocRow *inserted = row.get();
    holder->m_children.insert(holder->m_children.begin() + index, std::move(row));
    // Every later sibling moved up by one position.
    holder->RenumberChildren(index);
    Notify([&](TTocTreeObserver &o) { o.RowsInserted(parent, index, index); });
    return inserted;
}

std::unique_ptr<TTocRow> TTocTree::Detach(TTocRow *row)
{
    CheckOwnRow(row);
    TTocRow *holder = row->m_parent;
    // Observers get none when the row is top-level.
    TTocRow *parent = ObservedParent(holder);
    const int index = row->Index();

    Notify([&](TTocTreeObserver &o) { o.RowsAboutToBeRemoved(parent, index, index); });
    std::unique_ptr<TTocRow> taken = std::move(holder->m_children[size_t(index)]);
    holder->m_children.erase(holder->m_children.begin() + index);
    holder->RenumberChildren(index);
    // Clearing m_parent makes Index() return -1 and Tree() return none for the taken row.
    taken->m_parent = nullptr;
    Notify([&](TTocTreeObserver &o) { o.RowsRemoved(parent, index, index); });
    return taken;
}

std::unique_ptr<TTocRow> TTocTree::TakeRow(TTocRow *row)
{
    std::unique_ptr<TTocRow> taken = Detach(row);
    // The top of a detached subtree reports level 0, and its descendants follow.
    taken->SetLevel(0);
    return taken;
}

void TTocTree::DeleteRow(TTocRow *row)
{
    // Freed at once: its levels need no update.
    Detach(row);
}

bool TTocTree::MoveRow(TTocRow *row, TTocRow *newParent, int index)
{
    CheckOwnRow(row);
    if (newParent)
        CheckOwnRow(newParent);
    // Refuses moving a row into itself or below itself, which would cut the subtree off from the
    // tree.
    if (row->Contains(newParent))
        return false;

    TTocRow *sourceHolder = row->m_parent;
    TTocRow *destHolder = ParentOrRoot(newParent);
    const int sourceIndex = row->Index();
    const bool sameParent = sourceHolder == destHolder;
    // Within one parent, the row's own place disappears first. For example, with 4 children and
    // index 9 the index becomes 3, the last position.
    const int countAfterRemoval = destHolder->ChildCount() - (sameParent ? 1 : 0);
    if (index < 0 || index > countAfterRemoval)
        index = countAfterRemoval;
    // Nothing moves, so no observer is told.
    if (sameParent && index == sourceIndex)
        return true;

    // Item models count the destination before the row leaves its place.
    const int destChild = sameParent && index > sourceIndex ? index + 1 : index;
    Notify([&](TTocTreeObserver &o) {
        o.RowAboutToBeMoved(ObservedParent(sourceHolder), sourceIndex, newParent, destChild);
    });
    std::unique_ptr<TTocRow> moving = std::move(sourceHolder->m_children[size_t(sourceIndex)]);
    sourceHolder->m_children.erase(sourceHolder->m_children.begin() + sourceIndex);
    sourceHolder->RenumberChildren(sourceIndex);
    moving->m_parent = destHolder;
    moving->SetLevel(destHolder->m_level + 1);
    destHolder->m_children.insert(destHolder->m_children.begin() + index, std::move(moving));
    // Within one parent, every position between the old and new place shifts, so renumbering
    // starts at the smaller one.
    destHolder->RenumberChildren(sameParent ? std::min(index, sourceIndex) : index);
    Notify([&](TTocTreeObserver &o) { o.RowMoved(row); });
    return true;
}

void TTocTree::Clear()
{
    Notify([](TTocTreeObserver &o) { o.TreeAboutToBeCleared(); });
    // Detach first, so nodes freed below never see a half-emptied tree.
    std::vector<std::unique_ptr<TTocRow>> rows = std::move(m_root->m_children);
    // A moved-from vector is valid but unspecified, so it is emptied explicitly.
    m_root->m_children.clear();
    // Destroying the detached top-level rows frees every subtree and node.
    rows.clear();
    Notify([](TTocTreeObserver &o) { o.TreeCleared(); });
}

std::unique_ptr<TBaseNode> TTocTree::SetNode(TTocRow *row, std::unique_ptr<TBaseNode> node)
{
    CheckOwnRow(row);
    // The old node ends up in Node and goes back to the caller.
    std::swap(row->m_node, node);
    NotifyRowChanged(row);
    return node;
}

void TTocTree::NotifyRowChanged(TTocRow *row)
{
    CheckOwnRow(row);
    Notify([row](TTocTreeObserver &o) { o.RowChanged(row); });
}

TTocRow *TTocTree::IterateSubtree(TTocRow *start, const std::function<bool(TTocRow &)> &visit) const
{
    // The bound is the start row itself, or the hidden root for a whole-tree walk.
    const TTocRow *top = start ? start : m_root.get();
    for (TTocRow *row = start ? start : FirstRow(); row; row = row->NextWithin(top))
        if (visit(*row))
            return row;
    return nullptr;
}

void TTocTree::AddObserver(TTocTreeObserver *observer)
{
    // Null observers and duplicates are ignored, so each registered observer is told once per
    // change.
    if (observer &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void TTocTree::RemoveObserver(TTocTreeObserver *observer)
{
    // Removing an observer that was never added does nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

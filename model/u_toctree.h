// The table of contents as a model of its own: an ordered tree of rows, each
// owning one node object. The TOC view is an adapter over this model, so
// every structural change is announced to observers before and after it
// happens, the way item views expect.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class TBaseNode;
class TTocTree;

// One row of the table of contents. A row owns its node and its child rows:
// freeing a row frees its whole subtree with their nodes. A row keeps its
// address for as long as it exists, across moves and re-insertions, so views
// may hold row pointers as handles.
class TTocRow
{
public:
    ~TTocRow();
    TTocRow(const TTocRow &) = delete;
    TTocRow &operator=(const TTocRow &) = delete;

    TBaseNode *Node() const { return m_node.get(); }

    // The parent row; none for a top-level row and for a detached row.
    TTocRow *Parent() const;
    int ChildCount() const { return int(m_children.size()); }
    // None for an index outside 0 ... ChildCount() - 1.
    TTocRow *Child(int index) const;
    TTocRow *FirstChild() const { return Child(0); }
    TTocRow *LastChild() const { return Child(ChildCount() - 1); }
    TTocRow *NextSibling() const;
    TTocRow *PrevSibling() const;
    // The position among the siblings (top-level rows among the top level);
    // -1 for a detached row. Kept by the tree: no search.
    int Index() const { return m_parent ? m_index : -1; }
    // 0 for a top-level row (and the top of a detached subtree). Kept by the
    // tree: no climb to the root.
    int Level() const { return m_level; }
    // The next and previous row in TOC order (depth-first pre-order).
    TTocRow *Next() const;
    TTocRow *Previous() const;
    // True when Row is this row or lies in its subtree.
    bool Contains(const TTocRow *row) const;
    // The tree that holds the row; none for a detached row.
    TTocTree *Tree() const;

private:
    friend class TTocTree;
    TTocRow() = default;
    bool IsTreeRoot() const { return m_rootOf != nullptr; }
    // The next row in TOC order that lies below Top (none: anywhere).
    TTocRow *NextWithin(const TTocRow *top) const;
    // Gives the children from First on their positions again.
    void RenumberChildren(int first);
    // Gives the row the level Level and its subtree the levels below it.
    void SetLevel(int level);

    TTocRow *m_parent = nullptr;  // the tree's hidden root for top-level rows
    TTocTree *m_rootOf = nullptr; // set on a tree's hidden root only
    int m_index = 0;              // the position in m_parent's children
    int m_level = 0;              // -1 for the hidden root
    std::unique_ptr<TBaseNode> m_node;
    std::vector<std::unique_ptr<TTocRow>> m_children;
};

// Told about every change of a tree's structure. Parents are given as rows,
// none meaning the top level; indexes count among the parent's children.
class TTocTreeObserver
{
public:
    virtual ~TTocTreeObserver() = default;
    virtual void RowsAboutToBeInserted(TTocRow * /*parent*/, int /*first*/, int /*last*/) {}
    virtual void RowsInserted(TTocRow * /*parent*/, int /*first*/, int /*last*/) {}
    virtual void RowsAboutToBeRemoved(TTocRow * /*parent*/, int /*first*/, int /*last*/) {}
    virtual void RowsRemoved(TTocRow * /*parent*/, int /*first*/, int /*last*/) {}
    // DestChild is the position in the destination's children before the
    // move at which the row will stand, as item models count it.
    virtual void RowAboutToBeMoved(TTocRow * /*sourceParent*/, int /*sourceIndex*/,
                                   TTocRow * /*destParent*/, int /*destChild*/)
    {}
    virtual void RowMoved(TTocRow * /*row*/) {}
    virtual void TreeAboutToBeCleared() {}
    virtual void TreeCleared() {}
    // The row's node was replaced or edited (caption, icon).
    virtual void RowChanged(TTocRow * /*row*/) {}
};

class TTocTree
{
public:
    TTocTree();
    ~TTocTree();
    TTocTree(const TTocTree &) = delete;
    TTocTree &operator=(const TTocTree &) = delete;

    int TopLevelCount() const { return m_root->ChildCount(); }
    TTocRow *TopLevelRow(int index) const { return m_root->Child(index); }
    // The first row in TOC order; none for an empty tree.
    TTocRow *FirstRow() const { return m_root->FirstChild(); }
    bool IsEmpty() const { return TopLevelCount() == 0; }

    // Appends a row holding Node at the end of Parent's children (Parent none:
    // at the top level) and returns it.
    TTocRow *AddChild(TTocRow *parent, std::unique_ptr<TBaseNode> node);
    // Inserts a row holding Node at Index among Parent's children; an index
    // out of range appends.
    TTocRow *InsertChild(TTocRow *parent, int index, std::unique_ptr<TBaseNode> node);
    // Puts a detached subtree (from TakeRow) back at Index among Parent's children.
    TTocRow *InsertRow(TTocRow *parent, int index, std::unique_ptr<TTocRow> row);
    // Detaches Row with its subtree and hands it to the caller.
    std::unique_ptr<TTocRow> TakeRow(TTocRow *row);
    // Frees Row with its subtree and their nodes.
    void DeleteRow(TTocRow *row);
    // Moves Row with its subtree so that it stands at Index among NewParent's
    // children once moved (an index out of range appends). Refused, with
    // false, when NewParent lies in Row's own subtree.
    bool MoveRow(TTocRow *row, TTocRow *newParent, int index);
    // Frees every row and node.
    void Clear();

    // Gives Row a new node and returns the one it held.
    std::unique_ptr<TBaseNode> SetNode(TTocRow *row, std::unique_ptr<TBaseNode> node);
    // Tells the observers that Row's node was edited.
    void NotifyRowChanged(TTocRow *row);

    // Visits Start and its subtree (Start none: the whole tree) in TOC order
    // until Visit returns true; returns the row at which the walk stopped, or
    // none when it went through. Visit must not change the tree.
    TTocRow *IterateSubtree(TTocRow *start, const std::function<bool(TTocRow &)> &visit) const;

    void AddObserver(TTocTreeObserver *observer);
    void RemoveObserver(TTocTreeObserver *observer);

private:
    TTocRow *ParentOrRoot(TTocRow *parent) const { return parent ? parent : m_root.get(); }
    // The parent as observers see it: none for the top level.
    static TTocRow *ObservedParent(TTocRow *holder);
    void CheckOwnRow(const TTocRow *row) const;
    // Takes Row out of the tree with the observers told; its levels stay as
    // they were.
    std::unique_ptr<TTocRow> Detach(TTocRow *row);
    template <class Call> void Notify(Call call) const;

    std::unique_ptr<TTocRow> m_root;
    std::vector<TTocTreeObserver *> m_observers;
};

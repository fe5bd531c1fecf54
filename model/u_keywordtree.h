// The keyword tree: one top-level row, the root "Project's Keywords", with
// keywords below it to any depth. Each keyword row carries its keyword and the
// IDs of the topics it points to.
//
// The tree is a model of its own, without widgets. A view adapter (for
// instance a QAbstractItemModel) follows its changes through
// TKeywordTreeObserver.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The data of a keyword row.
struct TKeywordRec
{
    QString Keyword;
    QStringList Topics; // topic node IDs, in the order the links were made

    bool operator==(const TKeywordRec &) const = default;
};

class TKeywordTree;

class TKeywordRow
{
public:
    TKeywordRow(const TKeywordRow &) = delete;
    TKeywordRow &operator=(const TKeywordRow &) = delete;

    const TKeywordRec &Data() const { return m_data; }
    // The text a view shows: the root's fixed caption, or the keyword.
    QString Text() const;
    bool Expanded() const { return m_expanded; }

    // The parent row; none for the top-level row.
    TKeywordRow *Parent() const;
    int ChildCount() const { return int(m_children.size()); }
    TKeywordRow *Child(int index) const;
    // Position among its siblings.
    int Index() const;
    // 0 for the top-level row.
    int Level() const;
    // True for the row itself and every row of its subtree.
    bool Contains(const TKeywordRow *row) const;

private:
    friend class TKeywordTree;
    TKeywordRow() = default;

    TKeywordRec m_data;
    bool m_expanded = false;
    TKeywordRow *m_parent = nullptr; // the tree's invisible top for a top-level row
    std::vector<std::unique_ptr<TKeywordRow>> m_children;
};

// Told about every change of a TKeywordTree, before and after it happens.
class TKeywordTreeObserver
{
public:
    virtual ~TKeywordTreeObserver() = default;
    virtual void BeginReset() {}
    virtual void EndReset() {}
    // Parent is none for top-level rows.
    virtual void BeginInsert(TKeywordRow * /*parent*/, int /*index*/) {}
    virtual void EndInsert() {}
    virtual void BeginRemove(TKeywordRow * /*parent*/, int /*index*/) {}
    virtual void EndRemove() {}
    // DestChild counts among the destination's children before the row
    // leaves its place, as item models count it.
    virtual void BeginMove(TKeywordRow * /*sourceParent*/, int /*sourceIndex*/,
                           TKeywordRow * /*destParent*/, int /*destChild*/)
    {}
    virtual void EndMove() {}
    // Parent's children change their order, none coming or going.
    virtual void BeginSort(TKeywordRow * /*parent*/) {}
    virtual void EndSort() {}
    virtual void RowChanged(TKeywordRow * /*row*/) {}
};

class TKeywordTree
{
public:
    // The caption of the root row.
    static QString RootCaption() { return QStringLiteral("Project's Keywords"); }

    // A tree holding the expanded root alone.
    TKeywordTree();
    ~TKeywordTree();
    TKeywordTree(const TKeywordTree &) = delete;
    TKeywordTree &operator=(const TKeywordTree &) = delete;

    void SetObserver(TKeywordTreeObserver *observer) { m_observer = observer; }

    // The first top-level row; none when the tree is empty.
    TKeywordRow *Root() const;
    int TopLevelCount() const { return m_top.ChildCount(); }
    TKeywordRow *TopLevel(int index) const { return m_top.Child(index); }

    // Back to the expanded root alone.
    void Reset();
    // Removes every row.
    void Clear();
    // Appends a row at the end of Parent's children, or at top level when
    // Parent is none.
    TKeywordRow *AppendRow(TKeywordRow *parent, const TKeywordRec &data);
    // Inserts a row at Index among Parent's children.
    TKeywordRow *InsertRow(TKeywordRow *parent, int index, const TKeywordRec &data);
    // Removes the row with its subtree.
    void RemoveRow(TKeywordRow *row);
    // Moves Row with its subtree so that it stands at Index among
    // NewParent's children once moved (out of range: at the end). Refused,
    // with false, when NewParent is Row or lies in its subtree.
    bool MoveRow(TKeywordRow *row, TKeywordRow *newParent, int index);
    // Inserts a copy of Source with its subtree, data and expanded states at
    // Index among Parent's children; Parent may lie in Source's subtree.
    TKeywordRow *CopyRow(const TKeywordRow *source, TKeywordRow *parent, int index);
    // Orders Parent's children by Less; equal ones keep their order.
    void SortChildren(TKeywordRow *parent,
                      const std::function<bool(const TKeywordRow &, const TKeywordRow &)> &less);
    void SetData(TKeywordRow *row, const TKeywordRec &data);
    void SetExpanded(TKeywordRow *row, bool expanded);

    // Replaces all rows by those of Other, which is left empty.
    void TakeRowsFrom(TKeywordTree &other);

private:
    TKeywordRow *Own(TKeywordRow *parent) { return parent ? parent : &m_top; }
    static std::unique_ptr<TKeywordRow> DetachedCopy(const TKeywordRow &source);
    // Puts Row, with its subtree, at Index among Parent's children.
    TKeywordRow *Adopt(TKeywordRow *parent, int index, std::unique_ptr<TKeywordRow> row);
    void ResetRows(bool withRoot);

    TKeywordRow m_top; // invisible; its children are the top-level rows
    TKeywordTreeObserver *m_observer = nullptr;
};

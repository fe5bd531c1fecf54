// The table of contents as an item model: an adapter that lets a tree view
// show a TTocTree. One column; each index points at its TTocRow, whose node
// gives the row's text, picture and tooltip.
#pragma once

#include "model/u_toctree.h"

#include <QAbstractItemModel>

#include <functional>

class TTocItemModel : public QAbstractItemModel, private TTocTreeObserver
{
    Q_OBJECT

public:
    explicit TTocItemModel(TTocTree &tree, QObject *parent = nullptr);
    ~TTocItemModel() override;

    TTocTree &Tree() const { return m_tree; }
    // The index of Row; the invalid index for none.
    QModelIndex IndexOf(const TTocRow *row) const;
    // The row of an index of this model; none for the invalid index.
    static TTocRow *RowOf(const QModelIndex &index);

    // The picture a row shows: the project's own picture for the project
    // node, the palette cell the node chose, or else a book (open while the
    // row is expanded) for a row with children and a page for one without.
    static int ImageOf(const TTocRow &row, bool expanded);
    // The tooltip: the caption, the node's kind, a topic's ID and context
    // number, and the page every node but the project is exported to; lines
    // end with CR LF.
    static QString TooltipOf(const TTocRow &row);

    // An expanded book shows open, and only the view knows what it shows
    // expanded: it answers through Query (none: nothing is expanded).
    void SetExpandedQuery(std::function<bool(const QModelIndex &)> query);

    // Suspends the views' updates while many rows change (opening a
    // project): between the two calls views are told nothing and the model
    // shows no rows, since the indexes they hold may name rows that are
    // gone; at the end they start afresh. Calls may nest.
    void BeginUpdate();
    void EndUpdate();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool Suspended() const { return m_updateDepth > 0; }
    bool IsExpanded(const QModelIndex &index) const;
    // The parent's automatic picture may have turned between page and book.
    void ParentPictureChanged(TTocRow *parent);

    // TTocTreeObserver
    void RowsAboutToBeInserted(TTocRow *parent, int first, int last) override;
    void RowsInserted(TTocRow *parent, int first, int last) override;
    void RowsAboutToBeRemoved(TTocRow *parent, int first, int last) override;
    void RowsRemoved(TTocRow *parent, int first, int last) override;
    void RowAboutToBeMoved(TTocRow *sourceParent, int sourceIndex, TTocRow *destParent,
                           int destChild) override;
    void RowMoved(TTocRow *row) override;
    void TreeAboutToBeCleared() override;
    void TreeCleared() override;
    void RowChanged(TTocRow *row) override;

    TTocTree &m_tree;
    std::function<bool(const QModelIndex &)> m_isExpanded;
    int m_updateDepth = 0;
    // A move the views could not take as a move is shown as a reset.
    bool m_moveAsReset = false;
    // The parent a row is being moved away from (none: the top level).
    TTocRow *m_moveSource = nullptr;
};

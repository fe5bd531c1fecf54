// The table of contents as an item model: an adapter that lets a tree view
// show a TTocTree. One column; each index points at its TTocRow, whose node
// gives the row's text, picture and tooltip. Captions are edited in place,
// and rows travel by drag and drop (and the clipboard) as node IDs that only
// this running program reads back.
#pragma once

#include "model/u_tocedits.h"
#include "model/u_toctree.h"

#include <QAbstractItemModel>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

class TProject;

class TTocItemModel : public QAbstractItemModel, private TTocTreeObserver
{
    Q_OBJECT

public:
    explicit TTocItemModel(TTocTree &tree, QObject *parent = nullptr);
    ~TTocItemModel() override;

    TTocTree &Tree() const { return m_tree; }
    // The project whose tree this is: drops and renames mark it modified.
    // None: nothing can be dropped or renamed.
    void SetProject(TProject *project) { m_project = project; }

    // The rows of Indexes that travel on their own, in TOC order (see TopmostRows).
    static std::vector<TTocRow *> TopmostRowsOf(const QModelIndexList &indexes);
    // Rows as clipboard or drag data: their node IDs, marked as cut or not.
    QMimeData *RowsMimeData(const std::vector<TTocRow *> &rows, bool cut) const;
    // The rows that Data names, in its order, when it was made by this
    // running program and the rows still exist; otherwise none.
    std::vector<TTocRow *> RowsOfMimeData(const QMimeData *data) const;
    static bool IsCut(const QMimeData *data);

    // Rows waiting for a paste after Cut show dimmed.
    void SetCutRows(const std::vector<TTocRow *> &rows);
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
    // A new caption from in-place editing.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    // A drop is taken only from this running program, never above or below
    // the project's row nor where there is no row. Row -1 drops onto Parent
    // (the rows become its last children); otherwise before the row at Row
    // among Parent's children (after the last one for Row = their count).
    // MoveAction moves the rows, CopyAction copies them (see CopyRowsTo).
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // A caption was edited in place.
    void CaptionEdited(TTocRow *row);
    // Rows were dropped: the ones moved, or the new copies.
    void RowsDropped(const std::vector<TTocRow *> &rows);

private:
    bool Suspended() const { return m_updateDepth > 0; }
    // Where a drop at Row of Parent puts rows; none when it is refused.
    std::optional<TRowTarget> DropTarget(int row, const QModelIndex &parent) const;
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
    TProject *m_project = nullptr;
    QSet<QString> m_cutIDs;
    std::function<bool(const QModelIndex &)> m_isExpanded;
    int m_updateDepth = 0;
    // A move the views could not take as a move is shown as a reset.
    bool m_moveAsReset = false;
    // The parent a row is being moved away from (none: the top level).
    TTocRow *m_moveSource = nullptr;
};

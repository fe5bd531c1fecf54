/*
 * Gives the keyword tree's view its behaviour: it keeps the view's open and closed rows in step
 * with the tree's own expanded flags in both directions, and turns drags into moves or copies on
 * the tree. Collapsing or expanding by the author writes the flag into the tree, while a model
 * reset, inserted rows or changed data make the view read the flags back. A drop goes from CanDrop
 * or Drop through DropPlaceAt, which picks a target row and place, to DropSelection, which edits
 * the tree and selects what arrived.
 */
#include "editors/u_keywordview.h"

#include "editors/u_keywordmodel.h"

#include <QDropEvent>
#include <QMimeData>

TKeywordView::TKeywordView(TKeywordItemModel &model, QWidget *parent)
    : TDragTreeView(parent), m_model(model)
{
    setObjectName(QStringLiteral("VSTKeywords"));
    setModel(&model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);

    // The tree is written only when its flag differs, so the expanded and collapsed signals raised
    // by FollowExpandedStates, which already match the tree, do not write back.
    const auto remember = [this](const QModelIndex &index, bool expanded) {
        TKeywordRow *row = TKeywordItemModel::RowOf(index);
        if (row && row->Expanded() != expanded)
            m_model.Tree().SetExpanded(row, expanded);
    };
    connect(this, &QTreeView::expanded, this,
            [remember](const QModelIndex &index) { remember(index, true); });
    connect(this, &QTreeView::collapsed, this,
            [remember](const QModelIndex &index) { remember(index, false); });
    // After a reset the view has lost its open rows and is walked again from the top level down;
    // on an empty model the last row is -1 and nothing happens.
    connect(&model, &QAbstractItemModel::modelReset, this,
            [this] { FollowExpandedStates(QModelIndex(), 0, m_model.rowCount() - 1); });
    connect(&model, &QAbstractItemModel::rowsInserted, this, &TKeywordView::FollowExpandedStates);
    // Only column-0 rows from first to last under first's parent are looked at, and a row is
    // opened or closed only when the view disagrees with the tree.
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last) {
                for (int i = first.row(); i <= last.row(); ++i) {
                    const QModelIndex index = m_model.index(i, 0, first.parent());
                    if (const TKeywordRow *row = TKeywordItemModel::RowOf(index))
                        if (isExpanded(index) != row->Expanded())
                            setExpanded(index, row->Expanded());
                }
            });
}

void TKeywordView::FollowExpandedStates(const QModelIndex &parent, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        const QModelIndex index = m_model.index(i, 0, parent);
        const TKeywordRow *row = TKeywordItemModel::RowOf(index);
        if (!row)
            continue;
        // The parent is set before its children are walked, and a leaf gives a last row of -1,
        // which ends the recursion.
        setExpanded(index, row->Expanded());
        FollowExpandedStates(index, 0, row->ChildCount() - 1);
    }
}

TKeywordRow *TKeywordView::FocusedRow() const
{
    return TKeywordItemModel::RowOf(currentIndex());
}

void TKeywordView::FocusRow(TKeywordRow *row, QAbstractItemView::ScrollHint hint)
{
    const QModelIndex index = m_model.IndexOf(row);
    // ClearAndSelect drops every other selected row; scrolling is done only for an index that
    // exists.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (index.isValid())
        scrollTo(index, hint);
}

bool TKeywordView::DropSelection(TKeywordRow *target, TKeywordDrop place, bool copy)
{
    // selectedRows yields one column-0 index per selected row, in selection order, and the list is
    // reduced by TopmostKeywords before the move or copy.
    std::vector<TKeywordRow *> selected;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        selected.push_back(TKeywordItemModel::RowOf(index));
    TKeywordTree &tree = m_model.Tree();
    const std::vector<TKeywordRow *> rows = TopmostKeywords(tree, selected);
    const std::vector<TKeywordRow *> arrived = copy ? CopyKeywordsTo(tree, rows, target, place)
                                                    : MoveKeywordsTo(tree, rows, target, place);
    if (arrived.empty())
        return false;
    // The rows that arrived replace the old selection, and the last of them becomes current with
    // NoUpdate so that the selection just built is kept.
    selectionModel()->clearSelection();
    for (TKeywordRow *row : arrived)
        selectionModel()->select(m_model.IndexOf(row), QItemSelectionModel::Select);
    selectionModel()->setCurrentIndex(m_model.IndexOf(arrived.back()),
                                      QItemSelectionModel::NoUpdate);
    scrollTo(m_model.IndexOf(arrived.back()));
    emit KeywordsDropped();
    return true;
}

TKeywordView::TDropPlace TKeywordView::DropPlaceAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    TKeywordRow *row = TKeywordItemModel::RowOf(index);
    // With no row under the cursor the default place is returned (no target, Into), and
    // CanDropKeywords decides whether that is allowed.
    if (!row)
        return {};
    switch (DropBandAt(index, position)) {
    case TDropBand::Above:
        return {row, TKeywordDrop::Before};
    case TDropBand::Below:
        return {row, TKeywordDrop::After};
    case TDropBand::On:
        break;
    }
    return {row, TKeywordDrop::Into};
}

Qt::DropAction TKeywordView::DropActionFor(const QDropEvent *event) const
{
    // No modifier or Ctrl alone leave the choice to the base view; any other combination copies
    // only when the drag proposes a copy, and moves otherwise.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ControlModifier)
        return TDragTreeView::DropActionFor(event);
    return event->proposedAction() == Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction;
}

bool TKeywordView::CanDrop(const QDropEvent *event, Qt::DropAction) const
{
    // Drags that carry no keyword data are refused before any place is worked out.
    if (!event->mimeData()->hasFormat(TKeywordItemModel::MimeType()))
        return false;
    const TDropPlace place = DropPlaceAt(event->position().toPoint());
    return CanDropKeywords(m_model.Tree(), place.target, place.place);
}

bool TKeywordView::Drop(const QDropEvent *event, Qt::DropAction action)
{
    const TDropPlace place = DropPlaceAt(event->position().toPoint());
    return DropSelection(place.target, place.place, action == Qt::CopyAction);
}

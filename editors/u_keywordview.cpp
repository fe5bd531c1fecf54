#include "editors/u_keywordview.h"

#include "editors/u_keywordmodel.h"
#include "shell/u_dropband.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

TKeywordView::TKeywordView(TKeywordItemModel &model, QWidget *parent)
    : QTreeView(parent), m_model(model)
{
    setObjectName(QStringLiteral("VSTKeywords"));
    setModel(&model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);

    const auto remember = [this](const QModelIndex &index, bool expanded) {
        TKeywordRow *row = TKeywordItemModel::RowOf(index);
        if (row && row->Expanded() != expanded)
            m_model.Tree().SetExpanded(row, expanded);
    };
    connect(this, &QTreeView::expanded, this,
            [remember](const QModelIndex &index) { remember(index, true); });
    connect(this, &QTreeView::collapsed, this,
            [remember](const QModelIndex &index) { remember(index, false); });
    connect(&model, &QAbstractItemModel::modelReset, this,
            [this] { FollowExpandedStates(QModelIndex(), 0, m_model.rowCount() - 1); });
    connect(&model, &QAbstractItemModel::rowsInserted, this, &TKeywordView::FollowExpandedStates);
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
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (index.isValid())
        scrollTo(index, hint);
}

bool TKeywordView::DropSelection(TKeywordRow *target, TKeywordDrop place, bool copy)
{
    std::vector<TKeywordRow *> selected;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        selected.push_back(TKeywordItemModel::RowOf(index));
    TKeywordTree &tree = m_model.Tree();
    const std::vector<TKeywordRow *> rows = TopmostKeywords(tree, selected);
    const std::vector<TKeywordRow *> arrived = copy ? CopyKeywordsTo(tree, rows, target, place)
                                                    : MoveKeywordsTo(tree, rows, target, place);
    if (arrived.empty())
        return false;
    selectionModel()->clearSelection();
    for (TKeywordRow *row : arrived)
        selectionModel()->select(m_model.IndexOf(row), QItemSelectionModel::Select);
    selectionModel()->setCurrentIndex(m_model.IndexOf(arrived.back()),
                                      QItemSelectionModel::NoUpdate);
    scrollTo(m_model.IndexOf(arrived.back()));
    emit KeywordsDropped();
    return true;
}

void TKeywordView::startDrag(Qt::DropActions supportedActions)
{
    // The drop moves or copies the keywords itself; unlike an ordinary item
    // view, nothing is removed here once the drag ends.
    std::vector<TKeywordRow *> selected;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        selected.push_back(TKeywordItemModel::RowOf(index));
    if (TopmostKeywords(m_model.Tree(), selected).empty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(m_model.mimeData(selectedIndexes()));
    drag->exec(supportedActions, Qt::MoveAction);
}

TKeywordView::TDropPlace TKeywordView::DropPlaceAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    TKeywordRow *row = TKeywordItemModel::RowOf(index);
    if (!row)
        return {};
    switch (DropBandAt(visualRect(index), position.y())) {
    case TDropBand::Above:
        return {row, TKeywordDrop::Before};
    case TDropBand::Below:
        return {row, TKeywordDrop::After};
    case TDropBand::On:
        break;
    }
    return {row, TKeywordDrop::Into};
}

bool TKeywordView::CopiesOnDrop(const QDropEvent *event)
{
    if (event->modifiers() == Qt::NoModifier)
        return false;
    if (event->modifiers() == Qt::ControlModifier)
        return true;
    return event->proposedAction() == Qt::CopyAction;
}

bool TKeywordView::AcceptsDrop(const QDropEvent *event) const
{
    if (event->source() != this || !event->mimeData()->hasFormat(TKeywordItemModel::MimeType()))
        return false;
    const TDropPlace place = DropPlaceAt(event->position().toPoint());
    return CanDropKeywords(m_model.Tree(), place.target, place.place);
}

void TKeywordView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void TKeywordView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base view draws the indicator and scrolls; whether and how the
    // keywords may go is decided here.
    QTreeView::dragMoveEvent(event);
    if (AcceptsDrop(event)) {
        event->setDropAction(CopiesOnDrop(event) ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TKeywordView::dropEvent(QDropEvent *event)
{
    const TDropPlace place = DropPlaceAt(event->position().toPoint());
    const bool copy = CopiesOnDrop(event);
    const bool accepted = AcceptsDrop(event);
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (accepted && DropSelection(place.target, place.place, copy)) {
        event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

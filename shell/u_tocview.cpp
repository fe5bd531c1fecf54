#include "shell/u_tocview.h"

#include "shell/u_dropband.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

TTocView::TTocView(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("VSTTable"));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // F2 edits; the delayed edit a second click on the focused row would
    // start is refused, and a double click opens or closes the row.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setExpandsOnDoubleClick(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TTocView::CancelEditing()
{
    if (!IsEditing())
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void TTocView::startDrag(Qt::DropActions supportedActions)
{
    // The drop itself moves or copies the rows; unlike an ordinary item
    // view, nothing is removed here once the drag ends.
    QMimeData *data = model()->mimeData(selectedIndexes());
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QModelIndex current = currentIndex();
    if (current.isValid())
        drag->setPixmap(model()
                            ->data(current, Qt::DecorationRole)
                            .value<QIcon>()
                            .pixmap(iconSize().isValid() ? iconSize() : QSize(16, 16)));
    drag->exec(supportedActions, Qt::MoveAction);
}

Qt::DropAction TTocView::DropActionFor(const QDropEvent *event)
{
    return event->modifiers() == Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
}

TTocView::TDropPlace TTocView::DropPlaceAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return {-1, QModelIndex()};
    switch (DropBandAt(visualRect(index), position.y())) {
    case TDropBand::Above:
        return {index.row(), index.parent()};
    case TDropBand::Below:
        return {index.row() + 1, index.parent()};
    case TDropBand::On:
        break;
    }
    return {-1, index};
}

bool TTocView::AcceptsDrop(QDropEvent *event) const
{
    if (event->source() != this)
        return false;
    const TDropPlace place = DropPlaceAt(event->position().toPoint());
    return model()->canDropMimeData(event->mimeData(), DropActionFor(event), place.row, 0,
                                    place.parent);
}

void TTocView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void TTocView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base view draws the indicator and scrolls; whether and how the
    // rows may go is decided here.
    QTreeView::dragMoveEvent(event);
    if (AcceptsDrop(event)) {
        event->setDropAction(DropActionFor(event));
        event->accept();
    } else {
        event->ignore();
    }
}

void TTocView::dropEvent(QDropEvent *event)
{
    const TDropPlace place = DropPlaceAt(event->position().toPoint());
    const Qt::DropAction action = DropActionFor(event);
    const bool accepted = AcceptsDrop(event);
    // The drag is over before the rows arrive, so the view can open their
    // new parent to show them.
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (accepted && model()->dropMimeData(event->mimeData(), action, place.row, 0, place.parent)) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

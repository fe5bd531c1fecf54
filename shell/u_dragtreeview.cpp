/*
 * Keeps drags inside this view. dragEnterEvent ignores drags from any other source, and
 * AcceptsDrop asks the subclass's CanDrop with the action DropActionFor chooses. startDrag builds
 * the drag from the model's mime data for the selection. dragMoveEvent lets the base view draw the
 * indicator and scroll, then decides acceptance itself. dropEvent ends the drag state and hands
 * the drop to the subclass's Drop; the base view's insertion into the model is not used.
 */
#include "shell/u_dragtreeview.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMimeData>

TDragTreeView::TDragTreeView(QWidget *parent) : QTreeView(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

TDragTreeView::TDropBand TDragTreeView::DropBandAt(const QModelIndex &index,
                                                   const QPoint &position) const
{
    const QRect rect = visualRect(index);
    // The band height is a fifth and a half of the row, from 2 to 12 pixels. Example: a row 22
    // high with its top at 100 has its bottom at 121 and a margin of 4. Then y 103 is Above, y 118
    // is Below and y 110 is On.
    const int margin = qBound(2, qRound(qreal(rect.height()) / 5.5), 12);
    if (position.y() - rect.top() < margin)
        return TDropBand::Above;
    if (rect.bottom() - position.y() < margin)
        return TDropBand::Below;
    return TDropBand::On;
}

Qt::DropAction TDragTreeView::DropActionFor(const QDropEvent *event) const
{
    // Only Ctrl alone copies; Ctrl with Shift, for example, moves.
    return event->modifiers() == Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
}

void TDragTreeView::startDrag(Qt::DropActions supportedActions)
{
    // When the model gives no mime data, no drag starts.
    QMimeData *data = model()->mimeData(selectedIndexes());
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QModelIndex current = currentIndex();
    // The picture is the current row's icon at the view's icon size, or 16 by 16 when that size is
    // unset.
    if (current.isValid())
        drag->setPixmap(model()
                            ->data(current, Qt::DecorationRole)
                            .value<QIcon>()
                            .pixmap(iconSize().isValid() ? iconSize() : QSize(16, 16)));
    drag->exec(supportedActions, Qt::MoveAction);
}

bool TDragTreeView::AcceptsDrop(const QDropEvent *event) const
{
    return event->source() == this && CanDrop(event, DropActionFor(event));
}

void TDragTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void TDragTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base call comes first so the indicator and autoscroll follow the cursor; its accept or
    // ignore is then replaced.
    QTreeView::dragMoveEvent(event);
    if (AcceptsDrop(event)) {
        event->setDropAction(DropActionFor(event));
        event->accept();
    } else {
        event->ignore();
    }
}

void TDragTreeView::dropEvent(QDropEvent *event)
{
    // Action and acceptance are read while the drag state still holds, before it is reset below.
    const Qt::DropAction action = DropActionFor(event);
    const bool accepted = AcceptsDrop(event);
    // The drag is over before the rows arrive, so the view can open their
    // new parent to show them.
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (accepted && Drop(event, action)) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

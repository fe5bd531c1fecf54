/*
 * Sets up the table-of-contents tree view and turns a drop position into a place the item model
 * understands. DropPlaceAt maps the point to a row and to a band of that row, and CanDrop and Drop
 * hand that same place to the model's canDropMimeData and dropMimeData, so the check and the drop
 * always agree on where the rows go.
 */
#include "shell/u_tocview.h"

#include <QDropEvent>

TTocView::TTocView(QWidget *parent) : TDragTreeView(parent)
{
    setObjectName(QStringLiteral("VSTTable"));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // F2 edits; the delayed edit a second click on the focused row would
    // start is refused, and a double click opens or closes the row.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setExpandsOnDoubleClick(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TTocView::CancelEditing()
{
    if (!IsEditing())
        return;
    // The editor sits on the current index; RevertModelCache closes it without writing the typed
    // text to the model.
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

TTocView::TDropPlace TTocView::DropPlaceAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    // Empty space below the rows hits no index, which gives row -1 under an invalid parent.
    if (!index.isValid())
        return {-1, QModelIndex()};
    switch (DropBandAt(index, position)) {
    case TDropBand::Above:
        return {index.row(), index.parent()};
    case TDropBand::Below:
        return {index.row() + 1, index.parent()};
    case TDropBand::On:
        break;
    }
    // On the middle band the rows go into the hit row, so the row is -1 and the hit row is the
    // parent. Example: a drop on the upper band of row 2 gives {2, parent}, on its lower band {3,
    // parent}.
    return {-1, index};
}

bool TTocView::CanDrop(const QDropEvent *event, Qt::DropAction action) const
{
    const TDropPlace place = DropPlaceAt(event->position().toPoint());
    return model()->canDropMimeData(event->mimeData(), action, place.row, 0, place.parent);
}

bool TTocView::Drop(const QDropEvent *event, Qt::DropAction action)
{
    const TDropPlace place = DropPlaceAt(event->position().toPoint());
    return model()->dropMimeData(event->mimeData(), action, place.row, 0, place.parent);
}

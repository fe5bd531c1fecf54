// The tree view of the table of contents (VSTTable). It edits captions in
// place only when asked (F2 or the rename command, never by a second click),
// expands a row on a double click, and drags rows within itself: dropped on
// the upper part of a row they go before it, on its middle into it, on its
// lower part after it; with Ctrl alone they are copied, otherwise moved.
#pragma once

#include "shell/u_dragtreeview.h"

class TTocView : public TDragTreeView
{
    Q_OBJECT

public:
    explicit TTocView(QWidget *parent = nullptr);

    // True while a caption is being edited in place.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // Ends the caption editing in progress, if any, dropping what was typed.
    void CancelEditing();

protected:
    bool CanDrop(const QDropEvent *event, Qt::DropAction action) const override;
    bool Drop(const QDropEvent *event, Qt::DropAction action) override;

private:
    // Where a drop at Position goes, as the model counts it: the row before
    // which the rows go among Parent's children, or -1 for into Parent.
    struct TDropPlace
    {
        int row = -1;
        QModelIndex parent;
    };
    TDropPlace DropPlaceAt(const QPoint &position) const;
};

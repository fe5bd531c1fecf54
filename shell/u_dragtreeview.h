// A tree view whose rows are dragged within the view alone. Dropped on the
// upper part of a row they go before it, on its middle into it, on its lower
// part after it (the bands of the drop indicator Qt's item views draw). The
// base view draws the indicator and scrolls; whether the rows may go to a
// place, and the drop itself, which moves or copies them, are the subclass's.
// Unlike an ordinary item view, nothing is removed once a drag ends.
#pragma once

#include <QTreeView>

class TDragTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit TDragTreeView(QWidget *parent = nullptr);

protected:
    enum class TDropBand { Above, On, Below };
    // Where a drop at Position lands on the row under it (Index), if any.
    TDropBand DropBandAt(const QModelIndex &index, const QPoint &position) const;

    // True when the rows of a drag from this view may go where Event is.
    virtual bool CanDrop(const QDropEvent *event, Qt::DropAction action) const = 0;
    // Moves (MoveAction) or copies the dragged rows to where Event is; true
    // when they went.
    virtual bool Drop(const QDropEvent *event, Qt::DropAction action) = 0;
    // What a drop does: with Ctrl alone a copy, otherwise a move.
    virtual Qt::DropAction DropActionFor(const QDropEvent *event) const;

    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool AcceptsDrop(const QDropEvent *event) const;
};

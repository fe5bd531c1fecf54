// The tree view of the keyword panel (VSTKeywords). Keywords are renamed in
// place (F2, or a click on the selected keyword) and dragged within the view
// alone: dropped on the upper part of a row they go before it, on its middle
// into it, on its lower part after it; beside the head row only into it.
// Without a modifier key they move, with Ctrl they are copied. The view opens
// and closes rows as the tree says and tells the tree when the author does.
#pragma once

#include "model/u_keywordedits.h"
#include "shell/u_dragtreeview.h"

class TKeywordItemModel;

class TKeywordView : public TDragTreeView
{
    Q_OBJECT

public:
    TKeywordView(TKeywordItemModel &model, QWidget *parent = nullptr);

    TKeywordItemModel &KeywordModel() const { return m_model; }
    // The row with the focus; none when no row has it.
    TKeywordRow *FocusedRow() const;
    // Makes Row the only selected row and the focused one, and scrolls to it.
    void FocusRow(TKeywordRow *row, QAbstractItemView::ScrollHint hint = EnsureVisible);
    // Moves (or copies) the selected keywords to the place and selects those
    // that arrived; false when nothing moved.
    bool DropSelection(TKeywordRow *target, TKeywordDrop place, bool copy);

signals:
    // Keywords were moved or copied by a drop.
    void KeywordsDropped();

protected:
    bool CanDrop(const QDropEvent *event, Qt::DropAction action) const override;
    bool Drop(const QDropEvent *event, Qt::DropAction action) override;
    // No modifier moves, Ctrl copies; other keys do what the drag reports.
    Qt::DropAction DropActionFor(const QDropEvent *event) const override;

private:
    struct TDropPlace
    {
        TKeywordRow *target = nullptr;
        TKeywordDrop place = TKeywordDrop::Into;
    };
    TDropPlace DropPlaceAt(const QPoint &position) const;
    // Opens or closes the view's rows from First to Last below Parent, and
    // their subtrees, as the tree says.
    void FollowExpandedStates(const QModelIndex &parent, int first, int last);

    TKeywordItemModel &m_model;
};

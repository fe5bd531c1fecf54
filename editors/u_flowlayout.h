// A layout that places its items left to right and starts a new line when
// the next item does not fit, as text wraps: a bar of fields that stays whole
// however narrow the window gets.
#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

class TFlowLayout : public QLayout
{
public:
    explicit TFlowLayout(QWidget *parent = nullptr, int spacing = 6);
    ~TFlowLayout() override;

    // Keeps Items together on one line (a label and its field).
    void AddGroup(std::initializer_list<QWidget *> items);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the items out in Rect (only measures when Apply is false) and
    // returns the height used.
    int Arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    // Where each group starts: items of a group wrap together.
    QList<int> m_groupStarts;
};

// A widget laid out by a TFlowLayout that asks to be as high as its lines
// need at its current width, for containers (a toolbar) that only ask for
// size hints.
class TFlowPanel : public QWidget
{
public:
    explicit TFlowPanel(QWidget *parent = nullptr);

    TFlowLayout &Layout() const { return *m_layout; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TFlowLayout *m_layout;
};

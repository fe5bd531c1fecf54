/*
 * Lays widgets out in rows that wrap like text, keeping each group of widgets on one line, and
 * measures how high those rows are at a given width. The items and the index where each group
 * begins are kept side by side: AddGroup and addItem append to both, and takeAt shifts the starts
 * back. Arrange both measures and places, so heightForWidth, minimumSize and setGeometry all
 * follow the same wrapping rule. TFlowPanel hosts the layout and turns its height-for-width into
 * plain size hints.
 */
#include "editors/u_flowlayout.h"

#include <QResizeEvent>
#include <QWidget>
#include <QWidgetItem>

TFlowLayout::TFlowLayout(QWidget *parent, int spacing) : QLayout(parent)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout()
{
    // The layout owns its items, both the QWidgetItems made in AddGroup and the items passed to
    // addItem.
    qDeleteAll(m_items);
}

void TFlowLayout::AddGroup(std::initializer_list<QWidget *> items)
{
    // The group begins at the current item count, so with three items already held the new group
    // starts at index 3.
    m_groupStarts.append(int(m_items.size()));
    for (QWidget *widget : items) {
        addChildWidget(widget);
        m_items.append(new QWidgetItem(widget));
    }
    invalidate();
}

void TFlowLayout::addItem(QLayoutItem *item)
{
    // An item added this way, as QLayout's addWidget does, forms a group of its own.
    m_groupStarts.append(int(m_items.size()));
    m_items.append(item);
}

int TFlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *TFlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *TFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // The groups after the item start one earlier; a group left empty goes.
    for (int &start : m_groupStarts)
        if (start > index)
            --start;
    QLayoutItem *item = m_items.takeAt(index);
    // With starts [0, 2, 3] over four items, taking item 2 shifts the starts to [0, 2, 2]; the
    // second group then ends where the third begins, at 2, so it is empty and removed, leaving [0,
    // 2]. Walking from the back keeps a removal from shifting the groups not yet checked.
    for (qsizetype group = m_groupStarts.size() - 1; group >= 0; --group) {
        const int end =
            group + 1 < m_groupStarts.size() ? m_groupStarts[group + 1] : int(m_items.size());
        if (m_groupStarts[group] >= end)
            m_groupStarts.removeAt(group);
    }
    return item;
}

Qt::Orientations TFlowLayout::expandingDirections() const
{
    return {};
}

bool TFlowLayout::hasHeightForWidth() const
{
    return true;
}

int TFlowLayout::heightForWidth(int width) const
{
    // Measures only, from a zero-height rectangle; the result includes both margins.
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
    // As narrow as the widest group, as high as the current width needs.
    QSize size;
    for (qsizetype group = 0; group < m_groupStarts.size(); ++group) {
        const int end =
            group + 1 < m_groupStarts.size() ? m_groupStarts[group + 1] : int(m_items.size());
        int width = 0;
        for (int i = m_groupStarts[group]; i < end; ++i)
            width += m_items[i]->sizeHint().width() + (i > m_groupStarts[group] ? spacing() : 0);
        size.setWidth(std::max(size.width(), width));
    }
    const QMargins margins = contentsMargins();
    size += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    // Before the layout has a width, the height is measured as if nothing wraps.
    size.setHeight(geometry().width() > 0 ? heightForWidth(geometry().width())
                                          : Arrange(QRect(0, 0, QWIDGETSIZE_MAX, 0), false));
    return size;
}

QSize TFlowLayout::sizeHint() const
{
    return minimumSize();
}

void TFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (qsizetype group = 0; group < m_groupStarts.size(); ++group) {
        const int begin = m_groupStarts[group];
        const int end =
            group + 1 < m_groupStarts.size() ? m_groupStarts[group + 1] : int(m_items.size());
        int groupWidth = 0;
        int groupHeight = 0;
        for (int i = begin; i < end; ++i) {
            const QSize hint = m_items[i]->sizeHint();
            groupWidth += hint.width() + (i > begin ? spacing() : 0);
            groupHeight = std::max(groupHeight, hint.height());
        }
        // A group wraps only when the line already holds something, so a group wider than the area
        // still gets a line of its own and runs past the right edge. With the area spanning 0 to
        // 99 and x at 70, a 40-wide group gives 110 > 100 and moves down.
        if (x > area.x() && x + groupWidth > area.right() + 1) {
            x = area.x();
            y += lineHeight + spacing();
            lineHeight = 0;
        }
        lineHeight = std::max(lineHeight, groupHeight);
        for (int i = begin; i < end; ++i) {
            const QSize hint = m_items[i]->sizeHint();
            // Each item is centred vertically on its group's tallest item.
            if (apply)
                m_items[i]->setGeometry(
                    QRect(QPoint(x, y + (groupHeight - hint.height()) / 2), hint));
            x += hint.width() + spacing();
        }
        // Together with the spacing added after the group's last item, this puts two spacings
        // between groups but one between the items of a group.
        x += spacing();
    }
    // y was counted from the rectangle's top including the top margin, so the result covers both
    // margins.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}

TFlowPanel::TFlowPanel(QWidget *parent) : QWidget(parent), m_layout(new TFlowLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize TFlowPanel::sizeHint() const
{
    return minimumSizeHint();
}

QSize TFlowPanel::minimumSizeHint() const
{
    const QSize least = m_layout->minimumSize();
    // A panel narrower than its widest group is measured as if it were that wide.
    const int width = std::max(least.width(), this->width());
    return QSize(least.width(), m_layout->heightForWidth(width));
}

void TFlowPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width may need another number of lines.
    if (m_layout->heightForWidth(width()) != height())
        updateGeometry();
}

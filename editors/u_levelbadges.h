// How the project editor's level list draws a row: a small coloured badge
// ("DEFAULT" on the first row, "LEVEL n" on the others) followed by the
// level's name, on the highlight colour when the row is selected.
#pragma once

#include <QStyledItemDelegate>

// The level number a row of the list carries.
inline constexpr int LevelRole = Qt::UserRole;

class TLevelBadgeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The badge's text for the row.
    static QString BadgeText(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

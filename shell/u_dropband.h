// Where a drop lands on a row of a tree view: on the upper band of the row,
// before it; on its lower band, after it; in between, into it. The bands are
// those of the drop indicator Qt's item views draw.
#pragma once

#include <QRect>
#include <QtGlobal>

enum class TDropBand { Above, On, Below };

inline TDropBand DropBandAt(const QRect &row, int y)
{
    const int margin = qBound(2, qRound(qreal(row.height()) / 5.5), 12);
    if (y - row.top() < margin)
        return TDropBand::Above;
    if (row.bottom() - y < margin)
        return TDropBand::Below;
    return TDropBand::On;
}

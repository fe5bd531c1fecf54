/*
 * Draws a grid of square cells and tracks the top-left block of cells the mouse covers. Mouse
 * moves and the release both go through Point, which computes the chosen size and grows the grid;
 * the release emits TableChosen only when something is chosen. Leaving the widget clears the
 * choice but keeps the grown grid, and only Reset shrinks it back to 5 rows by 6 columns.
 */
#include "editors/u_tablegrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Cells sit 18 pixels apart but CellRect draws them 16 wide, leaving a 2-pixel gap between
// neighbours.
constexpr int Cell = 18;
constexpr int Margin = 4;
constexpr int CaptionHeight = 20;
constexpr int FirstRows = 5;
constexpr int FirstColumns = 6;
constexpr int MostRows = 15;
constexpr int MostColumns = 20;

} // namespace

TTableSizeGrid::TTableSizeGrid(QWidget *parent)
    : QWidget(parent), m_rows(FirstRows), m_columns(FirstColumns)
{
    setObjectName(QStringLiteral("TableSizeGrid"));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void TTableSizeGrid::Reset()
{
    m_rows = FirstRows;
    m_columns = FirstColumns;
    m_chosen = QSize();
    updateGeometry();
    adjustSize();
    update();
}

QSize TTableSizeGrid::sizeHint() const
{
    // Margins on both sides plus room for the caption: 6 columns by 5 rows gives 8 + 108 = 116 by
    // 8 + 90 + 20 = 118 pixels.
    return QSize(2 * Margin + m_columns * Cell, 2 * Margin + m_rows * Cell + CaptionHeight);
}

QRect TTableSizeGrid::CellRect(int row, int column) const
{
    return QRect(Margin + column * Cell, Margin + row * Cell, Cell - 2, Cell - 2);
}

void TTableSizeGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colors = palette();
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const bool chosen = row < m_chosen.height() && column < m_chosen.width();
            painter.setPen(chosen ? colors.color(QPalette::Highlight)
                                  : colors.color(QPalette::Mid));
            painter.setBrush(chosen ? colors.color(QPalette::Highlight).lighter(170)
                                    : colors.color(QPalette::Base));
            painter.drawRect(CellRect(row, column));
        }
    }
    painter.setPen(colors.color(QPalette::WindowText));
    const QString caption =
        m_chosen.isEmpty()
            ? QStringLiteral("Insert Table")
            : QStringLiteral("%1 x %2 Table").arg(m_chosen.height()).arg(m_chosen.width());
    painter.drawText(QRect(0, height() - CaptionHeight - Margin / 2, width(), CaptionHeight),
                     Qt::AlignCenter, caption);
}

void TTableSizeGrid::Point(const QPoint &at)
{
    // Cells count from 1 so that the number equals the size chosen: x = 40 gives (40 - 4) / 18 + 1
    // = 3 columns. Integer division rounds toward zero, so x = 1 also gives column 1; the Margin
    // tests below reject such points.
    const int column = (at.x() - Margin) / Cell + 1;
    const int row = (at.y() - Margin) / Cell + 1;
    QSize chosen;
    if (at.x() >= Margin && at.y() >= Margin && column <= m_columns && row <= m_rows)
        chosen = QSize(column, row);
    // The grid grows a cell beyond the one pointed at.
    const int rows = std::clamp(std::max(m_rows, chosen.height() + 1), FirstRows, MostRows);
    const int columns =
        std::clamp(std::max(m_columns, chosen.width() + 1), FirstColumns, MostColumns);
    if (rows != m_rows || columns != m_columns) {
        m_rows = rows;
        m_columns = columns;
        updateGeometry();
        resize(sizeHint());
        // When the grid sits inside a popup window, that window is resized as well so that it fits
        // the grid's new size.
        if (QWidget *popup = window(); popup != this)
            popup->adjustSize();
    }
    if (chosen != m_chosen) {
        m_chosen = chosen;
        update();
    }
}

void TTableSizeGrid::mouseMoveEvent(QMouseEvent *event)
{
    Point(event->position().toPoint());
}

void TTableSizeGrid::mouseReleaseEvent(QMouseEvent *event)
{
    Point(event->position().toPoint());
    if (m_chosen.isEmpty())
        return;
    const QSize chosen = m_chosen;
    emit TableChosen(chosen.height(), chosen.width());
}

void TTableSizeGrid::leaveEvent(QEvent *)
{
    m_chosen = QSize();
    update();
}

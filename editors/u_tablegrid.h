// The table-size grid under the Insert Table button: the author points at
// the size of the table (rows by columns) and clicks. It grows as the mouse
// reaches its edge, up to 20 by 15 cells.
#pragma once

#include <QWidget>

class TTableSizeGrid : public QWidget
{
    Q_OBJECT

public:
    explicit TTableSizeGrid(QWidget *parent = nullptr);

    // The size pointed at; 0 by 0 when none.
    QSize Chosen() const { return m_chosen; }
    // Back to the first size, nothing pointed at.
    void Reset();
    QSize sizeHint() const override;

signals:
    // Rows by Columns was clicked.
    void TableChosen(int rows, int columns);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect CellRect(int row, int column) const;
    void Point(const QPoint &at);

    int m_rows;
    int m_columns;
    QSize m_chosen; // width: columns, height: rows
};

// The box in which the author picks the part of a page to change: a sketch
// of a page with its header, content and footer areas. The area under the
// mouse and the chosen one are drawn solid, the others faded.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

enum class TPageArea { None, Header, Content, Footer };

class TPageAreasBox : public QWidget
{
    Q_OBJECT

public:
    explicit TPageAreasBox(QWidget *parent = nullptr);

    TPageArea HotArea() const { return m_hot; }
    TPageArea SelectedArea() const { return m_selected; }
    // The area at Point of the box; None outside the three areas.
    TPageArea AreaAt(const QPoint &point) const;
    QRect AreaRect(TPageArea area) const;
    // The box as it is drawn now.
    const QImage &Picture() const { return m_picture; }

    QSize sizeHint() const override { return {220, 260}; }

signals:
    // A click chose Area.
    void AreaSelected(TPageArea area);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SetHotArea(TPageArea area);
    void Redraw();

    QRect m_header, m_content, m_footer;
    TPageArea m_hot = TPageArea::None;
    TPageArea m_selected = TPageArea::None;
    QImage m_picture;
};

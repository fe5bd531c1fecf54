/*
 * Shows a sketch of a page split into a header band, a content area and a footer band, and lets a
 * click choose one of them. resizeEvent lays the three rectangles out from the widget's size and
 * Redraw paints the whole sketch into m_picture, which paintEvent only copies to the screen. Mouse
 * moves and leaving the widget change the hot area, a press changes the chosen one, and each
 * change repaints the picture. Until the first resize all three rectangles are empty, so nothing
 * is hit or drawn.
 */
#include "editors/u_pageareas.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The areas' colours as alpha, red, green, blue.
constexpr QRgb HeaderFill = 0xFF99BBAA;
constexpr QRgb ContentFill = 0xFF99AABB;
constexpr QRgb FooterFill = 0xFFBBAA99;
// An area that is neither hot nor chosen shows faded.
constexpr int FadedAlpha = 100;
constexpr int Margin = 10;
constexpr int BandHeight = 40;

QString AreaName(TPageArea area)
{
    switch (area) {
    case TPageArea::Header:
        return QStringLiteral("Header");
    case TPageArea::Content:
        return QStringLiteral("Content");
    case TPageArea::Footer:
        return QStringLiteral("Footer");
    case TPageArea::None:
        break;
    }
    return {};
}

} // namespace

TPageAreasBox::TPageAreasBox(QWidget *parent) : QWidget(parent)
{
    // Mouse tracking delivers moves without a pressed button, so the hot area follows the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(120, 160);
}

TPageArea TPageAreasBox::AreaAt(const QPoint &point) const
{
    for (TPageArea area : {TPageArea::Header, TPageArea::Content, TPageArea::Footer})
        if (AreaRect(area).contains(point))
            return area;
    return TPageArea::None;
}

QRect TPageAreasBox::AreaRect(TPageArea area) const
{
    switch (area) {
    case TPageArea::Header:
        return m_header;
    case TPageArea::Content:
        return m_content;
    case TPageArea::Footer:
        return m_footer;
    case TPageArea::None:
        break;
    }
    return {};
}

void TPageAreasBox::resizeEvent(QResizeEvent *)
{
    // Corners as the drawing gives them: right and bottom are exclusive.
    const int w = width(), h = height();
    // At the sizeHint of 220 by 260 this gives header (10,10)-(209,49), footer (10,210)-(209,249)
    // and content (10,60)-(209,199); at the least height of 160 the content still keeps rows 60 to
    // 99.
    m_header = QRect(QPoint(Margin, Margin), QPoint(w - Margin - 1, Margin + BandHeight - 1));
    m_footer =
        QRect(QPoint(Margin, h - Margin - BandHeight), QPoint(w - Margin - 1, h - Margin - 1));
    m_content = QRect(QPoint(Margin, m_header.bottom() + 1 + Margin),
                      QPoint(w - Margin - 1, m_footer.top() - Margin - 1));
    Redraw();
}

void TPageAreasBox::Redraw()
{
    // The picture is rebuilt at the current size on every call, so a resize and a state change
    // both repaint it whole.
    m_picture = QImage(size(), QImage::Format_ARGB32);
    m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_picture.rect().adjusted(0, 0, -1, -1));

    QFont font = p.font();
    font.setPointSize(18);
    p.setFont(font);
    const std::pair<TPageArea, QRgb> areas[] = {
        {TPageArea::Header, HeaderFill},
        {TPageArea::Content, ContentFill},
        {TPageArea::Footer, FooterFill},
    };
    for (const auto &[area, fill] : areas) {
        const QRect rect = AreaRect(area);
        if (rect.isEmpty())
            continue;
        // Both fill and frame of an area that is neither hot nor chosen get FadedAlpha.
        const bool solid = area == m_hot || area == m_selected;
        QColor fillColor = QColor::fromRgba(fill);
        QColor frameColor(Qt::black);
        if (!solid) {
            fillColor.setAlpha(FadedAlpha);
            frameColor.setAlpha(FadedAlpha);
        }
        p.fillRect(rect, fillColor);
        p.setPen(frameColor);
        p.drawRect(rect.adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        p.drawText(rect, Qt::AlignCenter, AreaName(area));
    }
    update();
}

void TPageAreasBox::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, m_picture);
}

void TPageAreasBox::SetHotArea(TPageArea area)
{
    // Moves within the same area cost no redraw.
    if (area == m_hot)
        return;
    m_hot = area;
    Redraw();
}

void TPageAreasBox::mouseMoveEvent(QMouseEvent *event)
{
    SetHotArea(AreaAt(event->position().toPoint()));
}

void TPageAreasBox::leaveEvent(QEvent *)
{
    SetHotArea(TPageArea::None);
}

void TPageAreasBox::mousePressEvent(QMouseEvent *event)
{
    const TPageArea area = AreaAt(event->position().toPoint());
    // A click outside the three areas keeps the earlier choice and emits nothing.
    if (area == TPageArea::None)
        return;
    m_selected = area;
    Redraw();
    emit AreaSelected(area);
}

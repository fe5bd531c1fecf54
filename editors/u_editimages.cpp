#include "editors/u_editimages.h"

#include "shell/u_iconkit.h"

#include <QPainter>
#include <QPolygonF>

#include <array>

namespace {

using namespace IconKit;

constexpr int EditImageCount = int(TEditImage::Keywords) + 1;

// A page with its lines struck through by nothing: an empty page with a
// dashed outline, the sign of a topic without text.
void EmptyPage(QPainter &p)
{
    QPen dashed = Pen(PaperEdge, 0.9);
    dashed.setDashPattern({2, 1.5});
    p.setPen(dashed);
    p.setBrush(QColor(0xfa, 0xfa, 0xfa));
    p.drawPolygon(QPolygonF{{3.5, 1.5}, {10, 1.5}, {13.5, 5}, {13.5, 14.5}, {3.5, 14.5}});
    p.setPen(Pen(PaperEdge, 0.9));
    p.drawPolyline(QPolygonF{{10, 1.5}, {10, 5}, {13.5, 5}});
}

void KeyTag(QPainter &p)
{
    p.setPen(Pen(Gold.dark));
    p.setBrush(Gold.fill);
    p.drawPolygon(QPolygonF{{1.5, 8}, {6, 3.5}, {14.5, 3.5}, {14.5, 12.5}, {6, 12.5}});
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5.5, 8), 1.2, 1.2);
    p.setPen(Pen(Gold.dark, 1));
    p.drawLine(QPointF(8.5, 6.5), QPointF(12.5, 6.5));
    p.drawLine(QPointF(8.5, 9.5), QPointF(11.5, 9.5));
}

const TDrawing &Drawing(TEditImage image)
{
    static const std::array<TDrawing, EditImageCount> drawings{
        EmptyPage,
        KeyTag,
    };
    return drawings[size_t(image)];
}

} // namespace

QIcon EditImage(TEditImage image)
{
    static const QList<QIcon> images = [] {
        QList<QIcon> list;
        for (int i = 0; i < EditImageCount; ++i)
            list << Render(Drawing(TEditImage(i)));
        return list;
    }();
    return images[int(image)];
}

/*
 * Draws every program picture with QPainter into a square of Box units, then scales it to pixel
 * sizes. IconKit holds the shared palette tints, pens and shape helpers, which Drawings and
 * CommandDrawing combine into per-picture drawings. Render turns one drawing into a QIcon with
 * normal and Faded disabled pixmaps at each size in PixmapSizes. TocImage and CommandImage build
 * their icon lists once, on first call, from those tables. The two table orders are binding:
 * Drawings follows the ImageIndex numbering of the palette, and CommandDrawing follows the
 * TCommandImage enumerators.
 */
#include "shell/u_images.h"

#include "shell/u_iconkit.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

#include <array>
#include <functional>

namespace IconKit {

// Each picture is rendered at every one of these pixel sizes, so QIcon can pick an exact size
// instead of scaling one bitmap.
const int PixmapSizes[] = {16, 20, 24, 32, 48};

const TTint Blue{QColor(0x3c, 0x78, 0xd8), QColor(0x1f, 0x4e, 0x9c), QColor(0xb4, 0xcf, 0xf5)};
const TTint Red{QColor(0xd9, 0x45, 0x3b), QColor(0x8e, 0x22, 0x19), QColor(0xf5, 0xbd, 0xb8)};
const TTint Green{QColor(0x3f, 0xa3, 0x4d), QColor(0x1f, 0x6b, 0x2a), QColor(0xbf, 0xe8, 0xc5)};
const TTint Orange{QColor(0xf0, 0x9a, 0x2a), QColor(0xa8, 0x60, 0x10), QColor(0xfb, 0xdd, 0xa8)};
const TTint Purple{QColor(0x8e, 0x5c, 0xc2), QColor(0x57, 0x31, 0x7f), QColor(0xdc, 0xc8, 0xf0)};
const TTint Teal{QColor(0x2a, 0x9d, 0x9d), QColor(0x16, 0x60, 0x5f), QColor(0xb8, 0xe6, 0xe6)};
const TTint Gold{QColor(0xf6, 0xcd, 0x4a), QColor(0xa8, 0x80, 0x10), QColor(0xff, 0xec, 0xa8)};
const TTint Grey{QColor(0x9a, 0xa0, 0xa8), QColor(0x5a, 0x60, 0x68), QColor(0xe4, 0xe7, 0xeb)};
const QColor PaperEdge(0x6e, 0x6e, 0x6e);
const QColor TextLine(0x9d, 0xb4, 0xd6);
const QPointF BadgeCentre(11.5, 11.5);

// Round caps and joins keep thin strokes from showing square ends when scaled down.
QPen Pen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Text drawn as an outline, centred on Centre, so it scales like the shapes.
void Glyph(QPainter &p, const QString &text, QPointF centre, qreal height, const QColor &colour)
{
    // The text is laid out large at 64 pixels and then scaled down, so the outline keeps its shape
    // at any final height.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(64);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // Scales the path's box to Height: drawn at Height 8, the glyph's outline is 8 units tall
    // whatever the font's metrics.
    const qreal scale = height / bounds.height();
    p.save();
    // Order matters: the path's box centre is moved to the origin first (the last transform
    // applies first), then scaled, then placed at Centre.
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-bounds.center());
    p.fillPath(path, colour);
    p.restore();
}

void ClosedBook(QPainter &p, const TTint &tint)
{
    // The page edges show to the right of and below the cover.
    p.setPen(Pen(PaperEdge, 0.8));
    // The white page is drawn before the cover, so the cover hides all but its right and lower
    // strip.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 8, 12));
    p.setPen(Pen(tint.dark));
    p.setBrush(tint.fill);
    p.drawRoundedRect(QRectF(2.5, 1.5, 10, 12), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(tint.dark);
    // The dark spine strip along the cover's left edge, then a light label on the cover.
    p.drawRect(QRectF(3, 2, 2, 11));
    p.setBrush(tint.light);
    p.drawRect(QRectF(6.5, 4, 4.5, 2));
}

void OpenBook(QPainter &p, const TTint &tint)
{
    p.setPen(Pen(tint.dark));
    p.setBrush(tint.fill);
    // The cover sits behind and sticks out beyond the two white pages drawn over it.
    p.drawPolygon(QPolygonF{{0.5, 4}, {8, 5.5}, {15.5, 4}, {15.5, 14}, {8, 15.5}, {0.5, 14}});
    p.setPen(Pen(PaperEdge, 0.8));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{{1.5, 2.5}, {8, 4}, {8, 14}, {1.5, 12.5}});
    p.drawPolygon(QPolygonF{{14.5, 2.5}, {8, 4}, {8, 14}, {14.5, 12.5}});
    p.setPen(Pen(TextLine, 0.9));
    // Four text lines on each page, 2 units apart from y 5.5, each sloping 0.8 down towards the
    // spine.
    for (int line = 0; line < 4; ++line) {
        const qreal y = 5.5 + 2 * line;
        p.drawLine(QPointF(3, y), QPointF(6.5, y + 0.8));
        p.drawLine(QPointF(13, y), QPointF(9.5, y + 0.8));
    }
}

void Page(QPainter &p)
{
    p.setPen(Pen(PaperEdge, 0.9));
    p.setBrush(Qt::white);
    // A page with its top right corner cut off; the grey triangle below is the folded corner.
    p.drawPolygon(QPolygonF{{3.5, 1.5}, {10, 1.5}, {13.5, 5}, {13.5, 14.5}, {3.5, 14.5}});
    p.setBrush(QColor(0xdc, 0xdc, 0xdc));
    p.drawPolygon(QPolygonF{{10, 1.5}, {10, 5}, {13.5, 5}});
    p.setPen(Pen(TextLine, 1));
    p.drawLine(QPointF(5.5, 5), QPointF(8, 5));
    // Body lines at y 7.5, 9.5 and 11.5; 13.5 fails the test.
    for (qreal y = 7.5; y < 13; y += 2)
        p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
}

// The disc of a small round sign in the lower right corner, over a page.
void BadgeDisc(QPainter &p, const QColor &fill)
{
    p.setPen(Pen(Qt::white, 1));
    p.setBrush(fill);
    // BadgeCentre sits in the lower right corner; a radius of 4 reaches to 15.5 in both axes.
    p.drawEllipse(BadgeCentre, 4, 4);
}

void Badge(QPainter &p, const QColor &fill, const QString &glyph)
{
    BadgeDisc(p, fill);
    Glyph(p, glyph, BadgeCentre, 4.6, Qt::white);
}

void PageWithBadge(QPainter &p, const QColor &fill, const QString &glyph)
{
    Page(p);
    Badge(p, fill, glyph);
}

void CheckMark(QPainter &p, QPointF origin, qreal scale, const QColor &colour, qreal width)
{
    p.setPen(Pen(colour, width));
    p.setBrush(Qt::NoBrush);
    // Three points scaled about Origin: a short stroke down to the left, then a long one up to the
    // right.
    p.drawPolyline(QPolygonF{origin + QPointF(-3, 0) * scale, origin + QPointF(-1, 2) * scale,
                             origin + QPointF(3, -2.5) * scale});
}

void Cross(QPainter &p, QPointF centre, qreal half, const QColor &colour, qreal width)
{
    p.setPen(Pen(colour, width));
    p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

void Pencil(QPainter &p, QPointF tip, qreal length)
{
    p.save();
    // After the turn by -45 degrees the pencil's x axis runs up and to the right from Tip, with
    // the wooden point at the origin and the red end Length units away.
    p.translate(tip);
    p.rotate(-45);
    p.setPen(Pen(QColor(0x5a, 0x40, 0x10), 0.8));
    p.setBrush(Gold.fill);
    // The body spans 2.5 ... Length - 1.5; the red end fills the last 1.5 units.
    p.drawRect(QRectF(2.5, -1.5, length - 4, 3));
    p.setBrush(Red.fill);
    p.drawRect(QRectF(length - 1.5, -1.5, 1.5, 3));
    p.setBrush(QColor(0xf0, 0xd8, 0xb0));
    p.drawPolygon(QPolygonF{{0, 0}, {2.5, -1.5}, {2.5, 1.5}});
    p.restore();
}

void Folder(QPainter &p, bool open)
{
    p.setPen(Pen(Gold.dark));
    p.setBrush(Gold.fill);
    p.drawPolygon(QPolygonF{{1.5, 3}, {6, 3}, {7.5, 4.5}, {14.5, 4.5}, {14.5, 13.5}, {1.5, 13.5}});
    // Open: a white sheet shows inside, and the light front flap leans across it. Closed: a light
    // front panel covers the lower part.
    if (open) {
        p.setPen(Pen(PaperEdge, 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 5.5, 9, 6));
        p.setPen(Pen(Gold.dark));
        p.setBrush(Gold.light);
        p.drawPolygon(QPolygonF{{4, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}});
    } else {
        p.setBrush(Gold.light);
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

void Circle(QPainter &p, const TTint &tint)
{
    p.setPen(Pen(tint.dark));
    p.setBrush(tint.fill);
    // Every disc of the circle signs uses this centre and radius.
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
}

void SignCircle(QPainter &p, const TTint &tint, const QString &glyph)
{
    Circle(p, tint);
    Glyph(p, glyph, QPointF(8, 8), 8, Qt::white);
}

void Warning(QPainter &p)
{
    p.setPen(Pen(Gold.dark));
    p.setBrush(Gold.fill);
    p.drawPolygon(QPolygonF{{8, 1.5}, {15, 14.5}, {1, 14.5}});
    Glyph(p, QStringLiteral("!"), QPointF(8, 9.6), 7, QColor(0x30, 0x30, 0x30));
}

void LightBulb(QPainter &p)
{
    p.setPen(Pen(Gold.dark));
    p.setBrush(QColor(0xff, 0xe0, 0x60));
    QPainterPath bulb;
    bulb.moveTo(6, 11);
    bulb.cubicTo(6, 9, 3, 8, 3, 5.5);
    // A half circle over the top from the left side (180 degrees) to the right, joining the two
    // cubic sides that narrow to the base.
    bulb.arcTo(QRectF(3, 0.5, 10, 10), 180, -180);
    bulb.cubicTo(13, 8, 10, 9, 10, 11);
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setPen(Pen(Grey.dark, 0.8));
    p.setBrush(Grey.fill);
    p.drawRoundedRect(QRectF(5.8, 11, 4.4, 3.5), 0.8, 0.8);
    p.drawLine(QPointF(5.8, 12.7), QPointF(10.2, 12.7));
    p.setPen(Pen(Qt::white, 1));
    // Qt measures arc angles in sixteenths of a degree; this highlight runs from 100 to 180
    // degrees.
    p.drawArc(QRectF(5, 2.5, 4, 4), 100 * 16, 80 * 16);
}

void Key(QPainter &p)
{
    p.setPen(Pen(Gold.dark, 1));
    p.setBrush(Gold.fill);
    p.drawEllipse(QPointF(5, 5.5), 3.8, 3.8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(4.3, 4.8), 1.1, 1.1);
    // The shaft is drawn twice, wide and dark then narrow and light, to give a filled bar with an
    // outline.
    p.setPen(Pen(Gold.dark, 2.6));
    p.drawLine(QPointF(7.5, 8), QPointF(14, 14.5));
    p.setPen(Pen(Gold.fill, 1.2));
    p.drawLine(QPointF(7.5, 8), QPointF(14, 14.5));
    p.setPen(Pen(Gold.dark, 1.4));
    p.drawLine(QPointF(11, 11.5), QPointF(9.5, 13));
    p.drawLine(QPointF(13, 13.5), QPointF(11.5, 15));
}

void Globe(QPainter &p)
{
    Circle(p, Blue);
    p.setPen(Pen(Blue.light, 0.8));
    p.setBrush(Qt::NoBrush);
    // A narrow ellipse for the meridians; the three horizontal lines are the equator and two
    // parallels.
    p.drawEllipse(QPointF(8, 8), 3, 6.8);
    p.drawLine(QPointF(8, 1.2), QPointF(8, 14.8));
    p.drawLine(QPointF(1.2, 8), QPointF(14.8, 8));
    p.drawLine(QPointF(2.3, 4.6), QPointF(13.7, 4.6));
    p.drawLine(QPointF(2.3, 11.4), QPointF(13.7, 11.4));
}

void Envelope(QPainter &p)
{
    p.setPen(Pen(Grey.dark));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 3.5, 13, 9.5));
    p.setBrush(Grey.light);
    // The flap, from both top corners to a point in the middle.
    p.drawPolygon(QPolygonF{{1.5, 3.5}, {8, 9}, {14.5, 3.5}});
}

void House(QPainter &p)
{
    p.setPen(Pen(QColor(0x7a, 0x5a, 0x30)));
    p.setBrush(QColor(0xf2, 0xe2, 0xc0));
    p.drawRect(QRectF(3.5, 7.5, 9, 7));
    p.setBrush(QColor(0x80, 0x50, 0x20));
    p.drawRect(QRectF(7, 10.5, 2.5, 4));
    p.setPen(Pen(Red.dark));
    p.setBrush(Red.fill);
    p.drawPolygon(QPolygonF{{8, 1.5}, {15, 8}, {1, 8}});
}

void Gear(QPainter &p)
{
    QPainterPath gear;
    constexpr int teeth = 8;
    // Sixteen steps of pi / 8: even steps are teeth on radius 7, odd ones gaps on radius 5.2.
    for (int i = 0; i < teeth * 2; ++i) {
        // Each tooth is two points on the outer circle, each gap two on the inner.
        const qreal radius = i % 2 == 0 ? 7 : 5.2;
        for (int edge = 0; edge < 2; ++edge) {
            // Each step's two points lie at 0.15 and 0.85 of its arc, so the sides between steps
            // slant: for step 0 at 0.15 * pi / 8 and 0.85 * pi / 8.
            const qreal angle = (i + edge * 0.7 + 0.15) * M_PI / teeth;
            const QPointF point(8 + radius * qCos(angle), 8 + radius * qSin(angle));
            if (i == 0 && edge == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    // QPainterPath fills odd-even by default, so this inner circle becomes a hole through the
    // gear.
    gear.addEllipse(QPointF(8, 8), 2.2, 2.2);
    p.setPen(Pen(Grey.dark));
    p.setBrush(Grey.fill);
    p.drawPath(gear);
}

void Magnifier(QPainter &p)
{
    p.setPen(Pen(QColor(0x5a, 0x40, 0x20), 3));
    // The handle is drawn first, so the lens covers its inner end.
    p.drawLine(QPointF(10, 10), QPointF(14.2, 14.2));
    p.setPen(Pen(Grey.dark, 1.4));
    p.setBrush(Blue.light);
    p.drawEllipse(QPointF(6.5, 6.5), 4.7, 4.7);
    p.setPen(Pen(Qt::white, 1));
    p.drawArc(QRectF(3.5, 3.5, 6, 6), 100 * 16, 70 * 16);
}

void Clock(QPainter &p)
{
    p.setPen(Pen(Grey.dark));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    p.setPen(Pen(Grey.fill, 1));
    // Ticks only at hours 0, 3, 6 and 9, each from radius 5.6 in to 4.6.
    for (int hour = 0; hour < 12; hour += 3) {
        const qreal angle = hour * M_PI / 6;
        p.drawLine(QPointF(8 + 5.6 * qCos(angle), 8 + 5.6 * qSin(angle)),
                   QPointF(8 + 4.6 * qCos(angle), 8 + 4.6 * qSin(angle)));
    }
    p.setPen(Pen(QColor(0x30, 0x30, 0x30), 1.2));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

void Lock(QPainter &p)
{
    p.setPen(Pen(Grey.dark, 1.8));
    p.setBrush(Qt::NoBrush);
    // The shackle is the top half of an ellipse (0 to 180 degrees), lengthened by two short
    // straight legs down to the body.
    p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
    p.setPen(Pen(Gold.dark));
    p.setBrush(Gold.fill);
    p.drawRoundedRect(QRectF(2.5, 7, 11, 7.5), 1, 1);
    p.setPen(Pen(Gold.dark, 1.4));
    p.drawLine(QPointF(8, 9.8), QPointF(8, 11.8));
}

QPolygonF StarShape(QPointF centre, qreal outer, qreal inner)
{
    QPolygonF star;
    // Ten points, starting straight up at -pi / 2 and 36 degrees apart, alternating between the
    // outer and inner radius.
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        star << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return star;
}

void Star(QPainter &p)
{
    p.setPen(Pen(Gold.dark));
    p.setBrush(QColor(0xff, 0xd2, 0x3c));
    p.drawPolygon(StarShape(QPointF(8, 8.6), 7.2, 3));
}

void Heart(QPainter &p)
{
    QPainterPath heart;
    heart.moveTo(8, 14.5);
    heart.cubicTo(3, 10.5, 1, 8, 1.5, 5);
    heart.cubicTo(2, 2, 6.5, 1.5, 8, 4.8);
    heart.cubicTo(9.5, 1.5, 14, 2, 14.5, 5);
    heart.cubicTo(15, 8, 13, 10.5, 8, 14.5);
    p.setPen(Pen(Red.dark));
    p.setBrush(Red.fill);
    p.drawPath(heart);
}

void Flag(QPainter &p, const TTint &tint)
{
    p.setPen(Pen(tint.dark));
    p.setBrush(tint.fill);
    QPainterPath cloth;
    cloth.moveTo(4, 2);
    cloth.cubicTo(7, 0.5, 9, 3.5, 14, 2);
    cloth.lineTo(14, 9);
    cloth.cubicTo(9, 10.5, 7, 7.5, 4, 9);
    cloth.closeSubpath();
    p.drawPath(cloth);
    p.setPen(Pen(QColor(0x50, 0x50, 0x50), 1.4));
    p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 15));
}

void Arrow(QPainter &p, const TTint &tint, bool right)
{
    QPolygonF arrow{{1.5, 5.5}, {8.5, 5.5},  {8.5, 2},   {14.5, 8},
                    {8.5, 14},  {8.5, 10.5}, {1.5, 10.5}};
    // Mirrors the arrow about the box's vertical centre line, so it points left.
    if (!right)
        for (QPointF &point : arrow)
            point.setX(Box - point.x());
    p.setPen(Pen(tint.dark));
    p.setBrush(tint.fill);
    p.drawPolygon(arrow);
}

void Person(QPainter &p)
{
    p.setPen(Pen(Blue.dark));
    p.setBrush(Blue.fill);
    QPainterPath shoulders;
    shoulders.moveTo(2, 15);
    shoulders.cubicTo(2, 9.5, 5, 8.8, 8, 8.8);
    shoulders.cubicTo(11, 8.8, 14, 9.5, 14, 15);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setBrush(QColor(0xf3, 0xc9, 0xa0));
    p.setPen(Pen(QColor(0x9a, 0x6a, 0x40)));
    p.drawEllipse(QPointF(8, 5), 3.3, 3.6);
}

void TwoPages(QPainter &p)
{
    p.save();
    // The back page is moved up and left and shrunk; the front page is moved down and right, and
    // drawn last so it overlaps.
    p.translate(-2, -1);
    p.scale(0.9, 0.9);
    Page(p);
    p.restore();
    p.save();
    p.translate(2.5, 2);
    p.scale(0.85, 0.85);
    Page(p);
    p.restore();
}

void PageWithPicture(QPainter &p)
{
    p.setPen(Pen(PaperEdge, 0.9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xcf, 0xe6, 0xfa));
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
    p.setBrush(Gold.fill);
    p.drawEllipse(QPointF(10.5, 6), 1.5, 1.5);
    p.setBrush(Green.fill);
    p.drawPolygon(QPolygonF{{2.5, 12.5}, {6, 7}, {9, 10.5}, {10.5, 9}, {13.5, 12.5}});
}

void Project(QPainter &p)
{
    ClosedBook(p, Purple);
    // The project's picture: a purple closed book with a dark gold "?" badge.
    Badge(p, Gold.dark, QStringLiteral("?"));
}

void Disk(QPainter &p)
{
    p.setPen(Pen(Blue.dark));
    p.setBrush(Blue.fill);
    p.drawPolygon(QPolygonF{{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
    p.setPen(Pen(Grey.dark, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 5.5));
    p.setPen(Pen(TextLine, 0.9));
    p.drawLine(QPointF(5, 3.5), QPointF(11, 3.5));
    p.drawLine(QPointF(5, 5.2), QPointF(11, 5.2));
    p.setPen(Pen(Grey.dark, 0.8));
    p.setBrush(Grey.light);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setBrush(Blue.dark);
    p.drawRect(QRectF(9, 10.5, 1.5, 3));
}

// A small sign drawn at half size in the lower right corner.
void Corner(QPainter &p, void (*draw)(QPainter &))
{
    p.save();
    // Maps a drawing's point (x, y) to (7 + 0.56x, 7 + 0.56y), so the drawing lands in the lower
    // right part of the box.
    p.translate(7, 7);
    p.scale(0.56, 0.56);
    draw(p);
    p.restore();
}

// Arrow pointing right, turned by Degrees clockwise about the box's centre.
void TurnedArrow(QPainter &p, const TTint &tint, qreal degrees)
{
    p.save();
    // Rotation is about the box's centre, not the origin; -90 turns the arrow to point up and 90
    // to point down.
    p.translate(Box / 2, Box / 2);
    p.rotate(degrees);
    p.translate(-Box / 2, -Box / 2);
    Arrow(p, tint, true);
    p.restore();
}

void Scissors(QPainter &p)
{
    p.setPen(Pen(Grey.dark, 1.3));
    p.drawLine(QPointF(4, 1.5), QPointF(10.5, 11));
    p.drawLine(QPointF(12, 1.5), QPointF(5.5, 11));
    p.setPen(Pen(Red.dark, 1.2));
    p.setBrush(Red.light);
    p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
    p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
}

void Clipboard(QPainter &p)
{
    p.setPen(Pen(Orange.dark));
    p.setBrush(QColor(0xc8, 0x95, 0x5a));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1, 1);
    p.setPen(Pen(PaperEdge, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 5, 7, 8.5));
    p.setPen(Pen(TextLine, 0.9));
    for (const qreal y : {7.0, 9.0, 11.0})
        p.drawLine(QPointF(6, y), QPointF(10, y));
    p.setPen(Pen(Grey.dark, 0.8));
    p.setBrush(Grey.light);
    p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 1, 1);
}

void IconGrid(QPainter &p)
{
    // Four tiles in a 2 × 2 grid: tile i sits in column i % 2 and row i / 2, 7 units apart.
    const TTint *tints[] = {&Blue, &Red, &Green, &Gold};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Pen(tints[i]->dark, 0.8));
        p.setBrush(tints[i]->fill);
        p.drawRoundedRect(QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6), 1, 1);
    }
}

// Rows of a list as bars, with the new row (green) drawn at Row, indented
// by Indent.
void NewRowAt(QPainter &p, int row, qreal indent)
{
    // Four slots. When Row is 0 ... 3 it takes one slot and the other three are grey, so existing
    // never reaches 3. When Row is -1 there is no new row, and the fourth grey row is skipped:
    // only the slots at 1.5, 5.5 and 9.5 are drawn.
    const qreal tops[] = {1.5, 5.5, 9.5, 13};
    int existing = 0;
    for (int i = 0; i < 4; ++i) {
        const bool isNew = i == row;
        if (!isNew && existing++ == 3)
            continue;
        p.setPen(Pen(isNew ? Green.dark : Grey.dark, 0.8));
        p.setBrush(isNew ? Green.fill : Grey.light);
        const qreal left = isNew ? 1.5 + indent : 1.5;
        // The right edge stays at 14.5 for every bar: with Indent 4 the new bar starts at 5.5 and
        // is 9 wide.
        p.drawRect(QRectF(left, tops[i], 13 - (left - 1.5), 2.5));
    }
}

// The drawing in a square of Size pixels at the painter's origin.
void DrawScaled(QPainter &painter, qreal size, const TDrawing &draw)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // One drawing unit becomes Size / Box pixels; save and restore keep the scale and antialiasing
    // from leaking to the caller.
    painter.scale(size / Box, size / Box);
    draw(painter);
    painter.restore();
}

// The picture of a command that is not available: light grey at less than
// half strength. The style's own fading keeps dark outlines and glyphs
// nearly as they were, so a greyed-out "B" looked like one that works.
QPixmap Faded(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Lightness runs from 150 for black to 230 for white, so every colour becomes a light
            // grey.
            const int light = 150 + qGray(line[x]) * 80 / 255;
            // Alpha drops to 9/20 of its value: a fully opaque pixel at 255 becomes 114.
            line[x] = qRgba(light, light, light, qAlpha(line[x]) * 9 / 20);
        }
    }
    return QPixmap::fromImage(image);
}

QIcon Render(const TDrawing &draw)
{
    QIcon icon;
    for (const int size : PixmapSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        DrawScaled(painter, size, draw);
        // The painter must end before the pixmap is added and copied for fading.
        painter.end();
        icon.addPixmap(pixmap);
        icon.addPixmap(Faded(pixmap), QIcon::Disabled);
    }
    return icon;
}

} // namespace IconKit

namespace {

using namespace IconKit;

// The enum's last enumerator plus one gives its count; CommandDrawing's table must keep one entry
// per enumerator in the enum's order.
constexpr int CommandImageCount = int(TCommandImage::ClearResults) + 1;

// The palette, 7 to a row, then the project's picture.
const std::array<TDrawing, TocProjectImage + 1> &Drawings()
{
    // The position in this table is the picture's index: entries 0 and 1 (blue books) and 8 (Page)
    // serve as TocClosedBookImage, TocOpenBookImage and TocPageImage, and the last entry serves as
    // TocProjectImage, so inserting or reordering entries changes which picture every stored index
    // shows.
    static const std::array<TDrawing, TocProjectImage + 1> drawings{
        // The books, closed and open.
        [](QPainter &p) { ClosedBook(p, Blue); },
        [](QPainter &p) { OpenBook(p, Blue); },
        [](QPainter &p) { ClosedBook(p, Red); },
        [](QPainter &p) { OpenBook(p, Red); },
        [](QPainter &p) { ClosedBook(p, Green); },
        [](QPainter &p) { OpenBook(p, Green); },
        [](QPainter &p) { ClosedBook(p, Orange); },
        [](QPainter &p) { OpenBook(p, Orange); },
        // Pages.
        Page,
        [](QPainter &p) { PageWithBadge(p, Blue.fill, QStringLiteral("?")); },
        [](QPainter &p) { PageWithBadge(p, Orange.fill, QStringLiteral("!")); },
        [](QPainter &p) { PageWithBadge(p, Teal.fill, QStringLiteral("i")); },
        [](QPainter &p) {
            Page(p);
            p.setPen(Pen(Gold.dark, 0.8));
            p.setBrush(QColor(0xff, 0xd2, 0x3c));
            p.drawPolygon(StarShape(QPointF(11.5, 11.5), 4.3, 1.9));
        },
        [](QPainter &p) {
            Page(p);
            BadgeDisc(p, Green.fill);
            CheckMark(p, QPointF(11.5, 11.7), 0.75, Qt::white, 1.3);
        },
        [](QPainter &p) { Folder(p, false); },
        [](QPainter &p) { Folder(p, true); },
        TwoPages,
        [](QPainter &p) {
            Page(p);
            BadgeDisc(p, Red.fill);
            Cross(p, BadgeCentre, 1.7, Qt::white, 1.3);
        },
        [](QPainter &p) {
            Page(p);
            Pencil(p, QPointF(7.5, 14.5), 10);
        },
        PageWithPicture,
        [](QPainter &p) {
            Page(p);
            p.save();
            p.translate(7.5, 7.5);
            p.scale(0.55, 0.55);
            Globe(p);
            p.restore();
        },
        // Signs.
        [](QPainter &p) { SignCircle(p, Blue, QStringLiteral("?")); },
        [](QPainter &p) { SignCircle(p, Teal, QStringLiteral("i")); },
        Warning,
        [](QPainter &p) {
            Circle(p, Red);
            Cross(p, QPointF(8, 8), 3, Qt::white, 2);
        },
        [](QPainter &p) {
            Circle(p, Green);
            CheckMark(p, QPointF(8, 8.3), 1.2, Qt::white, 2);
        },
        LightBulb,
        Key,
        // Things.
        Globe,
        Envelope,
        House,
        Gear,
        Magnifier,
        Clock,
        Lock,
        Star,
        Heart,
        [](QPainter &p) { Flag(p, Red); },
        [](QPainter &p) { Flag(p, Green); },
        [](QPainter &p) { Arrow(p, Green, true); },
        [](QPainter &p) { Arrow(p, Blue, false); },
        Person,
        // The project's row.
        Project,
    };
    return drawings;
}

const TDrawing &CommandDrawing(TCommandImage image)
{
    // One entry for each TCommandImage, in the enum's order; CommandImage picks an entry by the
    // enumerator's value.
    static const std::array<TDrawing, CommandImageCount> drawings{
        [](QPainter &p) { PageWithBadge(p, Green.fill, QStringLiteral("+")); },
        [](QPainter &p) { Folder(p, true); },
        [](QPainter &p) {
            Folder(p, false);
            BadgeDisc(p, Red.fill);
            Cross(p, BadgeCentre, 1.7, Qt::white, 1.3);
        },
        Disk,
        [](QPainter &p) {
            Disk(p);
            Pencil(p, QPointF(8, 15), 10);
        },
        [](QPainter &p) {
            ClosedBook(p, Purple);
            Corner(p, Gear);
        },
        Magnifier,
        [](QPainter &p) { SignCircle(p, Blue, QStringLiteral("?")); },
        House,
        [](QPainter &p) {
            Globe(p);
            Corner(p, [](QPainter &q) { Arrow(q, Green, true); });
        },
        [](QPainter &p) { SignCircle(p, Teal, QStringLiteral("i")); },
        // The table of contents' commands.
        [](QPainter &p) { PageWithBadge(p, Blue.fill, QStringLiteral("+")); },
        [](QPainter &p) {
            Globe(p);
            Badge(p, Green.fill, QStringLiteral("+"));
        },
        [](QPainter &p) { Cross(p, QPointF(8, 8), 5, Red.fill, 3); },
        [](QPainter &p) {
            p.setPen(Pen(Grey.dark, 0.8));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 9.5, 13, 5));
            p.setPen(Pen(Grey.dark, 1.2));
            p.drawLine(QPointF(3.5, 12), QPointF(7, 12));
            Pencil(p, QPointF(9, 13), 11);
        },
        IconGrid,
        [](QPainter &p) { TurnedArrow(p, Blue, -90); },
        [](QPainter &p) { TurnedArrow(p, Blue, 90); },
        [](QPainter &p) { Arrow(p, Blue, false); },
        [](QPainter &p) { Arrow(p, Blue, true); },
        Scissors,
        TwoPages,
        Clipboard,
        [](QPainter &p) { NewRowAt(p, 3, 0); },
        [](QPainter &p) { NewRowAt(p, 1, 0); },
        [](QPainter &p) { NewRowAt(p, 2, 0); },
        [](QPainter &p) { NewRowAt(p, 2, 4); },
        // The find and replace results.
        [](QPainter &p) {
            Page(p);
            Corner(p, Magnifier);
        },
        [](QPainter &p) {
            // -1 selects no slot as new, so only three grey rows are drawn under the red badge.
            NewRowAt(p, -1, 0); // the list's rows, no new one
            BadgeDisc(p, Red.fill);
            Cross(p, BadgeCentre, 1.7, Qt::white, 1.3);
        },
    };
    return drawings[size_t(image)];
}

} // namespace

void DrawProgramIcon(QPainter &painter, qreal size)
{
    DrawScaled(painter, size, Drawings()[TocProjectImage]);
}

void DrawProjectFileIcon(QPainter &painter, qreal size)
{
    // Uses the same dark gold "?" badge as the project's picture, here on a page instead of a
    // book.
    DrawScaled(painter, size,
               [](QPainter &p) { PageWithBadge(p, Gold.dark, QStringLiteral("?")); });
}

QIcon TocImage(int index)
{
    // Built once, on the first call, rendering every table entry; later calls reuse the icons.
    static const QList<QIcon> images = [] {
        QList<QIcon> list;
        for (const TDrawing &draw : Drawings())
            list << Render(draw);
        return list;
    }();
    // An index outside 0 ... TocProjectImage returns a null QIcon rather than failing.
    return index >= 0 && index < images.size() ? images[index] : QIcon();
}

QIcon CommandImage(TCommandImage image)
{
    static const QList<QIcon> images = [] {
        QList<QIcon> list;
        for (int i = 0; i < CommandImageCount; ++i)
            list << Render(CommandDrawing(TCommandImage(i)));
        return list;
    }();
    // Indexed directly by the enumerator's value.
    return images[int(image)];
}

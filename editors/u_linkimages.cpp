/*
 * Builds the hyperlink dialog's icons from IconKit drawings, one drawing for each TLinkImage
 * value. Drawing looks a value up in a fixed table of drawing functions, and LinkImage renders
 * that drawing into an icon the first time it is asked for, then keeps it.
 */
#include "editors/u_linkimages.h"

#include "content/u_rvitems.h"
#include "shell/u_iconkit.h"

#include <QPainter>

#include <array>

namespace {

using namespace IconKit;

// The count relies on Anchor being the last enumerator; a value added after it would index past
// both arrays.
constexpr int LinkImageCount = int(TLinkImage::Anchor) + 1;

// Draw, shrunk to Scale and moved to Origin: a small picture over a larger one.
void Small(QPainter &p, QPointF origin, qreal scale, const TDrawing &draw)
{
    // save and restore keep the shift and scale from reaching whatever is drawn after the small
    // picture.
    p.save();
    p.translate(origin);
    p.scale(scale, scale);
    draw(p);
    p.restore();
}

// An arrow against a bar: to the first (Right false) or the last topic.
void ArrowToBar(QPainter &p, bool right)
{
    Small(p, QPointF(right ? 0 : 3, 1.5), 0.8, [right](QPainter &q) { Arrow(q, Blue, right); });
    p.setPen(Pen(Blue.dark, 2));
    // The bar stands on the side the arrow points to: x = 14 for right, x = 2 for left.
    const qreal x = right ? 14 : 2;
    p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
}

const TDrawing &Drawing(TLinkImage image)
{
    // The entries are in the enum's order, since a value's number is its index here.
    static const std::array<TDrawing, LinkImageCount> drawings{
        // The kinds.
        [](QPainter &p) {
            Page(p);
            Small(p, QPointF(6.5, 7), 0.6, [](QPainter &q) { Arrow(q, Green, true); });
        },
        [](QPainter &p) {
            Small(p, QPointF(0, 0.5), 0.6, [](QPainter &q) { Arrow(q, Blue, false); });
            Small(p, QPointF(6.4, 6.4), 0.6, [](QPainter &q) { Arrow(q, Green, true); });
        },
        [](QPainter &p) {
            Globe(p);
            Small(p, QPointF(7, 8), 0.55, Envelope);
        },
        [](QPainter &p) { Folder(p, true); },
        // Navigation.
        House,
        [](QPainter &p) { ArrowToBar(p, false); },
        [](QPainter &p) { ArrowToBar(p, true); },
        [](QPainter &p) { TurnedArrow(p, Blue, -90); },
        [](QPainter &p) { Arrow(p, Blue, false); },
        [](QPainter &p) { Arrow(p, Green, true); },
        // The anchor menu.
        [](QPainter &p) { Cross(p, QPointF(8, 8), 3.5, Grey.dark, 1.6); },
        [](QPainter &p) { p.drawImage(QRectF(0, 0, Box, Box), AnchorPicture()); },
    };
    return drawings[size_t(image)];
}

} // namespace

QIcon LinkImage(TLinkImage image)
{
    static std::array<QIcon, LinkImageCount> icons;
    QIcon &icon = icons[size_t(image)];
    // A null icon marks an entry not yet rendered, so each picture is rendered once and then
    // served from the cache.
    if (icon.isNull())
        icon = Render(Drawing(image));
    return icon;
}

/*
 * Turns each TProjectImage value into an icon: most are drawn here by handing a drawing function
 * to Render, built from IconKit's pens, tints and shapes, while Font, TocFont and Variables reuse
 * the editor and contents pictures. The drawings share one coordinate grid centred on (8,8); Tile,
 * BandedPage and Sign are the local shapes, with Sign's flag choosing a plus or a minus.
 */
#include "editors/u_projectimages.h"

#include "editors/u_editimages.h"
#include "shell/u_iconkit.h"
#include "shell/u_images.h"

#include <QPainter>

namespace {

using namespace IconKit;

// A letter or sign on a rounded tile of Tint.
void Tile(QPainter &p, const TTint &tint, const QString &glyph)
{
    p.setPen(Pen(tint.dark));
    p.setBrush(tint.fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    Glyph(p, glyph, QPointF(8, 8), 7.5, Qt::white);
}

// A page with a header and a footer band: the look of generated pages.
void BandedPage(QPainter &p)
{
    p.setPen(Pen(PaperEdge, 0.9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue.fill);
    p.drawRect(QRectF(3, 2, 10, 3));
    p.setBrush(Grey.light);
    p.drawRect(QRectF(3, 12, 10, 2));
    p.setPen(Pen(TextLine, 1));
    // Text lines go at y 7, 8.8 and 10.6; the next step, 12.4, would fall on the footer band that
    // starts at 12.
    for (qreal y = 7; y < 11; y += 1.8)
        p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

void Sign(QPainter &p, const TTint &tint, bool plus)
{
    p.setPen(Pen(tint.dark, 1));
    p.setBrush(tint.fill);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(Pen(Qt::white, 2));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    // Both signs share the horizontal stroke; only the plus adds the vertical one.
    if (plus)
        p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
}

} // namespace

QIcon ProjectImage(TProjectImage image)
{
    switch (image) {
    case TProjectImage::General:
        return Render([](QPainter &p) {
            Page(p);
            Badge(p, Blue.fill, QStringLiteral("i"));
        });
    case TProjectImage::Html:
        return Render(BandedPage);
    case TProjectImage::Title:
        return Render([](QPainter &p) { Tile(p, Blue, QStringLiteral("T")); });
    case TProjectImage::Copyright:
        return Render([](QPainter &p) { Tile(p, Grey, QStringLiteral("\u00a9")); });
    case TProjectImage::DefaultTopic:
        return Render([](QPainter &p) {
            Page(p);
            Badge(p, Gold.dark, QStringLiteral("\u2605"));
        });
    case TProjectImage::Font:
        return EditImage(TEditImage::Font);
    case TProjectImage::TocFont:
        return TocImage(TocClosedBookImage);
    case TProjectImage::Variables:
        return EditImage(TEditImage::InsertVariable);
    case TProjectImage::ContextNumber:
        return Render([](QPainter &p) { Tile(p, Teal, QStringLiteral("#")); });
    case TProjectImage::AddLevel:
        return Render([](QPainter &p) { Sign(p, Green, true); });
    case TProjectImage::RemoveLevel:
        return Render([](QPainter &p) { Sign(p, Red, false); });
    }
    // Reached only for a value outside the enum, since every enumerator has its case; the icon is
    // then null.
    return {};
}

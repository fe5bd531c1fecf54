/*
 * Draws the keyword panel's pictures with the shared icon kit and keeps each one after its first
 * use.
 */
#include "editors/u_keywordimages.h"

#include "shell/u_iconkit.h"

#include <QPainter>
#include <QPolygonF>

#include <array>

namespace {

using namespace IconKit;

// A luggage tag: the sign of a keyword.
void Tag(QPainter &p, QPointF offset, qreal scale)
{
    // Saving and restoring keep the tag's translation and scaling from reaching whatever is drawn
    // after it.
    p.save();
    p.translate(offset);
    p.scale(scale, scale);
    p.setPen(Pen(Gold.dark));
    p.setBrush(Gold.fill);
    p.drawPolygon(QPolygonF{{1.5, 8}, {6, 3.5}, {14.5, 3.5}, {14.5, 12.5}, {6, 12.5}});
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5.5, 8), 1.2, 1.2);
    p.restore();
}

// A funnel, filled when it lets only some keywords through.
void Funnel(QPainter &p, bool filtering)
{
    p.setPen(Pen(Blue.dark));
    p.setBrush(filtering ? Blue.fill : QColor(Qt::white));
    p.drawPolygon(
        QPolygonF{{1.5, 2.5}, {14.5, 2.5}, {9.5, 8.5}, {9.5, 14}, {6.5, 12.5}, {6.5, 8.5}});
}

void Draw(TKeywordImage image, QPainter &p)
{
    switch (image) {
    case TKeywordImage::Head:
        // An index: a book with a tag on its cover.
        p.setPen(Pen(PaperEdge, 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 2.5, 9, 12));
        p.setPen(Pen(Teal.dark));
        p.setBrush(Teal.fill);
        p.drawRoundedRect(QRectF(1.5, 1.5, 11, 12), 1, 1);
        // The tag is shrunk and shifted so it sits on the book's cover.
        Tag(p, QPointF(3, 4), 0.6);
        break;
    case TKeywordImage::Insert:
        Tag(p, QPointF(0, -1), 0.9);
        Badge(p, Green.dark, QStringLiteral("+"));
        break;
    case TKeywordImage::AllKeywords:
        Funnel(p, false);
        break;
    case TKeywordImage::TopicKeywords:
        Funnel(p, true);
        break;
    }
}

} // namespace

QIcon KeywordImage(TKeywordImage image)
{
    // One slot per TKeywordImage value, indexed by the enum's number; a null icon marks a picture
    // not yet drawn, so each is rendered only once.
    static std::array<QIcon, 4> icons;
    QIcon &icon = icons[size_t(image)];
    if (icon.isNull())
        icon = Render([image](QPainter &p) { Draw(image, p); });
    return icon;
}

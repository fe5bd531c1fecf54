// The pieces the program's pictures are drawn with, shared by every unit
// that draws command pictures, so all of them look alike: a box of 16 by 16
// units, a few tints, round-capped pens, outlined glyphs and some common
// shapes.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPen>
#include <QPointF>

#include <functional>

class QPainter;

namespace IconKit {

// Every picture is drawn in a box of 16 by 16 units; the painter is scaled to
// the size asked for.
inline constexpr qreal Box = 16;

// The colours of one coloured thing: its body, its outline and a highlight.
struct TTint
{
    QColor fill, dark, light;
};
extern const TTint Blue, Red, Green, Orange, Purple, Teal, Gold, Grey;
extern const QColor PaperEdge;
extern const QColor TextLine;

using TDrawing = std::function<void(QPainter &)>;
// The picture at every size the program shows pictures in.
QIcon Render(const TDrawing &draw);

QPen Pen(const QColor &colour, qreal width = 1);
// Text drawn as an outline, centred on Centre, so it scales like the shapes.
void Glyph(QPainter &p, const QString &text, QPointF centre, qreal height, const QColor &colour);
void Page(QPainter &p);
void PageWithPicture(QPainter &p);
// A small round sign in the lower right corner.
void Badge(QPainter &p, const QColor &fill, const QString &glyph);
void Cross(QPainter &p, QPointF centre, qreal half, const QColor &colour, qreal width);
void Arrow(QPainter &p, const TTint &tint, bool right);
void TurnedArrow(QPainter &p, const TTint &tint, qreal degrees);
void Magnifier(QPainter &p);
void Scissors(QPainter &p);
void TwoPages(QPainter &p);
void Clipboard(QPainter &p);
void Folder(QPainter &p, bool open);
void Globe(QPainter &p);
void Envelope(QPainter &p);
void House(QPainter &p);

} // namespace IconKit

/*
 * Paints the editor's command icons in code on a small square canvas, using IconKit helpers and
 * tints. Drawing returns one painting function per TEditImage from a static table that must follow
 * the enum's order. EditImage renders all of them once into a cached list, while ColorBarImage
 * repaints a drawing on each call, squeezed upward, with a bar of the given colour beneath it.
 * Helpers such as Grid, TextLines and Letters are shared by several table entries.
 */
#include "editors/u_editimages.h"

#include "content/u_rvitems.h"
#include "shell/u_iconkit.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace {

using namespace IconKit;

// Sizes both the drawing table and the icon cache; this holds only while SpellCheck is the last
// enumerator and the values run from 0 without gaps, since both are indexed by the enum's integer
// value.
constexpr int EditImageCount = int(TEditImage::SpellCheck) + 1;
const QColor Ink(0x2b, 0x2b, 0x2b);

// A page with its lines struck through by nothing: an empty page with a
// dashed outline, the sign of a topic without text.
void EmptyPage(QPainter &p)
{
    // The outline is dashed, but the folded corner drawn next with a solid pen is not; the polygon
    // cuts the top-right corner from (10, 1.5) to (13.5, 5).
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
    // A tag pointed on the left, with a white hole near the point and two short lines standing for
    // writing.
    p.drawPolygon(QPolygonF{{1.5, 8}, {6, 3.5}, {14.5, 3.5}, {14.5, 12.5}, {6, 12.5}});
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5.5, 8), 1.2, 1.2);
    p.setPen(Pen(Gold.dark, 1));
    p.drawLine(QPointF(8.5, 6.5), QPointF(12.5, 6.5));
    p.drawLine(QPointF(8.5, 9.5), QPointF(11.5, 9.5));
}

// A letter or two in a serif face, as formatting buttons show them.
void Letters(QPainter &p, const QString &text, QPointF centre, qreal height, const QColor &colour,
             bool bold = true, bool italic = false)
{
    // The path is built at a fixed 64 px so the outline has detail before it is scaled down to
    // Height.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(bold);
    font.setItalic(italic);
    font.setPixelSize(64);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // Fits the path's bounding height to Height, e.g. a path 44 units tall drawn at height 11 is
    // scaled by 0.25; the width follows the same factor.
    const qreal scale = height / bounds.height();
    p.save();
    // Applied in this order, the two translations map the centre of the text's bounding box onto
    // Centre.
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-bounds.center());
    p.fillPath(path, colour);
    p.restore();
}

void Line(QPainter &p, QPointF from, QPointF to, const QColor &colour, qreal width = 1.2)
{
    p.setPen(Pen(colour, width));
    p.drawLine(from, to);
}

// Lines of text aligned left, centred, right or justified.
void TextLines(QPainter &p, Qt::Alignment alignment)
{
    const qreal widths[] = {12, 8, 12, 6, 10};
    for (int i = 0; i < 5; ++i) {
        // Justified lines are all 12 wide except the last, which is 7; other alignments take their
        // widths from the table.
        const qreal width = alignment == Qt::AlignJustify ? (i == 4 ? 7 : 12) : widths[i];
        qreal left = 2;
        // Centring puts a width-8 line from 4 to 12, and right alignment puts a width-6 line from
        // 8 to 14; each line sits 2.75 below the previous one, from 2.5 down to 13.5.
        if (alignment == Qt::AlignHCenter)
            left = 8 - width / 2;
        else if (alignment == Qt::AlignRight)
            left = 14 - width;
        Line(p, QPointF(left, 2.5 + i * 2.75), QPointF(left + width, 2.5 + i * 2.75), Ink, 1.1);
    }
}

// Lines of text indented by Indent with a small arrow in the margin.
void IndentLines(QPainter &p, bool increase)
{
    for (int i = 0; i < 5; ++i) {
        // Only the three middle lines are indented, starting at 7 instead of 2, which leaves
        // margin room for the arrow.
        const bool inner = i >= 1 && i <= 3;
        const qreal left = inner ? 7 : 2;
        Line(p, QPointF(left, 2.5 + i * 2.75), QPointF(14, 2.5 + i * 2.75), Ink, 1.1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Blue.fill);
    // The triangle points right for an increase and left for a decrease.
    if (increase)
        p.drawPolygon(QPolygonF{{1.5, 5.5}, {5, 8}, {1.5, 10.5}});
    else
        p.drawPolygon(QPolygonF{{5, 5.5}, {1.5, 8}, {5, 10.5}});
}

// Lines spaced by Gap, with a double arrow on the left.
void SpacedLines(QPainter &p, qreal gap, const QString &label)
{
    // The gap sets how many lines fit before 14.5: a gap of 3 gives four lines at 2.5, 5.5, 8.5
    // and 11.5, while gaps of 4 and 5 give three.
    for (qreal y = 2.5; y < 14.5; y += gap)
        Line(p, QPointF(6.5, y), QPointF(14.5, y), Ink, 1.1);
    Line(p, QPointF(3, 2), QPointF(3, 14), Blue.dark, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue.dark);
    p.drawPolygon(QPolygonF{{1, 4}, {3, 1.5}, {5, 4}});
    p.drawPolygon(QPolygonF{{1, 12}, {3, 14.5}, {5, 12}});
    // A white box clears the lines behind the label so the glyph stays readable.
    if (!label.isEmpty()) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 9.5, 8.5, 6));
        Glyph(p, label, QPointF(11.2, 12.5), 4.2, Blue.dark);
    }
}

void Bulleted(QPainter &p, bool numbers)
{
    // Three rows at y 3, 8 and 13, each starting with a numeral 1 to 3 or a dot and followed by a
    // text line.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 3 + i * 5;
        if (numbers) {
            Glyph(p, QString::number(i + 1), QPointF(3, y), 3.8, Blue.dark);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Blue.dark);
            p.drawEllipse(QPointF(3, y), 1.4, 1.4);
        }
        Line(p, QPointF(6.5, y), QPointF(14.5, y), Ink, 1.1);
    }
}

// A table of three by three cells. Fill colours the cells Mark names (row,
// column; -1 for all of a row or column) in Tint.
void Grid(QPainter &p, int markRow = -2, int markColumn = -2, const TTint &tint = Blue,
          bool dotted = false)
{
    const QRectF outer(1.5, 2.5, 13, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(outer);
    // -2, the default, marks nothing, and -1 matches every row or column: Grid(p, 1, -1) tints the
    // three middle-row cells, Grid(p, -1, 1) the middle column, and Grid(p, 1, 1) only the centre
    // cell.
    if (markRow > -2 || markColumn > -2) {
        p.setBrush(tint.light);
        // The 13 by 11 table splits into cells about 4.33 wide and 3.67 tall.
        const qreal cellW = 13.0 / 3, cellH = 11.0 / 3;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if ((markRow == -1 || markRow == r) && (markColumn == -1 || markColumn == c))
                    p.drawRect(QRectF(1.5 + c * cellW, 2.5 + r * cellH, cellW, cellH));
    }
    // The lines are drawn after the tint so cell fills never cover them.
    QPen pen = Pen(Grey.dark, 0.8);
    if (dotted)
        pen.setDashPattern({1, 1.5});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(outer);
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(1.5 + i * 13.0 / 3, 2.5), QPointF(1.5 + i * 13.0 / 3, 13.5));
        p.drawLine(QPointF(1.5, 2.5 + i * 11.0 / 3), QPointF(14.5, 2.5 + i * 11.0 / 3));
    }
}

// A small table whose new row or column (green) or removed one (red) shows.
void TableChange(QPainter &p, bool row, int index, bool remove)
{
    // A row change tints row Index across all columns, and a column change tints column Index
    // across all rows; removal uses red with a cross, addition green with a plus badge.
    Grid(p, row ? index : -1, row ? -1 : index, remove ? Red : Green);
    if (remove)
        Cross(p, QPointF(12, 11.5), 2.5, Red.fill, 1.8);
    else
        Badge(p, Green.fill, QStringLiteral("+"));
}

// A cell with a thick border on the sides named.
void CellBorder(QPainter &p, bool left, bool top, bool right, bool bottom)
{
    // Starts from a dotted, unmarked grid so the thick sides stand out; with every side named it
    // also draws thick lines through the middle at 8, and with none it stays a plain dotted grid.
    Grid(p, -2, -2, Blue, true);
    const QRectF outer(1.5, 2.5, 13, 11);
    p.setPen(Pen(Ink, 1.6));
    if (left)
        p.drawLine(outer.topLeft(), outer.bottomLeft());
    if (top)
        p.drawLine(outer.topLeft(), outer.topRight());
    if (right)
        p.drawLine(outer.topRight(), outer.bottomRight());
    if (bottom)
        p.drawLine(outer.bottomLeft(), outer.bottomRight());
    if (left && top && right && bottom) {
        p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    }
}

// Text sitting at the top, middle or bottom of a cell.
void CellAlign(QPainter &p, int where)
{
    p.setPen(Pen(Grey.dark, 0.9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    // 0 places the two lines at the top, 1 in the middle, and anything else at the bottom; a
    // negative Where also adds a question mark, so -1 is the bottom layout with a '?'.
    const qreal top = where == 0 ? 3.5 : where == 1 ? 6.5 : 9.5;
    Line(p, QPointF(4.5, top), QPointF(11.5, top), Ink, 1.1);
    Line(p, QPointF(4.5, top + 2.5), QPointF(9.5, top + 2.5), Ink, 1.1);
    if (where < 0)
        Glyph(p, QStringLiteral("?"), QPointF(8, 11), 4, Blue.dark);
}

void CurvedArrow(QPainter &p, bool redo)
{
    p.save();
    // Redo reuses the undo path mirrored: translating by Box and then scaling x by -1 maps each x
    // to Box - x.
    if (redo) {
        p.translate(Box, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    arc.moveTo(4, 6);
    arc.cubicTo(8, 2.5, 15, 4, 13, 11);
    arc.lineTo(11.5, 13.5);
    p.setPen(Pen(Blue.dark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue.dark);
    p.drawPolygon(QPolygonF{{1.5, 8.5}, {2.5, 2.5}, {7, 6.5}});
    p.restore();
}

void Pilcrow(QPainter &p, const QColor &colour)
{
    // 0x00B6 is the Unicode pilcrow sign, drawn 12 high in the centre of the canvas.
    Glyph(p, QString(QChar(0x00B6)), QPointF(8, 8), 12, colour);
}

void ChainLink(QPainter &p)
{
    p.save();
    // Two overlapping rounded rectangles are laid out on a horizontal axis, then rotated -45
    // degrees about the centre (8, 8) so they run diagonally.
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(Pen(Blue.dark, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-7, -2.5, 8, 5), 2.5, 2.5);
    p.drawRoundedRect(QRectF(-1, -2.5, 8, 5), 2.5, 2.5);
    p.restore();
}

void Bucket(QPainter &p)
{
    p.save();
    // Only the bucket body is rotated; the drop is drawn after restore, so it stays upright at
    // (13, 9).
    p.translate(8, 6);
    p.rotate(-30);
    p.setPen(Pen(Grey.dark, 0.9));
    p.setBrush(Grey.light);
    p.drawRect(QRectF(-4, -3, 8, 7));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(Blue.fill);
    p.drawEllipse(QPointF(13, 9), 1.3, 1.8);
}

void PageBreak(QPainter &p, bool remove)
{
    p.setPen(Pen(PaperEdge, 0.9));
    p.setBrush(Qt::white);
    // Two page halves sit above and below a dashed line at y 8; Remove adds a red cross on the
    // lower half.
    p.drawRect(QRectF(3.5, 0.5, 9, 5.5));
    p.drawRect(QRectF(3.5, 10, 9, 5.5));
    QPen dashed = Pen(Blue.dark, 1);
    dashed.setDashPattern({1.5, 1.5});
    p.setPen(dashed);
    p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
    if (remove)
        Cross(p, QPointF(12.5, 12.5), 2.3, Red.fill, 1.7);
}

void PageWithArrow(QPainter &p)
{
    Page(p);
    Arrow(p, Green, true);
}

void Variable(QPainter &p, const TTint &tint)
{
    p.setPen(Pen(tint.dark, 0.9));
    p.setBrush(tint.light);
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
    Glyph(p, QStringLiteral("x"), QPointF(8, 7.8), 5, tint.dark);
}

void Spelling(QPainter &p)
{
    Glyph(p, QStringLiteral("ABC"), QPointF(8, 5), 5.5, Ink);
    p.setPen(Pen(Green.fill, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{4, 11}, {7, 14}, {13, 8}});
}

// The table is built on the first call, and every entry must sit at its enumerator's index; the
// comments group the entries by the command area they serve.
const TDrawing &Drawing(TEditImage image)
{
    // Keep in the order of TEditImage.
    static const std::array<TDrawing, EditImageCount> drawings{
        EmptyPage,
        KeyTag,
        // Edit
        Scissors,
        TwoPages,
        Clipboard,
        [](QPainter &p) {
            Clipboard(p);
            Badge(p, Gold.dark, QStringLiteral("*"));
        },
        [](QPainter &p) { CurvedArrow(p, false); },
        [](QPainter &p) { CurvedArrow(p, true); },
        [](QPainter &p) {
            // A page with a dashed frame drawn slightly outside it on every side.
            Page(p);
            QPen dashed = Pen(Blue.dark, 1);
            dashed.setDashPattern({1.5, 1.2});
            p.setPen(dashed);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1, 0.5, 14, 15));
        },
        Magnifier,
        [](QPainter &p) {
            Magnifier(p);
            Badge(p, Green.fill, QStringLiteral(">"));
        },
        [](QPainter &p) {
            Letters(p, QStringLiteral("a"), QPointF(4.5, 5), 6, Ink, false);
            Letters(p, QStringLiteral("b"), QPointF(11.5, 11), 8, Blue.dark, false);
            Arrow(p, Green, true);
        },
        [](QPainter &p) {
            Letters(p, QStringLiteral("A"), QPointF(5, 8), 10, Ink);
            Letters(p, QStringLiteral("a"), QPointF(12, 10), 6.5, Blue.dark);
        },
        // Text
        [](QPainter &p) {
            Letters(p, QStringLiteral("A"), QPointF(6, 8), 12, Blue.dark);
            Letters(p, QStringLiteral("a"), QPointF(12.5, 10.5), 7, Ink, false);
        },
        [](QPainter &p) { Letters(p, QStringLiteral("B"), QPointF(8, 8), 11, Ink); },
        [](QPainter &p) { Letters(p, QStringLiteral("I"), QPointF(8, 8), 11, Ink, true, true); },
        [](QPainter &p) {
            Letters(p, QStringLiteral("U"), QPointF(8, 7), 10, Ink);
            Line(p, QPointF(3.5, 14.5), QPointF(12.5, 14.5), Ink, 1.3);
        },
        [](QPainter &p) {
            Letters(p, QStringLiteral("S"), QPointF(8, 8), 11, Ink);
            Line(p, QPointF(2.5, 8.5), QPointF(13.5, 8.5), Red.dark, 1.4);
        },
        [](QPainter &p) {
            Letters(p, QStringLiteral("A"), QPointF(6, 9), 11, Ink);
            p.setPen(Qt::NoPen);
            p.setBrush(Green.fill);
            p.drawPolygon(QPolygonF{{11, 6}, {13.5, 2}, {16, 6}});
        },
        [](QPainter &p) {
            Letters(p, QStringLiteral("A"), QPointF(6, 9), 9, Ink);
            p.setPen(Qt::NoPen);
            p.setBrush(Red.fill);
            p.drawPolygon(QPolygonF{{11, 2}, {13.5, 6}, {16, 2}});
        },
        [](QPainter &p) {
            Letters(p, QStringLiteral("A"), QPointF(6, 9), 11, Ink);
            Glyph(p, QStringLiteral("+"), QPointF(13.2, 4), 5, Green.dark);
        },
        [](QPainter &p) {
            Letters(p, QStringLiteral("A"), QPointF(6, 9), 9, Ink);
            Line(p, QPointF(11.5, 4), QPointF(15, 4), Red.dark, 1.4);
        },
        [](QPainter &p) { Letters(p, QStringLiteral("AB"), QPointF(8, 8), 8, Ink); },
        [](QPainter &p) {
            Letters(p, QStringLiteral("O"), QPointF(8, 9.5), 10, Ink);
            Line(p, QPointF(3.5, 2), QPointF(12.5, 2), Ink, 1.3);
        },
        [](QPainter &p) { Letters(p, QStringLiteral("A"), QPointF(8, 6.5), 10, Ink); },
        [](QPainter &p) {
            // A body rotated 35 degrees about (8, 6) with a dark triangular tip at its lower end.
            p.save();
            p.translate(8, 6);
            p.rotate(35);
            p.setPen(Pen(Grey.dark, 0.9));
            p.setBrush(Gold.fill);
            p.drawRect(QRectF(-2, -6, 4, 8));
            p.setBrush(Ink);
            p.drawPolygon(QPolygonF{{-2, 2}, {2, 2}, {0, 5}});
            p.restore();
        },
        // Paragraph
        [](QPainter &p) { Pilcrow(p, Ink); },
        [](QPainter &p) {
            Pilcrow(p, Grey.dark);
            p.setPen(Pen(Blue.dark, 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1, 1, 14, 14));
        },
        [](QPainter &p) {
            Line(p, QPointF(1.5, 3), QPointF(14.5, 3), Ink, 1.1);
            Line(p, QPointF(1.5, 7), QPointF(10, 7), Ink, 1.1);
            p.setPen(Pen(Blue.dark, 1.3));
            p.setBrush(Qt::NoBrush);
            QPainterPath wrap;
            wrap.moveTo(10, 7);
            wrap.cubicTo(15, 7, 15, 12, 10, 12);
            wrap.lineTo(5, 12);
            p.drawPath(wrap);
            p.setPen(Qt::NoPen);
            p.setBrush(Blue.dark);
            p.drawPolygon(QPolygonF{{6, 9.5}, {3, 12}, {6, 14.5}});
        },
        [](QPainter &p) { TextLines(p, Qt::AlignLeft); },
        [](QPainter &p) { TextLines(p, Qt::AlignHCenter); },
        [](QPainter &p) { TextLines(p, Qt::AlignRight); },
        [](QPainter &p) { TextLines(p, Qt::AlignJustify); },
        [](QPainter &p) { IndentLines(p, true); },
        [](QPainter &p) { IndentLines(p, false); },
        [](QPainter &p) {
            // The bucket is squeezed to three quarters of its height between save and restore, so
            // later drawing is not affected.
            p.save();
            p.scale(1, 0.75);
            Bucket(p);
            p.restore();
        },
        [](QPainter &p) { SpacedLines(p, 3, QStringLiteral("1")); },
        [](QPainter &p) { SpacedLines(p, 4, QStringLiteral("1.5")); },
        [](QPainter &p) { SpacedLines(p, 5, QStringLiteral("2")); },
        // Lists
        [](QPainter &p) {
            Bulleted(p, false);
            Badge(p, Gold.dark, QStringLiteral("1"));
        },
        [](QPainter &p) { Bulleted(p, false); },
        [](QPainter &p) { Bulleted(p, true); },
        // Insert
        PageWithArrow,
        PageWithPicture,
        [](QPainter &p) {
            Line(p, QPointF(2, 3), QPointF(14, 3), Grey.dark, 1);
            Line(p, QPointF(1, 8), QPointF(15, 8), Ink, 2);
            Line(p, QPointF(2, 13), QPointF(14, 13), Grey.dark, 1);
        },
        ChainLink,
        [](QPainter &p) { Glyph(p, QString(QChar(0x03A9)), QPointF(8, 8), 12, Ink); },
        [](QPainter &p) { p.drawImage(QRectF(0, 0, Box, Box), AnchorPicture()); },
        [](QPainter &p) { Variable(p, Purple); },
        [](QPainter &p) { Variable(p, Teal); },
        [](QPainter &p) { Variable(p, Purple); },
        // Miscellaneous
        [](QPainter &p) {
            p.setPen(Pen(PaperEdge, 0.9));
            p.setBrush(Teal.light);
            p.drawRect(QRectF(2.5, 1.5, 11, 13));
            Line(p, QPointF(4.5, 5), QPointF(11.5, 5), Ink, 1);
            Line(p, QPointF(4.5, 8), QPointF(11.5, 8), Ink, 1);
        },
        [](QPainter &p) {
            p.setPen(Pen(PaperEdge, 0.9));
            p.setBrush(Gold.light);
            p.drawRect(QRectF(2.5, 1.5, 11, 13));
            p.setPen(Qt::NoPen);
            p.setBrush(Green.light);
            p.drawPolygon(QPolygonF{{3, 14}, {7, 8}, {10, 11}, {13, 9}, {13, 14}});
        },
        Bucket,
        [](QPainter &p) { PageBreak(p, false); },
        [](QPainter &p) { PageBreak(p, true); },
        [](QPainter &p) {
            p.setPen(Pen(PaperEdge, 0.9));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            for (int i = 0; i < 3; ++i) {
                p.setPen(Qt::NoPen);
                p.setBrush(Blue.fill);
                p.drawRect(QRectF(3.5, 3.5 + i * 3.5, 2, 2));
                Line(p, QPointF(7, 4.5 + i * 3.5), QPointF(12.5, 4.5 + i * 3.5), Ink, 1);
            }
        },
        [](QPainter &p) { Pilcrow(p, Blue.dark); },
        // Table
        [](QPainter &p) { Grid(p); },
        [](QPainter &p) { TableChange(p, true, 0, false); },
        [](QPainter &p) { TableChange(p, true, 2, false); },
        [](QPainter &p) { TableChange(p, false, 0, false); },
        [](QPainter &p) { TableChange(p, false, 2, false); },
        [](QPainter &p) { TableChange(p, true, 1, true); },
        [](QPainter &p) { TableChange(p, false, 1, true); },
        [](QPainter &p) {
            // Every cell is tinted red, with a large cross over the middle.
            Grid(p, -1, -1, Red);
            Cross(p, QPointF(8, 8), 4, Red.fill, 2.2);
        },
        [](QPainter &p) {
            // The band over the middle row is drawn after the grid, so it covers the vertical grid
            // lines within it; its two arrows point outward.
            Grid(p);
            p.setPen(Qt::NoPen);
            p.setBrush(Blue.light);
            p.drawRect(QRectF(2, 6.6, 12, 3.2));
            p.setBrush(Blue.dark);
            p.drawPolygon(QPolygonF{{3, 8.2}, {5.5, 6.9}, {5.5, 9.5}});
            p.drawPolygon(QPolygonF{{13, 8.2}, {10.5, 6.9}, {10.5, 9.5}});
        },
        [](QPainter &p) {
            Grid(p);
            Line(p, QPointF(8, 3), QPointF(8, 13), Red.fill, 1.6);
        },
        [](QPainter &p) { Grid(p, -1, -1); },
        [](QPainter &p) { Grid(p, 1, -1); },
        [](QPainter &p) { Grid(p, -1, 1); },
        [](QPainter &p) { Grid(p, 1, 1); },
        [](QPainter &p) { CellAlign(p, 0); },
        [](QPainter &p) { CellAlign(p, 1); },
        [](QPainter &p) { CellAlign(p, 2); },
        [](QPainter &p) { CellAlign(p, -1); },
        [](QPainter &p) { CellBorder(p, true, false, false, false); },
        [](QPainter &p) { CellBorder(p, false, false, true, false); },
        [](QPainter &p) { CellBorder(p, false, true, false, false); },
        [](QPainter &p) { CellBorder(p, false, false, false, true); },
        [](QPainter &p) { CellBorder(p, true, true, true, true); },
        [](QPainter &p) { CellBorder(p, false, false, false, false); },
        [](QPainter &p) {
            Grid(p);
            Badge(p, Gold.dark, QStringLiteral("i"));
        },
        [](QPainter &p) { Grid(p, -2, -2, Blue, true); },
        // Spelling
        Spelling,
    };
    // Image must lie in 0 to EditImageCount - 1.
    return drawings[size_t(image)];
}

} // namespace

QIcon EditImage(TEditImage image)
{
    // Renders every drawing once, on the first call, and then returns copies from the list,
    // indexed by the enum's value as in Drawing.
    static const QList<QIcon> images = [] {
        QList<QIcon> list;
        for (int i = 0; i < EditImageCount; ++i)
            list << Render(Drawing(TEditImage(i)));
        return list;
    }();
    return images[int(image)];
}

QIcon ColorBarImage(TEditImage image, const QColor &color)
{
    // Not cached: each call renders afresh, since the colour varies.
    return Render([image, color](QPainter &p) {
        p.save();
        // The drawing is squeezed to 78% of its height so most of it stays clear of the bar at y
        // 12.5 to 15.5.
        p.scale(1, 0.78);
        Drawing(image)(p);
        p.restore();
        const QRectF bar(1, 12.5, 14, 3);
        if (color.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRect(bar);
        } else {
            // An invalid colour shows an empty outlined bar; the inset of 0.35, half the pen
            // width, keeps the stroke inside the bar's rectangle.
            p.setPen(Pen(Grey.dark, 0.7));
            p.setBrush(Qt::NoBrush);
            p.drawRect(bar.adjusted(0.35, 0.35, -0.35, -0.35));
        }
    });
}

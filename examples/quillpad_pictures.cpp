/*
 * Draws the sample project's two pictures into ARGB32 images with antialiased QPainter calls and
 * encodes each one as PNG bytes through Png. The two drawings share only the helpers: Png for the
 * encoding and TextLines for rows of rounded bars. Every coordinate is a fixed pixel position in
 * the image, so the output depends only on this code and on how Qt rasterises it.
 */
#include "examples/quillpad_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QByteArray Png(const QImage &image)
{
    // A QBuffer over bytes lets QImage::save write straight into the array that is returned.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Grey bars standing for lines of text, Count of them from Top, each Gap
// pixels below the last; Widths (in pixels) cycle.
void TextLines(QPainter &painter, const QColor &color, int left, int top, int count, int gap,
               std::initializer_list<int> widths)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Widths must hold at least one value, as the first is read before any check. The iterator
    // wraps after the last width: widths {62, 48, 70, 55} with count 7 give bars 62, 48, 70, 55,
    // 62, 48, 70 wide. Each bar is 4 pixels tall, so a gap below 4 makes bars overlap.
    auto width = widths.begin();
    for (int i = 0; i < count; ++i) {
        painter.drawRoundedRect(QRectF(left, top + i * gap, *width, 4), 2, 2);
        if (++width == widths.end())
            width = widths.begin();
    }
}

} // namespace

QByteArray QuillpadLogo()
{
    QImage image(72, 72, QImage::Format_ARGB32);
    // The transparent fill leaves the corners outside the rounded tile see-through; the tile is
    // inset 2 pixels on each side of the 72-pixel square.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient tile(0, 0, 72, 72);
    tile.setColorAt(0, QColor(52, 152, 186));
    tile.setColorAt(1, QColor(28, 70, 128));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(2, 2, 68, 68), 14, 14);

    // The feather: two curves from the tip down to the nib.
    QPainterPath feather;
    // The second curve returns to the start point, so the path is a closed leaf shape filled
    // white; the line drawn after it is the shaft, in the tile's dark colour.
    feather.moveTo(56, 10);
    feather.cubicTo(36, 14, 22, 30, 20, 54);
    feather.cubicTo(30, 46, 48, 36, 56, 10);
    painter.setBrush(Qt::white);
    painter.drawPath(feather);
    painter.setPen(QPen(QColor(28, 70, 128), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(52, 16), QPointF(22, 52));
    // The nib: a short white stroke continuing past the feather's lower end at (20, 54), finished
    // with a dot.
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 54), QPointF(15, 61));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(13, 62), 2.5, 2.5);
    painter.end();
    return Png(image);
}

QByteArray QuillpadWindowSketch()
{
    const QColor frame(150, 158, 166);
    const QColor toolbar(242, 184, 75);
    const QColor notebooks(59, 110, 168);
    const QColor notes(220, 239, 217);
    const QColor selectedNote(150, 205, 140);
    const QColor textLine(190, 196, 202);

    QImage image(420, 250, QImage::Format_ARGB32);
    // The frame is drawn over this fill, so the corners outside its rounded outline stay white
    // rather than transparent.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Title bar with its three window buttons.
    painter.setPen(QPen(frame, 1));
    painter.setBrush(QColor(236, 238, 240));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 419, 249), 6, 6);
    painter.setPen(Qt::NoPen);
    const QColor buttons[] = {QColor(237, 106, 94), QColor(245, 191, 79), QColor(98, 197, 84)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(buttons[i]);
        painter.drawEllipse(QPointF(14 + i * 16, 12), 5, 5);
    }

    // Toolbar: five buttons and the search box.
    painter.setBrush(toolbar);
    painter.drawRect(QRectF(1, 24, 418, 30));
    painter.setBrush(QColor(255, 236, 196));
    for (int i = 0; i < 5; ++i)
        painter.drawRoundedRect(QRectF(10 + i * 28, 30, 20, 18), 3, 3);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(290, 31, 120, 16), 8, 8);
    // A count of 1 with a gap of 0 draws a single bar, here the placeholder text in the search
    // box.
    TextLines(painter, textLine, 302, 37, 1, 0, {50});

    // Notebook list, one notebook selected.
    painter.setBrush(notebooks);
    painter.drawRect(QRectF(1, 54, 100, 195));
    painter.setBrush(QColor(90, 140, 196));
    // Notebook entries start at y = 68 and step by 24, so this band from 92 to 110 sits behind the
    // second entry and marks it as selected.
    painter.drawRect(QRectF(1, 92, 100, 18));
    TextLines(painter, QColor(200, 218, 238), 12, 68, 7, 24, {62, 48, 70, 55});

    // Note list: cards, the second one selected.
    painter.setBrush(notes);
    painter.drawRect(QRectF(101, 54, 120, 195));
    for (int card = 0; card < 4; ++card) {
        // Cards are 48 pixels tall from y = 54. The selected card's band is painted before its
        // text, and the 1-pixel divider on each card's bottom row is drawn last, over the band.
        const int top = 54 + card * 48;
        if (card == 1) {
            painter.setBrush(selectedNote);
            painter.drawRect(QRectF(101, top, 120, 48));
        }
        TextLines(painter, QColor(70, 110, 70), 110, top + 10, 1, 0, {70});
        TextLines(painter, QColor(140, 170, 140), 110, top + 22, 2, 9, {96, 64});
        painter.setBrush(QColor(190, 215, 186));
        painter.drawRect(QRectF(101, top + 47, 120, 1));
    }

    // Editor: the note's title, its text and a picture in it.
    painter.setBrush(QColor(60, 66, 72));
    painter.drawRoundedRect(QRectF(236, 68, 120, 8), 3, 3);
    TextLines(painter, textLine, 236, 88, 5, 11, {168, 150, 172, 120, 160});
    painter.setBrush(QColor(205, 225, 240));
    painter.drawRoundedRect(QRectF(236, 148, 70, 46), 4, 4);
    painter.setBrush(QColor(120, 170, 120));
    QPainterPath hills;
    // The hills close along y = 194, the bottom edge of the picture frame drawn above, which runs
    // from 148 to 148 + 46.
    hills.moveTo(236, 194);
    hills.lineTo(258, 166);
    hills.lineTo(274, 182);
    hills.lineTo(286, 172);
    hills.lineTo(306, 194);
    hills.closeSubpath();
    painter.drawPath(hills);
    TextLines(painter, textLine, 236, 206, 3, 11, {172, 140, 96});
    painter.end();
    return Png(image);
}

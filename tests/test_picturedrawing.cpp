// Pictures drawn from their bytes: measured as Qt measures them, drawn from
// a picture decoded once, and drawn anew when other bytes come under the
// same name.
#include "content/u_pictures.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

// Builds PNG bytes for a picture of one colour. Each test can then tell two pictures apart by
// reading the colour at a single pixel.
QByteArray Png(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return PngBytes(image);
}

// The document drawn on white, as a page shows it.
QImage Drawn(QTextDocument &document)
{
    // The page is 200 by 120, large enough for the 40 by 30 picture that the tests insert at the
    // top left. Filling it with white first means any pixel the picture does not cover reads as
    // white.
    QImage page(200, 120, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    document.drawContents(&painter);
    return page;
}

// Asks the layout's handler for image objects for the size it gives a picture with this format.
// The answer depends only on the format, so position 0 serves for every call. If no handler was
// installed, the test records a failure and gets an empty size.
QSizeF Measured(QTextDocument &document, const QTextImageFormat &format)
{
    auto *handler = dynamic_cast<QTextObjectInterface *>(
        document.documentLayout()->handlerForObject(QTextFormat::ImageObject));
    EXPECT_TRUE(handler);
    return handler ? handler->intrinsicSize(&document, 0, format) : QSizeF();
}

} // namespace

TEST(PictureDrawing, PicturesAreMeasuredByTheirOwnSizeAndTheSidesTheyAreGiven)
{
    QTextDocument document;
    // RegisterPictureDrawing must come before any measuring or drawing, so that the document's
    // image objects reach the handler under test.
    RegisterPictureDrawing(document);
    AddPicture(document, "p.png", Png(QSize(40, 30), Qt::red));
    struct Case
    {
        const char *name;
        qreal width, height; // 0: not given
        QSizeF measured;
    };
    // With one side given, the picture keeps its 40:30 proportion: a width of 80 gives 80 by 60
    // (30 × 80 / 40), and a height of 15 gives 20 by 15 (40 × 15 / 30). With both sides given,
    // they are used as they are, even out of proportion.
    const Case cases[] = {
        {"own size", 0, 0, QSizeF(40, 30)},
        {"width only", 80, 0, QSizeF(80, 60)},
        {"height only", 0, 15, QSizeF(20, 15)},
        {"both", 10, 50, QSizeF(10, 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTextImageFormat format;
        format.setName("p.png");
        if (c.width > 0)
            format.setWidth(c.width);
        if (c.height > 0)
            format.setHeight(c.height);
        EXPECT_EQ(Measured(document, format), c.measured);
    }
    QTextImageFormat missing;
    missing.setName("nowhere.png");
    // A name with no bytes added under it still measures 16 by 16.
    EXPECT_EQ(Measured(document, missing), QSizeF(16, 16)) << "a box stands for it";
}

TEST(PictureDrawing, OtherBytesUnderTheSameNameAreDrawnAnew)
{
    QTextDocument document;
    RegisterPictureDrawing(document);
    document.setTextWidth(200);
    document.setDocumentMargin(0);
    AddPicture(document, "p.png", Png(QSize(40, 30), Qt::red));
    QTextImageFormat format;
    format.setName("p.png");
    QTextCursor(&document).insertImage(format);

    // With no margin and a text width of 200, the picture sits at the top left, so (20, 15) lies
    // inside it. The second draw checks that drawing again still shows red.
    EXPECT_EQ(Drawn(document).pixelColor(20, 15), QColor(Qt::red));
    EXPECT_EQ(Drawn(document).pixelColor(20, 15), QColor(Qt::red)) << "drawn again";
    AddPicture(document, "p.png", Png(QSize(40, 30), Qt::blue));
    // The layout is marked dirty so the document is drawn again. The blue at the same pixel shows
    // that the new bytes were decoded, not the red picture decoded earlier.
    document.markContentsDirty(0, document.characterCount());
    EXPECT_EQ(Drawn(document).pixelColor(20, 15), QColor(Qt::blue));
    EXPECT_EQ(PictureBytes(document, "p.png"), Png(QSize(40, 30), Qt::blue))
        << "the bytes stay what they are";
}

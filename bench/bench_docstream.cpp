// Writing and reading the document stream of a 100-page topic: about 300 KB
// of text in formatted paragraphs with hyperlinks and content items, 10
// tables and 5 pictures of about 50 KB. The goal is under 20 ms each way.
#include "bench/bench_text.h"
#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "content/u_targets.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cstdio>

namespace {

// Each page has a heading, then a body that opens with an anchor item and holds four paragraphs of
// nine sentences, each paragraph ending in a variable item. Pages 5, 15, …, 95 (page % 10 == 5)
// get a table, which makes 10 tables. Pages 10, 30, 50, 70 and 90 (page % 20 == 10) get a picture,
// which makes 5 pictures.
constexpr int Pages = 100;
constexpr double GoalMs = 20;

// A PNG of noise, which does not compress: about 50 KB.
QByteArray NoisePicture(quint32 seed)
{
    // The seed is fixed, so each picture has the same bytes on every run. 128 × 128 pixels of
    // three random bytes each is about 49 KB, and noise gives PNG's compression nothing to remove.
    QRandomGenerator random(seed);
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() & 0xFFFFFF);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void BuildDocument(QTextDocument &document)
{
    // The fixed seed makes the document, and so the stream being timed, the same on every run.
    QRandomGenerator random(7);
    QTextCharFormat plain, bold, italic, link;
    bold.setFontWeight(QFont::Bold);
    italic.setFontItalic(true);
    italic.setForeground(Qt::darkGreen);
    link.setAnchor(true);
    link.setForeground(Qt::blue);
    link.setFontUnderline(true);
    QTextBlockFormat heading, body;
    heading.setHeadingLevel(2);
    heading.setTopMargin(12);
    body.setBottomMargin(6);
    QTextCharFormat headingText;
    headingText.setFontPointSize(16);
    headingText.setFontWeight(QFont::Bold);

    // The pictures are registered under their names before any image in the text refers to them.
    for (int picture = 0; picture < 5; ++picture)
        AddPicture(document, QStringLiteral("picture-%1.png").arg(picture),
                   NoisePicture(quint32(picture)));

    QTextCursor cursor(&document);
    for (int page = 0; page < Pages; ++page) {
        cursor.insertBlock(heading);
        cursor.insertText(QStringLiteral("Page %1").arg(page + 1), headingText);
        cursor.insertBlock(body);
        // The anchors are named page0 to page99, one at the start of each page's body.
        InsertItem(cursor, TRVfvtAnchor(QStringLiteral("page%1").arg(page)));
        for (int paragraph = 0; paragraph < 4; ++paragraph) {
            if (paragraph > 0)
                cursor.insertBlock(body);
            for (int sentence = 0; sentence < 9; ++sentence) {
                cursor.insertText(Sentence(random), plain);
                if (sentence == 2)
                    cursor.insertText(QStringLiteral("bold words "), bold);
                if (sentence == 4)
                    cursor.insertText(QStringLiteral("a coloured phrase "), italic);
                if (sentence == 6) {
                    link.setAnchorHref(NavigationTarget(TNavigation::Next, false));
                    cursor.insertText(QStringLiteral("next page"), link);
                    // The space is inserted in the plain format, so the text that follows does not
                    // go on in the link's format.
                    cursor.insertText(QStringLiteral(" "), plain);
                }
            }
            InsertItem(cursor, TRVfvtVariable(QStringLiteral("ProjectTitle")));
        }
        if (page % 10 == 5) {
            // The table is 6 rows by 4 columns, and its first row is merged into one cell across
            // all four columns.
            QTextTable *table = cursor.insertTable(6, 4);
            table->mergeCells(0, 0, 1, 4);
            for (int row = 0; row < 6; ++row)
                for (int column = 0; column < 4; ++column)
                    table->cellAt(row, column)
                        .firstCursorPosition()
                        .insertText(QStringLiteral("cell %1.%2").arg(row).arg(column));
            // The cells are filled through their own cursors. The main cursor is moved to the end
            // so that later blocks come after the table.
            cursor.movePosition(QTextCursor::End);
        }
        if (page % 20 == 10) {
            QTextImageFormat image;
            // page / 20 maps pages 10, 30, 50, 70 and 90 to picture-0 to picture-4, the names
            // registered above.
            image.setName(QStringLiteral("picture-%1.png").arg(page / 20));
            cursor.insertBlock(body);
            cursor.insertImage(image);
        }
    }
}

// The median of the runs' times, in milliseconds.
template <typename TRun> double MedianMs(int runs, TRun run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 21 runs, index 10 is the middle value after sorting. With an even count this takes the
    // upper of the two middle values. A zero count would index an empty vector.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QTextDocument document;
    BuildDocument(document);
    // The stream is saved once, outside the timing, and every read run uses it as its input.
    const QByteArray stream = SaveDocumentStream(document);

    // Each run times a full save, and its result is thrown away.
    const double writeMs = MedianMs(21, [&] { SaveDocumentStream(document); });
    const double readMs = MedianMs(21, [&] {
        // Each read loads into a new document, so nothing carries over from earlier runs.
        QTextDocument loaded;
        LoadDocumentStream(loaded, stream);
    });

    std::printf("document: %lld characters of text, %d blocks, stream %lld bytes\n",
                qlonglong(document.characterCount()), document.blockCount(),
                qlonglong(stream.size()));
    std::printf("write: %.2f ms (median of 21)\nread:  %.2f ms (median of 21)\n", writeMs, readMs);
    const bool met = writeMs < GoalMs && readMs < GoalMs;
    std::printf("goal under %.0f ms each: %s\n", GoalMs, met ? "met" : "NOT met");
    return met ? 0 : 1;
}

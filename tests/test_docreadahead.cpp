// Reading a topic's document ahead on another thread: the document handed
// over is the one the stream holds, belongs to the thread that asked, and is
// handed over only for exactly the bytes it was started for.
#include "documents.h"

#include "content/u_docreadahead.h"
#include "content/u_docstream.h"

#include <gtest/gtest.h>

#include <QTextDocument>
#include <QThread>

namespace {

// The bytes of a document holding every kind of content, so that a read-ahead copy can be compared
// with a direct load.
QByteArray RichStream()
{
    QTextDocument document;
    BuildRichDocument(document);
    return SaveDocumentStream(document);
}

QByteArray PlainStream(const QString &text)
{
    QTextDocument document;
    document.setPlainText(text);
    return SaveDocumentStream(document);
}

} // namespace

TEST(DocumentReadAhead, HandsOverTheDocumentTheStreamHoldsReadyToShow)
{
    const QByteArray stream = RichStream();
    TDocumentReadAhead readAhead;
    // Take with equal bytes returns the document read for them, owned by the calling thread as the
    // next checks require.
    readAhead.Start(stream);
    const std::unique_ptr<QTextDocument> document = readAhead.Take(stream);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->thread(), QThread::currentThread());
    EXPECT_TRUE(document->pageSize().isNull()) << "nothing laid out before a view asks";
    QTextDocument direct;
    LoadDocumentStream(direct, stream);
    EXPECT_EQ(Describe(*document), Describe(direct));
    // Saving the handed-over document gives the same bytes, so reading added nothing.
    EXPECT_EQ(SaveDocumentStream(*document), stream);
    EXPECT_FALSE(document->isModified());
    EXPECT_FALSE(document->isUndoAvailable());
    EXPECT_FALSE(readAhead.Take(stream)) << "handed over once";
}

TEST(DocumentReadAhead, HandsOverNothingButForTheBytesItRead)
{
    const QByteArray one = PlainStream(QStringLiteral("one")),
                     two = PlainStream(QStringLiteral("two"));
    struct Case
    {
        const char *name;
        QList<QByteArray> started;
        QByteArray taken;
        const char *text; // null: nothing handed over
    };
    // "the later of two" and "not the dropped one" show that a new Start replaces the earlier one.
    // Bytes that do not load, or that are cut short, make Take return null instead of throwing.
    const Case cases[] = {
        {"nothing started", {}, one, nullptr},
        {"other bytes", {one}, two, nullptr},
        {"the later of two", {one, two}, two, "two"},
        {"not the dropped one", {one, two}, one, nullptr},
        {"bytes that are no document", {QByteArray("not a document")}, "not a document", nullptr},
        {"a stream cut short", {one.left(one.size() / 2)}, one.left(one.size() / 2), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentReadAhead readAhead;
        for (const QByteArray &bytes : c.started)
            readAhead.Start(bytes);
        // Take is given the bytes to match, so the document comes only when they equal those of
        // the last Start.
        const std::unique_ptr<QTextDocument> document = readAhead.Take(c.taken);
        if (!c.text) {
            EXPECT_FALSE(document);
            continue;
        }
        ASSERT_TRUE(document);
        EXPECT_EQ(document->toPlainText(), c.text);
    }
}

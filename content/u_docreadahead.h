// Reading a topic's document ahead: the document a stream holds is built on
// another thread while the window does other work (committing the topic it
// shows), and handed over ready to show.
#pragma once

#include <QByteArray>

#include <future>
#include <memory>

class QTextDocument;

class TDocumentReadAhead
{
public:
    TDocumentReadAhead() = default;
    TDocumentReadAhead(const TDocumentReadAhead &) = delete;
    TDocumentReadAhead &operator=(const TDocumentReadAhead &) = delete;
    ~TDocumentReadAhead();

    // Starts building the document Bytes hold, dropping one started before.
    // It is built without a page size, so nothing of it is laid out until a
    // view gives it one, and it belongs to the calling thread once built.
    void Start(const QByteArray &bytes);

    // The document built from Bytes, once it is finished; null when none was
    // started for exactly these bytes, or they could not be read (the caller
    // reads them itself and reports what is wrong).
    std::unique_ptr<QTextDocument> Take(const QByteArray &bytes);

private:
    void Drop();

    QByteArray m_bytes;
    std::future<std::unique_ptr<QTextDocument>> m_document;
};

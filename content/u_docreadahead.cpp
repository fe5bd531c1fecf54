/*
 * Builds a document from stream bytes on a worker thread and remembers those bytes. Take hands the
 * document over only for the same bytes. Drop, which Start and the destructor also run, waits for
 * any pending build and discards it.
 */
#include "content/u_docreadahead.h"

#include "content/u_docstream.h"
#include "util/u_error.h"

#include <QTextDocument>
#include <QThread>

TDocumentReadAhead::~TDocumentReadAhead()
{
    Drop();
}

void TDocumentReadAhead::Start(const QByteArray &bytes)
{
    Drop();
    m_bytes = bytes;
    QThread *owner = QThread::currentThread();
    m_document = std::async(std::launch::async, [bytes, owner]() -> std::unique_ptr<QTextDocument> {
        auto document = std::make_unique<QTextDocument>();
        document->setPageSize(QSizeF(0, 0));
        try {
            LoadDocumentStream(*document, bytes);
        } catch (const EFolivantError &) {
            return nullptr;
        }
        // Handed to the thread that called Start, so that it can be used there once taken.
        document->moveToThread(owner);
        return document;
    });
}

std::unique_ptr<QTextDocument> TDocumentReadAhead::Take(const QByteArray &bytes)
{
    if (!m_document.valid() || bytes != m_bytes) {
        Drop();
        return nullptr;
    }
    m_bytes.clear();
    return m_document.get();
}

void TDocumentReadAhead::Drop()
{
    if (m_document.valid())
        m_document.get();
    m_bytes.clear();
}

// libFuzzer target for the document stream reader. Whatever bytes it gets,
// reading either fails with EStreamFormatError or gives a document that
// writes, reads back and writes again to the same bytes; the document is
// then laid out and painted as the editor would.
#include "content/u_docstream.h"
#include "tests/draw_document.h"
#include "util/u_enhstream.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTextDocument document;
    try {
        LoadDocumentStream(document, QByteArrayView(data, qsizetype(size)));
    } catch (const EStreamFormatError &) {
        if (!document.isEmpty())
            std::abort();
        return 0;
    }

    const QByteArray saved = SaveDocumentStream(document);
    QTextDocument again;
    LoadDocumentStream(again, saved);
    if (SaveDocumentStream(again) != saved)
        std::abort();

    LayOutAndDraw(document);
    return 0;
}

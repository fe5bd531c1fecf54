/*
 * Moves a selection onto mime data as a document stream plus HTML and plain text; a paste reads
 * only the stream and leaves the other forms to its caller.
 */
#include "content/u_docclipboard.h"

#include "content/u_docstream.h"
#include "util/u_enhstream.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

void SetSelectionMimeData(QMimeData &data, const QTextCursor &selection)
{
    const QTextDocumentFragment fragment = selection.selection();
    // A selection the stream cannot store throws here, before any HTML or text is set.
    data.setData(DocumentMimeType, SaveSelectionStream(selection));
    data.setHtml(fragment.toHtml());
    data.setText(fragment.toPlainText());
}

bool InsertDocumentMimeData(QTextCursor &cursor, const QMimeData &data)
{
    if (!data.hasFormat(DocumentMimeType))
        return false;
    try {
        InsertDocumentStream(cursor, data.data(DocumentMimeType));
    } catch (const EStreamFormatError &) {
        return false;
    }
    return true;
}

// Topic content on the clipboard. Between Folivant editors a copy travels as
// a document stream, so that content items, hyperlink targets and pictures
// arrive whole; other programs get HTML and plain text.
#pragma once

#include <QString>

class QMimeData;
class QTextCursor;

inline const QString DocumentMimeType = QStringLiteral("application/x-folivant-topic");

// Puts the cursor's selection on the mime data.
void SetSelectionMimeData(QMimeData &data, const QTextCursor &selection);

// Inserts the document stream the mime data holds at the cursor. False, with
// nothing inserted, when it holds none or one that cannot be read: the
// caller then pastes the data's other forms.
bool InsertDocumentMimeData(QTextCursor &cursor, const QMimeData &data);

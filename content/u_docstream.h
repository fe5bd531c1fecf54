// The document stream: the bytes a topic keeps as its Content. Our own
// versioned binary format for a QTextDocument (signature, version, document),
// described in docs/document-stream.md.
//
// It keeps everything the editor can make: text; every property of every
// character, paragraph, list, frame and table format (hyperlink targets and
// content items are character formats); lists; tables with merged cells;
// frames; pictures with their file bytes; the root frame's format
// (background, margins); and text style 0. Writing the same document twice
// gives the same bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QTextCursor;
class QTextDocument;

inline constexpr quint16 DocumentStreamVersion = 1;

QByteArray SaveDocumentStream(const QTextDocument &document);

// Replaces the document's content with the stored one (undo history is not
// kept; the document is left unmodified). Bytes that are not a document
// stream this version understands raise EStreamFormatError with a message for
// the user, and leave the document empty.
void LoadDocumentStream(QTextDocument &document, QByteArrayView bytes);

// The selection of the cursor as a document stream of its own, pictures
// included: what a copy puts on the clipboard.
QByteArray SaveSelectionStream(const QTextCursor &selection);

// Inserts the stored document at the cursor, with its pictures; text style 0
// and the root frame's format of the stored document are not taken over. A
// picture whose name the target already uses for other bytes is renamed.
// Raises EStreamFormatError, changing nothing, on bytes it cannot read.
void InsertDocumentStream(QTextCursor &cursor, QByteArrayView bytes);

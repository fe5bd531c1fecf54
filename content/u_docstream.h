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
#include <QString>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

inline constexpr quint16 DocumentStreamVersion = 1;

QByteArray SaveDocumentStream(const QTextDocument &document);

// Replaces the document's content with the stored one (undo history is not
// kept; the document is left unmodified). Bytes that are not a document
// stream this version understands raise EStreamFormatError with a message for
// the user, and leave the document empty.
void LoadDocumentStream(QTextDocument &document, QByteArrayView bytes);

// What a stored document holds, handed over in document order while the
// stream is read, without building the document: far quicker where only the
// text, links, items and pictures matter.
class TDocumentStreamVisitor
{
public:
    virtual ~TDocumentStreamVisitor() = default;
    // Every picture the document shows, with its file bytes (empty when the
    // document does not hold them); all come before the first paragraph.
    virtual void Picture(const QString & /*name*/, const QByteArray & /*bytes*/) {}
    // A paragraph starts at Position.
    virtual void Paragraph(int /*position*/) {}
    // A run of text in one character format (a picture or a content item is
    // U+FFFC in an object format). Position is where its first character
    // stands once the document is loaded (QTextCursor::position).
    virtual void Run(int /*position*/, const QTextCharFormat & /*format*/, const QString & /*text*/)
    {}
};

// Reads the stored document for Visitor. Bytes LoadDocumentStream would
// refuse raise the same EStreamFormatError, possibly after some runs were
// handed over.
void ScanDocumentStream(QByteArrayView bytes, TDocumentStreamVisitor &visitor);

// The selection of the cursor as a document stream of its own, pictures
// included: what a copy puts on the clipboard.
QByteArray SaveSelectionStream(const QTextCursor &selection);

// How deep frames and tables may nest in a topic. Qt lays out a table
// nested in another about twice over for each level, so the time doubles with
// every level: 8 levels take some 25 ms, 14 over a second, 32 would take
// days. Deeper documents are neither read nor written.
constexpr int MaxNesting = 8;

// Whether a table or frame may begin at the cursor's place.
bool CanNestDeeper(const QTextCursor &cursor);

// Inserts the stored document at the cursor, with its pictures; text style 0
// and the root frame's format of the stored document are not taken over. A
// picture whose name the target already uses for other bytes is renamed.
// Raises EStreamFormatError, changing nothing, on bytes it cannot read or
// that would nest tables or frames more than MaxNesting deep there.
void InsertDocumentStream(QTextCursor &cursor, QByteArrayView bytes);

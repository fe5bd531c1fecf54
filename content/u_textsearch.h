// Finding and replacing text in topic documents, apart from any widget: the
// matching rules (letter case, whole words, direction) over a document's
// paragraphs, the replacement of an occurrence in the format it had, and the
// line and column an author reads for a position. The topic editor's own
// find window, the find and replace window and the batch runs over a whole
// project all match through these, so they find the same occurrences.
//
// An occurrence never spans two paragraphs: a find text that holds a line
// end is never found. A no-break space matches a space either way.
#pragma once

#include <QString>
#include <QStringView>
#include <QTextCursor>

class QTextDocument;

struct TSearchOptions
{
    bool MatchCase = false;
    // Towards the end of the document; else towards its start.
    bool Down = true;
    // An occurrence must not have a letter or digit right before or after it.
    bool WholeWord = false;
};

// Where What occurs in Text (one paragraph's text): going down, the first
// occurrence that starts at or after From; going up, the last one that ends
// at or before From. -1 when there is none (and always for an empty What).
qsizetype FindInParagraph(QStringView text, QStringView what, qsizetype from,
                          const TSearchOptions &options);

// The next occurrence of What in Document, from the end of From's selection
// going down or from its start going up, selected (anchor at its start). A
// null cursor when there is none: the search does not wrap around.
QTextCursor FindInDocument(QTextDocument &document, const QTextCursor &from, QStringView what,
                           const TSearchOptions &options);

// Replaces the selection by Text, in the character format of the selection's
// first character, as one undo step; an empty Text deletes the selection.
// The cursor ends after the inserted text going down, before it going up.
void ReplaceSelection(QTextCursor &cursor, const QString &text, bool down);

// Replaces every occurrence after From's selection start, down to the end
// of the document, as one undo step (the options' direction is not used);
// how many were replaced.
int ReplaceAllInDocument(QTextDocument &document, const QTextCursor &from, QStringView what,
                         const QString &with, TSearchOptions options);

// A position as an author counts it in a result: the paragraph (from 1,
// table cells and the paragraph after a table counted too) and the
// character in it (from 1).
struct TLineColumn
{
    int Line = 1;
    int Column = 1;
};
TLineColumn LineAndColumn(const QTextDocument &document, int position);

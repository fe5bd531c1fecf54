/*
 * Matches text paragraph by paragraph. FindInParagraph swaps no-break spaces for plain ones only
 * when either side holds one, then hands over to FindPlain, which walks forward or back with
 * indexOf or lastIndexOf and rejects hits that fail the whole-word test. FindInDocument feeds it
 * one block at a time from the caller's selection and returns the first hit as a selected cursor.
 * ReplaceSelection rewrites one hit in the format of its first text character, and
 * ReplaceAllInDocument runs the two in a loop inside one outer edit block, so the whole run undoes
 * at once.
 */
#include "content/u_textsearch.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// No-break spaces read as spaces, in the text and in the find text alike.
QString WithPlainSpaces(QStringView text)
{
    QString plain = text.toString();
    plain.replace(QChar::Nbsp, QLatin1Char(' '));
    return plain;
}

bool IsWordCharacter(QChar c)
{
    // Combining marks count as word characters, so an accent right after a match keeps it from
    // being a whole word.
    return c.isLetterOrNumber() || c.isMark();
}

bool IsWholeWord(QStringView text, qsizetype start, qsizetype length)
{
    const qsizetype end = start + length;
    return (start == 0 || !IsWordCharacter(text[start - 1])) &&
           (end == text.size() || !IsWordCharacter(text[end]));
}

// Going down, each hit from indexOf that fails the whole-word test restarts the search one past
// its start. Example: in "cat category" for "cat" from 1 with whole word, the hit at 4 is followed
// by 'e', so the search resumes at 5, finds nothing and returns -1.
qsizetype FindPlain(QStringView text, QStringView what, qsizetype from,
                    const TSearchOptions &options)
{
    const Qt::CaseSensitivity sensitivity =
        options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype length = what.size();
    if (options.Down) {
        for (qsizetype start = std::max<qsizetype>(from, 0); start + length <= text.size();
             ++start) {
            start = text.indexOf(what, start, sensitivity);
            if (start < 0)
                return -1;
            if (!options.WholeWord || IsWholeWord(text, start, length))
                return start;
        }
        return -1;
    }
    // Going up, the first candidate start is From minus the length, so a hit must end at or before
    // From. lastIndexOf returns a start at or before that, and a rejected hit continues one
    // position earlier.
    for (qsizetype start = std::min(from, text.size()) - length; start >= 0; --start) {
        start = text.lastIndexOf(what, start, sensitivity);
        if (start < 0)
            return -1;
        if (!options.WholeWord || IsWholeWord(text, start, length))
            return start;
    }
    return -1;
}

} // namespace

qsizetype FindInParagraph(QStringView text, QStringView what, qsizetype from,
                          const TSearchOptions &options)
{
    if (what.isEmpty())
        return -1;
    // The copy with plain spaces is made only when either side holds a no-break space; otherwise
    // the views are searched as they are.
    if (!text.contains(QChar::Nbsp) && !what.contains(QChar::Nbsp))
        return FindPlain(text, what, from, options);
    return FindPlain(WithPlainSpaces(text), WithPlainSpaces(what), from, options);
}

QTextCursor FindInDocument(QTextDocument &document, const QTextCursor &from, QStringView what,
                           const TSearchOptions &options)
{
    if (what.isEmpty())
        return {};
    // A null From starts at the document's first position going down, or at its last going up.
    // Going down, the search begins at the selection's end, so an occurrence that is already
    // selected is stepped over rather than found again.
    const int origin = from.isNull() ? (options.Down ? 0 : document.characterCount() - 1)
                                     : (options.Down ? from.selectionEnd() : from.selectionStart());
    QTextBlock block = document.findBlock(origin);
    qsizetype offset = origin - block.position();
    while (block.isValid()) {
        const qsizetype found = FindInParagraph(block.text(), what, offset, options);
        if (found >= 0) {
            QTextCursor occurrence(&document);
            occurrence.setPosition(block.position() + int(found));
            occurrence.setPosition(block.position() + int(found + what.size()),
                                   QTextCursor::KeepAnchor);
            return occurrence;
        }
        if (options.Down) {
            block = block.next();
            offset = 0;
        } else {
            block = block.previous();
            // block.length() counts the paragraph's closing separator, one past its text.
            // FindPlain clamps that to the text size, so the whole previous paragraph is searched.
            offset = block.isValid() ? block.length() : 0;
        }
    }
    return {};
}

void ReplaceSelection(QTextCursor &cursor, const QString &text, bool down)
{
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The format of the first character that is text: a picture or a
    // content item lends its place in the paragraph, not its object.
    QTextCharFormat format;
    QTextCursor probe(cursor.document());
    for (int position = start; position < end; ++position) {
        // charFormat() gives the format of the character before the cursor, so position + 1 reads
        // the character at position. Objects are skipped; when every selected character is one,
        // the format stays a default one.
        probe.setPosition(position + 1);
        const QTextCharFormat candidate = probe.charFormat();
        if (candidate.objectType() == QTextFormat::NoObject) {
            format = candidate;
            break;
        }
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (!text.isEmpty())
        cursor.insertText(text, format);
    cursor.endEditBlock();
    // removeSelectedText leaves the cursor at start and insertText moves it past the new text, so
    // only the upward case needs moving back.
    if (!down)
        cursor.setPosition(start);
}

int ReplaceAllInDocument(QTextDocument &document, const QTextCursor &from, QStringView what,
                         const QString &with, TSearchOptions options)
{
    options.Down = true;
    QTextCursor edit(&document);
    // This outer edit block joins the edit blocks of each ReplaceSelection into one undo step.
    edit.beginEditBlock();
    QTextCursor start(&document);
    // Starting at the selection's start, not its end, lets an occurrence that From has selected be
    // replaced too.
    start.setPosition(from.isNull() ? 0 : from.selectionStart());
    int count = 0;
    for (QTextCursor found = FindInDocument(document, start, what, options); !found.isNull();
         found = FindInDocument(document, found, what, options)) {
        ReplaceSelection(found, with, true);
        ++count;
    }
    edit.endEditBlock();
    return count;
}

TLineColumn LineAndColumn(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return {block.blockNumber() + 1, position - block.position() + 1};
}

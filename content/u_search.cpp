/*
 * Finds text in the topics of a table-of-contents tree, and optionally replaces it. For each row
 * holding a topic with content, SearchRow scans the stored stream into paragraph strings and
 * searches those. It loads the shared editor document only when a replacement must be made, then
 * applies the collected edits to that document and saves it back. Replacements containing
 * paragraph breaks go through SearchDocument instead, where the document itself finds each next
 * occurrence. m_row, m_topic and m_results are shared by SearchRow, AddResult and the progress
 * callback, so m_row must be set before SearchRow runs.
 */
#include "content/u_search.h"

#include "content/u_docstream.h"
#include "content/u_textstyle0.h"
#include "model/u_nodes.h"
#include "model/u_toctree.h"
#include "util/u_error.h"

#include <QTextDocument>

namespace {

// The paragraphs of a stored document with the positions they start at.
class TParagraphCollector : public TDocumentStreamVisitor
{
public:
    // Each paragraph mark starts a new entry with empty text.
    void Paragraph(int position) override { m_paragraphs.push_back({position, {}}); }
    void Run(int position, const QTextCharFormat &, const QString &text) override
    {
        // Text before the first paragraph mark still gets an entry, starting at that text's
        // position.
        if (m_paragraphs.empty())
            m_paragraphs.push_back({position, {}});
        m_paragraphs.back().Text += text;
    }

    const std::vector<TParagraphText> &Paragraphs() const { return m_paragraphs; }

private:
    std::vector<TParagraphText> m_paragraphs;
};

// Text the document turns into paragraph ends when it is inserted.
bool MakesParagraphs(const QString &text)
{
    // One such character anywhere in the replacement is enough to send the row through
    // SearchDocument.
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
            c == QChar(0xFDD1))
            return true;
    return false;
}

int RowCount(const TTocTree &tree)
{
    int count = 0;
    // Counts the rows IterateSubtree visits from a null root; this total is the progress maximum.
    tree.IterateSubtree(nullptr, [&count](TTocRow &) {
        ++count;
        return false;
    });
    return count;
}

TTocRow *LastRow(const TTocTree &tree)
{
    // Descends from the last top-level row through last children to the deepest last row, where an
    // upward search starts.
    TTocRow *row = tree.TopLevelRow(tree.TopLevelCount() - 1);
    while (row && row->ChildCount() > 0)
        row = row->LastChild();
    return row;
}

} // namespace

QString SearchResultText(const QString &caption, const TLineColumn &at)
{
    // Line and column are 1-based: SearchParagraphs passes the paragraph index plus one and the
    // offset plus one.
    return QStringLiteral("... in topic \"%1\" at Line: %2 - Column: %3")
        .arg(caption)
        .arg(at.Line)
        .arg(at.Column);
}

TSearchObject::TSearchObject(QTextDocument &editor, const TSearchOptions &options, bool replace,
                             TTocTree &tree, const QString &replaceText, const QString &findText)
    : m_editor(editor), m_options(options), m_replace(replace), m_tree(tree),
      m_replaceText(replaceText), m_findText(findText)
{
    // A run's edits are written back whole; nobody undoes them here.
    m_editor.setUndoRedoEnabled(false);
}

int TSearchObject::SearchCurrent(TTocRow *row)
{
    // Results are cleared here and in SearchProject, so each run's list holds only that run's
    // finds.
    m_results.clear();
    m_row = row;
    return m_row ? SearchRow() : 0;
}

int TSearchObject::SearchProject()
{
    m_results.clear();
    const int total = RowCount(m_tree);
    // A downward search starts at the first row and walks Next; an upward one starts at the
    // deepest last row and walks Previous.
    m_row = m_options.Down ? m_tree.FirstRow() : LastRow(m_tree);
    int position = 0;
    int found = 0;
    while (m_row) {
        found += SearchRow();
        Progress(++position, found, total);
        if (!NextRow())
            break;
    }
    return found;
}

int TSearchObject::ApplyDefaultFont(const TFVTFont &font)
{
    const int total = RowCount(m_tree);
    int position = 0;
    // This walk is always top to bottom, whatever the search direction; m_topicsChanged is the
    // same counter SaveTopic increments.
    for (m_row = m_tree.FirstRow(); m_row; m_row = m_row->Next()) {
        if (auto *topic = dynamic_cast<TTopicNode *>(m_row->Node())) {
            QByteArray content = topic->Content();
            // Only content that ApplyTextStyle0 reports as changed is written back and counted.
            if (ApplyTextStyle0(content, font)) {
                topic->SetContent(content);
                ++m_topicsChanged;
            }
        }
        Progress(++position, m_topicsChanged, total);
    }
    return m_topicsChanged;
}

int TSearchObject::SearchRow()
{
    m_topic = dynamic_cast<TTopicNode *>(m_row->Node());
    // Rows without a topic, topics without text and empty content all count as zero finds.
    if (!m_topic || !m_topic->TopicWithText() || m_topic->Content().isEmpty())
        return 0;
    const QString caption = m_topic->Caption();
    // Reading the stored text is far quicker than building the document;
    // only a document that holds the text is built, to replace in it.
    TParagraphCollector collector;
    // Content the stream reader cannot read counts as no finds rather than ending the whole
    // search.
    try {
        ScanDocumentStream(m_topic->Content(), collector);
    } catch (const EFolivantError &) {
        return 0;
    }
    // This row's results start at index before, so they can be dropped again if the document
    // cannot be loaded.
    const size_t before = m_results.size();
    std::vector<TEdit> edits;
    const int count = SearchParagraphs(caption, collector.Paragraphs(), edits);
    if (!m_replace || count == 0)
        return count;
    if (!LoadTopic()) {
        m_results.resize(before);
        return 0;
    }
    if (MakesParagraphs(m_replaceText)) {
        // The replacement splits paragraphs: the document itself tells
        // where each next occurrence is.
        m_results.resize(before);
        const int replaced = SearchDocument(caption);
        SaveTopic();
        return replaced;
    }
    // One edit block: the document leaves its bookkeeping of changes until
    // the last replacement is made.
    QTextCursor cursor(&m_editor);
    cursor.beginEditBlock();
    for (const TEdit &edit : edits) {
        cursor.setPosition(edit.Position);
        // The positions already allow for earlier edits. Going down, SearchParagraphs adds what
        // earlier paragraphs gained; going up, each edit lies before the ones already made.
        cursor.setPosition(edit.Position + int(m_findText.size()), QTextCursor::KeepAnchor);
        ReplaceSelection(cursor, m_replaceText, m_options.Down);
    }
    cursor.endEditBlock();
    SaveTopic();
    return count;
}

int TSearchObject::SearchParagraphs(const QString &caption,
                                    const std::vector<TParagraphText> &paragraphs,
                                    std::vector<TEdit> &edits)
{
    // Replacing, each paragraph's text changes as the document would, so
    // that what is found next (a whole word next to a replacement, say) is
    // what a search in the document finds next.
    const bool replacing = m_replace && !MakesParagraphs(m_replaceText);
    const int length = int(m_findText.size());
    // Going down, what was replaced in the paragraphs before moves every
    // later paragraph.
    int moved = 0;
    int count = 0;
    const auto searchParagraph = [&](size_t index) {
        const TParagraphText &paragraph = paragraphs[index];
        QString text = paragraph.Text;
        // A downward search starts from the beginning of the paragraph, an upward one from its
        // end.
        qsizetype from = m_options.Down ? 0 : text.size();
        for (;;) {
            const qsizetype found = FindInParagraph(text, m_findText, from, m_options);
            if (found < 0)
                break;
            // A paragraph at 40, with 3 characters gained by the paragraphs before it and a find
            // at offset 5, gives position 48.
            const int position = paragraph.Position + moved + int(found);
            AddResult(caption, {int(index) + 1, int(found) + 1}, position, length);
            ++count;
            if (!replacing) {
                // Without replacing, a downward search resumes after the find, and an upward one
                // from the find itself.
                from = m_options.Down ? found + length : found;
                continue;
            }
            edits.push_back({position});
            // The paragraph text changes as the document will. Searching down for "ab" and
            // replacing with "abab" resumes after the inserted text, so it never matches what it
            // just put in.
            text.replace(found, length, m_replaceText);
            from = m_options.Down ? found + m_replaceText.size() : found;
        }
        if (replacing && m_options.Down)
            moved += int(text.size() - paragraph.Text.size());
    };
    if (m_options.Down) {
        for (size_t index = 0; index < paragraphs.size(); ++index)
            searchParagraph(index);
    } else {
        // The index-- > 0 test walks from the last paragraph down to index 0 without wrapping the
        // unsigned index below zero.
        for (size_t index = paragraphs.size(); index-- > 0;)
            searchParagraph(index);
    }
    return count;
}

int TSearchObject::SearchDocument(const QString &caption)
{
    // A fresh cursor with no selection, so the first FindNext call replaces nothing.
    m_cursor = QTextCursor(&m_editor);
    m_cursor.movePosition(m_options.Down ? QTextCursor::Start : QTextCursor::End);
    int count = 0;
    while (FindNext()) {
        const int start = m_cursor.selectionStart();
        // The position, line and column come from the document as changed by the replacements made
        // so far.
        AddResult(caption, LineAndColumn(m_editor, start), start, m_cursor.selectionEnd() - start);
        ++count;
    }
    return count;
}

bool TSearchObject::FindNext()
{
    // Each call replaces the previous find before looking for the next one, so the last find is
    // replaced on the call that returns false.
    if (m_replace && m_cursor.hasSelection())
        ReplaceSelection(m_cursor, m_replaceText, m_options.Down);
    const QTextCursor found = FindInDocument(m_editor, m_cursor, m_findText, m_options);
    if (found.isNull())
        return false;
    m_cursor = found;
    return true;
}

bool TSearchObject::LoadTopic()
{
    try {
        // Empty content clears the editor instead of reading an empty stream.
        if (m_topic->Content().isEmpty())
            m_editor.clear();
        else
            LoadDocumentStream(m_editor, m_topic->Content());
    } catch (const EFolivantError &) {
        return false;
    }
    return true;
}

void TSearchObject::SaveTopic()
{
    m_topic->SetContent(SaveDocumentStream(m_editor));
    ++m_topicsChanged;
}

bool TSearchObject::NextRow()
{
    // A row that returns itself as the next row also ends the walk, so it cannot loop on one row.
    TTocRow *next = m_options.Down ? m_row->Next() : m_row->Previous();
    if (!next || next == m_row)
        return false;
    m_row = next;
    return true;
}

void TSearchObject::AddResult(const QString &caption, const TLineColumn &at, int start, int length)
{
    // Takes the row and topic ID from m_row and m_topic, so it must run only while both are set.
    m_results.push_back({SearchResultText(caption, at), {m_row, m_topic->ID(), start, length}});
}

void TSearchObject::Progress(int position, int found, int total)
{
    // With no callback set, progress reports are dropped.
    if (m_onProgress)
        m_onProgress(*this, position, found, total);
}

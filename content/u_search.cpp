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
    struct TParagraph
    {
        int Position = 0;
        QString Text;
    };

    void Paragraph(int position) override { m_paragraphs.push_back({position, {}}); }
    void Run(int position, const QTextCharFormat &, const QString &text) override
    {
        if (m_paragraphs.empty())
            m_paragraphs.push_back({position, {}});
        m_paragraphs.back().Text += text;
    }

    const std::vector<TParagraph> &Paragraphs() const { return m_paragraphs; }

private:
    std::vector<TParagraph> m_paragraphs;
};

int RowCount(const TTocTree &tree)
{
    int count = 0;
    tree.IterateSubtree(nullptr, [&count](TTocRow &) {
        ++count;
        return false;
    });
    return count;
}

TTocRow *LastRow(const TTocTree &tree)
{
    TTocRow *row = tree.TopLevelRow(tree.TopLevelCount() - 1);
    while (row && row->ChildCount() > 0)
        row = row->LastChild();
    return row;
}

} // namespace

QString SearchResultText(const QString &caption, const TLineColumn &at)
{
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
    m_results.clear();
    m_row = row;
    return m_row ? SearchRow() : 0;
}

int TSearchObject::SearchProject()
{
    m_results.clear();
    const int total = RowCount(m_tree);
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
    int changed = 0;
    for (m_row = m_tree.FirstRow(); m_row; m_row = m_row->Next()) {
        if (auto *topic = dynamic_cast<TTopicNode *>(m_row->Node())) {
            QByteArray content = topic->Content();
            if (ApplyTextStyle0(content, font)) {
                topic->SetContent(content);
                ++changed;
            }
        }
        Progress(++position, changed, total);
    }
    return changed;
}

int TSearchObject::SearchRow()
{
    m_topic = dynamic_cast<TTopicNode *>(m_row->Node());
    if (!m_topic || !m_topic->TopicWithText())
        return 0;
    const QString caption = m_topic->Caption();
    // Reading the stored text is far quicker than building the document;
    // only a document that holds the text is built, to replace in it.
    const size_t before = m_results.size();
    const int count = ScanTopic(caption);
    if (!m_replace || count == 0)
        return count;
    m_results.resize(before);
    if (!LoadTopic())
        return 0;
    const int replaced = SearchDocument(caption);
    if (replaced > 0)
        SaveTopic();
    return replaced;
}

int TSearchObject::SearchDocument(const QString &caption)
{
    m_cursor = QTextCursor(&m_editor);
    m_cursor.movePosition(m_options.Down ? QTextCursor::Start : QTextCursor::End);
    int count = 0;
    while (FindNext()) {
        const int start = m_cursor.selectionStart();
        AddResult(caption, LineAndColumn(m_editor, start), start, m_cursor.selectionEnd() - start);
        ++count;
    }
    return count;
}

bool TSearchObject::FindNext()
{
    if (m_replace && m_cursor.hasSelection())
        ReplaceSelection(m_cursor, m_replaceText, m_options.Down);
    const QTextCursor found = FindInDocument(m_editor, m_cursor, m_findText, m_options);
    if (found.isNull())
        return false;
    m_cursor = found;
    return true;
}

int TSearchObject::ScanTopic(const QString &caption)
{
    if (m_topic->Content().isEmpty())
        return 0;
    TParagraphCollector collector;
    try {
        ScanDocumentStream(m_topic->Content(), collector);
    } catch (const EFolivantError &) {
        return 0;
    }
    const auto &paragraphs = collector.Paragraphs();
    const qsizetype length = m_findText.size();
    int count = 0;
    const auto searchParagraph = [&](size_t index) {
        const auto &[position, text] = paragraphs[index];
        qsizetype from = m_options.Down ? 0 : text.size();
        for (;;) {
            const qsizetype found = FindInParagraph(text, m_findText, from, m_options);
            if (found < 0)
                return;
            AddResult(caption, {int(index) + 1, int(found) + 1}, position + int(found),
                      int(length));
            ++count;
            from = m_options.Down ? found + length : found;
        }
    };
    if (m_options.Down) {
        for (size_t index = 0; index < paragraphs.size(); ++index)
            searchParagraph(index);
    } else {
        for (size_t index = paragraphs.size(); index-- > 0;)
            searchParagraph(index);
    }
    return count;
}

bool TSearchObject::LoadTopic()
{
    try {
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
}

bool TSearchObject::NextRow()
{
    TTocRow *next = m_options.Down ? m_row->Next() : m_row->Previous();
    if (!next || next == m_row)
        return false;
    m_row = next;
    return true;
}

void TSearchObject::AddResult(const QString &caption, const TLineColumn &at, int start, int length)
{
    m_results.push_back({SearchResultText(caption, at), {m_row, m_topic->ID(), start, length}});
}

void TSearchObject::Progress(int position, int found, int total)
{
    if (m_onProgress)
        m_onProgress(*this, position, found, total);
}

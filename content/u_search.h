// The batch engine of find and replace: it goes through topic documents row
// by row of the table of contents, finds (and replaces) every occurrence of
// a text and keeps one result per occurrence; and it gives every topic a new
// text style 0 when the project's default font changes. It needs no widget:
// documents are loaded into a document of the caller's that no one sees.
//
// Topics without text of their own are passed over by searches: their
// stored document is not what the author sees of them.
#pragma once

#include "content/u_textsearch.h"
#include "model/u_font.h"

#include <QString>
#include <QTextCursor>

#include <functional>
#include <vector>

class QTextDocument;
class TTocRow;
class TTocTree;
class TTopicNode;

// Where one occurrence was found: its topic's row and its place in the
// document as the topic editor counts positions.
struct TTopicSearchResult
{
    TTocRow *Row = nullptr;
    // The ID of the row's node when it was found: a row deleted since, whose
    // address another row may have taken, is told apart by it.
    QString NodeID;
    int SelStart = 0;
    int SelLength = 0;
};

// A paragraph of a stored document: where it starts and its text.
struct TParagraphText
{
    int Position = 0;
    QString Text;
};

// One line of the results list, with the occurrence it names.
struct TSearchResultLine
{
    QString Text;
    TTopicSearchResult Result;
};

// "... in topic \"Caption\" at Line: 3 - Column: 12".
QString SearchResultText(const QString &caption, const TLineColumn &at);

class TSearchObject
{
public:
    // Called after each row of a run over the whole tree, with the rows done
    // so far, the occurrences found (or topics changed) so far and the
    // number of rows. A window lets its user interface work here.
    using TProgress =
        std::function<void(TSearchObject &sender, int position, int found, int total)>;

    // Editor: the document each topic is loaded into while it is searched;
    // its content is replaced. FindText and ReplaceText as typed.
    TSearchObject(QTextDocument &editor, const TSearchOptions &options, bool replace,
                  TTocTree &tree, const QString &replaceText, const QString &findText);

    void SetOnProgress(TProgress handler) { m_onProgress = std::move(handler); }

    // Searches the topic of Row, replacing what is found when the run
    // replaces; the number of occurrences. 0 for a row that holds no topic
    // with text, or whose document cannot be read.
    int SearchCurrent(TTocRow *row);
    // Searches every topic of the tree, downward from the first row or
    // upward from the last; the number of occurrences. Links, the project
    // node and documents that cannot be read are passed over.
    int SearchProject();
    // Gives every topic whose text style 0 differs Font as its text style 0;
    // the number of topics changed.
    int ApplyDefaultFont(const TFVTFont &font);

    // The topics whose document a run rewrote so far.
    int TopicsChanged() const { return m_topicsChanged; }

    // The occurrences found, in the order they were met.
    const std::vector<TSearchResultLine> &Results() const { return m_results; }
    std::vector<TSearchResultLine> TakeResults() { return std::move(m_results); }

private:
    // A replacement to make, where the occurrence stands once the ones
    // before it were replaced.
    struct TEdit
    {
        int Position;
    };

    // Searches the row's topic and stores its document back when something
    // was replaced; the number of occurrences.
    int SearchRow();
    // Finds in the stored paragraphs of a topic what SearchDocument would
    // find in its document; replacing, also the edits that make the
    // replacements, in order.
    int SearchParagraphs(const QString &caption, const std::vector<TParagraphText> &paragraphs,
                         std::vector<TEdit> &edits);
    // Searches (and replaces in) the document loaded into the editor.
    int SearchDocument(const QString &caption);
    bool FindNext();
    bool LoadTopic();
    void SaveTopic();
    bool NextRow();
    void AddResult(const QString &caption, const TLineColumn &at, int start, int length);
    void Progress(int position, int found, int total);

    QTextDocument &m_editor;
    TSearchOptions m_options;
    bool m_replace;
    TTocTree &m_tree;
    QString m_replaceText;
    QString m_findText;
    TProgress m_onProgress;
    std::vector<TSearchResultLine> m_results;
    TTocRow *m_row = nullptr;
    TTopicNode *m_topic = nullptr;
    // The caret and selection in the editor's document.
    QTextCursor m_cursor;
    int m_topicsChanged = 0;
};

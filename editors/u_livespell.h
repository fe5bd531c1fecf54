// Live spelling marks: misspelled words of a document get a wavy red line
// while the author types. The marks are formats of the layout only (never of
// the document, so they are never saved and never an edit). Words are
// checked in the spell checker's own thread and remembered; the document is
// gone through a slice at a time, so neither typing nor opening a topic
// waits for the dictionary.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTimer>

class TSpellChecker;

// A word of a paragraph's text: where it starts and how long it is.
struct TWordSpan
{
    int Start;
    int Length;
};

class TLiveSpell : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    TLiveSpell(TSpellChecker &checker, QTextDocument *document);

    // The words of Text a speller looks at: runs of letters (apostrophes
    // inside them included); a run that holds a digit is no word.
    static QList<TWordSpan> Words(const QString &text);

    bool Enabled() const { return m_enabled; }
    // Off, every mark goes at once and none is made.
    void SetEnabled(bool enabled);
    // The document's content is about to be replaced: nothing is looked at
    // until Restart.
    void Suspend();
    // Marks Document from now on (suspended until Restart, as after
    // Suspend).
    void Follow(QTextDocument *document);
    // Goes through the whole document again, a slice at a time.
    void Restart();
    // True while words are being checked or paragraphs gone through.
    bool Busy() const;
    // False when Word is known to be misspelled (and not ignored).
    bool SpelledRight(const QString &word) const;
    // True while marks are being redrawn: the document reports a change
    // then that is no edit.
    bool Highlighting() const { return m_highlighting; }

protected:
    void highlightBlock(const QString &text) override;
    bool event(QEvent *event) override;

private:
    enum class TWords { AllKnownRight, SomeMisspelled, SomeUnknown };
    // Looks Text's words up in what is known; unknown ones are asked for.
    TWords LookUp(const QString &text);
    // False when the paragraph is to be looked at again once the editor has
    // laid it out.
    bool Visit(const QTextBlock &block);
    void WorkSlice();
    void Schedule();
    void Received(const QHash<QString, bool> &results);
    void WordsChanged();
    // Redraws the marks of Block (every block: none), reporting Highlighting.
    void Redraw(const QTextBlock &block = {});

    TSpellChecker &m_checker;
    QTextCharFormat m_mark;
    QHash<QString, bool> m_known;
    QSet<QString> m_asked;
    QStringList m_toAsk;
    // Paragraphs to go through (each one once), and those waiting for words.
    QList<QTextBlock> m_toVisit;
    QSet<int> m_queued;
    QList<QTextBlock> m_waiting;
    // The next paragraph of a pass over the whole document.
    QTextBlock m_pass;
    QTimer m_work;
    bool m_enabled = true;
    bool m_suspended = false;
    // Qt's own pass over a newly followed document is let go by.
    bool m_skipQtPass = false;
    bool m_highlighting = false;
};

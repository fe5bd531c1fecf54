#include "editors/u_livespell.h"

#include "editors/u_spell.h"

#include <QTextDocument>
#include <QTextLayout>

#include <utility>

namespace {

// The longest a slice of work keeps the user interface busy, in
// milliseconds; typing goes on between slices.
constexpr qint64 SliceMilliseconds = 4;
// How long paragraphs the editor has not laid out yet wait.
constexpr int LayoutWaitMilliseconds = 30;
// How long a pass over a new text waits, so that the text is drawn first.
constexpr int RestartDelayMilliseconds = 50;

bool IsApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}

} // namespace

TLiveSpell::TLiveSpell(TSpellChecker &checker, QTextDocument *document)
    : QSyntaxHighlighter(document), m_checker(checker)
{
    m_mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_mark.setUnderlineColor(Qt::red);
    m_work.setSingleShot(true);
    connect(&m_work, &QTimer::timeout, this, &TLiveSpell::WorkSlice);
    connect(&checker, &TSpellChecker::Checked, this, &TLiveSpell::Received);
    connect(&checker, &TSpellChecker::WordsChanged, this, &TLiveSpell::WordsChanged);
}

QList<TWordSpan> TLiveSpell::Words(const QString &text)
{
    QList<TWordSpan> words;
    const int length = int(text.size());
    int i = 0;
    while (i < length) {
        if (!text[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const int start = i;
        bool digit = false;
        while (i < length) {
            const QChar c = text[i];
            if (c.isLetter() || c.isMark()) {
                ++i;
            } else if (c.isNumber()) {
                digit = true;
                ++i;
            } else if (IsApostrophe(c) && i + 1 < length && text[i + 1].isLetter()) {
                ++i;
            } else {
                break;
            }
        }
        if (!digit)
            words.append({start, i - start});
    }
    return words;
}

bool TLiveSpell::SpelledRight(const QString &word) const
{
    return m_checker.Ignored(word) || m_known.value(word, true);
}

bool TLiveSpell::Busy() const
{
    return m_work.isActive() || !m_asked.isEmpty() || !m_toVisit.isEmpty() || m_pass.isValid();
}

void TLiveSpell::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled) {
        m_toVisit.clear();
        m_queued.clear();
        m_waiting.clear();
        m_pass = QTextBlock();
        m_work.stop();
        Redraw();
        return;
    }
    Restart();
}

void TLiveSpell::Suspend()
{
    m_suspended = true;
    m_toVisit.clear();
    m_queued.clear();
    m_waiting.clear();
    m_pass = QTextBlock();
}

void TLiveSpell::Follow(QTextDocument *document)
{
    Suspend();
    // Qt goes through a new document's every paragraph at once, when control
    // is back in the event loop, by a call it queues now; the marks come
    // from our slices instead, so that pass looks at nothing.
    m_skipQtPass = true;
    setDocument(document);
    QMetaObject::invokeMethod(
        this, [this] { m_skipQtPass = false; }, Qt::QueuedConnection);
    // Made with a document, the speller belongs to it; it must not go with
    // the old one.
    setParent(document);
}

bool TLiveSpell::event(QEvent *event)
{
    // Qt's pass over a newly followed document comes as a queued call, and
    // the document reports a change when it ends; no queued call of ours
    // (answers of the speller, a new word list) edits the document either.
    if (event->type() != QEvent::MetaCall)
        return QSyntaxHighlighter::event(event);
    const bool highlighting = std::exchange(m_highlighting, true);
    const bool handled = QSyntaxHighlighter::event(event);
    m_highlighting = highlighting;
    return handled;
}

void TLiveSpell::Restart()
{
    m_suspended = false;
    if (!m_enabled || !document())
        return;
    m_pass = document()->firstBlock();
    // The new text shows first; its marks follow.
    m_work.start(RestartDelayMilliseconds);
}

TLiveSpell::TWords TLiveSpell::LookUp(const QString &text)
{
    TWords result = TWords::AllKnownRight;
    for (const TWordSpan &span : Words(text)) {
        const QString word = text.mid(span.Start, span.Length);
        const auto known = m_known.constFind(word);
        if (known != m_known.constEnd()) {
            if (!known.value() && !m_checker.Ignored(word) && result == TWords::AllKnownRight)
                result = TWords::SomeMisspelled;
            continue;
        }
        result = TWords::SomeUnknown;
        if (!m_asked.contains(word)) {
            m_asked.insert(word);
            m_toAsk << word;
        }
    }
    return result;
}

void TLiveSpell::highlightBlock(const QString &text)
{
    if (!m_enabled || m_suspended || m_skipQtPass || !m_checker.Active())
        return;
    bool unknown = false;
    for (const TWordSpan &span : Words(text)) {
        const QString word = text.mid(span.Start, span.Length);
        const auto known = m_known.constFind(word);
        if (known == m_known.constEnd()) {
            unknown = true;
            if (!m_asked.contains(word)) {
                m_asked.insert(word);
                m_toAsk << word;
            }
        } else if (!known.value() && !m_checker.Ignored(word)) {
            setFormat(span.Start, span.Length, m_mark);
        }
    }
    if (unknown) {
        m_waiting << currentBlock();
        Schedule();
    }
}

bool TLiveSpell::Visit(const QTextBlock &block)
{
    const TWords words = LookUp(block.text());
    // A paragraph is drawn again only when its marks may change, and only
    // once the editor has laid out the whole document: drawing it sooner
    // would lay out the document up to it at once, and while Qt still lays a
    // long document out a slice at a time, drawing any paragraph makes it lay
    // out its next slice there and then.
    const bool redraw = words == TWords::SomeMisspelled || !block.layout()->formats().isEmpty();
    if (redraw && document()->lastBlock().layout()->lineCount() == 0)
        return false;
    if (words == TWords::SomeUnknown)
        m_waiting << block;
    if (redraw)
        Redraw(block);
    return true;
}

void TLiveSpell::Redraw(const QTextBlock &block)
{
    m_highlighting = true;
    if (block.isValid())
        rehighlightBlock(block);
    else
        rehighlight();
    m_highlighting = false;
}

void TLiveSpell::Schedule()
{
    if (!m_work.isActive())
        m_work.start(0);
}

void TLiveSpell::WorkSlice()
{
    if (!m_enabled || m_suspended || !m_checker.Active())
        return;
    QElapsedTimer slice;
    slice.start();
    QList<QTextBlock> notLaidOut;
    bool passWaits = false;
    while (slice.elapsed() < SliceMilliseconds) {
        if (!m_toVisit.isEmpty()) {
            const QTextBlock block = m_toVisit.takeFirst();
            if (!block.isValid() || Visit(block))
                m_queued.remove(block.blockNumber());
            else
                notLaidOut << block;
        } else if (m_pass.isValid() && !passWaits) {
            passWaits = !Visit(m_pass);
            if (!passWaits)
                m_pass = m_pass.next();
        } else {
            break;
        }
    }
    m_toVisit = notLaidOut + m_toVisit;
    if (!m_toAsk.isEmpty()) {
        m_checker.RequestCheck(m_toAsk);
        m_toAsk.clear();
    }
    // Paragraphs the editor has not laid out yet are looked at again a
    // little later, when it has.
    if (passWaits || !notLaidOut.isEmpty())
        m_work.start(LayoutWaitMilliseconds);
    else if (!m_toVisit.isEmpty() || m_pass.isValid())
        Schedule();
}

void TLiveSpell::Received(const QHash<QString, bool> &results)
{
    for (auto it = results.constBegin(); it != results.constEnd(); ++it) {
        m_known.insert(it.key(), it.value());
        m_asked.remove(it.key());
    }
    if (m_suspended || !m_enabled)
        return;
    // The paragraphs that waited for these words are gone through again.
    const QList<QTextBlock> waiting = std::exchange(m_waiting, {});
    for (const QTextBlock &block : waiting) {
        if (block.isValid() && !m_queued.contains(block.blockNumber())) {
            m_queued.insert(block.blockNumber());
            m_toVisit << block;
        }
    }
    Schedule();
}

void TLiveSpell::WordsChanged()
{
    m_known.clear();
    m_asked.clear();
    m_toAsk.clear();
    m_waiting.clear();
    Restart();
}

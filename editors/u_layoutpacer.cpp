#include "editors/u_layoutpacer.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>

namespace {

bool LaidOut(const QTextBlock &block)
{
    return block.layout() && block.layout()->lineCount() > 0;
}

// The first paragraph Qt has not laid out yet, or an invalid block when all
// are. Qt lays a document out from the top (a table with its cells), so the
// laid-out paragraphs come first.
QTextBlock FirstNotLaidOut(const QTextDocument &document)
{
    int low = 0, high = document.blockCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (LaidOut(document.findBlockByNumber(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return document.findBlockByNumber(low);
}

// Whether the timer is the layout's stepping one: its other timer, which
// reports the growing size, fires at once (interval 0).
bool IsSteppingTimer(QObject &layout, int timerId)
{
    const QAbstractEventDispatcher *dispatcher =
        QAbstractEventDispatcher::instance(layout.thread());
    if (!dispatcher)
        return false;
    const auto timers = dispatcher->registeredTimers(&layout);
    return std::any_of(timers.begin(), timers.end(), [timerId](const auto &timer) {
        return timer.timerId == timerId && timer.interval > 0;
    });
}

} // namespace

TLayoutPacer::TLayoutPacer(QTextEdit &editor) : QObject(&editor), m_editor(editor)
{
    Follow();
}

void TLayoutPacer::Follow()
{
    if (m_layout)
        m_layout->removeEventFilter(this);
    m_layout = m_editor.document()->documentLayout();
    m_layout->installEventFilter(this);
}

bool TLayoutPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_layout || event->type() != QEvent::Timer ||
        !IsSteppingTimer(*watched, static_cast<QTimerEvent *>(event)->timerId()))
        return false;
    return Step();
}

bool TLayoutPacer::Step()
{
    const QTextDocument &document = *m_editor.document();
    QTextBlock block = FirstNotLaidOut(document);
    // With every paragraph laid out, what is left of the step is Qt's to
    // finish: it ends the layout and reports the final size.
    if (!block.isValid())
        return false;
    QElapsedTimer spent;
    spent.start();
    while (block.isValid() && spent.elapsed() < StepMilliseconds) {
        // Asking where a paragraph lies lays the document out up to its end,
        // from where Qt stopped and in Qt's smallest slices.
        m_layout->blockBoundingRect(block);
        const QTextBlock next = FirstNotLaidOut(document);
        // A paragraph that asking does not lay out (a hidden one) is left
        // to Qt's own step, which goes by position.
        if (next.isValid() && next.blockNumber() <= block.blockNumber())
            return false;
        block = next;
    }
    return true;
}

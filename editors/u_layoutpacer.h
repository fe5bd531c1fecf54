// Qt lays out a long document from a timer, a step at a time, so that a
// topic shows before all of it is laid out. But it doubles every step: on a
// hundred-page topic the last ones keep the window busy for 30 ms and more,
// and a key typed then waits. The pacer takes those timer steps over and
// lays out only what fits in a few milliseconds at a time; the layout is
// Qt's own, only the slicing is ours.
#pragma once

#include <QObject>
#include <QPointer>

class QAbstractTextDocumentLayout;
class QTextEdit;

class TLayoutPacer : public QObject
{
public:
    // Paces the layout of the editor's document from now on.
    explicit TLayoutPacer(QTextEdit &editor);

    // Paces the document the editor shows now, after it was given another.
    void Follow();

    // How long one step may lay out before it hands the window back: a
    // step stops at the first chance after this, which Qt gives every
    // 2,000 pixels of text.
    static constexpr int StepMilliseconds = 4;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lays out from where Qt stopped until the step's time is up; false
    // when there is nothing left for it, and Qt is to take its own step.
    bool Step();

    QTextEdit &m_editor;
    QPointer<QAbstractTextDocumentLayout> m_layout;
};

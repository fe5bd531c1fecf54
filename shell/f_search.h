// The "Find and Replace" window: a window beside the main window, never
// modal, that finds and replaces text in topic documents. Find Next and
// Replace work one occurrence at a time in the topic editor, stepping on to
// the next (or previous) topic of the table of contents when the whole
// project is searched; Find All and Replace All go through every concerned
// topic in a document nobody sees and list each occurrence in the main
// window's results panel. Closing only hides it: the texts and options stay
// for the next time.
#pragma once

#include "content/u_textsearch.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextDocument;
class QTextEdit;
class TSearchObject;
class Tform_main;

class Tform_search : public QDialog
{
    Q_OBJECT

public:
    explicit Tform_search(Tform_main &main);
    ~Tform_search() override;

    // The checks before every run; a refusal is shown as a balloon.
    bool CanSearch();
    // One step in the topic editor on screen: replaces the selection first
    // when Replace, then selects the next occurrence. False when nothing was
    // found or the pane shows no topic editor.
    bool FindInDocument(const TSearchOptions &options, bool replace);
    // Steps in the topic editor, then topic by topic through the table of
    // contents, until an occurrence is found; a link or the project node
    // ends the walk.
    bool FindInProject(const TSearchOptions &options, bool replace);
    // Find All (Replace false) or Replace All over the current topic or the
    // whole project.
    void RunAll(bool replace);

    TSearchOptions SearchOptions() const;

    QRadioButton *radioCurrent = nullptr;
    QRadioButton *radioProject = nullptr;
    QPlainTextEdit *edFind = nullptr;
    QPlainTextEdit *edReplace = nullptr;
    QCheckBox *chkCase = nullptr;
    QCheckBox *chkWord = nullptr;
    QCheckBox *chkDown = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnFindAll = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnReplaceAll = nullptr;
    QPushButton *btnClose = nullptr;
    QProgressBar *ProgressBar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FindNextOrReplace(bool replace);
    // Runs a command; a failure is shown to the user and the window goes on.
    void Guarded(const std::function<void()> &command);
    // The OnProgress of batch runs: the bar shows how far the run is, and
    // the window answers its user now and then.
    void ShowProgress(TSearchObject &sender, int position, int found, int total);
    // Lets the window repaint and answer its user in the middle of a run.
    void AnswerUser();
    // The topic editor's editor when the pane shows a topic's text.
    QTextEdit *TopicEditor() const;
    void Refuse(QWidget *control, const QString &text, const QString &title);

    Tform_main &m_main;
    // The document each topic is loaded into during a batch run.
    QTextDocument *SearchEditor = nullptr;
    bool m_placed = false;
    // Since the window last answered its user during a batch run.
    QElapsedTimer m_sinceEvents;
};

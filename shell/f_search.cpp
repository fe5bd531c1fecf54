/*
 * The find-and-replace tool window. Find Next and Replace work one occurrence at a time in the
 * topic editor's text; with Entire Project chosen, they step on through the table of contents
 * until a topic holds a match. Find All and Replace All hand the topics to a TSearchObject as a
 * batch run, bracketed by the main window's BeginBatchRun and EndBatchRun, and the results go to
 * the main window's search panel. While the engine works, its progress callbacks let the window
 * handle events about every WorkSliceMilliseconds, so the user still gets answers. Every button
 * runs through Guarded, so a thrown std::exception becomes a failure message.
 */
#include "shell/f_search.h"

#include "content/u_search.h"
#include "editors/fr_base.h"
#include "model/u_project.h"
#include "shell/f_main.h"
#include "shell/u_balloon.h"
#include "shell/u_dialogs.h"
#include "shell/u_searchpanel.h"
#include "shell/u_tocpanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// How long a refusal balloon stays up.
constexpr int BalloonMilliseconds = 5000;
// How long a batch run works between two moments in which the window
// answers its user: well under what a person notices.
constexpr int WorkSliceMilliseconds = 10;

// A plain-text box three lines high plus 10 pixels. Tab moves the focus instead of typing a tab,
// so the dialog can still be crossed with the keyboard.
QPlainTextEdit *TextBox(const QString &name, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 10);
    return box;
}

// Top alignment keeps the label level with the first line of a three-line box beside it.
QLabel *Label(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

// Qt::Tool keeps the window above the main window, and setModal(false) leaves the main window
// usable. SearchEditor belongs to the dialog; the batch engine gets it, and it is cleared after
// every run.
Tform_search::Tform_search(Tform_main &main)
    : QDialog(&main, Qt::Tool), m_main(main), SearchEditor(new QTextDocument(this))
{
    setObjectName(QStringLiteral("form_search"));
    setWindowTitle(QStringLiteral("Find and Replace"));
    setModal(false);

    radioCurrent = new QRadioButton(QStringLiteral("Current Document"), this);
    radioCurrent->setObjectName(QStringLiteral("radioCurrent"));
    // Current Document is the default scope; CanSearch refuses it while no topic editor shows.
    radioCurrent->setChecked(true);
    radioProject = new QRadioButton(QStringLiteral("Entire Project"), this);
    radioProject->setObjectName(QStringLiteral("radioProject"));
    edFind = TextBox(QStringLiteral("edFind"), this);
    edReplace = TextBox(QStringLiteral("edReplace"), this);
    // A line end is never found, so Enter in the find box finds instead.
    edFind->installEventFilter(this);
    chkCase = new QCheckBox(QStringLiteral("Match case"), this);
    chkCase->setObjectName(QStringLiteral("chkCase"));
    chkWord = new QCheckBox(QStringLiteral("Match whole word"), this);
    chkWord->setObjectName(QStringLiteral("chkWord"));
    chkDown = new QCheckBox(QStringLiteral("Search downward"), this);
    chkDown->setObjectName(QStringLiteral("chkDown"));
    chkDown->setChecked(true);

    auto *grid = new QGridLayout;
    auto *scope = new QHBoxLayout;
    scope->addWidget(radioCurrent);
    scope->addWidget(radioProject);
    scope->addStretch();
    grid->addWidget(Label(QStringLiteral("Find in:"), radioCurrent, this), 0, 0);
    grid->addLayout(scope, 0, 1);
    grid->addWidget(Label(QStringLiteral("Find:"), edFind, this), 1, 0);
    grid->addWidget(edFind, 1, 1);
    grid->addWidget(Label(QStringLiteral("Replace:"), edReplace, this), 2, 0);
    grid->addWidget(edReplace, 2, 1);
    grid->addWidget(Label(QStringLiteral("Options:"), chkCase, this), 3, 0);
    auto *options = new QVBoxLayout;
    options->addWidget(chkCase);
    options->addWidget(chkWord);
    options->addWidget(chkDown);
    grid->addLayout(options, 3, 1);
    grid->setColumnStretch(1, 1);

    const auto button = [this](const QString &name, const QString &caption) {
        auto *pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(name);
        return pushButton;
    };
    btnFindNext = button(QStringLiteral("btnFindNext"), QStringLiteral("&Find Next"));
    // Find Next is the default button; Enter typed in the multi-line find box is handled by
    // eventFilter instead.
    btnFindNext->setDefault(true);
    btnFindAll = button(QStringLiteral("btnFindAll"), QStringLiteral("Find A&ll"));
    btnReplace = button(QStringLiteral("btnReplace"), QStringLiteral("&Replace"));
    btnReplaceAll = button(QStringLiteral("btnReplaceAll"), QStringLiteral("Replace &All"));
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("&Close"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnFindNext, btnFindAll, btnReplace, btnReplaceAll})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();

    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ProgressBar);

    // A failure thrown by the search code is caught in Guarded and told to the user; the slot
    // never lets it escape.
    connect(btnFindNext, &QPushButton::clicked, this,
            [this] { Guarded([this] { FindNextOrReplace(false); }); });
    connect(btnReplace, &QPushButton::clicked, this,
            [this] { Guarded([this] { FindNextOrReplace(true); }); });
    connect(btnFindAll, &QPushButton::clicked, this,
            [this] { Guarded([this] { RunAll(false); }); });
    connect(btnReplaceAll, &QPushButton::clicked, this,
            [this] { Guarded([this] { RunAll(true); }); });
    // Close only hides the window, so the texts and options are still there the next time it
    // shows.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::hide);
}

Tform_search::~Tform_search() = default;

TSearchOptions Tform_search::SearchOptions() const
{
    return {.MatchCase = chkCase->isChecked(),
            .Down = chkDown->isChecked(),
            .WholeWord = chkWord->isChecked()};
}

void Tform_search::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing sizes the window to its layout and centres it on the main window;
    // later showings keep wherever the user moved it.
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        move(m_main.frameGeometry().center() - rect().center());
    }
    // Selecting the find text means typing replaces it at once.
    edFind->selectAll();
    edFind->setFocus();
}

bool Tform_search::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFind && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // During a batch run the buttons are disabled, so the key falls through to
        // QDialog::eventFilter.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            btnFindNext->isEnabled()) {
            btnFindNext->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only exceptions derived from std::exception are caught; anything else leaves the slot.
void Tform_search::Guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &error) {
        m_main.UserDialogs().TellFailure(this, error);
    }
}

// The focus moves to the control at fault and the balloon points at it; the find text is selected
// so the user can type over it.
void Tform_search::Refuse(QWidget *control, const QString &text, const QString &title)
{
    control->setFocus();
    if (control == edFind)
        edFind->selectAll();
    m_main.ShowBalloon(control, BalloonMilliseconds, TBalloonIcon::Error, text, title);
}

// The checks run in a fixed order. An empty find text is refused first. A shown topic editor
// allows either scope, while without one only Entire Project passes.
bool Tform_search::CanSearch()
{
    if (edFind->toPlainText().isEmpty()) {
        Refuse(edFind,
               QStringLiteral("The search text can't be empty. Please add a text to search."),
               QStringLiteral("Empty search text"));
        return false;
    }
    if (m_main.ShowsFrame(TEditorFrame::TopicEditor))
        return true;
    if (radioCurrent->isChecked()) {
        Refuse(
            radioCurrent,
            QStringLiteral("You have to select a topic before searching in the current document"),
            QStringLiteral("Can't search current document"));
        return false;
    }
    return true;
}

// Null when the pane shows another kind of frame, or when the current frame is not a TBaseFrame.
QTextEdit *Tform_search::TopicEditor() const
{
    if (!m_main.ShowsFrame(TEditorFrame::TopicEditor))
        return nullptr;
    auto *frame = qobject_cast<TBaseFrame *>(m_main.CurrentFrame());
    return frame ? frame->TopicTextEditor() : nullptr;
}

void Tform_search::FindNextOrReplace(bool replace)
{
    if (!CanSearch())
        return;
    // Nothing found says nothing: the selection simply stays.
    if (radioCurrent->isChecked())
        FindInDocument(SearchOptions(), replace);
    else
        FindInProject(SearchOptions(), replace);
}

// Replace first rewrites the current selection, normally the match the last Find Next selected,
// and then searches on from the caret. A read-only editor skips the replacement and only moves the
// selection. The false return, with no editor or no further match, leaves the caret where it was.
bool Tform_search::FindInDocument(const TSearchOptions &options, bool replace)
{
    QTextEdit *editor = TopicEditor();
    if (!editor)
        return false;
    QTextCursor cursor = editor->textCursor();
    if (replace && cursor.hasSelection() && !editor->isReadOnly()) {
        ReplaceSelection(cursor, edReplace->toPlainText(), options.Down);
        editor->setTextCursor(cursor);
    }
    // The leading :: calls the free search function, not this member of the same name.
    const QTextCursor found =
        ::FindInDocument(*editor->document(), editor->textCursor(), edFind->toPlainText(), options);
    if (found.isNull())
        return false;
    editor->setTextCursor(found);
    editor->ensureCursorVisible();
    return true;
}

// Searches the rest of the current topic. On a miss it steps to the adjacent topic in the search
// direction and tries again, returning true at the first match and false once no adjacent topic is
// left. A newly shown topic has no selection, so Replace only rewrites inside the topic where the
// loop began.
bool Tform_search::FindInProject(const TSearchOptions &options, bool replace)
{
    for (;;) {
        if (FindInDocument(options, replace))
            return true;
        if (!m_main.SelectAdjacentTopic(nullptr, options.Down))
            return false;
        // The topic shows with the caret at its start; upward the search
        // starts from its end.
        if (QTextEdit *editor = TopicEditor(); editor && !options.Down)
            editor->moveCursor(QTextCursor::End);
    }
}

// Does nothing without a project or while a batch run is already going. The project's editor is
// committed before the engine reads the topics.
void Tform_search::RunAll(bool replace)
{
    if (!CanSearch())
        return;
    TProject *project = m_main.Project();
    if (!project || m_main.BatchRunning())
        return;
    project->CommitEditor();

    {
        TSearchObject engine(*SearchEditor, SearchOptions(), replace, m_main.TocTree(),
                             edReplace->toPlainText(), edFind->toPlainText());
        engine.SetOnProgress([this](TSearchObject &sender, int position, int found, int total) {
            ShowProgress(sender, position, found, total);
        });
        m_main.BeginBatchRun();
        for (QPushButton *b : {btnFindNext, btnFindAll, btnReplace, btnReplaceAll})
            b->setEnabled(false);
        ProgressBar->show();
        ProgressBar->setValue(0);
        // The guard runs on a normal end and when a thrown failure leaves the block; in both cases
        // the buttons come back and the batch run ends.
        const auto done = qScopeGuard([this, project, &engine] {
            // Also when the run failed half-way: what it rewrote is unsaved.
            if (engine.TopicsChanged() > 0)
                project->MarkModified();
            ProgressBar->hide();
            for (QPushButton *b : {btnFindNext, btnFindAll, btnReplace, btnReplaceAll})
                b->setEnabled(true);
            SearchEditor->clear();
            m_main.EndBatchRun();
        });
        // The window shows that the run began before the run takes its
        // first slice.
        AnswerUser();
        // Current Document searches only the row that has the focus in the table of contents;
        // otherwise the engine goes through every topic.
        const int found = radioCurrent->isChecked()
                              ? engine.SearchCurrent(m_main.TocPanel().CurrentRow())
                              : engine.SearchProject();
        // The last steps take their own moments, still before anyone may
        // type into the editor again.
        AnswerUser();
        // The caption carries the count the search returned, and the panel receives the engine's
        // result lines.
        m_main.SearchPanel().SetLines((replace
                                           ? QStringLiteral("Replace results: %1 items replaced...")
                                           : QStringLiteral("Search results: %1 items found..."))
                                          .arg(found),
                                      engine.TakeResults());
        // After replacements, the shown topic editor is reloaded so that it displays the rewritten
        // text, with an event pass before and after the reload.
        if (replace && found > 0 && m_main.ShowsFrame(TEditorFrame::TopicEditor)) {
            AnswerUser();
            if (auto *frame = qobject_cast<TBaseFrame *>(m_main.CurrentFrame()))
                frame->ReloadContent();
            AnswerUser();
        }
    }
    // Reached only when the run did not throw. After a failure, Guarded reports it and this window
    // stays open.
    m_main.SearchPanel().show();
    hide();
}

// Progress is cheap, and events are handled at most once per slice. For example, with position 40
// of 200 and 4 ms since the last pass, only the bar moves; at 12 ms the window answers its user
// and the clock restarts. The clock was first started by the AnswerUser call before the engine
// began.
void Tform_search::ShowProgress(TSearchObject &, int position, int, int total)
{
    ProgressBar->setMaximum(total);
    ProgressBar->setValue(position);
    if (m_sinceEvents.elapsed() >= WorkSliceMilliseconds)
        AnswerUser();
}

// Lets queued input, repaints and a close request be handled in the middle of the run. Restarting
// the clock measures the next work slice from here.
void Tform_search::AnswerUser()
{
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

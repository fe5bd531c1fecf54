/*
 * A modeless find and replace window bound to one QTextEdit at a time through a guarded pointer,
 * which goes null if that editor is destroyed. Open or FindNextIn choose the editor, and the
 * buttons read the fields into TSearchOptions. The static Find and ReplaceAll do the work with the
 * document search functions, so tests can call them without the window. Results and failures
 * appear in the status label.
 */
#include "editors/f_findtext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

TFindTextDialog::TFindTextDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFindReplace"));
    // Non-modal, so the author can keep typing in the editor while the window stays open.
    setModal(false);
    auto *layout = new QHBoxLayout(this);
    auto *fields = new QVBoxLayout;
    auto *grid = new QGridLayout;
    m_find = new QLineEdit(this);
    m_replace = new QLineEdit(this);
    auto *findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(m_find);
    m_replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    m_replaceLabel->setBuddy(m_replace);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replace, 1, 1);
    fields->addLayout(grid);
    auto *options = new QHBoxLayout;
    auto *checks = new QVBoxLayout;
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    checks->addWidget(m_matchCase);
    checks->addWidget(m_wholeWord);
    options->addLayout(checks);
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto *directionLayout = new QHBoxLayout(direction);
    m_up = new QRadioButton(QStringLiteral("&Up"), direction);
    auto *down = new QRadioButton(QStringLiteral("&Down"), direction);
    // Down is the default direction. Options reads only the Up button, so Down holds whenever Up
    // is unchecked.
    down->setChecked(true);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(down);
    options->addWidget(direction);
    fields->addLayout(options);
    m_status = new QLabel(this);
    fields->addWidget(m_status);
    layout->addLayout(fields, 1);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *findNext =
        buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
    findNext->setDefault(true);
    m_replaceButton = buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::ActionRole);
    m_replaceAllButton =
        buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(findNext, &QPushButton::clicked, this, &TFindTextDialog::FindClicked);
    connect(m_replaceButton, &QPushButton::clicked, this, &TFindTextDialog::ReplaceClicked);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &TFindTextDialog::ReplaceAllClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TFindTextDialog::Open(QTextEdit *editor, bool replace)
{
    m_editor = editor;
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    for (QWidget *widget :
         {static_cast<QWidget *>(m_replace), static_cast<QWidget *>(m_replaceLabel),
          static_cast<QWidget *>(m_replaceButton), static_cast<QWidget *>(m_replaceAllButton)})
        widget->setVisible(replace);
    const QString selected = editor->textCursor().selectedText();
    // QTextCursor::selectedText marks paragraph breaks with U+2029. A selection holding one could
    // never be found, since occurrences do not span paragraphs, so the find field keeps its old
    // text.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        m_find->setText(selected);
    m_status->clear();
    show();
    raise();
    activateWindow();
    m_find->setFocus();
    m_find->selectAll();
}

bool TFindTextDialog::FindNextIn(QTextEdit *editor)
{
    // An empty find field means no search has been made yet, so nothing is run.
    if (m_find->text().isEmpty())
        return false;
    m_editor = editor;
    FindClicked();
    return true;
}

TSearchOptions TFindTextDialog::Options() const
{
    return {.MatchCase = m_matchCase->isChecked(),
            .Down = !m_up->isChecked(),
            .WholeWord = m_wholeWord->isChecked()};
}

bool TFindTextDialog::Find(QTextEdit &editor, const QString &text, const TSearchOptions &options)
{
    QTextDocument &document = *editor.document();
    // The search starts from the editor's cursor and, going down, past its selection, so repeated
    // Find Next steps through the occurrences.
    QTextCursor found = FindInDocument(document, editor.textCursor(), text, options);
    if (found.isNull()) {
        // When nothing is found further on, the search runs once more from the start going down,
        // or from the end going up. With a single occurrence already selected, this wrap finds and
        // reselects it.
        QTextCursor from(&document);
        if (!options.Down)
            from.movePosition(QTextCursor::End);
        found = FindInDocument(document, from, text, options);
    }
    if (found.isNull())
        return false;
    editor.setTextCursor(found);
    editor.ensureCursorVisible();
    return true;
}

int TFindTextDialog::ReplaceAll(QTextEdit &editor, const QString &text, const QString &with,
                                const TSearchOptions &options)
{
    if (editor.isReadOnly())
        return 0;
    QTextDocument &document = *editor.document();
    // A cursor at position 0 makes the whole document the range, wherever the caret is.
    return ReplaceAllInDocument(document, QTextCursor(&document), text, with, options);
}

void TFindTextDialog::Report(const QString &text)
{
    m_status->setText(text);
}

void TFindTextDialog::FindClicked()
{
    // The editor may have been closed since the window was opened; the guarded pointer is then
    // null.
    if (!m_editor)
        return;
    if (Find(*m_editor, m_find->text(), Options()))
        Report({});
    else
        Report(QStringLiteral("The search string \"%1\" was not found.").arg(m_find->text()));
}

void TFindTextDialog::ReplaceClicked()
{
    if (!m_editor || m_editor->isReadOnly())
        return;
    QTextCursor cursor = m_editor->textCursor();
    const Qt::CaseSensitivity sensitivity =
        m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only a selection equal to the find text is replaced, compared with the case setting alone;
    // otherwise Replace acts like Find Next.
    if (cursor.hasSelection() &&
        QString::compare(cursor.selectedText(), m_find->text(), sensitivity) == 0) {
        // Going down leaves the cursor after the new text, so the FindClicked that follows
        // searches beyond it.
        ReplaceSelection(cursor, m_replace->text(), true);
        m_editor->setTextCursor(cursor);
    }
    FindClicked();
}

void TFindTextDialog::ReplaceAllClicked()
{
    if (!m_editor)
        return;
    const int count = ReplaceAll(*m_editor, m_find->text(), m_replace->text(), Options());
    Report(QStringLiteral("%1 replacement(s) made.").arg(count));
}

/*
 * Drives an interactive spell check over a QTextEdit. NextMisspelled scans the document block by
 * block and word by word, and returns a cursor selecting the first word the checker rejects; the
 * dialog keeps that cursor in m_current. Show mirrors m_current in the editor and the fields.
 * Every button handler acts on the current word and then calls FindNext, which resumes the scan at
 * the end of the current selection. A null m_current means the scan is through, and the dialog
 * closes as accepted.
 */
#include "editors/f_spellcheck.h"

#include "content/u_textsearch.h"
#include "editors/u_livespell.h"
#include "editors/u_spell.h"
#include "shell/u_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

TSpellCheckDialog::TSpellCheckDialog(TSpellChecker &checker, QTextEdit &editor,
                                     TUserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_checker(checker), m_editor(editor), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Spell check..."));
    setObjectName(QStringLiteral("frmSpell"));
    auto *layout = new QHBoxLayout(this);
    auto *fields = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_word = new QLineEdit(this);
    m_word->setReadOnly(true);
    m_changeTo = new QLineEdit(this);
    form->addRow(QStringLiteral("Not in dictionary:"), m_word);
    form->addRow(QStringLiteral("C&hange to:"), m_changeTo);
    fields->addLayout(form);
    fields->addWidget(new QLabel(QStringLiteral("&Suggestions:"), this));
    m_suggestions = new QListWidget(this);
    fields->addWidget(m_suggestions);
    layout->addLayout(fields, 1);

    auto *buttons = new QVBoxLayout;
    const auto button = [&](const QString &caption, auto slot) {
        auto *pushButton = new QPushButton(caption, this);
        // No button is auto-default, so Enter triggers only Change, the one explicit default.
        pushButton->setAutoDefault(false);
        connect(pushButton, &QPushButton::clicked, this, slot);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    button(QStringLiteral("&Ignore"), [this] { Ignore(); });
    button(QStringLiteral("I&gnore All"), [this] { IgnoreAll(); });
    button(QStringLiteral("&Add"), [this] { Add(); });
    button(QStringLiteral("&Change"), [this] { Change(m_changeTo->text()); })->setDefault(true);
    button(QStringLiteral("Change A&ll"), [this] { ChangeAll(m_changeTo->text()); });
    buttons->addStretch(1);
    button(QStringLiteral("Close"), [this] { reject(); });
    layout->addLayout(buttons);

    // Picking a suggestion copies it into the Change to field.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { Change(item->text()); });
    // The scan starts at position 0, and the first word is shown right away.
    m_current = NextMisspelled(*m_editor.document(), 0, m_checker);
    Show();
}

QTextCursor TSpellCheckDialog::NextMisspelled(QTextDocument &document, int from,
                                              TSpellChecker &checker)
{
    // Starts at the block holding From; words in that block that begin before From are skipped
    // below.
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const TWordSpan &span : TLiveSpell::Words(text)) {
            const int start = block.position() + span.Start;
            // A word that begins before From is skipped even if it ends after it.
            if (start < from || checker.Check(text.mid(span.Start, span.Length)))
                continue;
            QTextCursor word(&document);
            word.setPosition(start);
            word.setPosition(start + span.Length, QTextCursor::KeepAnchor);
            return word;
        }
    }
    return {};
}

void TSpellCheckDialog::Show()
{
    if (m_current.isNull()) {
        accept();
        return;
    }
    m_editor.setTextCursor(m_current);
    m_editor.ensureCursorVisible();
    const QString word = m_current.selectedText();
    m_word->setText(word);
    m_suggestions->clear();
    const QStringList suggestions = m_checker.Suggest(word);
    m_suggestions->addItems(suggestions);
    // With no suggestions the field falls back to the word itself, so Change leaves the text as it
    // is.
    m_changeTo->setText(suggestions.value(0, word));
    if (!suggestions.isEmpty())
        m_suggestions->setCurrentRow(0);
}

void TSpellCheckDialog::FindNext()
{
    // With a null cursor the search restarts at position 0.
    const int from = m_current.isNull() ? 0 : m_current.selectionEnd();
    m_current = NextMisspelled(*m_editor.document(), from, m_checker);
    Show();
}

void TSpellCheckDialog::Ignore()
{
    FindNext();
}

void TSpellCheckDialog::IgnoreAll()
{
    if (!m_current.isNull())
        m_checker.IgnoreAll(m_current.selectedText());
    FindNext();
}

void TSpellCheckDialog::Add()
{
    if (!m_current.isNull()) {
        try {
            m_checker.AddToDictionary(m_current.selectedText());
        } catch (const std::exception &error) {
            m_dialogs.TellFailure(this, error);
        }
    }
    FindNext();
}

void TSpellCheckDialog::Change(const QString &to)
{
    // In a read-only editor nothing is changed, and the word is just passed over.
    if (!m_current.isNull() && !m_editor.isReadOnly()) {
        const int start = m_current.selectionStart();
        m_current.insertText(to);
        // The replacement is reselected so that FindNext resumes after it; e.g. replacing a word
        // at position 10 with "their" makes the next search start at 15.
        m_current.setPosition(start);
        m_current.setPosition(start + int(to.size()), QTextCursor::KeepAnchor);
    }
    FindNext();
}

void TSpellCheckDialog::ChangeAll(const QString &to)
{
    if (m_current.isNull() || m_editor.isReadOnly()) {
        FindNext();
        return;
    }
    // Only matches with the same case that are whole words are replaced.
    ReplaceAllInDocument(*m_editor.document(), m_current, m_current.selectedText(), to,
                         {.MatchCase = true, .WholeWord = true});
    // Collapsing the cursor to its selection start makes FindNext resume where the word began.
    m_current.setPosition(m_current.selectionStart());
    FindNext();
}

// The interactive spell check: goes through the document from its start,
// selects each misspelled word in the editor and offers to ignore it, add it
// to the user's dictionary or change it (once or everywhere).
#pragma once

#include <QDialog>
#include <QTextCursor>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class TSpellChecker;
class TUserDialogs;

class TSpellCheckDialog : public QDialog
{
    Q_OBJECT

public:
    // Dialogs: where a failure to write the user's dictionary is told.
    TSpellCheckDialog(TSpellChecker &checker, QTextEdit &editor, TUserDialogs &dialogs,
                      QWidget *parent = nullptr);

    // The next misspelled word of Document at or after From, selected; a
    // null cursor when there is none.
    static QTextCursor NextMisspelled(QTextDocument &document, int from, TSpellChecker &checker);

    // The word shown; null when the check is through.
    QTextCursor Current() const { return m_current; }
    // Goes to the next misspelled word, or closes the dialog at the end.
    void FindNext();
    // The buttons.
    void Ignore();
    void IgnoreAll();
    void Add();
    void Change(const QString &to);
    void ChangeAll(const QString &to);

private:
    void Show();

    TSpellChecker &m_checker;
    QTextEdit &m_editor;
    TUserDialogs &m_dialogs;
    QTextCursor m_current;
    QLineEdit *m_word = nullptr;
    QLineEdit *m_changeTo = nullptr;
    QListWidget *m_suggestions = nullptr;
};

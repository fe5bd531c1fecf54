// Find and replace inside the active editor: a window that stays open beside
// the text, searching from the caret down or up.
#pragma once

#include "content/u_textsearch.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

class TFindTextDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TFindTextDialog(QWidget *parent = nullptr);

    // Shows the window for Editor, with the replace fields when Replace. The
    // selected text, if on one line, becomes the text to find.
    void Open(QTextEdit *editor, bool replace);
    // Finds the next occurrence in Editor with the last search; false when
    // there was no search yet.
    bool FindNextIn(QTextEdit *editor);

    // The search itself, for the window and for tests: selects the next
    // occurrence of Text after (or before) the cursor, wrapping around the
    // document once. False when there is none.
    static bool Find(QTextEdit &editor, const QString &text, const TSearchOptions &options);
    // Replaces every occurrence in the document as one undo step; how many.
    static int ReplaceAll(QTextEdit &editor, const QString &text, const QString &with,
                          const TSearchOptions &options);

private:
    TSearchOptions Options() const;
    void FindClicked();
    void ReplaceClicked();
    void ReplaceAllClicked();
    void Report(const QString &text);

    QPointer<QTextEdit> m_editor;
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replace = nullptr;
    QLabel *m_replaceLabel = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWord = nullptr;
    QRadioButton *m_up = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QPushButton *m_replaceAllButton = nullptr;
    QLabel *m_status = nullptr;
};

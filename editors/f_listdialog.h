// The bullets and numbering dialog: the kind of list the selected
// paragraphs form (or none), its level, and the text around the numbers.
#pragma once

#include <QDialog>
#include <QTextListFormat>

#include <optional>

class QLineEdit;
class QListWidget;
class QSpinBox;
class QTextCursor;

class TListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TListDialog(QWidget *parent = nullptr);

    // Shows the list the paragraphs are in; none: they are in no list.
    void Load(const std::optional<QTextListFormat> &format);
    // The list chosen; none for "None".
    std::optional<QTextListFormat> Format() const;
    // Makes the selected paragraphs the chosen list (or takes them out of
    // their list), as one undo step.
    void Apply(QTextCursor &cursor) const;

private:
    QListWidget *m_styles = nullptr;
    QSpinBox *m_level = nullptr;
    QLineEdit *m_prefix = nullptr;
    QLineEdit *m_suffix = nullptr;
};

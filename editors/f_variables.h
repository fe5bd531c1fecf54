// The variables dialog ("Text variables..."): the author adds user variables
// to the project and changes or deletes them; system variables are listed
// but stay as they are. Changes go straight into the project's variables.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class TEditorHost;
class TFVTVariable;
class TProjectNode;

class Tform_variables : public QDialog
{
    Q_OBJECT

public:
    Tform_variables(TEditorHost &host, QWidget *parent = nullptr);

    // Shows Node's variables (the list is refilled when the node differs
    // from the previous one), then runs the dialog modally.
    int Execute(TProjectNode *node);
    void SetProjectNode(TProjectNode *node);

    QLineEdit *eName = nullptr;
    QLineEdit *eValue = nullptr;
    QPushButton *bAdd = nullptr;
    QListWidget *lbVariables = nullptr;
    QPushButton *bDelete = nullptr;
    QPushButton *bChangeValue = nullptr;
    QPushButton *bClose = nullptr;

    void bAddClick();
    void bDeleteClick();
    void bChangeValueClick();

private:
    // The variables sorted by name, the one named Selected selected.
    void FillList(const QString &selected = {});
    // The variable of the selected row when it is a user variable.
    TFVTVariable *SelectedUserVariable() const;
    void UpdateButtons();
    // Focuses Field with its text selected and points a balloon at it.
    void Refuse(QLineEdit *field, const QString &text, const QString &title);
    // A variable changed: the project has something to save.
    void VariablesChanged();

    TEditorHost &m_host;
    TProjectNode *m_node = nullptr;
};

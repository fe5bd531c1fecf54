// The insert panel (pInsertItem) above the table of contents: the button
// that chooses where a new row goes (bInsertWhere) and the fields of a new
// topic or a new link. It only holds the fields; the table of contents'
// commands check them and insert the row. The fields keep their texts
// between uses.
#pragma once

#include "model/u_tocedits.h"

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TInsertPanel : public QWidget
{
    Q_OBJECT

public:
    // ModeActions: the four ways a new row can go, in TInsertMode's order;
    // Hide, InsertTopic and InsertLink: the commands of its buttons.
    TInsertPanel(const QList<QAction *> &modeActions, QAction *hide, QAction *insertTopic,
                 QAction *insertLink, QWidget *parent = nullptr);

    // Chooses the mode: its caption, hint and picture go onto bInsertWhere.
    void SetMode(TInsertMode mode);
    TInsertMode Mode() const { return m_mode; }

    // Shows the panel with the topic (or link) fields and puts the focus
    // into the caption field.
    void ShowTopicFields();
    void ShowLinkFields();

    // The topic ID field shows a taken ID in red.
    void ShowTopicIDTaken(bool taken);

    QToolButton *bInsertWhere = nullptr;
    QWidget *pInsertTopic = nullptr;
    QLineEdit *eInsertTopicCaption = nullptr;
    QLineEdit *eInsertTopicID = nullptr;
    QPushButton *bInsertTopicOK = nullptr;
    QWidget *pInsertLink = nullptr;
    QLineEdit *eInsertLinkCaption = nullptr;
    QLineEdit *eInsertLinkLink = nullptr;
    QPushButton *bInsertLinkOK = nullptr;

private:
    // A group of two labelled fields with "Hide" and the insert button.
    QWidget *CreateFields(const QString &name, const QString &secondLabel, QLineEdit *&caption,
                          QLineEdit *&second, QPushButton *&ok, QAction *insert, QAction *hide);
    void ShowFields(QWidget *fields, QLineEdit *caption);

    QList<QAction *> m_modeActions;
    TInsertMode m_mode = TInsertMode::End;
};

// A small form that asks where a hyperlink leads: a topic of the project (and
// an anchor in it), a topic found by navigation, an internet address, an
// e-mail address or a file, and the link's text when it is new. It writes
// the target string the exporters read.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QStackedWidget;
class TProject;

class TTargetEntry : public QDialog
{
    Q_OBJECT

public:
    // Project: whose topics are offered; none offers no topics.
    explicit TTargetEntry(TProject *project, QWidget *parent = nullptr);

    // Shows Target (a target string; empty for a new link) and the link's
    // Text, which can be typed only for a new link.
    void SetLink(const QString &target, const QString &text, bool insertNew);
    // The target string of what the form shows; empty when it names no
    // target (a link to be removed).
    QString Target() const;
    QString Text() const;

private:
    void KindChosen(int kind);
    void TopicChosen();
    void CheckComplete();

    TProject *m_project;
    QComboBox *m_kind = nullptr;
    QStackedWidget *m_pages = nullptr;
    QComboBox *m_topic = nullptr;
    QComboBox *m_anchor = nullptr;
    QComboBox *m_navigation = nullptr;
    QCheckBox *m_sibling = nullptr;
    QLineEdit *m_url = nullptr;
    QCheckBox *m_newWindow = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_subject = nullptr;
    QLineEdit *m_path = nullptr;
    QCheckBox *m_relative = nullptr;
    QLineEdit *m_text = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

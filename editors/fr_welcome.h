// The welcome page: what the right-hand pane of the main window shows while
// no project is open. It offers the two common tasks, the recently used
// projects with the time each was last changed, and the product's web pages.
#pragma once

#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QToolButton;
class QVBoxLayout;
class TEditorHost;

class Tframe_welcome : public QWidget
{
    Q_OBJECT

public:
    // Its links run the host's New Project, Open Project, Home Page and
    // Check for updates, and open its recent projects.
    explicit Tframe_welcome(TEditorHost &host, QWidget *parent = nullptr);

    // Lists the entries whose files exist, in order, each with the time its
    // file was last changed; the heading shows whenever Entries is not empty.
    void FillRecentProjects(const QStringList &entries);
    // The files listed by the last fill.
    QStringList ListedProjects() const;

protected:
    // Each time the window shows the page, it lists the recent projects afresh.
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *AddHeading(const QString &text);
    QToolButton *AddLink(QAction *action);
    QLabel *AddComment(const QString &text);
    // Shortens each recent project's path in the middle to the width there is.
    void ElideRecentLinks();

    TEditorHost &m_host;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_lRecentProjects = nullptr;
    // The links and labels of the recent projects, rebuilt on every fill.
    QWidget *m_recentGroup = nullptr;
    QList<QToolButton *> m_recentLinks;
};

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

class Tframe_welcome : public QWidget
{
    Q_OBJECT

public:
    // The four commands its links run: New Project, Open Project, Home Page
    // and Check for updates.
    Tframe_welcome(QAction *newProject, QAction *openProject, QAction *homePage,
                   QAction *checkForUpdates, QWidget *parent = nullptr);

    // Lists the entries whose files exist, in order, each with the time its
    // file was last changed; the heading shows whenever Entries is not empty.
    void FillRecentProjects(const QStringList &entries);
    // The files listed by the last fill.
    QStringList ListedProjects() const;

signals:
    // A recent project's link was clicked.
    void RecentProjectClicked(const QString &fileName);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *AddHeading(const QString &text);
    QToolButton *AddLink(QAction *action);
    QLabel *AddComment(const QString &text);
    // Shortens each recent project's path in the middle to the width there is.
    void ElideRecentLinks();

    QVBoxLayout *m_column = nullptr;
    QLabel *m_lRecentProjects = nullptr;
    // The links and labels of the recent projects, rebuilt on every fill.
    QWidget *m_recentGroup = nullptr;
    QList<QToolButton *> m_recentLinks;
};

// What the editing frames ask of the window that shows them. The main window
// implements it; a frame never names the window's controls, so frames join
// the program without the window's code changing.
#pragma once

#include "shell/u_balloon.h"

#include <QRect>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;
class TFvtConfig;
class TKeywordTree;
class TProject;
class TUserDialogs;

class TEditorHost
{
public:
    virtual ~TEditorHost() = default;

    // The open project; none while no project is open.
    virtual TProject *Project() const = 0;
    // A command of the window by its name ("ActnNew"); none for an unknown name.
    virtual QAction *Command(const QString &name) const = 0;
    // The open project's keyword index as a live tree, which the keyword
    // panel edits.
    virtual TKeywordTree &KeywordTree() = 0;
    // The recently used projects, the most recent first.
    virtual QStringList RecentProjects() const = 0;
    // Opens a recently used project, after the save prompt.
    virtual void OpenRecentProject(const QString &fileName) = 0;

    // Points a balloon hint at Control (or at Rect, in Container's
    // coordinates) for Milliseconds.
    virtual void ShowBalloon(QWidget *control, int milliseconds, TBalloonIcon icon,
                             const QString &text, const QString &title) = 0;
    virtual void ShowBalloonAt(const QRect &rect, QWidget *container, int milliseconds,
                               TBalloonIcon icon, const QString &text, const QString &title) = 0;
    virtual void CancelBalloon() = 0;

    // A long run over the topics (see Tform_main::BeginBatchRun): meanwhile
    // the tree and the editing pane take no input and the commands that
    // would disturb the run wait.
    virtual void BeginBatchRun() = 0;
    virtual void EndBatchRun() = 0;

    // Every question, message and file dialog goes through these.
    virtual TUserDialogs &UserDialogs() const = 0;
    virtual TFvtConfig &Config() const = 0;
};

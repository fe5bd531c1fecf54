// Folivant's main window and the owner of the open project: the table of
// contents on the left, the right-hand pane that shows one editing frame at
// a time, the project commands (new, open, close, save, save as, recent
// projects, exit), the compile and code-generation commands and the help
// commands. The table of contents, the frames and the command-line compile
// live in units of their own; the window only joins them.
#pragma once

#include "editors/u_editorhost.h"
#include "export/u_exporters_code.h"
#include "model/u_keywordtree.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "util/u_mrulist.h"

#include <QMainWindow>
#include <QMap>
#include <QSettings>

#include <functional>
#include <memory>

class QMenu;
class QTreeView;
class TActionTable;
class TBalloonHint;
class TCmdOptions;
class TFvtConfig;
class Tform_export;
struct TProjectProblem;
class TTocItemModel;
class TSearchPanel;
class TTocPanel;
class Tform_search;
class TUserDialogs;
struct TFileDialogRequest;

class Tform_main : public QMainWindow, private TProjectView, public TEditorHost
{
    Q_OBJECT

public:
    // Store: the configuration store (none: the user's own); LegacyFolder:
    // where an old "config.ini" is looked for (empty: beside the program).
    explicit Tform_main(std::unique_ptr<QSettings> store = nullptr,
                        const QString &legacyFolder = QString());
    // Saves the toolbar layout and the configuration.
    ~Tform_main() override;

    // The open project; none while no project is open.
    TProject *Project() const override { return m_Project.get(); }
    // The frame the right-hand pane shows; none before the first.
    QWidget *CurrentFrame() const { return m_CurrentFrame; }
    // The frame of a kind, made the first time it is asked for; a kind the
    // program has no frame for yet shows an empty pane.
    QWidget *Frame(TEditorFrame kind);
    TTocTree &TocTree() { return m_TocTree; }
    // The keyword index of the open project as a live tree: the keyword
    // panel edits it and the compiled help takes its index from it.
    TKeywordTree &KeywordTree() override { return m_KeywordTree; }
    TTocPanel &TocPanel() const { return *m_TocPanel; }
    // The results panel of find and replace (pSearch) and the window that
    // fills it.
    TSearchPanel &SearchPanel() const { return *m_SearchPanel; }
    Tform_search &SearchWindow() const { return *m_search; }
    TTocItemModel &TocModel() const;
    QTreeView *VSTTable() const;
    TBalloonHint &BalloonHint() const { return *m_BalloonHint; }
    TMRUList &MRUProjectList() { return m_MRUProjectList; }
    TFvtConfig &Config() const override { return *m_Config; }
    // The program's own help file, "folivant.chm" beside the program.
    QString HelpFile() const { return m_HelpFile; }

    // Every question, message and file dialog goes through these.
    TUserDialogs &UserDialogs() const override { return *m_Dialogs; }
    void SetUserDialogs(std::unique_ptr<TUserDialogs> dialogs);

    // Shows the window the way the configuration left it: normal, maximised
    // or minimised. The first time, the start-up dispatch follows as soon as
    // the event loop runs.
    void ShowPlaced();

    // Makes Frame the right-hand pane's content and returns it.
    QWidget *ShowFrame(QWidget *frame);
    // Hides the current frame; it stays current.
    void HideCurrentFrame();
    // True when the right-hand pane shows the frame of Kind.
    bool ShowsFrame(TEditorFrame kind) const;
    // The save prompt before a project is dropped. False (nothing changed)
    // when the user cancels; otherwise frees the project with FreeIt, or
    // else only clears its modified mark.
    bool CloseProject(bool freeIt);
    // Opens FileName as the project without any question.
    // When another program holds the project open, the author chooses:
    // read-only, anyway, or not at all (the window then shows no project).
    void OpenProjectFile(const QString &fileName);
    // The same without a question: opened as Mode says.
    void OpenProjectFile(const QString &fileName, TOpenMode mode);
    // A recent project was chosen: the save prompt, then it opens.
    void MRUProjectListClick(const QString &fileName);
    // Steps to the next or previous topic of the table of contents (see
    // TTocPanel::SelectAdjacentTopic).
    bool SelectAdjacentTopic(TTocRow *from, bool forward);

    // What the program does once it runs: compile from the command line,
    // open the project given there, or show the welcome page.
    void StartupDispatch(const TCmdOptions &options);

    // Makes every command available or not, as the window's state allows.
    void UpdateActions();

    // A batch run (replace all, a new default font for every topic) works
    // on the topics while the window goes on answering its user. Meanwhile
    // the tree and the editing pane take no input, the commands that change
    // the tree or drop the project are unavailable, and closing the window
    // waits until the run ends.
    void BeginBatchRun() override;
    void EndBatchRun() override;
    bool BatchRunning() const { return m_batchRunning; }

    // TEditorHost
    QAction *Command(const QString &name) const override;
    QStringList RecentProjects() const override;
    void OpenRecentProject(const QString &fileName) override;
    void ShowBalloon(QWidget *control, int milliseconds, TBalloonIcon icon, const QString &text,
                     const QString &title) override;
    void ShowBalloonAt(const QRect &rect, QWidget *container, int milliseconds, TBalloonIcon icon,
                       const QString &text, const QString &title) override;
    void CancelBalloon() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateTableOfContents();
    void RestorePlacement();
    void SaveLayout();
    // Runs a command; a failure is shown to the user and the program goes on.
    void Guarded(const std::function<void()> &command);

    // The commands.
    void ActnNewExecute();
    void ActnOpenExecute();
    void ActnCloseExecute();
    void ActnSaveExecute();
    void ActnSaveAsExecute();
    // Runs Save; when the file changed on disk since it was read, asks
    // whether to replace it and runs Save again to do so.
    void SaveAskingBeforeOverwrite(const std::function<void(TOnDiskChange)> &save);
    void ActnCompileExecute();
    // The project check alone, its report in the compile dialog's log.
    void ActnCheckProjectExecute();
    // A compile dialog whose problems, when clicked, lead to their nodes.
    std::unique_ptr<Tform_export> CreateExportDialog();
    // Selects the row of the node a problem sits in.
    void ShowProblem(const TProjectProblem &problem);
    // Writes the help-context constants in the language of CodeKind into a
    // file the user chooses.
    void GenerateCode(const TFileDialogRequest &fileTypes, TExporterCode::TCodeKind codeKind);
    void ActnToogleViewTocExecute();
    void ActionFVTHelpExecute();
    void ActnHomePageExecute();
    void ActnCheckUpdateExecute();
    void ActnAboutExecute();
    void ActnScreenShotSizeExecute();
    void ActnTemplateEditorExecute();
    void ActnSearchExecute();
    // Shows the topic and the occurrence the selected result line names.
    void ActnSearchLocateExecute();
    void CreateSearchPanel();

    // Makes a new project the open one: the tree panel, the keyword tree
    // and the commands follow it from then on.
    void AttachProject(std::unique_ptr<TProject> project);
    // Binds the open project's keyword index to KeywordTree and loads it.
    void BindKeywordIndex();
    // Drops the project without any question.
    void FreeProject();
    void AddRecentProject(const QString &fileName);
    void RebuildRecentProjectsMenu();
    // The focus in the tree moved: the current frame's edits go into its
    // node, then the new row's frame shows.
    void TocFocusChanged(TTocRow *row);
    // A caption was renamed in the tree: the project editor shows it.
    void TocCaptionEdited();
    // Places the frame of a node kind in the right-hand pane.
    TNodeEditor *ProvideFrame(TEditorFrame kind);
    void OpenWebPage(const QUrl &url);

    // TProjectView
    void ApplyTreeFont(const TFVTFont &font) override;
    void ShowLoadedTree() override;
    void ShowError(const QString &text, const QString &caption,
                   const QStringList &details) override;

    TMRUList m_MRUProjectList;
    std::unique_ptr<TFvtConfig> m_Config;
    std::unique_ptr<TUserDialogs> m_Dialogs;
    TTocTree m_TocTree;
    TKeywordTree m_KeywordTree;
    std::unique_ptr<TProject> m_Project;
    QWidget *m_CurrentFrame = nullptr;
    bool m_StartupArmed = false;
    QString m_HelpFile;
    // How the configuration placed the window, applied when it is shown.
    Qt::WindowStates m_PlacedState = Qt::WindowNoState;

    TActionTable *m_actions = nullptr;
    TTocPanel *m_TocPanel = nullptr;
    TBalloonHint *m_BalloonHint = nullptr;
    TSearchPanel *m_SearchPanel = nullptr;
    Tform_search *m_search = nullptr;
    bool m_batchRunning = false;
    // The window was asked to close while a batch run worked.
    bool m_closeAfterBatchRun = false;
    QWidget *m_pMain = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_recentProjectsEnd = nullptr;
    QList<QAction *> m_recentProjectActions;
    // The frames made so far, by kind.
    QMap<TEditorFrame, QWidget *> m_frames;
};

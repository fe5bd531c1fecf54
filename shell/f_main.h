// Folivant's main window and the owner of the open project: the table of
// contents on the left, the right-hand pane that shows one frame at a time,
// the project commands (new, open, close, save, save as, recent projects,
// exit), the compile and code-generation commands and the help commands.
#pragma once

#include "export/u_exporters_code.h"
#include "model/u_keywordtree.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "util/u_mrulist.h"

#include <QMainWindow>
#include <QSettings>
#include <QTimer>

#include <functional>
#include <memory>

class QDockWidget;
class QMenu;
class QTreeView;
class TCmdOptions;
class TFvtConfig;
class TTocItemModel;
class TUserDialogs;
class Tframe_welcome;
struct TFileDialogRequest;

class Tform_main : public QMainWindow, private TProjectView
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
    TProject *Project() const { return m_Project.get(); }
    // The frame the right-hand pane shows; none before the first.
    QWidget *CurrentFrame() const { return m_CurrentFrame; }
    TTocTree &TocTree() { return m_TocTree; }
    // The keyword index of the open project as a live tree: the keyword
    // panel edits it and the compiled help takes its index from it.
    TKeywordTree &KeywordTree() { return m_KeywordTree; }
    TTocItemModel &TocModel() const { return *m_TocModel; }
    QTreeView *VSTTable() const { return m_VSTTable; }
    TMRUList &MRUProjectList() { return m_MRUProjectList; }
    TFvtConfig &Config() const { return *m_Config; }
    Tframe_welcome *WelcomeFrame() const { return m_frameWelcome; }
    // The program's own help file, "folivant.chm" beside the program.
    QString HelpFile() const { return m_HelpFile; }

    // Every question, message and file dialog goes through these.
    TUserDialogs &UserDialogs() const { return *m_Dialogs; }
    void SetUserDialogs(std::unique_ptr<TUserDialogs> dialogs);

    // Shows the window the way the configuration left it: normal, maximised
    // or minimised. The first time, the start-up dispatch follows as soon as
    // the event loop runs.
    void ShowPlaced();

    // Makes Frame the right-hand pane's content and returns it.
    QWidget *ShowFrame(QWidget *frame);
    // Hides the current frame; it stays current.
    void HideCurrentFrame();
    // The save prompt before a project is dropped. False (nothing changed)
    // when the user cancels; otherwise frees the project with FreeIt, or
    // else only clears its modified mark.
    bool CloseProject(bool freeIt);
    // Opens FileName as the project without any question.
    void OpenProjectFile(const QString &fileName);
    // A recent project was chosen: the save prompt, then it opens.
    void MRUProjectListClick(const QString &fileName);

    // What the program does once it runs: compile from the command line,
    // open the project given there, or show the welcome page.
    void StartupDispatch(const TCmdOptions &options);
    // Applies the command line's export switches, output paths and variables
    // to the open project, and saves it back when asked.
    void ApplyCommandLineSettings(const TCmdOptions &options);

    // Makes every command available or not, as the window's state allows.
    void UpdateActions();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Suspends the tree view's updates for its lifetime.
    class TTocUpdate;

    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateTableOfContents();
    void RestorePlacement();
    void SaveLayout();
    QAction *AddAction(const QString &name, const QString &caption, const QString &hint = {},
                       const QKeySequence &shortcut = {});
    // Runs a command; a failure is shown to the user and the program goes on.
    void Guarded(const std::function<void()> &command);
    void Connect(QAction *action, void (Tform_main::*handler)());

    // The commands.
    void ActnNewExecute();
    void ActnOpenExecute();
    void ActnCloseExecute();
    void ActnSaveExecute();
    void ActnSaveAsExecute();
    void ActnCompileExecute();
    // Writes the help-context constants in the language of CodeKind into a
    // file the user chooses.
    void GenerateCode(const TFileDialogRequest &fileTypes, TExporterCode::TCodeKind codeKind);
    void ActnToogleViewTocExecute();
    void ActionFVTHelpExecute();
    void ActnHomePageExecute();
    void ActnCheckUpdateExecute();
    void ActnAboutExecute();
    void ActnScreenShotSizeExecute();

    void CompileFromCommandLine(const TCmdOptions &options);
    // Drops the project without any question.
    void FreeProject();
    // Binds the open project's keyword index to KeywordTree and loads it.
    void BindKeywordIndex();
    void AddRecentProject(const QString &fileName);
    void RebuildRecentProjectsMenu();
    // Makes Row the focused and only selected row, centred in view, and gives
    // the tree the keyboard focus.
    void FocusRow(TTocRow *row);
    // The focus in the tree moved: the current frame's edits go into its
    // node, then the new row's frame shows.
    void TocFocusChanged(const QModelIndex &current);
    // Places the frame of a node kind in the right-hand pane.
    TNodeEditor *ProvideFrame(TEditorFrame frame);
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

    // Controls.
    TTocItemModel *m_TocModel = nullptr;
    QTreeView *m_VSTTable = nullptr;
    QDockWidget *m_pTableOfContent = nullptr;
    QWidget *m_pMain = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_recentProjectsEnd = nullptr;
    QList<QAction *> m_recentProjectActions;
    Tframe_welcome *m_frameWelcome = nullptr;
    // Shown for a node whose editing frame is not in the program yet.
    QWidget *m_frameEmpty = nullptr;
    // Tree updates are suspended while this is above 0; a loaded tree waits
    // for the end of the suspension to be shown.
    int m_tocUpdateDepth = 0;
    bool m_loadedTreePending = false;
    // Refreshes the commands' availability while the program idles, as edits
    // in frames change the project's modified mark.
    QTimer m_actionUpdater;

    // The commands.
    QAction *ActnNew = nullptr;
    QAction *ActnOpen = nullptr;
    QAction *ActnClose = nullptr;
    QAction *ActnSave = nullptr;
    QAction *ActnSaveAs = nullptr;
    QAction *ActnCompile = nullptr;
    QAction *ActnExit = nullptr;
    QAction *actnSearch = nullptr;
    QAction *actnCodeCpp = nullptr;
    QAction *actnCodePas = nullptr;
    QAction *actnCodeBas = nullptr;
    QAction *ActnToogleViewToc = nullptr;
    QAction *ActionFVTHelp = nullptr;
    QAction *ActnHomePage = nullptr;
    QAction *ActnCheckUpdate = nullptr;
    QAction *ActnAbout = nullptr;
    QAction *ActnScreenShotSize = nullptr;
};

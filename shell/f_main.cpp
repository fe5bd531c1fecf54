/*
 * Main window of the editor: it builds the command table first, then the menus, toolbar and the
 * two dock panels that look commands up by name, and restores the saved placement and layout
 * before the window is shown. It holds the open project, the configuration, the dialogs service
 * and one lazily created editing frame per kind, and it shows one frame at a time in the central
 * pane. Project commands go through CloseProject, which asks about unsaved changes, and then
 * through AttachProject or FreeProject, which keep the table of contents and the keyword index
 * bound to the current project. Batch runs lock the window, and a close asked for during one waits
 * until EndBatchRun. The start-up work, which is a compile, opening a file or the welcome frame,
 * is queued once by the first ShowPlaced.
 */
#include "shell/f_main.h"

#include "editors/fr_base.h"
#include "editors/u_frameregistry.h"
#include "model/u_keyword.h"
#include "shell/f_about.h"
#include "shell/f_export.h"
#include "shell/f_search.h"
#include "shell/u_actions.h"
#include "shell/u_balloon.h"
#include "shell/u_cmdline.h"
#include "shell/u_cmdlinecompile.h"
#include "shell/u_dialogs.h"
#include "shell/u_images.h"
#include "shell/u_searchpanel.h"
#include "shell/u_tocmodel.h"
#include "shell/u_tocpanel.h"
#include "shell/u_tocview.h"
#include "shell/u_weblinks.h"
#include "util/u_config.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The saved toolbar and panel layout; a layout saved by another version of
// the window is not restored.
const QString ToolbarsKey = QStringLiteral("Toolbars/Layout");
// Passed to both saveState and restoreState: a stored state saved under another number is rejected
// by restoreState and the default dock layout stays.
constexpr int LayoutVersion = 1;
// The window's designed size, used until a placement was saved.
const QSize DesignedSize(763, 603);
// Starting width, in pixels, of the table-of-contents dock, applied once when it is docked.
constexpr int TableOfContentWidth = 200;

// Filter list for the project file dialogs: description and pattern alternate, separated by '|'.
const QString ProjectFileTypes =
    QStringLiteral("All Files  (*.*)|*.*|Folivant File  (*.fvt)|*.fvt");

// Used by Open and by Save As, so both dialogs offer the same filters and the same default
// extension.
TFileDialogRequest ProjectFileRequest()
{
    return {ProjectFileTypes, 2, QStringLiteral("fvt")};
}

// One code-generation command: its action, caption, the file types of its
// save dialog and the language it gives the exporter.
struct TCodeCommand
{
    // Object name of the action, which the menus look up with Command.
    const char *name;
    const char *caption;
    // The same '|'-separated filter format as ProjectFileTypes.
    const char *fileTypes;
    const char *extension;
    TExporterCode::TCodeKind codeKind;
};
// One entry per code language; CreateActions turns each into an action and CreateMenus puts all
// three under "Code Generation".
const TCodeCommand CodeCommands[] = {
    {"actnCodeCpp", "C++ header...", "All Files  (*.*)|*.*|c++ Header  (*.h)|*.h", "h",
     TExporterCode::ckCpp},
    {"actnCodePas", "Delphi unit...", "All Files  (*.*)|*.*|Pascal Unit  (*.pas)|*.pas", "pas",
     TExporterCode::ckDelphi},
    {"actnCodeBas", "Visual Basic module...", "All Files  (*.*)|*.*|Basic module  (*.bas)|*.bas",
     "bas", TExporterCode::ckVisualBasic},
};

} // namespace

// Order matters here: the menus, toolbar and panels fetch actions through Command, so
// CreateActions runs first, and restoreState needs the panels and toolbar to exist so it can match
// them by object name.
Tform_main::Tform_main(std::unique_ptr<QSettings> store, const QString &legacyFolder)
    : m_Dialogs(std::make_unique<TUserDialogs>())
{
    setObjectName(QStringLiteral("form_main"));
    setWindowTitle(QStringLiteral("Folivant"));
    setWindowIcon(TocImage(TocProjectImage));
    setDockOptions(QMainWindow::AnimatedDocks);

    m_BalloonHint = new TBalloonHint(this);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateTableOfContents();
    CreateSearchPanel();

    m_pMain = new QWidget(this);
    m_pMain->setObjectName(QStringLiteral("pMain"));
    auto *paneLayout = new QVBoxLayout(m_pMain);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_pMain);
    // Called only for its side effect: the first call creates the window's status bar.
    statusBar();

    // The configuration places the window, then the toolbars and panels
    // take their saved places.
    m_Config = store ? std::make_unique<TFvtConfig>(m_MRUProjectList, std::move(store),
                                                    legacyFolder.isEmpty()
                                                        ? QCoreApplication::applicationDirPath()
                                                        : legacyFolder)
                     : std::make_unique<TFvtConfig>(m_MRUProjectList);
    // RestorePlacement needs m_Config, so it runs only after the configuration has been built.
    RestorePlacement();
    restoreState(m_Config->Settings().value(ToolbarsKey).toByteArray(), LayoutVersion);
    // Whatever restoreState brought back, both panels start hidden; a new or opened project shows
    // the table of contents.
    m_TocPanel->hide();
    m_SearchPanel->hide();
    // The search window is made once here and only hidden when a project goes, so it keeps its
    // texts between projects.
    m_search = new Tform_search(*this);
    // Armed so that the first ShowPlaced queues the command-line or welcome dispatch exactly once.
    m_StartupArmed = true;
    m_HelpFile = QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("folivant.chm")));

    RebuildRecentProjectsMenu();
    UpdateActions();
}

// Runs before the members and the window's children are destroyed, so the project and the frames
// still have a live window and configuration while they go.
Tform_main::~Tform_main()
{
    // The panels go with the window's children, after this part of the
    // window: what they say on their way out must not reach here.
    m_TocPanel->disconnect(this);
    m_SearchPanel->disconnect(this);
    // Saved while the window, its docks and the toolbar still exist, since saveState reads them.
    SaveLayout();
    // The project goes first, then the frames, which save their own layouts
    // into the configuration before it is written.
    FreeProject();
    qDeleteAll(m_frames);
    m_frames.clear();
    m_CurrentFrame = nullptr;
    // The panel watches the table of contents, a member of the window that
    // goes before the window's children would.
    delete m_TocPanel;
    m_TocPanel = nullptr;
    // Reset last, after the frames and panels are gone, so nothing writes into a configuration
    // that has already been destroyed.
    m_Config.reset();
}

// The table is given a runner that wraps commands in Guarded, so an exception from a command is
// reported and the actions are refreshed afterwards.
void Tform_main::CreateActions()
{
    m_actions =
        new TActionTable(this, [this](const std::function<void()> &command) { Guarded(command); });
    // While a batch run works on the topics, nothing may replace, save,
    // export or drop the project.
    const auto idle = [this] { return !m_batchRunning; };
    // Most project commands need both an open project and no batch run; Search is the exception
    // and only needs a project.
    const auto open = [this] { return m_Project && !m_batchRunning; };
    m_actions->Add({
        {.name = "ActnNew",
         .caption = QStringLiteral("New Project"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_N),
         .icon = CommandImage(TCommandImage::NewProject),
         .available = idle,
         .execute = [this] { ActnNewExecute(); }},
        {.name = "ActnOpen",
         .caption = QStringLiteral("Open Project"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_O),
         .icon = CommandImage(TCommandImage::OpenProject),
         .available = idle,
         .execute = [this] { ActnOpenExecute(); }},
        {.name = "ActnClose",
         .caption = QStringLiteral("Close"),
         .hint = QStringLiteral("Close Project"),
         .icon = CommandImage(TCommandImage::CloseProject),
         .available = open,
         .execute = [this] { ActnCloseExecute(); }},
        {.name = "ActnSave",
         .caption = QStringLiteral("Save"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_S),
         .icon = CommandImage(TCommandImage::Save),
         .available = [this] { return m_Project && m_Project->Modified() && !m_batchRunning; },
         .execute = [this] { ActnSaveExecute(); }},
        {.name = "ActnSaveAs",
         .caption = QStringLiteral("Save As..."),
         .icon = CommandImage(TCommandImage::SaveAs),
         .available = open,
         .execute = [this] { ActnSaveAsExecute(); }},
        {.name = "ActnCompile",
         .caption = QStringLiteral("Compile project..."),
         .hint = QStringLiteral("Compile Project..."),
         .icon = CommandImage(TCommandImage::Compile),
         .available = open,
         .execute = [this] { ActnCompileExecute(); }},
        {.name = "ActnCheckProject",
         .caption = QStringLiteral("Check Project"),
         .hint = QStringLiteral("Find broken links, missing anchors and other problems"),
         .available = open,
         .execute = [this] { ActnCheckProjectExecute(); }},
        {.name = "ActnExit", .caption = QStringLiteral("Exit"), .execute = [this] { close(); }},
        {.name = "actnSearch",
         .caption = QStringLiteral("Find and Replace..."),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_F),
         .icon = CommandImage(TCommandImage::Search),
         .available = [this] { return m_Project != nullptr; },
         .execute = [this] { ActnSearchExecute(); }},
        {.name = "actnSearchLocate",
         .caption = QStringLiteral("Locate"),
         .hint = QStringLiteral("Show the selected occurrence in its topic"),
         .icon = CommandImage(TCommandImage::LocateResult),
         .available = [this] { return !m_batchRunning && m_SearchPanel->SelectedResult(); },
         .execute = [this] { ActnSearchLocateExecute(); }},
        {.name = "actnSearchClear",
         .caption = QStringLiteral("Clear"),
         .hint = QStringLiteral("Remove all the results"),
         .icon = CommandImage(TCommandImage::ClearResults),
         .execute = [this] { m_SearchPanel->Clear(); }},
    });
    // Each code command captures its own file request and language by value, since the table entry
    // outlives this loop.
    for (const TCodeCommand &command : CodeCommands) {
        TFileDialogRequest fileTypes{QString::fromLatin1(command.fileTypes), 2,
                                     QString::fromLatin1(command.extension)};
        // The command asks in its own words before overwriting.
        fileTypes.confirmOverwrite = false;
        m_actions->Add({.name = command.name,
                        .caption = QString::fromLatin1(command.caption),
                        .available = open,
                        .execute = [this, fileTypes, codeKind = command.codeKind] {
                            GenerateCode(fileTypes, codeKind);
                        }});
    }
    m_actions->Add({
        {.name = "ActnToogleViewToc",
         .caption = QStringLiteral("Table of Content"),
         .available = [this] { return m_Project != nullptr; },
         .execute = [this] { ActnToogleViewTocExecute(); },
         .checkable = true},
        {.name = "actnViewSearch",
         .caption = QStringLiteral("Search"),
         .hint = QStringLiteral("Show or hide the find and replace results"),
         .execute = [this] { m_SearchPanel->setVisible(m_SearchPanel->isHidden()); },
         .checkable = true},
        {.name = "ActionFVTHelp",
         .caption = QStringLiteral("Folivant Help"),
         .icon = CommandImage(TCommandImage::Help),
         .execute = [this] { ActionFVTHelpExecute(); }},
        {.name = "ActnHomePage",
         .caption = QStringLiteral("Home Page"),
         .hint = QStringLiteral("Open Home page"),
         .icon = CommandImage(TCommandImage::HomePage),
         .execute = [this] { ActnHomePageExecute(); }},
        {.name = "ActnCheckUpdate",
         .caption = QStringLiteral("Check for updates"),
         .icon = CommandImage(TCommandImage::CheckForUpdates),
         .execute = [this] { ActnCheckUpdateExecute(); }},
        {.name = "ActnAbout",
         .caption = QStringLiteral("About ..."),
         .icon = CommandImage(TCommandImage::About),
         .execute = [this] { ActnAboutExecute(); }},
        // Kept out of sight on the "Files" bar: the template editor is a
        // place to try the editing commands, not a place to author.
        {.name = "ActnTemplateEditor",
         .caption = QStringLiteral("Open the template editor"),
         .available = idle,
         .execute = [this] { ActnTemplateEditorExecute(); }},
        {.name = "ActnScreenShotSize",
         .caption = QString(),
         .shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F10),
         .execute = [this] { ActnScreenShotSizeExecute(); }},
    });
}

// Actions are looked up in the window's table first and then in the table-of-contents panel's own
// actions; the result is null when neither has the name, and callers here dereference it, so a
// wrong name fails at the call.
QAction *Tform_main::Command(const QString &name) const
{
    if (QAction *action = m_actions->Action(name))
        return action;
    return m_TocPanel ? m_TocPanel->Action(name) : nullptr;
}

void Tform_main::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("tbMainMenu"));
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    // Each name is looked up through Command, so the panel's actions can be placed in the window's
    // menus too.
    const auto add = [this](QMenu *menu, std::initializer_list<const char *> names) {
        for (const char *name : names)
            menu->addAction(Command(QString::fromLatin1(name)));
    };
    add(m_fileMenu, {"ActnNew", "ActnOpen", "ActnClose"});
    m_fileMenu->addSeparator();
    add(m_fileMenu, {"ActnSave", "ActnSaveAs"});
    m_fileMenu->addSeparator();
    // Marks where the recent-project entries go: RebuildRecentProjectsMenu inserts them before
    // this separator, between it and the one above.
    m_recentProjectsEnd = m_fileMenu->addSeparator();
    add(m_fileMenu, {"ActnExit"});

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    add(tools, {"actnSearch", "ActnCompile", "ActnCheckProject"});
    add(tools->addMenu(QStringLiteral("Code Generation")),
        {"actnCodeCpp", "actnCodePas", "actnCodeBas"});

    add(menuBar()->addMenu(QStringLiteral("&View")), {"ActnToogleViewToc", "actnViewSearch"});

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, {"ActionFVTHelp", "ActnHomePage", "ActnCheckUpdate"});
    help->addSeparator();
    add(help, {"ActnAbout"});
}

void Tform_main::CreateToolBar()
{
    QToolBar *files = addToolBar(QStringLiteral("Files"));
    files->setObjectName(QStringLiteral("tbMainToolBar"));
    // Empty names stand for separators; the test on *name tells them apart from action names.
    for (const char *name : {"ActnNew", "ActnOpen", "ActnClose", "", "ActnSave", "ActnSaveAs", "",
                             "ActnCompile", "actnSearch", "ActnTemplateEditor"}) {
        if (*name)
            files->addAction(Command(QString::fromLatin1(name)));
        else
            files->addSeparator();
    }
    // The action itself is hidden, so its toolbar button disappears while its shortcut-less
    // command stays in the table.
    Command(QStringLiteral("ActnTemplateEditor"))->setVisible(false);
}

void Tform_main::CreateTableOfContents()
{
    // The panel receives the same Guarded runner as the action table, and its focus signal is also
    // wrapped, so a failing editor switch is reported and not thrown into Qt's event loop.
    m_TocPanel = new TTocPanel(
        m_TocTree, *this, [this](const std::function<void()> &command) { Guarded(command); }, this);
    connect(m_TocPanel, &TTocPanel::FocusedRowChanged, this,
            [this](TTocRow *row) { Guarded([&] { TocFocusChanged(row); }); });
    connect(m_TocPanel, &TTocPanel::CaptionEdited, this, &Tform_main::TocCaptionEdited);
    // The dock's visibility drives the checked state of the "Table of Content" view action through
    // UpdateActions.
    connect(m_TocPanel, &QDockWidget::visibilityChanged, this, &Tform_main::UpdateActions);
    addDockWidget(Qt::LeftDockWidgetArea, m_TocPanel);
    resizeDocks({m_TocPanel}, {TableOfContentWidth}, Qt::Horizontal);
}

TTocItemModel &Tform_main::TocModel() const
{
    return m_TocPanel->Model();
}

QTreeView *Tform_main::VSTTable() const
{
    return m_TocPanel->VSTTable();
}

void Tform_main::CreateSearchPanel()
{
    // The panel reuses the window's actions for its buttons, so these three must exist before it
    // is built.
    m_SearchPanel = new TSearchPanel({Command(QStringLiteral("actnSearch")),
                                      Command(QStringLiteral("actnSearchLocate")),
                                      Command(QStringLiteral("actnSearchClear"))},
                                     this);
    // Locating from the panel, for example by activating a result, goes through the action, the
    // same path as its button.
    connect(m_SearchPanel, &TSearchPanel::LocateRequested, this,
            [this] { Command(QStringLiteral("actnSearchLocate"))->trigger(); });
    connect(m_SearchPanel, &TSearchPanel::SelectionChanged, this, &Tform_main::UpdateActions);
    connect(m_SearchPanel, &QDockWidget::visibilityChanged, this, &Tform_main::UpdateActions);
    addDockWidget(Qt::BottomDockWidgetArea, m_SearchPanel);
}

// The current geometry is the starting value, so any field LoadWindowPlacement leaves untouched
// keeps the window's present value.
void Tform_main::RestorePlacement()
{
    TWindowPlacement placement;
    const QRect current = geometry();
    placement.Left = current.left();
    placement.Top = current.top();
    placement.Width = current.width();
    placement.Height = current.height();
    const QRect available = screen() ? screen()->availableGeometry() : QRect();
    if (!m_Config->LoadWindowPlacement(placement)) {
        // No saved placement: the designed size is centred on the available area. For a 1920x1040
        // area at the origin the centre is (959, 519) and the 763x603 rect centres at (381, 301),
        // so the window moves to (578, 218).
        resize(DesignedSize);
        move(available.center() - rect().center());
        return;
    }
    const QRect restored(placement.Left, placement.Top, placement.Width, placement.Height);
    setGeometry(restored);
    // A window saved on a screen that is gone comes back on this one.
    if (!QGuiApplication::screenAt(restored.center()))
        move(available.center() - rect().center());
    // The state is only recorded here; ShowPlaced applies it when the window is first shown,
    // because showing maximized or minimized happens at show time.
    if (placement.State == TWindowPlacement::Maximized)
        m_PlacedState = Qt::WindowMaximized;
    else if (placement.State == TWindowPlacement::Minimized)
        m_PlacedState = Qt::WindowMinimized;
}

void Tform_main::SaveLayout()
{
    m_Config->Settings().setValue(ToolbarsKey, saveState(LayoutVersion));
    // normalGeometry keeps the restored size of a maximized or minimized window, so reopening it
    // and then un-maximizing gives back the size it had before.
    const QRect normal = normalGeometry();
    TWindowPlacement placement;
    placement.Left = normal.left();
    placement.Top = normal.top();
    placement.Width = normal.width();
    placement.Height = normal.height();
    placement.State = isMinimized()   ? TWindowPlacement::Minimized
                      : isMaximized() ? TWindowPlacement::Maximized
                                      : TWindowPlacement::Normal;
    m_Config->SaveWindowPlacement(placement);
}

void Tform_main::ShowPlaced()
{
    if (m_PlacedState == Qt::WindowMaximized)
        showMaximized();
    else if (m_PlacedState == Qt::WindowMinimized)
        showMinimized();
    else
        show();
    // The dispatch is queued so that it runs after the window has appeared and the event loop is
    // running, and it is wrapped in Guarded so that a failing open is reported.
    if (m_StartupArmed) {
        m_StartupArmed = false;
        QMetaObject::invokeMethod(
            this, [this] { Guarded([this] { StartupDispatch(CmdOptions()); }); },
            Qt::QueuedConnection);
    }
}

// A null argument keeps the current dialogs, so m_Dialogs is never null.
void Tform_main::SetUserDialogs(std::unique_ptr<TUserDialogs> dialogs)
{
    if (dialogs)
        m_Dialogs = std::move(dialogs);
}

// Only std::exception is caught and reported; UpdateActions runs after every command, whether it
// failed or not, since the command may have changed what is available.
void Tform_main::Guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &error) {
        m_Dialogs->TellFailure(this, error);
    }
    UpdateActions();
}

// The two view actions are checkable; their check marks are kept equal to the panels' actual
// visibility, whichever way the panel was shown or closed.
void Tform_main::UpdateActions()
{
    m_actions->Update();
    Command(QStringLiteral("ActnToogleViewToc"))->setChecked(!m_TocPanel->isHidden());
    Command(QStringLiteral("actnViewSearch"))->setChecked(!m_SearchPanel->isHidden());
    m_TocPanel->UpdateActions();
}

// --- Frames ------------------------------------------------------------------

QWidget *Tform_main::ShowFrame(QWidget *frame)
{
    // A null frame is passed straight through as null, so ProvideFrame returns null too.
    if (!frame)
        return nullptr;
    // Showing the current frame again only makes sure it is visible; nothing is re-added to the
    // layout or hidden.
    if (frame == m_CurrentFrame) {
        frame->show();
        return frame;
    }
    // Painting is paused between hiding the old frame and showing the new one; the scope guard
    // turns it back on and repaints on every way out, an exception included.
    m_pMain->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] {
        m_pMain->setUpdatesEnabled(true);
        update();
    });
    if (m_CurrentFrame)
        m_CurrentFrame->hide();
    m_CurrentFrame = frame;
    // Each frame is added to the layout once and stays there; hidden frames take no room in the
    // vertical layout.
    if (m_pMain->layout()->indexOf(frame) < 0)
        m_pMain->layout()->addWidget(frame);
    frame->show();
    return frame;
}

void Tform_main::HideCurrentFrame()
{
    if (m_CurrentFrame)
        m_CurrentFrame->hide();
}

bool Tform_main::ShowsFrame(TEditorFrame kind) const
{
    // The m_CurrentFrame test matters: value() returns null for a kind never created, and null
    // would otherwise equal a null current frame.
    return m_CurrentFrame && m_CurrentFrame == m_frames.value(kind) && !m_CurrentFrame->isHidden();
}

// Frames are created on first use and cached per kind for the window's lifetime. A kind with no
// factory gets a plain empty widget, which ProvideFrame's cast turns into null.
QWidget *Tform_main::Frame(TEditorFrame kind)
{
    if (QWidget *frame = m_frames.value(kind))
        return frame;
    QWidget *frame = nullptr;
    if (const TFrameFactory make = FrameFactory(kind)) {
        frame = make(*this, m_pMain);
    } else {
        frame = new QWidget(m_pMain);
        frame->setObjectName(QStringLiteral("frameEmpty"));
    }
    // Created hidden, so a new frame appears only when ShowFrame shows it.
    frame->hide();
    m_frames.insert(kind, frame);
    return frame;
}

TNodeEditor *Tform_main::ProvideFrame(TEditorFrame kind)
{
    return dynamic_cast<TNodeEditor *>(ShowFrame(Frame(kind)));
}

// The next row's frame prepares its node before the current editor commits and the project
// switches editors. Creating that frame here is also how it gets made before ShowNodeEditor asks
// for it.
void Tform_main::TocFocusChanged(TTocRow *row)
{
    if (!m_Project)
        return;
    if (row && row->Node())
        if (auto *next = dynamic_cast<TNodeEditor *>(Frame(row->Node()->EditorFrame())))
            next->PrepareNode(row->Node());
    m_Project->CommitEditor();
    if (row)
        m_Project->ShowNodeEditor(row, [this](TEditorFrame kind) { return ProvideFrame(kind); });
}

// A caption renamed in the tree is reloaded only into the project editor, and only when that
// editor is the current frame.
void Tform_main::TocCaptionEdited()
{
    QWidget *projectEditor = m_frames.value(TEditorFrame::Project);
    if (projectEditor && projectEditor == m_CurrentFrame)
        if (auto *editor = dynamic_cast<TNodeEditor *>(projectEditor))
            editor->ReloadNode();
}

bool Tform_main::SelectAdjacentTopic(TTocRow *from, bool forward)
{
    return m_TocPanel->SelectAdjacentTopic(from, forward);
}

// --- Balloon hints -----------------------------------------------------------

void Tform_main::ShowBalloon(QWidget *control, int milliseconds, TBalloonIcon icon,
                             const QString &text, const QString &title)
{
    m_BalloonHint->ShowBalloon(control, milliseconds, icon, text, title);
}

void Tform_main::ShowBalloonAt(const QRect &rect, QWidget *container, int milliseconds,
                               TBalloonIcon icon, const QString &text, const QString &title)
{
    m_BalloonHint->ShowBalloonAt(rect, container, milliseconds, icon, text, title);
}

void Tform_main::CancelBalloon()
{
    m_BalloonHint->CancelHint();
}

// --- The project's view ------------------------------------------------------

void Tform_main::ApplyTreeFont(const TFVTFont &font)
{
    VSTTable()->setFont(font.ToQFont());
}

void Tform_main::ShowLoadedTree()
{
    m_TocPanel->ShowLoadedTree();
}

void Tform_main::ShowError(const QString &text, const QString &caption, const QStringList &details)
{
    m_Dialogs->Tell(this, QMessageBox::Critical, caption, text, details);
}

// --- Project commands --------------------------------------------------------

void Tform_main::AttachProject(std::unique_ptr<TProject> project)
{
    // Replaces any held project; callers free the previous one first through CloseProject or
    // FreeProject.
    m_Project = std::move(project);
    // Save's availability depends on Modified, so each change of the mark refreshes the actions.
    m_Project->SetOnModifiedChanged([this] { UpdateActions(); });
    m_TocPanel->SetProject(m_Project.get());
    BindKeywordIndex();
    UpdateActions();
}

void Tform_main::BindKeywordIndex()
{
    // The tree is reset before binding so no entries of an earlier index remain.
    m_KeywordTree.Reset();
    m_Project->ProjectNode()->KeywordIndex()->Bind(&m_KeywordTree);
}

void Tform_main::FreeProject()
{
    // The tree empties while the project goes; the focus change that causes
    // must not reach the project any more.
    std::unique_ptr<TProject> project = std::move(m_Project);
    m_TocPanel->SetProject(nullptr);
    // Its texts and options stay for the next project.
    if (m_search)
        m_search->hide();
    project.reset();
}

// Returns false only when the user cancels, or when a save they asked for left the project
// modified. With freeIt false the project stays loaded and its modified mark is cleared, so a
// later close does not ask again.
bool Tform_main::CloseProject(bool freeIt)
{
    if (!m_Project)
        return true;
    if (m_Project->Modified()) {
        const QMessageBox::StandardButton answer = m_Dialogs->Ask(
            this, QMessageBox::Question, QStringLiteral("Save current project"),
            QStringLiteral("The current project has been modified. Do you want to save it first ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel keeps the project as it is; No falls through and discards the changes.
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes) {
            ActnSaveExecute();
            // A save the user cancelled in its file dialog keeps the project:
            // it was not saved, and the user did not agree to lose it.
            if (m_Project->Modified())
                return false;
        }
    }
    if (freeIt)
        FreeProject();
    else
        m_Project->ClearModified();
    return true;
}

void Tform_main::ActnNewExecute()
{
    if (!CloseProject(true))
        return;
    HideCurrentFrame();
    // The project is built over the window's own tree and this window as its view, the same way as
    // in OpenProjectFile.
    AttachProject(std::make_unique<TProject>(m_TocTree, static_cast<TProjectView *>(this)));
    m_TocPanel->show();
    // Focusing the first row opens its editor through the panel's focus signal.
    m_TocPanel->FocusRow(m_TocTree.FirstRow());
}

// The first close asks about saving but keeps the project, so cancelling the file dialog leaves it
// open. Once a file is chosen, the second close frees it; because the project was saved or its
// mark cleared, nothing is asked again.
void Tform_main::ActnOpenExecute()
{
    if (!CloseProject(false))
        return;
    const QString fileName = m_Dialogs->OpenFileName(this, ProjectFileRequest());
    if (fileName.isEmpty())
        return;
    CloseProject(true);
    OpenProjectFile(fileName);
}

// Refused during a batch run, and when the user cancels the save question.
void Tform_main::MRUProjectListClick(const QString &fileName)
{
    if (m_batchRunning || !CloseProject(true))
        return;
    OpenProjectFile(fileName);
}

// A lock raised by Edit mode gives the user three choices: Yes opens read-only, No opens anyway
// and Cancel opens nothing. Other exceptions pass on to the caller's Guarded.
void Tform_main::OpenProjectFile(const QString &fileName)
{
    try {
        OpenProjectFile(fileName, TOpenMode::Edit);
    } catch (const EProjectLocked &locked) {
        const QMessageBox::StandardButton answer = m_Dialogs->Ask(
            this, QMessageBox::Warning, QStringLiteral("Project in use"),
            locked.Message() +
                QStringLiteral("\n\nOpen it read-only, or open it anyway? If both of you change "
                               "it, Folivant asks before one save overwrites the other."),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            {{QMessageBox::Yes, QStringLiteral("Open &Read-Only")},
             {QMessageBox::No, QStringLiteral("Open &Anyway")}});
        if (answer == QMessageBox::Cancel) {
            // The failed attempt may already have attached a project, so it is freed and the
            // window returns to the welcome frame.
            FreeProject();
            m_TocPanel->hide();
            ShowFrame(Frame(TEditorFrame::Welcome));
            return;
        }
        OpenProjectFile(fileName,
                        answer == QMessageBox::Yes ? TOpenMode::ReadOnly : TOpenMode::EditAnyway);
    }
}

// When Open throws, the guard still ends the panel's update and the project stays attached, but
// the keyword index is not rebound and the file is not added to the recent list.
void Tform_main::OpenProjectFile(const QString &fileName, TOpenMode mode)
{
    FreeProject();
    HideCurrentFrame();
    m_TocPanel->show();
    {
        // The view must not be touched (no focus either) while it cannot see
        // the tree: its indexes may name rows that are gone.
        m_TocPanel->BeginUpdate();
        const auto resume = qScopeGuard([this] { m_TocPanel->EndUpdate(); });
        AttachProject(std::make_unique<TProject>(m_TocTree, static_cast<TProjectView *>(this)));
        m_Project->Open(fileName, mode);
    }
    // Opening gave the project a new project node: its keyword index is
    // the one to bind.
    BindKeywordIndex();
    AddRecentProject(fileName);
    VSTTable()->setFocus();
}

void Tform_main::ActnCloseExecute()
{
    if (!CloseProject(true))
        return;
    m_TocPanel->hide();
    ShowFrame(Frame(TEditorFrame::Welcome));
}

void Tform_main::ActnSaveExecute()
{
    // Nothing to do for an unmodified project; the Save action is unavailable then anyway.
    if (!m_Project->Modified())
        return;
    // A project opened read-only is saved under another name.
    if (!m_Project->FileName().isEmpty() && !m_Project->ReadOnly())
        SaveAskingBeforeOverwrite([this](TOnDiskChange onChange) { m_Project->Save(onChange); });
    else
        ActnSaveAsExecute();
    // The recent list gets whatever name the project now carries, so a Save As cancelled for a
    // never-saved project adds nothing.
    if (!m_Project->FileName().isEmpty())
        AddRecentProject(m_Project->FileName());
}

void Tform_main::ActnSaveAsExecute()
{
    const QString fileName = m_Dialogs->SaveFileName(this, ProjectFileRequest());
    if (fileName.isEmpty())
        return;
    SaveAskingBeforeOverwrite(
        [&](TOnDiskChange onChange) { m_Project->SaveAs(fileName, onChange); });
    AddRecentProject(fileName);
}

// The first attempt refuses to overwrite a file that changed on disk; only after the user picks
// Replace does the second attempt overwrite it. Keep It leaves the file and the project unsaved.
// Other exceptions, including those from the second attempt, reach the caller.
void Tform_main::SaveAskingBeforeOverwrite(const std::function<void(TOnDiskChange)> &save)
{
    try {
        save(TOnDiskChange::Refuse);
    } catch (const EProjectChangedOnDisk &changed) {
        if (m_Dialogs->Ask(this, QMessageBox::Warning, QStringLiteral("File changed on disk"),
                           changed.Message() +
                               QStringLiteral("\n\nReplace it with this project? Its changes "
                                              "are then lost."),
                           QMessageBox::Yes | QMessageBox::No,
                           {{QMessageBox::Yes, QStringLiteral("&Replace")},
                            {QMessageBox::No, QStringLiteral("&Keep It")}}) == QMessageBox::Yes)
            save(TOnDiskChange::Overwrite);
    }
}

void Tform_main::AddRecentProject(const QString &fileName)
{
    m_MRUProjectList.Add(fileName);
    RebuildRecentProjectsMenu();
}

void Tform_main::RebuildRecentProjectsMenu()
{
    // The old entries are removed before new ones are built, so every rebuild lists the current
    // items numbered from 1.
    for (QAction *old : std::as_const(m_recentProjectActions)) {
        m_fileMenu->removeAction(old);
        // It may be the entry being clicked right now, so it goes later; it
        // leaves the window at once.
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_recentProjectActions.clear();

    const QStringList &entries = m_MRUProjectList.Items();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString fileName = entries[i];
        // The caption shows the position as an accelerator and the file name without folder or
        // extension; the full path goes to the status tip. The second entry for
        // "C:/docs/guide.fvt" reads "&2 guide".
        auto *entry = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(fileName).completeBaseName()), this);
        entry->setObjectName(QStringLiteral("MRUProjectListItem%1").arg(i + 1));
        entry->setStatusTip(fileName);
        // The file goes into the recent list and the menu is rebuilt before the open is tried, so
        // the list changes even when the open is refused or fails. The rebuild drops this very
        // action, which deleteLater keeps alive until the handler returns.
        connect(entry, &QAction::triggered, this, [this, fileName] {
            AddRecentProject(fileName);
            Guarded([&] { MRUProjectListClick(fileName); });
        });
        m_fileMenu->insertAction(m_recentProjectsEnd, entry);
        m_recentProjectActions << entry;
    }
}

void Tform_main::closeEvent(QCloseEvent *event)
{
    // A close during a batch run is postponed: the flag makes EndBatchRun close the window once
    // the run is over.
    if (m_batchRunning) {
        m_closeAfterBatchRun = true;
        event->ignore();
        return;
    }
    bool closing = !m_Project;
    if (m_Project)
        Guarded([&] { closing = CloseProject(true); });
    if (closing)
        event->accept();
    else
        event->ignore();
}

// A fresh dialog per command, destroyed when the returned pointer goes; its ProblemChosen
// connection goes with it.
std::unique_ptr<Tform_export> Tform_main::CreateExportDialog()
{
    auto dialog = std::make_unique<Tform_export>(this, *m_Config, *m_Dialogs);
    connect(dialog.get(), &Tform_export::ProblemChosen, this, &Tform_main::ShowProblem);
    return dialog;
}

void Tform_main::ActnCompileExecute()
{
    // Both commands run the dialog modally, so the dialog is deleted only after it closes.
    CreateExportDialog()->OpenForProject(m_Project.get());
}

void Tform_main::ActnCheckProjectExecute()
{
    CreateExportDialog()->OpenForCheck(m_Project.get());
}

void Tform_main::ShowProblem(const TProjectProblem &problem)
{
    if (!m_Project)
        return;
    // Searches the whole tree for the row that shows the given node; a null node yields no row.
    const auto rowOf = [this](const TBaseNode *node) {
        return node ? m_TocTree.IterateSubtree(
                          nullptr, [node](TTocRow &candidate) { return candidate.Node() == node; })
                    : nullptr;
    };
    // The node itself while its row exists, else the first node of its ID.
    TTocRow *row = rowOf(problem.Node);
    if (!row)
        row = rowOf(m_Project->FindNodeByID(problem.NodeID));
    if (!row)
        return;
    m_TocPanel->FocusRow(row);
    // A negative position means the problem has no place in the text, so only the row is focused.
    if (auto *frame = qobject_cast<TBaseFrame *>(CurrentFrame()); frame && problem.Position >= 0)
        frame->ShowDocumentPosition(problem.Position);
}

// The save dialog does not ask about overwriting (confirmOverwrite is false), so the question is
// asked here with the file's name.
void Tform_main::GenerateCode(const TFileDialogRequest &fileTypes,
                              TExporterCode::TCodeKind codeKind)
{
    const QString fileName = m_Dialogs->SaveFileName(this, fileTypes);
    if (fileName.isEmpty())
        return;
    if (QFileInfo::exists(fileName) &&
        m_Dialogs->Ask(this, QMessageBox::Warning, QStringLiteral("Overwrite file"),
                       QStringLiteral("You are about to overwrite the \"%1\" file. Do you want "
                                      "to continue ?")
                           .arg(QFileInfo(fileName).fileName()),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    TExporterCode exporter(
        *m_Project, fileName, [this](const QString &title, const QString &text, TMessageIcon icon) {
            // Exporter messages marked as errors are shown as critical; every other kind is shown
            // as information.
            m_Dialogs->Tell(this,
                            icon == TMessageIcon::Error ? QMessageBox::Critical
                                                        : QMessageBox::Information,
                            title, text);
        });
    exporter.SetCodeKind(codeKind);
    exporter.Execute();
}

void Tform_main::ActnToogleViewTocExecute()
{
    m_TocPanel->setVisible(m_TocPanel->isHidden());
}

// --- Help --------------------------------------------------------------------

void Tform_main::OpenWebPage(const QUrl &url)
{
    // Failure is reported with the target written the way the user knows it: local files as native
    // paths, other addresses as text.
    if (!m_Dialogs->OpenUrl(url))
        m_Dialogs->Tell(this, QMessageBox::Warning, QStringLiteral("Folivant"),
                        QStringLiteral("Folivant could not open %1.")
                            .arg(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                                                   : url.toString()));
}

void Tform_main::ActionFVTHelpExecute()
{
    // A missing help file gets its own message, naming the path, instead of a failed open.
    if (!QFileInfo(m_HelpFile).isFile()) {
        m_Dialogs->Tell(this, QMessageBox::Information, QStringLiteral("Folivant Help"),
                        QStringLiteral("The help file \"%1\" is not installed.").arg(m_HelpFile));
        return;
    }
    OpenWebPage(QUrl::fromLocalFile(m_HelpFile));
}

void Tform_main::ActnHomePageExecute()
{
    OpenWebPage(HomePageUrl());
}

void Tform_main::ActnCheckUpdateExecute()
{
    OpenWebPage(UpdateCheckUrl());
}

void Tform_main::ActnAboutExecute()
{
    Tform_about about(*m_Dialogs, this);
    m_Dialogs->RunModal(about);
}

void Tform_main::ActnTemplateEditorExecute()
{
    // The open editor is committed before the template editor replaces it in the central pane.
    if (m_Project)
        m_Project->CommitEditor();
    ShowFrame(Frame(TEditorFrame::TemplateEditor));
}

void Tform_main::ActnSearchExecute()
{
    if (!m_Project) {
        m_Dialogs->Tell(this, QMessageBox::Warning, QStringLiteral("Couldn't perform search"),
                        QStringLiteral("You have to open a project before using the search "
                                       "command."));
        return;
    }
    // The open editor's text is committed to the project before the search window is shown and
    // brought to the front.
    m_Project->CommitEditor();
    m_search->show();
    m_search->raise();
    m_search->activateWindow();
}

void Tform_main::ActnSearchLocateExecute()
{
    const TTopicSearchResult *selected = m_SearchPanel->SelectedResult();
    if (!selected || !m_Project)
        return;
    // The result is copied so its values stay fixed while focusing the row changes the window.
    const TTopicSearchResult result = *selected;
    // The row may be gone since the run, and another may live where it was.
    TTocRow *row = m_TocTree.IterateSubtree(
        nullptr, [&](TTocRow &candidate) { return &candidate == result.Row; });
    // Both checks are needed: the pointer must still be a row of the tree, and the node there must
    // still have the stored ID.
    if (!row || row->Node()->ID() != result.NodeID)
        return;
    if (m_TocPanel->CurrentRow() != row)
        m_TocPanel->FocusRow(row);
    // The occurrence is selected only when the topic editor is the visible frame after focusing
    // the row.
    if (ShowsFrame(TEditorFrame::TopicEditor))
        if (auto *frame = qobject_cast<TBaseFrame *>(m_CurrentFrame))
            frame->SelectDocumentRange(result.SelStart, result.SelLength);
}

// Locks the tree panel and the central pane and turns off project commands, whose availability
// reads m_batchRunning.
void Tform_main::BeginBatchRun()
{
    m_batchRunning = true;
    m_TocPanel->SetLocked(true);
    m_pMain->setEnabled(false);
    UpdateActions();
}

void Tform_main::EndBatchRun()
{
    m_batchRunning = false;
    m_TocPanel->SetLocked(false);
    m_pMain->setEnabled(true);
    UpdateActions();
    if (m_closeAfterBatchRun) {
        m_closeAfterBatchRun = false;
        // The postponed close is posted with a zero delay, so it runs after the code that ended
        // the run has returned.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void Tform_main::ActnScreenShotSizeExecute()
{
    // showNormal comes first because resizing a maximized window does not change its size on
    // screen.
    showNormal();
    resize(800, 600);
}

// --- Start-up ----------------------------------------------------------------

void Tform_main::StartupDispatch(const TCmdOptions &options)
{
    // A compile run takes the whole start-up; no project is opened for editing and no welcome
    // frame is shown.
    if (options.Compile()) {
        CompileFromCommandLine(*this, options);
        return;
    }
    if (!options.InputFile().isEmpty()) {
        OpenProjectFile(options.InputFile());
        // Command-line settings are applied to the project just opened from the input file.
        ApplyCommandLineSettings(*m_Project, options);
        return;
    }
    ShowFrame(Frame(TEditorFrame::Welcome));
}

// --- Editing frames' host -----------------------------------------------------

QStringList Tform_main::RecentProjects() const
{
    return m_MRUProjectList.Items();
}

// Opens like a recent-menu entry but through Guarded only, without adding the file to the recent
// list first.
void Tform_main::OpenRecentProject(const QString &fileName)
{
    Guarded([&] { MRUProjectListClick(fileName); });
}

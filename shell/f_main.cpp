#include "shell/f_main.h"

#include "model/u_keyword.h"
#include "model/u_variables.h"
#include "shell/f_export.h"
#include "shell/fr_welcome.h"
#include "shell/u_cmdline.h"
#include "shell/u_dialogs.h"
#include "shell/u_images.h"
#include "shell/u_outputlogview.h"
#include "shell/u_tocmodel.h"
#include "shell/u_version.h"
#include "shell/u_weblinks.h"
#include "util/u_config.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QSysInfo>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The saved toolbar and panel layout; a layout saved by another version of
// the window is not restored.
const QString ToolbarsKey = QStringLiteral("Toolbars/Layout");
constexpr int LayoutVersion = 1;
// The window's designed size, used until a placement was saved.
const QSize DesignedSize(763, 603);
constexpr int TableOfContentWidth = 200;
// How often the commands' availability is refreshed while the program idles.
constexpr int ActionUpdateMilliseconds = 200;

const QString ProjectFileTypes =
    QStringLiteral("All Files  (*.*)|*.*|Folivant File  (*.fvt)|*.fvt");

TFileDialogRequest ProjectFileRequest()
{
    return {ProjectFileTypes, 2, QStringLiteral("fvt")};
}

// One code-generation command: its action, caption, the file types of its
// save dialog and the language it gives the exporter.
struct TCodeCommand
{
    const char *name;
    const char *caption;
    const char *fileTypes;
    const char *extension;
    TExporterCode::TCodeKind codeKind;
};
const TCodeCommand CodeCommands[] = {
    {"actnCodeCpp", "C++ header...", "All Files  (*.*)|*.*|c++ Header  (*.h)|*.h", "h",
     TExporterCode::ckCpp},
    {"actnCodePas", "Delphi unit...", "All Files  (*.*)|*.*|Pascal Unit  (*.pas)|*.pas", "pas",
     TExporterCode::ckDelphi},
    {"actnCodeBas", "Visual Basic module...", "All Files  (*.*)|*.*|Basic module  (*.bas)|*.bas",
     "bas", TExporterCode::ckVisualBasic},
};

QString VersionLine()
{
    return QStringLiteral("Folivant v%1 [%2 - %3 %4]")
        .arg(QString::fromLatin1(ProgramVersion), QSysInfo::prettyProductName(),
             QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

} // namespace

// While one exists, the tree view sees no change of the tree; afterwards it
// shows the tree afresh, and a tree loaded meanwhile is shown as loaded.
class Tform_main::TTocUpdate
{
public:
    explicit TTocUpdate(Tform_main &window) : m_window(window)
    {
        ++m_window.m_tocUpdateDepth;
        m_window.m_TocModel->BeginUpdate();
    }
    ~TTocUpdate()
    {
        m_window.m_TocModel->EndUpdate();
        if (--m_window.m_tocUpdateDepth == 0 && m_window.m_loadedTreePending) {
            m_window.m_loadedTreePending = false;
            m_window.ShowLoadedTree();
        }
    }
    TTocUpdate(const TTocUpdate &) = delete;
    TTocUpdate &operator=(const TTocUpdate &) = delete;

private:
    Tform_main &m_window;
};

Tform_main::Tform_main(std::unique_ptr<QSettings> store, const QString &legacyFolder)
    : m_Dialogs(std::make_unique<TUserDialogs>())
{
    setObjectName(QStringLiteral("form_main"));
    setWindowTitle(QStringLiteral("Folivant"));
    setWindowIcon(TocImage(TocProjectImage));
    setDockOptions(QMainWindow::AnimatedDocks);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateTableOfContents();

    m_pMain = new QWidget(this);
    m_pMain->setObjectName(QStringLiteral("pMain"));
    auto *paneLayout = new QVBoxLayout(m_pMain);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_pMain);
    m_frameWelcome = new Tframe_welcome(ActnNew, ActnOpen, ActnHomePage, ActnCheckUpdate, m_pMain);
    m_frameWelcome->hide();
    connect(m_frameWelcome, &Tframe_welcome::RecentProjectClicked, this,
            [this](const QString &fileName) { Guarded([&] { MRUProjectListClick(fileName); }); });
    m_frameEmpty = new QWidget(m_pMain);
    m_frameEmpty->setObjectName(QStringLiteral("frameEmpty"));
    m_frameEmpty->hide();
    statusBar();

    // The configuration places the window, then the toolbars and panels
    // take their saved places.
    m_Config = store ? std::make_unique<TFvtConfig>(m_MRUProjectList, std::move(store),
                                                    legacyFolder.isEmpty()
                                                        ? QCoreApplication::applicationDirPath()
                                                        : legacyFolder)
                     : std::make_unique<TFvtConfig>(m_MRUProjectList);
    RestorePlacement();
    restoreState(m_Config->Settings().value(ToolbarsKey).toByteArray(), LayoutVersion);
    m_pTableOfContent->hide();
    m_StartupArmed = true;
    m_HelpFile = QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("folivant.chm")));

    RebuildRecentProjectsMenu();
    UpdateActions();
    connect(&m_actionUpdater, &QTimer::timeout, this, &Tform_main::UpdateActions);
    m_actionUpdater.start(ActionUpdateMilliseconds);
}

Tform_main::~Tform_main()
{
    m_actionUpdater.stop();
    SaveLayout();
    m_Config.reset();
    FreeProject();
    // The model watches the tree, which goes before the window's children.
    m_VSTTable->setModel(nullptr);
    delete m_TocModel;
    m_TocModel = nullptr;
}

QAction *Tform_main::AddAction(const QString &name, const QString &caption, const QString &hint,
                               const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    action->setStatusTip(action->toolTip());
    action->setShortcut(shortcut);
    addAction(action);
    return action;
}

void Tform_main::Connect(QAction *action, void (Tform_main::*handler)())
{
    connect(action, &QAction::triggered, this, [this, action, handler] {
        // The availability is checked afresh: an edit may have changed it
        // since the last refresh.
        UpdateActions();
        if (action->isEnabled())
            Guarded([this, handler] { (this->*handler)(); });
    });
}

void Tform_main::CreateActions()
{
    ActnNew = AddAction(QStringLiteral("ActnNew"), QStringLiteral("New Project"), {},
                        QKeySequence(Qt::CTRL | Qt::Key_N));
    ActnNew->setIcon(CommandImage(TCommandImage::NewProject));
    Connect(ActnNew, &Tform_main::ActnNewExecute);
    ActnOpen = AddAction(QStringLiteral("ActnOpen"), QStringLiteral("Open Project"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_O));
    ActnOpen->setIcon(CommandImage(TCommandImage::OpenProject));
    Connect(ActnOpen, &Tform_main::ActnOpenExecute);
    ActnClose = AddAction(QStringLiteral("ActnClose"), QStringLiteral("Close"),
                          QStringLiteral("Close Project"));
    ActnClose->setIcon(CommandImage(TCommandImage::CloseProject));
    Connect(ActnClose, &Tform_main::ActnCloseExecute);
    ActnSave = AddAction(QStringLiteral("ActnSave"), QStringLiteral("Save"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_S));
    ActnSave->setIcon(CommandImage(TCommandImage::Save));
    Connect(ActnSave, &Tform_main::ActnSaveExecute);
    ActnSaveAs = AddAction(QStringLiteral("ActnSaveAs"), QStringLiteral("Save As..."));
    ActnSaveAs->setIcon(CommandImage(TCommandImage::SaveAs));
    Connect(ActnSaveAs, &Tform_main::ActnSaveAsExecute);
    ActnCompile = AddAction(QStringLiteral("ActnCompile"), QStringLiteral("Compile project..."),
                            QStringLiteral("Compile Project..."));
    ActnCompile->setIcon(CommandImage(TCommandImage::Compile));
    Connect(ActnCompile, &Tform_main::ActnCompileExecute);
    ActnExit = AddAction(QStringLiteral("ActnExit"), QStringLiteral("Exit"));
    connect(ActnExit, &QAction::triggered, this, &QWidget::close);

    // The find and replace window is not part of the program yet; until it
    // joins, its command stays unavailable.
    actnSearch = AddAction(QStringLiteral("actnSearch"), QStringLiteral("Find and Replace..."), {},
                           QKeySequence(Qt::CTRL | Qt::Key_F));
    actnSearch->setIcon(CommandImage(TCommandImage::Search));

    QAction **codeActions[] = {&actnCodeCpp, &actnCodePas, &actnCodeBas};
    for (int i = 0; i < 3; ++i) {
        const TCodeCommand &command = CodeCommands[i];
        QAction *action =
            AddAction(QString::fromLatin1(command.name), QString::fromLatin1(command.caption));
        connect(action, &QAction::triggered, this, [this, action, &command] {
            UpdateActions();
            if (!action->isEnabled())
                return;
            TFileDialogRequest fileTypes{QString::fromLatin1(command.fileTypes), 2,
                                         QString::fromLatin1(command.extension)};
            // The command asks in its own words before overwriting.
            fileTypes.confirmOverwrite = false;
            Guarded([&] { GenerateCode(fileTypes, command.codeKind); });
        });
        *codeActions[i] = action;
    }

    ActnToogleViewToc =
        AddAction(QStringLiteral("ActnToogleViewToc"), QStringLiteral("Table of Content"));
    ActnToogleViewToc->setCheckable(true);
    Connect(ActnToogleViewToc, &Tform_main::ActnToogleViewTocExecute);

    ActionFVTHelp = AddAction(QStringLiteral("ActionFVTHelp"), QStringLiteral("Folivant Help"));
    ActionFVTHelp->setIcon(CommandImage(TCommandImage::Help));
    Connect(ActionFVTHelp, &Tform_main::ActionFVTHelpExecute);
    ActnHomePage = AddAction(QStringLiteral("ActnHomePage"), QStringLiteral("Home Page"),
                             QStringLiteral("Open Home page"));
    ActnHomePage->setIcon(CommandImage(TCommandImage::HomePage));
    Connect(ActnHomePage, &Tform_main::ActnHomePageExecute);
    ActnCheckUpdate =
        AddAction(QStringLiteral("ActnCheckUpdate"), QStringLiteral("Check for updates"));
    ActnCheckUpdate->setIcon(CommandImage(TCommandImage::CheckForUpdates));
    Connect(ActnCheckUpdate, &Tform_main::ActnCheckUpdateExecute);
    ActnAbout = AddAction(QStringLiteral("ActnAbout"), QStringLiteral("About ..."));
    ActnAbout->setIcon(CommandImage(TCommandImage::About));
    Connect(ActnAbout, &Tform_main::ActnAboutExecute);
    ActnScreenShotSize = AddAction(QStringLiteral("ActnScreenShotSize"), QString(), {},
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F10));
    Connect(ActnScreenShotSize, &Tform_main::ActnScreenShotSizeExecute);
}

void Tform_main::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("tbMainMenu"));
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenu->addActions({ActnNew, ActnOpen, ActnClose});
    m_fileMenu->addSeparator();
    m_fileMenu->addActions({ActnSave, ActnSaveAs});
    m_fileMenu->addSeparator();
    m_recentProjectsEnd = m_fileMenu->addSeparator();
    m_fileMenu->addAction(ActnExit);

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->addAction(actnSearch);
    tools->addAction(ActnCompile);
    QMenu *code = tools->addMenu(QStringLiteral("Code Generation"));
    code->addActions({actnCodeCpp, actnCodePas, actnCodeBas});

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(ActnToogleViewToc);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addActions({ActionFVTHelp, ActnHomePage, ActnCheckUpdate});
    help->addSeparator();
    help->addAction(ActnAbout);
}

void Tform_main::CreateToolBar()
{
    QToolBar *files = addToolBar(QStringLiteral("Files"));
    files->setObjectName(QStringLiteral("tbMainToolBar"));
    files->addActions({ActnNew, ActnOpen, ActnClose});
    files->addSeparator();
    files->addActions({ActnSave, ActnSaveAs});
    files->addSeparator();
    files->addActions({ActnCompile, actnSearch});
}

void Tform_main::CreateTableOfContents()
{
    m_pTableOfContent = new QDockWidget(QStringLiteral("Table of content"), this);
    m_pTableOfContent->setObjectName(QStringLiteral("pTableOfContent"));
    // It can move between the left and the right side, but never floats
    // and is never closed on its own.
    m_pTableOfContent->setFeatures(QDockWidget::DockWidgetMovable);
    m_pTableOfContent->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *panel = new QWidget(m_pTableOfContent);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_TocModel = new TTocItemModel(m_TocTree, this);
    m_VSTTable = new QTreeView(panel);
    m_VSTTable->setObjectName(QStringLiteral("VSTTable"));
    m_VSTTable->setHeaderHidden(true);
    m_VSTTable->setUniformRowHeights(true);
    m_VSTTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_VSTTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_VSTTable->setModel(m_TocModel);
    m_VSTTable->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_TocModel->SetExpandedQuery(
        [this](const QModelIndex &index) { return m_VSTTable->isExpanded(index); });
    connect(m_VSTTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { Guarded([&] { TocFocusChanged(current); }); });
    layout->addWidget(m_VSTTable);

    m_pTableOfContent->setWidget(panel);
    addDockWidget(Qt::LeftDockWidgetArea, m_pTableOfContent);
    resizeDocks({m_pTableOfContent}, {TableOfContentWidth}, Qt::Horizontal);
}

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
        resize(DesignedSize);
        move(available.center() - rect().center());
        return;
    }
    const QRect restored(placement.Left, placement.Top, placement.Width, placement.Height);
    setGeometry(restored);
    // A window saved on a screen that is gone comes back on this one.
    if (!QGuiApplication::screenAt(restored.center()))
        move(available.center() - rect().center());
    if (placement.State == TWindowPlacement::Maximized)
        m_PlacedState = Qt::WindowMaximized;
    else if (placement.State == TWindowPlacement::Minimized)
        m_PlacedState = Qt::WindowMinimized;
}

void Tform_main::SaveLayout()
{
    m_Config->Settings().setValue(ToolbarsKey, saveState(LayoutVersion));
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
    if (m_StartupArmed) {
        m_StartupArmed = false;
        QMetaObject::invokeMethod(
            this, [this] { Guarded([this] { StartupDispatch(CmdOptions()); }); },
            Qt::QueuedConnection);
    }
}

void Tform_main::SetUserDialogs(std::unique_ptr<TUserDialogs> dialogs)
{
    if (dialogs)
        m_Dialogs = std::move(dialogs);
}

void Tform_main::Guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &error) {
        m_Dialogs->TellFailure(this, error);
    }
    UpdateActions();
}

void Tform_main::UpdateActions()
{
    const bool open = m_Project != nullptr;
    ActnClose->setEnabled(open);
    ActnSave->setEnabled(open && m_Project->Modified());
    ActnSaveAs->setEnabled(open);
    ActnCompile->setEnabled(open);
    actnSearch->setEnabled(false);
    for (QAction *code : {actnCodeCpp, actnCodePas, actnCodeBas})
        code->setEnabled(open);
    ActnToogleViewToc->setEnabled(open);
    ActnToogleViewToc->setChecked(!m_pTableOfContent->isHidden());
}

// --- Frames ------------------------------------------------------------------

QWidget *Tform_main::ShowFrame(QWidget *frame)
{
    if (!frame)
        return nullptr;
    if (frame == m_CurrentFrame) {
        frame->show();
        return frame;
    }
    m_pMain->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] {
        m_pMain->setUpdatesEnabled(true);
        update();
    });
    if (m_CurrentFrame)
        m_CurrentFrame->hide();
    m_CurrentFrame = frame;
    if (m_pMain->layout()->indexOf(frame) < 0)
        m_pMain->layout()->addWidget(frame);
    if (frame == m_frameWelcome)
        m_frameWelcome->FillRecentProjects(m_MRUProjectList.Items());
    frame->show();
    return frame;
}

void Tform_main::HideCurrentFrame()
{
    if (m_CurrentFrame)
        m_CurrentFrame->hide();
}

TNodeEditor *Tform_main::ProvideFrame(TEditorFrame frame)
{
    if (frame == TEditorFrame::Welcome) {
        ShowFrame(m_frameWelcome);
        return nullptr;
    }
    // The editing frames (project, topic and link editors) join here; until
    // they do, a node shows an empty pane.
    ShowFrame(m_frameEmpty);
    return nullptr;
}

void Tform_main::TocFocusChanged(const QModelIndex &current)
{
    if (!m_Project)
        return;
    m_Project->CommitEditor();
    if (TTocRow *row = TTocItemModel::RowOf(current))
        m_Project->ShowNodeEditor(row, [this](TEditorFrame frame) { return ProvideFrame(frame); });
}

void Tform_main::FocusRow(TTocRow *row)
{
    const QModelIndex index = m_TocModel->IndexOf(row);
    m_VSTTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_VSTTable->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_VSTTable->setFocus();
}

// --- The project's view ------------------------------------------------------

void Tform_main::ApplyTreeFont(const TFVTFont &font)
{
    m_VSTTable->setFont(font.ToQFont());
}

void Tform_main::ShowLoadedTree()
{
    if (m_tocUpdateDepth > 0) {
        m_loadedTreePending = true;
        return;
    }
    TTocRow *first = m_TocTree.FirstRow();
    FocusRow(first);
    m_VSTTable->expandRecursively(m_TocModel->IndexOf(first));
}

void Tform_main::ShowError(const QString &text, const QString &caption, const QStringList &details)
{
    m_Dialogs->Tell(this, QMessageBox::Critical, caption, text, details);
}

// --- Project commands --------------------------------------------------------

void Tform_main::FreeProject()
{
    // The tree empties while the project goes; the focus change that causes
    // must not reach the project any more.
    std::unique_ptr<TProject> project = std::move(m_Project);
    project.reset();
}

bool Tform_main::CloseProject(bool freeIt)
{
    if (!m_Project)
        return true;
    if (m_Project->Modified()) {
        const QMessageBox::StandardButton answer = m_Dialogs->Ask(
            this, QMessageBox::Question, QStringLiteral("Save current project"),
            QStringLiteral("The current project has been modified. Do you want to save it first ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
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
    m_Project = std::make_unique<TProject>(m_TocTree, static_cast<TProjectView *>(this));
    BindKeywordIndex();
    m_pTableOfContent->show();
    FocusRow(m_TocTree.FirstRow());
}

void Tform_main::BindKeywordIndex()
{
    m_KeywordTree.Reset();
    m_Project->ProjectNode()->KeywordIndex()->Bind(&m_KeywordTree);
}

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

void Tform_main::MRUProjectListClick(const QString &fileName)
{
    if (!CloseProject(true))
        return;
    OpenProjectFile(fileName);
}

void Tform_main::OpenProjectFile(const QString &fileName)
{
    FreeProject();
    HideCurrentFrame();
    m_pTableOfContent->show();
    {
        // The view must not be touched (no focus either) while it cannot see
        // the tree: its indexes may name rows that are gone.
        TTocUpdate suspended(*this);
        m_Project = std::make_unique<TProject>(m_TocTree, static_cast<TProjectView *>(this));
        m_Project->Open(fileName);
    }
    BindKeywordIndex();
    AddRecentProject(fileName);
    m_VSTTable->setFocus();
}

void Tform_main::ActnCloseExecute()
{
    if (!CloseProject(true))
        return;
    m_pTableOfContent->hide();
    ShowFrame(m_frameWelcome);
}

void Tform_main::ActnSaveExecute()
{
    if (!m_Project->Modified())
        return;
    if (!m_Project->FileName().isEmpty())
        m_Project->Save();
    else
        ActnSaveAsExecute();
    if (!m_Project->FileName().isEmpty())
        AddRecentProject(m_Project->FileName());
}

void Tform_main::ActnSaveAsExecute()
{
    const QString fileName = m_Dialogs->SaveFileName(this, ProjectFileRequest());
    if (fileName.isEmpty())
        return;
    m_Project->SaveAs(fileName);
    AddRecentProject(fileName);
}

void Tform_main::AddRecentProject(const QString &fileName)
{
    m_MRUProjectList.Add(fileName);
    RebuildRecentProjectsMenu();
}

void Tform_main::RebuildRecentProjectsMenu()
{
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
        auto *entry = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(fileName).completeBaseName()), this);
        entry->setObjectName(QStringLiteral("MRUProjectListItem%1").arg(i + 1));
        entry->setStatusTip(fileName);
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
    bool closing = !m_Project;
    if (m_Project)
        Guarded([&] { closing = CloseProject(true); });
    if (closing)
        event->accept();
    else
        event->ignore();
}

void Tform_main::ActnCompileExecute()
{
    Tform_export dialog(this, *m_Config, *m_Dialogs);
    dialog.OpenForProject(m_Project.get());
}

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
    m_pTableOfContent->setVisible(m_pTableOfContent->isHidden());
}

// --- Help --------------------------------------------------------------------

void Tform_main::OpenWebPage(const QUrl &url)
{
    if (!m_Dialogs->OpenUrl(url))
        m_Dialogs->Tell(this, QMessageBox::Warning, QStringLiteral("Folivant"),
                        QStringLiteral("Folivant could not open %1.")
                            .arg(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                                                   : url.toString()));
}

void Tform_main::ActionFVTHelpExecute()
{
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
    m_Dialogs->Tell(this, QMessageBox::Information, QStringLiteral("About Folivant"),
                    VersionLine());
}

void Tform_main::ActnScreenShotSizeExecute()
{
    showNormal();
    resize(800, 600);
}

// --- Start-up ----------------------------------------------------------------

void Tform_main::StartupDispatch(const TCmdOptions &options)
{
    if (options.Compile()) {
        CompileFromCommandLine(options);
        return;
    }
    if (!options.InputFile().isEmpty()) {
        OpenProjectFile(options.InputFile());
        ApplyCommandLineSettings(options);
        return;
    }
    ShowFrame(m_frameWelcome);
}

void Tform_main::CompileFromCommandLine(const TCmdOptions &options)
{
    // Nobody watches a command-line compile: what would be a message box
    // goes to standard error, and every way ends with a report.
    SetUserDialogs(std::make_unique<TUnattendedDialogs>());
    if (options.InputFile().isEmpty()) {
        TCmdOptions::Report(QStringLiteral("Command line error: Input file doesn't exist"), 1);
        return;
    }
    try {
        OpenProjectFile(options.InputFile());
    } catch (const std::exception &error) {
        m_Dialogs->TellFailure(this, error);
        TCmdOptions::Report(QStringLiteral("Error: Unable to open the specified input file"), 1);
        return;
    }

    bool succeeded = false;
    try {
        ApplyCommandLineSettings(options);
        Tform_export dialog(this, *m_Config, *m_Dialogs);
        dialog.SetProject(m_Project.get());
        dialog.cbHtmlPurge->setChecked(options.PurgeHtml());
        dialog.show();
        dialog.LoadSettings();
        // The dialog shows an error an export raises, and the run fails.
        dialog.bGenerate->click();
        succeeded = !dialog.GenerationFailed();
        // Nobody saw the log: a failed run leaves it where the build
        // server's report keeps it.
        if (!succeeded)
            m_Dialogs->Tell(this, QMessageBox::Warning, dialog.windowTitle(),
                            QStringLiteral("The compile run's log:"),
                            dialog.rvOutput->Text().split(u'\n'));
    } catch (const std::exception &error) {
        m_Dialogs->TellFailure(this, error);
    }
    if (succeeded)
        TCmdOptions::Report(QStringLiteral("Success: The file has succesfully been compiled"), 0);
    else
        TCmdOptions::Report(QStringLiteral("Error: An error occured while compiling the file %1")
                                .arg(options.InputFile()),
                            1);
}

void Tform_main::ApplyCommandLineSettings(const TCmdOptions &options)
{
    if (!m_Project)
        return;
    if (const std::optional<bool> chm = options.ChmFlag())
        m_Project->SetDoExportChm(*chm);
    if (const std::optional<bool> html = options.HtmlFlag())
        m_Project->SetDoExportHtml(*html);
    if (!options.ChmOutput().isEmpty())
        m_Project->SetExportedFileChm(options.ChmOutput());
    if (!options.HtmlOutput().isEmpty())
        m_Project->SetExportedFileHtml(options.HtmlOutput());
    TFVTVariables &variables = *m_Project->ProjectNode()->Variables();
    for (qsizetype i = 0; i < options.VariableNames().size(); ++i) {
        const QString &name = options.VariableNames()[i];
        const QString &value = options.VariableValues()[i];
        if (!variables.WriteValue(name, value))
            variables.Add(name, value);
    }
    if (options.SaveBack()) {
        // Saving happens even when the overrides changed nothing.
        m_Project->MarkModified();
        m_Project->Save();
    }
}

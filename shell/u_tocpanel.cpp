/*
 * A dockable panel that shows the table of contents as a tree and edits it: a toolbar, an insert
 * panel and a TTocView over a TTocItemModel of the shared TTocTree. Every command is an entry in
 * the action table; its availability lambda reads the focused row, and UpdateActions refreshes all
 * of them after selection, tree, lock or project changes. Commands change the tree through m_tree
 * or the row helpers, then focus or scroll to the result and mark the project modified. Cut and
 * copy hand the model's node-ID mime data to the system clipboard, and cut rows stay dimmed until
 * the clipboard holds something else. BeginUpdate and EndUpdate nest with the model's own, and a
 * loaded tree is shown only after the outermost EndUpdate.
 */
#include "shell/u_tocpanel.h"

#include "editors/u_editorhost.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "shell/u_dialogs.h"
#include "shell/u_iconpalette.h"
#include "shell/u_images.h"
#include "shell/u_insertpanel.h"
#include "shell/u_tocmodel.h"
#include "shell/u_tocview.h"
#include "util/u_utils.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How long a warning or refusal balloon stays up: 5000 ms, that is five seconds, in both
// InsertTopicIDChanged and Refuse.
constexpr int BalloonMilliseconds = 5000;

// The four insertion modes, in TInsertMode's order.
struct TInsertModeCommand
{
    // The key under which the action is added to the action table and later looked up again with
    // Action().
    const char *name;
    const char *caption;
    const char *hint;
    TCommandImage image;
};
// CreateActions turns each entry's position into a mode with TInsertMode(i), and ShowInsertFields
// indexes this array with int(TInsertMode::Child), so reordering entries changes which mode an
// action sets.
const TInsertModeCommand InsertModeCommands[] = {
    {"ActnInsertKindEnd", "At the &end of the current level",
     "Insert an item at the end of the selected item's level", TCommandImage::InsertAtEnd},
    {"ActnInsertKindBefore", "&Before the selected item",
     "Insert a new item before the selected item", TCommandImage::InsertBefore},
    {"ActnInsertKindAfter", "&After the selected item", "Insert a new item after the selected item",
     TCommandImage::InsertAfter},
    {"ActnInsertKindChild", "As a &child of the selected item",
     "Insert a new item as a child of the selected item", TCommandImage::InsertAsChild},
};

// The four moves of the "Move Item" menu.
struct TMoveCommand
{
    const char *name;
    const char *caption;
    Qt::Key key; // with Ctrl
    TCommandImage image;
    // The move that both CanMoveRow, for availability, and Move, for execution, receive.
    TRowMove move;
};
// This order is the order of the actions in the "Move Item" menu on the toolbar and in the popup
// menu.
const TMoveCommand MoveCommands[] = {
    {"ActnMoveUp", "Move up", Qt::Key_Up, TCommandImage::MoveUp, TRowMove::Up},
    {"ActnMoveDown", "Move down", Qt::Key_Down, TCommandImage::MoveDown, TRowMove::Down},
    {"ActnMoveLeft", "Move left", Qt::Key_Left, TCommandImage::MoveLeft, TRowMove::Left},
    {"ActnMoveRight", "Move right", Qt::Key_Right, TCommandImage::MoveRight, TRowMove::Right},
};

// A tool button that opens Menu, showing Menu's caption and picture.
QToolButton *MenuButton(QMenu *menu, const QString &name, QWidget *parent)
{
    // Because the menu's own action is the default action, the button takes its caption, picture
    // and enabled state, so disabling the menu action in UpdateActions also greys the button;
    // InstantPopup opens the menu on any click.
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setMenu(menu);
    button->setDefaultAction(menu->menuAction());
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

} // namespace

// The order of steps matters: the actions must exist before the toolbar and insert panel look them
// up by name, and CreatePopupMenu needs m_icons and m_moveMenu, which CreateActions makes.
TTocPanel::TTocPanel(TTocTree &tree, TEditorHost &host, TActionTable::TGuard guard, QWidget *parent)
    : QDockWidget(QStringLiteral("Table of content"), parent), m_tree(tree), m_host(host)
{
    setObjectName(QStringLiteral("pTableOfContent"));
    // It can move between the left and the right side, but never floats
    // and is never closed on its own.
    setFeatures(QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Every command lives in this table; the guard is passed on to it unchanged.
    m_actions = new TActionTable(content, std::move(guard));
    CreateActions();
    layout->addWidget(CreateToolBar());

    // The modes are gathered in InsertModeCommands order, so the insert panel receives them in
    // TInsertMode order.
    QList<QAction *> modes;
    for (const TInsertModeCommand &mode : InsertModeCommands)
        modes << m_actions->Action(QString::fromLatin1(mode.name));
    pInsertItem = new TInsertPanel(modes, m_actions->Action(QStringLiteral("ActnInsertHide")),
                                   m_actions->Action(QStringLiteral("ActnInsertTopic")),
                                   m_actions->Action(QStringLiteral("ActnInsertLink")), content);
    // Typing a caption proposes a topic ID, and setting that ID fires InsertTopicIDChanged, so
    // each caption change is followed by a check that the proposed ID is free.
    connect(pInsertItem->eInsertTopicCaption, &QLineEdit::textChanged, this,
            &TTocPanel::InsertTopicCaptionChanged);
    connect(pInsertItem->eInsertTopicID, &QLineEdit::textChanged, this,
            &TTocPanel::InsertTopicIDChanged);
    layout->addWidget(pInsertItem);

    // The model is parented to the panel, yet the destructor deletes it explicitly so that this
    // happens before the tree can go.
    m_model = new TTocItemModel(m_tree, this);
    m_VSTTable = new TTocView(content);
    m_VSTTable->setModel(m_model);
    m_VSTTable->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The model asks the view through this lambda whether a row is expanded, so that an expanded
    // book can be shown open.
    m_model->SetExpandedQuery(
        [this](const QModelIndex &index) { return m_VSTTable->isExpanded(index); });
    connect(m_VSTTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TTocPanel::CurrentChanged);
    connect(m_VSTTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TTocPanel::UpdateActions);
    connect(m_model, &TTocItemModel::CaptionEdited, this, &TTocPanel::CaptionEdited);
    // After a drop, the first of the moved rows or new copies becomes the current and only
    // selected row.
    connect(m_model, &TTocItemModel::RowsDropped, this, [this](const std::vector<TTocRow *> &rows) {
        FocusRow(rows.front());
        UpdateActions();
    });
    // A row's neighbours decide which moves are possible.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TTocPanel::UpdateActions);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TTocPanel::UpdateActions);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, &TTocPanel::UpdateActions);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TTocPanel::UpdateActions);
    // The actions are refreshed before the menu opens so their enabled states fit the row under
    // the cursor. The view reports the position in viewport coordinates, which is why it is mapped
    // from the viewport.
    connect(m_VSTTable, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        UpdateActions();
        m_PopupTOC->popup(m_VSTTable->viewport()->mapToGlobal(position));
    });
    // A stretch of 1 gives the tree all the height the toolbar and insert panel leave.
    layout->addWidget(m_VSTTable, 1);
    CreatePopupMenu();

    // Whenever another program or copy replaces a cut on the clipboard, the dimmed rows must
    // return to normal.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TTocPanel::ClipboardChanged);
    setWidget(content);
    UpdateActions();
}

TTocPanel::~TTocPanel()
{
    // The model watches the tree, which may go before the panel's children.
    m_VSTTable->setModel(nullptr);
    // The view was detached first, so it never holds a model that no longer exists.
    delete m_model;
}

void TTocPanel::CreateActions()
{
    // open: available only while a project is set. editable: a focused row exists and it is not
    // the project row.
    const auto open = [this] { return m_project != nullptr; };
    const auto editable = [this] { return HasEditableRow(); };
    // Shortcuts that would take keys from the editors work only in the panel.
    constexpr auto InPanel = Qt::WidgetWithChildrenShortcut;

    m_actions->Add({
        {.name = "ActnAddTopic",
         .caption = QStringLiteral("Insert a new topic"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_T),
         .icon = CommandImage(TCommandImage::InsertTopic),
         .available = open,
         .execute = [this] { ShowInsertFields(true, false); }},
        {.name = "ActnAddLink",
         .caption = QStringLiteral("Insert a link to an internet address"),
         .icon = CommandImage(TCommandImage::InsertLink),
         .available = open,
         .execute = [this] { ShowInsertFields(false, false); }},
        {.name = "ActnAddTopicChild",
         .caption = QStringLiteral("Insert a new topic as child"),
         .icon = CommandImage(TCommandImage::InsertTopic),
         .available = open,
         .execute = [this] { ShowInsertFields(true, true); }},
        {.name = "ActnAddLinkChild",
         .caption = QStringLiteral("Insert a link to an internet address as child"),
         .icon = CommandImage(TCommandImage::InsertLink),
         .available = open,
         .execute = [this] { ShowInsertFields(false, true); }},
        {.name = "ActnInsertHide",
         .caption = QStringLiteral("Hide"),
         .execute = [this] { pInsertItem->hide(); }},
        {.name = "ActnInsertTopic",
         .caption = QStringLiteral("Insert Topic"),
         .available = open,
         .execute = [this] { ActnInsertTopicExecute(); }},
        {.name = "ActnInsertLink",
         .caption = QStringLiteral("Insert Link"),
         .available = open,
         .execute = [this] { ActnInsertLinkExecute(); }},
    });
    // The index i is captured by value and doubles as the insertion mode the action sets.
    for (size_t i = 0; i < std::size(InsertModeCommands); ++i) {
        const TInsertModeCommand &mode = InsertModeCommands[i];
        m_actions->Add({.name = mode.name,
                        .caption = QString::fromLatin1(mode.caption),
                        .hint = QString::fromLatin1(mode.hint),
                        .icon = CommandImage(mode.image),
                        .execute = [this, i] { pInsertItem->SetMode(TInsertMode(i)); }});
    }
    // The move is copied into a local so that both lambdas can capture it by value.
    for (const TMoveCommand &command : MoveCommands) {
        const TRowMove move = command.move;
        // CanMoveRow is asked again on each m_actions->Update, so the move actions follow the
        // focused row's neighbours.
        m_actions->Add({.name = command.name,
                        .caption = QString::fromLatin1(command.caption),
                        .shortcut = QKeySequence(Qt::CTRL | command.key),
                        .icon = CommandImage(command.image),
                        .available = [this, move] { return CanMoveRow(FocusedRow(), move); },
                        .execute = [this, move] { Move(move); },
                        .context = InPanel});
    }
    m_actions->Add({
        {.name = "ActnDelete",
         .caption = QStringLiteral("Delete the selected item"),
         .shortcut = QKeySequence(QKeySequence::Delete),
         .icon = CommandImage(TCommandImage::Delete),
         .available = editable,
         .execute = [this] { ActnDeleteExecute(); },
         .context = InPanel},
        {.name = "ActnRename",
         .caption = QStringLiteral("Rename Item"),
         .icon = CommandImage(TCommandImage::Rename),
         .available = [this] { return FocusedRow() != nullptr; },
         .execute = [this] { ActnRenameExecute(); }},
        {.name = "ActnCutItem",
         .caption = QStringLiteral("Cut"),
         .shortcut = QKeySequence(QKeySequence::Cut),
         .icon = CommandImage(TCommandImage::Cut),
         .available = editable,
         .execute = [this] { PutOnClipboard(true); },
         .context = InPanel},
        {.name = "ActnCopyItem",
         .caption = QStringLiteral("Copy"),
         .shortcut = QKeySequence(QKeySequence::Copy),
         .icon = CommandImage(TCommandImage::Copy),
         .available = editable,
         .execute = [this] { PutOnClipboard(false); },
         .context = InPanel},
        {.name = "ActnPasteItem",
         .caption = QStringLiteral("Paste"),
         .shortcut = QKeySequence(QKeySequence::Paste),
         .icon = CommandImage(TCommandImage::Paste),
         .available = editable,
         .execute = [this] { ActnPasteItemExecute(); },
         .context = InPanel},
    });

    // The palette is itself a menu: it is added to the popup with addMenu and has a menu action;
    // choosing a picture emits IconChosen.
    m_icons = new TIconPalette(this);
    connect(m_icons, &TIconPalette::IconChosen, this, &TTocPanel::IconChosen);
    // The menu's own action carries the MoveRight picture, which its toolbar button shows.
    m_moveMenu = new QMenu(QStringLiteral("Move Item"), this);
    m_moveMenu->setObjectName(QStringLiteral("pMoveItem"));
    m_moveMenu->menuAction()->setIcon(CommandImage(TCommandImage::MoveRight));
    for (const TMoveCommand &command : MoveCommands)
        m_moveMenu->addAction(m_actions->Action(QString::fromLatin1(command.name)));
}

// widget() still returns none here because setWidget comes at the end of the constructor;
// layout->addWidget is what gives the bar its parent.
QToolBar *TTocPanel::CreateToolBar()
{
    auto *bar = new QToolBar(QStringLiteral("Table of content"), widget());
    bar->setObjectName(QStringLiteral("tbTableOfContent"));
    bar->setIconSize(QSize(16, 16));

    auto *insertMenu = new QMenu(bar);
    insertMenu->addActions({m_actions->Action(QStringLiteral("ActnAddTopic")),
                            m_actions->Action(QStringLiteral("ActnAddLink"))});
    // MenuButtonPopup splits the button: its main part runs ActnAddTopic, and its arrow opens the
    // topic-or-link menu.
    auto *insert = new QToolButton(bar);
    insert->setObjectName(QStringLiteral("bInsert"));
    insert->setDefaultAction(m_actions->Action(QStringLiteral("ActnAddTopic")));
    insert->setMenu(insertMenu);
    insert->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addWidget(insert);
    bar->addSeparator();
    bar->addAction(m_actions->Action(QStringLiteral("ActnDelete")));
    bar->addAction(m_actions->Action(QStringLiteral("ActnRename")));
    bar->addSeparator();
    bar->addWidget(MenuButton(m_icons, QStringLiteral("bChangeIcon"), bar));
    bar->addWidget(MenuButton(m_moveMenu, QStringLiteral("bMoveItem"), bar));
    return bar;
}

// The popup reuses the same QAction objects as the toolbar, so enabled states and shortcuts are
// shared between them.
void TTocPanel::CreatePopupMenu()
{
    m_PopupTOC = new QMenu(this);
    m_PopupTOC->setObjectName(QStringLiteral("PopupTOC"));
    QMenu *asChild = m_PopupTOC->addMenu(QStringLiteral("Insert as child"));
    asChild->menuAction()->setIcon(CommandImage(TCommandImage::InsertAsChild));
    asChild->addActions({m_actions->Action(QStringLiteral("ActnAddTopicChild")),
                         m_actions->Action(QStringLiteral("ActnAddLinkChild"))});
    m_PopupTOC->addSeparator();
    m_PopupTOC->addActions({m_actions->Action(QStringLiteral("ActnDelete")),
                            m_actions->Action(QStringLiteral("ActnRename"))});
    m_PopupTOC->addMenu(m_icons);
    m_PopupTOC->addMenu(m_moveMenu);
    m_PopupTOC->addSeparator();
    m_PopupTOC->addActions({m_actions->Action(QStringLiteral("ActnCutItem")),
                            m_actions->Action(QStringLiteral("ActnCopyItem")),
                            m_actions->Action(QStringLiteral("ActnPasteItem"))});
}

// Dimmed rows are cleared because a newly set project starts with nothing cut, and UpdateActions
// enables or disables everything for the new state.
void TTocPanel::SetProject(TProject *project)
{
    m_project = project;
    m_model->SetProject(project);
    m_model->SetCutRows({});
    UpdateActions();
}

// The tree's first row is the project row; it can be neither deleted, cut nor copied.
TTocRow *TTocPanel::ProjectRow() const
{
    return m_tree.FirstRow();
}

// Without a project this gives none, and every command that depends on a focused row is
// unavailable.
TTocRow *TTocPanel::FocusedRow() const
{
    return m_project ? TTocItemModel::RowOf(m_VSTTable->currentIndex()) : nullptr;
}

bool TTocPanel::HasEditableRow() const
{
    const TTocRow *row = FocusedRow();
    return row && row != ProjectRow();
}

// selectedRows gives one index per selected row, in selection order rather than TOC order.
std::vector<TTocRow *> TTocPanel::SelectedRows() const
{
    std::vector<TTocRow *> rows;
    for (const QModelIndex &index : m_VSTTable->selectionModel()->selectedRows())
        rows.push_back(TTocItemModel::RowOf(index));
    return rows;
}

// The palette and move menus are not in the action table, so they are enabled here: only for an
// editable row and while the table is not locked.
void TTocPanel::UpdateActions()
{
    m_actions->Update();
    const bool editable = HasEditableRow() && !m_actions->Locked();
    m_icons->menuAction()->setEnabled(editable);
    m_moveMenu->menuAction()->setEnabled(editable);
}

// Disabling the content widget blocks the tree and fields; locking the table keeps shortcuts from
// running commands.
void TTocPanel::SetLocked(bool locked)
{
    widget()->setEnabled(!locked);
    m_actions->SetLocked(locked);
    UpdateActions();
}

// ClearAndSelect leaves the row as the only selection; for none, IndexOf gives the invalid index
// and the current row is cleared.
void TTocPanel::FocusRow(TTocRow *row)
{
    const QModelIndex index = m_model->IndexOf(row);
    m_VSTTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ShowRow(row);
    m_VSTTable->setFocus();
}

void TTocPanel::ShowRow(TTocRow *row)
{
    m_VSTTable->scrollTo(m_model->IndexOf(row), QAbstractItemView::PositionAtCenter);
}

// The palette marks the node's chosen picture, or -1 for the project row or no row. The signal
// passes the row on to listeners, whether or not a project is set.
void TTocPanel::CurrentChanged(const QModelIndex &current)
{
    TTocRow *row = TTocItemModel::RowOf(current);
    m_icons->ShowChoice(row && row != ProjectRow() ? row->Node()->ImageIndex() : -1);
    UpdateActions();
    emit FocusedRowChanged(row);
}

// With no focused row, the selected row that comes first in TOC order stands in; none when nothing
// is selected.
TTocRow *TTocPanel::CurrentRow() const
{
    if (TTocRow *row = FocusedRow())
        return row;
    std::vector<TTocRow *> selected = SelectedRows();
    std::sort(selected.begin(), selected.end(), TocOrderLess);
    return selected.empty() ? nullptr : selected.front();
}

// Only a topic node directly next to the start row in TOC order is taken; a link or other kind
// stops the walk and returns false rather than being skipped. Select adds the row to the selection
// rather than replacing it.
bool TTocPanel::SelectAdjacentTopic(TTocRow *from, bool forward)
{
    if (!from)
        from = CurrentRow();
    TTocRow *candidate = from ? (forward ? from->Next() : from->Previous()) : nullptr;
    if (!candidate || candidate == from || !dynamic_cast<TTopicNode *>(candidate->Node()))
        return false;
    m_VSTTable->selectionModel()->setCurrentIndex(m_model->IndexOf(candidate),
                                                  QItemSelectionModel::Select);
    ShowRow(candidate);
    return true;
}

// --- Updates while a project loads --------------------------------------------

void TTocPanel::BeginUpdate()
{
    // The panel counts its own nesting next to the model's so that it knows when the outermost
    // EndUpdate arrives.
    ++m_updateDepth;
    m_model->BeginUpdate();
}

void TTocPanel::EndUpdate()
{
    m_model->EndUpdate();
    // Only the outermost EndUpdate shows a tree that ShowLoadedTree deferred; for example, Begin,
    // Begin, ShowLoadedTree, End, End shows it at the second End.
    if (--m_updateDepth == 0 && m_loadedTreePending) {
        m_loadedTreePending = false;
        ShowLoadedTree();
    }
}

void TTocPanel::ShowLoadedTree()
{
    // While suspended, the model shows no rows, so focusing or expanding now would find no index;
    // the request waits for EndUpdate.
    if (m_updateDepth > 0) {
        m_loadedTreePending = true;
        return;
    }
    TTocRow *first = m_tree.FirstRow();
    FocusRow(first);
    // Every level under the project row is opened.
    m_VSTTable->expandRecursively(m_model->IndexOf(first));
}

// --- Inserting ----------------------------------------------------------------

void TTocPanel::ShowInsertFields(bool topic, bool asChild)
{
    // Triggering the Child mode action sets the insert panel's mode, which then stays Child for
    // later inserts.
    if (asChild)
        m_actions->Action(QString::fromLatin1(InsertModeCommands[int(TInsertMode::Child)].name))
            ->trigger();
    if (topic)
        pInsertItem->ShowTopicFields();
    else
        pInsertItem->ShowLinkFields();
}

void TTocPanel::InsertTopicCaptionChanged(const QString &text)
{
    // The proposed ID is built from the caption.
    if (m_project)
        pInsertItem->eInsertTopicID->setText(m_project->UniqueTopicID(text));
}

void TTocPanel::InsertTopicIDChanged(const QString &text)
{
    if (!m_project)
        return;
    // A taken ID is both marked on the panel and explained in a balloon; a free one removes any
    // balloon still showing.
    const bool taken = !m_project->IsTopicIDFree(text);
    pInsertItem->ShowTopicIDTaken(taken);
    if (taken)
        m_host.ShowBalloon(pInsertItem->eInsertTopicID, BalloonMilliseconds, TBalloonIcon::Warning,
                           QStringLiteral("This Topic ID is already used by another item"),
                           QStringLiteral("Invalid Topic ID"));
    else
        m_host.CancelBalloon();
}

// The field's text is selected so the user can retype it at once, and the balloon points at that
// field.
void TTocPanel::Refuse(QWidget *field, TBalloonIcon icon, const QString &text, const QString &title)
{
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    m_host.ShowBalloon(field, BalloonMilliseconds, icon, text, title);
}

void TTocPanel::ActnInsertTopicExecute()
{
    QLineEdit *caption = pInsertItem->eInsertTopicCaption;
    QLineEdit *topicID = pInsertItem->eInsertTopicID;
    // The checks run in order and stop at the first failure. Trimming only rejects spaces-only
    // input; the stored text keeps its spaces.
    if (caption->text().trimmed().isEmpty()) {
        Refuse(caption, TBalloonIcon::Error,
               QStringLiteral("The caption of the item can't be empty"),
               QStringLiteral("Invalid Caption"));
        return;
    }
    if (topicID->text().trimmed().isEmpty()) {
        Refuse(topicID, TBalloonIcon::Error,
               QStringLiteral("The topic ID of the item can't be empty"),
               QStringLiteral("Invalid Topic ID"));
        return;
    }
    // The ID is checked again here because the insert can be run while the field still holds a
    // taken ID.
    if (!m_project->IsTopicIDFree(topicID->text())) {
        pInsertItem->ShowTopicIDTaken(true);
        Refuse(topicID, TBalloonIcon::Error,
               QStringLiteral("This Topic ID is already used by another item"),
               QStringLiteral("Invalid Topic ID"));
        return;
    }
    // The caption becomes both the node's caption and its topic title.
    auto topic = NewNode<TTopicNode>(caption->text());
    topic->SetTopicID(topicID->text());
    topic->SetTopicTitle(caption->text());
    // A context number is assigned only when the project generates them automatically.
    if (m_project->ProjectNode()->ContextNbAutoGen())
        topic->SetContextNb(m_project->UniqueContextNb(QStringLiteral("0")));
    InsertNode(std::move(topic));
    // Focus returns to the caption with its text selected, so the next item can be typed straight
    // away.
    caption->setFocus();
    caption->selectAll();
}

void TTocPanel::ActnInsertLinkExecute()
{
    QLineEdit *caption = pInsertItem->eInsertLinkCaption;
    QLineEdit *link = pInsertItem->eInsertLinkLink;
    if (caption->text().trimmed().isEmpty()) {
        Refuse(caption, TBalloonIcon::Error,
               QStringLiteral("The caption of the item can't be empty"),
               QStringLiteral("Invalid Caption"));
        return;
    }
    if (link->text().trimmed().isEmpty()) {
        Refuse(link, TBalloonIcon::Error, QStringLiteral("The link of the item can't be empty"),
               QStringLiteral("Invalid Link"));
        return;
    }
    // Only the trimmed link is checked; the link is stored as typed.
    if (!IsURL(link->text().trimmed(), 3)) {
        Refuse(link, TBalloonIcon::Error, QStringLiteral("This link is not a valid URL"),
               QStringLiteral("Invalid Link"));
        return;
    }
    auto topicLink = NewNode<TTopicLink>(caption->text());
    topicLink->SetURL(link->text());
    InsertNode(std::move(topicLink));
    caption->setFocus();
    caption->selectAll();
}

void TTocPanel::InsertNode(std::unique_ptr<TBaseNode> node)
{
    // NewRowPlace turns the focused row, the project row and the insert mode into a parent and an
    // index among its children.
    const TRowPlace place = NewRowPlace(FocusedRow(), ProjectRow(), pInsertItem->Mode());
    TTocRow *row = m_tree.InsertChild(place.parent, place.index, std::move(node));
    // The new row ends as the only selected row and becomes current.
    m_VSTTable->selectionModel()->clearSelection();
    FocusRow(row);
    m_project->MarkModified();
}

// --- Moving, deleting, renaming -----------------------------------------------

void TTocPanel::Move(TRowMove move)
{
    // Any in-place caption edit is closed before the row changes place.
    m_VSTTable->CancelEditing();
    TTocRow *row = FocusedRow();
    // When MoveRow refuses, the project is not marked modified.
    if (!MoveRow(m_tree, row, move))
        return;
    ShowRow(row);
    m_project->MarkModified();
}

void TTocPanel::ActnDeleteExecute()
{
    TTocRow *focused = FocusedRow();
    // The row to focus afterwards is picked before anything goes: the focused row's next sibling,
    // or else the project row.
    TTocRow *next = focused->NextSibling() ? focused->NextSibling() : ProjectRow();
    if (m_host.UserDialogs().Ask(
            this, QMessageBox::Warning, QStringLiteral("Delete confirmation"),
            QStringLiteral("Deleting the selected topic can't be undone. Delete the selected "
                           "topic ?"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Only rows whose ancestors are not also selected are deleted, since deleting a row takes its
    // descendants with it.
    const std::vector<TTocRow *> doomed = TopmostRows(SelectedRows());
    // The frame writes what it holds into its node before the node goes,
    // and is then bound to nothing until the next row shows.
    m_VSTTable->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    m_project->DetachEditor();
    for (TTocRow *row : doomed) {
        // If the row picked to focus lies within a row being deleted, focus falls back to the
        // project row.
        if (row->Contains(next))
            next = ProjectRow();
        m_tree.DeleteRow(row);
    }
    FocusRow(next);
    m_project->MarkModified();
}

void TTocPanel::ActnRenameExecute()
{
    // The project is marked modified as soon as editing opens, whether or not the caption then
    // changes.
    m_VSTTable->edit(m_VSTTable->currentIndex());
    m_project->MarkModified();
}

void TTocPanel::IconChosen(int imageIndex)
{
    std::vector<TTocRow *> selected = SelectedRows();
    if (selected.empty())
        return;
    // Only the selected row that comes first in TOC order gets the picture, and the tree then
    // reports it as changed so the views redraw it.
    TTocRow *first = *std::min_element(selected.begin(), selected.end(), TocOrderLess);
    first->Node()->SetImageIndex(imageIndex);
    m_tree.NotifyRowChanged(first);
    m_project->MarkModified();
}

// --- The clipboard ------------------------------------------------------------

void TTocPanel::PutOnClipboard(bool cut)
{
    // Topmost rows only, so a child travels with its selected parent rather than twice.
    const std::vector<TTocRow *> rows = TopmostRows(SelectedRows());
    if (rows.empty())
        return;
    QGuiApplication::clipboard()->setMimeData(m_model->RowsMimeData(rows, cut));
    // Cut rows show dimmed until pasted or replaced; a copy removes any dimming.
    m_model->SetCutRows(cut ? rows : std::vector<TTocRow *>());
}

void TTocPanel::ActnPasteItemExecute()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData();
    // Nothing is pasted when the clipboard holds data from elsewhere or rows that no longer exist.
    const std::vector<TTocRow *> rows = m_model->RowsOfMimeData(data);
    if (rows.empty())
        return;
    TTocRow *target = FocusedRow();
    const bool cut = TTocItemModel::IsCut(data);
    // The rows go into the focused row: moved for a cut, copied otherwise.
    const std::vector<TTocRow *> arrived =
        cut ? MoveRowsTo(m_tree, rows, {target, TRowTarget::Into})
            : CopyRowsTo(m_tree, rows, {target, TRowTarget::Into});
    if (arrived.empty())
        return;
    // Cut rows move once; afterwards the clipboard holds nothing of them.
    if (cut)
        clipboard->clear();
    // The target is expanded so the arrived rows can be seen, and the last of them is scrolled to
    // the centre.
    m_VSTTable->expand(m_model->IndexOf(target));
    ShowRow(arrived.back());
    m_project->MarkModified();
}

void TTocPanel::ClipboardChanged()
{
    // Clearing the clipboard after a cut paste lands here as well and removes the dimming.
    if (!TTocItemModel::IsCut(QGuiApplication::clipboard()->mimeData()))
        m_model->SetCutRows({});
}

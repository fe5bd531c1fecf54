/*
 * Builds the keyword side panel: an entry line with a menu choosing where new keywords go, the
 * keyword tree view over a TKeywordItemModel, a filter toggle and a Delete button. Commands run
 * through a TActionTable whose runner reports any std::exception to the author. LoadTree binds the
 * tree to a project's keyword index and StoreTree writes it back, skipping the write when the
 * stream could not be read. RefreshForTopic follows the topic being edited, and every change to
 * the keywords is announced by KeywordsChanged.
 */
#include "editors/u_keywordpanel.h"

#include "editors/u_editorhost.h"
#include "editors/u_keywordimages.h"
#include "editors/u_keywordmodel.h"
#include "editors/u_keywordview.h"
#include "model/u_keyword.h"
#include "shell/u_actions.h"
#include "shell/u_dialogs.h"
#include "shell/u_heading.h"
#include "shell/u_images.h"
#include "util/u_enhstream.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How long a refusal balloon at the entry line stays up.
constexpr int BalloonMilliseconds = 5000;

QToolButton *ActionButton(QAction *action, Qt::ToolButtonStyle style, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // As the default action, the button follows the action's icon, text and enabled state and
    // triggers it when clicked.
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TKeywordPanel::TKeywordPanel(TEditorHost &host, TKeywordTree &tree, QWidget *parent)
    : QWidget(parent), m_host(host), m_tree(tree)
{
    setObjectName(QStringLiteral("pKeywords"));
    // The view must exist before CreateActions, which adds the Delete command to it; the actions
    // in turn must exist before the layout below looks them up by name.
    m_model = new TKeywordItemModel(tree, this);
    m_VSTKeywords = new TKeywordView(*m_model, this);
    CreateActions();

    m_eKeyword = new QLineEdit(this);
    m_eKeyword->setObjectName(QStringLiteral("eKeyword"));
    m_eKeyword->setPlaceholderText(QStringLiteral("New keyword"));
    // The panel watches the entry line's keys so Return and Enter insert.
    m_eKeyword->installEventFilter(this);
    m_bInsertWhere = CreateInsertWhereButton();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(BoldHeading(QStringLiteral("Add a keyword"), this));
    layout->addWidget(m_bInsertWhere, 0, Qt::AlignLeft);
    auto *entry = new QHBoxLayout;
    entry->addWidget(m_eKeyword, 1);
    entry->addWidget(
        ActionButton(Action(QStringLiteral("ActionInsertKw")), Qt::ToolButtonIconOnly, this));
    layout->addLayout(entry);
    layout->addSpacing(4);
    layout->addWidget(BoldHeading(QStringLiteral("Keywords"), this));
    layout->addWidget(m_VSTKeywords, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(
        ActionButton(Action(QStringLiteral("ActionToogleKwView")), Qt::ToolButtonIconOnly, this));
    buttons->addStretch(1);
    buttons->addWidget(ActionButton(Action(QStringLiteral("ActionDeleteKeyword")),
                                    Qt::ToolButtonTextBesideIcon, this));
    layout->addLayout(buttons);

    // Renames, link changes and drops all surface as KeywordsChanged.
    connect(m_model, &TKeywordItemModel::KeywordEdited, this, &TKeywordPanel::KeywordsChanged);
    connect(m_VSTKeywords, &TKeywordView::KeywordsDropped, this, &TKeywordPanel::KeywordsChanged);
    // Delete's availability depends on the focused row, so the actions are re-checked when it
    // moves and after a reset.
    connect(m_VSTKeywords->selectionModel(), &QItemSelectionModel::currentChanged, m_actions,
            &TActionTable::Update);
    connect(m_model, &QAbstractItemModel::modelReset, m_actions, &TActionTable::Update);
    // Sets the first enabled states before any row is focused.
    m_actions->Update();
}

void TKeywordPanel::CreateActions()
{
    // Every command runs inside this wrapper, so an exception becomes a failure message instead of
    // leaving the Qt event handler.
    m_actions = new TActionTable(this, [this](const std::function<void()> &command) {
        try {
            command();
        } catch (const std::exception &error) {
            m_host.UserDialogs().TellFailure(this, error);
        }
    });
    m_actions->Add({
        {.name = "ActionInsertKw",
         .caption = QStringLiteral("Insert Keyword"),
         .icon = KeywordImage(TKeywordImage::Insert),
         .execute = [this] { ActionInsertKwExecute(); },
         .context = Qt::WidgetWithChildrenShortcut},
        {.name = "ActionToogleKwView",
         .caption = QStringLiteral("Show only the current topic's keywords"),
         .icon = KeywordImage(TKeywordImage::AllKeywords),
         .execute = [this] { ActionToogleKwViewExecute(); },
         .checkable = true,
         .context = Qt::WidgetWithChildrenShortcut},
        {.name = "ActionDeleteKeyword",
         .caption = QStringLiteral("Delete"),
         .hint = QStringLiteral("Delete Keyword"),
         .shortcut = QKeySequence::Delete,
         .icon = CommandImage(TCommandImage::Delete),
         .available =
             [this] {
                 // Only a focused keyword other than the head row can be deleted.
                 const TKeywordRow *row = m_VSTKeywords->FocusedRow();
                 return row && !IsHeadRow(m_tree, row);
             },
         .execute = [this] { ActionDeleteKeywordExecute(); },
         // The Delete key deletes a keyword only in the tree, never in the edit.
         .context = Qt::WidgetShortcut},
    });
    // A widget shortcut fires only in a widget that holds the action, so the view must have it.
    m_VSTKeywords->addAction(Action(QStringLiteral("ActionDeleteKeyword")));
}

QToolButton *TKeywordPanel::CreateInsertWhereButton()
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("bInsertWhere"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    auto *menu = new QMenu(button);
    auto *modes = new QActionGroup(menu);
    const auto mode = [&](TCommandImage image, const QString &caption, const QString &hint,
                          TKeywordLevel level) {
        QAction *action = menu->addAction(CommandImage(image), caption);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setCheckable(true);
        modes->addAction(action);
        // Each entry sets the level when triggered; the action group keeps one entry checked at a
        // time.
        connect(action, &QAction::triggered, this, [this, level] { SetInsertionLevel(level); });
        return action;
    };
    m_atCurrentLevel =
        mode(TCommandImage::InsertAtEnd, QStringLiteral("At the current level"),
             QStringLiteral("Insert an item at the selected item's level"), TKeywordLevel::Current);
    m_asChild = mode(
        TCommandImage::InsertAsChild, QStringLiteral("As a &child of the selected item"),
        QStringLiteral("Insert a new item as a child of the selected item"), TKeywordLevel::Child);
    menu->setToolTipsVisible(true);
    button->setMenu(menu);
    // Stored now because SetInsertionLevel writes to the button; the constructor stores the same
    // pointer again.
    m_bInsertWhere = button;
    // New keywords go at the current level until the author picks otherwise.
    SetInsertionLevel(TKeywordLevel::Current);
    return button;
}

void TKeywordPanel::SetInsertionLevel(TKeywordLevel level)
{
    m_level = level;
    QAction *mode = level == TKeywordLevel::Child ? m_asChild : m_atCurrentLevel;
    // Checks the chosen entry too, so the menu agrees when the level is set from code.
    mode->setChecked(true);
    m_bInsertWhere->setText(mode->text());
    m_bInsertWhere->setToolTip(mode->toolTip());
    m_bInsertWhere->setIcon(mode->icon());
}

bool TKeywordPanel::Filtering() const
{
    return Action(QStringLiteral("ActionToogleKwView"))->isChecked();
}

QAction *TKeywordPanel::Action(const QString &name) const
{
    return m_actions->Action(name);
}

bool TKeywordPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_eKeyword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Action(QStringLiteral("ActionInsertKw"))->trigger();
            // Consumed, so the line edit does nothing more with the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Loading and storing --------------------------------------------------------

void TKeywordPanel::LoadTree(TKeywordIndex &index)
{
    // Cleared on each load so a damaged index does not block the next project.
    m_unreadable = false;
    index.SetKeywordTree(&m_tree);
    // A project without a stored index starts from an empty tree.
    if (index.Stream().isEmpty()) {
        m_tree.Reset();
    } else {
        try {
            index.Bind(&m_tree);
        } catch (const EStreamFormatError &) {
            // Opening the project reports a damaged stream; here it is only
            // kept from being written over.
            m_unreadable = true;
            m_tree.Reset();
        }
    }
    // After either path the tree gets its head row and its sorted order.
    EnsureHeadRow(m_tree);
    SortKeywordTree(m_tree);
    // An unreadable index leaves the view disabled and inserting refused, so no edit is made that
    // StoreTree would drop.
    m_VSTKeywords->setEnabled(!m_unreadable);
    m_actions->Update();
}

void TKeywordPanel::StoreTree(TKeywordIndex &index) const
{
    if (!m_unreadable)
        index.StoreTree(&m_tree);
}

void TKeywordPanel::RefreshForTopic(const QString &topic)
{
    // The topic is set first because ApplyFilter reads it back from the model.
    m_model->SetTopic(topic);
    ApplyFilter();
}

void TKeywordPanel::ApplyFilter()
{
    const bool filtering = Filtering();
    // When not filtering the set stays empty and unused, since every row is then shown.
    const QSet<const TKeywordRow *> shown =
        filtering ? RowsShownForTopic(m_tree, m_model->Topic()) : QSet<const TKeywordRow *>();
    // A depth-first walk with an explicit stack reaches every row, children of hidden rows
    // included, so turning the filter off unhides them all.
    std::vector<QModelIndex> parents{QModelIndex()};
    while (!parents.empty()) {
        const QModelIndex parent = parents.back();
        parents.pop_back();
        for (int i = 0; i < m_model->rowCount(parent); ++i) {
            const QModelIndex index = m_model->index(i, 0, parent);
            m_VSTKeywords->setRowHidden(
                i, parent, filtering && !shown.contains(TKeywordItemModel::RowOf(index)));
            parents.push_back(index);
        }
    }
}

void TKeywordPanel::Reveal(const TKeywordRow *row)
{
    // Unhides the row and each ancestor, since a hidden parent would hide the row too.
    for (; row; row = row->Parent()) {
        const QModelIndex index = m_model->IndexOf(row);
        m_VSTKeywords->setRowHidden(index.row(), index.parent(), false);
    }
}

// --- Commands -------------------------------------------------------------------

void TKeywordPanel::InsertKeyword(const QString &text)
{
    m_eKeyword->setText(text);
    // Runs the same command as the insert button and the Return key.
    Action(QStringLiteral("ActionInsertKw"))->trigger();
}

void TKeywordPanel::RefuseKeyword(const QString &text, bool error)
{
    // Focus and selection let the author type over the refused text at once.
    m_eKeyword->setFocus();
    m_eKeyword->selectAll();
    m_host.ShowBalloon(m_eKeyword, BalloonMilliseconds,
                       error ? TBalloonIcon::Error : TBalloonIcon::Warning, text,
                       QStringLiteral("Invalid Keyword"));
}

void TKeywordPanel::ActionInsertKwExecute()
{
    // No inserting into a tree that StoreTree will not save.
    if (m_unreadable)
        return;
    // The leading :: calls the free InsertKeyword, not this member of the same name.
    const TKeywordInsertion insertion = ::InsertKeyword(
        m_tree, m_VSTKeywords->FocusedRow(), m_level, m_eKeyword->text(), m_model->Topic());
    switch (insertion.outcome) {
    case TKeywordInsertion::Empty:
        RefuseKeyword(QStringLiteral("A Keyword can't be empty"), true);
        return;
    case TKeywordInsertion::AlreadyLinked:
        RefuseKeyword(QStringLiteral("This keyword is already linked to the curent topic"), false);
        return;
    case TKeywordInsertion::Linked:
    case TKeywordInsertion::Created:
        break;
    }
    // The keyword shows, linked, even where the filter had hidden it.
    Reveal(insertion.row);
    // The parent is expanded so the new or found row is on screen.
    if (TKeywordRow *parent = insertion.row->Parent())
        m_tree.SetExpanded(parent, true);
    // The row is centred in the view, then focus returns to the entry line ready for the next
    // keyword.
    m_VSTKeywords->FocusRow(insertion.row, QAbstractItemView::PositionAtCenter);
    m_eKeyword->setFocus();
    m_eKeyword->selectAll();
    emit KeywordsChanged();
}

void TKeywordPanel::ActionDeleteKeywordExecute()
{
    TKeywordRow *row = m_VSTKeywords->FocusedRow();
    if (!row || IsHeadRow(m_tree, row))
        return;
    // Confirmation is asked only when other topics use the keyword; otherwise it goes at once.
    if (UsedByOtherTopics(*row, m_model->Topic()) &&
        m_host.UserDialogs().Ask(
            this, QMessageBox::Warning, QStringLiteral("Delete confirmation"),
            QStringLiteral("This keyword is still used by other topic(s). Delete it anyway ?"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_tree.RemoveRow(row);
    // The focused row is gone, so Delete's availability is re-checked.
    m_actions->Update();
    emit KeywordsChanged();
}

void TKeywordPanel::ActionToogleKwViewExecute()
{
    QAction *toggle = Action(QStringLiteral("ActionToogleKwView"));
    const bool filtering = toggle->isChecked();
    // Tooltip and icon follow the toggle's checked state: while filtering it shows the
    // topic-keywords funnel and offers to show all keywords.
    toggle->setToolTip(filtering ? QStringLiteral("Show all keywords")
                                 : QStringLiteral("Show only the current topic's keywords"));
    toggle->setIcon(
        KeywordImage(filtering ? TKeywordImage::TopicKeywords : TKeywordImage::AllKeywords));
    ApplyFilter();
}

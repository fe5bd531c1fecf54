/*
 * Edits one topic of the project tree in a rich-text editor under a ruler, inside a frame-local
 * main window. The window's docked bars carry the shared formatting commands, a properties bar
 * holds title, ID and context number, and a keyword panel can be shown or hidden. LoadNode fills
 * the fields and the document from the topic; edits only set pending flags through Flag, and
 * CommitChanges writes the flagged parts back to the topic in one pass. The empty-topic toggle
 * swaps the text for a read-only notice and locks the editing controls, and a stored text that
 * cannot be read is shown as a notice too. Focus and caret moves register the editor with the
 * shared command module and keep the font boxes and colour buttons in step.
 */
#include "editors/fr_topiceditor.h"

#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "content/u_textedits.h"
#include "content/u_textstyle0.h"
#include "editors/f_spellcheck.h"
#include "editors/m_general.h"
#include "editors/u_colorpicker.h"
#include "editors/u_contextnbedit.h"
#include "editors/u_editimages.h"
#include "editors/u_editorhost.h"
#include "editors/u_flowlayout.h"
#include "editors/u_keywordpanel.h"
#include "editors/u_layoutpacer.h"
#include "editors/u_livespell.h"
#include "editors/u_richedit.h"
#include "editors/u_ruler.h"
#include "editors/u_spell.h"
#include "editors/u_stylesheet.h"
#include "editors/u_tablegrid.h"
#include "model/u_keyword.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "shell/u_actions.h"
#include "shell/u_dialogs.h"
#include "util/u_config.h"
#include "util/u_error.h"
#include "util/u_utils.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The frame's bar layout in the configuration store; a layout saved by
// another version of the frame is not restored.
const QString LayoutKey = QStringLiteral("Toolbars/te");
constexpr int LayoutVersion = 1;

// The editor's margins, in pixels.
constexpr int EditorMargin = 5;
// Fixed pixel widths of the properties bar's fields; the context number field gets 20 more when it
// is set.
constexpr int TitleEditWidth = 130;
constexpr int TopicIDEditWidth = 90;
// Longest topic ID the ID field lets be typed.
constexpr int TopicIDMaxLength = 255;
constexpr int ContextNbEditWidth = 55;
constexpr int KeywordPanelWidth = 200;
// How long the balloon about a changed topic ID stays up.
constexpr int BalloonMilliseconds = 5000;

// Resource name under which the notice's picture is added to the document, and by which the image
// format finds it again.
const QString EmptyTopicPicture = QStringLiteral("EmptyTopicIcon");

// A label for a bar field; its buddy takes the focus on the label's mnemonic, and the left margin
// spaces it from the field before it.
QLabel *BarLabel(const QString &text, QWidget *buddy, QWidget *bar)
{
    auto *label = new QLabel(text, bar);
    label->setBuddy(buddy);
    label->setContentsMargins(6, 0, 0, 0);
    return label;
}

} // namespace

// The order matters: the editor exists before the actions, bars and ruler that refer to it, and
// the saved bar layout is restored only once every bar and dock is in place with its object name,
// since restoreState matches them by name.
Tframe_topiceditor::Tframe_topiceditor(TEditorHost &host, QWidget *parent)
    : TBaseFrame(parent), m_host(host), m_general(Tmod_General::Of(host, parent))
{
    setObjectName(QStringLiteral("frame_topiceditor"));

    // The frame's own window, so that its bars dock inside the frame and
    // never among the main window's.
    m_bars = new QMainWindow(this);
    // A main window is always made a window of its own; this one lives
    // inside the frame.
    m_bars->setWindowFlags(Qt::Widget);
    m_bars->setObjectName(QStringLiteral("pTopicEditor"));
    m_bars->setDockOptions(QMainWindow::AnimatedDocks);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bars);

    m_rvEditor = new TRichEdit(m_bars);
    // Variables in the text ask for their values here; without an open project every variable
    // reads as empty.
    m_rvEditor->SetVariableValue([this](const QString &name) -> QString {
        TProject *project = m_host.Project();
        if (!project)
            return {};
        QString value;
        project->ProjectNode()->Variables()->ReadValue(name, value);
        return value;
    });
    // The live speller and the pacer work on the editor's current document; when it is swapped,
    // the DocumentReplaced handler below points them at the new one.
    m_liveSpell = new TLiveSpell(m_general.Spell(), m_rvEditor->document());
    auto *pacer = new TLayoutPacer(*m_rvEditor);
    m_rvEditor->SetSpellingEntries(
        [this](QMenu &menu, const QTextCursor &word) { AddSpellingEntries(menu, word); });
    // Every content change goes through DocumentChanged, which filters out notice writing and
    // spelling marks before it flags content.
    connect(m_rvEditor, &QTextEdit::textChanged, this, &Tframe_topiceditor::DocumentChanged);
    // The filter sees the editor's focus-in, which makes it the target of the shared commands.
    m_rvEditor->installEventFilter(this);
    m_rvEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_rvEditor, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        ActivateEditor();
        // The caret goes where the click was, unless it was on the selection.
        const QTextCursor clicked = m_rvEditor->cursorForPosition(at);
        const QTextCursor selection = m_rvEditor->textCursor();
        // With a selection from 10 to 20, a click at 15 keeps it so the menu acts on it; a click
        // at 25, or any click with no selection, moves the caret there.
        if (clicked.position() < selection.selectionStart() ||
            clicked.position() > selection.selectionEnd() || !selection.hasSelection())
            m_rvEditor->setTextCursor(clicked);
        // The menu is built for each request and freed after exec returns, through the event loop
        // rather than at once.
        QMenu *menu = m_general.CreatePopupMenu(m_rvEditor, at);
        menu->exec(m_rvEditor->viewport()->mapToGlobal(at));
        menu->deleteLater();
    });
    // Double-clicking a picture opens its properties through the shared command, after this editor
    // is made active so that the command acts here.
    connect(m_rvEditor, &TRichEdit::PictureDoubleClicked, this, [this] {
        ActivateEditor();
        m_general.Action(QStringLiteral("rvActionItemProperties"))->trigger();
    });
    // Each change of the shared editor state updates the font boxes and colour buttons; TrackCaret
    // ignores it unless this editor is the active one.
    connect(&m_general, &Tmod_General::EditorStateChanged, this, &Tframe_topiceditor::TrackCaret);
    // The ruler over the editor, its default tab stops the editor's.
    m_rvEditor->setTabStopDistance(TRuler::DefaultTabWidth);
    auto *page = new QWidget(m_bars);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_ruler = new TRuler(page);
    pageLayout->addWidget(m_ruler);
    pageLayout->addWidget(m_rvEditor);
    m_bars->setCentralWidget(page);
    m_ruler->SetEditor(m_rvEditor);
    // A read-ahead document swapped in by AdoptDocument would leave the pacer, the speller and the
    // ruler on the old document unless they follow here.
    connect(m_rvEditor, &TRichEdit::DocumentReplaced, this, [this, pacer] {
        pacer->Follow();
        m_liveSpell->Follow(m_rvEditor->document());
        m_ruler->FollowDocument();
    });

    // The editing commands' shortcuts work while the focus is in the frame.
    addActions(m_general.Actions());
    // CreateActions must run before the bars are built, because the bars look up the frame's
    // commands by name.
    CreateActions();
    m_general.SetAddToKeywordsAction(Action(QStringLiteral("ActionAddToKeywords")));
    CreateToolbars();
    CreatePropertiesBar();

    // The keyword panel's place: a panel docked on the right, hidden at
    // first, that the keyword panel fills.
    m_dpKeywords = new QDockWidget(QStringLiteral("Keywords"), m_bars);
    m_dpKeywords->setObjectName(QStringLiteral("dpKeywords"));
    m_dpKeywords->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_dpKeywords->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_keywordPanel = new TKeywordPanel(m_host, m_host.KeywordTree(), m_dpKeywords);
    m_dpKeywords->setWidget(m_keywordPanel);
    m_bars->addDockWidget(Qt::RightDockWidgetArea, m_dpKeywords);
    m_bars->resizeDocks({m_dpKeywords}, {KeywordPanelWidth}, Qt::Horizontal);
    m_dpKeywords->hide();
    connect(m_keywordPanel, &TKeywordPanel::KeywordsChanged, this, [this] { Flag(pfKeywords); });
    // The toggle follows the panel, also when its own close button hides it.
    m_dpKeywords->installEventFilter(this);

    // A missing or version-mismatched saved state leaves the default layout built above; the
    // action update then sets each command's availability from the start state.
    m_bars->restoreState(m_host.Config().Settings().value(LayoutKey).toByteArray(), LayoutVersion);
    m_actions->Update();
}

Tframe_topiceditor::~Tframe_topiceditor()
{
    // The layout is saved under the same key and version it is restored with, so the next frame
    // finds it.
    m_host.Config().Settings().setValue(LayoutKey, m_bars->saveState(LayoutVersion));
    // The shared commands outlive the frame and tell of its editor's end,
    // which comes after this part of the frame is gone.
    disconnect(&m_general, nullptr, this, nullptr);
}

void Tframe_topiceditor::CreateActions()
{
    // Every frame command runs through this wrapper: a std::exception thrown by a command is
    // reported to the user instead of leaving the event handler.
    m_actions = new TActionTable(this, [this](const std::function<void()> &command) {
        try {
            command();
        } catch (const std::exception &error) {
            m_host.UserDialogs().TellFailure(this, error);
        }
    });
    // These commands' shortcuts fire only while the focus is in the frame or one of its children,
    // not elsewhere in the main window.
    constexpr auto InFrame = Qt::WidgetWithChildrenShortcut;
    // Availability is recomputed by Update. The empty toggle needs a topic; keywords, anchor,
    // spell check and add-to-keywords also need the text shown rather than the notice. The anchor
    // also needs a writable editor, spell check an active checker, and add-to-keywords a readable
    // text.
    m_actions->Add({
        {.name = "actnEmptyTopic",
         .caption = QStringLiteral("Empty Topic"),
         .hint = QStringLiteral("The topic is a chapter without text of its own"),
         .icon = EditImage(TEditImage::EmptyTopic),
         .available = [this] { return Topic() != nullptr; },
         .execute = [this] { ActnEmptyTopicExecute(); },
         .checkable = true,
         .context = InFrame},
        {.name = "actnKeywords",
         .caption = QStringLiteral("Keywords"),
         .hint = QStringLiteral("Show or hide the keywords of the topic"),
         .icon = EditImage(TEditImage::Keywords),
         .available = [this] { return Topic() && !ShowsEmptyTopic(); },
         .execute = [this] { m_dpKeywords->setVisible(m_dpKeywords->isHidden()); },
         .checkable = true,
         .context = InFrame},
        {.name = "actnInsertAnchor",
         .caption = QStringLiteral("Anchor"),
         .hint = QStringLiteral("Insert an anchor"),
         .icon = EditImage(TEditImage::Anchor),
         .available = [this] { return Topic() && !ShowsEmptyTopic() && !m_rvEditor->isReadOnly(); },
         .execute = [this] { ActnInsertAnchorExecute(); },
         .context = InFrame},
        {.name = "actnSpellCheck",
         .caption = QStringLiteral("Spell Check"),
         .hint = QStringLiteral("Checks the spelling of the topic"),
         .icon = EditImage(TEditImage::SpellCheck),
         .available =
             [this] { return Topic() && !ShowsEmptyTopic() && m_general.Spell().Active(); },
         .execute = [this] { ActnSpellCheckExecute(); },
         .context = InFrame},
        {.name = "ActionAddToKeywords",
         .caption = QStringLiteral("Add as a keyword"),
         .icon = EditImage(TEditImage::Keywords),
         .available = [this] { return Topic() && !ShowsEmptyTopic() && !m_unreadable; },
         .execute = [this] { ActionAddToKeywordsExecute(); },
         .context = InFrame},
    });
}

QAction *Tframe_topiceditor::Action(const QString &name) const
{
    // Looks up one of the frame's own commands by name in the action table.
    return m_actions->Action(name);
}

QToolBar *Tframe_topiceditor::Bar(const QString &name) const
{
    // Finds a bar among the frame window's children by object name; null when no bar has that
    // name.
    return m_bars->findChild<QToolBar *>(name);
}

// Empty names become separators, names beginning with rv are commands of the shared module, and
// any other name is one of the frame's own. Every bar made here is kept in m_editBars, so
// EnableEditing turns all of them on and off together.
QToolBar *Tframe_topiceditor::AddBar(const QString &name, const QString &title,
                                     std::initializer_list<const char *> commands)
{
    auto *bar = new QToolBar(title, m_bars);
    bar->setObjectName(name);
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    for (const char *command : commands) {
        const QString commandName = QString::fromLatin1(command);
        if (commandName.isEmpty())
            bar->addSeparator();
        else
            bar->addAction(commandName.startsWith(QLatin1String("rv"))
                               ? m_general.Action(commandName)
                               : Action(commandName));
    }
    m_bars->addToolBar(Qt::TopToolBarArea, bar);
    m_editBars << bar;
    return bar;
}

QToolButton *Tframe_topiceditor::MenuButton(QToolBar *bar, const QString &caption,
                                            const QIcon &icon,
                                            std::initializer_list<const char *> commands)
{
    // The menu holds shared commands only, each looked up by name.
    auto *menu = new QMenu(caption, bar);
    for (const char *command : commands)
        menu->addAction(m_general.Action(QString::fromLatin1(command)));
    auto *button = new QToolButton(bar);
    button->setIcon(icon);
    // The tooltip is the caption without its mnemonic marks, so that "&Text Color" shows as "Text
    // Color".
    button->setToolTip(QString(caption).remove(QLatin1Char('&')));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
    return button;
}

QToolButton *Tframe_topiceditor::ColorButton(QToolBar *bar, const char *name,
                                             const QString &caption, int mode)
{
    using TTarget = Tmod_General::TColorTarget;
    // The menu asks the shared module for a colour when a custom one is wanted; mode is the int
    // form of a colour target.
    auto *menu = new TColorMenu(
        [this](const QColor &initial) { return m_general.ChooseColor(initial); }, bar);
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString(caption).remove(QLatin1Char('&')));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    bar->addWidget(button);
    // Each time the menu opens, it is prepared with the colour last tracked at the caret and the
    // target's default. For text the default is the style-0 text colour, offered as Automatic; for
    // the two backgrounds it is an invalid colour, offered as Transparent.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, mode] {
        switch (TTarget(mode)) {
        case TTarget::Text:
            menu->Prepare(m_textColor, ColorToQColor(TextStyle0Color(*m_rvEditor->document())),
                          QStringLiteral("&Automatic"));
            break;
        case TTarget::TextBackground:
            menu->Prepare(m_textBackColor, QColor(), QStringLiteral("&Transparent"));
            break;
        case TTarget::Paragraph:
            menu->Prepare(m_paragraphColor, QColor(), QStringLiteral("&Transparent"));
            break;
        }
    });
    // Applying a colour makes this editor active first so the shared module acts on it, then
    // TrackCaret redraws the button in the new colour.
    connect(menu, &TColorMenu::ColorChosen, this, [this, mode](const QColor &color) {
        ActivateEditor();
        m_general.ApplyColor(TTarget(mode), color);
        TrackCaret();
    });
    return button;
}

void Tframe_topiceditor::CreateToolbars()
{
    // The first row: background, paragraph and font dialogs, the font name and size boxes, text
    // styles and alignment.
    QToolBar *font = AddBar(QStringLiteral("tbFont"), QStringLiteral("Font"),
                            {"rvActionBackground", "rvActionParagraph", "rvActionFontEx"});
    m_cmbFont = new QFontComboBox(font);
    m_cmbFont->setObjectName(QStringLiteral("cmbFont"));
    m_cmbFont->setToolTip(QStringLiteral("Font Name"));
    m_cmbFont->setFontFilters(QFontComboBox::ScalableFonts);
    m_cmbFont->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFont->setFixedWidth(150);
    m_cmbFont->view()->setMinimumWidth(180);
    font->addWidget(m_cmbFont);
    // A font applies when it is picked from the list or when Return is pressed in the box's text.
    connect(m_cmbFont, &QComboBox::activated, this, &Tframe_topiceditor::ApplyFontName);
    connect(m_cmbFont->lineEdit(), &QLineEdit::returnPressed, this,
            &Tframe_topiceditor::ApplyFontName);
    m_cmbFontSize = new QComboBox(font);
    m_cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    m_cmbFontSize->setToolTip(QStringLiteral("Font Size"));
    m_cmbFontSize->setEditable(true);
    m_cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    // Typed sizes are held to whole points from 1 to 1638.
    m_cmbFontSize->setValidator(new QIntValidator(1, 1638, m_cmbFontSize));
    for (int size : FontSizes())
        m_cmbFontSize->addItem(QString::number(size));
    m_cmbFontSize->setFixedWidth(55);
    font->addWidget(m_cmbFontSize);
    // Picks from the list and Return in the box are told apart for ApplyFontSize, which treats
    // text that is no number differently in each case.
    connect(m_cmbFontSize, &QComboBox::activated, this, [this] { ApplyFontSize(true); });
    connect(m_cmbFontSize->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { ApplyFontSize(false); });
    font->addSeparator();
    // An empty name in this list stands for a separator.
    for (const char *name : {"rvActionFontBold", "rvActionFontItalic", "rvActionFontUnderline", "",
                             "rvActionAlignLeft", "rvActionAlignCenter", "rvActionAlignRight",
                             "rvActionAlignJustify"}) {
        if (*name)
            font->addAction(m_general.Action(QString::fromLatin1(name)));
        else
            font->addSeparator();
    }

    // Three rows, so that every bar shows whole at the window's first size.
    m_bars->addToolBarBreak(Qt::TopToolBarArea);
    // The second row: colour buttons and paragraph border, bullets and indents, undo and redo, and
    // the spelling bar.
    QToolBar *colors = AddBar(QStringLiteral("tbColors"), QStringLiteral("Colors"), {});
    m_colorButtons[0] = ColorButton(colors, "tbTextColor", QStringLiteral("&Text Color"),
                                    int(Tmod_General::TColorTarget::Text));
    m_colorButtons[1] = ColorButton(colors, "tbTextBackColor", QStringLiteral("&Text BackColor"),
                                    int(Tmod_General::TColorTarget::TextBackground));
    m_colorButtons[2] = ColorButton(colors, "tbParagraphColor", QStringLiteral("&Paragraph Color"),
                                    int(Tmod_General::TColorTarget::Paragraph));
    colors->addAction(m_general.Action(QStringLiteral("rvActionParaBorder")));

    AddBar(QStringLiteral("tbBullets"), QStringLiteral("Bullets"),
           {"rvActionParaBullets", "rvActionParaNumbering", "", "rvActionIndentDec",
            "rvActionIndentInc"});
    AddBar(QStringLiteral("tbEdit"), QStringLiteral("Edit"),
           {"rvActionUndo", "rvActionRedo", "", "rvActionShowSpecialCharacters"});
    CreateSpellBar();

    // The third row: the insert commands and table editing.
    m_bars->addToolBarBreak(Qt::TopToolBarArea);
    QToolBar *insert = AddBar(QStringLiteral("tbInsert"), QStringLiteral("Insert"),
                              {"rvActionInsertFile", "rvActionInsertPicture"});
    // Insert Table: the button runs the dialog, its drop-down the size grid.
    auto *tableButton = new QToolButton(insert);
    tableButton->setObjectName(QStringLiteral("tbInsertTable"));
    tableButton->setDefaultAction(m_general.Action(QStringLiteral("rvActionInsertTable")));
    tableButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *gridMenu = new QMenu(tableButton);
    auto *grid = new TTableSizeGrid(gridMenu);
    auto *gridAction = new QWidgetAction(gridMenu);
    gridAction->setDefaultWidget(grid);
    gridMenu->addAction(gridAction);
    tableButton->setMenu(gridMenu);
    // The grid is reset each time its menu opens, so it shows no size from an earlier choice.
    connect(gridMenu, &QMenu::aboutToShow, this, [this, grid] {
        m_general.SetGridFlag(true);
        grid->Reset();
    });
    // Choosing a size closes the menu, inserts a table of that many rows and columns through the
    // shared module, and gives the focus back to the editor.
    connect(grid, &TTableSizeGrid::TableChosen, this, [this, gridMenu](int rows, int columns) {
        gridMenu->close();
        m_general.InsertTable(rows, columns);
        m_rvEditor->setFocus();
    });
    insert->addWidget(tableButton);
    // Names starting with rv are shared commands; the anchor command is the frame's own.
    for (const char *name : {"rvActionInsertHyperlink", "actnInsertAnchor", "rvActionInsertHLine",
                             "rvActionInsertSymbol"}) {
        const QString command = QString::fromLatin1(name);
        insert->addAction(command.startsWith(QLatin1String("rv")) ? m_general.Action(command)
                                                                  : Action(command));
    }
    // The variables menu is filled by RebuildVariablesMenu from the current project on each
    // LoadNode.
    m_variablesMenu = new QMenu(QStringLiteral("Insert Variable"), insert);
    m_variablesMenu->setObjectName(QStringLiteral("smInsertVariable"));
    auto *variables = new QToolButton(insert);
    variables->setObjectName(QStringLiteral("tbInsertVariable"));
    variables->setIcon(EditImage(TEditImage::InsertVariable));
    variables->setText(QStringLiteral("Insert Variable"));
    variables->setToolTip(QStringLiteral("Insert Variable"));
    variables->setMenu(m_variablesMenu);
    variables->setPopupMode(QToolButton::InstantPopup);
    insert->addWidget(variables);

    // The border, insert and delete table commands sit behind three drop-down buttons; merge and
    // split are plain buttons.
    QToolBar *table = AddBar(QStringLiteral("tbTable"), QStringLiteral("Table"), {});
    MenuButton(table, QStringLiteral("Cells borders"), EditImage(TEditImage::BorderAll),
               {"rvActionTableCellLeftBorder", "rvActionTableCellRightBorder",
                "rvActionTableCellTopBorder", "rvActionTableCellBottomBorder",
                "rvActionTableCellAllBorders", "rvActionTableCellNoBorders"});
    MenuButton(table, QStringLiteral("Inserts Columns and Rows"),
               EditImage(TEditImage::InsertRowBelow),
               {"rvActionTableInsertColLeft", "rvActionTableInsertColRight",
                "rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow"});
    MenuButton(table, QStringLiteral("Delete Columns, Rows and Table"),
               EditImage(TEditImage::DeleteTable),
               {"rvActionTableDeleteCols", "rvActionTableDeleteRows", "rvActionTableDeleteTable"});
    table->addAction(m_general.Action(QStringLiteral("rvActionTableMergeCells")));
    table->addAction(m_general.Action(QStringLiteral("rvActionTableSplitCells")));
}

void Tframe_topiceditor::CreatePropertiesBar()
{
    // The properties bar is not added to m_editBars. EnableEditing handles its three fields one by
    // one, and the bar itself stays enabled, so the empty-topic toggle on it can be turned back
    // off.
    m_tbTopicProperties = new QToolBar(QStringLiteral("Topic Properties"), m_bars);
    m_tbTopicProperties->setObjectName(QStringLiteral("tbTopicProperties"));
    m_tbTopicProperties->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_tbTopicProperties->setFloatable(false);
    // Its fields wrap onto a second line rather than hide when the frame is
    // narrow.
    auto *panel = new TFlowPanel(m_tbTopicProperties);
    // Each toggle button shows its command's icon and caption beside each other, and follows the
    // command's checked and enabled state.
    const auto toggle = [panel](QAction *action) {
        auto *button = new QToolButton(panel);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        return button;
    };

    m_eTopicTitle = new QLineEdit(panel);
    m_eTopicTitle->setObjectName(QStringLiteral("eTopicTitle"));
    m_eTopicTitle->setFixedWidth(TitleEditWidth);
    // Only the user's edits flag the title, because textEdited does not fire when LoadNode sets
    // the text.
    connect(m_eTopicTitle, &QLineEdit::textEdited, this, [this] { Flag(pfTitle); });

    m_eTopicID = new QLineEdit(panel);
    m_eTopicID->setObjectName(QStringLiteral("eTopicID"));
    m_eTopicID->setFixedWidth(TopicIDEditWidth);
    m_eTopicID->setMaxLength(TopicIDMaxLength);
    connect(m_eTopicID, &QLineEdit::textEdited, this, [this] { Flag(pfTopicID); });
    // Leaving the ID field checks the ID at once; CommitChanges checks it again if the field was
    // never left.
    connect(m_eTopicID, &QLineEdit::editingFinished, this, &Tframe_topiceditor::AcceptTopicID);

    m_eContextNb = new TContextNbEdit(panel);
    m_eContextNb->setFixedWidth(ContextNbEditWidth + 20);
    connect(m_eContextNb, &TContextNbEdit::ValueChanged, this, [this] { Flag(pfContextNb); });

    TFlowLayout &fields = panel->Layout();
    fields.AddGroup({toggle(Action(QStringLiteral("actnEmptyTopic")))});
    fields.AddGroup(
        {BarLabel(QStringLiteral("Topic title:"), m_eTopicTitle, panel), m_eTopicTitle});
    fields.AddGroup({BarLabel(QStringLiteral("Topic ID:"), m_eTopicID, panel), m_eTopicID});
    fields.AddGroup(
        {BarLabel(QStringLiteral("Context Number:"), m_eContextNb, panel), m_eContextNb});
    fields.AddGroup({toggle(Action(QStringLiteral("actnKeywords")))});
    m_tbTopicProperties->addWidget(panel);
    m_bars->addToolBar(Qt::BottomToolBarArea, m_tbTopicProperties);
}

TTopicNode *Tframe_topiceditor::Topic() const
{
    // Null when no node is loaded or when the loaded node is not a topic; most commands and edits
    // check this first.
    return dynamic_cast<TTopicNode *>(Node());
}

bool Tframe_topiceditor::ShowsEmptyTopic() const
{
    // Read from the toggle, not from the topic: between a click on the toggle and the next commit,
    // the two can differ.
    return Action(QStringLiteral("actnEmptyTopic"))->isChecked();
}

void Tframe_topiceditor::Flag(TPendingFlag flag)
{
    // Edits made while loading, and edits with no topic, are not recorded. Otherwise the flag
    // joins the pending set and the frame is marked modified; CommitChanges clears each flag once
    // it has written that part.
    if (m_loading || !Topic())
        return;
    m_pending |= flag;
    Modified();
}

void Tframe_topiceditor::DocumentChanged()
{
    // Drawing spelling marks is no edit, though the document reports it as
    // a change of its content.
    if (m_showingNotice || m_liveSpell->Highlighting())
        return;
    Flag(pfContent);
}

// --- Loading and committing ---------------------------------------------------

void Tframe_topiceditor::LoadNode(TBaseNode *node, TTocTree *tree)
{
    // m_loading stays true for the whole load, whichever way it returns, so the field and document
    // changes made here set no pending flags.
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    TBaseFrame::LoadNode(node, tree);
    m_actions->Update();
    TTopicNode *topic = Topic();
    if (!topic)
        return;

    // A new topic starts with nothing pending; LoadContent may still set the content flag when it
    // replaces style 0.
    m_pending = {};
    if (topic->TopicWithText())
        LoadContent(true);
    m_eContextNb->SetText(topic->ContextNb());
    m_eTopicID->setText(topic->TopicID());
    // The stored ID counts as accepted, so AcceptTopicID and CommitChanges leave it alone until
    // the user changes it.
    m_acceptedTopicID = topic->TopicID();
    m_eTopicTitle->setText(topic->TopicTitle());
    m_topicKey = topic->ID();
    if (TProject *project = m_host.Project())
        m_keywordPanel->LoadTree(*project->ProjectNode()->KeywordIndex());

    QAction *emptyTopic = Action(QStringLiteral("actnEmptyTopic"));
    // When the toggle's state, left from the previous topic, does not match this topic, triggering
    // flips it and the empty-topic command shows the notice or the text. Otherwise only the
    // editing controls are set.
    if (emptyTopic->isChecked() != !topic->TopicWithText())
        emptyTopic->trigger();
    else
        EnableEditing(!emptyTopic->isChecked());
    // The variables menu and the keyword panel follow the project and topic just loaded; then the
    // editor becomes the target of the shared commands and the bars show the formatting at its
    // caret.
    RebuildVariablesMenu();
    m_keywordPanel->RefreshForTopic(m_topicKey);
    ActivateEditor();
    TrackCaret();
}

void Tframe_topiceditor::ResetEditor()
{
    // Empties the document and gives its page a plain background, no background picture and the
    // standard margin on every side, then puts back the editor's look.
    QTextDocument &document = *m_rvEditor->document();
    document.clear();
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    root.clearBackground();
    root.clearProperty(QTextFormat::BackgroundImageUrl);
    root.setMargin(EditorMargin);
    document.rootFrame()->setFrameFormat(root);
    ResetEditorLook();
}

void Tframe_topiceditor::ResetEditorLook()
{
    // A default palette removes the notice background, and the read-only and unreadable states are
    // cleared as well, so no notice state carries over to the next text.
    m_rvEditor->setPalette(QPalette());
    m_rvEditor->setReadOnly(false);
    m_unreadable = false;
}

void Tframe_topiceditor::PrepareNode(TBaseNode *node)
{
    // Starts reading a topic's stored text ahead of LoadContent; topics without text, or with
    // empty content, start nothing.
    const auto *topic = dynamic_cast<const TTopicNode *>(node);
    if (topic && topic->TopicWithText() && !topic->Content().isEmpty())
        m_readAhead.Start(topic->Content());
}

// Fills the editor from the topic's stored content in one of two ways: a document read ahead is
// adopted whole, or else the current document is cleared and filled. m_showingNotice is held while
// it fills, so the change signals flag no content; live spelling is suspended and later restarted
// on the result.
void Tframe_topiceditor::LoadContent(bool checkStyle0)
{
    TTopicNode *topic = Topic();
    m_showingNotice = true;
    m_liveSpell->Suspend();
    // Take is given the content to match; a null result leads to filling the current document
    // below.
    if (std::unique_ptr<QTextDocument> ready = m_readAhead.Take(topic->Content())) {
        FitLoadedDocument(*ready, checkStyle0);
        ResetEditorLook();
        // The editor lays the new document out from the top, a slice at a
        // time; the old one goes later.
        m_rvEditor->AdoptDocument(std::move(ready));
        m_showingNotice = false;
    } else {
        QTextDocument &document = *m_rvEditor->document();
        // Nothing is laid out while the document fills; given its page
        // again, it is laid out from the top, a slice at a time, as Qt does
        // with a new document.
        // The caret goes to the top before then: where it was is somewhere
        // in the new text, and the editor would lay out the document up to
        // there to repaint it.
        const QSizeF pageSize = document.pageSize();
        document.setPageSize(QSizeF(0, 0));
        // The guard runs on every way out, the unreadable return included, so the page size, the
        // caret at the top and the notice flag are always put back.
        const auto loaded = qScopeGuard([this, &document, pageSize] {
            m_rvEditor->setTextCursor(QTextCursor(&document));
            document.setPageSize(pageSize);
            m_showingNotice = false;
        });
        ResetEditor();
        try {
            // The editor and the speller hear of the new text once it is
            // all there, not at each piece.
            const QSignalBlocker quiet(document);
            // Empty content leaves the document as ResetEditor left it.
            if (!topic->Content().isEmpty())
                LoadDocumentStream(document, topic->Content());
        } catch (const EFolivantError &error) {
            WriteUnreadableNotice(error.Message());
            return;
        }
        FitLoadedDocument(document, checkStyle0);
    }
    // Both paths meet here with the editor's current document: no undo history reaches back into
    // the previous topic, and the newly loaded text does not count as modified.
    QTextDocument &document = *m_rvEditor->document();
    document.clearUndoRedoStacks();
    document.setModified(false);
    ApplyLiveSpelling();
    m_liveSpell->Restart();
}

void Tframe_topiceditor::FitLoadedDocument(QTextDocument &document, bool checkStyle0)
{
    // The page keeps its side margins whatever the document brought.
    QTextFrameFormat page = document.rootFrame()->frameFormat();
    // Only the side margins are forced: a page stored with 20 on each side is shown with 5, while
    // its top and bottom margins stay as stored.
    if (page.leftMargin() != EditorMargin || page.rightMargin() != EditorMargin) {
        page.setLeftMargin(EditorMargin);
        page.setRightMargin(EditorMargin);
        document.rootFrame()->setFrameFormat(page);
    }
    // When asked, text style 0 is rewritten to the project's default font; if anything changed,
    // content is set pending directly, because Flag ignores changes while loading.
    if (checkStyle0 && m_host.Project() &&
        ReplaceTextStyle0(document, m_host.Project()->DefaultFont()))
        m_pending |= pfContent;
}

void Tframe_topiceditor::CommitChanges()
{
    // Writes the pending parts back to the topic and clears each flag as its part is written;
    // parts that are not flagged are left as the topic has them.
    TTopicNode *topic = Topic();
    if (!topic)
        return;
    // An ID typed without leaving its field is accepted now, so that no
    // commit ever stores one that is taken or not allowed.
    if (m_eTopicID->text() != m_acceptedTopicID)
        AcceptTopicID();
    if (m_pending & pfContent) {
        // The text is stored only when it is shown and readable; with a notice in the editor the
        // topic keeps what it has. The flag is dropped in both cases.
        if (!ShowsEmptyTopic() && !m_unreadable)
            topic->SetContent(SaveDocumentStream(*m_rvEditor->document()));
        m_pending &= ~TPendingFlags(pfContent);
        Modified();
    }
    if (m_pending & pfContextNb) {
        // The context number stored is the one TContextNbEdit accepts from the field's text.
        topic->SetContextNb(TContextNbEdit::Accepted(m_eContextNb->Text()));
        m_pending &= ~TPendingFlags(pfContextNb);
    }
    if (m_pending & pfKeywords) {
        // Keyword changes go to the project's keyword index, not to the topic; with no project
        // they are dropped.
        if (TProject *project = m_host.Project())
            m_keywordPanel->StoreTree(*project->ProjectNode()->KeywordIndex());
        m_pending &= ~TPendingFlags(pfKeywords);
    }
    if (m_pending & pfTopicID) {
        topic->SetTopicID(m_eTopicID->text());
        m_pending &= ~TPendingFlags(pfTopicID);
    }
    if (m_pending & pfTitle) {
        topic->SetTopicTitle(m_eTopicTitle->text());
        m_pending &= ~TPendingFlags(pfTitle);
    }
    if (m_pending & pfEmptyState) {
        // The topic holds text when the toggle is off.
        topic->SetTopicWithText(!ShowsEmptyTopic());
        m_pending &= ~TPendingFlags(pfEmptyState);
    }
}

void Tframe_topiceditor::ReleaseNode()
{
    // After the base frame lets go of the node, nothing stays pending and the topic key is
    // cleared; the action update then re-evaluates each command's availability.
    TBaseFrame::ReleaseNode();
    m_pending = {};
    m_topicKey.clear();
    m_actions->Update();
}

void Tframe_topiceditor::ShowDocumentPosition(int position)
{
    // A position is shown as an empty selection at that place.
    SelectDocumentRange(position, 0);
}

void Tframe_topiceditor::SelectDocumentRange(int start, int length)
{
    // Does nothing unless the topic's own editable text is in the editor.
    if (!TopicTextEditor())
        return;
    // The last valid position is one before characterCount, which counts the document's closing
    // paragraph mark. With the text "abc", characterCount is 4 and end is 3, so a start of 10 with
    // a length of 2 selects nothing, at 3.
    const int end = m_rvEditor->document()->characterCount() - 1;
    QTextCursor cursor(m_rvEditor->document());
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
    m_rvEditor->setTextCursor(cursor);
    m_rvEditor->ensureCursorVisible();
    // The caret shows once the editor has the focus.
    m_rvEditor->setFocus();
}

QTextEdit *Tframe_topiceditor::TopicTextEditor() const
{
    // Null whenever the editor does not hold the topic's editable text: while no topic is loaded,
    // while a notice is being written or shown, or while the text is unreadable.
    if (!Topic() || m_showingNotice || ShowsEmptyTopic() || m_unreadable)
        return nullptr;
    return m_rvEditor;
}

void Tframe_topiceditor::ReloadContent()
{
    TTopicNode *topic = Topic();
    if (!topic)
        return;
    // The scroll position and the start of the caret are kept across the reload and put back
    // afterwards. The caret is clamped to the new length, so a caret at 50 in a reloaded text of
    // 20 characters lands at 20.
    const int scroll = m_rvEditor->verticalScrollBar()->value();
    const int caret = m_rvEditor->textCursor().selectionStart();
    // Only a shown text is reloaded, and without checking style 0; with the notice in place, only
    // the caret and scroll are reset.
    if (topic->TopicWithText() && !ShowsEmptyTopic()) {
        m_loading = true;
        const auto done = qScopeGuard([this] { m_loading = false; });
        LoadContent(false);
    }
    QTextCursor restored(m_rvEditor->document());
    restored.setPosition(std::clamp(caret, 0, m_rvEditor->document()->characterCount() - 1));
    m_rvEditor->setTextCursor(restored);
    m_rvEditor->verticalScrollBar()->setValue(scroll);
}

// --- Topic ID -------------------------------------------------------------------

QString Tframe_topiceditor::AcceptableTopicID(const QString &typed) const
{
    // Without a project, the typed ID is taken as it is.
    TProject *project = m_host.Project();
    if (!project)
        return typed;
    const TTopicNode *self = Topic();
    // An ID is taken when another topic of the tree has it, compared in ASCII upper case, so
    // "Intro" and "INTRO" count as the same; the topic being edited is never compared with itself.
    const auto taken = [&](const QString &candidate) {
        const QString wanted = AsciiUpperCase(candidate);
        return project->Tree().IterateSubtree(nullptr, [&](TTocRow &row) {
            const auto *topic = dynamic_cast<const TTopicNode *>(row.Node());
            return topic && topic != self && AsciiUpperCase(topic->TopicID()) == wanted;
        }) != nullptr;
    };
    const QString base = TopicIDBase(typed);
    QString candidate = base;
    // The base is tried first, then the candidates made from it with 2, 3 and so on, until one is
    // free.
    for (int n = 2; taken(candidate); ++n)
        candidate = TopicIDCandidate(base, n);
    return candidate;
}

void Tframe_topiceditor::AcceptTopicID()
{
    const QString typed = m_eTopicID->text();
    // An ID that is already accepted, or one typed with no topic loaded, needs no check.
    if (typed == m_acceptedTopicID || !Topic())
        return;
    const QString accepted = AcceptableTopicID(typed);
    // Recording it first means that a later call finds the field equal to it and returns at once.
    m_acceptedTopicID = accepted;
    if (accepted == typed)
        return;
    // A changed ID is written back into the field, flagged for commit, selected for retyping, and
    // explained in a warning balloon over the field.
    m_eTopicID->setText(accepted);
    Flag(pfTopicID);
    m_eTopicID->selectAll();
    m_host.ShowBalloon(m_eTopicID, BalloonMilliseconds, TBalloonIcon::Warning,
                       QStringLiteral("The topic ID \"%1\" is either used or invalid.\r\nIt has "
                                      "been changed to \"%2\"")
                           .arg(typed, accepted),
                       QStringLiteral("Incorrect Topic ID"));
}

// --- Empty topic ------------------------------------------------------------------

void Tframe_topiceditor::ActnEmptyTopicExecute()
{
    // ShowsEmptyTopic reads the toggle's new state, so empty means the user has just turned the
    // toggle on.
    TTopicNode *topic = Topic();
    if (!topic)
        return;
    const bool empty = ShowsEmptyTopic();
    EnableEditing(!empty);
    if (empty) {
        m_dpKeywords->hide();
        // Turning to empty first stores the current text in the topic, because the notice is about
        // to replace it. Nothing is stored during a load, over a notice or from an unreadable
        // text. The content flag is dropped, since the text is already saved.
        if (!m_loading && !m_showingNotice && !m_unreadable) {
            topic->SetContent(SaveDocumentStream(*m_rvEditor->document()));
            m_pending &= ~TPendingFlags(pfContent);
        }
        WriteEmptyTopicNotice();
    } else {
        // Turning back loads the stored text again; during LoadNode, style 0 is checked as well.
        LoadContent(m_loading);
    }
    // The empty state is set pending outside Flag, so it is recorded even during a load.
    m_pending |= pfEmptyState;
    Modified();
}

void Tframe_topiceditor::EnableEditing(bool enabled)
{
    // An unreadable text stays read-only, and its ruler stays off, even when editing is enabled.
    m_rvEditor->setReadOnly(!enabled || m_unreadable);
    m_ruler->setEnabled(enabled && !m_unreadable);
    // The formatting bars, keyword panel, shared commands and property fields all follow this one
    // switch.
    for (QToolBar *bar : std::as_const(m_editBars))
        bar->setEnabled(enabled);
    m_keywordPanel->setEnabled(enabled);
    m_general.SetEditingAllowed(enabled);
    m_actions->Update();
    for (QWidget *edit : {static_cast<QWidget *>(m_eTopicTitle), static_cast<QWidget *>(m_eTopicID),
                          static_cast<QWidget *>(m_eContextNb)})
        edit->setEnabled(enabled);
}

void Tframe_topiceditor::WriteEmptyTopicNotice()
{
    // Live spelling is turned off first so no marks land on the notice; m_showingNotice keeps the
    // notice's writing from flagging content.
    m_liveSpell->SetEnabled(false);
    m_showingNotice = true;
    const auto written = qScopeGuard([this] { m_showingNotice = false; });
    ResetEditor();
    QTextDocument &document = *m_rvEditor->document();
    QPalette notice = m_rvEditor->palette();
    // The notice is drawn on the tooltip background colour instead of the editor's usual base
    // colour.
    notice.setColor(QPalette::Base, notice.color(QPalette::ToolTipBase));
    m_rvEditor->setPalette(notice);

    const QImage icon = EditImage(TEditImage::EmptyTopic).pixmap(16, 16).toImage();
    // The 16-pixel picture is stored in the document as a resource and inserted by name, ahead of
    // the title line.
    document.addResource(QTextDocument::ImageResource, QUrl(EmptyTopicPicture), icon);
    QTextCursor cursor(&document);
    QTextImageFormat picture;
    picture.setName(EmptyTopicPicture);
    picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertImage(picture);
    // Writes a chunk in a text style, turning each CRLF into a line separator so that a sentence
    // broken over lines stays one paragraph.
    const auto text = [&](const QString &chunk, int style) {
        QString lines = chunk;
        cursor.insertText(lines.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator)),
                          TextStyle(style).Format);
    };
    text(QStringLiteral(" This is an empty topic"), tsFontHintTitle);
    cursor.insertBlock();
    text(QStringLiteral("This topic is set to be a chapter without text.\r\nThis means that no "
                        "text will be associated with this topic once exported.\r\nTo activate "
                        "text in this topic, you must uncheck the "),
         tsFontHint);
    text(QStringLiteral("Empty Topic"), tsFontHintBold);
    text(QStringLiteral(" button."), tsFontHint);
    cursor.insertBlock();
    text(QStringLiteral("Note: Even if the Empty Topic button is checked, the associated text "
                        "will\r\nbe save in the Folivant project file and won't be lost."),
         tsFontHintItalic);
    // The notice leaves no undo steps and no modified state, and the editor is locked over it.
    document.clearUndoRedoStacks();
    document.setModified(false);
    m_rvEditor->setReadOnly(true);
}

void Tframe_topiceditor::WriteUnreadableNotice(const QString &reason)
{
    // Unlike the empty notice, this one keeps the editor's palette and sets m_unreadable, which
    // keeps the editor read-only, spelling off and the stored content unwritten until
    // ResetEditorLook clears it on the next load.
    m_liveSpell->SetEnabled(false);
    QTextDocument &document = *m_rvEditor->document();
    document.clear();
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("The text of this topic cannot be shown"),
                      TextStyle(tsFontHintTitle).Format);
    cursor.insertBlock();
    // The reason from the error and a note on the kept text share one paragraph, split by a line
    // separator.
    cursor.insertText(reason + QChar::LineSeparator +
                          QStringLiteral("The topic keeps its text unchanged in the project file."),
                      TextStyle(tsFontHint).Format);
    document.clearUndoRedoStacks();
    document.setModified(false);
    m_unreadable = true;
    m_rvEditor->setReadOnly(true);
}

// --- The editor and the editing commands ------------------------------------------

bool Tframe_topiceditor::eventFilter(QObject *watched, QEvent *event)
{
    // Gaining the focus makes this editor the one the shared commands act on.
    if (watched == m_rvEditor && event->type() == QEvent::FocusIn)
        ActivateEditor();
    // Only the panel's own showing and hiding, not the frame's.
    if (watched == m_dpKeywords &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        Action(QStringLiteral("actnKeywords"))->setChecked(event->type() == QEvent::ShowToParent);
    // Every event still passes on to the base frame's filter.
    return TBaseFrame::eventFilter(watched, event);
}

void Tframe_topiceditor::ActivateEditor()
{
    // Registers the editor, points the ruler at it, makes this frame the one the shared module
    // commits, and allows editing only while a topic's text is shown.
    m_general.SetActiveEditor(m_rvEditor);
    m_ruler->SetEditor(m_rvEditor);
    m_ruler->Refresh();
    m_general.SetFrameToCommit(this);
    m_general.SetEditingAllowed(!ShowsEmptyTopic() && Topic());
}

void Tframe_topiceditor::TrackCaret()
{
    // Another frame's editor may be the active one; its changes do not move this frame's boxes.
    if (m_general.ActiveEditor() != m_rvEditor)
        return;
    const QTextCursor cursor = m_rvEditor->textCursor();
    // The font boxes show the selection's format resolved against the document's default font, so
    // properties that are not set show the default.
    const QTextCharFormat text = SelectionCharFormat(cursor);
    const QFont font = text.font().resolve(m_rvEditor->document()->defaultFont());
    // Signals are blocked so that setting the boxes does not apply the font back to the text.
    const QSignalBlocker fontBlocker(m_cmbFont);
    const QSignalBlocker sizeBlocker(m_cmbFontSize);
    m_cmbFont->setCurrentFont(font);
    // The edit text is the first family, or the font's family when the family list is empty.
    m_cmbFont->setEditText(font.families().value(0, font.family()));
    // Sizes show rounded to whole points, so 10.5 shows as 11.
    m_cmbFontSize->setEditText(QString::number(qRound(font.pointSizeF())));

    const QTextBlockFormat paragraph = cursor.blockFormat();
    // The colours at the caret, in button order: the text colour, or the style-0 colour when none
    // is set; then the text and paragraph backgrounds, each an invalid colour when none is set.
    const QColor now[] = {
        text.hasProperty(QTextFormat::ForegroundBrush)
            ? text.foreground().color()
            : ColorToQColor(TextStyle0Color(*m_rvEditor->document())),
        text.hasProperty(QTextFormat::BackgroundBrush) ? text.background().color() : QColor(),
        paragraph.hasProperty(QTextFormat::BackgroundBrush) ? paragraph.background().color()
                                                            : QColor(),
    };
    QColor *trackers[] = {&m_textColor, &m_textBackColor, &m_paragraphColor};
    const TEditImage pictures[] = {TEditImage::TextColor, TEditImage::TextBackColor,
                                   TEditImage::ParagraphColor};
    for (int i = 0; i < 3; ++i) {
        // Drawing a button's picture takes longer than a keystroke may: it
        // is drawn again only for another colour.
        if (*trackers[i] == now[i] && !m_colorButtons[i]->icon().isNull())
            continue;
        *trackers[i] = now[i];
        m_colorButtons[i]->setIcon(ColorBarImage(pictures[i], now[i]));
    }
    // Availability is recomputed at each caret move or change of editor state.
    m_actions->Update();
}

void Tframe_topiceditor::ApplyFontName()
{
    // The name is matched against whole list entries without regard to case, so "arial" applies as
    // "Arial", in the list's spelling.
    const QString typed = m_cmbFont->currentText().trimmed();
    const int index = m_cmbFont->findText(typed, Qt::MatchFixedString);
    // An unknown name is not applied; TrackCaret puts the box back to the font at the caret.
    if (index < 0) {
        // Only a font of the list is taken.
        TrackCaret();
        return;
    }
    ActivateEditor();
    m_general.ApplyFontFamily(m_cmbFont->itemText(index));
    // The focus returns to the editor only while the frame is on screen.
    if (isVisible())
        m_rvEditor->setFocus();
}

void Tframe_topiceditor::ApplyFontSize(bool fromList)
{
    bool ok = false;
    int points = m_cmbFontSize->currentText().toInt(&ok);
    // For text that is no number, a typed entry is dropped and the box is restored from the caret,
    // while a pick from the list falls back to 10 points.
    if (!ok) {
        if (!fromList) {
            TrackCaret();
            return;
        }
        points = 10;
    }
    // The box is rewritten with the number that is applied.
    m_cmbFontSize->setEditText(QString::number(points));
    ActivateEditor();
    m_general.ApplyFontSize(points);
    if (isVisible())
        m_rvEditor->setFocus();
}

void Tframe_topiceditor::RebuildVariablesMenu()
{
    // The menu is emptied first, and stays empty without a project.
    m_variablesMenu->clear();
    TProject *project = m_host.Project();
    if (!project)
        return;
    const TFVTVariables &variables = *project->ProjectNode()->Variables();
    QList<const TFVTVariable *> sorted;
    for (int i = 0; i < variables.Count(); ++i)
        sorted << variables.Items(i);
    // Names sort without regard to case; the stable sort keeps variables with equal names in
    // project order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TFVTVariable *a, const TFVTVariable *b) {
                         return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
                     });
    for (const TFVTVariable *variable : std::as_const(sorted)) {
        const QString name = variable->Name();
        // System and user variables get different icons; each item inserts its own name.
        QAction *item = m_variablesMenu->addAction(
            EditImage(variable->IsSystem() ? TEditImage::SystemVariable : TEditImage::UserVariable),
            name);
        connect(item, &QAction::triggered, this, [this, name] { InsertVariable(name); });
    }
}

void Tframe_topiceditor::InsertVariable(const QString &name)
{
    // Does nothing unless a topic's text is shown and editable.
    if (!Topic() || ShowsEmptyTopic() || m_rvEditor->isReadOnly())
        return;
    QTextCursor cursor = m_rvEditor->textCursor();
    // The variable takes the caret's character format without its link properties, so one inserted
    // inside a hyperlink does not become part of it.
    QTextCharFormat style = cursor.charFormat();
    style.setAnchor(false);
    style.clearProperty(QTextFormat::AnchorHref);
    // The edit block makes the insertion a single undo step.
    cursor.beginEditBlock();
    InsertItem(cursor, TRVfvtVariable(name, style));
    cursor.endEditBlock();
    m_rvEditor->setTextCursor(cursor);
    m_rvEditor->setFocus();
}

void Tframe_topiceditor::ActnInsertAnchorExecute()
{
    const QString name = m_host.UserDialogs().InputText(this, QStringLiteral("Add an anchor"),
                                                        QStringLiteral("Anchor name"), QString());
    // A blank or all-space name cancels; any other name is used as typed, untrimmed.
    if (name.trimmed().isEmpty())
        return;
    QTextCursor cursor = m_rvEditor->textCursor();
    cursor.beginEditBlock();
    InsertItem(cursor, TRVfvtAnchor(name));
    cursor.endEditBlock();
    m_rvEditor->setTextCursor(cursor);
    m_rvEditor->setFocus();
}

void Tframe_topiceditor::ActionAddToKeywordsExecute()
{
    QTextCursor cursor = m_rvEditor->textCursor();
    // With no selection, the word at the caret is selected, visibly in the editor as well.
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::WordUnderCursor);
        m_rvEditor->setTextCursor(cursor);
    }
    // A selection over several paragraphs gives one keyword of one line; the
    // program's own items are no text.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    text.remove(QChar::ObjectReplacementCharacter);
    text = text.trimmed();
    // Nothing is added when only separators or items were selected.
    if (text.isEmpty())
        return;
    // The panel is shown so the new keyword is seen; its showing also checks the Keywords toggle
    // through the event filter.
    m_dpKeywords->show();
    m_keywordPanel->InsertKeyword(text);
}

// --- Spelling ---------------------------------------------------------------------

namespace {

// Entries of the dictionary box that are no dictionary; ApplyLiveSpelling recognises the disable
// entry by this text.
const QString NoDictionaries = QStringLiteral("No dictionaries available");
const QString DisableLiveSpelling = QStringLiteral("Disable live spell check");

} // namespace

void Tframe_topiceditor::CreateSpellBar()
{
    // The spelling bar holds the spell-check command and the dictionary box.
    QToolBar *spell =
        AddBar(QStringLiteral("tbSpell"), QStringLiteral("Spell"), {"actnSpellCheck"});
    m_cmbSpellLanguage = new QComboBox(spell);
    m_cmbSpellLanguage->setObjectName(QStringLiteral("cmbSpellLanguage"));
    m_cmbSpellLanguage->setToolTip(QStringLiteral("Dictionary"));
    // As wide as a short language name, so the bar fits beside the others;
    // the list itself opens as wide as its longest entry.
    m_cmbSpellLanguage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cmbSpellLanguage->setMinimumContentsLength(12);
    spell->addWidget(m_cmbSpellLanguage);
    const TSpellChecker &checker = m_general.Spell();
    // Without an active checker the box holds one disabled entry, and no handler is connected.
    if (!checker.Active()) {
        m_cmbSpellLanguage->addItem(NoDictionaries, -1);
        m_cmbSpellLanguage->setEnabled(false);
        m_cmbSpellLanguage->setToolTip(
            QStringLiteral("No dictionary was found: install a Hunspell dictionary (on Debian "
                           "the hunspell-en-us package, for one) to check spelling."));
        return;
    }
    const QList<TDictionary> &dictionaries = checker.Dictionaries();
    // Each entry's data is the dictionary's index in the checker's list; dictionaries whose code
    // yields no name are left out, so the indexes can skip. The closing entry, with -1, turns live
    // spelling off.
    for (int i = 0; i < dictionaries.size(); ++i) {
        const QString name = DictionaryName(dictionaries[i].Code);
        if (!name.isEmpty())
            m_cmbSpellLanguage->addItem(name, i);
    }
    m_cmbSpellLanguage->addItem(DisableLiveSpelling, -1);
    // The checker's current language index selects its entry; if no entry has it, the first entry
    // is selected.
    m_cmbSpellLanguage->setCurrentIndex(
        std::max(0, m_cmbSpellLanguage->findData(checker.Language())));
    // The drop-down list opens as wide as its widest entry, plus its frame on both sides.
    m_cmbSpellLanguage->view()->setMinimumWidth(m_cmbSpellLanguage->view()->sizeHintForColumn(0) +
                                                2 * m_cmbSpellLanguage->view()->frameWidth());
    connect(m_cmbSpellLanguage, &QComboBox::activated, this, &Tframe_topiceditor::DictionaryChosen);
}

void Tframe_topiceditor::DictionaryChosen(int index)
{
    // A -1 entry leaves the checker's language as it is; live spelling is re-evaluated in both
    // cases.
    const int language = m_cmbSpellLanguage->itemData(index).toInt();
    if (language >= 0)
        m_general.Spell().SetLanguage(language);
    ApplyLiveSpelling();
    if (isVisible())
        m_rvEditor->setFocus();
}

void Tframe_topiceditor::ApplyLiveSpelling()
{
    // Live spelling runs only with a dictionary chosen, a topic's readable text shown and an
    // active checker.
    const bool disabled = m_cmbSpellLanguage->currentText() == DisableLiveSpelling;
    m_liveSpell->SetEnabled(!disabled && Topic() && !ShowsEmptyTopic() && !m_unreadable &&
                            m_general.Spell().Active());
}

void Tframe_topiceditor::ActnSpellCheckExecute()
{
    // The dictionary in the box becomes the checker's language before the check.
    const int chosen = m_cmbSpellLanguage->currentData().toInt();
    if (chosen >= 0)
        m_general.Spell().SetLanguage(chosen);
    // The dialog opens only when a misspelled word is found from the start of the text; the
    // finished message shows in both cases.
    if (!TSpellCheckDialog::NextMisspelled(*m_rvEditor->document(), 0, m_general.Spell())
             .isNull()) {
        TSpellCheckDialog dialog(m_general.Spell(), *m_rvEditor, m_host.UserDialogs(), this);
        m_host.UserDialogs().RunModal(dialog);
    }
    m_host.UserDialogs().Tell(this, QMessageBox::Information, QStringLiteral("Spell check..."),
                              QStringLiteral("Spell check finished."));
}

void Tframe_topiceditor::AddSpellingEntries(QMenu &menu, const QTextCursor &word)
{
    const QString text = word.selectedText();
    // Entries are added only for a word that the enabled live speller does not find spelled right.
    if (!m_liveSpell->Enabled() || m_liveSpell->SpelledRight(text))
        return;
    TSpellChecker &checker = m_general.Spell();
    // Suggestions, as LimitSuggestions cuts them, come first and in bold; each one replaces the
    // word's range through its own copy of the cursor.
    const QStringList suggestions = LimitSuggestions(checker.Suggest(text));
    for (const QString &suggestion : suggestions) {
        QAction *item = menu.addAction(suggestion);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        connect(item, &QAction::triggered, this, [this, word, suggestion] {
            QTextCursor replaced = word;
            replaced.insertText(suggestion);
            m_rvEditor->setTextCursor(replaced);
        });
    }
    if (suggestions.isEmpty())
        menu.addAction(QStringLiteral("(no suggestions)"))->setEnabled(false);
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Ignore All")), &QAction::triggered, this,
            [&checker, text] { checker.IgnoreAll(text); });
    connect(menu.addAction(QStringLiteral("Add to Dictionary")), &QAction::triggered, this,
            [this, &checker, text] {
                try {
                    checker.AddToDictionary(text);
                } catch (const std::exception &error) {
                    m_host.UserDialogs().TellFailure(this, error);
                }
            });
    menu.addSeparator();
}

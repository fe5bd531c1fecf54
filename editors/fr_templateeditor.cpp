/*
 * Builds the template editor: a header, a body and a footer rich editor stacked inside a
 * QMainWindow that sits in the frame as a plain widget, with shaded captioned bars between the
 * parts and toolbars docked above them. The toolbar commands, context menus and shortcuts all come
 * from the shared general module looked up for the host. The event filter on each editor points
 * that module at whichever part took focus last, so every shared command acts on that part.
 */
#include "editors/fr_templateeditor.h"

#include "editors/m_general.h"
#include "editors/u_richedit.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The header and footer editors' height.
constexpr int PartHeight = 97;

// The bars and the shared commands on them ("" a separator), as the topic
// editor shows them.
struct TBar
{
    const char *name;
    const char *title;
    std::initializer_list<const char *> commands;
};
const TBar Bars[] = {
    {"tbFont",
     "Font",
     {"rvActionBackground", "rvActionParagraph", "rvActionFontEx", "", "rvActionFontBold",
      "rvActionFontItalic", "rvActionFontUnderline", "", "rvActionAlignLeft", "rvActionAlignCenter",
      "rvActionAlignRight", "rvActionAlignJustify"}},
    {"tbColors", "Colors", {"rvActionParaBorder"}},
    {"tbBullets",
     "Bullets",
     {"rvActionParaBullets", "rvActionParaNumbering", "", "rvActionIndentDec",
      "rvActionIndentInc"}},
    {"tbEdit", "Edit", {"rvActionUndo", "rvActionRedo", "", "rvActionShowSpecialCharacters"}},
    {"tbInsert",
     "Insert",
     {"rvActionInsertFile", "rvActionInsertPicture", "rvActionInsertTable",
      "rvActionInsertHyperlink", "rvActionInsertHLine", "rvActionInsertSymbol"}},
    {"tbTable",
     "Table",
     {"rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow", "rvActionTableDeleteRows",
      "rvActionTableMergeCells", "rvActionTableSplitCells"}},
};

} // namespace

Tframe_templateeditor::Tframe_templateeditor(TEditorHost &host, QWidget *parent)
    : TBaseFrame(parent), m_general(Tmod_General::Of(host, parent))
{
    setObjectName(QStringLiteral("frame_templateeditor"));
    // The frame's own window, so that its bars dock inside the frame.
    m_bars = new QMainWindow(this);
    // A QMainWindow is a top-level window by default; the Qt::Widget flag lets it sit in the
    // frame's layout as an ordinary child.
    m_bars->setWindowFlags(Qt::Widget);
    m_bars->setObjectName(QStringLiteral("pTemplateEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bars);

    auto *page = new QWidget(m_bars);
    auto *stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    rvHeader = AddEditor(QStringLiteral("rvHeader"));
    rvHeader->setFixedHeight(PartHeight);
    stack->addWidget(rvHeader);
    stack->addWidget(PartBar(QStringLiteral("Header")));
    rvContent = AddEditor(QStringLiteral("rvContent"));
    // Only the body gets a stretch factor, so it takes all the height that the two fixed 97-pixel
    // parts and the two bars leave.
    stack->addWidget(rvContent, 1);
    stack->addWidget(PartBar(QStringLiteral("Footer")));
    rvFooter = AddEditor(QStringLiteral("rvFooter"));
    rvFooter->setFixedHeight(PartHeight);
    stack->addWidget(rvFooter);
    m_bars->setCentralWidget(page);

    // The shared commands' shortcuts work while the focus is in the frame.
    addActions(m_general.Actions());
    CreateToolbars();
}

TRichEdit *Tframe_templateeditor::AddEditor(const QString &name)
{
    auto *editor = new TRichEdit(this);
    editor->setObjectName(name);
    // The filter lets eventFilter see this editor's focus-in events, which make it the target of
    // the shared commands.
    editor->installEventFilter(this);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint &at) {
        // Focus comes first so that the focus-in handling marks this editor active before the
        // general module builds the menu for it.
        editor->setFocus();
        QMenu *menu = m_general.CreatePopupMenu(editor, at);
        menu->exec(editor->viewport()->mapToGlobal(at));
        // A new menu is built on every request, so each one is freed once exec returns.
        menu->deleteLater();
    });
    return editor;
}

QWidget *Tframe_templateeditor::PartBar(const QString &caption)
{
    auto *bar = new QWidget(this);
    // A caption of "Header" gives the object name "pHeaderBar".
    bar->setObjectName(QStringLiteral("p%1Bar").arg(caption));
    bar->setAutoFillBackground(true);
    QPalette shade = bar->palette();
    // The bar's background becomes the palette's Mid shade, and its label and button text become
    // BrightText so that they stay readable on it.
    shade.setColor(QPalette::Window, shade.color(QPalette::Mid));
    shade.setColor(QPalette::WindowText, shade.color(QPalette::BrightText));
    shade.setColor(QPalette::ButtonText, shade.color(QPalette::BrightText));
    bar->setPalette(shade);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 2, 8, 2);
    auto *label = new QLabel(caption, bar);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    layout->addStretch();
    // The part's layout choices; what they would change is not part of
    // the program.
    for (const char *item : {"Floating", "Full Width"}) {
        auto *button = new QToolButton(bar);
        button->setText(QString::fromLatin1(item));
        // These buttons toggle but are connected to nothing.
        button->setCheckable(true);
        button->setAutoRaise(true);
        layout->addWidget(button);
    }
    return bar;
}

void Tframe_templateeditor::CreateToolbars()
{
    bool firstRow = true;
    for (const TBar &definition : Bars) {
        auto *bar = new QToolBar(QString::fromLatin1(definition.title), m_bars);
        bar->setObjectName(QString::fromLatin1(definition.name));
        // The bars can dock only above or below the parts and cannot float free of the frame.
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        for (const char *command : definition.commands) {
            // An empty name has a zero first character, and that marks a separator.
            if (*command)
                bar->addAction(m_general.Action(QString::fromLatin1(command)));
            else
                bar->addSeparator();
        }
        m_bars->addToolBar(Qt::TopToolBarArea, bar);
        // Two rows, so that every bar shows whole.
        if (firstRow) {
            m_bars->addToolBarBreak(Qt::TopToolBarArea);
            firstRow = false;
        }
    }
}

bool Tframe_templateeditor::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus-in events matter here, and only on the rich editors that AddEditor set up.
    if (event->type() == QEvent::FocusIn)
        if (auto *editor = qobject_cast<TRichEdit *>(watched)) {
            m_general.SetActiveEditor(editor);
            // The frame is also made the one to commit, so edits typed into any of its parts are
            // saved through it.
            m_general.SetFrameToCommit(this);
            m_general.SetEditingAllowed(true);
        }
    // The event always goes on to the base filter, so focus handling itself is never blocked.
    return TBaseFrame::eventFilter(watched, event);
}

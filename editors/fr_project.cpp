#include "editors/fr_project.h"

#include "content/u_search.h"
#include "editors/f_fontdialog.h"
#include "editors/f_variables.h"
#include "editors/u_colorpicker.h"
#include "editors/u_editorhost.h"
#include "editors/u_fontdescription.h"
#include "editors/u_levelbadges.h"
#include "editors/u_projectimages.h"
#include "editors/u_richedit.h"
#include "editors/u_stylesheet.h"
#include "export/u_pagebands.h"
#include "model/u_htmlproperties.h"
#include "model/u_nodes.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "shell/u_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What each colour combo shows as "Default".
constexpr TColor AutomaticHeaderColor = 13680287;
constexpr TColor AutomaticContentColor = clWhite;
constexpr TColor AutomaticFooterColor = 15000804;

// The title the sample shows when no default topic is selected.
const QString SampleTitle = QStringLiteral("Topic title");
const QString SampleText = QStringLiteral(
    "This is how a topic's page looks on this level: the topic's text, in the project's default "
    "font, between the header with the topic's title and the footer with the copyright.");

// A label (or the picture beside it) that hands the focus to its field when
// clicked.
class TFocusLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Gives the buddy the focus and still runs the base handling, so the label's own mouse
    // behaviour is kept.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (buddy())
            buddy()->setFocus(Qt::MouseFocusReason);
        QLabel::mousePressEvent(event);
    }
};

// Enter in a one-line field selects its text and goes no further.
class TSelectOnEnter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Swallows only Return and Enter key presses on whatever it watches; every other event passes
    // on. Returning true stops delivery there, so the key never reaches the field or any parent.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            edit->selectAll();
        return true;
    }
};

// A label showing one link to "#". The caption is escaped so that characters such as & or < show
// literally, and callers react to linkActivated, not to the href.
QLabel *LinkLabel(const QString &caption, const char *name, QWidget *parent)
{
    auto *label =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

// Read-only and focused only by a click, so tabbing skips these description fields.
QLineEdit *DescriptionField(const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

// The description drawn in the font itself, in its colour.
void ShowFont(QLineEdit *field, const TFVTFont &font)
{
    field->setText(FontDescription(font));
    field->setFont(font.ToQFont());
    QPalette colors = field->palette();
    colors.setColor(QPalette::Text, ColorToQColor(font.Color()));
    field->setPalette(colors);
    field->setCursorPosition(0);
}

// The automatic colour shows as an invalid QColor, which is the combo's Default entry; any other
// colour shows as itself.
void ShowColor(TColorButton *combo, TColor color, TColor automatic)
{
    combo->SetColor(color == automatic ? QColor() : ColorToQColor(color));
}

// The inverse of ShowColor: Default reads back as the automatic value, so a level holding the
// automatic colour round-trips unchanged.
TColor ReadColor(const TColorButton *combo, TColor automatic)
{
    return combo->Color().isValid() ? QColorToColor(combo->Color()) : automatic;
}

// Resizable, so the page stretches to the viewport and scrolls only when the frame is smaller than
// the page's minimum size.
QWidget *Scrolled(QWidget *page)
{
    auto *scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QLabel *Heading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    // The heading is 1.4 times the inherited size; a 9-point font becomes 12.6 points.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    heading->setFont(font);
    return heading;
}

} // namespace

// Both pages are created once, here. The order in which they are added to m_pages fixes the
// indices 0 (General) and 1 (HTML) that ShowGeneralPage and ShowHtmlPage rely on.
Tframe_project::Tframe_project(TEditorHost &host, QWidget *parent)
    : TBaseFrame(parent), m_host(host)
{
    setObjectName(QStringLiteral("Tframe_project"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The options bar: one big button per page.
    auto *options = new QWidget(this);
    options->setObjectName(QStringLiteral("pOptions"));
    options->setAutoFillBackground(true);
    QPalette shade = options->palette();
    shade.setColor(QPalette::Window, shade.color(QPalette::Mid));
    options->setPalette(shade);
    auto *optionsColumn = new QVBoxLayout(options);
    optionsColumn->setContentsMargins(6, 10, 6, 10);
    // A button group is exclusive by default, so checking one page button unchecks the other.
    auto *group = new QButtonGroup(this);
    const auto pageButton = [&](const QString &caption, const QString &hint, TProjectImage image,
                                const char *name) {
        auto *button = new QToolButton(options);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolTip(hint);
        button->setIcon(ProjectImage(image));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setMinimumWidth(72);
        group->addButton(button);
        optionsColumn->addWidget(button);
        return button;
    };
    bGeneral = pageButton(QStringLiteral("General"), QStringLiteral("General Properties"),
                          TProjectImage::General, "bGeneral");
    bHTML = pageButton(QStringLiteral("HTML"), QStringLiteral("HTML Properties"),
                       TProjectImage::Html, "bHTML");
    optionsColumn->addStretch(1);
    layout->addWidget(options);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(Scrolled(CreateGeneralPage()));
    m_pages->addWidget(Scrolled(CreateHtmlPage()));
    layout->addWidget(m_pages, 1);

    connect(bGeneral, &QToolButton::clicked, this, &Tframe_project::ShowGeneralPage);
    connect(bHTML, &QToolButton::clicked, this, &Tframe_project::ShowHtmlPage);
    // The starting state: General checked, the level spin at 1, and ShowLevel with no level, so
    // the area controls start disabled and the sample empty.
    bGeneral->setChecked(true);
    seLevel->setValue(1);
    ShowLevel();
}

QWidget *Tframe_project::CreateGeneralPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pGeneral"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    // Fields wider than this only make the page harder to read.
    page->setMaximumWidth(820);
    column->addWidget(Heading(QStringLiteral("General properties"), page));
    column->addSpacing(8);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    // Column 2 holds the fields and takes all spare width; column 3 holds the link labels.
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);
    int row = 0;
    // A row: picture, label, field and the links after it.
    const auto addRow = [&](TProjectImage image, const QString &caption, QWidget *field,
                            const QList<QLabel *> &links = {}) {
        // Both the picture and the caption hand a click on to the field.
        auto *picture = new TFocusLabel(page);
        picture->setPixmap(ProjectImage(image).pixmap(16, 16));
        picture->setBuddy(field);
        auto *label = new TFocusLabel(caption, page);
        label->setBuddy(field);
        grid->addWidget(picture, row, 0);
        grid->addWidget(label, row, 1);
        grid->addWidget(field, row, 2);
        auto *linkRow = new QHBoxLayout;
        linkRow->setSpacing(10);
        for (QLabel *link : links)
            linkRow->addWidget(link);
        linkRow->addStretch(1);
        grid->addLayout(linkRow, row, 3);
        ++row;
    };

    // One filter, owned by the frame, shared by both one-line fields.
    auto *selectOnEnter = new TSelectOnEnter(this);
    eTitle = new QLineEdit(page);
    eTitle->setObjectName(QStringLiteral("eTitle"));
    eTitle->installEventFilter(selectOnEnter);
    addRow(TProjectImage::Title, QStringLiteral("Project title:"), eTitle);
    eCopyright = new QLineEdit(page);
    eCopyright->setObjectName(QStringLiteral("eCopyright"));
    eCopyright->installEventFilter(selectOnEnter);
    addRow(TProjectImage::Copyright, QStringLiteral("Copyright:"), eCopyright);
    cbTopicList = new QComboBox(page);
    cbTopicList->setObjectName(QStringLiteral("cbTopicList"));
    // The width follows a minimum of 12 characters rather than the longest topic ID, so long IDs
    // don't widen the grid.
    cbTopicList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbTopicList->setMinimumContentsLength(12);
    addRow(TProjectImage::DefaultTopic, QStringLiteral("Default topic:"), cbTopicList);

    eFont = DescriptionField("eFont", page);
    lDefineFont = LinkLabel(QStringLiteral("Define..."), "lDefineFont", page);
    lDefaultFont = LinkLabel(QStringLiteral("Default"), "lDefaultFont", page);
    addRow(TProjectImage::Font, QStringLiteral("Default font:"), eFont,
           {lDefineFont, lDefaultFont});
    eTocFont = DescriptionField("eTocFont", page);
    lDefineTocFont = LinkLabel(QStringLiteral("Define..."), "lDefineTocFont", page);
    lDefaultTocFont = LinkLabel(QStringLiteral("Default"), "lDefaultTocFont", page);
    addRow(TProjectImage::TocFont, QStringLiteral("Table of content font:"), eTocFont,
           {lDefineTocFont, lDefaultTocFont});
    eVars = DescriptionField("eVars", page);
    lDefineVars = LinkLabel(QStringLiteral("Define..."), "lDefineVars", page);
    addRow(TProjectImage::Variables, QStringLiteral("Text variables:"), eVars, {lDefineVars});
    cbAutoGenerate = new QCheckBox(QStringLiteral("Auto generate"), page);
    cbAutoGenerate->setObjectName(QStringLiteral("cbAutoGenerate"));
    // Stays checked until LoadNode sets the node's value.
    cbAutoGenerate->setChecked(true);
    addRow(TProjectImage::ContextNumber, QStringLiteral("Context number:"), cbAutoGenerate);

    // A progress strip shown only while ApplyDefaultFont works through the tree.
    pUpdating = new QWidget(page);
    pUpdating->setObjectName(QStringLiteral("pUpdating"));
    auto *updating = new QHBoxLayout(pUpdating);
    updating->setContentsMargins(0, 12, 0, 0);
    updating->addWidget(new QLabel(QStringLiteral("Updating..."), pUpdating));
    pbUpdating = new QProgressBar(pUpdating);
    pbUpdating->setObjectName(QStringLiteral("pbUpdating"));
    updating->addWidget(pbUpdating, 1);
    pUpdating->hide();
    column->addWidget(pUpdating);
    column->addStretch(1);

    // The title has its own handler because it is committed at once and the tree's first row is
    // repainted.
    connect(eTitle, &QLineEdit::textChanged, this, &Tframe_project::TitleChanged);
    connect(eCopyright, &QLineEdit::textChanged, this, [this] {
        FieldChanged();
        if (!m_loading)
            ShowSamplePage();
    });
    connect(cbTopicList, &QComboBox::currentIndexChanged, this, [this] {
        FieldChanged();
        if (!m_loading)
            ShowSamplePage();
    });
    connect(cbAutoGenerate, &QCheckBox::toggled, this, &Tframe_project::FieldChanged);
    connect(lDefineFont, &QLabel::linkActivated, this, &Tframe_project::DefineDefaultFont);
    connect(lDefaultFont, &QLabel::linkActivated, this, &Tframe_project::UseStandardDefaultFont);
    connect(lDefineTocFont, &QLabel::linkActivated, this, &Tframe_project::DefineTocFont);
    connect(lDefaultTocFont, &QLabel::linkActivated, this, &Tframe_project::UseStandardTocFont);
    connect(lDefineVars, &QLabel::linkActivated, this, &Tframe_project::DefineVariables);
    return page;
}

// Row 0 holds the heading; row 1 the area picker and the levels box; row 2 the area property pages
// under them. The sample spans rows 1 and 2 in column 2, the only column that stretches.
QWidget *Tframe_project::CreateHtmlPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pHTML"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setSpacing(12);
    grid->addWidget(Heading(QStringLiteral("HTML properties"), page), 0, 0, 1, 3);

    auto *areas = new QGroupBox(QStringLiteral("Modify properties for..."), page);
    auto *areasColumn = new QVBoxLayout(areas);
    pbPreview = new TPageAreasBox(areas);
    pbPreview->setObjectName(QStringLiteral("pbPreview"));
    // Fixed at its size hint, so the grid neither stretches nor squeezes the area picker.
    pbPreview->setFixedSize(pbPreview->sizeHint());
    areasColumn->addWidget(pbPreview, 0, Qt::AlignHCenter);
    grid->addWidget(areas, 1, 0);
    grid->addWidget(CreateLevelsBox(), 1, 1);
    grid->addWidget(CreateAreaPages(), 2, 0, 1, 2);

    auto *sample = new QGroupBox(QStringLiteral("Sample page"), page);
    auto *sampleColumn = new QVBoxLayout(sample);
    reSamplePage = new TRichEdit(sample);
    reSamplePage->setObjectName(QStringLiteral("reSamplePage"));
    reSamplePage->setReadOnly(true);
    reSamplePage->setTextInteractionFlags(Qt::NoTextInteraction);
    reSamplePage->setContextMenuPolicy(Qt::NoContextMenu);
    reSamplePage->setMinimumWidth(260);
    sampleColumn->addWidget(reSamplePage);
    grid->addWidget(sample, 1, 2, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);

    // Clicking an area of the picker turns pcAreas to that area's page.
    connect(pbPreview, &TPageAreasBox::AreaSelected, this, &Tframe_project::SelectArea);
    return page;
}

// The first toolbar toggles the second. The second holds the level-number spin, ranging 1 to 255,
// and the action that adds that level.
QWidget *Tframe_project::CreateLevelsBox()
{
    auto *box = new QGroupBox(QStringLiteral("Define levels"));
    auto *column = new QVBoxLayout(box);

    auto *commands = new QToolBar(box);
    commands->setObjectName(QStringLiteral("tbLevels"));
    commands->setIconSize(QSize(16, 16));
    commands->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actnShowAddLevel = commands->addAction(ProjectImage(TProjectImage::AddLevel),
                                           QStringLiteral("Add custom level"));
    actnShowAddLevel->setObjectName(QStringLiteral("actnShowAddLevel"));
    actnShowAddLevel->setCheckable(true);
    actnRemoveLevel = commands->addAction(ProjectImage(TProjectImage::RemoveLevel),
                                          QStringLiteral("Remove selected level"));
    actnRemoveLevel->setObjectName(QStringLiteral("actnRemoveLevel"));
    column->addWidget(commands);

    tbAddLevel = new QToolBar(box);
    tbAddLevel->setObjectName(QStringLiteral("tbAddLevel"));
    tbAddLevel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbAddLevel->addWidget(new QLabel(QStringLiteral("Level Number: "), tbAddLevel));
    seLevel = new QSpinBox(tbAddLevel);
    seLevel->setObjectName(QStringLiteral("seLevel"));
    seLevel->setRange(1, 255);
    tbAddLevel->addWidget(seLevel);
    actnAddLevel = tbAddLevel->addAction(ProjectImage(TProjectImage::AddLevel),
                                         QStringLiteral("Add custom level"));
    actnAddLevel->setObjectName(QStringLiteral("actnAddLevel"));
    tbAddLevel->hide();
    column->addWidget(tbAddLevel);

    lbLevels = new QListWidget(box);
    lbLevels->setObjectName(QStringLiteral("lbLevels"));
    lbLevels->setItemDelegate(new TLevelBadgeDelegate(lbLevels));
    lbLevels->setMinimumHeight(150);
    column->addWidget(lbLevels, 1);

    // Checking the first "Add custom level" only shows the add strip; the add itself is
    // actnAddLevel.
    connect(actnShowAddLevel, &QAction::toggled, tbAddLevel, &QWidget::setVisible);
    connect(actnAddLevel, &QAction::triggered, this, &Tframe_project::AddCustomLevel);
    connect(actnRemoveLevel, &QAction::triggered, this, &Tframe_project::RemoveSelectedLevel);
    // Changing rows stores the old level's controls before the new level shows.
    connect(lbLevels, &QListWidget::currentRowChanged, this, &Tframe_project::LevelRowChanged);
    // There is no current row yet, so removal starts disabled.
    UpdateLevelCommands();
    return box;
}

// Each colour button opens the host's colour dialog over the top-level window. A change marks the
// project modified and redraws the sample.
TColorButton *Tframe_project::NewColorButton(const char *name)
{
    auto *combo = new TColorButton(QStringLiteral("Default"), [this](const QColor &initial) {
        return m_host.UserDialogs().ChooseColor(window(), initial);
    });
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(140);
    connect(combo, &TColorButton::ColorChanged, this, [this] {
        Modified();
        AreaControlChanged();
    });
    return combo;
}

// Three pages in fixed order, Header 0, Content 1 and Footer 2, matching the indices in
// SelectArea. Content has no font button and no show box.
QWidget *Tframe_project::CreateAreaPages()
{
    pcAreas = new QStackedWidget;
    pcAreas->setObjectName(QStringLiteral("pcAreas"));
    const auto areaPage = [this](const QString &title, TColorButton *color, QPushButton *font,
                                 QCheckBox *show) {
        auto *page = new QGroupBox(title);
        auto *form = new QGridLayout(page);
        form->addWidget(new QLabel(QStringLiteral("Background color:"), page), 0, 0);
        form->addWidget(color, 0, 1);
        if (font)
            form->addWidget(font, 0, 2);
        if (show)
            form->addWidget(show, 1, 0, 1, 3);
        // Spare width and height go to an empty column and row, keeping the controls at the top
        // left.
        form->setColumnStretch(3, 1);
        form->setRowStretch(2, 1);
        pcAreas->addWidget(page);
    };
    const auto fontButton = [this](const char *name) {
        auto *button = new QPushButton(QStringLiteral("Text font ..."));
        button->setObjectName(QLatin1String(name));
        button->setIcon(ProjectImage(TProjectImage::Font));
        return button;
    };
    const auto showBox = [this](const QString &caption, const char *name) {
        auto *box = new QCheckBox(caption);
        box->setObjectName(QLatin1String(name));
        // A show box only redraws the sample; its value reaches the level at the next StoreLevel.
        connect(box, &QCheckBox::toggled, this, &Tframe_project::AreaControlChanged);
        return box;
    };
    cbHeaderColor = NewColorButton("cbHeaderColor");
    // Each combo's Default entry is given the automatic colour it stands for, the same value
    // ShowColor and ReadColor map to and from invalid.
    cbHeaderColor->SetDefaultColor(ColorToQColor(AutomaticHeaderColor));
    bHeaderFont = fontButton("bHeaderFont");
    cbShowHeader = showBox(QStringLiteral("Show Header"), "cbShowHeader");
    cbContentColor = NewColorButton("cbContentColor");
    cbContentColor->SetDefaultColor(ColorToQColor(AutomaticContentColor));
    cbFooterColor = NewColorButton("cbFooterColor");
    cbFooterColor->SetDefaultColor(ColorToQColor(AutomaticFooterColor));
    bFooterFont = fontButton("bFooterFont");
    cbShowFooter = showBox(QStringLiteral("Show Footer"), "cbShowFooter");
    areaPage(QStringLiteral("Header"), cbHeaderColor, bHeaderFont, cbShowHeader);
    areaPage(QStringLiteral("Content"), cbContentColor, nullptr, nullptr);
    areaPage(QStringLiteral("Footer"), cbFooterColor, bFooterFont, cbShowFooter);
    connect(bHeaderFont, &QPushButton::clicked, this, &Tframe_project::DefineHeaderFont);
    connect(bFooterFont, &QPushButton::clicked, this, &Tframe_project::DefineFooterFont);
    return pcAreas;
}

// --- Loading and committing --------------------------------------------------

void Tframe_project::LoadNode(TBaseNode *node, TTocTree *tree)
{
    // m_loading silences FieldChanged, TitleChanged and the sample redraws that the setText and
    // setChecked calls below trigger.
    m_loading = true;
    TBaseFrame::LoadNode(node, tree);
    // Any other node type leaves m_projectNode and m_level null, so commits and level edits do
    // nothing.
    m_projectNode = dynamic_cast<TProjectNode *>(node);
    m_level = nullptr;
    if (m_projectNode) {
        // The values as loaded. CommitChanges compares against these so that it writes only the
        // fields that changed.
        m_stored = {m_projectNode->Caption(), m_projectNode->Copyright(),
                    m_projectNode->DefaultTopicID(), m_projectNode->ContextNbAutoGen()};
        eTitle->setText(m_projectNode->Caption());
        eCopyright->setText(m_projectNode->Copyright());
        // Long texts show from their start.
        eTitle->setCursorPosition(0);
        eCopyright->setCursorPosition(0);
        cbAutoGenerate->setChecked(m_projectNode->ContextNbAutoGen());
        // The topic list is filled before the levels, because the sample drawn by SwitchToRow
        // reads the selected topic's title.
        FillTopicList();
        ShowFontDescriptions();
        ShowVariablesSummary();
        // A project file may come without the default level, which every
        // page falls back on: it gets one with the values pages had anyway.
        if (Levels() && Levels()->IndexOfLevel(-1) < 0)
            Levels()->Add(-1);
        FillLevels();
        // Shows the property page of whichever area the picker already has selected.
        SelectArea(pbPreview->SelectedArea());
        {
            // Blocked so that LevelRowChanged doesn't run. SwitchToRow is then called once,
            // directly, with row 0, the row RemoveSelectedLevel never deletes.
            const QSignalBlocker quiet(lbLevels);
            lbLevels->setCurrentRow(0);
        }
        SwitchToRow(0);
    }
    m_loading = false;
}

// Writes only the changed fields, then stores the edited level's controls. TitleChanged also calls
// this on every title edit.
void Tframe_project::CommitChanges()
{
    if (!m_projectNode)
        return;
    const TTopicNode *topic = SelectedTopic();
    // No selection, or a topic that has vanished, gives a null ID here.
    const TFieldValues shown = {eTitle->text(), eCopyright->text(), topic ? topic->ID() : QString(),
                                cbAutoGenerate->isChecked()};
    if (shown.caption != m_stored.caption)
        m_projectNode->SetCaption(shown.caption);
    if (shown.copyright != m_stored.copyright)
        m_projectNode->SetCopyright(shown.copyright);
    // A default topic no longer offered is forgotten.
    if (shown.defaultTopicID.compare(m_stored.defaultTopicID, Qt::CaseInsensitive) != 0)
        m_projectNode->SetDefaultTopicID(shown.defaultTopicID);
    if (shown.contextNbAutoGen != m_stored.contextNbAutoGen)
        m_projectNode->SetContextNbAutoGen(shown.contextNbAutoGen);
    // The written values become the new baseline, so a second commit with nothing changed writes
    // nothing.
    m_stored = shown;
    StoreLevel();
}

// Drops everything tied to the node; the controls keep their contents until the next LoadNode.
void Tframe_project::ReleaseNode()
{
    TBaseFrame::ReleaseNode();
    m_projectNode = nullptr;
    m_level = nullptr;
    m_topics.clear();
}

// Commits at once so the node holds the new caption, then asks the tree to repaint its first row.
void Tframe_project::TitleChanged()
{
    if (m_loading || !m_projectNode)
        return;
    Modified();
    CommitChanges();
    if (Tree())
        Tree()->NotifyRowChanged(Tree()->FirstRow());
}

void Tframe_project::FieldChanged()
{
    if (!m_loading && m_projectNode)
        Modified();
}

// --- General page ------------------------------------------------------------

void Tframe_project::ShowGeneralPage()
{
    // Leaving for the General page writes the level controls back into m_level.
    StoreLevel();
    bGeneral->setChecked(true);
    m_pages->setCurrentIndex(0);
}

void Tframe_project::ShowHtmlPage()
{
    bHTML->setChecked(true);
    m_pages->setCurrentIndex(1);
}

// Lists only topics with text, by topic ID sorted without case. m_topics keeps each (topic ID,
// node ID) pair at the same index as its combo row. The default topic is matched by node ID
// without case; no match leaves index -1, no selection.
void Tframe_project::FillTopicList()
{
    m_topics.clear();
    if (Tree())
        Tree()->IterateSubtree(nullptr, [this](TTocRow &row) {
            if (auto *topic = dynamic_cast<TTopicNode *>(row.Node());
                topic && topic->TopicWithText())
                m_topics.emplace_back(topic->TopicID(), topic->ID());
            return false;
        });
    std::stable_sort(m_topics.begin(), m_topics.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    // Blocked so that filling fires no currentIndexChanged.
    const QSignalBlocker quiet(cbTopicList);
    cbTopicList->clear();
    int selected = -1;
    for (const auto &[topicID, nodeID] : m_topics) {
        if (nodeID.compare(m_projectNode->DefaultTopicID(), Qt::CaseInsensitive) == 0)
            selected = cbTopicList->count();
        cbTopicList->addItem(topicID);
    }
    cbTopicList->setCurrentIndex(selected);
}

// Null when nothing is selected, when the index is outside m_topics, when there is no project, or
// when the ID no longer finds a topic.
TTopicNode *Tframe_project::SelectedTopic() const
{
    const int index = cbTopicList->currentIndex();
    if (index < 0 || index >= int(m_topics.size()) || !m_host.Project())
        return nullptr;
    // By ID: the topic may have gone since the list was filled.
    return dynamic_cast<TTopicNode *>(m_host.Project()->FindNodeByID(m_topics[index].second));
}

void Tframe_project::ShowFontDescriptions()
{
    if (const TProject *project = m_host.Project()) {
        ShowFont(eFont, project->DefaultFont());
        ShowFont(eTocFont, project->TocFont());
    }
}

void Tframe_project::ShowVariablesSummary()
{
    // Each variable adds one to either the system or the user count, through a reference chosen
    // per item.
    int system = 0, user = 0;
    if (const TFVTVariables *variables = m_projectNode ? m_projectNode->Variables() : nullptr)
        for (int i = 0; i < variables->Count(); ++i)
            ++(variables->Items(i)->IsSystem() ? system : user);
    eVars->setText(QStringLiteral("%1 System Variables; %2 User Variables").arg(system).arg(user));
    eVars->setCursorPosition(0);
}

// Edits Font in place only when the dialog is accepted; otherwise it returns false and leaves Font
// as it was.
bool Tframe_project::ChooseFont(TFVTFont &font)
{
    TFontDialog dialog(TFontDialog::fdkProjectFont, m_host.UserDialogs(), window());
    dialog.Load(font);
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted)
        return false;
    dialog.Apply(font);
    return true;
}

// Builds a font from the normal-text style: size and attributes from its QFont, and the first
// listed family if there is one, otherwise the name SetFromQFont gave.
TFVTFont Tframe_project::NormalTextFont()
{
    TFVTFont font;
    const QTextCharFormat normal = TextStyle(tsNormalText).Format;
    font.SetFromQFont(normal.font());
    font.SetName(normal.fontFamilies().toStringList().value(0, font.Name()));
    // The style's colour is the system's text colour.
    font.SetColor(clWindowText);
    return font;
}

void Tframe_project::DefineDefaultFont()
{
    if (!m_host.Project())
        return;
    TFVTFont font = m_host.Project()->DefaultFont();
    if (ChooseFont(font))
        ApplyDefaultFont(font);
}

void Tframe_project::UseStandardDefaultFont()
{
    ApplyDefaultFont(NormalTextFont());
}

// Stores the font in the project, then applies it through a search engine over a scratch document
// and the tree, showing progress meanwhile. The sample is redrawn at the end.
void Tframe_project::ApplyDefaultFont(const TFVTFont &font)
{
    TProject *project = m_host.Project();
    if (!project || !Tree())
        return;
    project->DefaultFont() = font;
    ShowFontDescriptions();
    pUpdating->show();
    // A range of 0..1 at value 0 shows an empty bar until the first progress callback sets the
    // real total.
    pbUpdating->setRange(0, 1);
    pbUpdating->setValue(0);
    // The window repaints while the run goes on, but takes no input: nothing
    // may change the tree under it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QTextDocument scratch;
    TSearchObject engine(scratch, {}, false, *Tree(), {}, {});
    // Each callback resizes the bar to the reported total (position 30 of 120 shows a quarter) and
    // processes events so the bar paints.
    engine.SetOnProgress([this](TSearchObject &, int position, int, int total) {
        pbUpdating->setMaximum(total);
        pbUpdating->setValue(position);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    engine.ApplyDefaultFont(font);
    pUpdating->hide();
    Modified();
    ShowSamplePage();
}

void Tframe_project::DefineTocFont()
{
    if (!m_host.Project())
        return;
    TFVTFont font = m_host.Project()->TocFont();
    if (ChooseFont(font))
        ApplyTocFont(font);
}

// The normal-text font renamed to Arial at size 8, with its colour kept.
void Tframe_project::UseStandardTocFont()
{
    TFVTFont font = NormalTextFont();
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(8);
    ApplyTocFont(font);
}

// Unlike ApplyDefaultFont there is no run over the topics; the project applies the tree font
// itself.
void Tframe_project::ApplyTocFont(const TFVTFont &font)
{
    TProject *project = m_host.Project();
    if (!project)
        return;
    project->TocFont() = font;
    project->ApplyTreeFont();
    ShowFontDescriptions();
    Modified();
}

// The dialog edits the node's variables directly, so only the summary needs refreshing after it
// closes.
void Tframe_project::DefineVariables()
{
    if (!m_projectNode)
        return;
    Tform_variables dialog(m_host, window());
    dialog.Execute(m_projectNode);
    ShowVariablesSummary();
}

// --- HTML page: levels ---------------------------------------------------------

THTMLProperties *Tframe_project::Levels() const
{
    return m_projectNode ? m_projectNode->HTMLProperties() : nullptr;
}

// Blocked so that clearing and adding rows fires no LevelRowChanged. Each row keeps its level
// number under LevelRole.
void Tframe_project::FillLevels()
{
    const QSignalBlocker quiet(lbLevels);
    lbLevels->clear();
    if (THTMLProperties *levels = Levels())
        for (int i = 0; i < levels->Count(); ++i) {
            auto *item = new QListWidgetItem(levels->Items(i)->LevelName(), lbLevels);
            item->setData(LevelRole, levels->Items(i)->Level());
        }
}

void Tframe_project::LevelRowChanged()
{
    // Order matters: the level being left is stored before m_level moves, or its edits would be
    // lost.
    StoreLevel();
    SwitchToRow(lbLevels->currentRow());
}

void Tframe_project::SwitchToRow(int row)
{
    // No current row (-1) falls back to item 0.
    m_level = Levels() ? Levels()->Items(row < 0 ? 0 : row) : nullptr;
    ShowLevel();
    UpdateLevelCommands();
}

// Adds the spin's level unless it exists already, in which case Add returns false and the list is
// kept. Either way that level's row becomes current and the project is marked modified.
void Tframe_project::AddCustomLevel()
{
    THTMLProperties *levels = Levels();
    if (!levels)
        return;
    StoreLevel();
    const int level = seLevel->value();
    if (levels->Add(level))
        FillLevels();
    const int row = levels->IndexOfLevel(level);
    {
        const QSignalBlocker quiet(lbLevels);
        lbLevels->setCurrentRow(row);
    }
    SwitchToRow(row);
    Modified();
}

void Tframe_project::RemoveSelectedLevel()
{
    THTMLProperties *levels = Levels();
    const int row = lbLevels->currentRow();
    // Row 0 is never removed, and -1 (no row) is refused too.
    if (!levels || row <= 0)
        return;
    // Cleared before Delete so that m_level never points at a removed entry.
    m_level = nullptr;
    levels->Delete(row);
    {
        const QSignalBlocker quiet(lbLevels);
        // Deleting the same row from both keeps list rows and property indices aligned.
        delete lbLevels->takeItem(row);
        lbLevels->setCurrentRow(0);
    }
    SwitchToRow(0);
    Modified();
}

void Tframe_project::UpdateLevelCommands()
{
    actnRemoveLevel->setEnabled(lbLevels->currentRow() > 0);
}

// --- HTML page: the edited level ----------------------------------------------

void Tframe_project::ShowLevel()
{
    {
        // The check boxes are blocked while resetting so toggled doesn't redraw the sample per
        // change; the single ShowSamplePage below draws it. Without a level everything resets to
        // shown and Default, and the area pages are disabled.
        const QSignalBlocker header(cbShowHeader), footer(cbShowFooter);
        cbShowHeader->setChecked(true);
        cbShowFooter->setChecked(true);
        cbHeaderColor->SetColor(QColor());
        cbContentColor->SetColor(QColor());
        cbFooterColor->SetColor(QColor());
        if (m_level) {
            cbShowHeader->setChecked(m_level->ShowHeader());
            ShowColor(cbHeaderColor, m_level->HeaderBackColor(), AutomaticHeaderColor);
            ShowColor(cbContentColor, m_level->BackgroundColor(), AutomaticContentColor);
            cbShowFooter->setChecked(m_level->ShowFooter());
            ShowColor(cbFooterColor, m_level->FooterBackColor(), AutomaticFooterColor);
        }
    }
    const bool editable = m_level != nullptr;
    pcAreas->setEnabled(editable);
    ShowSamplePage();
}

// The one place controls become level values. It saves into m_level and also builds the sample's
// copy.
void Tframe_project::StoreControlsInto(THTMLProperty &level) const
{
    level.SetShowHeader(cbShowHeader->isChecked());
    level.SetHeaderBackColor(ReadColor(cbHeaderColor, AutomaticHeaderColor));
    level.SetBackgroundColor(ReadColor(cbContentColor, AutomaticContentColor));
    level.SetShowFooter(cbShowFooter->isChecked());
    level.SetFooterBackColor(ReadColor(cbFooterColor, AutomaticFooterColor));
}

void Tframe_project::StoreLevel()
{
    if (m_level)
        StoreControlsInto(*m_level);
}

void Tframe_project::DefineHeaderFont()
{
    // The font dialog edits the level's header font in place, without going through StoreLevel.
    if (m_level && ChooseFont(m_level->HeaderFont())) {
        Modified();
        ShowSamplePage();
    }
}

void Tframe_project::DefineFooterFont()
{
    if (m_level && ChooseFont(m_level->FooterFont())) {
        Modified();
        ShowSamplePage();
    }
}

void Tframe_project::SelectArea(TPageArea area)
{
    // None leaves the current page as it is.
    switch (area) {
    case TPageArea::Header:
        pcAreas->setCurrentIndex(0);
        break;
    case TPageArea::Content:
        pcAreas->setCurrentIndex(1);
        break;
    case TPageArea::Footer:
        pcAreas->setCurrentIndex(2);
        break;
    case TPageArea::None:
        break;
    }
}

void Tframe_project::AreaControlChanged()
{
    ShowSamplePage();
}

void Tframe_project::ShowSamplePage()
{
    // A new document each time: one the view made is freed when replaced.
    auto *page = new QTextDocument(reSamplePage);
    const TProject *project = m_host.Project();
    if (m_projectNode && project) {
        // The sample uses a copy: the edited level, or a fresh level -1 when none is chosen,
        // overwritten by the current controls. Edits not yet stored show without touching m_level.
        THTMLProperty shown = m_level ? *m_level : THTMLProperty(nullptr, -1);
        StoreControlsInto(shown);
        const TTopicNode *topic = SelectedTopic();
        QTextCursor(page).insertText(SampleText);
        FrameTopicPage(*page, shown, topic ? topic->TopicTitle() : SampleTitle, eCopyright->text(),
                       project->DefaultFont());
    }
    // Without a project node the document stays empty.
    reSamplePage->setDocument(page);
}

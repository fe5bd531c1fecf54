/*
 * Builds and runs the dialog that creates or edits a hyperlink's target string and its displayed
 * text. Run makes the dialog, Prepare resets every page and then reads the old target into the
 * matching page, and after a modal run the caller reads the target and text back. The kind buttons
 * on the left and the pages of the stacked widget share one index, the TKind, which SelectKind
 * keeps in step. The topic page shows the project's tree through a model and lists the selected
 * topic's anchors in a menu, whose entries sit in m_anchorEntries with m_chosenAnchor as the
 * chosen index. OK turns the current page into a target through BuildTarget, and an empty or
 * invalid field keeps the dialog open with a balloon.
 */
#include "editors/f_hyperlink.h"

#include "content/u_commatext.h"
#include "content/u_docstream.h"
#include "content/u_rvutils.h"
#include "content/u_targets.h"
#include "editors/f_linkcolors.h"
#include "editors/u_editorhost.h"
#include "editors/u_linkimages.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "shell/u_dialogs.h"
#include "shell/u_heading.h"
#include "shell/u_images.h"
#include "shell/u_tocmodel.h"
#include "util/u_error.h"
#include "util/u_utils.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How long, in milliseconds, the balloon that Refuse shows next to a refused field stays up.
constexpr int BalloonMilliseconds = 5000;
// The smallest size the constructor fixes the dialog at, used where the size hint is smaller.
constexpr QSize ClientSize(550, 388);
// Sizes of the kind buttons on the left and of the icons on the kind and navigation buttons.
constexpr int KindButtonWidth = 112;
constexpr int KindIconSize = 32;
constexpr int NavigationIconSize = 24;
// The Sibling boxes stand under their option's caption.
constexpr int SiblingIndent = 48;

// NoAnchor is entry 0 when the topic has anchors. NoAnchors is the only entry, disabled, when it
// has none.
const QString NoAnchor = QStringLiteral("None");
const QString NoAnchors = QStringLiteral("No anchors in this topic");
// Shown in the text field when an existing link has no text of its own.
const QString PictureText = QStringLiteral("Picture HyperLink");
// Compared with the first comma field of a target whose kind ReadTarget does not recognise.
const QString KindNavigation = QStringLiteral("Navigation");

// KindButtons is indexed by the TKind values lkTopic to lkFile. Its order must match the order in
// which the constructor adds the pages, because SelectKind uses one kind as both the button index
// and the page index.
struct TKindButton
{
    const char *caption;
    TLinkImage image;
};
const TKindButton KindButtons[] = {
    {"Internal &Topic", TLinkImage::TopicKind},
    {"&Navigation", TLinkImage::NavigationKind},
    {"&Internet / E-mail", TLinkImage::InternetKind},
    {"&File", TLinkImage::FileKind},
};

// NavigationOptions is indexed by the nm values nmDefault to nmNext. The mode column maps a radio
// index to a TNavigation: ReadTarget looks it up one way and BuildTarget the other.
struct TNavigationOption
{
    const char *caption;
    TLinkImage image;
    TNavigation mode;
};
const TNavigationOption NavigationOptions[] = {
    {"Default topic", TLinkImage::DefaultTopic, TNavigation::Default},
    {"First topic", TLinkImage::FirstTopic, TNavigation::First},
    {"Last topic", TLinkImage::LastTopic, TNavigation::Last},
    {"Parent topic", TLinkImage::ParentTopic, TNavigation::Parent},
    {"Previous topic", TLinkImage::PreviousTopic, TNavigation::Previous},
    {"Next topic", TLinkImage::NextTopic, TNavigation::Next},
};

// A caption shown on a button or menu entry as it is, "&" included.
QString Literally(const QString &caption)
{
    // Qt takes "&" as a mnemonic marker, so each one is doubled to be shown as written, e.g. "A&B"
    // becomes "A&&B".
    QString shown = caption;
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Sorted without regard to case (names differing in case alone in their
// own order), each name once.
QStringList SortedNames(QStringList names)
{
    // Names are ordered case-insensitively, and ties are broken case-sensitively, so identical
    // names always end up adjacent. e.g. {"b","B","a","b"} sorts to "a","B","b","b".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    // unique drops only adjacent exact duplicates, which the tie-break guarantees. The example
    // becomes "a","B","b", so names differing only in case both stay.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The layout of a column of the dialog, which starts with Heading in bold.
QVBoxLayout *HeadedLayout(QWidget *column, const QString &heading)
{
    // Zero margins, so the column adds no border inside the dialog's own layout.
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BoldHeading(heading, column));
    return layout;
}

} // namespace

// Lays out the kind column on the left. On the right come the text field, the four pages in TKind
// order, and the button row.
Tform_hyperlink::Tform_hyperlink(TEditorHost &host, THyperlinkLook &look, QWidget *parent)
    : QDialog(parent), m_host(host), m_look(look)
{
    setWindowTitle(QStringLiteral("Insert Hyperlink..."));
    setObjectName(QStringLiteral("form_hyperlink"));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(CreateKindColumn());

    auto *right = new QVBoxLayout;
    auto *textLabel = new QLabel(QStringLiteral("Displayed text"), this);
    eText = new QLineEdit(this);
    textLabel->setBuddy(eText);
    right->addWidget(textLabel);
    right->addWidget(eText);
    // The page indexes must equal the TKind values, since SelectKind passes the kind straight to
    // setCurrentIndex.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(CreateTopicPage());
    m_pages->addWidget(CreateNavigationPage());
    m_pages->addWidget(CreateInternetPage());
    m_pages->addWidget(CreateFilePage());
    right->addWidget(m_pages, 1);
    right->addLayout(CreateButtonRow());
    layout->addLayout(right, 1);

    // A dialog border: the size is fixed, at least the size it was drawn at.
    setFixedSize(sizeHint().expandedTo(ClientSize));
}

Tform_hyperlink::~Tform_hyperlink()
{
    // The model watches the project's tree; the view must let go of it first.
    vstTopics->setModel(nullptr);
    // The model is created without a parent, so the dialog deletes it. It stays null when there
    // was no project, and deleting null does nothing.
    delete m_topics;
}

QWidget *Tform_hyperlink::CreateKindColumn()
{
    auto *column = new QWidget(this);
    QVBoxLayout *layout = HeadedLayout(column, QStringLiteral("Link to..."));
    // The group is exclusive, and each button's id is its kind, so checkedId in Kind() gives the
    // current kind.
    m_kinds = new QButtonGroup(this);
    for (int kind = lkTopic; kind <= lkFile; ++kind) {
        auto *button = new QToolButton(column);
        button->setText(QString::fromLatin1(KindButtons[kind].caption));
        button->setIcon(LinkImage(KindButtons[kind].image));
        button->setIconSize(QSize(KindIconSize, KindIconSize));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setFixedWidth(KindButtonWidth);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        m_kinds->addButton(button, kind);
        layout->addWidget(button);
        bKinds[kind] = button;
    }
    layout->addStretch(1);
    // idClicked fires only on a user's click, so SelectKind called from code never moves the
    // focus. A click both switches the page and focuses the page's field.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int kind) {
        SelectKind(TKind(kind));
        FocusKindField();
    });
    return column;
}

QWidget *Tform_hyperlink::CreateTopicPage()
{
    auto *page = new QWidget(this);
    QVBoxLayout *layout = HeadedLayout(page, QStringLiteral("Internal Topic"));
    // Without a project no model is set and m_topics stays null, which is why every topic method
    // checks m_topics first.
    vstTopics = new QTreeView(page);
    vstTopics->setObjectName(QStringLiteral("vstTopics"));
    vstTopics->setHeaderHidden(true);
    vstTopics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vstTopics->setSelectionMode(QAbstractItemView::SingleSelection);
    vstTopics->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Rows of one height let a tree of thousands of rows open and scroll at once.
    vstTopics->setUniformRowHeights(true);
    // The dialog shows the rows of the project's own tree, through a model of
    // its own: no node is copied, and none belongs to the dialog.
    if (TProject *project = m_host.Project()) {
        m_topics = new TTocItemModel(project->Tree());
        // The model asks the view whether a row is expanded, because the expansion state lives
        // only in the view.
        m_topics->SetExpandedQuery(
            [this](const QModelIndex &index) { return vstTopics->isExpanded(index); });
        vstTopics->setModel(m_topics);
        vstTopics->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Each change of selection rebuilds the anchor menu for the newly selected topic.
        connect(vstTopics->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &Tform_hyperlink::ListAnchors);
    }
    layout->addWidget(vstTopics, 1);

    auto *anchorRow = new QHBoxLayout;
    auto *anchorLabel = new QLabel(QStringLiteral("Anchor"), page);
    // The menu holds one action per entry of m_anchorEntries. InstantPopup opens it on a plain
    // click.
    m_anchorMenu = new QMenu(page);
    bAnchors = new QToolButton(page);
    bAnchors->setMenu(m_anchorMenu);
    bAnchors->setPopupMode(QToolButton::InstantPopup);
    bAnchors->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bAnchors->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    anchorLabel->setBuddy(bAnchors);
    anchorRow->addWidget(anchorLabel);
    anchorRow->addWidget(bAnchors, 1);
    layout->addLayout(anchorRow);
    return page;
}

QWidget *Tform_hyperlink::CreateNavigationPage()
{
    auto *page = new QWidget(this);
    QVBoxLayout *layout = HeadedLayout(page, QStringLiteral("Navigation"));
    // Each radio's id in the group is its mode index. Only Previous and Next get a Sibling box,
    // stored in cbPreviousSibling and cbNextSibling.
    m_navigation = new QButtonGroup(page);
    for (int mode = nmDefault; mode <= nmNext; ++mode) {
        // The radio button's picture and caption both select it.
        auto *radio = new QRadioButton(QString::fromLatin1(NavigationOptions[mode].caption), page);
        radio->setIcon(LinkImage(NavigationOptions[mode].image));
        radio->setIconSize(QSize(NavigationIconSize, NavigationIconSize));
        m_navigation->addButton(radio, mode);
        layout->addWidget(radio);
        rbNavigation[mode] = radio;
        if (mode == nmPrevious || mode == nmNext) {
            auto *sibling = new QCheckBox(QStringLiteral("Sibling"), page);
            auto *indented = new QHBoxLayout;
            indented->addSpacing(SiblingIndent);
            indented->addWidget(sibling);
            layout->addLayout(indented);
            (mode == nmPrevious ? cbPreviousSibling : cbNextSibling) = sibling;
        }
    }
    layout->addStretch(1);
    rbNavigation[nmDefault]->setChecked(true);
    connect(m_navigation, &QButtonGroup::idToggled, this,
            &Tform_hyperlink::EnableNavigationSiblings);
    EnableNavigationSiblings();
    return page;
}

QWidget *Tform_hyperlink::CreateInternetPage()
{
    auto *page = new QWidget(this);
    // Column 0 has a minimum width of 20 and is used only by the radios, which span three columns,
    // so the fields in columns 1 and 2 are indented under them.
    auto *layout = new QGridLayout;
    HeadedLayout(page, QStringLiteral("Internet / E-mail"))->addLayout(layout, 1);
    layout->setColumnMinimumWidth(0, 20);
    rbInternet = new QRadioButton(QStringLiteral("Internet link :"), page);
    eURL = new QLineEdit(page);
    eURL->setPlaceholderText(QStringLiteral("https://"));
    cbNewWindow = new QCheckBox(QStringLiteral("Open link in new window"), page);
    rbEmail = new QRadioButton(QStringLiteral("E-mail address :"), page);
    eEmail = new QLineEdit(page);
    lSubject = new QLabel(QStringLiteral("Subject :"), page);
    eSubject = new QLineEdit(page);
    lSubject->setBuddy(eSubject);
    layout->addWidget(rbInternet, 0, 0, 1, 3);
    layout->addWidget(eURL, 1, 1, 1, 2);
    layout->addWidget(cbNewWindow, 2, 1, 1, 2);
    layout->setRowMinimumHeight(3, 12);
    layout->addWidget(rbEmail, 4, 0, 1, 3);
    layout->addWidget(eEmail, 5, 1, 1, 2);
    layout->addWidget(lSubject, 6, 1);
    layout->addWidget(eSubject, 6, 2);
    layout->setRowStretch(7, 1);
    rbInternet->setChecked(true);
    // The two radios share a parent and are auto-exclusive, so rbInternet toggles whenever either
    // changes and one connection covers both.
    connect(rbInternet, &QRadioButton::toggled, this, &Tform_hyperlink::EnableAddressFields);
    for (QRadioButton *radio : {rbInternet, rbEmail})
        connect(radio, &QRadioButton::clicked, this, &Tform_hyperlink::FocusKindField);
    EnableAddressFields();
    return page;
}

QWidget *Tform_hyperlink::CreateFilePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout;
    HeadedLayout(page, QStringLiteral("File"))->addLayout(layout, 1);
    auto *pathLabel = new QLabel(QStringLiteral("File Path :"), page);
    eFilePath = new QLineEdit(page);
    pathLabel->setBuddy(eFilePath);
    bBrowse = new QPushButton(QStringLiteral("Browse..."), page);
    // Not auto-default, so Enter still presses OK, the only default button, even while Browse has
    // the focus.
    bBrowse->setAutoDefault(false);
    cbRelative = new QCheckBox(QStringLiteral("Relative path"), page);
    layout->addWidget(pathLabel, 0, 0, 1, 2);
    layout->addWidget(eFilePath, 1, 0);
    layout->addWidget(bBrowse, 1, 1);
    layout->addWidget(cbRelative, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    connect(bBrowse, &QPushButton::clicked, this, &Tform_hyperlink::bBrowseClick);
    return page;
}

QLayout *Tform_hyperlink::CreateButtonRow()
{
    auto *row = new QHBoxLayout;
    bHelp = new QToolButton(this);
    bHelp->setIcon(CommandImage(TCommandImage::Help));
    bHelp->setToolTip(QStringLiteral("Show help..."));
    bHelp->setAutoRaise(true);
    // Every push button of the row is made non-auto-default, for the same reason as Browse.
    const auto button = [this](const QString &caption) {
        auto *push = new QPushButton(caption, this);
        push->setAutoDefault(false);
        return push;
    };
    bClearLink = button(QStringLiteral("Clear link"));
    bColors = button(QStringLiteral("C&olors ..."));
    bOK = button(QStringLiteral("&OK"));
    bOK->setDefault(true);
    bCancel = button(QStringLiteral("&Cancel"));
    row->addWidget(bHelp);
    row->addStretch(1);
    for (QPushButton *push : {bClearLink, bColors, bOK, bCancel})
        row->addWidget(push);
    connect(bHelp, &QToolButton::clicked, this, &Tform_hyperlink::bHelpClick);
    connect(bClearLink, &QPushButton::clicked, this, &Tform_hyperlink::bClearLinkClick);
    connect(bColors, &QPushButton::clicked, this, &Tform_hyperlink::bColorsClick);
    connect(bOK, &QPushButton::clicked, this, &Tform_hyperlink::bOKClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    return row;
}

// Returns false and leaves target and text untouched when the dialog is not accepted. Otherwise it
// overwrites both with what the dialog ends with.
bool Tform_hyperlink::Run(TEditorHost &host, THyperlinkLook &look, QWidget *parent, bool insertNew,
                          QString &target, QString &text)
{
    Tform_hyperlink dialog(host, look, parent);
    dialog.Prepare(insertNew, target, text);
    if (host.UserDialogs().RunModal(dialog) != QDialog::Accepted)
        return false;
    target = dialog.Target();
    text = dialog.Text();
    return true;
}

// Resets the kind, the Internet radio and the anchor menu before reading the target, so a target
// that cannot be read shows these defaults.
void Tform_hyperlink::Prepare(bool insertNew, const QString &target, const QString &text)
{
    m_insertNew = insertNew;
    m_target = target;
    m_text = text;
    SelectKind(lkTopic);
    rbInternet->setChecked(true);
    SetAnchorEntries({});
    if (m_topics) {
        vstTopics->clearSelection();
        // Collapses the tree, then opens only the first top-level row.
        vstTopics->collapseAll();
        // The project's row opens on its topics.
        vstTopics->expand(m_topics->index(0, 0));
    }
    // The text can be typed only for a new link. An existing link shows its text, or PictureText
    // when that is empty.
    eText->setEnabled(insertNew);
    eText->setText(insertNew ? QString() : text.isEmpty() ? PictureText : text);
    // Clear link is offered only when there is a link to clear.
    bClearLink->setEnabled(!target.isEmpty());
    if (!target.isEmpty())
        ReadTarget(target);
    if (insertNew)
        eText->setFocus();
}

void Tform_hyperlink::ReadTarget(const QString &target)
{
    const QStringList fields = ReadCommaText(target);
    // A target with fewer than two comma fields is ignored, and the dialog keeps the defaults from
    // Prepare.
    if (fields.size() < 2)
        return;
    const TLinkTarget link = ::ReadTarget(target);
    switch (link.Kind) {
    case TLinkKind::TopicLink: {
        SelectKind(lkTopic);
        if (!m_topics)
            break;
        vstTopics->collapseAll();
        // Looks for the row whose node's ID matches the link's topic, ignoring case. Its result is
        // null-checked, and a null row makes SelectRow clear the selection.
        TTocRow *row = m_topics->Tree().IterateSubtree(nullptr, [&](TTocRow &candidate) {
            return candidate.Node() &&
                   candidate.Node()->ID().compare(link.TopicID, Qt::CaseInsensitive) == 0;
        });
        SelectRow(row);
        if (row)
            vstTopics->setFocus();
        // Entry 0 is None or NoAnchors, so "not found" (-1) and 0 both choose 0. e.g. entries
        // {"None","a","b"} with anchor "b" give 2. indexOf matches case.
        const qsizetype entry = link.HasAnchor ? m_anchorEntries.indexOf(link.Anchor) : -1;
        ChooseAnchor(entry > 0 ? int(entry) : 0);
        break;
    }
    case TLinkKind::Navigation:
        SelectKind(lkNavigation);
        // Checks the radio whose mode matches. The group's exclusivity unchecks the others.
        for (int mode = nmDefault; mode <= nmNext; ++mode)
            if (NavigationOptions[mode].mode == link.Navigation)
                rbNavigation[mode]->setChecked(true);
        if (link.Navigation == TNavigation::Previous)
            cbPreviousSibling->setChecked(link.Sibling);
        if (link.Navigation == TNavigation::Next)
            cbNextSibling->setChecked(link.Sibling);
        break;
    case TLinkKind::Internet:
        SelectKind(lkInternet);
        rbInternet->setChecked(true);
        eURL->setText(link.Address);
        cbNewWindow->setChecked(link.NewWindow);
        break;
    case TLinkKind::Email:
        SelectKind(lkInternet);
        rbEmail->setChecked(true);
        eEmail->setText(link.Address);
        eSubject->setText(link.Subject);
        break;
    case TLinkKind::FileLink:
        SelectKind(lkFile);
        eFilePath->setText(link.Address);
        cbRelative->setChecked(link.Relative);
        break;
    case TLinkKind::Unknown:
        // A navigation mode this program does not know still shows the
        // navigation page, with nothing new checked.
        if (fields[0] == KindNavigation)
            SelectKind(lkNavigation);
        break;
    }
}

Tform_hyperlink::TKind Tform_hyperlink::Kind() const
{
    // Gives -1 when no kind button is checked. Prepare always checks one through SelectKind.
    return TKind(m_kinds->checkedId());
}

void Tform_hyperlink::SelectKind(TKind kind)
{
    bKinds[kind]->setChecked(true);
    m_pages->setCurrentIndex(kind);
}

void Tform_hyperlink::FocusKindField()
{
    QWidget *field = nullptr;
    // Picks the field a user would fill first on the current page: the tree, the checked
    // navigation radio, whichever address field is enabled, or the path.
    switch (Kind()) {
    case lkTopic:
        field = vstTopics;
        break;
    case lkNavigation:
        field = m_navigation->checkedButton();
        break;
    case lkInternet:
        field = rbInternet->isChecked() ? eURL : eEmail;
        break;
    case lkFile:
        field = eFilePath;
        break;
    }
    if (field)
        field->setFocus();
}

// Prefers the current index when it is selected, and otherwise takes the first selected index.
// Returns null when there is no model or no selection.
TTocRow *Tform_hyperlink::SelectedRow() const
{
    if (!m_topics)
        return nullptr;
    const QItemSelectionModel *selection = vstTopics->selectionModel();
    const QModelIndex current = vstTopics->currentIndex();
    if (current.isValid() && selection->isSelected(current))
        return TTocItemModel::RowOf(current);
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? nullptr : TTocItemModel::RowOf(selected.first());
}

void Tform_hyperlink::SelectRow(TTocRow *row)
{
    if (!m_topics)
        return;
    // A null row, or a row the model cannot find, gives an invalid index and clears the selection
    // instead.
    const QModelIndex index = m_topics->IndexOf(row);
    if (!index.isValid()) {
        vstTopics->clearSelection();
        return;
    }
    // Expands every ancestor so the row can be shown and scrolled to.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        vstTopics->expand(parent);
    vstTopics->setCurrentIndex(index);
    vstTopics->scrollTo(index);
}

void Tform_hyperlink::ListAnchors()
{
    const TTocRow *row = SelectedRow();
    // Only a topic node with content is parsed. Any other row, or no row at all, leads to the
    // NoAnchors entry.
    const auto *topic = row ? dynamic_cast<const TTopicNode *>(row->Node()) : nullptr;
    QStringList anchors;
    if (topic && !topic->Content().isEmpty()) {
        QTextDocument document;
        try {
            LoadDocumentStream(document, topic->Content());
            CollectAnchors(document, anchors);
        } catch (const EFolivantError &) {
            // A topic that cannot be read offers no anchors: those of the
            // topic shown before are not its own.
            anchors.clear();
        }
    }
    SetAnchorEntries(SortedNames(anchors));
}

// Keeps m_anchorEntries and the menu's actions at the same indexes, which ChooseAnchor relies on.
// e.g. names {"a","b"} give entries {"None","a","b"} and three actions. An empty list gives one
// disabled NoAnchors action and a disabled button.
void Tform_hyperlink::SetAnchorEntries(const QStringList &names)
{
    m_anchorMenu->clear();
    if (names.isEmpty()) {
        m_anchorEntries = {NoAnchors};
        m_anchorMenu->addAction(Literally(NoAnchors))->setEnabled(false);
    } else {
        m_anchorEntries = QStringList{NoAnchor} + names;
        for (int entry = 0; entry < m_anchorEntries.size(); ++entry) {
            QAction *action = m_anchorMenu->addAction(
                LinkImage(entry == 0 ? TLinkImage::NoAnchor : TLinkImage::Anchor),
                Literally(m_anchorEntries[entry]));
            // Each action carries its own index, so choosing it picks that entry.
            connect(action, &QAction::triggered, this, [this, entry] { ChooseAnchor(entry); });
        }
    }
    bAnchors->setEnabled(!names.isEmpty());
    // Every rebuild starts from entry 0, so an anchor of an earlier topic is never kept.
    ChooseAnchor(0);
}

QStringList Tform_hyperlink::AnchorEntries() const
{
    return m_anchorEntries;
}

void Tform_hyperlink::ChooseAnchor(int entry)
{
    // The entries are never empty, so the range is valid. e.g. entry 5 with three entries becomes
    // 2, and -1 becomes 0.
    m_chosenAnchor = std::clamp(entry, 0, int(m_anchorEntries.size()) - 1);
    // value() gives null past the end, which clears the button's text and icon.
    const QAction *action = m_anchorMenu->actions().value(m_chosenAnchor);
    bAnchors->setText(action ? action->text() : QString());
    bAnchors->setIcon(action ? action->icon() : QIcon());
}

void Tform_hyperlink::EnableNavigationSiblings()
{
    // A Sibling box is usable only while its radio is checked. A disabled box keeps its check, but
    // BuildTarget reads only the box of the checked mode.
    cbPreviousSibling->setEnabled(rbNavigation[nmPrevious]->isChecked());
    cbNextSibling->setEnabled(rbNavigation[nmNext]->isChecked());
}

void Tform_hyperlink::EnableAddressFields()
{
    // Only the fields of the checked radio are enabled. BuildTarget reads the same radio to choose
    // between the address fields.
    const bool internet = rbInternet->isChecked();
    for (QWidget *field : {static_cast<QWidget *>(eURL), static_cast<QWidget *>(cbNewWindow)})
        field->setEnabled(internet);
    for (QWidget *field : {static_cast<QWidget *>(eEmail), static_cast<QWidget *>(lSubject),
                           static_cast<QWidget *>(eSubject)})
        field->setEnabled(!internet);
}

// --- The buttons ----------------------------------------------------------------

void Tform_hyperlink::bOKClick()
{
    // An invalid page leaves the dialog open with the earlier target and text, and Refuse has
    // already pointed at the field.
    QString target;
    if (!BuildTarget(target))
        return;
    m_target = target;
    m_text = eText->text();
    // A new link left without text takes text naming its target, e.g. the topic's caption or the
    // trimmed address.
    if (m_insertNew && m_text.isEmpty())
        m_text = TextNamingTarget();
    accept();
}

bool Tform_hyperlink::BuildTarget(QString &target)
{
    switch (Kind()) {
    case lkTopic: {
        const TTocRow *row = SelectedRow();
        if (!row) {
            Refuse(vstTopics, QStringLiteral("Invalid selection"),
                   QStringLiteral("A valid topic must be selected"));
            return false;
        }
        const auto *topic = dynamic_cast<const TTopicNode *>(row->Node());
        if (!topic) {
            Refuse(vstTopics, QStringLiteral("Invalid selection"),
                   QStringLiteral("The selected node must be a topic"));
            return false;
        }
        // An anchor is used only when the topic has anchors, which is what enables the button, and
        // the chosen entry is past "None".
        const bool anchor = bAnchors->isEnabled() && m_chosenAnchor > 0;
        target = TopicLinkTarget(topic->ID(), anchor ? m_anchorEntries[m_chosenAnchor] : QString());
        return true;
    }
    case lkInternet:
        if (rbInternet->isChecked()) {
            // The check ignores blanks, but the untrimmed text goes into the target.
            if (TrimBlanks(eURL->text()).isEmpty()) {
                Refuse(eURL, QStringLiteral("The Internet link can't be empty"),
                       QStringLiteral("Invalid Internet link"));
                return false;
            }
            target = InternetTarget(eURL->text(), cbNewWindow->isChecked());
        } else {
            if (TrimBlanks(eEmail->text()).isEmpty()) {
                Refuse(eEmail, QStringLiteral("The E-mail address can't be empty"),
                       QStringLiteral("Invalid E-mail address"));
                return false;
            }
            target = EmailTarget(eEmail->text(), eSubject->text());
        }
        return true;
    case lkFile:
        if (TrimBlanks(eFilePath->text()).isEmpty()) {
            Refuse(eFilePath, QStringLiteral("The file path can't be empty"),
                   QStringLiteral("Invalid file path"));
            return false;
        }
        target = FileLinkTarget(eFilePath->text(), cbRelative->isChecked());
        return true;
    case lkNavigation:
        // The navigation group is exclusive and starts with Default checked, so one radio is
        // checked and the target is set once.
        for (int mode = nmDefault; mode <= nmNext; ++mode) {
            if (!rbNavigation[mode]->isChecked())
                continue;
            const QCheckBox *sibling = mode == nmPrevious ? cbPreviousSibling
                                       : mode == nmNext   ? cbNextSibling
                                                          : nullptr;
            target =
                NavigationTarget(NavigationOptions[mode].mode, sibling && sibling->isChecked());
        }
        return true;
    }
    // Reached only if Kind() is no TKind, i.e. no kind button is checked. The dialog then stays
    // open.
    return false;
}

QString Tform_hyperlink::TextNamingTarget() const
{
    switch (Kind()) {
    case lkTopic:
        // Called only after BuildTarget has succeeded, so for a topic a selected row with a topic
        // node is there to dereference.
        return SelectedRow()->Node()->Caption();
    case lkNavigation:
        for (const QRadioButton *radio : rbNavigation)
            if (radio->isChecked())
                return radio->text();
        return {};
    case lkInternet:
        return TrimBlanks(rbInternet->isChecked() ? eURL->text() : eEmail->text());
    case lkFile:
        return TrimBlanks(eFilePath->text());
    }
    return {};
}

void Tform_hyperlink::Refuse(QWidget *field, const QString &title, const QString &text)
{
    // Focuses the field and selects a line edit's whole text, so the user can retype it at once.
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    m_host.ShowBalloon(field, BalloonMilliseconds, TBalloonIcon::Error, text, title);
}

void Tform_hyperlink::bClearLinkClick()
{
    // Only a confirmed Yes clears the target and closes the dialog as accepted. Any other answer
    // leaves everything as it was.
    if (m_host.UserDialogs().Ask(
            this, QMessageBox::Question, QStringLiteral("Clear link"),
            QStringLiteral("Are you sure you want to clear the link for the selected text ?"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_target.clear();
    accept();
}

void Tform_hyperlink::bColorsClick()
{
    // The colours dialog starts from m_look, and m_look changes only when that dialog is accepted.
    TLinkColorsDialog colors(m_host.UserDialogs(), this);
    colors.SetLook(m_look);
    if (m_host.UserDialogs().RunModal(colors) == QDialog::Accepted)
        m_look = colors.Look();
}

void Tform_hyperlink::bBrowseClick()
{
    TFileDialogRequest request;
    // The filter is a description and a pattern separated by "|". Browsing starts from the path
    // already typed.
    request.filter = QStringLiteral("All Files  (*.*)|*.*");
    request.startFile = TrimBlanks(eFilePath->text());
    const QString fileName = m_host.UserDialogs().OpenFileName(this, request);
    if (!fileName.isEmpty())
        eFilePath->setText(QDir::toNativeSeparators(fileName));
}

void Tform_hyperlink::bHelpClick()
{
    // Does nothing when the host has no command of that name.
    if (QAction *help = m_host.Command(QStringLiteral("ActionFVTHelp")))
        help->trigger();
}

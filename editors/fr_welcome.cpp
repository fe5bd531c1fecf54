/*
 * Builds the start page: a coloured header band, then one column of headings, link buttons bound
 * to the host's commands, and indented comments. Each link takes its text, icon, enabled state and
 * trigger from its action. The recent-project list is rebuilt from the host every time the page is
 * shown. Its buttons keep each full path in a property and show an elided form of it, which is
 * recomputed on every resize.
 */
#include "editors/fr_welcome.h"

#include "editors/u_editorhost.h"
#include "shell/u_images.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holds the full path of each recent link, because the button text is elided; ListedProjects reads
// the path back from here.
const char FileNameProperty[] = "fileName";
// How far a comment stands in from its link: past the link's picture.
constexpr int CommentIndent = 33;
constexpr int LinkIconSize = 24;

QWidget *HeaderBand(QWidget *parent)
{
    auto *band = new QWidget(parent);
    band->setObjectName(QStringLiteral("pHeader"));
    // Without this attribute a plain QWidget does not paint the background set in its style sheet.
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#pHeader { background: #4068AA; }"));
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(14);

    auto *logo = new QLabel(band);
    logo->setPixmap(TocImage(TocProjectImage).pixmap(48, 48));
    layout->addWidget(logo);

    auto *title = new QLabel(band);
    title->setText(QStringLiteral("<div style='color:white; font-size:26px; font-weight:bold'>"
                                  "Folivant</div><div style='color:#DCE6F5; font-size:13px'>"
                                  "Help authoring for compiled help and the web</div>"));
    layout->addWidget(title, 1);
    return band;
}

} // namespace

Tframe_welcome::Tframe_welcome(TEditorHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("Tframe_welcome"));
    setAutoFillBackground(true);
    // The rules pick labels by their dynamic "kind" property, which AddHeading, AddComment and the
    // date labels set.
    setStyleSheet(QStringLiteral(
        "QLabel[kind=\"heading\"] { font: bold 16px \"Tahoma\"; padding-top: 14px;"
        "  padding-bottom: 3px; border-style: solid; border-width: 0px 0px 1px 0px;"
        "  border-color: #9FB0CC; }"
        "QLabel[kind=\"comment\"] { font: 13px \"Tahoma\"; }"
        "QToolButton { color: #3366CC; font: 13px \"Tahoma\"; border: none; padding: 2px; }"
        "QToolButton:hover { text-decoration: underline; }"
        "QToolButton:disabled { color: palette(mid); }"));

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(HeaderBand(this));

    m_column = new QVBoxLayout;
    m_column->setContentsMargins(24, 6, 24, 16);
    m_column->setSpacing(2);
    page->addLayout(m_column);
    // The trailing stretch keeps the column at the top of the page when the page is taller than
    // its content.
    page->addStretch(1);

    AddHeading(QStringLiteral("Common tasks"));
    AddLink(host.Command(QStringLiteral("ActnNew")))->setObjectName(QStringLiteral("lNewProject"));
    AddComment(QStringLiteral("Create a new empty Folivant project"))
        ->setObjectName(QStringLiteral("lNewProjectComment"));
    AddLink(host.Command(QStringLiteral("ActnOpen")))
        ->setObjectName(QStringLiteral("lOpenProject"));
    AddComment(QStringLiteral("Open an existing Folivant project"));

    m_lRecentProjects = AddHeading(QStringLiteral("Recent projects"));
    m_lRecentProjects->setObjectName(QStringLiteral("lRecentProjects"));
    // The heading stays hidden until FillRecentProjects receives a non-empty list.
    m_lRecentProjects->hide();
    // The recent entries live in their own widget, so a refill can delete them without touching
    // the rest of the column.
    m_recentGroup = new QWidget(this);
    auto *recent = new QVBoxLayout(m_recentGroup);
    recent->setContentsMargins(0, 0, 0, 0);
    recent->setSpacing(2);
    m_column->addWidget(m_recentGroup);

    AddHeading(QStringLiteral("On-line ressources"))
        ->setObjectName(QStringLiteral("lOnlineRessources"));
    AddLink(host.Command(QStringLiteral("ActnHomePage")))
        ->setObjectName(QStringLiteral("lHomePage"));
    AddLink(host.Command(QStringLiteral("ActnCheckUpdate")))
        ->setObjectName(QStringLiteral("lCheckForUpdates"));
}

QLabel *Tframe_welcome::AddHeading(const QString &text)
{
    auto *heading = new QLabel(text, this);
    heading->setProperty("kind", QStringLiteral("heading"));
    m_column->addWidget(heading);
    return heading;
}

QToolButton *Tframe_welcome::AddLink(QAction *action)
{
    auto *link = new QToolButton(this);
    // The button follows its action, so a disabled command shows in the style sheet's disabled
    // colour.
    link->setDefaultAction(action);
    link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    link->setIconSize(QSize(LinkIconSize, LinkIconSize));
    link->setCursor(Qt::PointingHandCursor);
    link->setAutoRaise(true);
    m_column->addWidget(link, 0, Qt::AlignLeft);
    return link;
}

QLabel *Tframe_welcome::AddComment(const QString &text)
{
    auto *comment = new QLabel(text, this);
    comment->setProperty("kind", QStringLiteral("comment"));
    // The 33-pixel indent moves the comment past the link's picture, so it lines up under the link
    // text.
    comment->setContentsMargins(CommentIndent, 0, 0, 4);
    m_column->addWidget(comment);
    return comment;
}

void Tframe_welcome::FillRecentProjects(const QStringList &entries)
{
    // Deletes only the group's direct children, the links and the date labels; deleted widgets
    // leave the layout on their own.
    qDeleteAll(m_recentGroup->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    m_recentLinks.clear();
    // Visibility depends only on whether the list is empty, decided before the file checks below.
    m_lRecentProjects->setVisible(!entries.isEmpty());

    const QLocale locale;
    for (const QString &entry : entries) {
        const QFileInfo file(entry);
        // Entries that are not existing files are skipped, so ListedProjects returns only the
        // paths that were shown.
        if (!file.isFile())
            continue;
        auto *link = new QToolButton(m_recentGroup);
        link->setProperty(FileNameProperty, entry);
        link->setToolTip(entry);
        link->setIcon(TocImage(TocProjectImage));
        link->setIconSize(QSize(LinkIconSize, LinkIconSize));
        link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        link->setCursor(Qt::PointingHandCursor);
        link->setAutoRaise(true);
        connect(link, &QToolButton::clicked, this,
                [this, entry] { m_host.OpenRecentProject(entry); });
        m_recentGroup->layout()->addWidget(link);
        m_recentLinks << link;

        auto *modified =
            new QLabel(locale.toString(file.lastModified(),
                                       QStringLiteral("'Modified 'dddd, MMMM d, yyyy hh:mm:ss AP")),
                       m_recentGroup);
        modified->setProperty("kind", QStringLiteral("comment"));
        modified->setContentsMargins(CommentIndent, 0, 0, 4);
        m_recentGroup->layout()->addWidget(modified);
    }
    // The new buttons have no text until this call elides their paths.
    ElideRecentLinks();
}

QStringList Tframe_welcome::ListedProjects() const
{
    QStringList files;
    // Paths come back in the order the buttons were shown.
    for (const QToolButton *link : m_recentLinks)
        files << link->property(FileNameProperty).toString();
    return files;
}

bool Tframe_welcome::event(QEvent *event)
{
    // Sent on every show, even while the window itself is not on screen yet.
    if (event->type() == QEvent::ShowToParent)
        FillRecentProjects(m_host.RecentProjects());
    return QWidget::event(event);
}

void Tframe_welcome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ElideRecentLinks();
}

void Tframe_welcome::ElideRecentLinks()
{
    // Takes out both 24-pixel column margins, the icon and another 24 pixels, with a floor of 120:
    // a width of 600 gives 504, and a width of 200 gives 120.
    const int room = qMax(120, width() - 2 * 24 - LinkIconSize - 24);
    for (QToolButton *link : std::as_const(m_recentLinks))
        link->setText(link->fontMetrics().elidedText(link->property(FileNameProperty).toString(),
                                                     Qt::ElideMiddle, room));
}

/*
 * Builds the frame for a table-of-contents entry that is an internet address, fills it from the
 * node on LoadNode and writes the address back only in CommitChanges. Typing in the field only
 * marks the frame modified; the link's URL changes only when CommitChanges finds a strict address.
 * TestHyperlink works on the typed text alone, through the host's dialogs, and reports the outcome
 * in the status bar.
 */
#include "editors/fr_topiclink.h"

#include "editors/u_editorhost.h"
#include "model/u_nodes.h"
#include "shell/u_dialogs.h"
#include "shell/u_images.h"
#include "util/u_utils.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// IsURL's flags: "www." and "ftp://" addresses are not addresses here.
constexpr int StrictURL = 3;
// The palette's globe.
constexpr int GlobeImage = 28;

} // namespace

Tframe_topiclink::Tframe_topiclink(TEditorHost &host, QWidget *parent)
    : TBaseFrame(parent), m_host(host)
{
    setObjectName(QStringLiteral("Tframe_topiclink"));
    auto *layout = new QVBoxLayout(this);
    // No outer margins, so the page and the status bar reach the frame's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);

    auto *heading = new QHBoxLayout;
    auto *picture = new QLabel(page);
    picture->setPixmap(TocImage(GlobeImage).pixmap(32, 32));
    heading->addWidget(picture);
    lCaption = new QLabel(page);
    lCaption->setObjectName(QStringLiteral("lCaption"));
    QFont big = lCaption->font();
    // The caption is one and a half times the default size, so a 9-point font becomes 13.5 points.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lCaption->setFont(big);
    // Plain text, so a caption that contains '<' or '&' shows as typed instead of being read as
    // markup.
    lCaption->setTextFormat(Qt::PlainText);
    heading->addWidget(lCaption, 1);
    column->addLayout(heading);

    auto *explanation = new QLabel(
        QStringLiteral("This entry of the table of contents opens an internet address. Type the "
                       "full address, with its scheme (https://, http://, mailto: or news:)."),
        page);
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("URL :"), page);
    row->addWidget(label);
    eURL = new QLineEdit(page);
    eURL->setObjectName(QStringLiteral("eURL"));
    eURL->setPlaceholderText(QStringLiteral("https://"));
    eURL->setClearButtonEnabled(true);
    label->setBuddy(eURL);
    row->addWidget(eURL, 1);
    bTestHyperlink = new QPushButton(QStringLiteral("Test Hyperlink"), page);
    bTestHyperlink->setObjectName(QStringLiteral("bTestHyperlink"));
    bTestHyperlink->setToolTip(QStringLiteral("Check Link"));
    bTestHyperlink->setIcon(CommandImage(TCommandImage::CheckForUpdates));
    row->addWidget(bTestHyperlink);
    column->addLayout(row);
    column->addStretch(1);
    layout->addWidget(page, 1);

    auto *status = new QStatusBar(this);
    lStatus = new QLabel(status);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    status->addWidget(lStatus, 1);
    m_progress = new QProgressBar(status);
    m_progress->setMaximumWidth(160);
    m_progress->setFormat(QStringLiteral("loading webpage"));
    // The bar stays hidden until a test runs and is hidden again as soon as the test ends.
    m_progress->hide();
    status->addPermanentWidget(m_progress);
    layout->addWidget(status);

    // textEdited fires only for user edits and not for setText, so filling the field in LoadNode
    // does not mark the frame modified.
    connect(eURL, &QLineEdit::textEdited, this, [this] { Modified(); });
    connect(eURL, &QLineEdit::returnPressed, this, &Tframe_topiclink::TestHyperlink);
    connect(bTestHyperlink, &QPushButton::clicked, this, &Tframe_topiclink::TestHyperlink);
}

TTopicLink *Tframe_topiclink::Link() const
{
    // This is null when there is no node or when the node is not a TTopicLink, so each caller
    // checks it.
    return dynamic_cast<TTopicLink *>(Node());
}

void Tframe_topiclink::LoadNode(TBaseNode *node, TTocTree *tree)
{
    TBaseFrame::LoadNode(node, tree);
    lCaption->setText(node ? node->Caption() : QString());
    eURL->setText(Link() ? Link()->URL() : QString());
    // Clears the last test's outcome so it is not shown for another link.
    lStatus->clear();
}

void Tframe_topiclink::CommitChanges()
{
    TTopicLink *link = Link();
    if (!link)
        return;
    const QString address = eURL->text().trimmed();
    // A refused address is not stored and no message is shown, so the link keeps its earlier URL.
    if (IsURL(address, StrictURL))
        link->SetURL(address);
}

void Tframe_topiclink::TestHyperlink()
{
    const QString address = eURL->text().trimmed();
    if (address.isEmpty())
        return;
    // The browser starts on its own; the bar shows that something happens
    // until the desktop has taken the address.
    m_progress->setRange(0, 0);
    m_progress->show();
    lStatus->setText(QStringLiteral("Opening %1 in your web browser...").arg(address));
    // Lets the bar and the status text paint before OpenUrl runs.
    QApplication::processEvents();
    // fromUserInput also accepts text that has no scheme, so a test can open an address that
    // CommitChanges would refuse.
    const bool opened = m_host.UserDialogs().OpenUrl(QUrl::fromUserInput(address));
    m_progress->hide();
    lStatus->setText(
        opened ? QStringLiteral("%1 was handed to your web browser.").arg(address)
               : QStringLiteral("Your web browser could not be started for %1.").arg(address));
}

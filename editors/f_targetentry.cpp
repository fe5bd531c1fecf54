/*
 * Edits a hyperlink's target and, for a new link, the text it shows. The kind combo box switches a
 * stacked widget to the page for that kind. Target builds the target string from that page's
 * fields through the link target helpers. SetLink works the other way: it parses a target with
 * ReadTarget and fills the matching page. With a project, the topic list comes from its table of
 * contents and the anchor list from the chosen topic's content. CheckComplete runs after every
 * kind change and edit, and enables OK only when the current page and the text hold what they
 * need.
 */
#include "editors/f_targetentry.h"

#include "content/u_docstream.h"
#include "content/u_rvutils.h"
#include "content/u_targets.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "util/u_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Order matches both the kind combo box items and the pages added to the stacked widget, so one
// index picks both.
enum TKindPage { kpTopic, kpNavigation, kpInternet, kpEmail, kpFile, kpNone };

// Order matches the navigation combo box items.
const TNavigation Navigations[] = {TNavigation::Default, TNavigation::First,    TNavigation::Last,
                                   TNavigation::Parent,  TNavigation::Previous, TNavigation::Next};

// Adds an empty page and hands back its form layout through Form, so the caller can fill it.
QWidget *Page(QStackedWidget *pages, QFormLayout *&form)
{
    auto *page = new QWidget(pages);
    form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    pages->addWidget(page);
    return page;
}

} // namespace

TTargetEntry::TTargetEntry(TProject *project, QWidget *parent) : QDialog(parent), m_project(project)
{
    setWindowTitle(QStringLiteral("Hypertext Link"));
    setObjectName(QStringLiteral("frmTargetEntry"));
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    m_kind = new QComboBox(this);
    m_kind->addItems({QStringLiteral("Topic of this help"), QStringLiteral("Navigation"),
                      QStringLiteral("Internet link"), QStringLiteral("E-mail address"),
                      QStringLiteral("File"), QStringLiteral("No link")});
    top->addRow(QStringLiteral("&Link to:"), m_kind);
    layout->addLayout(top);

    m_pages = new QStackedWidget(this);
    QFormLayout *form = nullptr;
    Page(m_pages, form);
    m_topic = new QComboBox(this);
    m_anchor = new QComboBox(this);
    form->addRow(QStringLiteral("&Topic:"), m_topic);
    form->addRow(QStringLiteral("&Anchor:"), m_anchor);
    if (m_project)
        m_project->Tree().IterateSubtree(nullptr, [this](TTocRow &row) {
            if (const auto *topic = dynamic_cast<const TTopicNode *>(row.Node()))
                m_topic->addItem(QString(row.Level() * 2, QLatin1Char(' ')) + topic->Caption(),
                                 topic->ID());
            return false;
        });

    Page(m_pages, form);
    m_navigation = new QComboBox(this);
    m_navigation->addItems({QStringLiteral("Default topic"), QStringLiteral("First topic"),
                            QStringLiteral("Last topic"), QStringLiteral("Parent topic"),
                            QStringLiteral("Previous topic"), QStringLiteral("Next topic")});
    m_sibling = new QCheckBox(QStringLiteral("&Sibling"), this);
    form->addRow(QStringLiteral("&Go to:"), m_navigation);
    form->addRow(QString(), m_sibling);

    Page(m_pages, form);
    m_url = new QLineEdit(this);
    m_url->setPlaceholderText(QStringLiteral("https://"));
    m_newWindow = new QCheckBox(QStringLiteral("&Open link in new window"), this);
    form->addRow(QStringLiteral("&Address:"), m_url);
    form->addRow(QString(), m_newWindow);

    Page(m_pages, form);
    m_email = new QLineEdit(this);
    m_subject = new QLineEdit(this);
    form->addRow(QStringLiteral("&E-mail:"), m_email);
    form->addRow(QStringLiteral("S&ubject:"), m_subject);

    Page(m_pages, form);
    m_path = new QLineEdit(this);
    m_relative = new QCheckBox(QStringLiteral("&Relative path"), this);
    form->addRow(QStringLiteral("&Path:"), m_path);
    form->addRow(QString(), m_relative);

    // The No link page stays empty.
    Page(m_pages, form);
    layout->addWidget(m_pages);

    auto *textForm = new QFormLayout;
    m_text = new QLineEdit(this);
    textForm->addRow(QStringLiteral("Te&xt:"), m_text);
    layout->addLayout(textForm);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);

    connect(m_kind, &QComboBox::currentIndexChanged, this, &TTargetEntry::KindChosen);
    connect(m_topic, &QComboBox::currentIndexChanged, this, &TTargetEntry::TopicChosen);
    connect(m_navigation, &QComboBox::currentIndexChanged, this,
            [this](int mode) { m_sibling->setEnabled(mode == 4 || mode == 5); });
    for (QLineEdit *edit : {m_url, m_email, m_path, m_text})
        connect(edit, &QLineEdit::textChanged, this, &TTargetEntry::CheckComplete);
    // Fills the anchors for the first topic before any link is loaded.
    TopicChosen();
    // A fresh dialog starts on the internet link page.
    m_kind->setCurrentIndex(kpInternet);
    KindChosen(kpInternet);
}

void TTargetEntry::KindChosen(int kind)
{
    m_pages->setCurrentIndex(kind);
    // The page's first field takes the typing.
    QWidget *fields[] = {m_topic, m_navigation, m_url, m_email, m_path, m_kind};
    // With No link chosen, focus goes to the kind box itself.
    fields[std::clamp(kind, 0, int(kpNone))]->setFocus();
    CheckComplete();
}

void TTargetEntry::TopicChosen()
{
    m_anchor->clear();
    // Index 0 is always None, so Target and SetLink treat only indexes above 0 as a real anchor.
    m_anchor->addItem(QStringLiteral("None"));
    if (!m_project)
        return;
    const auto *topic = dynamic_cast<const TTopicNode *>(
        m_project->FindNodeByID(m_topic->currentData().toString()));
    if (!topic || topic->Content().isEmpty())
        return;
    // The topic's content is loaded into a scratch document only to collect its anchors; a load
    // error leaves just None.
    QTextDocument document;
    try {
        LoadDocumentStream(document, topic->Content());
    } catch (const EFolivantError &) {
        return;
    }
    QStringList anchors;
    CollectAnchors(document, anchors);
    // Each anchor is listed once, in sorted order.
    anchors.removeDuplicates();
    anchors.sort();
    m_anchor->addItems(anchors);
}

void TTargetEntry::CheckComplete()
{
    bool complete = true;
    // The navigation and No link pages need no fields, so they stay complete.
    switch (m_kind->currentIndex()) {
    case kpTopic:
        complete = m_topic->currentIndex() >= 0;
        break;
    case kpInternet:
        complete = !m_url->text().trimmed().isEmpty();
        break;
    case kpEmail:
        complete = !m_email->text().trimmed().isEmpty();
        break;
    case kpFile:
        complete = !m_path->text().trimmed().isEmpty();
        break;
    default:
        break;
    }
    // A new link needs a text to show.
    if (m_text->isEnabled() && m_kind->currentIndex() != kpNone)
        complete = complete && !m_text->text().isEmpty();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(complete);
}

void TTargetEntry::SetLink(const QString &target, const QString &text, bool insertNew)
{
    m_text->setText(text);
    // The text is editable only for a new link that has no text yet; while it is disabled,
    // CheckComplete doesn't require it.
    m_text->setEnabled(insertNew && text.isEmpty());
    const TLinkTarget link = ReadTarget(target);
    switch (link.Kind) {
    case TLinkKind::TopicLink:
        m_kind->setCurrentIndex(kpTopic);
        // IDs match regardless of case, and with several matches the last one wins. Setting the
        // topic refills the anchor list, which is why the anchor is looked up only afterwards.
        for (int i = 0; i < m_topic->count(); ++i)
            if (m_topic->itemData(i).toString().compare(link.TopicID, Qt::CaseInsensitive) == 0)
                m_topic->setCurrentIndex(i);
        // The anchor must be found at an index above 0, past None.
        if (link.HasAnchor && m_anchor->findText(link.Anchor, Qt::MatchExactly) > 0)
            m_anchor->setCurrentIndex(m_anchor->findText(link.Anchor, Qt::MatchExactly));
        break;
    case TLinkKind::Navigation:
        m_kind->setCurrentIndex(kpNavigation);
        for (int i = 0; i < int(std::size(Navigations)); ++i)
            if (Navigations[i] == link.Navigation)
                m_navigation->setCurrentIndex(i);
        m_sibling->setChecked(link.Sibling);
        break;
    case TLinkKind::Internet:
        m_kind->setCurrentIndex(kpInternet);
        m_url->setText(link.Address);
        m_newWindow->setChecked(link.NewWindow);
        break;
    case TLinkKind::Email:
        m_kind->setCurrentIndex(kpEmail);
        m_email->setText(link.Address);
        m_subject->setText(link.Subject);
        break;
    case TLinkKind::FileLink:
        m_kind->setCurrentIndex(kpFile);
        m_path->setText(link.Address);
        m_relative->setChecked(link.Relative);
        break;
    // An unknown target leaves the kind as it was.
    case TLinkKind::Unknown:
        break;
    }
    // Brings the page, the focus and the OK button in line with the loaded kind.
    KindChosen(m_kind->currentIndex());
}

QString TTargetEntry::Target() const
{
    switch (m_kind->currentIndex()) {
    case kpTopic:
        // With None chosen, an empty anchor is passed.
        return TopicLinkTarget(m_topic->currentData().toString(),
                               m_anchor->currentIndex() > 0 ? m_anchor->currentText() : QString());
    case kpNavigation: {
        const TNavigation mode = Navigations[std::clamp(m_navigation->currentIndex(), 0, 5)];
        // Sibling counts only while its box is enabled, that is for previous and next.
        return NavigationTarget(mode, m_sibling->isEnabled() && m_sibling->isChecked());
    }
    case kpInternet:
        return InternetTarget(m_url->text(), m_newWindow->isChecked());
    case kpEmail:
        return EmailTarget(m_email->text(), m_subject->text());
    case kpFile:
        return FileLinkTarget(m_path->text(), m_relative->isChecked());
    default:
        // No link gives an empty target.
        return {};
    }
}

QString TTargetEntry::Text() const
{
    return m_text->text();
}

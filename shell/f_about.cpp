/*
 * Builds the About dialog: a gradient banner with the project picture and the version, two wrapped
 * notice labels, a selectable version line and three buttons. AboutVersionLine joins
 * ProgramVersion with the kernel text from SystemText and the system's product name. The WebSite
 * and Contact buttons pass URLs to the TUserDialogs given to the constructor. Their lambdas hold
 * that object by reference, so it must outlive the dialog. The dialog's size is fixed only after
 * every widget is in place.
 */
#include "shell/f_about.h"

#include "shell/u_dialogs.h"
#include "shell/u_images.h"
#include "shell/u_version.h"
#include "shell/u_weblinks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

// The kernel type with its first letter upper-cased, then the kernel version up to its first dash.
// For example, "linux" and "1.2.3-4-generic" give "Linux 1.2.3"; a version with no dash is kept
// whole.
QString SystemText()
{
    const QString kernel = QSysInfo::kernelType();
    return kernel.left(1).toUpper() + kernel.mid(1) + QLatin1Char(' ') +
           QSysInfo::kernelVersion().section(QLatin1Char('-'), 0, 0);
}

// The gradient is scoped to the band's object name so the child labels do not repeat it. A plain
// QWidget paints a style-sheet background only with WA_StyledBackground set.
QWidget *Banner(QWidget *parent)
{
    auto *band = new QWidget(parent);
    band->setObjectName(QStringLiteral("pBanner"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral(
        "#pBanner { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #4068AA, "
        "stop:1 #6A8CC8); }"));
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(14);
    auto *logo = new QLabel(band);
    logo->setPixmap(TocImage(TocProjectImage).pixmap(56, 56));
    layout->addWidget(logo);
    auto *title = new QLabel(band);
    title->setText(
        QStringLiteral(
            "<div style='color:white; font-size:24px; font-weight:bold'>Folivant %1</div>"
            "<div style='color:#DCE6F5'>Help authoring for compiled help and the web</div>")
            .arg(QString::fromLatin1(ProgramVersion)));
    // Stretch factor 1 gives the title all width the logo does not use.
    layout->addWidget(title, 1);
    return band;
}

} // namespace

// For example, "Folivant v<ProgramVersion> [Linux 1.2.3 - <pretty product name>]".
QString AboutVersionLine()
{
    return QStringLiteral("Folivant v%1 [%2 - %3]")
        .arg(QString::fromLatin1(ProgramVersion), SystemText(), QSysInfo::prettyProductName());
}

Tform_about::Tform_about(TUserDialogs &dialogs, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_about"));
    setWindowTitle(QStringLiteral("About Folivant"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(Banner(this));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(18, 6, 18, 0);
    body->setSpacing(10);
    auto *notice = new QLabel(
        QStringLiteral("Folivant turns a help project into compiled HTML Help, a web site and "
                       "help-context constants for C++, Visual Basic and Delphi. It is provided "
                       "as it is, without warranty of any kind."),
        this);
    notice->setObjectName(QStringLiteral("lNotice"));
    notice->setWordWrap(true);
    body->addWidget(notice);
    auto *credits = new QLabel(
        QStringLiteral("Built with Qt %1, libzip, zlib, pugixml and Hunspell; compiled help "
                       "is made by the HTML Help compiler the author has installed.")
            .arg(QString::fromLatin1(qVersion())),
        this);
    credits->setObjectName(QStringLiteral("lCredits"));
    credits->setWordWrap(true);
    body->addWidget(credits);
    // A line edit rather than a label so the text can be selected. Setting the text leaves the
    // cursor at its end, so resetting it to 0 shows the start of a line longer than the field.
    lblversion = new QLineEdit(AboutVersionLine(), this);
    lblversion->setObjectName(QStringLiteral("lblversion"));
    lblversion->setReadOnly(true);
    lblversion->setFrame(false);
    lblversion->setCursorPosition(0);
    // Read-only text that can be selected and copied into a report.
    lblversion->setStyleSheet(QStringLiteral("background: transparent;"));
    body->addWidget(lblversion);
    layout->addLayout(body);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(18, 6, 18, 0);
    bWebSite = new QPushButton(QStringLiteral("WebSite..."), this);
    bContact = new QPushButton(QStringLiteral("Contact..."), this);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setDefault(true);
    buttons->addWidget(bWebSite);
    buttons->addWidget(bContact);
    buttons->addStretch();
    buttons->addWidget(bOK);
    layout->addLayout(buttons);
    // The lambdas keep a reference to dialogs, not a copy.
    connect(bWebSite, &QPushButton::clicked, this, [&dialogs] { dialogs.OpenUrl(HomePageUrl()); });
    connect(bContact, &QPushButton::clicked, this,
            [&dialogs] { dialogs.OpenUrl(ContactPageUrl()); });
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);

    // Must come last: the height hint then counts the banner, the wrapped labels at the final
    // width and the buttons.
    setFixedSize(460, sizeHint().height());
}

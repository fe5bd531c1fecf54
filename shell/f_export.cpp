/*
 * Runs the compile dialog as two stacked pages: a properties page that picks the CHM and HTML
 * outputs and their paths, and an output page holding the log view. OpenForProject and
 * OpenForCheck set the project, load its compile settings into the widgets and then run the dialog
 * modally. OpenForCheck also runs the project check first, so the dialog opens on its report. A
 * generation builds both exporters over the same log and hands the widgets' settings to
 * RunCompile. While it runs, m_running blocks a second run, the check and closing the dialog.
 */
#include "shell/f_export.h"

#include "export/u_exporters.h"
#include "export/u_exporters_chm.h"
#include "export/u_exporters_html.h"
#include "shell/u_dialogs.h"
#include "shell/u_outputlogview.h"
#include "shell/u_weblinks.h"
#include "util/u_config.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These indices match the order in which the constructor adds the pages.
enum TPage { PropertiesPage = 0, OutputPage = 1 };

// Each filter is a sequence of description and pattern pairs, all separated by '|', and is handed
// to TUserDialogs.
const QString ChmFilter = QStringLiteral("HTML Help File  (*.chm)|*.chm|All Files  (*.*)|*.*");
const QString HtmlFilter =
    QStringLiteral("HTML File  (*.html)|*.html|HTM File  (*.htm)|*.htm|All Files  (*.*)|*.*");
const QString CompilerFilter = QStringLiteral("Executables  (*.exe)|*.exe|All Files  (*.*)|*.*");

// Bold heading; the underlined ones are the clickable headings of the output choices.
QLabel *HeadingLabel(const QString &text, bool underlined)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(underlined);
    label->setFont(font);
    return label;
}

} // namespace

// The flags give a fixed-size dialog that stays on top, with a title, a system menu and a close
// button only.
Tform_export::Tform_export(QWidget *owner, TFvtConfig &config, TUserDialogs &dialogs)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_config(config), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("form_export"));
    setWindowTitle(QStringLiteral("Compile project..."));
    setFont(QFont(QStringLiteral("Arial"), 8));

    JvPageControl1 = new QStackedWidget;
    JvPageControl1->addWidget(CreatePropertiesPage());
    JvPageControl1->addWidget(CreateOutputPage());
    // The default button follows the visible page, so Enter means Generate on the properties page
    // and Finish on the output page.
    connect(JvPageControl1, &QStackedWidget::currentChanged, this, [this](int page) {
        bGenerate->setDefault(page == PropertiesPage);
        Button3->setDefault(page == OutputPage);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(JvPageControl1);
    setFixedSize(560, 400);
}

Tform_export::~Tform_export() = default;

// Builds one framed choice: a checkbox beside a clickable heading, then a panel with the output
// path and a Browse button. The created widgets are returned through the reference parameters into
// the caller's members. The box starts checked. The heading sends its mouse events to eventFilter.
QWidget *Tform_export::CreateOutputChoice(const QString &heading, QLabel *&label, QCheckBox *&box,
                                          QWidget *&panel, QLineEdit *&path, QPushButton *&browse)
{
    auto *choice = new QFrame;
    choice->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(choice);
    layout->setContentsMargins(10, 8, 10, 10);

    auto *headingRow = new QHBoxLayout;
    box = new QCheckBox;
    box->setChecked(true);
    label = HeadingLabel(heading, true);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    headingRow->addWidget(box);
    headingRow->addWidget(label);
    headingRow->addStretch();
    layout->addLayout(headingRow);

    panel = new QWidget;
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(22, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Output file:"));
    path = new QLineEdit;
    caption->setBuddy(path);
    browse = new QPushButton(QStringLiteral("Browse..."));
    // Without this, Browse would become the default button while focused, and Enter would open the
    // file dialog.
    browse->setAutoDefault(false);
    panelLayout->addWidget(caption);
    panelLayout->addWidget(path, 1);
    panelLayout->addWidget(browse);
    layout->addWidget(panel);
    return choice;
}

QWidget *Tform_export::CreatePropertiesPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);

    layout->addWidget(CreateOutputChoice(QStringLiteral("CHM Help Export"), lCHM, cbCHM, pChmHelp,
                                         eChmPath, bBrowse));
    connect(cbCHM, &QCheckBox::clicked, this, &Tform_export::cbCHMClick);
    connect(bBrowse, &QPushButton::clicked, this, &Tform_export::bBrowseClick);

    // The HTML choice gets an extra purge checkbox inside its frame. The static_cast relies on
    // CreateOutputChoice giving the frame a QVBoxLayout.
    QWidget *html = CreateOutputChoice(QStringLiteral("HTML Export"), lHTML, cbHTML, pHtmlHelp,
                                       eHtmlPath, Button1);
    connect(cbHTML, &QCheckBox::clicked, this, &Tform_export::cbHTMLClick);
    connect(Button1, &QPushButton::clicked, this, &Tform_export::Button1Click);
    cbHtmlPurge = new QCheckBox(QStringLiteral("Purge \"Files\" directory before exporting"));
    auto *purgeRow = new QHBoxLayout;
    purgeRow->setContentsMargins(22, 4, 0, 0);
    purgeRow->addWidget(cbHtmlPurge);
    static_cast<QVBoxLayout *>(html->layout())->addLayout(purgeRow);
    layout->addWidget(html);
    cbWarningsAsErrors = new QCheckBox(QStringLiteral("Treat warnings as errors"));
    cbWarningsAsErrors->setToolTip(
        QStringLiteral("A compile fails when the project check finds a problem."));
    layout->addWidget(cbWarningsAsErrors);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    bGenerate = new QPushButton(QStringLiteral("Generate"));
    bGenerate->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("&Cancel"));
    bCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(bGenerate);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    connect(bGenerate, &QPushButton::clicked, this, &Tform_export::bGenerateClick);
    connect(bCancel, &QPushButton::clicked, this, &Tform_export::reject);
    return page;
}

QWidget *Tform_export::CreateOutputPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 12);

    TBXLabel3 = HeadingLabel(QStringLiteral("Generation output..."), false);
    layout->addWidget(TBXLabel3);
    rvOutput = new TOutputLogView;
    layout->addWidget(rvOutput, 1);
    connect(rvOutput, &TOutputLogView::LinkClicked, this, &Tform_export::rvOutputJump);
    connect(rvOutput, &TOutputLogView::ProblemClicked, this, &Tform_export::ProblemChosen);

    auto *buttons = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("< Back"));
    Button2->setAutoDefault(false);
    Button3 = new QPushButton(QStringLiteral("Finish"));
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    layout->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, &Tform_export::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tform_export::accept);
    return page;
}

// SetProject must come first because LoadSettings reads m_project. Returns exec's result.
int Tform_export::OpenForProject(TProject *project)
{
    SetProject(project);
    LoadSettings();
    return exec();
}

// The check fills the log and shows the output page before exec. m_showReport then keeps showEvent
// from switching back on this one showing. Without a project the check does nothing.
int Tform_export::OpenForCheck(TProject *project)
{
    SetProject(project);
    LoadSettings();
    CheckProjectClick();
    m_showReport = true;
    return exec();
}

// Every showing starts on the properties page, except the one after OpenForCheck. The flag is
// cleared so later showings reset again.
void Tform_export::showEvent(QShowEvent *event)
{
    if (!m_showReport)
        JvPageControl1->setCurrentIndex(PropertiesPage);
    m_showReport = false;
    QDialog::showEvent(event);
}

// A left-button release on a heading works like clicking its checkbox. toggle() does not emit
// clicked, the signal the handlers are connected to, so the handler is called directly. Returning
// true consumes the event.
bool Tform_export::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lCHM) {
            cbCHM->toggle();
            cbCHMClick();
            return true;
        }
        if (watched == lHTML) {
            cbHTML->toggle();
            cbHTMLClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString Tform_export::DefaultOutputFile(const QString &extension) const
{
    return ::DefaultOutputFile(m_project, extension);
}

// The paths are filled even without a project. The checkboxes, and the panels enabled through the
// click handlers, change only when there is one. setChecked does not emit clicked, which is why
// the handlers are called by hand.
void Tform_export::LoadSettings()
{
    const TCompileSettings settings = ProjectCompileSettings(m_project);
    eChmPath->setText(settings.chmPath);
    eHtmlPath->setText(settings.htmlPath);
    if (!m_project)
        return;
    cbCHM->setChecked(settings.chm);
    cbCHMClick();
    cbHTML->setChecked(settings.html);
    cbHTMLClick();
    cbWarningsAsErrors->setChecked(settings.warningsAsErrors);
}

// Read from the widgets when generation starts; an unchecked output still carries its path.
TCompileSettings Tform_export::Settings() const
{
    TCompileSettings settings;
    settings.chm = cbCHM->isChecked();
    settings.chmPath = eChmPath->text();
    settings.html = cbHTML->isChecked();
    settings.htmlPath = eHtmlPath->text();
    settings.purgeHtml = cbHtmlPurge->isChecked();
    settings.warningsAsErrors = cbWarningsAsErrors->isChecked();
    return settings;
}

void Tform_export::cbCHMClick()
{
    pChmHelp->setEnabled(cbCHM->isChecked());
}

// The purge option only applies to the HTML export, so it follows that checkbox.
void Tform_export::cbHTMLClick()
{
    pHtmlHelp->setEnabled(cbHTML->isChecked());
    cbHtmlPurge->setEnabled(cbHTML->isChecked());
}

// The dialog starts from the edit's current text. A cancelled dialog returns an empty name and
// leaves the edit unchanged.
void Tform_export::BrowseOutputFile(QLineEdit *edit, const QString &defaultSuffix,
                                    const QString &filter)
{
    TFileDialogRequest request;
    request.filter = filter;
    request.defaultSuffix = defaultSuffix;
    request.startFile = edit->text();
    const QString fileName = m_dialogs.SaveFileName(this, request);
    if (!fileName.isEmpty())
        edit->setText(fileName);
}

void Tform_export::bBrowseClick()
{
    BrowseOutputFile(eChmPath, QStringLiteral("chm"), ChmFilter);
}

void Tform_export::Button1Click()
{
    BrowseOutputFile(eHtmlPath, QStringLiteral("html"), HtmlFilter);
}

void Tform_export::Button2Click()
{
    JvPageControl1->setCurrentIndex(PropertiesPage);
}

// Tag comes from a link clicked in the log. Tags not listed here are ignored.
void Tform_export::rvOutputJump(int tag)
{
    switch (tag) {
    case ltAddNode:
        // Adding nodes comes with the table of contents' editing commands;
        // until then the link has nothing to run.
        break;
    // The chosen compiler is stored in the configuration only when the user picks a file.
    case ltSetCompilerPath: {
        TFileDialogRequest request;
        request.filter = CompilerFilter;
        request.startFile = m_config.HtmlHelpWS();
        const QString compiler = m_dialogs.OpenFileName(this, request);
        if (!compiler.isEmpty())
            m_config.SetHtmlHelpWS(compiler);
        break;
    }
    // The open links need a project because the stored output paths are expanded against it.
    case ltOpenChm:
        if (m_project)
            OpenOutput(m_project->ExportedFileChm());
        break;
    case ltOpenHtml:
        if (m_project)
            OpenOutput(m_project->ExportedFileHtml());
        break;
    case ltDownloadCompiler:
        m_dialogs.OpenUrl(CompilerDownloadUrl());
        break;
    default:
        break;
    }
}

// The stored path is expanded for the project, then handed to the system as a local file URL.
void Tform_export::OpenOutput(const QString &storedPath)
{
    m_dialogs.OpenUrl(QUrl::fromLocalFile(ExpandOutputPath(m_project, storedPath)));
}

// Scrolls to the newest line and processes pending events, so the log appears while a run
// continues on this thread. Because user input is handled here too, m_running guards generation,
// reject and done.
void Tform_export::RefreshLog()
{
    rvOutput->moveCursor(QTextCursor::End);
    rvOutput->ensureCursorVisible();
    QApplication::processEvents();
}

// The override cursor is a stack. Each ShowRunning(true) must be followed by ShowRunning(false),
// or the busy cursor stays.
void Tform_export::ShowRunning(bool running)
{
    m_running = running;
    for (QPushButton *button : {bGenerate, bCancel, Button3})
        button->setEnabled(!running);
    if (running)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Tform_export::bGenerateClick()
{
    // The exporters of a run share the working directory and the log: a
    // second run cannot start inside the first.
    if (m_running)
        return;
    // Preset to failed, so a run that throws counts as failed.
    m_GenerationFailed = true;
    ShowRunning(true);
    // A std::exception is shown to the user, and control then reaches ShowRunning(false) to
    // re-enable the buttons.
    try {
        Generate();
    } catch (const std::exception &error) {
        m_dialogs.TellFailure(this, error);
    }
    ShowRunning(false);
}

// Clears the log and shows the output page before the exporters write to it. Both exporters share
// rvOutput, and RefreshLog serves as the progress callback.
void Tform_export::Generate()
{
    rvOutput->Clear();
    JvPageControl1->setCurrentIndex(OutputPage);
    const TCompileExporters exporters{ExporterRun<TExporterChm>(*rvOutput, m_config),
                                      ExporterRun<TExporterHtml>(*rvOutput)};
    m_GenerationFailed =
        RunCompile(m_project, Settings(), exporters, *rvOutput, [this] { RefreshLog(); }).failed;
}

// Ignored during a run or without a project. The check writes its report into the log view.
void Tform_export::CheckProjectClick()
{
    if (m_running || !m_project)
        return;
    rvOutput->Clear();
    JvPageControl1->setCurrentIndex(OutputPage);
    RunProjectCheck(*m_project, *rvOutput);
    RefreshLog();
}

// The returned reference lives in the log view and is valid only as long as the dialog is.
const std::vector<TProjectProblem> &Tform_export::Problems() const
{
    return rvOutput->Problems();
}

// Escape and the close button are ignored while a run is going.
void Tform_export::reject()
{
    if (!m_running)
        QDialog::reject();
}

// Both accept and reject end here, so neither closes the dialog during a run.
void Tform_export::done(int result)
{
    if (!m_running)
        QDialog::done(result);
}

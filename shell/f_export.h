// The compile dialog: the author picks the outputs (compiled help, HTML site)
// and their files, presses "Generate" and watches the run's log, whose links
// open the results or fix what stopped the run. The "Compile project..."
// command and a compile from the command line both go through it.
#pragma once

#include "export/u_compilerun.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TFvtConfig;
class TOutputLogView;
class TUserDialogs;

class Tform_export : public QDialog
{
    Q_OBJECT

public:
    // Config gives the compiler and keeps the compiler path the author
    // picks; Dialogs asks for files and opens the results.
    Tform_export(QWidget *owner, TFvtConfig &config, TUserDialogs &dialogs);
    ~Tform_export() override;

    // The project the dialog compiles.
    void SetProject(TProject *project) { m_project = project; }
    // SetProject, LoadSettings, then the dialog modally.
    int OpenForProject(TProject *project);
    // The same, the dialog opening on the report of the project check.
    int OpenForCheck(TProject *project);

    // Fills the controls from the project's export settings.
    void LoadSettings();
    // The output file proposed for Extension; see the free function.
    QString DefaultOutputFile(const QString &extension) const;
    // The compile run with the dialog's settings (the handler of "Generate").
    // An error raised by an export is shown, and the run counts as failed.
    void bGenerateClick();
    // Shows the log as it is so far and lets the window handle its events.
    void RefreshLog();
    // True unless the last run ended with "Compilation was successful".
    bool GenerationFailed() const { return m_GenerationFailed; }
    // Runs the project check alone and shows its report in the log.
    void CheckProjectClick();
    // What the project check of the last run found, as the log shows it.
    const std::vector<TProjectProblem> &Problems() const;
    // The settings the controls show.
    TCompileSettings Settings() const;

    // The controls the program and the tests reach by name.
    QStackedWidget *JvPageControl1 = nullptr;
    QLabel *lCHM = nullptr;
    QCheckBox *cbCHM = nullptr;
    QWidget *pChmHelp = nullptr;
    QLineEdit *eChmPath = nullptr;
    QPushButton *bBrowse = nullptr;
    QLabel *lHTML = nullptr;
    QCheckBox *cbHTML = nullptr;
    QWidget *pHtmlHelp = nullptr;
    QLineEdit *eHtmlPath = nullptr;
    QPushButton *Button1 = nullptr;
    QCheckBox *cbHtmlPurge = nullptr;
    QCheckBox *cbWarningsAsErrors = nullptr;
    QPushButton *bGenerate = nullptr;
    QPushButton *bCancel = nullptr;
    QLabel *TBXLabel3 = nullptr;
    TOutputLogView *rvOutput = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;

signals:
    // The author clicked a problem in the log, to be taken to it.
    void ProblemChosen(const TProjectProblem &problem);

public slots:
    // Closing waits until a run has ended: the run works on the project and
    // the dialog's log.
    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *CreatePropertiesPage();
    QWidget *CreateOutputPage();
    // A heading label and its check box, which enables Panel; clicking the
    // heading toggles the box.
    QWidget *CreateOutputChoice(const QString &heading, QLabel *&label, QCheckBox *&box,
                                QWidget *&panel, QLineEdit *&path, QPushButton *&browse);
    void cbCHMClick();
    void cbHTMLClick();
    void bBrowseClick();
    void Button1Click();
    void Button2Click();
    // Asks for an output file starting from Edit's text; the choice goes
    // into Edit.
    void BrowseOutputFile(QLineEdit *edit, const QString &defaultSuffix, const QString &filter);
    void rvOutputJump(int tag);
    // Opens an output file of the project, as stored, with the desktop.
    void OpenOutput(const QString &storedPath);
    void Generate();
    // During a run, "Generate" and the buttons that close are unavailable.
    void ShowRunning(bool running);

    TFvtConfig &m_config;
    TUserDialogs &m_dialogs;
    TProject *m_project = nullptr;
    bool m_GenerationFailed = false;
    bool m_running = false;
    // The next showing opens on the log, which holds a check's report.
    bool m_showReport = false;
};

// How the program's windows reach the person in front of them: file dialogs,
// questions, messages and handing an address to the desktop. The windows go
// through one TUserDialogs object, so a test can answer in the user's place
// and nothing waits for a click that never comes.
#pragma once

#include <QColor>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <exception>
#include <utility>

class QDialog;
class QUrl;
class QWidget;

// What a file dialog offers.
struct TFileDialogRequest
{
    // The file types as pairs "description|pattern|description|pattern...",
    // e.g. "All Files  (*.*)|*.*|Folivant File  (*.fvt)|*.fvt".
    QString filter;
    // The type selected at first, counted from 1.
    int filterIndex = 1;
    // Given to a name typed without extension ("fvt", no dot).
    QString defaultSuffix;
    // The file the dialog starts from: its folder is shown and its name
    // proposed. Empty: the dialog's own choice.
    QString startFile = {};
    // A save dialog asks before an existing file is chosen; off where the
    // command asks in its own words.
    bool confirmOverwrite = true;
};

// Qt's name filters for a "description|pattern|..." list: each description,
// followed by its pattern in parentheses unless it shows it already.
QStringList NameFilters(const QString &filter);

class TUserDialogs
{
public:
    virtual ~TUserDialogs() = default;

    // The file to open; empty when cancelled. The file need not exist.
    virtual QString OpenFileName(QWidget *parent, const TFileDialogRequest &request);
    // The file to save to; empty when cancelled.
    virtual QString SaveFileName(QWidget *parent, const TFileDialogRequest &request);
    // A modal question; the button that answered it.
    virtual QMessageBox::StandardButton Ask(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons);
    // The same with buttons that say what they do ("Open &Read-Only") in
    // place of their standard texts.
    using TButtonTexts = QList<std::pair<QMessageBox::StandardButton, QString>>;
    QMessageBox::StandardButton Ask(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    const TButtonTexts &buttonTexts);
    // A modal message; Details, when given, can be unfolded below the text.
    virtual void Tell(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                      const QString &text, const QStringList &details = {});
    // Opens a file or web address with the desktop's program for it; false
    // when that failed.
    virtual bool OpenUrl(const QUrl &url);
    // An input box starting from Text; Text again when cancelled.
    virtual QString InputText(QWidget *parent, const QString &title, const QString &prompt,
                              const QString &text);
    // Runs one of the program's own dialogs modally; its result.
    virtual int RunModal(QDialog &dialog);
    // The colour dialog, open on Initial; an invalid colour when cancelled.
    virtual QColor ChooseColor(QWidget *parent, const QColor &initial);
    // The program's general error display: a command failed with Error and
    // the program goes on.
    void TellFailure(QWidget *parent, const std::exception &error);

private:
    QString FileName(QWidget *parent, const TFileDialogRequest &request, bool save);

    // The texts of the question being asked, while it is asked.
    TButtonTexts m_buttonTexts;
};

// Text as one line on standard error, in the locale's encoding.
void WriteToStandardError(const QString &text);

// For a run nobody watches (a compile from the command line on a build
// server): messages go to standard error, questions are answered with the
// most cautious button offered (Cancel, else No) and file dialogs are
// cancelled, so the run never waits for a click.
class TUnattendedDialogs : public TUserDialogs
{
public:
    QString OpenFileName(QWidget *parent, const TFileDialogRequest &request) override;
    QString SaveFileName(QWidget *parent, const TFileDialogRequest &request) override;
    QMessageBox::StandardButton Ask(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text,
                                    QMessageBox::StandardButtons buttons) override;
    void Tell(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
              const QStringList &details = {}) override;
    bool OpenUrl(const QUrl &url) override;
    QString InputText(QWidget *parent, const QString &title, const QString &prompt,
                      const QString &text) override;
    int RunModal(QDialog &dialog) override;
    QColor ChooseColor(QWidget *parent, const QColor &initial) override;
};

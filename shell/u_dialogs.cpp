/*
 * Two ways of reaching the user. TUserDialogs builds Qt's file, message, input and colour dialogs
 * and runs them modally. TUnattendedDialogs answers each request at once instead: messages and
 * questions become lines on standard error, and file names, colours and dialog results come back
 * as cancelled. Both Ask overloads end in the virtual three-argument Ask, so the unattended
 * override also answers questions given button texts. TellFailure calls the virtual Tell, so a
 * failure reaches the console in an unattended run.
 */
#include "shell/u_dialogs.h"

#include "shell/u_consolestatus.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QUrl>

// Parts are taken in pairs, and an odd last part without a pattern is dropped; an empty filter
// gives no filters. Example: "All Files  (*.*)|*.*" becomes "All Files (*.*)", kept as is because
// it contains "(*.*)". "Web|*.htm;*.html" becomes "Web (*.htm *.html)".
QStringList NameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The file dialog shows (and matches the filter to select by) the
        // text with single blanks.
        const QString description = parts[i].simplified();
        // Qt separates the patterns of one filter with blanks; the pipe list uses semicolons.
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (description.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                        ? description
                        : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters;
}

QString TUserDialogs::FileName(QWidget *parent, const TFileDialogRequest &request, bool save)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = NameFilters(request.filter);
    dialog.setNameFilters(filters);
    // An index outside 1..count selects nothing here and leaves the dialog's own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.startFile.isEmpty())
        dialog.selectFile(request.startFile);
    // Both a cancel and an accept with nothing selected give the empty name that callers read as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Qt's dialogs return forward slashes; callers get the platform's separators.
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString TUserDialogs::OpenFileName(QWidget *parent, const TFileDialogRequest &request)
{
    return FileName(parent, request, false);
}

QString TUserDialogs::SaveFileName(QWidget *parent, const TFileDialogRequest &request)
{
    return FileName(parent, request, true);
}

QMessageBox::StandardButton TUserDialogs::Ask(QWidget *parent, QMessageBox::Icon icon,
                                              const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Texts only reach buttons the box has. Texts for buttons not in Buttons are skipped. The list
    // is empty unless the overload below is running.
    for (const auto &[button, buttonText] : std::as_const(m_buttonTexts))
        if (QAbstractButton *shown = box.button(button))
            shown->setText(buttonText);
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton TUserDialogs::Ask(QWidget *parent, QMessageBox::Icon icon,
                                              const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              const TButtonTexts &buttonTexts)
{
    m_buttonTexts = buttonTexts;
    // Clears the texts on every way out, an exception from exec included, so a later plain Ask
    // shows the standard texts.
    const auto forget = qScopeGuard([this] { m_buttonTexts.clear(); });
    // A virtual call: an override such as the unattended one answers, and the texts play no part
    // there.
    return Ask(parent, icon, title, text, buttons);
}

void TUserDialogs::Tell(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                        const QString &text, const QStringList &details)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    if (!details.isEmpty())
        box.setDetailedText(details.join(QLatin1Char('\n')));
    box.exec();
}

bool TUserDialogs::OpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QString TUserDialogs::InputText(QWidget *parent, const QString &title, const QString &prompt,
                                const QString &text)
{
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &accepted);
    // A cancel gives back the starting text, so the caller cannot tell a cancel from an unchanged
    // accept.
    return accepted ? answer : text;
}

int TUserDialogs::RunModal(QDialog &dialog)
{
    return dialog.exec();
}

void TUserDialogs::TellFailure(QWidget *parent, const std::exception &error)
{
    // The message is what() read as UTF-8. Through the virtual Tell, an unattended run writes it
    // as "Folivant: message" on standard error.
    Tell(parent, QMessageBox::Critical, QStringLiteral("Folivant"),
         QString::fromUtf8(error.what()));
}

void WriteToStandardError(const QString &text)
{
    // Goes above the console status line, so a status shown on a terminal is drawn again below the
    // message and does not overwrite it.
    WriteAboveConsoleStatus(text.toLocal8Bit() + '\n');
}

QString TUnattendedDialogs::OpenFileName(QWidget *, const TFileDialogRequest &)
{
    return {};
}

QString TUnattendedDialogs::SaveFileName(QWidget *, const TFileDialogRequest &)
{
    return {};
}

QMessageBox::StandardButton TUnattendedDialogs::Ask(QWidget *, QMessageBox::Icon,
                                                    const QString &title, const QString &text,
                                                    QMessageBox::StandardButtons buttons)
{
    // Cancel when offered, otherwise No even if No is not among Buttons. Example: Yes|No|Cancel
    // gives Cancel; Yes|No gives No; Ok alone gives No.
    const QMessageBox::StandardButton answer =
        buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    WriteToStandardError(
        QStringLiteral("%1: %2 (answered %3)")
            .arg(title, text,
                 answer == QMessageBox::Cancel ? QStringLiteral("Cancel") : QStringLiteral("No")));
    return answer;
}

void TUnattendedDialogs::Tell(QWidget *, QMessageBox::Icon, const QString &title,
                              const QString &text, const QStringList &details)
{
    WriteToStandardError(title + QStringLiteral(": ") + text);
    // Each detail gets a line of its own, indented by two blanks under the title line.
    for (const QString &detail : details)
        WriteToStandardError(QStringLiteral("  ") + detail);
}

bool TUnattendedDialogs::OpenUrl(const QUrl &)
{
    return false;
}

QString TUnattendedDialogs::InputText(QWidget *, const QString &, const QString &,
                                      const QString &text)
{
    return text;
}

int TUnattendedDialogs::RunModal(QDialog &)
{
    // As if the dialog had been closed, without it ever being shown.
    return QDialog::Rejected;
}

QColor TUserDialogs::ChooseColor(QWidget *parent, const QColor &initial)
{
    // Qt's own colour dialog rather than the platform's, with no title.
    return QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
}

QColor TUnattendedDialogs::ChooseColor(QWidget *, const QColor &)
{
    // A default QColor is invalid, the same value a cancelled colour dialog gives.
    return {};
}

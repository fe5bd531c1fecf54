// A stand-in for the person in front of the windows: it answers file
// dialogs and questions from a script and records what was asked, told and
// opened. A dialog nobody scripted fails the test and is cancelled.
#pragma once

#include "shell/u_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QList>
#include <QUrl>

#include <deque>
#include <functional>

class TScriptedDialogs : public TUserDialogs
{
public:
    std::deque<QString> fileNames; // empty text: cancel
    std::deque<QMessageBox::StandardButton> answers;
    QList<TFileDialogRequest> fileRequests;
    QStringList questions; // "title: text"
    QStringList messages;  // "title: text"
    QList<QUrl> urls;
    std::deque<QString> inputs; // the texts typed into input boxes
    QStringList modals;         // the titles of the dialogs run modally
    std::deque<QColor> colors;  // the colours chosen; invalid: cancel
    // Works a dialog run modally as the user would and gives its result;
    // none: the dialog is cancelled.
    std::function<int(QDialog &)> onModal;

    QString OpenFileName(QWidget *, const TFileDialogRequest &request) override
    {
        return NextFileName(request);
    }
    QString SaveFileName(QWidget *, const TFileDialogRequest &request) override
    {
        return NextFileName(request);
    }
    QMessageBox::StandardButton Ask(QWidget *, QMessageBox::Icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons) override
    {
        questions << title + ": " + text;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question " << text.toStdString();
            return QMessageBox::Cancel;
        }
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Tell(QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
              const QStringList &) override
    {
        messages << title + ": " + text;
    }
    bool OpenUrl(const QUrl &url) override
    {
        urls << url;
        return true;
    }
    QString InputText(QWidget *, const QString &title, const QString &prompt,
                      const QString &text) override
    {
        questions << title + ": " + prompt;
        if (inputs.empty()) {
            ADD_FAILURE() << "unexpected input box " << prompt.toStdString();
            return text;
        }
        const QString answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    int RunModal(QDialog &dialog) override
    {
        modals << dialog.windowTitle();
        return onModal ? onModal(dialog) : QDialog::Rejected;
    }
    QColor ChooseColor(QWidget *, const QColor &) override
    {
        if (colors.empty()) {
            ADD_FAILURE() << "unexpected colour dialog";
            return {};
        }
        const QColor color = colors.front();
        colors.pop_front();
        return color;
    }

private:
    QString NextFileName(const TFileDialogRequest &request)
    {
        fileRequests << request;
        if (fileNames.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return {};
        }
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};

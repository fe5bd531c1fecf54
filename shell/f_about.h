// The About box: the program's version on the system it runs on, a notice,
// the libraries it is built with, and the way to the product's web site.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TUserDialogs;

// "Folivant v<version> [<system> - <system details>]", from the running
// system: on Linux the kernel and the distribution, on Windows and macOS
// the system's name and version.
QString AboutVersionLine();

class Tform_about : public QDialog
{
    Q_OBJECT

public:
    // Dialogs opens the web pages.
    Tform_about(TUserDialogs &dialogs, QWidget *parent = nullptr);

    QLineEdit *lblversion = nullptr;
    QPushButton *bWebSite = nullptr;
    QPushButton *bContact = nullptr;
    QPushButton *bOK = nullptr;
};

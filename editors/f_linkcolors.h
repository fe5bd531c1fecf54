// The colours of new hyperlinks: their text and background as shown, and
// while the pointer is over them, with a sample of both.
#pragma once

#include "content/u_linklook.h"

#include <QDialog>

class QLabel;
class TColorButton;
class TUserDialogs;

class TLinkColorsDialog : public QDialog
{
    Q_OBJECT

public:
    TLinkColorsDialog(TUserDialogs &dialogs, QWidget *parent = nullptr);

    void SetLook(const THyperlinkLook &look);
    THyperlinkLook Look() const;

    TColorButton *bText = nullptr;
    TColorButton *bBackground = nullptr;
    TColorButton *bHoverText = nullptr;
    TColorButton *bHoverBackground = nullptr;

private:
    void ShowSample();

    QLabel *m_sample = nullptr;
};

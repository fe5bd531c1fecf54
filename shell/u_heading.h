// The bold label that heads a group of controls in a panel or a dialog.
#pragma once

#include <QLabel>

inline QLabel *BoldHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

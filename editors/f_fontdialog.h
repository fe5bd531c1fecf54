// The font dialog of the editors: family, style and size, and in its
// extended form the effects (underline, strike out, overline, all capitals)
// and the text's colours, with a sample of the result.
#pragma once

#include <QDialog>
#include <QFont>
#include <QTextCharFormat>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class TColorButton;
class TUserDialogs;

class TFontDialog : public QDialog
{
    Q_OBJECT

public:
    // Dialogs: where the colour fields' "Other colors..." asks.
    TFontDialog(bool extended, TUserDialogs &dialogs, QWidget *parent = nullptr);

    // Shows Format laid over the document's default font.
    void Load(const QTextCharFormat &format, const QFont &defaultFont);
    // Writes what the dialog shows into Format (only the effects and colours
    // of the extended dialog).
    void Apply(QTextCharFormat &format) const;

private:
    void ShowSample();

    bool m_extended;
    QFontComboBox *m_family = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_size = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    QCheckBox *m_overline = nullptr;
    QCheckBox *m_allCaps = nullptr;
    TColorButton *m_color = nullptr;
    TColorButton *m_background = nullptr;
    QLabel *m_sample = nullptr;
};

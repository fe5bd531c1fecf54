// The font dialog of the editors: family, style and size, and in its
// extended form the effects (underline, strike out, overline, all capitals)
// and the text's colours, with a sample of the result. For a font of the
// project (a default font, a band's font) it offers underline, strike out,
// the colour and the character set.
#pragma once

#include <QDialog>
#include <QFont>
#include <QTextCharFormat>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class TColorButton;
class TFVTFont;
class TUserDialogs;

class TFontDialog : public QDialog
{
    Q_OBJECT

public:
    enum TKind {
        fdkText,        // family, style and size of text
        fdkTextEffects, // and the effects and colours of text
        fdkProjectFont, // a TFVTFont: with its colour and character set
    };

    // Dialogs: where the colour fields' "Other colors..." asks.
    TFontDialog(TKind kind, TUserDialogs &dialogs, QWidget *parent = nullptr);
    TFontDialog(bool extended, TUserDialogs &dialogs, QWidget *parent = nullptr)
        : TFontDialog(extended ? fdkTextEffects : fdkText, dialogs, parent)
    {}

    // Shows Format laid over the document's default font.
    void Load(const QTextCharFormat &format, const QFont &defaultFont);
    // Writes what the dialog shows into Format (only the effects and colours
    // of the extended dialog).
    void Apply(QTextCharFormat &format) const;
    // The same for a font of the project.
    void Load(const TFVTFont &font);
    void Apply(TFVTFont &font) const;

private:
    void ShowSample();

    TKind m_kind;
    QFontComboBox *m_family = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_size = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    QCheckBox *m_overline = nullptr;
    QCheckBox *m_allCaps = nullptr;
    TColorButton *m_color = nullptr;
    TColorButton *m_background = nullptr;
    QComboBox *m_script = nullptr;
    QLabel *m_sample = nullptr;
};

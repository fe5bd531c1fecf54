// The paragraph dialogs of the editors: alignment, indents, spacing and line
// spacing; and the paragraph's border and background.
#pragma once

#include <QDialog>
#include <QTextBlockFormat>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class TColorButton;
class TUserDialogs;

// Edits alignment, indents, spacing, line spacing and wrapping of one paragraph format: Load fills
// the controls, Apply writes them back.
class TParagraphDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TParagraphDialog(QWidget *parent = nullptr);

    void Load(const QTextBlockFormat &format);
    // Writes what the dialog shows into Format.
    void Apply(QTextBlockFormat &format) const;

private:
    // Enables the value field only for the choices that use one and sets its unit, pixels or per
    // cent.
    void LineSpacingChosen();

    QComboBox *m_alignment = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_right = nullptr;
    QDoubleSpinBox *m_firstLine = nullptr;
    QDoubleSpinBox *m_before = nullptr;
    QDoubleSpinBox *m_after = nullptr;
    QComboBox *m_lineSpacing = nullptr;
    // Pixels for At least and Exactly, a percentage for Multiple.
    QDoubleSpinBox *m_lineValue = nullptr;
    QCheckBox *m_noWrap = nullptr;
};

// Edits a paragraph's border, kept in custom properties, and its background colour.
class TParagraphBordersDialog : public QDialog
{
    Q_OBJECT

public:
    TParagraphBordersDialog(TUserDialogs &dialogs, QWidget *parent = nullptr);

    void Load(const QTextBlockFormat &format);
    void Apply(QTextBlockFormat &format) const;

private:
    QComboBox *m_style = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    TColorButton *m_color = nullptr;
    // Left, top, right and bottom, in the order of the FvtProperty side flags.
    QCheckBox *m_sides[4] = {};
    // One padding value written to all four border offsets.
    QDoubleSpinBox *m_offset = nullptr;
    TColorButton *m_background = nullptr;
};

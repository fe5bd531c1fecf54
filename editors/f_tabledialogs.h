// The table dialogs: inserting a table, a table's properties, and splitting
// a cell.
#pragma once

#include "content/u_textedits.h"

#include <QDialog>
#include <QTextTableFormat>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class TColorButton;
class TUserDialogs;

// The width of a table: of its contents, a percentage of the page, or pixels.
class TTableWidthEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TTableWidthEdit(QWidget *parent = nullptr);
    // TTableLook's convention: percent when positive, pixels when negative,
    // the contents' width when 0.
    int Width() const;
    void SetWidth(int width);

private:
    QComboBox *m_kind;
    QSpinBox *m_value;
};

class TInsertTableDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TInsertTableDialog(QWidget *parent = nullptr);

    int Rows() const;
    int Columns() const;
    TTableLook Look() const;

private:
    QSpinBox *m_rows = nullptr;
    QSpinBox *m_columns = nullptr;
    TTableWidthEdit *m_width = nullptr;
    QDoubleSpinBox *m_border = nullptr;
    QDoubleSpinBox *m_spacing = nullptr;
    QDoubleSpinBox *m_padding = nullptr;
};

class TTablePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    TTablePropertiesDialog(TUserDialogs &dialogs, QWidget *parent = nullptr);

    void Load(const QTextTableFormat &format);
    void Apply(QTextTableFormat &format) const;

private:
    TTableWidthEdit *m_width = nullptr;
    QComboBox *m_alignment = nullptr;
    QDoubleSpinBox *m_border = nullptr;
    TColorButton *m_borderColor = nullptr;
    QDoubleSpinBox *m_spacing = nullptr;
    QDoubleSpinBox *m_padding = nullptr;
    TColorButton *m_background = nullptr;
    QSpinBox *m_headerRows = nullptr;
};

class TSplitCellsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TSplitCellsDialog(QWidget *parent = nullptr);

    int Rows() const;
    int Columns() const;

private:
    QSpinBox *m_rows = nullptr;
    QSpinBox *m_columns = nullptr;
};

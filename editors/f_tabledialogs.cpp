/*
 * Builds the table dialogs. TTableWidthEdit turns a single signed width into a kind combo box plus
 * a value spin box, and back again; the insert and properties dialogs both use it.
 * TInsertTableDialog starts from a default TTableLook and returns the counts and the look the user
 * sets. TTablePropertiesDialog reads a QTextTableFormat in Load and writes it back in Apply,
 * clearing the properties whose fields are left at automatic or transparent. TSplitCellsDialog
 * only collects a row count and a column count. The helpers at the top give the spin boxes and the
 * OK/Cancel buttons of every dialog the same setup.
 */
#include "editors/f_tabledialogs.h"

#include "editors/u_colorpicker.h"
#include "shell/u_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int MaxCells = 100;

// Counts run from 1 to Most, so a table or a split never gets zero rows or columns.
QSpinBox *Count(QWidget *parent, int value, int most = MaxCells)
{
    auto *box = new QSpinBox(parent);
    box->setRange(1, most);
    box->setValue(value);
    return box;
}

// Pixel sizes run from 0 to Most, in whole pixels.
QDoubleSpinBox *Pixels(QWidget *parent, qreal value, qreal most)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, most);
    box->setDecimals(0);
    box->setSuffix(QStringLiteral(" px"));
    box->setValue(value);
    return box;
}

void AddButtons(QDialog *dialog, QVBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

// Order matches the kind combo box items in TTableWidthEdit.
enum TWidthKind { wkAuto, wkPercent, wkPixels };

// Order matches the alignment combo box items in TTablePropertiesDialog.
const Qt::Alignment TableAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

} // namespace

TTableWidthEdit::TTableWidthEdit(QWidget *parent)
    : QWidget(parent), m_kind(new QComboBox(this)), m_value(new QSpinBox(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_kind->addItems({QStringLiteral("Fit the contents"), QStringLiteral("Percent of the page"),
                      QStringLiteral("Pixels")});
    layout->addWidget(m_kind, 1);
    layout->addWidget(m_value);
    // Percent is capped at 100 and pixels at 5000; the value box is disabled when the table fits
    // its contents.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int kind) {
        m_value->setEnabled(kind != wkAuto);
        m_value->setRange(1, kind == wkPercent ? 100 : 5000);
        m_value->setSuffix(kind == wkPercent ? QStringLiteral(" %") : QStringLiteral(" px"));
    });
    // The widget starts at 100 percent.
    SetWidth(100);
}

int TTableWidthEdit::Width() const
{
    switch (m_kind->currentIndex()) {
    case wkPercent:
        return m_value->value();
    case wkPixels:
        // Pixels come back negative; e.g. 300 px gives -300.
        return -m_value->value();
    default:
        return 0;
    }
}

void TTableWidthEdit::SetWidth(int width)
{
    m_kind->setCurrentIndex(width > 0 ? wkPercent : width < 0 ? wkPixels : wkAuto);
    // setCurrentIndex emits nothing when the index stays the same, so the signal is raised by hand
    // to reset the range and suffix before the value is set. Without this, 250 px could be clamped
    // to 100 by the percent range.
    emit m_kind->currentIndexChanged(m_kind->currentIndex());
    // For the contents' width the disabled value is set to 100, ready if the user switches to
    // percent.
    m_value->setValue(width > 0 ? width : width < 0 ? -width : 100);
}

TInsertTableDialog::TInsertTableDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Insert Table"));
    setObjectName(QStringLiteral("frmInsTable"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The default look supplies the starting width, border, spacing and padding.
    const TTableLook look;
    m_columns = Count(this, 2);
    m_rows = Count(this, 2);
    m_width = new TTableWidthEdit(this);
    m_width->SetWidth(look.Width);
    m_border = Pixels(this, look.Border, 20);
    m_spacing = Pixels(this, look.CellSpacing, 50);
    m_padding = Pixels(this, look.CellPadding, 50);
    form->addRow(QStringLiteral("Number of &columns:"), m_columns);
    form->addRow(QStringLiteral("Number of &rows:"), m_rows);
    form->addRow(QStringLiteral("&Width:"), m_width);
    form->addRow(QStringLiteral("&Border:"), m_border);
    form->addRow(QStringLiteral("Cell &spacing:"), m_spacing);
    form->addRow(QStringLiteral("Cell &padding:"), m_padding);
    layout->addLayout(form);
    AddButtons(this, layout);
}

int TInsertTableDialog::Rows() const
{
    return m_rows->value();
}

int TInsertTableDialog::Columns() const
{
    return m_columns->value();
}

TTableLook TInsertTableDialog::Look() const
{
    TTableLook look;
    look.Width = m_width->Width();
    look.Border = m_border->value();
    look.CellSpacing = m_spacing->value();
    look.CellPadding = m_padding->value();
    return look;
}

TTablePropertiesDialog::TTablePropertiesDialog(TUserDialogs &dialogs, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Table Properties"));
    setObjectName(QStringLiteral("frmTableProp"));
    const TColorChooser askColor = [this, &dialogs](const QColor &initial) {
        return dialogs.ChooseColor(this, initial);
    };
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_width = new TTableWidthEdit(this);
    m_alignment = new QComboBox(this);
    m_alignment->addItems(
        {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    m_border = Pixels(this, 1, 20);
    m_borderColor = new TColorButton(QStringLiteral("&Automatic"), askColor, this);
    m_spacing = Pixels(this, 0, 50);
    m_padding = Pixels(this, 4, 50);
    m_background = new TColorButton(QStringLiteral("&Transparent"), askColor, this);
    m_headerRows = new QSpinBox(this);
    m_headerRows->setRange(0, MaxCells);
    form->addRow(QStringLiteral("&Width:"), m_width);
    form->addRow(QStringLiteral("&Alignment:"), m_alignment);
    form->addRow(QStringLiteral("&Border:"), m_border);
    form->addRow(QStringLiteral("Border &color:"), m_borderColor);
    form->addRow(QStringLiteral("Cell &spacing:"), m_spacing);
    form->addRow(QStringLiteral("Cell &padding:"), m_padding);
    form->addRow(QStringLiteral("Bac&kground:"), m_background);
    form->addRow(QStringLiteral("&Heading rows:"), m_headerRows);
    layout->addLayout(form);
    AddButtons(this, layout);
}

void TTablePropertiesDialog::Load(const QTextTableFormat &format)
{
    const QTextLength width = format.width();
    // Percent and fixed lengths are truncated to int; any other length type means the contents'
    // width.
    m_width->SetWidth(width.type() == QTextLength::PercentageLength ? int(width.rawValue())
                      : width.type() == QTextLength::FixedLength    ? -int(width.rawValue())
                                                                    : 0);
    // Only the horizontal bits count here, and vertical bits are dropped; any value other than
    // center or right shows as left.
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    m_alignment->setCurrentIndex(horizontal == Qt::AlignHCenter ? 1
                                 : horizontal == Qt::AlignRight ? 2
                                                                : 0);
    m_border->setValue(format.border());
    // An unset brush loads as an invalid QColor, which the color button shows as its automatic
    // choice.
    m_borderColor->SetColor(format.hasProperty(QTextFormat::FrameBorderBrush)
                                ? format.borderBrush().color()
                                : QColor());
    m_spacing->setValue(format.cellSpacing());
    m_padding->setValue(format.cellPadding());
    m_background->SetColor(
        format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor());
    m_headerRows->setValue(format.headerRowCount());
}

void TTablePropertiesDialog::Apply(QTextTableFormat &format) const
{
    // A width of 0 clears the width property, so the table fits its contents.
    const int width = m_width->Width();
    if (width > 0)
        format.setWidth(QTextLength(QTextLength::PercentageLength, width));
    else if (width < 0)
        format.setWidth(QTextLength(QTextLength::FixedLength, -width));
    else
        format.clearProperty(QTextFormat::FrameWidth);
    // Clamped so that an index of -1 still yields an alignment.
    format.setAlignment(TableAlignments[std::clamp(m_alignment->currentIndex(), 0, 2)]);
    format.setBorder(m_border->value());
    if (m_borderColor->Color().isValid())
        format.setBorderBrush(m_borderColor->Color());
    else
        format.clearProperty(QTextFormat::FrameBorderBrush);
    format.setCellSpacing(m_spacing->value());
    // Zero spacing collapses the borders of neighbouring cells; any other spacing keeps them
    // apart.
    format.setBorderCollapse(m_spacing->value() == 0);
    format.setCellPadding(m_padding->value());
    if (m_background->Color().isValid())
        format.setBackground(m_background->Color());
    else
        format.clearBackground();
    // The heading row spin box allows 0 to 100 rows.
    format.setHeaderRowCount(m_headerRows->value());
}

TSplitCellsDialog::TSplitCellsDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Split Cells"));
    setObjectName(QStringLiteral("frmSplit"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // A split defaults to two columns in one row.
    m_columns = Count(this, 2);
    m_rows = Count(this, 1);
    form->addRow(QStringLiteral("Number of &columns:"), m_columns);
    form->addRow(QStringLiteral("Number of &rows:"), m_rows);
    layout->addLayout(form);
    AddButtons(this, layout);
}

int TSplitCellsDialog::Rows() const
{
    return m_rows->value();
}

int TSplitCellsDialog::Columns() const
{
    return m_columns->value();
}

/*
 * Builds two forms for a paragraph's QTextBlockFormat: one for alignment, indents, spacing, line
 * spacing and wrapping, and one for a border and background kept in custom FvtProperty properties.
 * Both follow the same cycle: Load copies a format into the controls, the dialog runs, and Apply
 * writes the controls back into a format the caller passes in. Apply overwrites only the
 * properties its dialog shows and leaves the rest of the format as it was.
 */
#include "editors/f_paragraphdialog.h"

#include "content/u_formatprops.h"
#include "editors/u_colorpicker.h"
#include "shell/u_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTextFrameFormat>
#include <QVBoxLayout>

namespace {

// Upper bound, in pixels, of every length field here; the first-line indent also reaches down to
// its negative.
constexpr qreal LargestLength = 1000;

// A whole-pixel length field ranging from Least to LargestLength; Least is 1 for a border width
// and -LargestLength for a hanging first line.
QDoubleSpinBox *Pixels(QWidget *parent, qreal least = 0)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(least, LargestLength);
    box->setDecimals(0);
    box->setSuffix(QStringLiteral(" px"));
    return box;
}

// OK and Cancel wired to accept and reject, shared by both dialogs.
QDialogButtonBox *OkCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Indexed by the alignment combo box, whose items come in the same order.
const Qt::Alignment Alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                    Qt::AlignJustify};

// The choices of line spacing: the three proportional ones, then a minimum,
// an exact height and any proportion.
enum TLineSpacing { lsSingle, lsOneAndHalf, lsDouble, lsAtLeast, lsExactly, lsMultiple };

// Indexed by the border style combo box; entry 0, None, is never written, as Apply then stores no
// border at all.
const QTextFrameFormat::BorderStyle BorderStyles[] = {
    QTextFrameFormat::BorderStyle_None, QTextFrameFormat::BorderStyle_Solid,
    QTextFrameFormat::BorderStyle_Dotted, QTextFrameFormat::BorderStyle_Dashed,
    QTextFrameFormat::BorderStyle_Double};

} // namespace

TParagraphDialog::TParagraphDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Paragraph"));
    setObjectName(QStringLiteral("frmPara"));
    auto *layout = new QVBoxLayout(this);

    auto *general = new QFormLayout;
    m_alignment = new QComboBox(this);
    m_alignment->addItems({QStringLiteral("Left"), QStringLiteral("Center"),
                           QStringLiteral("Right"), QStringLiteral("Justify")});
    general->addRow(QStringLiteral("&Alignment:"), m_alignment);
    layout->addLayout(general);

    auto *indents = new QGroupBox(QStringLiteral("Indents"), this);
    auto *indentForm = new QFormLayout(indents);
    m_left = Pixels(indents);
    m_right = Pixels(indents);
    // Negative values give a hanging first line.
    m_firstLine = Pixels(indents, -LargestLength);
    indentForm->addRow(QStringLiteral("&Left:"), m_left);
    indentForm->addRow(QStringLiteral("&Right:"), m_right);
    indentForm->addRow(QStringLiteral("&First line:"), m_firstLine);
    layout->addWidget(indents);

    auto *spacing = new QGroupBox(QStringLiteral("Spacing"), this);
    auto *spacingForm = new QFormLayout(spacing);
    m_before = Pixels(spacing);
    m_after = Pixels(spacing);
    spacingForm->addRow(QStringLiteral("&Before:"), m_before);
    spacingForm->addRow(QStringLiteral("Aft&er:"), m_after);
    auto *lineRow = new QHBoxLayout;
    m_lineSpacing = new QComboBox(spacing);
    m_lineSpacing->addItems({QStringLiteral("Single"), QStringLiteral("1.5 lines"),
                             QStringLiteral("Double"), QStringLiteral("At least"),
                             QStringLiteral("Exactly"), QStringLiteral("Multiple")});
    m_lineValue = new QDoubleSpinBox(spacing);
    // A minimum of 1 keeps a height or proportion above zero; the field holds pixels or a
    // percentage depending on the choice.
    m_lineValue->setRange(1, LargestLength);
    lineRow->addWidget(m_lineSpacing, 1);
    lineRow->addWidget(m_lineValue);
    spacingForm->addRow(QStringLiteral("Li&ne spacing:"), lineRow);
    layout->addWidget(spacing);
    // Also fires when Load changes the choice, so the value field's state follows loaded formats
    // as well.
    connect(m_lineSpacing, &QComboBox::currentIndexChanged, this,
            &TParagraphDialog::LineSpacingChosen);

    m_noWrap = new QCheckBox(QStringLiteral("&Keep the lines from wrapping"), this);
    layout->addWidget(m_noWrap);
    layout->addWidget(OkCancel(this));
    // Sets the value field's initial state, since the connection fires only on later changes.
    LineSpacingChosen();
}

void TParagraphDialog::LineSpacingChosen()
{
    const int choice = m_lineSpacing->currentIndex();
    // Only At least, Exactly and Multiple take a value; the three presets carry their own.
    m_lineValue->setEnabled(choice >= lsAtLeast);
    m_lineValue->setSuffix(choice == lsMultiple ? QStringLiteral(" %") : QStringLiteral(" px"));
}

void TParagraphDialog::Load(const QTextBlockFormat &format)
{
    // Vertical and direction flags are masked off; any horizontal value other than centre, right
    // or justify, such as AlignLeft or none at all, shows as Left.
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    m_alignment->setCurrentIndex(horizontal == Qt::AlignHCenter   ? 1
                                 : horizontal == Qt::AlignRight   ? 2
                                 : horizontal == Qt::AlignJustify ? 3
                                                                  : 0);
    m_left->setValue(format.leftMargin());
    m_right->setValue(format.rightMargin());
    m_firstLine->setValue(format.textIndent());
    m_before->setValue(format.topMargin());
    m_after->setValue(format.bottomMargin());
    const qreal height = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // A proportion of 150 picks 1.5 lines; one of 120 picks Multiple with 120 in the value
        // field.
        m_lineSpacing->setCurrentIndex(height == 100   ? lsSingle
                                       : height == 150 ? lsOneAndHalf
                                       : height == 200 ? lsDouble
                                                       : lsMultiple);
        m_lineValue->setValue(height);
        break;
    case QTextBlockFormat::MinimumHeight:
        m_lineSpacing->setCurrentIndex(lsAtLeast);
        m_lineValue->setValue(height);
        break;
    case QTextBlockFormat::FixedHeight:
        m_lineSpacing->setCurrentIndex(lsExactly);
        m_lineValue->setValue(height);
        break;
    // SingleHeight and any other type show as Single and leave the value field as it was.
    default:
        m_lineSpacing->setCurrentIndex(lsSingle);
        break;
    }
    m_noWrap->setChecked(format.nonBreakableLines());
}

void TParagraphDialog::Apply(QTextBlockFormat &format) const
{
    // Clamping maps an empty combo box (index -1) to Left.
    format.setAlignment(Alignments[std::clamp(m_alignment->currentIndex(), 0, 3)]);
    format.setLeftMargin(m_left->value());
    format.setRightMargin(m_right->value());
    format.setTextIndent(m_firstLine->value());
    format.setTopMargin(m_before->value());
    format.setBottomMargin(m_after->value());
    switch (m_lineSpacing->currentIndex()) {
    case lsOneAndHalf:
        format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        break;
    case lsDouble:
        format.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
        break;
    case lsAtLeast:
        format.setLineHeight(m_lineValue->value(), QTextBlockFormat::MinimumHeight);
        break;
    case lsExactly:
        format.setLineHeight(m_lineValue->value(), QTextBlockFormat::FixedHeight);
        break;
    case lsMultiple:
        format.setLineHeight(m_lineValue->value(), QTextBlockFormat::ProportionalHeight);
        break;
    // Single is stored as SingleHeight rather than as a 100 percent proportion.
    default:
        format.setLineHeight(0, QTextBlockFormat::SingleHeight);
        break;
    }
    format.setNonBreakableLines(m_noWrap->isChecked());
}

TParagraphBordersDialog::TParagraphBordersDialog(TUserDialogs &dialogs, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Borders and Background"));
    setObjectName(QStringLiteral("frmParaBrdr"));
    const TColorChooser askColor = [this, &dialogs](const QColor &initial) {
        return dialogs.ChooseColor(this, initial);
    };
    auto *layout = new QVBoxLayout(this);

    auto *border = new QGroupBox(QStringLiteral("Border"), this);
    auto *form = new QFormLayout(border);
    m_style = new QComboBox(border);
    m_style->addItems({QStringLiteral("None"), QStringLiteral("Solid"), QStringLiteral("Dotted"),
                       QStringLiteral("Dashed"), QStringLiteral("Double")});
    form->addRow(QStringLiteral("&Style:"), m_style);
    m_width = Pixels(border, 1);
    m_width->setMaximum(20);
    form->addRow(QStringLiteral("&Width:"), m_width);
    m_color = new TColorButton(QStringLiteral("&Automatic"), askColor, border);
    form->addRow(QStringLiteral("&Color:"), m_color);
    auto *sides = new QHBoxLayout;
    const char *names[] = {"&Left", "&Top", "&Right", "&Bottom"};
    for (int i = 0; i < 4; ++i) {
        m_sides[i] = new QCheckBox(QString::fromLatin1(names[i]), border);
        sides->addWidget(m_sides[i]);
    }
    form->addRow(QStringLiteral("Sides:"), sides);
    m_offset = Pixels(border);
    m_offset->setMaximum(100);
    form->addRow(QStringLiteral("&Padding:"), m_offset);
    layout->addWidget(border);

    auto *backgroundForm = new QFormLayout;
    m_background = new TColorButton(QStringLiteral("&Transparent"), askColor, this);
    backgroundForm->addRow(QStringLiteral("&Background color:"), m_background);
    layout->addLayout(backgroundForm);
    layout->addWidget(OkCancel(this));
}

void TParagraphBordersDialog::Load(const QTextBlockFormat &format)
{
    // Without the sides property this reads 0, meaning no border.
    const int sides = format.intProperty(FvtProperty::ParagraphBorderSides);
    // A missing style reads as Solid, so a format naming sides but no style shows Solid.
    const int style = format.hasProperty(FvtProperty::ParagraphBorderStyle)
                          ? format.intProperty(FvtProperty::ParagraphBorderStyle)
                          : QTextFrameFormat::BorderStyle_Solid;
    int index = 1;
    for (int i = 0; i < 5; ++i)
        if (BorderStyles[i] == style)
            index = i;
    // A style not found in BorderStyles keeps index 1, Solid; with no sides the combo box shows
    // None whatever style is stored.
    m_style->setCurrentIndex(sides ? index : 0);
    // Widths under 1, including a missing width read as 0, show as 1.
    m_width->setValue(std::max(1.0, format.doubleProperty(FvtProperty::ParagraphBorderWidth)));
    m_color->SetColor(format.hasProperty(FvtProperty::ParagraphBorderBrush)
                          ? format.brushProperty(FvtProperty::ParagraphBorderBrush).color()
                          : QColor());
    const int flags[] = {FvtProperty::bsLeft, FvtProperty::bsTop, FvtProperty::bsRight,
                         FvtProperty::bsBottom};
    for (int i = 0; i < 4; ++i)
        m_sides[i]->setChecked(!sides || (sides & flags[i]));
    // Only the left offset is read; Apply writes this one value to all four offsets.
    m_offset->setValue(format.doubleProperty(FvtProperty::ParagraphBorderLeftOffset));
    m_background->SetColor(
        format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor());
}

void TParagraphBordersDialog::Apply(QTextBlockFormat &format) const
{
    const int flags[] = {FvtProperty::bsLeft, FvtProperty::bsTop, FvtProperty::bsRight,
                         FvtProperty::bsBottom};
    int sides = 0;
    for (int i = 0; i < 4; ++i)
        if (m_sides[i]->isChecked())
            sides |= flags[i];
    const int props[] = {
        FvtProperty::ParagraphBorderStyle,       FvtProperty::ParagraphBorderBrush,
        FvtProperty::ParagraphBorderWidth,       FvtProperty::ParagraphBorderSides,
        FvtProperty::ParagraphBorderLeftOffset,  FvtProperty::ParagraphBorderTopOffset,
        FvtProperty::ParagraphBorderRightOffset, FvtProperty::ParagraphBorderBottomOffset};
    // Clearing first means that None, or no checked side, leaves no border properties at all
    // rather than parts of an earlier border.
    for (int property : props)
        format.clearProperty(property);
    if (m_style->currentIndex() > 0 && sides) {
        format.setProperty(FvtProperty::ParagraphBorderStyle,
                           int(BorderStyles[m_style->currentIndex()]));
        format.setProperty(FvtProperty::ParagraphBorderWidth, m_width->value());
        format.setProperty(FvtProperty::ParagraphBorderSides, sides);
        format.setProperty(
            FvtProperty::ParagraphBorderBrush,
            QBrush(m_color->Color().isValid() ? m_color->Color() : QColor(Qt::black)));
        for (int property :
             {FvtProperty::ParagraphBorderLeftOffset, FvtProperty::ParagraphBorderTopOffset,
              FvtProperty::ParagraphBorderRightOffset, FvtProperty::ParagraphBorderBottomOffset})
            format.setProperty(property, m_offset->value());
    }
    // An invalid background colour, shown as Transparent, removes the background property.
    if (m_background->Color().isValid())
        format.setBackground(m_background->Color());
    else
        format.clearBackground();
}

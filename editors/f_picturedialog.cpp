/*
 * Edits a picture's size and vertical alignment for a QTextImageFormat. Load decodes the picture's
 * bytes to learn its natural size, shows a preview and fills the spin boxes from the format. Apply
 * writes the fields back into the format. While the proportions box is checked, WidthChanged and
 * HeightChanged keep the two spin boxes in the natural ratio. The m_adjusting flag stops those
 * handlers from firing on each other's changes, and from firing when Load or the Original size
 * button sets both values at once.
 */
#include "editors/f_picturedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Upper bound of both size spin boxes, whose range starts at 1.
constexpr int LargestSide = 10000;
constexpr int PreviewSide = 160;

// Order matches the alignment combo box items, so a combo index maps straight to an alignment.
const QTextCharFormat::VerticalAlignment Alignments[] = {
    QTextCharFormat::AlignBaseline, QTextCharFormat::AlignTop, QTextCharFormat::AlignMiddle,
    QTextCharFormat::AlignBottom};

} // namespace

TPictureDialog::TPictureDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Picture Properties"));
    setObjectName(QStringLiteral("frmItemProp"));
    auto *layout = new QHBoxLayout(this);
    m_preview = new QLabel(this);
    m_preview->setFixedSize(PreviewSide, PreviewSide);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_preview, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_naturalLabel = new QLabel(this);
    form->addRow(QStringLiteral("Picture size:"), m_naturalLabel);
    m_width = new QSpinBox(this);
    m_height = new QSpinBox(this);
    for (QSpinBox *box : {m_width, m_height}) {
        box->setRange(1, LargestSide);
        box->setSuffix(QStringLiteral(" px"));
    }
    form->addRow(QStringLiteral("&Width:"), m_width);
    form->addRow(QStringLiteral("&Height:"), m_height);
    m_keepRatio = new QCheckBox(QStringLiteral("&Keep the proportions"), this);
    m_keepRatio->setChecked(true);
    form->addRow(QString(), m_keepRatio);
    auto *original = new QPushButton(QStringLiteral("&Original size"), this);
    form->addRow(QString(), original);
    m_alignment = new QComboBox(this);
    m_alignment->addItems({QStringLiteral("On the baseline"), QStringLiteral("Top of the line"),
                           QStringLiteral("Middle of the line"),
                           QStringLiteral("Bottom of the line")});
    form->addRow(QStringLiteral("&Vertical alignment:"), m_alignment);
    column->addLayout(form);
    column->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    layout->addLayout(column);

    connect(m_width, &QSpinBox::valueChanged, this, &TPictureDialog::WidthChanged);
    connect(m_height, &QSpinBox::valueChanged, this, &TPictureDialog::HeightChanged);
    // Both values are set with the flag up, so the ratio handler of the first setValue can't
    // overwrite the second.
    connect(original, &QPushButton::clicked, this, [this] {
        m_adjusting = true;
        m_width->setValue(m_natural.width());
        m_height->setValue(m_natural.height());
        m_adjusting = false;
    });
}

void TPictureDialog::Load(const QTextImageFormat &format, const QByteArray &bytes)
{
    const QImage image = QImage::fromData(bytes);
    // When the bytes don't decode, 32 x 32 is used as the natural size, so the ratio code and
    // Apply still work with nonzero sides.
    m_natural = image.isNull() ? QSize(32, 32) : image.size();
    m_naturalLabel->setText(
        image.isNull()
            ? QStringLiteral("unknown")
            : QStringLiteral("%1 x %2 pixels").arg(m_natural.width()).arg(m_natural.height()));
    // Only a picture larger than the preview in either side is scaled down, keeping its ratio; a
    // smaller one shows at its own size.
    if (!image.isNull())
        m_preview->setPixmap(
            QPixmap::fromImage(image.width() > PreviewSide || image.height() > PreviewSide
                                   ? image.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation)
                                   : image));
    m_adjusting = true;
    // A width or height of 0 or less in the format counts as unset, so the natural size is shown
    // instead.
    m_width->setValue(format.width() > 0 ? qRound(format.width()) : m_natural.width());
    m_height->setValue(format.height() > 0 ? qRound(format.height()) : m_natural.height());
    m_adjusting = false;
    // An alignment not in the table leaves index 0, the baseline; if several entries match, the
    // loop keeps the last.
    int index = 0;
    for (int i = 0; i < int(std::size(Alignments)); ++i)
        if (Alignments[i] == format.verticalAlignment())
            index = i;
    m_alignment->setCurrentIndex(index);
}

void TPictureDialog::Apply(QTextImageFormat &format) const
{
    // The picture's own size is kept as no size, so that it follows the
    // picture.
    if (m_width->value() == m_natural.width() && m_height->value() == m_natural.height()) {
        format.clearProperty(QTextFormat::ImageWidth);
        format.clearProperty(QTextFormat::ImageHeight);
    } else {
        format.setWidth(m_width->value());
        format.setHeight(m_height->value());
    }
    // Clamped so that an index of -1, meaning no selection, still picks a table entry.
    format.setVerticalAlignment(Alignments[std::clamp(m_alignment->currentIndex(), 0, 3)]);
}

void TPictureDialog::WidthChanged(int width)
{
    if (m_adjusting || !m_keepRatio->isChecked() || m_natural.width() <= 0)
        return;
    m_adjusting = true;
    // Example: a natural size of 400 x 300 and a width of 200 give a height of round(200 * 300 /
    // 400) = 150; std::max keeps it at least 1 px.
    m_height->setValue(std::max(1, qRound(qreal(width) * m_natural.height() / m_natural.width())));
    m_adjusting = false;
}

void TPictureDialog::HeightChanged(int height)
{
    if (m_adjusting || !m_keepRatio->isChecked() || m_natural.height() <= 0)
        return;
    m_adjusting = true;
    m_width->setValue(std::max(1, qRound(qreal(height) * m_natural.width() / m_natural.height())));
    m_adjusting = false;
}

#include "editors/f_fontdialog.h"

#include "content/u_textedits.h"
#include "editors/u_colorpicker.h"
#include "shell/u_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

enum TStyle { Regular, Italic, Bold, BoldItalic };

} // namespace

TFontDialog::TFontDialog(bool extended, TUserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_extended(extended)
{
    const TColorChooser askColor = [this, &dialogs](const QColor &initial) {
        return dialogs.ChooseColor(this, initial);
    };
    setWindowTitle(QStringLiteral("Font"));
    setObjectName(QStringLiteral("frmFont"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("cmbFont"));
    form->addRow(QStringLiteral("&Font:"), m_family);
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("cmbFontStyle"));
    m_style->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                       QStringLiteral("Bold Italic")});
    form->addRow(QStringLiteral("Font st&yle:"), m_style);
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("cmbFontSize"));
    m_size->setEditable(true);
    m_size->setValidator(new QIntValidator(1, 1638, m_size));
    for (int size : FontSizes())
        m_size->addItem(QString::number(size));
    form->addRow(QStringLiteral("&Size:"), m_size);

    if (m_extended) {
        auto *effects = new QGroupBox(QStringLiteral("Effects"), this);
        auto *grid = new QGridLayout(effects);
        m_underline = new QCheckBox(QStringLiteral("&Underline"), effects);
        m_strikeOut = new QCheckBox(QStringLiteral("Stri&keout"), effects);
        m_overline = new QCheckBox(QStringLiteral("&Overline"), effects);
        m_allCaps = new QCheckBox(QStringLiteral("&All capitals"), effects);
        grid->addWidget(m_underline, 0, 0);
        grid->addWidget(m_strikeOut, 0, 1);
        grid->addWidget(m_overline, 1, 0);
        grid->addWidget(m_allCaps, 1, 1);
        layout->addWidget(effects);
        auto *colors = new QFormLayout;
        m_color = new TColorButton(QStringLiteral("&Automatic"), askColor, this);
        m_background = new TColorButton(QStringLiteral("&Transparent"), askColor, this);
        colors->addRow(QStringLiteral("&Color:"), m_color);
        colors->addRow(QStringLiteral("&Background:"), m_background);
        layout->addLayout(colors);
        for (QCheckBox *box : {m_underline, m_strikeOut, m_overline, m_allCaps})
            connect(box, &QCheckBox::toggled, this, &TFontDialog::ShowSample);
        connect(m_color, &TColorButton::ColorChanged, this, &TFontDialog::ShowSample);
        connect(m_background, &TColorButton::ColorChanged, this, &TFontDialog::ShowSample);
    }

    m_sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    m_sample->setObjectName(QStringLiteral("lSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(240, 60);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setAutoFillBackground(true);
    layout->addWidget(m_sample);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_family, &QComboBox::currentTextChanged, this, &TFontDialog::ShowSample);
    connect(m_style, &QComboBox::currentIndexChanged, this, &TFontDialog::ShowSample);
    connect(m_size, &QComboBox::currentTextChanged, this, &TFontDialog::ShowSample);
}

void TFontDialog::Load(const QTextCharFormat &format, const QFont &defaultFont)
{
    const QFont font = format.font().resolve(defaultFont);
    m_family->setCurrentFont(font);
    // The name as the text has it, not the font the system shows for it.
    m_family->setEditText(font.families().value(0, font.family()));
    m_style->setCurrentIndex((font.bold() ? Bold : Regular) + (font.italic() ? 1 : 0));
    m_size->setCurrentText(QString::number(qRound(font.pointSizeF())));
    if (m_extended) {
        m_underline->setChecked(font.underline());
        m_strikeOut->setChecked(font.strikeOut());
        m_overline->setChecked(font.overline());
        m_allCaps->setChecked(font.capitalization() == QFont::AllUppercase);
        m_color->SetColor(format.hasProperty(QTextFormat::ForegroundBrush)
                              ? format.foreground().color()
                              : QColor());
        m_background->SetColor(format.hasProperty(QTextFormat::BackgroundBrush)
                                   ? format.background().color()
                                   : QColor());
    }
    ShowSample();
}

void TFontDialog::Apply(QTextCharFormat &format) const
{
    format.setFontFamilies({m_family->currentText()});
    const int style = m_style->currentIndex();
    format.setFontWeight(style == Bold || style == BoldItalic ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style == Italic || style == BoldItalic);
    const int points = m_size->currentText().toInt();
    if (points > 0)
        format.setFontPointSize(points);
    if (!m_extended)
        return;
    format.setFontUnderline(m_underline->isChecked());
    format.setFontStrikeOut(m_strikeOut->isChecked());
    format.setFontOverline(m_overline->isChecked());
    format.setFontCapitalization(m_allCaps->isChecked() ? QFont::AllUppercase : QFont::MixedCase);
    if (m_color->Color().isValid())
        format.setForeground(m_color->Color());
    else
        format.clearForeground();
    if (m_background->Color().isValid())
        format.setBackground(m_background->Color());
    else
        format.clearBackground();
}

void TFontDialog::ShowSample()
{
    QTextCharFormat format;
    Apply(format);
    m_sample->setFont(format.font());
    QPalette colors = m_sample->palette();
    colors.setColor(QPalette::WindowText, format.hasProperty(QTextFormat::ForegroundBrush)
                                              ? format.foreground().color()
                                              : palette().color(QPalette::Text));
    colors.setColor(QPalette::Window, format.hasProperty(QTextFormat::BackgroundBrush)
                                          ? format.background().color()
                                          : palette().color(QPalette::Base));
    m_sample->setPalette(colors);
}

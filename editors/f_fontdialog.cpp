/*
 * A font dialog in three layouts chosen by TKind. fdkText shows family, style and size only. Other
 * kinds add underline, strike-out and colour; fdkTextEffects further adds overline, all capitals
 * and background, where the others get a script list instead. Load fills the controls from a
 * QTextCharFormat or a TFVTFont, Apply writes them back to either, and ShowSample rebuilds the
 * sample label from a fresh Apply on every control change. Controls a layout lacks stay null, and
 * each method tests the first control of a group before touching the rest.
 */
#include "editors/f_fontdialog.h"

#include "content/u_textedits.h"
#include "editors/u_colorpicker.h"
#include "editors/u_fontdescription.h"
#include "model/u_font.h"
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

// The order matches the style list's entries, so the index is Regular or Bold plus 1 when italic:
// bold italic is Bold + 1 = 3.
enum TStyle { Regular, Italic, Bold, BoldItalic };

} // namespace

TFontDialog::TFontDialog(TKind kind, TUserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_kind(kind)
{
    // Both colour buttons ask through the same user-dialogs chooser, with this dialog as parent.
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
    // The editable size field accepts whole points from 1 to 1638, the range SteppedFontSize keeps
    // to.
    m_size->setValidator(new QIntValidator(1, 1638, m_size));
    for (int size : FontSizes())
        m_size->addItem(QString::number(size));
    form->addRow(QStringLiteral("&Size:"), m_size);

    if (m_kind != fdkText) {
        auto *effects = new QGroupBox(QStringLiteral("Effects"), this);
        auto *grid = new QGridLayout(effects);
        m_underline = new QCheckBox(QStringLiteral("&Underline"), effects);
        m_strikeOut = new QCheckBox(QStringLiteral("Stri&keout"), effects);
        grid->addWidget(m_underline, 0, 0);
        grid->addWidget(m_strikeOut, 0, 1);
        if (m_kind == fdkTextEffects) {
            m_overline = new QCheckBox(QStringLiteral("&Overline"), effects);
            m_allCaps = new QCheckBox(QStringLiteral("&All capitals"), effects);
            grid->addWidget(m_overline, 1, 0);
            grid->addWidget(m_allCaps, 1, 1);
        }
        layout->addWidget(effects);
        auto *colors = new QFormLayout;
        m_color = new TColorButton(QStringLiteral("&Automatic"), askColor, this);
        m_color->setObjectName(QStringLiteral("cbColor"));
        colors->addRow(QStringLiteral("&Color:"), m_color);
        connect(m_color, &TColorButton::ColorChanged, this, &TFontDialog::ShowSample);
        if (m_kind == fdkTextEffects) {
            m_background = new TColorButton(QStringLiteral("&Transparent"), askColor, this);
            colors->addRow(QStringLiteral("&Background:"), m_background);
            connect(m_background, &TColorButton::ColorChanged, this, &TFontDialog::ShowSample);
        } else {
            m_script = new QComboBox(this);
            m_script->setObjectName(QStringLiteral("cmbScript"));
            // Each charset number is kept as the item's data, which Load searches and Apply reads
            // back.
            for (const auto &[number, name] : CharsetNames())
                m_script->addItem(name, number);
            colors->addRow(QStringLiteral("Sc&ript:"), m_script);
        }
        layout->addLayout(colors);
        // Boxes that this layout lacks are null and skipped.
        for (QCheckBox *box : {m_underline, m_strikeOut, m_overline, m_allCaps})
            if (box)
                connect(box, &QCheckBox::toggled, this, &TFontDialog::ShowSample);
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
    // resolve fills the properties the format leaves unset from the default font, so the controls
    // show the font the text actually gets.
    const QFont font = format.font().resolve(defaultFont);
    m_family->setCurrentFont(font);
    // The name as the text has it, not the font the system shows for it.
    m_family->setEditText(font.families().value(0, font.family()));
    m_style->setCurrentIndex((font.bold() ? Bold : Regular) + (font.italic() ? 1 : 0));
    // Sizes are shown rounded to whole points: 10.5 shows as 11.
    m_size->setCurrentText(QString::number(qRound(font.pointSizeF())));
    // m_underline stands for its group: when it exists, m_strikeOut and m_color do too. m_overline
    // likewise vouches for m_allCaps and m_background.
    if (m_underline) {
        m_underline->setChecked(font.underline());
        m_strikeOut->setChecked(font.strikeOut());
        // A format without a foreground brush shows as the button's invalid colour, the automatic
        // choice.
        m_color->SetColor(format.hasProperty(QTextFormat::ForegroundBrush)
                              ? format.foreground().color()
                              : QColor());
    }
    if (m_overline) {
        m_overline->setChecked(font.overline());
        m_allCaps->setChecked(font.capitalization() == QFont::AllUppercase);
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
    // An empty or unparseable size gives 0 and leaves the format's size unset.
    const int points = m_size->currentText().toInt();
    if (points > 0)
        format.setFontPointSize(points);
    // For fdkText the format gets no effects or colours at all, so any the caller's format already
    // has are left alone.
    if (!m_underline)
        return;
    format.setFontUnderline(m_underline->isChecked());
    format.setFontStrikeOut(m_strikeOut->isChecked());
    if (m_color->Color().isValid())
        format.setForeground(m_color->Color());
    else
        format.clearForeground();
    if (!m_overline)
        return;
    format.setFontOverline(m_overline->isChecked());
    format.setFontCapitalization(m_allCaps->isChecked() ? QFont::AllUppercase : QFont::MixedCase);
    if (m_background->Color().isValid())
        format.setBackground(m_background->Color());
    else
        format.clearBackground();
}

void TFontDialog::Load(const TFVTFont &font)
{
    QTextCharFormat format;
    format.setFont(font.ToQFont(), QTextCharFormat::FontPropertiesAll);
    // The window-text colour is the font's automatic colour.
    if (font.Color() != clWindowText)
        format.setForeground(ColorToQColor(font.Color()));
    Load(format, font.ToQFont());
    if (m_script) {
        // A charset missing from the list is added with its number as its name, so it can be shown
        // and kept.
        const int row = m_script->findData(font.Charset());
        if (row < 0)
            m_script->addItem(QString::number(font.Charset()), font.Charset());
        m_script->setCurrentIndex(m_script->findData(font.Charset()));
    }
}

void TFontDialog::Apply(TFVTFont &font) const
{
    QTextCharFormat format;
    // The style bits are read back from a fresh format that Apply has filled.
    Apply(format);
    font.SetName(m_family->currentText());
    const int points = m_size->currentText().toInt();
    if (points > 0)
        font.SetSize(points);
    // This call replaces the whole style with bold or nothing. The next call adds italic,
    // underline and strike-out, and underline and strike-out stay off for fdkText because Apply
    // sets no effects there.
    font.SetStyle(format.fontWeight() >= QFont::Bold ? TFVTFont::fsBold : 0);
    font.SetStyle(font.Style() | (format.fontItalic() ? TFVTFont::fsItalic : 0) |
                  (format.fontUnderline() ? TFVTFont::fsUnderline : 0) |
                  (format.fontStrikeOut() ? TFVTFont::fsStrikeOut : 0));
    if (m_color)
        font.SetColor(m_color->Color().isValid() ? QColorToColor(m_color->Color()) : clWindowText);
    if (m_script)
        font.SetCharset(m_script->currentData().toInt());
}

void TFontDialog::ShowSample()
{
    QTextCharFormat format;
    Apply(format);
    m_sample->setFont(format.font());
    QPalette colors = m_sample->palette();
    // Without a chosen colour, the sample uses the palette's text colour.
    colors.setColor(QPalette::WindowText, format.hasProperty(QTextFormat::ForegroundBrush)
                                              ? format.foreground().color()
                                              : palette().color(QPalette::Text));
    QColor background = palette().color(QPalette::Base);
    // Lightness runs from 0 to 255. White text (255) on a white base (255) differs by 0, which is
    // under 64, so the sample switches to the palette's dark colour.
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        background = format.background().color();
    else if (format.hasProperty(QTextFormat::ForegroundBrush) &&
             qAbs(format.foreground().color().lightness() - background.lightness()) < 64)
        // White text, as on a page's header, would vanish on a white sample.
        background = palette().color(QPalette::Dark);
    colors.setColor(QPalette::Window, background);
    m_sample->setPalette(colors);
}

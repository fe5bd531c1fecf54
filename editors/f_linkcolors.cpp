/*
 * Lets the user pick the four colours of new hyperlinks (text and background, normally and under
 * the pointer) through colour buttons that ask the given TUserDialogs for a colour. SetLook fills
 * the buttons, Look reads them back as a THyperlinkLook, and every change of a button redraws a
 * rich-text sample of a link in both states. An invalid colour means no colour is set: the sample
 * then keeps the window's own colour, and an unset hover colour falls back to the normal one.
 */
#include "editors/f_linkcolors.h"

#include "editors/u_colorpicker.h"
#include "shell/u_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A sample link in the colours given; none keeps the window's text colour
// or background.
QString SampleHtml(const QString &caption, const QColor &text, const QColor &background)
{
    // Builds inline CSS: with text #0000ff and an invalid background the style is
    // "text-decoration: underline; color: #0000ff;", and the caption is HTML-escaped so any markup
    // in it shows as plain text.
    QString style = QStringLiteral("text-decoration: underline;");
    if (text.isValid())
        style += QStringLiteral(" color: %1;").arg(text.name());
    if (background.isValid())
        style += QStringLiteral(" background-color: %1;").arg(background.name());
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, caption.toHtmlEscaped());
}

} // namespace

TLinkColorsDialog::TLinkColorsDialog(TUserDialogs &dialogs, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hyperlink Colors"));
    setObjectName(QStringLiteral("frmLinkColors"));
    // Every colour button asks through this chooser, with this dialog as parent and the button's
    // current colour as the starting point.
    const TColorChooser choose = [this, &dialogs](const QColor &initial) {
        return dialogs.ChooseColor(this, initial);
    };
    // Makes one group box holding a text and a background button, stores them through the
    // referenced member pointers, and redraws the sample whenever either changes.
    const auto group = [&](const QString &title, TColorButton *&text, TColorButton *&background,
                           const QString &noText, const QString &noBackground) {
        auto *box = new QGroupBox(title, this);
        auto *form = new QFormLayout(box);
        text = new TColorButton(noText, choose, box);
        background = new TColorButton(noBackground, choose, box);
        form->addRow(QStringLiteral("&Text:"), text);
        form->addRow(QStringLiteral("&Background:"), background);
        connect(text, &TColorButton::ColorChanged, this, &TLinkColorsDialog::ShowSample);
        connect(background, &TColorButton::ColorChanged, this, &TLinkColorsDialog::ShowSample);
        return box;
    };
    auto *layout = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    groups->addWidget(group(QStringLiteral("Normal"), bText, bBackground,
                            QStringLiteral("Automatic"), QStringLiteral("Transparent")));
    groups->addWidget(group(QStringLiteral("Under the pointer"), bHoverText, bHoverBackground,
                            QStringLiteral("No change"), QStringLiteral("No change")));
    layout->addLayout(groups);
    m_sample = new QLabel(this);
    m_sample->setTextFormat(Qt::RichText);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setAutoFillBackground(true);
    m_sample->setBackgroundRole(QPalette::Base);
    m_sample->setMinimumHeight(40);
    layout->addWidget(m_sample);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Comes last because ShowSample writes to m_sample, which exists only from here on.
    ShowSample();
}

void TLinkColorsDialog::SetLook(const THyperlinkLook &look)
{
    bText->SetColor(look.Text);
    bBackground->SetColor(look.Background);
    bHoverText->SetColor(look.HoverText);
    bHoverBackground->SetColor(look.HoverBackground);
    ShowSample();
}

THyperlinkLook TLinkColorsDialog::Look() const
{
    return {bText->Color(), bBackground->Color(), bHoverText->Color(), bHoverBackground->Color()};
}

void TLinkColorsDialog::ShowSample()
{
    // Reads the colours straight from the buttons, so the sample shows exactly what Look would
    // return on OK.
    const THyperlinkLook look = Look();
    // Hovering keeps what it does not change.
    const QColor hoverText = look.HoverText.isValid() ? look.HoverText : look.Text;
    const QColor hoverBackground =
        look.HoverBackground.isValid() ? look.HoverBackground : look.Background;
    m_sample->setText(
        SampleHtml(QStringLiteral("A link"), look.Text, look.Background) +
        QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") +
        SampleHtml(QStringLiteral("A link under the pointer"), hoverText, hoverBackground));
}

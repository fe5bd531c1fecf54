/*
 * Builds a drop-down colour chooser. TColorMenu offers a checkable default item that yields an
 * invalid colour, a grid of palette swatches, and an "Other colors..." item backed by a
 * caller-supplied TColorChooser. TColorButton owns one menu, calls Prepare on every aboutToShow so
 * the checks match its colours, and turns ColorChosen into SetColor plus ColorChanged.
 */
#include "editors/u_colorpicker.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace {

constexpr int PaletteColumns = 8;
constexpr int SwatchSize = 16;

// The rectangle is one pixel smaller than the pixmap so the pen's right and bottom edges stay
// inside; an invalid colour gets no brush, which leaves an empty outlined square.
QIcon Swatch(const QColor &color, const QSize &size = QSize(SwatchSize, SwatchSize))
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    if (color.isValid())
        painter.setBrush(color);
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return QIcon(pixmap);
}

} // namespace

const QList<QColor> &TColorMenu::Palette()
{
    // Built once, on first use; forty entries at eight per row give five rows.
    static const QList<QColor> colors = [] {
        const char *names[] = {
            "#000000", "#993300", "#333300", "#003300", "#003366", "#000080", "#333399", "#333333",
            "#800000", "#FF6600", "#808000", "#008000", "#008080", "#0000FF", "#666699", "#808080",
            "#FF0000", "#FF9900", "#99CC00", "#339966", "#33CCCC", "#3366FF", "#800080", "#969696",
            "#FF00FF", "#FFCC00", "#FFFF00", "#00FF00", "#00FFFF", "#00CCFF", "#993366", "#C0C0C0",
            "#FF99CC", "#FFCC99", "#FFFF99", "#CCFFCC", "#CCFFFF", "#99CCFF", "#CC99FF", "#FFFFFF",
        };
        QList<QColor> list;
        for (const char *name : names)
            list << QColor(QString::fromLatin1(name));
        return list;
    }();
    return colors;
}

TColorMenu::TColorMenu(TColorChooser chooseOther, QWidget *parent)
    : QMenu(parent), m_chooseOther(std::move(chooseOther))
{
    m_default = addAction(QString());
    m_default->setCheckable(true);
    connect(m_default, &QAction::triggered, this, [this] { Choose(QColor()); });
    addSeparator();

    m_palette = new QWidget(this);
    auto *grid = new QGridLayout(m_palette);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setSpacing(2);
    const QList<QColor> &colors = Palette();
    for (int i = 0; i < colors.size(); ++i) {
        auto *swatch = new QToolButton(m_palette);
        swatch->setAutoRaise(true);
        swatch->setCheckable(true);
        swatch->setIcon(Swatch(colors[i]));
        swatch->setIconSize(QSize(SwatchSize, SwatchSize));
        swatch->setToolTip(colors[i].name().toUpper());
        // Each swatch holds its own copy of its colour; entry 13 lands in row 1, column 5.
        connect(swatch, &QToolButton::clicked, this, [this, color = colors[i]] { Choose(color); });
        grid->addWidget(swatch, i / PaletteColumns, i % PaletteColumns);
        m_swatches << swatch;
    }
    auto *paletteAction = new QWidgetAction(this);
    paletteAction->setDefaultWidget(m_palette);
    addAction(paletteAction);
    addSeparator();
    addAction(QStringLiteral("Other colors..."), this, [this] {
        // Starts from the current colour, or from white when there is none; with no chooser, or on
        // cancel, the result is invalid and nothing is emitted.
        const QColor color =
            m_chooseOther ? m_chooseOther(m_current.isValid() ? m_current : QColor(Qt::white))
                          : QColor();
        if (color.isValid())
            emit ColorChosen(color);
    });
}

void TColorMenu::Prepare(const QColor &current, const QColor &defaultColor,
                         const QString &defaultCaption)
{
    m_current = current;
    m_default->setText(defaultCaption);
    m_default->setIcon(Swatch(defaultColor));
    m_default->setChecked(!current.isValid() || current == defaultColor);
    const QList<QColor> &colors = Palette();
    // Relies on m_swatches matching Palette() index for index, as the constructor builds them;
    // comparing rgb() values ignores alpha and colour spec.
    for (int i = 0; i < colors.size(); ++i)
        m_swatches[i]->setChecked(current.isValid() && colors[i].rgb() == current.rgb());
}

void TColorMenu::Choose(const QColor &color)
{
    // Swatches are buttons inside a widget, not menu actions, so the menu is closed here before
    // the choice is reported.
    close();
    emit ColorChosen(color);
}

TColorButton::TColorButton(const QString &defaultCaption, TColorChooser chooseOther,
                           QWidget *parent)
    : QToolButton(parent), m_defaultCaption(defaultCaption),
      m_menu(new TColorMenu(std::move(chooseOther), this))
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMenu(m_menu);
    // Refreshing on each opening keeps the checks in step with any SetColor and SetDefaultColor
    // calls made since the last opening.
    connect(m_menu, &QMenu::aboutToShow, this,
            [this] { m_menu->Prepare(m_color, m_defaultColor, m_defaultCaption); });
    connect(m_menu, &TColorMenu::ColorChosen, this, [this](const QColor &color) {
        SetColor(color);
        emit ColorChanged(color);
    });
    ShowColor();
}

void TColorButton::SetColor(const QColor &color)
{
    m_color = color;
    ShowColor();
}

void TColorButton::SetDefaultColor(const QColor &color)
{
    m_defaultColor = color;
    ShowColor();
}

void TColorButton::ShowColor()
{
    setIcon(Swatch(m_color.isValid() ? m_color : m_defaultColor, QSize(28, 14)));
    setIconSize(QSize(28, 14));
    // An unset colour shows the caption without its '&' mnemonic markers, e.g. "&Automatic" as
    // "Automatic"; a set colour shows its hex name, e.g. "#FF0000".
    setText(m_color.isValid() ? m_color.name().toUpper()
                              : QString(m_defaultCaption).remove(QLatin1Char('&')));
}

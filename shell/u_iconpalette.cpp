/*
 * Builds the Change Icon menu from a checkable Default Icon item and a QWidgetAction holding a
 * grid of Rows × Columns tool buttons, one for each palette picture. Every button and the default
 * item go through Choose, which marks the pick with ShowChoice, closes the open popups and emits
 * IconChosen with the ImageIndex. Choice reads the mark back from the buttons' checked state.
 * m_cells holds the buttons in ImageIndex order, so m_cells[i] serves ImageIndex i + 1.
 */
#include "shell/u_iconpalette.h"

#include "shell/u_images.h"

#include <QApplication>
#include <QGridLayout>
#include <QToolButton>
#include <QWidgetAction>

TIconPalette::TIconPalette(QWidget *parent) : QMenu(QStringLiteral("Change Icon"), parent)
{
    setObjectName(QStringLiteral("pChangeIcon"));
    menuAction()->setIcon(CommandImage(TCommandImage::ChangeIcon));

    bIconsDefault = addAction(QStringLiteral("Default Icon"));
    bIconsDefault->setObjectName(QStringLiteral("bIconsDefault"));
    bIconsDefault->setCheckable(true);
    // -1 is the ImageIndex of the default picture, which no cell has.
    connect(bIconsDefault, &QAction::triggered, this, [this] { Choose(-1); });
    addSeparator();

    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("pIcons"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->setSpacing(1);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // ImageIndex counts from 1 across the rows: row 1, column 0 gives 1 * 7 + 0 + 1 = 8,
            // shown with picture TocImage(7).
            const int imageIndex = row * Columns + column + 1;
            auto *cell = new QToolButton(grid);
            cell->setObjectName(QStringLiteral("pIconsCell%1").arg(imageIndex));
            cell->setIcon(TocImage(imageIndex - 1));
            cell->setIconSize(QSize(16, 16));
            cell->setCheckable(true);
            cell->setAutoRaise(true);
            cell->setFixedSize(24, 24);
            // The index is captured by value, so each button reports its own ImageIndex.
            connect(cell, &QToolButton::clicked, this, [this, imageIndex] { Choose(imageIndex); });
            layout->addWidget(cell, row, column);
            m_cells[size_t(imageIndex - 1)] = cell;
        }
    }
    auto *palette = new QWidgetAction(this);
    palette->setDefaultWidget(grid);
    addAction(palette);
    // The menu starts with Default Icon checked and no cell selected.
    ShowChoice(-1);
}

QToolButton *TIconPalette::Cell(int imageIndex) const
{
    return imageIndex >= 1 && imageIndex <= int(m_cells.size()) ? m_cells[size_t(imageIndex - 1)]
                                                                : nullptr;
}

void TIconPalette::ShowChoice(int imageIndex)
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setChecked(int(i) + 1 == imageIndex);
    bIconsDefault->setChecked(!Cell(imageIndex));
}

int TIconPalette::Choice() const
{
    // Returns the first checked cell; ShowChoice keeps at most one checked.
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i]->isChecked())
            return int(i) + 1;
    return -1;
}

void TIconPalette::Choose(int imageIndex)
{
    // A checkable cell toggles itself on a click, so clicking the selected cell unchecks it.
    // ShowChoice runs first to restore exactly one mark, so a slot reading Choice() on IconChosen
    // sees the new pick.
    ShowChoice(imageIndex);
    // The whole chain of menus closes, as after any menu item.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    emit IconChosen(imageIndex);
}

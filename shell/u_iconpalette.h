// The "Change Icon" menu: the check item "Default Icon" and the palette of
// the 42 pictures a row can show, 7 to a row. It tells which picture the
// author chose as an ImageIndex: -1 for the default, 1 ... 42 for a cell.
#pragma once

#include <QMenu>

#include <array>

class QToolButton;

class TIconPalette : public QMenu
{
    Q_OBJECT

public:
    static constexpr int Columns = 7;
    static constexpr int Rows = 6;

    explicit TIconPalette(QWidget *parent = nullptr);

    // Shows ImageIndex as the current choice: its cell selected, or no cell
    // and "Default Icon" checked for 0 or less (and for the project, which
    // has a picture of its own: ImageIndex none).
    void ShowChoice(int imageIndex);
    // The cell shown selected: 1 ... 42, or -1 with "Default Icon" checked.
    int Choice() const;

    QAction *bIconsDefault = nullptr;
    // The cell for ImageIndex 1 ... 42.
    QToolButton *Cell(int imageIndex) const;

signals:
    void IconChosen(int imageIndex);

private:
    void Choose(int imageIndex);

    std::array<QToolButton *, Columns * Rows> m_cells{};
};

// Choosing a colour the way word processors offer it: a drop-down with the
// default colour ("Automatic", "Transparent"), a palette of forty colours
// and "Other colors..." for the colour dialog. The toolbar's colour buttons
// and the colour fields of the format dialogs use it.
#pragma once

#include <QColor>
#include <QMenu>
#include <QToolButton>

#include <functional>

class QGridLayout;

// Asks for any colour, starting from the given one; invalid when cancelled.
using TColorChooser = std::function<QColor(const QColor &initial)>;

class TColorMenu : public QMenu
{
    Q_OBJECT

public:
    TColorMenu(TColorChooser chooseOther, QWidget *parent = nullptr);

    // Shows Current (checked in the palette; the default item checked when
    // it is the default) before the menu opens. An invalid colour is "none".
    void Prepare(const QColor &current, const QColor &defaultColor, const QString &defaultCaption);

    // The palette's colours, row by row.
    static const QList<QColor> &Palette();

signals:
    // A colour was chosen; the default item gives an invalid colour.
    void ColorChosen(const QColor &color);

private:
    void Choose(const QColor &color);

    TColorChooser m_chooseOther;
    QAction *m_default = nullptr;
    QWidget *m_palette = nullptr;
    QList<QToolButton *> m_swatches;
    QColor m_current;
};

// A button that shows a colour and changes it from a TColorMenu: the colour
// fields of dialogs. Invalid is the default ("Automatic" or "Transparent").
class TColorButton : public QToolButton
{
    Q_OBJECT

public:
    TColorButton(const QString &defaultCaption, TColorChooser chooseOther,
                 QWidget *parent = nullptr);

    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    // The colour "Default" stands for, shown in its swatch; none: an empty
    // swatch.
    void SetDefaultColor(const QColor &color);

signals:
    void ColorChanged(const QColor &color);

private:
    void ShowColor();

    QString m_defaultCaption;
    TColorMenu *m_menu;
    QColor m_color;
    QColor m_defaultColor;
};

// The symbol chart: characters of a font by Unicode block, inserted at the
// caret one by one while the chart stays open.
#pragma once

#include <QDialog>
#include <QFont>

class QComboBox;
class QFontComboBox;
class QLabel;
class QTableWidget;

class TSymbolDialog : public QDialog
{
    Q_OBJECT

public:
    // Font: the font at the caret, shown first.
    explicit TSymbolDialog(const QFont &font, QWidget *parent = nullptr);

    // The character chosen in the chart; empty when none is.
    QString Chosen() const;

signals:
    // Text is to be inserted at the caret.
    void Insert(const QString &text);

private:
    void FillChart();

    QFontComboBox *m_font = nullptr;
    QComboBox *m_block = nullptr;
    QTableWidget *m_chart = nullptr;
    QLabel *m_code = nullptr;
};

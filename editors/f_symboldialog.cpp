/*
 * Shows a character chart for a chosen font and Unicode block, and emits Insert with the selected
 * character. FillChart rebuilds the table whenever the font or the block changes. It lists only
 * the code points of the block that the font has glyphs for, 16 to a row. The Insert button and a
 * double click both emit the chosen character, and the dialog stays open, so several characters
 * can be inserted in turn. Moving the current cell updates the code point label.
 */
#include "editors/f_symboldialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int ChartColumns = 16;
constexpr int CellSize = 26;

// A named range of code points, with both ends included.
struct TCharBlock
{
    const char *name;
    char32_t first, last;
};

const TCharBlock Blocks[] = {
    {"Latin-1 Supplement", 0x00A0, 0x00FF},
    {"Latin Extended-A", 0x0100, 0x017F},
    {"Greek", 0x0370, 0x03FF},
    {"Cyrillic", 0x0400, 0x04FF},
    {"General Punctuation", 0x2000, 0x206F},
    {"Currency Symbols", 0x20A0, 0x20CF},
    {"Letterlike Symbols", 0x2100, 0x214F},
    {"Number Forms", 0x2150, 0x218F},
    {"Arrows", 0x2190, 0x21FF},
    {"Mathematical Operators", 0x2200, 0x22FF},
    {"Miscellaneous Technical", 0x2300, 0x23FF},
    {"Box Drawing", 0x2500, 0x257F},
    {"Geometric Shapes", 0x25A0, 0x25FF},
    {"Miscellaneous Symbols", 0x2600, 0x26FF},
    {"Dingbats", 0x2700, 0x27BF},
    {"Basic Latin", 0x0020, 0x007E},
};

} // namespace

TSymbolDialog::TSymbolDialog(const QFont &font, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Symbol"));
    setObjectName(QStringLiteral("frmInsertSymbol"));
    auto *layout = new QVBoxLayout(this);
    auto *choices = new QHBoxLayout;
    m_font = new QFontComboBox(this);
    m_font->setCurrentFont(font);
    m_block = new QComboBox(this);
    for (const TCharBlock &block : Blocks)
        m_block->addItem(QString::fromLatin1(block.name));
    choices->addWidget(new QLabel(QStringLiteral("&Font:"), this));
    choices->addWidget(m_font, 1);
    choices->addWidget(new QLabel(QStringLiteral("&Subset:"), this));
    choices->addWidget(m_block, 1);
    layout->addLayout(choices);

    m_chart = new QTableWidget(this);
    m_chart->setObjectName(QStringLiteral("chart"));
    m_chart->setColumnCount(ChartColumns);
    m_chart->horizontalHeader()->hide();
    m_chart->verticalHeader()->hide();
    m_chart->horizontalHeader()->setDefaultSectionSize(CellSize);
    m_chart->verticalHeader()->setDefaultSectionSize(CellSize);
    m_chart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_chart->setSelectionMode(QAbstractItemView::SingleSelection);
    // Wide enough for all 16 columns plus a margin, and tall enough for 8 rows.
    m_chart->setMinimumSize(ChartColumns * CellSize + 24, 8 * CellSize + 4);
    layout->addWidget(m_chart, 1);
    m_code = new QLabel(this);
    layout->addWidget(m_code);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *insert =
        buttons->addButton(QStringLiteral("&Insert"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(insert, &QPushButton::clicked, this, [this] {
        if (!Chosen().isEmpty())
            emit Insert(Chosen());
    });
    layout->addWidget(buttons);

    connect(m_chart, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!Chosen().isEmpty())
            emit Insert(Chosen());
    });
    connect(m_chart, &QTableWidget::currentCellChanged, this, [this] {
        const QString chosen = Chosen();
        // The first code point is shown as at least four upper-case hex digits; e.g. 0xA9 gives
        // "U+00A9".
        m_code->setText(chosen.isEmpty()
                            ? QString()
                            : QStringLiteral("U+%1")
                                  .arg(chosen.toUcs4().value(0), 4, 16, QLatin1Char('0'))
                                  .toUpper());
    });
    connect(m_font, &QFontComboBox::currentFontChanged, this, &TSymbolDialog::FillChart);
    connect(m_block, &QComboBox::currentIndexChanged, this, &TSymbolDialog::FillChart);
    FillChart();
}

QString TSymbolDialog::Chosen() const
{
    const QTableWidgetItem *item = m_chart->currentItem();
    // Cells past the last character in the final row have no item, so they count as no choice.
    return item ? item->text() : QString();
}

void TSymbolDialog::FillChart()
{
    // Clamped so that an index of -1 still picks a block.
    const TCharBlock &block =
        Blocks[std::clamp(m_block->currentIndex(), 0, int(std::size(Blocks)) - 1)];
    QFont font = m_font->currentFont();
    font.setPointSize(13);
    const QFontMetrics metrics(font);
    QList<char32_t> shown;
    // Code points the font lacks are left out, so a block may fill fewer cells than its range
    // holds.
    for (char32_t code = block.first; code <= block.last; ++code)
        if (metrics.inFontUcs4(code))
            shown << code;
    m_chart->clear();
    // Rows round up: e.g. 95 characters need (95 + 15) / 16 = 6 rows, and the last row holds 15.
    m_chart->setRowCount(int((shown.size() + ChartColumns - 1) / ChartColumns));
    for (int i = 0; i < shown.size(); ++i) {
        auto *item = new QTableWidgetItem(QString::fromUcs4(&shown[i], 1));
        item->setFont(font);
        item->setTextAlignment(Qt::AlignCenter);
        // Character i goes to row i / 16, column i % 16; e.g. i = 17 lands in row 1, column 1.
        m_chart->setItem(i / ChartColumns, i % ChartColumns, item);
    }
}

/*
 * Offers a gallery of list styles, a nesting level and the text around numbers, and turns the
 * choice into a QTextListFormat. Load shows an existing list format (or none), Format builds the
 * chosen one, and Apply changes the paragraphs under a cursor to match, inside one edit block. Row
 * 0 of the style list stands for no list, so Format returns nothing for it and Apply then takes
 * the selected paragraphs out of their lists.
 */
#include "editors/f_listdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVBoxLayout>

namespace {

// One row of the gallery: the caption shown and the Qt list style it produces.
struct TListKind
{
    const char *caption;
    QTextListFormat::Style style; // ListStyleUndefined: no list
};

const TListKind Kinds[] = {
    {"None", QTextListFormat::ListStyleUndefined},
    {"\u25CF  Bullet", QTextListFormat::ListDisc},
    {"\u25CB  Circle", QTextListFormat::ListCircle},
    {"\u25A0  Square", QTextListFormat::ListSquare},
    {"1. 2. 3.", QTextListFormat::ListDecimal},
    {"a. b. c.", QTextListFormat::ListLowerAlpha},
    {"A. B. C.", QTextListFormat::ListUpperAlpha},
    {"i. ii. iii.", QTextListFormat::ListLowerRoman},
    {"I. II. III.", QTextListFormat::ListUpperRoman},
};

// Upper bound of the level spin box; Load clamps a list's indent into 1..MaxLevel, so an indent of
// 0 shows as 1 and one of 12 shows as 9.
constexpr int MaxLevel = 9;

} // namespace

TListDialog::TListDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bullets and Numbering"));
    setObjectName(QStringLiteral("frmListGallery"));
    auto *layout = new QVBoxLayout(this);
    m_styles = new QListWidget(this);
    for (const TListKind &kind : Kinds)
        m_styles->addItem(QString::fromUtf8(kind.caption));
    m_styles->setMinimumHeight(190);
    layout->addWidget(m_styles);
    auto *form = new QFormLayout;
    m_level = new QSpinBox(this);
    m_level->setRange(1, MaxLevel);
    form->addRow(QStringLiteral("&Level:"), m_level);
    m_prefix = new QLineEdit(this);
    m_suffix = new QLineEdit(this);
    form->addRow(QStringLiteral("Text &before the number:"), m_prefix);
    form->addRow(QStringLiteral("Text &after the number:"), m_suffix);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_styles, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    Load(std::nullopt);
}

void TListDialog::Load(const std::optional<QTextListFormat> &format)
{
    int row = 0;
    // Starts at 1 so the None row is never matched; with no format the dialog shows None.
    if (format)
        for (int i = 1; i < int(std::size(Kinds)); ++i)
            if (Kinds[i].style == format->style())
                row = i;
    m_styles->setCurrentRow(row);
    m_level->setValue(format ? std::clamp(format->indent(), 1, MaxLevel) : 1);
    m_prefix->setText(format ? format->numberPrefix() : QString());
    // A format without its own suffix property shows "." as the suffix.
    m_suffix->setText(format && format->hasProperty(QTextFormat::ListNumberSuffix)
                          ? format->numberSuffix()
                          : QStringLiteral("."));
}

std::optional<QTextListFormat> TListDialog::Format() const
{
    const int row = m_styles->currentRow();
    if (row <= 0 || row >= int(std::size(Kinds)))
        return std::nullopt;
    QTextListFormat format;
    format.setStyle(Kinds[row].style);
    format.setIndent(m_level->value());
    // Qt's list styles are negative numbers, the numbered ones running from ListDecimal (-4) down
    // to ListUpperRoman (-8), so this test picks just those; bullet styles get no prefix or
    // suffix.
    if (format.style() <= QTextListFormat::ListDecimal &&
        format.style() >= QTextListFormat::ListUpperRoman) {
        format.setNumberPrefix(m_prefix->text());
        format.setNumberSuffix(m_suffix->text());
    }
    return format;
}

void TListDialog::Apply(QTextCursor &cursor) const
{
    const std::optional<QTextListFormat> format = Format();
    cursor.beginEditBlock();
    QTextList *list = cursor.currentList();
    if (!format) {
        // Walks each block from the selection's start to its end, taking it out of its list and
        // resetting its indent to 0; the loop stops at the end block or at the document's end.
        QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
        const QTextBlock last = cursor.document()->findBlock(cursor.selectionEnd());
        for (; block.isValid(); block = block.next()) {
            if (QTextList *in = block.textList()) {
                in->remove(block);
                QTextBlockFormat plain = block.blockFormat();
                plain.setIndent(0);
                QTextCursor(block).setBlockFormat(plain);
            }
            if (block == last)
                break;
        }
    } else if (list) {
        list->setFormat(*format);
    } else {
        cursor.createList(*format);
    }
    cursor.endEditBlock();
}

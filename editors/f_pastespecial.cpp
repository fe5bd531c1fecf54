/*
 * Lists the forms in which clipboard data can be pasted and inserts the chosen one at a cursor.
 * Forms reads which forms the MIME data carries, the constructor shows them as rows in that same
 * order, and the instance Paste maps the current row back to its form before calling the static
 * Paste, which callers can also use directly. With no form available the list is empty and OK is
 * disabled.
 */
#include "editors/f_pastespecial.h"

#include "content/u_docclipboard.h"
#include "content/u_pictures.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

TPasteSpecialDialog::TPasteSpecialDialog(const QMimeData &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_forms(Forms(data))
{
    setWindowTitle(QStringLiteral("Paste Special"));
    setObjectName(QStringLiteral("frmPasteSpecial"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("&As:"), this));
    m_list = new QListWidget(this);
    for (TForm form : m_forms) {
        switch (form) {
        case pfFolivant:
            m_list->addItem(QStringLiteral("Folivant topic text"));
            break;
        case pfFormatted:
            m_list->addItem(QStringLiteral("Formatted text (HTML)"));
            break;
        case pfUnformatted:
            m_list->addItem(QStringLiteral("Unformatted text"));
            break;
        case pfPicture:
            m_list->addItem(QStringLiteral("Picture"));
            break;
        }
    }
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_forms.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QList<TPasteSpecialDialog::TForm> TPasteSpecialDialog::Forms(const QMimeData &data)
{
    QList<TForm> forms;
    // The order here fixes the order of the rows: the program's own document format first, then
    // HTML, plain text and a picture; the first one present is preselected.
    if (data.hasFormat(DocumentMimeType))
        forms << pfFolivant;
    if (data.hasHtml())
        forms << pfFormatted;
    if (data.hasText())
        forms << pfUnformatted;
    if (data.hasImage())
        forms << pfPicture;
    return forms;
}

void TPasteSpecialDialog::Paste(QTextCursor &cursor, const QMimeData &data, TForm form)
{
    switch (form) {
    case pfFolivant:
        InsertDocumentMimeData(cursor, data);
        break;
    case pfFormatted:
        cursor.insertFragment(QTextDocumentFragment::fromHtml(data.html()));
        break;
    case pfUnformatted:
        cursor.insertText(data.text());
        break;
    case pfPicture: {
        // The image is converted to PNG bytes before insertion; a null image inserts nothing.
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull())
            InsertPicture(cursor, PngBytes(image), QStringLiteral("png"));
        break;
    }
    }
}

void TPasteSpecialDialog::Paste(QTextCursor &cursor) const
{
    const int row = m_list->currentRow();
    // A row of -1 (nothing selected, or no forms at all) pastes nothing.
    if (row >= 0 && row < m_forms.size())
        Paste(cursor, m_data, m_forms[row]);
}

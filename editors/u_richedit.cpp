#include "editors/u_richedit.h"

#include "content/u_docclipboard.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QUuid>

namespace {

// A fresh name for a picture of the document.
QString NewPictureName(const QString &extension)
{
    return QStringLiteral("picture-%1.%2")
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).left(8), extension);
}

} // namespace

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("rvEditor"));
    setTabChangesFocus(false);
    setAcceptRichText(true);
    RegisterContentItems(*document());
}

int TRichEdit::ObjectAt(const QPoint &point) const
{
    const QPointF at =
        point + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(at, Qt::ExactHit);
    if (position < 0)
        return -1;
    // The hit lands before or after the object's character depending on the
    // half of the object the point is in.
    for (const int candidate : {position, position - 1}) {
        if (candidate < 0 ||
            document()->characterAt(candidate) != QChar::ObjectReplacementCharacter)
            continue;
        QTextCursor cursor(document());
        cursor.setPosition(candidate + 1);
        const QTextCharFormat format = cursor.charFormat();
        if (format.isImageFormat() || TRVfvtBaseItem::FromFormat(format))
            return candidate;
    }
    return -1;
}

QString TRichEdit::ItemHint(int position) const
{
    if (position < 0 || document()->characterAt(position) != QChar::ObjectReplacementCharacter)
        return {};
    QTextCursor cursor(document());
    cursor.setPosition(position + 1);
    const auto item = TRVfvtBaseItem::FromFormat(cursor.charFormat());
    if (!item)
        return {};
    const QString description = item->Description();
    if (item->TypeNumber() == rvsVariableItem && m_variableValue) {
        const QString value = m_variableValue(item->Text());
        if (!value.isEmpty())
            return QStringLiteral("%1 \"%2\"").arg(description, value);
    }
    return description;
}

bool TRichEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString hint = ItemHint(ObjectAt(viewport()->mapFrom(this, help->pos())));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QTextEdit::event(event);
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int position = ObjectAt(event->position().toPoint());
        if (position >= 0) {
            QTextCursor cursor(document());
            cursor.setPosition(position + 1);
            if (cursor.charFormat().isImageFormat()) {
                cursor.setPosition(position, QTextCursor::KeepAnchor);
                setTextCursor(cursor);
                emit PictureDoubleClicked(position);
                event->accept();
                return;
            }
        }
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

QMimeData *TRichEdit::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    SetSelectionMimeData(*data, textCursor());
    return data;
}

bool TRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(DocumentMimeType) || source->hasImage() ||
           QTextEdit::canInsertFromMimeData(source);
}

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    if (InsertDocumentMimeData(cursor, *source)) {
        ensureCursorVisible();
        return;
    }
    if (source->hasImage() && !source->hasHtml()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull()) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            const QString name = NewPictureName(QStringLiteral("png"));
            AddPicture(*document(), name, bytes);
            QTextImageFormat picture;
            picture.setName(name);
            picture.setVerticalAlignment(QTextCharFormat::AlignBaseline);
            cursor.insertImage(picture);
            ensureCursorVisible();
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

QVariant TRichEdit::loadResource(int, const QUrl &)
{
    return {};
}

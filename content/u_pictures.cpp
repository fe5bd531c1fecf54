/*
 * Lays out and draws a document's pictures and keeps, names and hands out their bytes. Pictures
 * are image resources of the document, keyed by name; RegisterPictureDrawing installs one
 * TPictureHandler per document, which measures and draws each picture from its resource, decoding
 * stored bytes through a cache. AddPicture and InsertPicture put bytes under a name, PictureBytes
 * gives them back as stored or as PNG, and PictureNames lists the names a format refers to.
 */
#include "content/u_pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCache>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {

// The resolution layouts measure pictures against, as Qt's own drawing does.
constexpr qreal ScreenDpi = 96;
// The side of the box that stands for a picture the document lacks.
constexpr qreal MissingSide = 16;
// The most the decoded pictures of one document keep, in kilobytes.
constexpr qsizetype MostKilobytes = 256 * 1024;

// Measures and draws the pictures of one document. A picture kept as bytes
// is decoded the first time it is needed and again only when other bytes
// come under its name.
class TPictureHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    // The size is the picture's own pixels, or a 16 by 16 box when it has none, replaced by
    // ImageWidth and ImageHeight, then scaled from 96 dpi to the paint device's. Example: a 200 by
    // 100 picture with only a width of 50 comes out 50 by 25, and 100 by 50 on a 192 dpi device.
    QSizeF intrinsicSize(QTextDocument *document, int, const QTextFormat &format) override
    {
        const QTextImageFormat picture = format.toImageFormat();
        const QImage image = Image(*document, picture.name());
        const QSizeF own = image.isNull() ? QSizeF(MissingSide, MissingSide) : QSizeF(image.size());
        const bool width = picture.hasProperty(QTextFormat::ImageWidth);
        const bool height = picture.hasProperty(QTextFormat::ImageHeight);
        // A picture given one side keeps its proportions.
        QSizeF size = own;
        if (width && height)
            size = QSizeF(picture.width(), picture.height());
        else if (width)
            size = QSizeF(picture.width(), picture.width() * own.height() / own.width());
        else if (height)
            size = QSizeF(picture.height() * own.width() / own.height(), picture.height());
        if (const QPaintDevice *device = document->documentLayout()->paintDevice())
            size *= device->logicalDpiY() / ScreenDpi;
        return QSizeF(qRound(size.width()), qRound(size.height()));
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                    const QTextFormat &format) override
    {
        const QImage image = Image(*document, format.toImageFormat().name());
        // A picture that is absent or cannot be decoded is drawn as a dashed grey outline of its
        // box; the half-pixel inset keeps the one-pixel line inside Rect.
        if (image.isNull()) {
            painter->save();
            painter->setPen(QPen(Qt::gray, 1, Qt::DashLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
            return;
        }
        painter->drawImage(rect, image);
    }

private:
    struct TDecoded
    {
        QByteArray Bytes;
        QImage Image;
    };

    // Images and pixmaps held as resources are used directly; only byte arrays are decoded and
    // cached. isSharedWith matches the cached bytes against the very data now stored, so other
    // bytes put under the same name are decoded afresh.
    QImage Image(const QTextDocument &document, const QString &name)
    {
        const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
        switch (resource.typeId()) {
        case QMetaType::QImage:
            return resource.value<QImage>();
        case QMetaType::QPixmap:
            return resource.value<QPixmap>().toImage();
        case QMetaType::QByteArray:
            break;
        default:
            return {};
        }
        const QByteArray bytes = resource.toByteArray();
        if (const TDecoded *decoded = m_decoded.object(name);
            decoded && decoded->Bytes.isSharedWith(bytes))
            return decoded->Image;
        QImage image = QImage::fromData(bytes);
        // The formats a screen draws fastest.
        if (!image.isNull())
            image =
                image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
        // The cost is the image's size in kilobytes, at least 1, so the cache keeps about
        // MostKilobytes of decoded pixels; a null image is cached as well, so bad bytes are not
        // decoded again on each draw.
        m_decoded.insert(name, new TDecoded{bytes, image},
                         std::max<qsizetype>(1, image.sizeInBytes() / 1024));
        return image;
    }

    QCache<QString, TDecoded> m_decoded{MostKilobytes};
};

} // namespace

// Registers at most once per document: a TPictureHandler already in place returns early. The
// handler's parent is the document, which deletes it.
void RegisterPictureDrawing(QTextDocument &document)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    if (dynamic_cast<TPictureHandler *>(layout->handlerForObject(QTextFormat::ImageObject)))
        return;
    layout->registerHandler(QTextFormat::ImageObject, new TPictureHandler(&document));
    // Pictures laid out before were measured by Qt's own drawing.
    document.markContentsDirty(0, document.characterCount());
}

// Byte resources come back as stored; images and pixmaps are encoded as PNG, and any other or
// missing resource gives empty bytes.
QByteArray PictureBytes(const QTextDocument &document, const QString &name)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    QImage image;
    switch (resource.typeId()) {
    case QMetaType::QByteArray:
        return resource.toByteArray();
    case QMetaType::QImage:
        image = resource.value<QImage>();
        break;
    case QMetaType::QPixmap:
        image = resource.value<QPixmap>().toImage();
        break;
    default:
        return {};
    }
    return PngBytes(image);
}

QByteArray PngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The prefix, a dash, the first eight characters of a new UUID and the lower-cased extension, png
// when it is empty: picture with JPG gives picture-, eight UUID characters, then .jpg.
QString NewPictureName(const QString &prefix, const QString &extension)
{
    return QStringLiteral("%1-%2.%3")
        .arg(prefix, QUuid::createUuid().toString(QUuid::WithoutBraces).left(8),
             extension.isEmpty() ? QStringLiteral("png") : extension.toLower());
}

// The bytes are added before the image is inserted, so the handler finds them when it measures the
// new picture.
void InsertPicture(QTextCursor &cursor, const QByteArray &bytes, const QString &extension)
{
    const QString name = NewPictureName(QStringLiteral("picture"), extension);
    AddPicture(*cursor.document(), name, bytes);
    QTextImageFormat picture;
    picture.setName(name);
    picture.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    cursor.insertImage(picture);
}

void AddPicture(QTextDocument &document, const QString &name, const QByteArray &bytes)
{
    document.addResource(QTextDocument::ImageResource, QUrl(name), bytes);
}

// A format can name up to two pictures: its image name and its background image URL.
QStringList PictureNames(const QTextFormat &format)
{
    QStringList names;
    if (format.isImageFormat())
        names.append(format.toImageFormat().name());
    if (format.hasProperty(QTextFormat::BackgroundImageUrl))
        names.append(format.stringProperty(QTextFormat::BackgroundImageUrl));
    return names;
}

// The format QImageReader recognises from the bytes themselves, empty when it recognises none.
QByteArray PictureFormat(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

#include "u_pictures.moc"

#include "content/u_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QUuid>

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

QString NewPictureName(const QString &prefix, const QString &extension)
{
    return QStringLiteral("%1-%2.%3")
        .arg(prefix, QUuid::createUuid().toString(QUuid::WithoutBraces).left(8),
             extension.isEmpty() ? QStringLiteral("png") : extension.toLower());
}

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

QStringList PictureNames(const QTextFormat &format)
{
    QStringList names;
    if (format.isImageFormat())
        names.append(format.toImageFormat().name());
    if (format.hasProperty(QTextFormat::BackgroundImageUrl))
        names.append(format.stringProperty(QTextFormat::BackgroundImageUrl));
    return names;
}

QByteArray PictureFormat(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

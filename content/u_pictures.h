// Pictures of a topic document. A picture is a resource of the QTextDocument
// named by the image format that shows it; Folivant keeps the bytes of the
// picture's file as that resource, so a picture is stored and exported
// exactly as it was inserted (a JPEG stays the same JPEG).
#pragma once

#include <QByteArray>
#include <QStringList>

class QImage;
class QTextCursor;
class QTextDocument;
class QTextFormat;

// The bytes of the picture of that name: the file bytes when the picture was
// added as bytes, PNG when it was added as an image (as Qt's own editing does
// for pasted images), empty when the document has no such picture.
QByteArray PictureBytes(const QTextDocument &document, const QString &name);
void AddPicture(QTextDocument &document, const QString &name, const QByteArray &bytes);

// The names of the pictures a format shows: an image's name, a background
// image.
QStringList PictureNames(const QTextFormat &format);

// A name no picture of any document has yet ("picture-1a2b3c4d.png"), for
// a picture of the given file extension.
QString NewPictureName(const QString &prefix, const QString &extension);
// Adds Bytes (a picture's file) to the cursor's document under a new name
// and inserts it at the cursor, standing on the baseline.
void InsertPicture(QTextCursor &cursor, const QByteArray &bytes, const QString &extension);
// The image as the bytes of a PNG file.
QByteArray PngBytes(const QImage &image);

// Lets the document's layout draw its pictures from pictures decoded once:
// Qt's own drawing decodes a picture kept as bytes at every paint.
void RegisterPictureDrawing(QTextDocument &document);

// The file format of picture bytes in lower case ("png", "jpeg", "gif",
// "bmp"...), empty when Qt does not recognise it.
QByteArray PictureFormat(const QByteArray &bytes);

// The document's background: a colour and a picture tiled behind the text.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QTextFrameFormat>

class QLabel;
class QPushButton;
class QTextDocument;
class TColorButton;
class TUserDialogs;

class TBackgroundDialog : public QDialog
{
    Q_OBJECT

public:
    TBackgroundDialog(TUserDialogs &dialogs, QWidget *parent = nullptr);

    // Format: the root frame's format of Document.
    void Load(const QTextFrameFormat &format, const QTextDocument &document);
    // Writes the colour and picture into Format; a new picture joins
    // Document's pictures.
    void Apply(QTextFrameFormat &format, QTextDocument &document) const;

private:
    void ChoosePicture();
    void ShowPreview();

    TUserDialogs &m_dialogs;
    TColorButton *m_color = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_clear = nullptr;
    QString m_pictureName;
    QByteArray m_pictureBytes;
    bool m_newPicture = false;
};

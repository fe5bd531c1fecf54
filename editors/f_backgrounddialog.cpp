/*
 * Edits a frame format's background. Load copies its colour and picture into the dialog's state;
 * the colour button, the picture buttons and ChoosePicture change that state; and ShowPreview
 * redraws it after every change. Apply writes the state back. The picture lives among the
 * document's pictures under m_pictureName, and m_pictureBytes holds its bytes for the preview and
 * for adding a newly chosen one.
 */
#include "editors/f_backgrounddialog.h"

#include "content/u_pictures.h"
#include "editors/u_colorpicker.h"
#include "shell/u_dialogs.h"
#include "util/u_error.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int PreviewWidth = 220;
constexpr int PreviewHeight = 120;
// Files over 32 MiB are refused before being read.
constexpr qint64 LargestPicture = 32 * 1024 * 1024;

} // namespace

TBackgroundDialog::TBackgroundDialog(TUserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Background"));
    setObjectName(QStringLiteral("frmBackground"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_color = new TColorButton(
        QStringLiteral("&None"),
        [this](const QColor &initial) { return m_dialogs.ChooseColor(this, initial); }, this);
    form->addRow(QStringLiteral("&Color:"), m_color);
    auto *pictureRow = new QHBoxLayout;
    auto *choose = new QPushButton(QStringLiteral("&Picture..."), this);
    m_clear = new QPushButton(QStringLiteral("&No picture"), this);
    pictureRow->addWidget(choose);
    pictureRow->addWidget(m_clear);
    pictureRow->addStretch(1);
    form->addRow(QStringLiteral("Picture:"), pictureRow);
    layout->addLayout(form);
    m_preview = new QLabel(this);
    m_preview->setFixedSize(PreviewWidth, PreviewHeight);
    m_preview->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(choose, &QPushButton::clicked, this, &TBackgroundDialog::ChoosePicture);
    // Clearing the picture empties both name and bytes, so Apply then removes the background image
    // property.
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_pictureName.clear();
        m_pictureBytes.clear();
        ShowPreview();
    });
    connect(m_color, &TColorButton::ColorChanged, this, &TBackgroundDialog::ShowPreview);
}

void TBackgroundDialog::Load(const QTextFrameFormat &format, const QTextDocument &document)
{
    // Without a background brush the button gets an invalid colour, which Apply later turns back
    // into a cleared background.
    m_color->SetColor(format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color()
                                                                       : QColor());
    m_pictureName = format.stringProperty(QTextFormat::BackgroundImageUrl);
    // The picture's bytes are looked up in the document by name, so the preview shows what the
    // document holds.
    m_pictureBytes = m_pictureName.isEmpty() ? QByteArray() : PictureBytes(document, m_pictureName);
    ShowPreview();
}

void TBackgroundDialog::Apply(QTextFrameFormat &format, QTextDocument &document) const
{
    if (m_color->Color().isValid())
        format.setBackground(m_color->Color());
    else
        format.clearBackground();
    if (m_pictureName.isEmpty()) {
        format.clearProperty(QTextFormat::BackgroundImageUrl);
        return;
    }
    // Only a picture chosen in this dialog is added; a loaded one is already among the document's
    // pictures.
    if (m_newPicture)
        AddPicture(document, m_pictureName, m_pictureBytes);
    format.setProperty(QTextFormat::BackgroundImageUrl, m_pictureName);
}

void TBackgroundDialog::ChoosePicture()
{
    const QString fileName = m_dialogs.OpenFileName(
        this, {QStringLiteral("All pictures  (*.png;*.gif;*.jpg;*.jpeg;*.bmp)|*.png;*.gif;*.jpg;"
                              "*.jpeg;*.bmp"),
               1, QString()});
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    // An unreadable file and one over the size limit get the same warning and leave the current
    // picture in place.
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestPicture) {
        m_dialogs.Tell(this, QMessageBox::Warning, windowTitle(),
                       QStringLiteral("\"%1\" cannot be used as a background.")
                           .arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    const QByteArray bytes = file.readAll();
    // An empty format means the bytes are not a recognised picture; the check runs on the content,
    // not on the file's extension.
    if (PictureFormat(bytes).isEmpty()) {
        m_dialogs.Tell(this, QMessageBox::Warning, windowTitle(),
                       QStringLiteral("\"%1\" is not a picture Folivant can show.")
                           .arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    m_pictureBytes = bytes;
    // The stored name is made fresh from the "background" stem and the detected format rather than
    // taken from the file.
    m_pictureName =
        NewPictureName(QStringLiteral("background"), QString::fromLatin1(PictureFormat(bytes)));
    m_newPicture = true;
    ShowPreview();
}

void TBackgroundDialog::ShowPreview()
{
    QPixmap preview(PreviewWidth, PreviewHeight);
    // The preview shows white where no colour is set.
    preview.fill(m_color->Color().isValid() ? m_color->Color() : QColor(Qt::white));
    // Empty or unreadable bytes give a null image, leaving only the colour fill.
    const QImage picture = QImage::fromData(m_pictureBytes);
    if (!picture.isNull()) {
        QPainter painter(&preview);
        // The picture is tiled at its own size, so a small one repeats across the 220 by 120
        // preview.
        painter.drawTiledPixmap(preview.rect(), QPixmap::fromImage(picture));
    }
    m_preview->setPixmap(preview);
    // The No picture button is active only while there is a picture to clear.
    m_clear->setEnabled(!m_pictureName.isEmpty());
}

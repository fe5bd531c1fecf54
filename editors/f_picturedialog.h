// A picture's properties: its size on the page (the picture's own size by
// default) and how it sits on its line.
#pragma once

#include <QDialog>
#include <QSize>
#include <QTextImageFormat>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

class TPictureDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TPictureDialog(QWidget *parent = nullptr);

    // Format: the picture's format in the document; Bytes: its file.
    void Load(const QTextImageFormat &format, const QByteArray &bytes);
    void Apply(QTextImageFormat &format) const;

private:
    void WidthChanged(int width);
    void HeightChanged(int height);

    QSize m_natural;
    QLabel *m_preview = nullptr;
    QLabel *m_naturalLabel = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QCheckBox *m_keepRatio = nullptr;
    QComboBox *m_alignment = nullptr;
    bool m_adjusting = false;
};

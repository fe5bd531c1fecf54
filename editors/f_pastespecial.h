// Paste Special: the clipboard's content in the form the author chooses:
// Folivant text (with its items, links and pictures), formatted text,
// unformatted text or a picture.
#pragma once

#include <QDialog>

class QListWidget;
class QMimeData;
class QTextCursor;

class TPasteSpecialDialog : public QDialog
{
    Q_OBJECT

public:
    enum TForm { pfFolivant, pfFormatted, pfUnformatted, pfPicture };

    TPasteSpecialDialog(const QMimeData &data, QWidget *parent = nullptr);

    // The forms the clipboard offers, in the order shown.
    static QList<TForm> Forms(const QMimeData &data);
    // Pastes Data in Form at the cursor.
    static void Paste(QTextCursor &cursor, const QMimeData &data, TForm form);
    // Pastes in the chosen form.
    void Paste(QTextCursor &cursor) const;

private:
    const QMimeData &m_data;
    QList<TForm> m_forms;
    QListWidget *m_list = nullptr;
};

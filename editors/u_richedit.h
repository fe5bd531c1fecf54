// The rich-text editor of topic documents: a QTextEdit that knows Folivant's
// content. Copies carry the document stream, so items, hyperlink targets and
// pictures arrive whole in another editor; pasted pictures become pictures of
// the document; the content items show their description as a hint; and a
// double click on a picture asks for its properties.
#pragma once

#include <QTextEdit>

#include <functional>

class TRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TRichEdit(QWidget *parent = nullptr);

    // The value of the project variable Name, for the hint of a variable
    // item; empty when there is none.
    void SetVariableValue(std::function<QString(const QString &name)> value)
    {
        m_variableValue = std::move(value);
    }

    // The hint of the content item at Position of the document; empty when
    // there is no item there.
    QString ItemHint(int position) const;
    // The position of the object character (picture or item) under Point of
    // the viewport; -1 when there is none.
    int ObjectAt(const QPoint &point) const;

signals:
    // A picture was double-clicked; it is selected.
    void PictureDoubleClicked(int position);

protected:
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    // Pictures are only ever the document's own: nothing is read from disk
    // or the network under a name that came with pasted text.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    std::function<QString(const QString &)> m_variableValue;
};

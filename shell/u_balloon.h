// The balloon hint: a small window with a title, a text and an error or
// warning sign, whose stem points at the control the author has to correct.
// It takes no focus, so the control keeps it (with its text selected, as the
// callers leave it), and it goes by itself after its time, on a click, or
// when the window under it moves or loses the focus.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

// The sign a balloon shows, numbered as the balloon kinds were numbered
// where the program comes from.
enum class TBalloonIcon {
    Error = 3,
    Warning = 6,
};

class TBalloonHint : public QWidget
{
    Q_OBJECT

public:
    explicit TBalloonHint(QWidget *parent = nullptr);

    // Shows the balloon with its stem on the centre of Control.
    void ShowBalloon(QWidget *control, int milliseconds, TBalloonIcon icon, const QString &text,
                     const QString &title);
    // Shows the balloon with its stem on the centre of Rect, given in
    // Container's coordinates.
    void ShowBalloonAt(const QRect &rect, QWidget *container, int milliseconds, TBalloonIcon icon,
                       const QString &text, const QString &title);
    void CancelHint();

    QString Title() const { return m_title; }
    QString Text() const { return m_text; }
    TBalloonIcon Icon() const { return m_icon; }
    // The screen point the stem touches.
    QPoint StemPoint() const { return m_stemPoint; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lays out the balloon for the current texts below (or, without room,
    // above) the stem point, and gives the window its shape.
    void Arrange();
    QPainterPath Outline() const;
    void Watch(QWidget *window);

    QString m_title;
    QString m_text;
    TBalloonIcon m_icon = TBalloonIcon::Error;
    QPoint m_stemPoint;
    bool m_stemUp = true;
    int m_stemX = 0;
    QRect m_body;
    QTimer m_hideTimer;
    QPointer<QWidget> m_watched;
};

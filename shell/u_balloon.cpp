/*
 * Places and draws a tooltip-like balloon window whose stem points at a screen point.
 * ShowBalloonAt stores the texts and the point and starts watching the target's top-level window.
 * Arrange then sizes the body from the wrapped texts, picks below or above, clamps it to the
 * screen and masks the window to Outline, which paintEvent also draws. The single-shot timer, a
 * click, and the watched window moving, resizing, hiding or deactivating all end in CancelHint.
 */
#include "shell/u_balloon.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int StemHeight = 14;
constexpr int StemHalfWidth = 9;
// How far the stem stands from the body's nearer side.
constexpr int StemInset = 26;
constexpr int Radius = 7;
constexpr int Padding = 10;
constexpr int IconSize = 32;
constexpr int Gap = 10;
constexpr int MaxTextWidth = 300;

// Any sign other than Warning shows the critical icon.
QStyle::StandardPixmap StandardIcon(TBalloonIcon icon)
{
    return icon == TBalloonIcon::Warning ? QStyle::SP_MessageBoxWarning
                                         : QStyle::SP_MessageBoxCritical;
}

QFont TitleFont(const QFont &base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

} // namespace

// A frameless tooltip window that is shown without activation, so the control under it keeps the
// focus and its selection.
TBalloonHint::TBalloonHint(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("BalloonHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &TBalloonHint::CancelHint);
}

void TBalloonHint::ShowBalloon(QWidget *control, int milliseconds, TBalloonIcon icon,
                               const QString &text, const QString &title)
{
    ShowBalloonAt(control->rect(), control, milliseconds, icon, text, title);
}

void TBalloonHint::ShowBalloonAt(const QRect &rect, QWidget *container, int milliseconds,
                                 TBalloonIcon icon, const QString &text, const QString &title)
{
    m_title = title;
    m_text = text;
    m_icon = icon;
    m_stemPoint = container->mapToGlobal(rect.center());
    Watch(container->window());
    Arrange();
    show();
    raise();
    update();
    // Starting the timer again drops any time left over from an earlier balloon.
    m_hideTimer.start(milliseconds);
}

void TBalloonHint::CancelHint()
{
    m_hideTimer.stop();
    hide();
}

void TBalloonHint::Watch(QWidget *window)
{
    // Only one window is filtered at a time; the QPointer becomes null by itself if that window is
    // destroyed.
    if (m_watched == window)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (window)
        window->installEventFilter(this);
}

bool TBalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    // A balloon left behind by its window would point at nothing.
    if (watched == m_watched && isVisible()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            CancelHint();
            break;
        default:
            break;
        }
    }
    // Events go on to the window unchanged; the filter only watches.
    return QWidget::eventFilter(watched, event);
}

void TBalloonHint::Arrange()
{
    const QFontMetrics titleMetrics(TitleFont(font()));
    const QFontMetrics textMetrics(font());
    const QRect titleBounds =
        titleMetrics.boundingRect(QRect(0, 0, MaxTextWidth, 1000), Qt::TextWordWrap, m_title);
    const QRect textBounds =
        textMetrics.boundingRect(QRect(0, 0, MaxTextWidth, 1000), Qt::TextWordWrap, m_text);
    const int textWidth = qMax(titleBounds.width(), textBounds.width());
    const int textHeight = titleBounds.height() + 4 + textBounds.height();
    // The body is 66 pixels plus the text wide: text 200 wide and 40 high gives a body of 266 by
    // 60.
    const QSize body(Padding + IconSize + Gap + textWidth + Padding + 4,
                     Padding + qMax(IconSize, textHeight) + Padding);

    const QScreen *screen = QGuiApplication::screenAt(m_stemPoint);
    // Without a screen under the point, a 4000 by 4000 area at the origin bounds the layout.
    const QRect area =
        screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(4000, 4000));
    // The balloon hangs below the point when it fits there, and also when it fits neither below
    // nor above, since above would cross the top edge.
    m_stemUp = m_stemPoint.y() + StemHeight + body.height() <= area.bottom() ||
               m_stemPoint.y() - StemHeight - body.height() < area.top();
    // The body starts 26 pixels left of the point, kept on screen, and the stem offset is then
    // kept 16 pixels from either end so it clears the rounded corners. A point at x 100 gives left
    // 74 and stem 26; a point at x 10 on a screen starting at 0 gives left 0 and stem 16.
    int left = m_stemPoint.x() - StemInset;
    left = qBound(area.left(), left, qMax(area.left(), area.right() - body.width()));
    m_stemX = qBound(Radius + StemHalfWidth, m_stemPoint.x() - left,
                     body.width() - Radius - StemHalfWidth);
    const int top = m_stemUp ? m_stemPoint.y() : m_stemPoint.y() - StemHeight - body.height();
    // With the stem up, the body starts below the stem's 14 pixels, and the window is that much
    // taller than the body.
    m_body = QRect(QPoint(0, m_stemUp ? StemHeight : 0), body);
    setGeometry(left, top, body.width(), body.height() + StemHeight);
    // The mask gives the window the balloon's shape, so nothing shows outside the outline.
    setMask(QRegion(Outline().toFillPolygon().toPolygon()));
}

QPainterPath TBalloonHint::Outline() const
{
    QPainterPath path;
    // The extra pixel reaches the last row and column, which QRect's right() and bottom() count as
    // inside.
    path.addRoundedRect(QRectF(m_body).adjusted(0, 0, 1, 1), Radius, Radius);
    QPainterPath stem;
    // The base lies on or inside the body's edge, so the union joins body and stem into one
    // outline.
    const qreal base = m_stemUp ? m_body.top() + 1 : m_body.bottom();
    const qreal tip = m_stemUp ? 0 : m_body.bottom() + StemHeight + 1;
    // The stem leans towards the balloon's middle, as a speech bubble's does.
    const qreal lean = m_stemX < m_body.width() / 2 ? StemHalfWidth : -StemHalfWidth;
    stem.moveTo(m_stemX - StemHalfWidth + lean / 2, base);
    stem.lineTo(m_stemX, tip);
    stem.lineTo(m_stemX + StemHalfWidth + lean / 2, base);
    stem.closeSubpath();
    return path.united(stem).simplified();
}

void TBalloonHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colours = palette();
    painter.setPen(QPen(colours.color(QPalette::Dark), 1));
    painter.setBrush(colours.color(QPalette::ToolTipBase));
    // The half-pixel shift puts the 1-pixel pen on pixel centres, so the border stays sharp.
    painter.drawPath(Outline().translated(0.5, 0.5));

    const QRect inner = m_body.adjusted(Padding, Padding, -Padding, -Padding);
    const QIcon sign = style()->standardIcon(StandardIcon(m_icon), nullptr, this);
    sign.paint(&painter, QRect(inner.topLeft(), QSize(IconSize, IconSize)));

    QRect text = inner.adjusted(IconSize + Gap, 0, 0, 0);
    painter.setPen(colours.color(QPalette::ToolTipText));
    painter.setFont(TitleFont(font()));
    QRect used;
    painter.drawText(text, Qt::TextWordWrap, m_title, &used);
    // bottom() is the title's last row, so +5 leaves the same 4 pixels that Arrange allowed
    // between title and text.
    text.setTop(used.bottom() + 5);
    painter.setFont(font());
    painter.drawText(text, Qt::TextWordWrap, m_text);
}

void TBalloonHint::mousePressEvent(QMouseEvent *)
{
    CancelHint();
}

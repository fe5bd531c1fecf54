/*
 * Draws each row of the level list itself: a rounded badge with its text, followed by the row's
 * display text. BadgeRect sizes the badge from its text, and both paint and sizeHint use it, so
 * the size a row asks for fits what is drawn. Row 0 gets the "DEFAULT" badge and its own colour;
 * every other row gets "LEVEL n", with n taken from LevelRole.
 */
#include "editors/u_levelbadges.h"

#include "model/u_font.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr TColor DefaultBadgeColor = 263167;
constexpr TColor LevelBadgeColor = 13088392;
constexpr int BadgeLeft = 5;
constexpr int TextGap = 5;

// The style hint picks a sans-serif face when the named family is not installed.
QFont BadgeFont()
{
    QFont font(QStringLiteral("Small Fonts"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(6);
    return font;
}

// The badge's rounded rectangle: 4 pixels wider and 2 taller than its text.
QRect BadgeRect(const QRect &row, const QString &text)
{
    const QFontMetrics metrics(BadgeFont());
    // For text 30 pixels wide in a font 10 high the badge is 34 by 12; in a row 20 high its top
    // lies (20 - 12) / 2 = 4 pixels down.
    const QSize size(metrics.horizontalAdvance(text) + 4, metrics.height() + 2);
    return QRect(QPoint(row.left() + BadgeLeft, row.top() + (row.height() - size.height()) / 2),
                 size);
}

} // namespace

QString TLevelBadgeDelegate::BadgeText(const QModelIndex &index)
{
    // The first row is labelled by its position, whatever level number it carries.
    if (index.row() == 0)
        return QStringLiteral("DEFAULT");
    return QStringLiteral("LEVEL %1").arg(index.data(LevelRole).toInt());
}

void TLevelBadgeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    painter->save();
    // The background is filled here, not by the style, so a selected row gets the plain highlight
    // colour behind the badge.
    painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));

    const QString badge = BadgeText(index);
    const QRect rect = BadgeRect(option.rect, badge);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette.color(QPalette::Button));
    // A copy in the Button colour, one pixel down and right, is drawn first as the badge's shadow.
    painter->drawRoundedRect(QRectF(rect.translated(1, 1)), 3, 3);
    painter->setBrush(ColorToQColor(index.row() == 0 ? DefaultBadgeColor : LevelBadgeColor));
    painter->drawRoundedRect(QRectF(rect), 3, 3);
    painter->setFont(BadgeFont());
    painter->setPen(Qt::white);
    painter->drawText(rect, Qt::AlignCenter, badge);

    painter->setFont(option.font);
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // QRect's right() is the last pixel inside, so the text starts TextGap pixels past the badge
    // and runs to the row's right edge.
    const QRect text(rect.right() + 1 + TextGap, option.rect.top(),
                     option.rect.right() - rect.right() - TextGap, option.rect.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize TLevelBadgeDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QFontMetrics metrics(option.font);
    // Only the badge's size matters here, so an empty row rectangle is passed.
    const QRect badge = BadgeRect(QRect(), BadgeText(index));
    // For a badge 34 wide and text 60 wide the row asks for 5 + 34 + 5 + 60 + 4 = 108 pixels; its
    // height is the taller of text and badge, plus 6.
    return {BadgeLeft + badge.width() + TextGap +
                metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4,
            qMax(metrics.height(), badge.height()) + 6};
}

/*
 * Turns content items into the character formats a QTextDocument stores, reads them back, and lays
 * out and paints item characters through a handler registered on the document's layout. FromFormat
 * builds a new item from a format each time the layout asks for a size or a paint, so the format
 * is the only lasting state and item objects are short-lived; CharFormat writes the same
 * properties back. SetTextStyle strips the item's own properties so a text style never carries
 * them. RegisterContentItems must run once the document has its layout; DocumentItems and
 * SetItemAt find and rewrite item characters by position.
 */
#include "content/u_rvitems.h"

#include "content/u_commatext.h"
#include "content/u_formatprops.h"
#include "content/u_htmltext.h"
#include "model/u_font.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <cmath>

namespace {

// The properties that belong to the item rather than its text style; SetTextStyle clears each of
// them along with the object index and object type.
constexpr int ItemProperties[] = {FvtProperty::ItemText, FvtProperty::ItemMinWidth,
                                  FvtProperty::ItemAlignment, FvtProperty::ItemProtectTextStyle,
                                  FvtProperty::ItemName};

// One handler is registered for each of these types, so all three go through the same layout and
// drawing code.
constexpr int ItemTypeNumbers[] = {rvsAnchorItem, rvsVariableItem, rvsConditionalItem};

// The colour of a variable's underline (red 153, green 0, blue 153).
constexpr TColor VariableUnderlineColor = 10027161;

// Measures with the layout's paint device when it has one (a printer, say), so sizes match what is
// drawn there; otherwise it falls back to the screen's metrics.
QFontMetricsF Metrics(const QFont &font, const QTextDocument &document)
{
    if (QPaintDevice *device = document.documentLayout()->paintDevice())
        return QFontMetricsF(font, device);
    return QFontMetricsF(font);
}

// The width is rounded up to a whole pixel and never drops below the minimum: text 37.4 wide gives
// 50 with a minimum of 50, and 38 with a minimum of 0.
qreal TextWidth(const QFontMetricsF &metrics, const QString &text, int minWidth)
{
    return std::max<qreal>(minWidth, std::ceil(metrics.horizontalAdvance(text)));
}

// Qt stands an inline object that is neither centred nor aligned with the
// line's top or bottom on the baseline: its whole height lies above it. An
// item that shows text there draws its text on that baseline, and its box
// (the one the look of a label is measured in) reaches below by the text's
// descent, as the text around it does.
bool OnBaseline(const QTextCharFormat &format)
{
    const QTextCharFormat::VerticalAlignment alignment = format.verticalAlignment();
    return alignment == QTextCharFormat::AlignNormal || alignment == QTextCharFormat::AlignBaseline;
}

// Lays out and draws the items for a document's layout.
class TContentItemHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    // Called by the layout for each item character; a format that is not an item gets an empty
    // size.
    QSizeF intrinsicSize(QTextDocument *document, int, const QTextFormat &format) override
    {
        const auto item = TRVfvtBaseItem::FromFormat(format);
        return item ? item->Size(*document) : QSizeF();
    }

    // Qt passes the format it paints with, which holds the selection colours when the item is
    // selected, so colours are taken from it and not from the stored text style.
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                    const QTextFormat &format) override
    {
        if (const auto item = TRVfvtBaseItem::FromFormat(format))
            item->Paint(*painter, rect, *document, format.toCharFormat());
    }
};

} // namespace

TRVfvtBaseItem::TRVfvtBaseItem(int typeNumber, const QString &text,
                               const QTextCharFormat &textStyle)
    : m_typeNumber(typeNumber), m_text(text)
{
    SetTextStyle(textStyle);
}

// Missing properties read back as 0, false or empty, which are the defaults CharFormat leaves out,
// so an item round-trips through its format unchanged.
std::unique_ptr<TRVfvtBaseItem> TRVfvtBaseItem::FromFormat(const QTextFormat &format)
{
    // Most formats are plain text: they leave before anything is copied.
    if (!format.isCharFormat() || format.objectType() < QTextFormat::UserObject)
        return nullptr;
    const QTextCharFormat style = format.toCharFormat();
    const QString text = format.stringProperty(FvtProperty::ItemText);
    std::unique_ptr<TRVfvtBaseItem> item;
    switch (format.objectType()) {
    // The object type is UserObject minus the negative type number, so the anchor's type is
    // UserObject + 250.
    case ItemObjectType(rvsAnchorItem):
        item = std::make_unique<TRVfvtAnchor>(text, style);
        break;
    case ItemObjectType(rvsVariableItem):
        item = std::make_unique<TRVfvtVariable>(text, style);
        break;
    case ItemObjectType(rvsConditionalItem):
        item = std::make_unique<TRVfvtConditional>(text, style);
        break;
    // A user object of any other type, such as a picture's, is not an item.
    default:
        return nullptr;
    }
    item->SetMinWidth(format.intProperty(FvtProperty::ItemMinWidth));
    const int alignment = format.intProperty(FvtProperty::ItemAlignment);
    // Any stored number other than right or centre becomes left, so an out-of-range value cannot
    // reach the alignment switch in PaintLabel.
    item->SetAlignment(alignment == taRightJustify || alignment == taCenter
                           ? TItemAlignment(alignment)
                           : taLeftJustify);
    item->SetProtectTextStyle(format.boolProperty(FvtProperty::ItemProtectTextStyle));
    item->SetItemName(format.stringProperty(FvtProperty::ItemName));
    return item;
}

// The object index and type are cleared as well, so a style taken from one item character can be
// given to another item without pointing at the first character's object.
void TRVfvtBaseItem::SetTextStyle(const QTextCharFormat &style)
{
    m_textStyle = style;
    m_textStyle.clearProperty(QTextFormat::ObjectIndex);
    m_textStyle.clearProperty(QTextFormat::ObjectType);
    for (int id : ItemProperties)
        m_textStyle.clearProperty(id);
}

// Properties at their defaults are left out, so an item's format holds only what differs from a
// new item.
QTextCharFormat TRVfvtBaseItem::CharFormat() const
{
    QTextCharFormat format = m_textStyle;
    format.setObjectType(ItemObjectType(m_typeNumber));
    format.setProperty(FvtProperty::ItemText, m_text);
    if (m_minWidth != 0)
        format.setProperty(FvtProperty::ItemMinWidth, m_minWidth);
    if (m_alignment != taLeftJustify)
        format.setProperty(FvtProperty::ItemAlignment, int(m_alignment));
    if (m_protectTextStyle)
        format.setProperty(FvtProperty::ItemProtectTextStyle, true);
    if (!m_itemName.isEmpty())
        format.setProperty(FvtProperty::ItemName, m_itemName);
    // Items that show text sit on the baseline like the text around them;
    // the anchor's picture stands on it.
    if (m_typeNumber != rvsAnchorItem && !format.hasProperty(QTextFormat::TextVerticalAlignment))
        format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    return format;
}

QFont TRVfvtBaseItem::Font(const QTextDocument &document) const
{
    // Font properties the text style leaves unset come from the document's default font.
    return m_textStyle.font().resolve(document.defaultFont());
}

QSizeF TRVfvtBaseItem::Size(const QTextDocument &document) const
{
    const QFontMetricsF metrics = Metrics(Font(document), document);
    // On the baseline the height is only the ascent, because Qt puts the whole object above the
    // baseline; otherwise it is the full line height. Both are rounded up to whole pixels.
    return QSizeF(TextWidth(metrics, m_text, m_minWidth),
                  std::ceil(OnBaseline(m_textStyle) ? metrics.ascent() : metrics.height()));
}

QRectF TRVfvtBaseItem::LabelBox(const QRectF &rect, const QTextDocument &document,
                                const QTextCharFormat &paintFormat) const
{
    // Off the baseline, Rect already spans the text's whole height.
    if (!OnBaseline(paintFormat))
        return rect;
    return rect.adjusted(0, 0, 0, Metrics(Font(document), document).descent());
}

void TRVfvtBaseItem::Paint(QPainter &painter, const QRectF &rect, const QTextDocument &document,
                           const QTextCharFormat &paintFormat) const
{
    PaintLabel(painter, rect, document, paintFormat);
}

void TRVfvtBaseItem::PaintLabel(QPainter &painter, const QRectF &rect,
                                const QTextDocument &document,
                                const QTextCharFormat &paintFormat) const
{
    // The save and restore keep the pen and font set here from reaching Qt's painting of the text
    // that follows.
    painter.save();
    // Only a format that sets a background paints one; otherwise whatever lies behind the item
    // shows through.
    if (paintFormat.hasProperty(QTextFormat::BackgroundBrush))
        painter.fillRect(LabelBox(rect, document, paintFormat), paintFormat.background());
    if (paintFormat.hasProperty(QTextFormat::ForegroundBrush))
        painter.setPen(paintFormat.foreground().color());
    const QFont font = Font(document);
    painter.setFont(font);
    const int horizontal = m_alignment == taRightJustify ? Qt::AlignRight
                           : m_alignment == taCenter     ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    if (OnBaseline(paintFormat)) {
        // On the baseline the text is drawn from a point at the rectangle's bottom, so the offset
        // is worked out by hand. For text 30 wide in a rect from 100 to 150, right alignment
        // starts it at 120 and centring at 110.
        const qreal width = Metrics(font, document).horizontalAdvance(m_text);
        const qreal x = horizontal == Qt::AlignRight     ? rect.right() - width
                        : horizontal == Qt::AlignHCenter ? rect.center().x() - width / 2
                                                         : rect.left();
        painter.drawText(QPointF(x, rect.bottom()), m_text);
    } else {
        // Off the baseline, Rect covers the full height, so the text is centred vertically in it.
        painter.drawText(rect, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    }
    painter.restore();
}

QString TRVfvtBaseItem::Html() const
{
    return HtmlText(m_text);
}

QString TRVfvtAnchor::Description() const
{
    return QStringLiteral("Anchor: \"") + Text() + u'"';
}

QSizeF TRVfvtAnchor::Size(const QTextDocument &) const
{
    // A fixed 16 x 16, the size of AnchorPicture, whatever the text style.
    return QSizeF(16, 16);
}

void TRVfvtAnchor::Paint(QPainter &painter, const QRectF &rect, const QTextDocument &,
                         const QTextCharFormat &) const
{
    // Selected, it needs nothing more: Qt covers a selected object with the
    // selection colour at half opacity, as the image list draws a selected
    // image.
    painter.drawImage(rect.topLeft(), AnchorPicture());
}

QString TRVfvtAnchor::Html() const
{
    // The name is an attribute value: a double quote would end it.
    return QStringLiteral("<a name=\"") +
           HtmlText(Text()).replace(QLatin1Char('"'), QLatin1String("&quot;")) +
           QStringLiteral("\"></a>");
}

QString TRVfvtVariable::Description() const
{
    return QStringLiteral("Variable: ");
}

void TRVfvtVariable::Paint(QPainter &painter, const QRectF &rect, const QTextDocument &document,
                           const QTextCharFormat &paintFormat) const
{
    PaintLabel(painter, rect, document, paintFormat);
    // The underline follows the label box, so on the baseline it runs along the bottom of the
    // descent rather than on the baseline itself.
    const QPolygonF underline = VariableUnderline(LabelBox(rect, document, paintFormat));
    if (underline.isEmpty())
        return;
    // The pen is restored here by hand because PaintLabel's save and restore have already ended.
    const QPen pen = painter.pen();
    painter.setPen(QPen(ColorToQColor(VariableUnderlineColor), 1));
    painter.drawPolyline(underline);
    painter.setPen(pen);
}

QString TRVfvtConditional::Description() const
{
    // The cache is keyed by the text it was built from, and both members are mutable so this const
    // method can fill them. Two conditions A and B give " A,B": a space before the first condition
    // and commas between the rest.
    if (Text() != m_cachedFrom) {
        m_cachedList.clear();
        const QStringList conditions = ReadCommaText(Text());
        for (qsizetype i = 0; i < conditions.size(); ++i)
            m_cachedList += (i == 0 ? u' ' : u',') + conditions[i];
        m_cachedFrom = Text();
    }
    return QStringLiteral("Conditional: ") + m_cachedList;
}

QSizeF TRVfvtConditional::Size(const QTextDocument &) const
{
    // Measured in the screen's Arial 10 point whatever its text style.
    const QFontMetricsF metrics{QFont(QStringLiteral("Arial"), 10)};
    // The height is a fixed 16, and the width is the text in that font, at least the minimum
    // width.
    return QSizeF(TextWidth(metrics, Text(), MinWidth()), 16);
}

void RegisterContentItems(QTextDocument &document)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // A handler of this class on the anchor type means the document was registered before, which
    // makes repeated calls do nothing.
    if (dynamic_cast<TContentItemHandler *>(
            layout->handlerForObject(ItemObjectType(rvsAnchorItem))))
        return;
    // The handler is parented to the document, so it lives as long as the document does; one
    // handler serves all three types.
    auto *handler = new TContentItemHandler(&document);
    for (int type : ItemTypeNumbers)
        layout->registerHandler(ItemObjectType(type), handler);
    // Items laid out before had no size.
    document.markContentsDirty(0, document.characterCount());
}

void InsertItem(QTextCursor &cursor, const TRVfvtBaseItem &item)
{
    // The cursor's format is saved first and set back afterwards, so later typing keeps the style
    // it had rather than the item's.
    const QTextCharFormat kept = cursor.charFormat();
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), item.CharFormat());
    cursor.setCharFormat(kept);
}

std::vector<TDocumentItem> DocumentItems(const QTextDocument &document)
{
    std::vector<TDocumentItem> items;
    // Walking the blocks from begin() visits every block in document order, table cells included,
    // because cells are blocks of the same document.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            // A fragment shares one format, so adjacent item characters with equal formats fall in
            // one fragment; each U+FFFC in it is a separate item at the fragment position plus its
            // index.
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] != QChar::ObjectReplacementCharacter)
                    continue;
                // An object character whose format FromFormat rejects, such as a picture's, is
                // skipped.
                if (auto item = TRVfvtBaseItem::FromFormat(fragment.charFormat()))
                    items.push_back({fragment.position() + int(i), std::move(item)});
            }
        }
    }
    return items;
}

void SetItemAt(QTextDocument &document, int position, const TRVfvtBaseItem &item)
{
    // A position holding any other character, or lying past the document where characterAt gives a
    // null character, is left unchanged.
    if (document.characterAt(position) != QChar::ObjectReplacementCharacter)
        return;
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    // setCharFormat replaces the whole format rather than merging into it, so properties the new
    // item leaves at their defaults are removed.
    cursor.setCharFormat(item.CharFormat());
}

const QImage &AnchorPicture()
{
    // The picture is drawn once on first use and kept for the program's lifetime; C++ initialises
    // a function-local static only once, even across threads.
    static const QImage picture = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        // The transparent fill means only the strokes cover what lies behind the anchor.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0, 0, 128), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawEllipse(QPointF(8, 2.5), 1.5, 1.5);  // ring
        painter.drawLine(QPointF(8, 4), QPointF(8, 14)); // shank
        painter.drawLine(QPointF(5, 6.5), QPointF(11, 6.5));
        QPainterPath arms;
        arms.moveTo(2.5, 9);
        arms.quadTo(3, 14.5, 8, 14.5);
        arms.quadTo(13, 14.5, 13.5, 9);
        painter.drawPath(arms);
        painter.drawLine(QPointF(2.5, 9), QPointF(1, 10.5)); // flukes
        painter.drawLine(QPointF(2.5, 9), QPointF(4, 10.5));
        painter.drawLine(QPointF(13.5, 9), QPointF(12, 10.5));
        painter.drawLine(QPointF(13.5, 9), QPointF(15, 10.5));
        return image;
    }();
    return picture;
}

QPolygonF VariableUnderline(const QRectF &rect)
{
    QPolygonF points;
    // Points are placed every 2 pixels from the left. A rect from 0 to 7 gives x 0, 2, 4, 6, at
    // bottom-2, bottom, bottom-2, bottom, and the last point then moves to x 7. The 1024 cap
    // bounds very wide rects.
    for (qreal x = rect.left(); x < rect.right() && points.size() < 1024; x += 2)
        points.append(QPointF(x, points.size() % 2 == 0 ? rect.bottom() - 2 : rect.bottom()));
    // A rect 2 pixels wide or less yields one point at most.
    if (points.size() < 2)
        return {};
    points.last().setX(rect.right());
    return points;
}

#include "u_rvitems.moc"

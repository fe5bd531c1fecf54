// Folivant's content items: the anchor (a named jump target), the variable
// (replaced by a project variable's value in generated pages) and the
// conditional section (a marker carrying condition names).
//
// In a QTextDocument an item is one indivisible character, U+FFFC, whose
// character format has the object type QTextFormat::UserObject plus the
// negated type number, and holds the item's text, minimum width, alignment,
// style-protection flag and name as properties (u_formatprops.h). The other
// properties of that format are the item's text style. RegisterContentItems
// makes a document lay the items out and draw them.
#pragma once

#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include <memory>

class QPainter;
class QTextCursor;
class QTextDocument;

// The type numbers of the items, as stored documents carry them.
inline constexpr int rvsAnchorItem = -250;
inline constexpr int rvsVariableItem = -210;
inline constexpr int rvsConditionalItem = -170;

// The object type of an item's character.
constexpr int ItemObjectType(int typeNumber)
{
    return QTextFormat::UserObject - typeNumber;
}

// How an item's text sits in its width when the minimum width is larger.
enum TItemAlignment { taLeftJustify, taRightJustify, taCenter };

class TRVfvtBaseItem
{
public:
    virtual ~TRVfvtBaseItem() = default;

    // The item an item character's format holds; null for any other format.
    static std::unique_ptr<TRVfvtBaseItem> FromFormat(const QTextFormat &format);

    int TypeNumber() const { return m_typeNumber; }
    QString Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }
    QTextCharFormat TextStyle() const { return m_textStyle; }
    void SetTextStyle(const QTextCharFormat &style);
    int MinWidth() const { return m_minWidth; }
    void SetMinWidth(int pixels) { m_minWidth = pixels; }
    TItemAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TItemAlignment alignment) { m_alignment = alignment; }
    // Formatting commands leave the text style of a protected item alone.
    bool ProtectTextStyle() const { return m_protectTextStyle; }
    void SetProtectTextStyle(bool protect) { m_protectTextStyle = protect; }
    QString ItemName() const { return m_itemName; }
    void SetItemName(const QString &name) { m_itemName = name; }

    // The format of the item's character in a document.
    QTextCharFormat CharFormat() const;

    // The hint the editor shows for the item.
    virtual QString Description() const { return QString(); }
    // Size in pixels in the given document.
    virtual QSizeF Size(const QTextDocument &document) const;
    // Draws the item into its rectangle. Colours come from the format Qt
    // paints with, which holds the selection's colours when it is selected.
    virtual void Paint(QPainter &painter, const QRectF &rect, const QTextDocument &document,
                       const QTextCharFormat &paintFormat) const;
    // What a page shows for the item.
    virtual QString Html() const;

protected:
    TRVfvtBaseItem(int typeNumber, const QString &text, const QTextCharFormat &textStyle);

    // The label's own ways: its text in its text style.
    QFont Font(const QTextDocument &document) const;
    // The box the label's text fills: Rect, reaching below the baseline by
    // the text's descent when the item stands on the baseline.
    QRectF LabelBox(const QRectF &rect, const QTextDocument &document,
                    const QTextCharFormat &paintFormat) const;
    void PaintLabel(QPainter &painter, const QRectF &rect, const QTextDocument &document,
                    const QTextCharFormat &paintFormat) const;

private:
    int m_typeNumber;
    QString m_text;
    QTextCharFormat m_textStyle;
    int m_minWidth = 0;
    TItemAlignment m_alignment = taLeftJustify;
    bool m_protectTextStyle = false;
    QString m_itemName;
};

class TRVfvtAnchor : public TRVfvtBaseItem
{
public:
    // A new anchor is made in text style 0, the document's default.
    explicit TRVfvtAnchor(const QString &name, const QTextCharFormat &textStyle = {})
        : TRVfvtBaseItem(rvsAnchorItem, name, textStyle)
    {}
    QString Description() const override;
    QSizeF Size(const QTextDocument &document) const override;
    void Paint(QPainter &painter, const QRectF &rect, const QTextDocument &document,
               const QTextCharFormat &paintFormat) const override;
    QString Html() const override;
};

class TRVfvtVariable : public TRVfvtBaseItem
{
public:
    TRVfvtVariable(const QString &name, const QTextCharFormat &textStyle = {})
        : TRVfvtBaseItem(rvsVariableItem, name, textStyle)
    {}
    QString Description() const override;
    void Paint(QPainter &painter, const QRectF &rect, const QTextDocument &document,
               const QTextCharFormat &paintFormat) const override;
};

class TRVfvtConditional : public TRVfvtBaseItem
{
public:
    TRVfvtConditional(const QString &conditions, const QTextCharFormat &textStyle = {})
        : TRVfvtBaseItem(rvsConditionalItem, conditions, textStyle)
    {}
    // The condition list is formatted again only when the text changed since
    // the last time.
    QString Description() const override;
    // Drawn as a label: its raw text in its text style.
    QSizeF Size(const QTextDocument &document) const override;

private:
    mutable QString m_cachedList;
    mutable QString m_cachedFrom;
};

// Makes the document lay out and draw the three items. Call it once the
// document has its layout (a QTextEdit gives it one when it takes the
// document); calling it again does nothing.
void RegisterContentItems(QTextDocument &document);

// Inserts the item at the cursor as one character; the cursor's own
// character format stays as it was.
void InsertItem(QTextCursor &cursor, const TRVfvtBaseItem &item);

// The items of the document in document order, tables at any depth included,
// each with the position of its character.
struct TDocumentItem
{
    int Position;
    std::unique_ptr<TRVfvtBaseItem> Item;
};
std::vector<TDocumentItem> DocumentItems(const QTextDocument &document);

// Gives the item character at that position the item's format (its new
// text, for one).
void SetItemAt(QTextDocument &document, int position, const TRVfvtBaseItem &item);

// The anchor's 16 x 16 picture, the same as the editor's "Anchor" command's.
const QImage &AnchorPicture();

// The zig-zag a variable is underlined with: points every 2 pixels from the
// left edge while left of the right edge (at most 1024), alternately 2 pixels
// above the bottom and on it, the last moved to the right edge. Fewer than two
// points draw nothing: the result is then empty.
QPolygonF VariableUnderline(const QRectF &rect);

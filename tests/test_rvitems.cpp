// Content items: what each one is, says, measures, draws and writes, and how
// items survive storing, copying and pasting.
#include "content/u_docclipboard.h"
#include "content/u_docstream.h"
#include "content/u_htmltext.h"
#include "content/u_rvitems.h"
#include "content/u_rvutils.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>

namespace {

QTextCharFormat BoldRed()
{
    QTextCharFormat style;
    style.setFontWeight(QFont::Bold);
    style.setForeground(Qt::red);
    style.setFontPointSize(14);
    return style;
}

// A document with one item of each kind; the conditional carries every kept
// value.
void AddOneOfEach(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Text "));
    InsertItem(cursor, TRVfvtAnchor(QStringLiteral(" spaced name ")));
    InsertItem(cursor, TRVfvtVariable(QStringLiteral("Copyright"), BoldRed()));
    TRVfvtConditional conditional(QStringLiteral("web,print"), BoldRed());
    conditional.SetMinWidth(120);
    conditional.SetAlignment(taRightJustify);
    conditional.SetProtectTextStyle(true);
    conditional.SetItemName(QStringLiteral("item name"));
    InsertItem(cursor, conditional);
    cursor.insertText(QStringLiteral(" more"));
}

// One item's kept values in comparable form. Comparing the style as its property map makes a lost
// or changed format property count as a difference, and the defaulted operator== compares every
// field.
struct TKept
{
    int TypeNumber;
    QString Text;
    QMap<int, QVariant> Style;
    int MinWidth;
    TItemAlignment Alignment;
    bool Protect;
    QString Name;
    bool operator==(const TKept &) const = default;
};

// Walks DocumentItems() in document order, so two documents compare equal only if the same items
// come in the same sequence with the same values.
std::vector<TKept> Kept(const QTextDocument &document)
{
    std::vector<TKept> kept;
    for (const TDocumentItem &entry : DocumentItems(document)) {
        const TRVfvtBaseItem &item = *entry.Item;
        kept.push_back({item.TypeNumber(), item.Text(), item.TextStyle().properties(),
                        item.MinWidth(), item.Alignment(), item.ProtectTextStyle(),
                        item.ItemName()});
    }
    return kept;
}

// A white canvas, so any pixel that is not white was painted by the item under test.
QImage Canvas()
{
    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Scans every pixel for an exact colour match; antialiased edges that only come near the colour do
// not count.
bool HasColor(const QImage &image, QColor color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

// Draws the whole document through its layout on a white image. With a selection, the selected
// range is painted with an orange background and white text, as an editor would.
QImage Render(QTextDocument &document, const QTextCursor *selection)
{
    QImage image(120, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    if (selection) {
        QAbstractTextDocumentLayout::Selection selected;
        selected.cursor = *selection;
        selected.format.setBackground(QColor(255, 200, 0));
        selected.format.setForeground(Qt::white);
        context.selections.append(selected);
    }
    document.documentLayout()->draw(&painter, context);
    return image;
}

} // namespace

TEST(ContentItems, TypeNumbersAndObjectTypes)
{
    const TRVfvtAnchor anchor(QStringLiteral("a"));
    const TRVfvtVariable variable(QStringLiteral("v"));
    const TRVfvtConditional conditional(QStringLiteral("c"));
    // Each kind has its own fixed type number; the loop below depends on those numbers to map
    // between items and formats.
    EXPECT_EQ(anchor.TypeNumber(), -250);
    EXPECT_EQ(variable.TypeNumber(), -210);
    EXPECT_EQ(conditional.TypeNumber(), -170);
    for (const TRVfvtBaseItem *item :
         std::initializer_list<const TRVfvtBaseItem *>{&anchor, &variable, &conditional}) {
        const QTextCharFormat format = item->CharFormat();
        // The object type is UserObject minus the type number, e.g. the anchor's -250 gives
        // UserObject + 250, which keeps item formats apart from Qt's own object types.
        EXPECT_EQ(format.objectType(), QTextFormat::UserObject - item->TypeNumber());
        const auto read = TRVfvtBaseItem::FromFormat(format);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->TypeNumber(), item->TypeNumber());
        EXPECT_EQ(read->Text(), item->Text());
        // FromFormat must rebuild the same concrete class, not just a base item with the right
        // number.
        EXPECT_EQ(typeid(*read), typeid(*item));
    }
    // A plain character format and an image format carry no item, so FromFormat gives nothing for
    // them.
    EXPECT_FALSE(TRVfvtBaseItem::FromFormat(QTextCharFormat()));
    EXPECT_FALSE(TRVfvtBaseItem::FromFormat(QTextImageFormat()));
}

TEST(ContentItems, KeepEverythingThroughTheDocumentStream)
{
    QTextDocument original;
    AddOneOfEach(original);
    // A second anchor with the same name at the start and the end checks that duplicates survive
    // as separate items and are not merged.
    QTextCursor start(&original);
    InsertItem(start, TRVfvtAnchor(QStringLiteral("twin")));
    QTextCursor end(&original);
    end.movePosition(QTextCursor::End);
    InsertItem(end, TRVfvtAnchor(QStringLiteral("twin")));
    const std::vector<TKept> before = Kept(original);
    ASSERT_EQ(before.size(), 5u);
    // The anchor inserted at the start shifts the conditional to index 3. Its style is compared
    // with the variable's at index 2 because both were built from BoldRed().
    EXPECT_EQ(before[3], (TKept{rvsConditionalItem, "web,print", before[2].Style, 120,
                                taRightJustify, true, "item name"}));

    QTextDocument loaded;
    // Saves to the stream and loads into a fresh document, so only what the stream holds can reach
    // the loaded items.
    LoadDocumentStream(loaded, SaveDocumentStream(original));
    EXPECT_EQ(Kept(loaded), before);
    QStringList anchors;
    CollectAnchors(loaded, anchors);
    // CollectAnchors keeps duplicates, so both twins are counted.
    EXPECT_EQ(anchors.count(QStringLiteral("twin")), 2);
}

TEST(ContentItems, KeepEverythingThroughCopyAndPaste)
{
    QTextDocument source;
    AddOneOfEach(source);
    const std::vector<TKept> items = Kept(source);
    QTextCursor all(&source);
    all.select(QTextCursor::Document);

    QTextDocument byFragment;
    // Copying through a document fragment must keep the item formats with no help from the
    // clipboard code.
    QTextCursor(&byFragment).insertFragment(all.selection());
    EXPECT_EQ(Kept(byFragment), items);

    QMimeData clipboard;
    // The clipboard gets HTML and plain text as well as the document stream; the plain text begins
    // with the document's own text.
    SetSelectionMimeData(clipboard, all);
    EXPECT_TRUE(clipboard.hasHtml());
    EXPECT_TRUE(clipboard.text().startsWith(QStringLiteral("Text ")));
    QTextDocument byClipboard;
    QTextCursor at(&byClipboard);
    at.insertText(QStringLiteral("Before: "));
    // Pasting after existing text must insert the items at the cursor rather than replace what is
    // there.
    ASSERT_TRUE(InsertDocumentMimeData(at, clipboard));
    EXPECT_EQ(Kept(byClipboard), items);
    EXPECT_TRUE(byClipboard.toPlainText().startsWith(QStringLiteral("Before: Text ")));
}

TEST(ContentItems, PasteWithoutAReadableStreamLeavesTheDocumentAlone)
{
    QMimeData htmlOnly;
    htmlOnly.setHtml(QStringLiteral("<b>x</b>"));
    QMimeData damaged;
    // Data under the document MIME type that the loader cannot read; HTML alone offers no stream
    // at all.
    damaged.setData(DocumentMimeType, "FVTDOC\r\n\x01");
    for (const QMimeData *data : {&htmlOnly, &damaged}) {
        QTextDocument document;
        document.setPlainText(QStringLiteral("kept"));
        QTextCursor cursor(&document);
        // On either input the paste reports failure and the text stays exactly "kept", so nothing
        // is half-inserted.
        EXPECT_FALSE(InsertDocumentMimeData(cursor, *data));
        EXPECT_EQ(document.toPlainText(), QStringLiteral("kept"));
    }
}

TEST(ContentItems, DescriptionsAndHtml)
{
    // The anchor's description quotes its name unchanged. Its HTML escapes & and quotes and turns
    // runs of spaces into alternating &nbsp; and space. The variable's description leaves out its
    // name. The conditional's description lists its names split on commas and blanks with quotes
    // removed, e.g. "x y,z" becomes x,y,z.
    const struct
    {
        std::unique_ptr<TRVfvtBaseItem> item;
        QString description;
        QString html;
    } cases[] = {
        {std::make_unique<TRVfvtAnchor>(QStringLiteral(" top ")), "Anchor: \" top \"",
         "<a name=\" top \"></a>"},
        {std::make_unique<TRVfvtAnchor>(QStringLiteral("a&b")), "Anchor: \"a&b\"",
         "<a name=\"a&amp;b\"></a>"},
        {std::make_unique<TRVfvtAnchor>(QStringLiteral("two  blanks    four")),
         "Anchor: \"two  blanks    four\"", "<a name=\"two&nbsp; blanks&nbsp; &nbsp; four\"></a>"},
        {std::make_unique<TRVfvtAnchor>(QStringLiteral("say \"x\"")), "Anchor: \"say \"x\"\"",
         "<a name=\"say &quot;x&quot;\"></a>"},
        {std::make_unique<TRVfvtVariable>(QStringLiteral("<Name>")), "Variable: ", "&lt;Name&gt;"},
        {std::make_unique<TRVfvtConditional>(QStringLiteral("a,b")), "Conditional:  a,b", "a,b"},
        {std::make_unique<TRVfvtConditional>(QStringLiteral("x y,z")), "Conditional:  x,y,z",
         "x y,z"},
        {std::make_unique<TRVfvtConditional>(QStringLiteral("\"two words\", \"say \"\"hi\"\"\"")),
         "Conditional:  two words,say \"hi\"", "\"two words\", \"say \"\"hi\"\"\""},
        {std::make_unique<TRVfvtConditional>(QString()), "Conditional: ", ""},
    };
    for (const auto &test : cases) {
        EXPECT_EQ(test.item->Description(), test.description);
        EXPECT_EQ(test.item->Html(), test.html);
    }
}

TEST(ContentItems, ConditionalDescriptionFollowsItsText)
{
    // The description is worked out from the current text each time, so SetText changes it with no
    // further call.
    TRVfvtConditional conditional(QStringLiteral("old,list"));
    EXPECT_EQ(conditional.Description(), QStringLiteral("Conditional:  old,list"));
    conditional.SetText(QStringLiteral("new"));
    EXPECT_EQ(conditional.Description(), QStringLiteral("Conditional:  new"));
    conditional.SetText(QString());
    EXPECT_EQ(conditional.Description(), QStringLiteral("Conditional: "));
}

TEST(ContentItems, HtmlTextEscaping)
{
    // Only &, <, > and runs of spaces are rewritten; quotes stay as they are, and an existing
    // entity such as &lt; is escaped again rather than kept.
    const struct
    {
        const char *text;
        const char *html;
    } cases[] = {
        {"a&b", "a&amp;b"},      {"<p>", "&lt;p&gt;"},       {"a  b", "a&nbsp; b"},
        {"a   b", "a&nbsp;  b"}, {"\"q\" 'a'", "\"q\" 'a'"}, {"&lt;", "&amp;lt;"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(HtmlText(QString::fromUtf8(test.text)), QString::fromUtf8(test.html));
}

TEST(ContentItems, Sizes)
{
    QTextDocument document;
    // An anchor is always 16 by 16, however long its name.
    EXPECT_EQ(TRVfvtAnchor(QStringLiteral("a long anchor name")).Size(document), QSizeF(16, 16));

    TRVfvtConditional conditional(QStringLiteral("web"), BoldRed());
    const QSizeF natural = conditional.Size(document);
    EXPECT_EQ(natural.height(), 16);
    EXPECT_GT(natural.width(), 0);
    // A minimum width widens the item but leaves its height alone; the natural width here is
    // smaller than 300.
    conditional.SetMinWidth(300);
    EXPECT_EQ(conditional.Size(document), QSizeF(300, 16));

    TRVfvtVariable plain(QStringLiteral("Title"));
    TRVfvtVariable big(QStringLiteral("Title"), BoldRed());
    // A variable is measured in its own text style, so the bold 14-point copy is larger both ways
    // than the plain one.
    EXPECT_GT(big.Size(document).height(), plain.Size(document).height());
    EXPECT_GT(big.Size(document).width(), plain.Size(document).width());
    plain.SetMinWidth(400);
    EXPECT_EQ(plain.Size(document).width(), 400);
}

TEST(ContentItems, VariableUnderlinePoints)
{
    const struct
    {
        QRectF rect;
        QPolygonF points;
    } cases[] = {
        {QRectF(10, 0, 1, 20), {}},
        {QRectF(10, 0, 2, 20), {}},
        {QRectF(10, 0, 3, 20), {QPointF(10, 18), QPointF(13, 20)}},
        {QRectF(10, 0, 5, 20), {QPointF(10, 18), QPointF(12, 20), QPointF(15, 18)}},
        {QRectF(0, 5, 6, 10), {QPointF(0, 13), QPointF(2, 15), QPointF(6, 13)}},
        {QRectF(0, 5, 6.5, 10), {QPointF(0, 13), QPointF(2, 15), QPointF(4, 13), QPointF(6.5, 15)}},
    };
    for (const auto &test : cases)
        EXPECT_EQ(VariableUnderline(test.rect), test.points) << test.rect.width();

    // The polygon is capped at 1024 points: point 1022 sits at x 2044, 1022 steps of 2, and the
    // last point jumps to the rect's right edge at 5000.
    const QPolygonF wide = VariableUnderline(QRectF(0, 0, 5000, 20));
    ASSERT_EQ(wide.size(), 1024);
    EXPECT_EQ(wide[1022], QPointF(2044, 18));
    EXPECT_EQ(wide.last(), QPointF(5000, 20));
}

TEST(ContentItems, VariableDrawsItsTextAndUnderline)
{
    QTextDocument document;
    QImage image = Canvas();
    QPainter painter(&image);
    const QPen pen(Qt::green, 3);
    painter.setPen(pen);
    TRVfvtVariable(QStringLiteral("Name"))
        .Paint(painter, QRectF(0, 0, 50, 30), document, QTextCharFormat());
    // Paint must leave the painter's pen as it found it.
    EXPECT_EQ(painter.pen(), pen);
    painter.end();
    // The underline has a colour of its own, while the text is drawn with the painter's pen.
    EXPECT_TRUE(HasColor(image, QColor(153, 0, 153)));
    EXPECT_TRUE(HasColor(image, Qt::green)) << "the text takes the painter's colour";

    QImage narrow = Canvas();
    QPainter narrowPainter(&narrow);
    // A 1-pixel-wide rect gives an empty underline, so nothing in the underline colour appears.
    TRVfvtVariable(QString()).Paint(narrowPainter, QRectF(0, 0, 1, 30), document,
                                    QTextCharFormat());
    narrowPainter.end();
    EXPECT_FALSE(HasColor(narrow, QColor(153, 0, 153)));
}

TEST(ContentItems, RegisteredDocumentLaysOutAndDrawsItems)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    InsertItem(cursor, TRVfvtAnchor(QStringLiteral("top")));
    RegisterContentItems(document);
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    QTextObjectInterface *handler = layout->handlerForObject(ItemObjectType(rvsAnchorItem));
    ASSERT_TRUE(handler);
    // Registering again must not replace the handler; the one handler serves all three item types.
    RegisterContentItems(document);
    EXPECT_EQ(layout->handlerForObject(ItemObjectType(rvsAnchorItem)), handler);
    EXPECT_EQ(layout->handlerForObject(ItemObjectType(rvsVariableItem)), handler);
    EXPECT_EQ(layout->handlerForObject(ItemObjectType(rvsConditionalItem)), handler);

    document.setTextWidth(200);
    // The anchor's fixed 16-pixel size is what the layout uses for its width on the line.
    EXPECT_EQ(document.begin().layout()->lineAt(0).naturalTextWidth(), 16);

    // The anchor's picture: its darkest pixel is the picture's own colour,
    // blended half and half with the selection's colour when selected.
    const QImage plain = Render(document, nullptr);
    QPoint darkest;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (qGray(plain.pixel(x, y)) < qGray(plain.pixel(darkest)))
                darkest = QPoint(x, y);
    EXPECT_EQ(plain.pixelColor(darkest), QColor(0, 0, 128));
    QTextCursor selection(&document);
    selection.setPosition(0);
    selection.setPosition(1, QTextCursor::KeepAnchor);
    // Half the anchor's (0, 0, 128) and half the selection's (255, 200, 0) gives about (128, 100,
    // 64).
    const QColor blended = Render(document, &selection).pixelColor(darkest);
    EXPECT_NEAR(blended.red(), 128, 2);
    EXPECT_NEAR(blended.green(), 100, 2);
    EXPECT_NEAR(blended.blue(), 64, 2);
}

TEST(ContentItems, InsertingKeepsTheCursorsOwnFormat)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    InsertItem(cursor, TRVfvtVariable(QStringLiteral("Name"), BoldRed()));
    cursor.insertText(QStringLiteral("after"));
    ASSERT_EQ(DocumentItems(document).size(), 1u);
    QTextCursor after(&document);
    // Position 3 is inside "after", which follows the item at 0; an empty format there shows that
    // the item's bold red style did not become the cursor's format.
    after.setPosition(3);
    EXPECT_TRUE(after.charFormat().properties().isEmpty());
}

TEST(ContentItems, SetItemAtChangesTheItemInPlace)
{
    QTextDocument document;
    AddOneOfEach(document);
    std::vector<TDocumentItem> items = DocumentItems(document);
    TRVfvtBaseItem &variable = *items[1].Item;
    // SetText alters only this copy; SetItemAt is what writes it back into the document at the
    // item's position.
    variable.SetText(QStringLiteral("(c) 2024"));
    SetItemAt(document, items[1].Position, variable);
    const std::vector<TDocumentItem> changed = DocumentItems(document);
    EXPECT_EQ(changed[1].Item->Text(), QStringLiteral("(c) 2024"));
    EXPECT_EQ(changed[1].Item->TextStyle().properties(), variable.TextStyle().properties());
    EXPECT_EQ(changed[0].Item->Text(), QStringLiteral(" spaced name "));

    // Position 0 holds the "T" of "Text ", so there is no item there to replace and the item count
    // stays at 3.
    SetItemAt(document, 0, variable); // not an item character: nothing happens
    EXPECT_EQ(DocumentItems(document).size(), 3u);
}

TEST(ContentItems, CollectAnchorsFindsThemInNestedTables)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    InsertItem(cursor, TRVfvtAnchor(QStringLiteral("first")));
    InsertItem(cursor, TRVfvtVariable(QStringLiteral("not an anchor")));
    QTextTable *outer = cursor.insertTable(2, 2);
    QTextCursor cell = outer->cellAt(0, 1).firstCursorPosition();
    InsertItem(cell, TRVfvtAnchor(QStringLiteral("in cell")));
    QTextTable *inner = outer->cellAt(1, 0).firstCursorPosition().insertTable(1, 1);
    QTextCursor deep = inner->cellAt(0, 0).firstCursorPosition();
    InsertItem(deep, TRVfvtAnchor(QStringLiteral("nested")));
    InsertItem(deep, TRVfvtConditional(QStringLiteral("nested")));
    cursor.movePosition(QTextCursor::End);
    InsertItem(cursor, TRVfvtAnchor(QStringLiteral("first")));

    QStringList anchors{QStringLiteral("kept")};
    CollectAnchors(document, anchors);
    // Names are appended after what the list already holds, in document order including table
    // cells at any depth. The duplicate "first" stays, and the conditional named "nested" is not
    // collected.
    EXPECT_EQ(anchors, (QStringList{"kept", "first", "in cell", "nested", "first"}));
}

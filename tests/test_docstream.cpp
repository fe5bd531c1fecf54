// The document stream: round trips of every kind of content, stable bytes,
// insertion and copying, and what the reader does with bytes it cannot use.
#include "documents.h"
#include "draw_document.h"
#include "testfiles.h"

#include "content/u_binstream.h"
#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_textedits.h"
#include "content/u_textstyle0.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Renders a description through QDebug, so that a mismatch shows readable values in the failure
// message.
QString Dump(const QVariant &value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

// Fails with both descriptions when the documents differ.
void ExpectSameDocument(const QTextDocument &expected, const QTextDocument &actual)
{
    const QVariant want = Describe(expected);
    const QVariant got = Describe(actual);
    // Compared with == and printed separately, so both whole descriptions appear in the output.
    EXPECT_TRUE(want == got) << "expected " << Dump(want).toStdString() << "\n\nactual "
                             << Dump(got).toStdString();
}

// Reading must fail with a message that contains the given words.
void ExpectRefused(QByteArrayView bytes, const QString &words)
{
    // Starts empty, so the check at the end shows that a refused load leaves nothing of the
    // document behind.
    QTextDocument document;
    try {
        LoadDocumentStream(document, bytes);
        ADD_FAILURE() << "read without error; expected: " << words.toStdString();
    } catch (const EStreamFormatError &error) {
        EXPECT_TRUE(error.Message().contains(words))
            << error.Message().toStdString() << "\ndoes not say: " << words.toStdString();
    }
    EXPECT_TRUE(document.isEmpty());
}

using TPart = std::function<void(TBinaryWriter &)>;

// A stream built by hand: header, an empty default font, root frame format,
// the given formats, no lists, no pictures, then the body as given.
class TStreamBuilder
{
public:
    // Every stream opens with the eight-byte signature and a 16-bit format version; the version
    // argument lets cases reach the version checks.
    explicit TStreamBuilder(quint16 version = DocumentStreamVersion)
    {
        m_out.Raw("FVTDOC\r\n");
        m_out.U16(version);
    }
    // Appends after the header, so each builder serves a single Build; a second call would add
    // another body to the same bytes.
    QByteArray Build(const QList<TPart> &formats, const TPart &body)
    {
        EmptyFormat(QTextFormat::CharFormat);
        m_out.I32(0);
        m_out.U8(1);
        EmptyFormat(QTextFormat::FrameFormat);
        // The count comes before the formats, and a format's place in the list is the number that
        // paragraphs refer to.
        m_out.U32(quint32(formats.size()));
        for (const auto &format : formats)
            format(m_out);
        m_out.U32(0);
        m_out.U32(0);
        body(m_out);
        return m_bytes;
    }
    // An empty format is its type byte followed by a property count of zero: five bytes in all.
    static void EmptyFormat(TBinaryWriter &out, int type)
    {
        out.U8(quint8(type));
        out.U32(0);
    }

private:
    void EmptyFormat(int type) { EmptyFormat(m_out, type); }
    // m_bytes is declared before m_out so that it exists when m_out is built over it; swapping the
    // two would hand the writer an array not yet constructed.
    QByteArray m_bytes;
    TBinaryWriter m_out{m_bytes};
};

TPart Format(int type)
{
    return [type](TBinaryWriter &out) { TStreamBuilder::EmptyFormat(out, type); };
}

// A paragraph in formats 0 (block) and 1 (character) with one text run.
void Paragraph(TBinaryWriter &out, const QString &text, quint32 textFormat = 1)
{
    // Tag 1 opens a paragraph. The last number before the text is the run's text format, which the
    // "missing format" and "format of the wrong kind" cases set to 7 and 0.
    out.U8(1);
    out.U32(0);
    out.U32(1);
    out.U32(0);
    out.U32(1);
    out.U32(textFormat);
    out.String(text);
}

// Format numbers 0 and 1, matching the defaults of Paragraph.
const QList<TPart> BlockAndChar = {Format(QTextFormat::BlockFormat),
                                   Format(QTextFormat::CharFormat)};

// A stream whose only format is a character format with one property, of
// the value Value writes.
QByteArray FormatWith(quint32 id, const TPart &value)
{
    return TStreamBuilder().Build({[=](TBinaryWriter &out) {
                                      // Type byte, a property count of one, the property id, then
                                      // the tagged value; the body is only the end tag 0, so the
                                      // property alone decides whether the stream loads.
                                      out.U8(QTextFormat::CharFormat);
                                      out.U32(1);
                                      out.U32(id);
                                      value(out);
                                  }},
                                  [](TBinaryWriter &out) { out.U8(0); });
}

TPart IntValue(qint32 number)
{
    return [number](TBinaryWriter &out) {
        // Tag 2 marks a 32-bit integer. The cases below use 3 before a double, 7 before a brush
        // style and 10 before a list count.
        out.U8(2);
        out.I32(number);
    };
}

// What a scan of a stream hands over, and the same taken from a loaded
// document: paragraphs and runs with their positions, and pictures.
struct TScanned
{
    QList<int> paragraphs;
    // Each run's position, its text and the properties of its character format, so runs compare by
    // value.
    QList<std::tuple<int, QString, QMap<int, QVariant>>> runs;
    QMap<QString, QByteArray> pictures;
    bool operator==(const TScanned &) const = default;
};

class TRecorder : public TDocumentStreamVisitor
{
public:
    void Picture(const QString &name, const QByteArray &bytes) override
    {
        scanned.pictures.insert(name, bytes);
    }
    void Paragraph(int position) override { scanned.paragraphs << position; }
    void Run(int position, const QTextCharFormat &format, const QString &text) override
    {
        scanned.runs << std::tuple(position, text, format.properties());
    }
    TScanned scanned;
};

TScanned FromDocument(const QTextDocument &document, const QStringList &pictureNames)
{
    TScanned scanned;
    // Block and fragment positions include the separators that tables and frames add, which the
    // scan must count the same way.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        scanned.paragraphs << block.position();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            scanned.runs << std::tuple(it.fragment().position(), it.fragment().text(),
                                       it.fragment().charFormat().properties());
    }
    for (const QString &name : pictureNames)
        scanned.pictures.insert(name, PictureBytes(document, name));
    return scanned;
}

} // namespace

TEST(DocumentStream, ScanningHandsOverWhatLoadingBuilds)
{
    // Tables with merged cells, a nested table, a frame, lists, pictures and
    // items: every separator the structure adds counts in the positions.
    QTextDocument rich;
    BuildRichDocument(rich);
    QTextDocument imported;
    imported.setHtml(QStringLiteral("<p>a</p><table><tr><td>b</td><td rowspan=2>c</td></tr>"
                                    "<tr><td><table><tr><td>d</td></tr></table>e</td></tr>"
                                    "</table><p>f<img src='x.png'>g</p>"));
    // A built document and one imported from HTML with merged and nested cells, so that both the
    // editor's structures and the importer's are scanned.
    for (const QTextDocument *original : {&rich, &imported}) {
        const QByteArray bytes = SaveDocumentStream(*original);
        TRecorder recorder;
        // The scan reports paragraphs, runs and pictures to the visitor without building a
        // document.
        ScanDocumentStream(bytes, recorder);
        QTextDocument loaded;
        LoadDocumentStream(loaded, bytes);
        EXPECT_TRUE(recorder.scanned == FromDocument(loaded, recorder.scanned.pictures.keys()));
        EXPECT_FALSE(recorder.scanned.runs.isEmpty());
    }
}

TEST(DocumentStream, ScanningRefusesWhatLoadingRefuses)
{
    QTextDocument original;
    BuildRichDocument(original);
    const QByteArray bytes = SaveDocumentStream(original);
    // Every seventh prefix, from empty up to the last step short of the whole stream, must make
    // the scan throw.
    for (qsizetype size = 0; size < bytes.size(); size += 7) {
        TRecorder recorder;
        EXPECT_THROW(ScanDocumentStream(QByteArrayView(bytes).first(size), recorder),
                     EStreamFormatError)
            << "cut at " << size;
    }
}

TEST(DocumentStream, EveryKindOfContentRoundTrips)
{
    QTextDocument original;
    BuildRichDocument(original);
    const QByteArray bytes = SaveDocumentStream(original);

    QTextDocument loaded;
    LoadDocumentStream(loaded, bytes);
    ExpectSameDocument(original, loaded);
    // The loaded document also has the original's TextStyle0, so the stream carries that style.
    EXPECT_EQ(TextStyle0(loaded), TextStyle0(original));
    EXPECT_FALSE(loaded.isModified());

    // Saving is deterministic: the same document saved twice and its reloaded copy give identical
    // bytes.
    EXPECT_EQ(SaveDocumentStream(original), bytes) << "the same document gave other bytes";
    EXPECT_EQ(SaveDocumentStream(loaded), bytes) << "a re-save gave other bytes";
}

TEST(DocumentStream, PicturesKeepTheirFileBytesAndFormat)
{
    QTextDocument original;
    BuildRichDocument(original);
    QTextDocument loaded;
    LoadDocumentStream(loaded, SaveDocumentStream(original));
    // Picture bytes come back as stored, and PictureFormat names each picture by its content.
    const QByteArray jpeg = PictureBytes(loaded, QStringLiteral("photo 2.jpg"));
    EXPECT_EQ(jpeg, JpegPicture());
    EXPECT_EQ(PictureFormat(jpeg), "jpeg");
    EXPECT_EQ(PictureFormat(PictureBytes(loaded, QStringLiteral("picture-1.png"))), "png");
}

TEST(DocumentStream, HtmlImportedContentRoundTrips)
{
    QTextDocument original;
    original.setHtml(QStringLiteral(
        "<h2 style='margin-left:20px'>Head <span style='font-variant:small-caps'>caps</span></h2>"
        "<p align=justify style='line-height:120%;text-indent:8px'>Some <b>bold</b>, <i>italic</i>,"
        " <u>under</u>, <s>struck</s>, <sub>sub</sub> <sup>sup</sup>, <code>code</code>,"
        " <span style='font-size:14pt;color:#336699;background-color:#ffeecc;"
        "letter-spacing:2px;word-spacing:3px'>styled</span> and <a href='x' name='n'>link</a>.</p>"
        "<hr width=50%><ol type=i start=3><li>roman<ul type=square><li>square</li></ul></li></ol>"
        "<pre>pre  formatted\n  text</pre><blockquote>quoted</blockquote>"
        "<table border=2 cellspacing=0 cellpadding=3 width=90% bgcolor=#eeeeee>"
        "<tr><th colspan=2>head</th><td rowspan=2 valign=bottom>tall</td></tr>"
        "<tr><td width=40>a</td><td style='background-color:red'>b</td></tr></table>"
        "<p dir=rtl>right to left</p>"));
    const QByteArray bytes = SaveDocumentStream(original);
    QTextDocument loaded;
    LoadDocumentStream(loaded, bytes);
    ExpectSameDocument(original, loaded);
    // HTML import sets many more properties than the editor; the re-save must still reproduce the
    // bytes.
    EXPECT_EQ(SaveDocumentStream(loaded), bytes);
}

TEST(DocumentStream, EmptyDocumentRoundTrips)
{
    QTextDocument original;
    const QByteArray bytes = SaveDocumentStream(original);
    QTextDocument loaded;
    // The load replaces existing content, leaving an empty document.
    loaded.setPlainText(QStringLiteral("replaced"));
    LoadDocumentStream(loaded, bytes);
    ExpectSameDocument(original, loaded);
    EXPECT_TRUE(loaded.isEmpty());
}

TEST(DocumentStream, InsertingPlacesTheContentAtTheCursor)
{
    QTextDocument source;
    BuildRichDocument(source);
    QTextDocument target;
    QTextCursor cursor(&target);
    // Inserted into an empty target, the body must match the source's, and the pictures come along
    // with it.
    InsertDocumentStream(cursor, SaveDocumentStream(source));
    EXPECT_EQ(DescribeBody(target), DescribeBody(source));
    EXPECT_EQ(PictureBytes(target, QStringLiteral("photo 2.jpg")), JpegPicture());
}

TEST(DocumentStream, CopiedSelectionPastesIntoAnotherDocument)
{
    QTextDocument source;
    BuildRichDocument(source);
    QTextCursor all(&source);
    all.select(QTextCursor::Document);
    // The whole document selected and saved, as a copy would be.
    const QByteArray copied = SaveSelectionStream(all);

    QTextDocument target;
    QTextCursor cursor(&target);
    InsertDocumentStream(cursor, copied);
    EXPECT_EQ(DescribeBody(target), DescribeBody(source));
    EXPECT_EQ(PictureBytes(target, QStringLiteral("picture-1.png")), PngPicture());
}

TEST(DocumentStream, PastedPictureNeverReplacesAnotherOfTheSameName)
{
    QTextDocument source;
    // Source and target each hold a picture named "p.png", with different bytes.
    AddPicture(source, QStringLiteral("p.png"), PngPicture());
    QTextImageFormat image;
    image.setName(QStringLiteral("p.png"));
    QTextCursor(&source).insertImage(image);

    QTextDocument target;
    AddPicture(target, QStringLiteral("p.png"), JpegPicture());
    QTextCursor cursor(&target);
    // The cursor ends after the image, so the pasted content follows it in the same paragraph.
    cursor.insertImage(image);
    InsertDocumentStream(cursor, SaveDocumentStream(source));

    // The target's own "p.png" keeps its bytes.
    EXPECT_EQ(PictureBytes(target, QStringLiteral("p.png")), JpegPicture());
    QStringList shown;
    for (auto it = target.begin().begin(); !it.atEnd(); ++it)
        shown.append(it.fragment().charFormat().toImageFormat().name());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("p.png"));
    // The pasted image gets another name, and that name leads to the source's picture bytes.
    EXPECT_NE(shown[1], QStringLiteral("p.png"));
    EXPECT_EQ(PictureBytes(target, shown[1]), PngPicture());
}

TEST(DocumentStream, WriterRefusesWhatTheReaderWouldRefuse)
{
    // Builds a chain of one-cell tables, each in the cell of the one before.
    const auto nestedTables = [](int depth) {
        auto document = std::make_unique<QTextDocument>();
        QTextCursor cursor(document.get());
        for (int level = 0; level < depth; ++level)
            cursor = cursor.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition();
        cursor.insertText(QStringLiteral("deep"));
        return document;
    };
    // At exactly the limit, the document writes and loads back unchanged; one level more makes the
    // writer throw with the reader's message.
    const auto deepest = nestedTables(MaxNesting);
    QTextDocument loaded;
    LoadDocumentStream(loaded, SaveDocumentStream(*deepest));
    ExpectSameDocument(*deepest, loaded);

    try {
        SaveDocumentStream(*nestedTables(MaxNesting + 1));
        ADD_FAILURE() << "a table nested deeper than the limit was written";
    } catch (const EStreamFormatError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("nested more than 8 deep")));
    }
}

// Qt's layout time doubles with each level of nested tables; the editor adds
// no level past the limit, by a new table or by pasting.
TEST(DocumentStream, NoTableIsNestedPastTheLimitByInsertingOrPasting)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    for (int level = 0; level < MaxNesting; ++level) {
        // The cursor ends in the new table's cell, so each call nests one level deeper; the call
        // past the limit returns nullptr.
        QTextTable *table = InsertTable(cursor, 1, 1, TTableLook(), false);
        ASSERT_NE(table, nullptr) << "level " << level + 1;
    }
    EXPECT_EQ(InsertTable(cursor, 1, 1, TTableLook(), false), nullptr);

    // Two nested tables pasted where tables already nest one level short of
    // the limit would go past it; pasted in the page itself they fit.
    QTextDocument two;
    QTextCursor inTwo(&two);
    InsertTable(inTwo, 1, 1, TTableLook(), false);
    InsertTable(inTwo, 1, 1, TTableLook(), false);
    const QByteArray pasted = SaveDocumentStream(two);
    // high starts in the first table and descends to table MaxNesting - 1. With the limit of 8
    // that the messages quote, that is table 7, and the two pasted tables would reach 9.
    QTextCursor high = document.rootFrame()->childFrames().first()->firstCursorPosition();
    for (int level = 1; level < MaxNesting - 1; ++level)
        high = high.currentFrame()->childFrames().first()->firstCursorPosition();
    EXPECT_THROW(InsertDocumentStream(high, pasted), EStreamFormatError);
    QTextCursor top(&document);
    // At the top, the two pasted tables nest only two deep.
    EXPECT_NO_THROW(InsertDocumentStream(top, pasted));
}

TEST(DocumentStream, WriterLeavesOutValuesTheReaderWouldRefuse)
{
    QTextDocument original;
    QTextCharFormat odd;
    // An infinite size, a spacing of 1e300 and a pixel size of 100000 are each left out when
    // written, while italic survives.
    odd.setProperty(QTextFormat::FontPointSize, std::numeric_limits<double>::infinity());
    odd.setProperty(QTextFormat::FontLetterSpacing, 1e300);
    odd.setProperty(QTextFormat::FontPixelSize, 100000);
    odd.setProperty(QTextFormat::UserProperty, QPointF(1, 2)); // a type the stream does not know
    // An object type on plain text is dropped too; it reads back as NoObject.
    odd.setProperty(QTextFormat::ObjectType, QTextFormat::TableCellObject);
    odd.setFontItalic(true);
    QTextCursor(&original).insertText(QStringLiteral("odd"), odd);

    QTextDocument loaded;
    LoadDocumentStream(loaded, SaveDocumentStream(original));
    const QTextCharFormat read = loaded.begin().begin().fragment().charFormat();
    EXPECT_EQ(loaded.toPlainText(), QStringLiteral("odd"));
    EXPECT_TRUE(read.fontItalic());
    EXPECT_FALSE(read.hasProperty(QTextFormat::FontPointSize));
    EXPECT_FALSE(read.hasProperty(QTextFormat::FontLetterSpacing));
    EXPECT_FALSE(read.hasProperty(QTextFormat::FontPixelSize));
    EXPECT_FALSE(read.hasProperty(QTextFormat::UserProperty));
    EXPECT_EQ(read.objectType(), QTextFormat::NoObject);
}

TEST(DocumentStream, ReaderRefusesBadInput)
{
    // depth frame openings (tag 2, format 0), then depth + 1 end tags: one closing each frame and
    // one ending the body.
    const auto nest = [](int depth) {
        return TStreamBuilder().Build({Format(QTextFormat::FrameFormat)},
                                      [depth](TBinaryWriter &out) {
                                          for (int i = 0; i < depth; ++i) {
                                              out.U8(2);
                                              out.U32(0);
                                          }
                                          for (int i = 0; i <= depth; ++i)
                                              out.U8(0);
                                      });
    };
    // A table whose cells are empty bodies after the given spans.
    const auto table = [](quint32 rows, quint32 columns, QList<quint32> spans) {
        // Tag 3 opens a table in format 0, followed by rows, columns and the spans (rows by
        // columns per cell). One empty body follows per span pair, plus the end of the body.
        return TStreamBuilder().Build({Format(QTextFormat::FrameFormat)}, [=](TBinaryWriter &out) {
            out.U8(3);
            out.U32(0);
            out.U32(rows);
            out.U32(columns);
            for (quint32 span : spans)
                out.U32(span);
            for (qsizetype cell = 0; cell <= spans.size() / 2; ++cell)
                out.U8(0);
        });
    };
    QByteArray hugeString = TStreamBuilder().Build(BlockAndChar, [](TBinaryWriter &out) {
        Paragraph(out, QStringLiteral("x"));
        out.U8(0);
    });
    // Four bytes, seven from the end and inside the paragraph's text, are replaced so that the
    // text claims more data than follows; the message need only mention the end.
    hugeString.replace(hugeString.size() - 7, 4, "\xff\xff\xff\x7f");

    const struct
    {
        const char *name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"empty", QByteArray(), "This is not a Folivant topic document."},
        {"other file", "PK\x03\x04 a zip archive", "This is not a Folivant topic document."},
        {"newer version", TStreamBuilder(2).Build({}, [](TBinaryWriter &out) { out.U8(0); }),
         "written by a newer version of Folivant (document format 2"},
        {"version 0", TStreamBuilder(0).Build({}, [](TBinaryWriter &out) { out.U8(0); }),
         "damaged: unknown document format 0"},
        {"signature alone", "FVTDOC\r\n", "damaged: the data ends 2 bytes too early"},
        {"data after the end",
         TStreamBuilder().Build({}, [](TBinaryWriter &out) { out.Raw(QByteArrayView("\0!", 2)); }),
         "unexpected data after the end"},
        {"text longer than the data", hugeString, "ends"},
        {"count larger than the data",
         TStreamBuilder().Build({}, [](TBinaryWriter &) {}).left(25) + "\xff\xff\xff\xff",
         "a count of 4294967295 is larger than the data that follows"},
        {"missing format",
         TStreamBuilder().Build(BlockAndChar,
                                [](TBinaryWriter &out) {
                                    // Format 7 lies past the two formats the stream has.
                                    Paragraph(out, QStringLiteral("x"), 7);
                                    out.U8(0);
                                }),
         "a text format 7 does not exist"},
        {"format of the wrong kind",
         TStreamBuilder().Build(BlockAndChar,
                                [](TBinaryWriter &out) {
                                    // Format 0 is the block format, not a character format.
                                    Paragraph(out, QStringLiteral("x"), 0);
                                    out.U8(0);
                                }),
         "format 0 cannot serve as a text format"},
        {"paragraph separator in text",
         TStreamBuilder().Build(BlockAndChar,
                                [](TBinaryWriter &out) {
                                    // U+2029 is the paragraph separator QTextDocument puts between
                                    // blocks, so a run may not carry it.
                                    Paragraph(out, QStringLiteral("a\u2029b"));
                                    out.U8(0);
                                }),
         "text holds a paragraph or frame separator"},
        {"frame marker in text",
         TStreamBuilder().Build(BlockAndChar,
                                [](TBinaryWriter &out) {
                                    // U+FDD0 is the character QTextDocument uses to mark the start
                                    // of a frame.
                                    Paragraph(out, QString(QChar(0xFDD0)));
                                    out.U8(0);
                                }),
         "text holds a paragraph or frame separator"},
        {"empty text",
         TStreamBuilder().Build(BlockAndChar,
                                [](TBinaryWriter &out) {
                                    // A run with no text is refused.
                                    Paragraph(out, QString());
                                    out.U8(0);
                                }),
         "empty text"},
        {"unknown element", TStreamBuilder().Build({}, [](TBinaryWriter &out) { out.U8(9); }),
         "unknown element 9"},
        {"unknown format type",
         TStreamBuilder().Build({Format(4)}, [](TBinaryWriter &out) { out.U8(0); }),
         "unknown format type 4"},
        {"object index", FormatWith(0, IntValue(1)), "a format is tied to an object"},
        {"number not finite",
         FormatWith(0x1000,
                    [](TBinaryWriter &out) {
                        // Tag 3 followed by a NaN.
                        out.U8(3);
                        out.F64(std::numeric_limits<double>::quiet_NaN());
                    }),
         "a number is not finite"},
        {"unknown value", FormatWith(0x1000, [](TBinaryWriter &out) { out.U8(99); }),
         "unknown value tag 99"},
        {"list inside a list",
         FormatWith(0x1000,
                    [](TBinaryWriter &out) {
                        // A list value (tag 10) of one item, where that item is itself a list of
                        // none.
                        out.U8(10);
                        out.U32(1);
                        out.U8(10);
                        out.U32(0);
                    }),
         "a list inside a list"},
        {"gradient brush",
         FormatWith(0x1000,
                    [](TBinaryWriter &out) {
                        // Brush tag 7 with a gradient style, which Qt numbers 15 as the message
                        // shows.
                        out.U8(7);
                        out.U8(Qt::LinearGradientPattern);
                    }),
         "unknown brush style 15"},
        {"table without rows", table(0, 3, {}), "a table of 0 by 3 cells"},
        {"table too large", table(100000, 100000, {}), "a table of 100000 by 100000 cells"},
        {"table whose cell count overflows", table(4294836227u, 4294967292u, {}),
         "a table of 4294836227 by 4294967292 cells"},
        {"merged cell outside its table", table(2, 2, {1, 3}),
         "cell 0,0 spanning 1 by 3 does not fit its table"},
        {"merged cells overlapping", table(2, 2, {1, 1, 2, 1, 1, 2}),
         "cell 1,0 spanning 1 by 2 does not fit its table"},
        {"nested too deep", nest(MaxNesting + 1), "frames and tables are nested more than 8 deep"},
        {"negative table header rows", FormatWith(QTextFormat::TableHeaderRowCount, IntValue(-1)),
         QStringLiteral("property %1 is out of range").arg(QTextFormat::TableHeaderRowCount)},
    };
    // In "count larger than the data", the first 25 bytes are the signature (8), version (2),
    // empty character format (5), the next two fields (4 and 1) and the frame format (5). The
    // appended all-ones word therefore replaces the format count and reads as 4294967295. In the
    // overflow case, the two sizes multiplied modulo 2 to the 32nd give 524276.
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        ExpectRefused(test.bytes, test.message);
    }

    QTextDocument document;
    // The deepest allowed nesting and a valid merge load. Cell 0,0 spans 1 by 2 over the first
    // row, then come cells 1,0 and 1,1. In the overlapping case above, cell 0,1 spans 2 by 1 over
    // both rows, so cell 1,0 spanning 1 by 2 would cover cell 1,1 a second time.
    EXPECT_NO_THROW(LoadDocumentStream(document, nest(MaxNesting)));
    EXPECT_NO_THROW(LoadDocumentStream(document, table(2, 2, {1, 2, 1, 1, 1, 1})));
}

// Qt takes these properties as one of a few named kinds (an alignment, an
// underline, a list style...) and lays out by them: a number beyond the
// kind's first or last is refused, the first and last themselves load.
TEST(DocumentStream, PropertiesOfANamedKindHoldOneOfIt)
{
    const struct
    {
        int id;
        qint32 first, last;
    } kinds[] = {
        {QTextFormat::LayoutDirection, Qt::LeftToRight, Qt::LayoutDirectionAuto},
        {QTextFormat::FontCapitalization, QFont::MixedCase, QFont::Capitalize},
        {QTextFormat::FontLetterSpacingType, QFont::PercentageSpacing, QFont::AbsoluteSpacing},
        {QTextFormat::FontStyleHint, QFont::Helvetica, QFont::Fantasy},
        {QTextFormat::FontStyleStrategy, 0, 0xffff},
        {QTextFormat::FontHintingPreference, QFont::PreferDefaultHinting, QFont::PreferFullHinting},
        {QTextFormat::TextUnderlineStyle, QTextCharFormat::NoUnderline,
         QTextCharFormat::SpellCheckUnderline},
        {QTextFormat::TextVerticalAlignment, QTextCharFormat::AlignNormal,
         QTextCharFormat::AlignBaseline},
        {QTextFormat::BlockMarker, 0, 2},
        {QTextFormat::ListStyle, QTextListFormat::ListUpperRoman,
         QTextListFormat::ListStyleUndefined},
        {QTextFormat::CssFloat, QTextFrameFormat::InFlow, QTextFrameFormat::FloatRight},
        {QTextFormat::FrameBorderStyle, QTextFrameFormat::BorderStyle_None,
         QTextFrameFormat::BorderStyle_Outset},
        {QTextFormat::TableCellTopBorderStyle, QTextFrameFormat::BorderStyle_None,
         QTextFrameFormat::BorderStyle_Outset},
        {QTextFormat::TableCellRightBorderStyle, QTextFrameFormat::BorderStyle_None,
         QTextFrameFormat::BorderStyle_Outset},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.id);
        const QString refusal = QStringLiteral("property %1 is out of range").arg(kind.id);
        // One below the first and one above the last value of each kind are refused, while both
        // ends themselves load.
        ExpectRefused(FormatWith(kind.id, IntValue(kind.first - 1)), refusal);
        ExpectRefused(FormatWith(kind.id, IntValue(kind.last + 1)), refusal);
        for (const qint32 value : {kind.first, kind.last}) {
            QTextDocument document;
            EXPECT_NO_THROW(LoadDocumentStream(document, FormatWith(kind.id, IntValue(value))));
        }
    }

    // Found by fuzzing the page writer: a character format whose vertical
    // alignment is no alignment.
    ExpectRefused(
        ReadTestFile(QStringLiteral(FOLIVANT_SOURCE_DIR
                                    "/tests/data/regressions/docstream-vertical-alignment.bin")),
        QStringLiteral("property %1 is out of range").arg(QTextFormat::TextVerticalAlignment));
}

TEST(DocumentStream, EveryTruncationIsRefused)
{
    QTextDocument original;
    BuildRichDocument(original);
    const QByteArray bytes = SaveDocumentStream(original);
    // Every prefix, the empty one included, is refused and leaves the document empty.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        QTextDocument document;
        EXPECT_THROW(LoadDocumentStream(document, QByteArrayView(bytes).first(size)),
                     EStreamFormatError)
            << "cut at " << size;
        EXPECT_TRUE(document.isEmpty());
    }
}

TEST(DocumentStream, DamagedBytesLoadOrFailCleanly)
{
    QTextDocument original;
    BuildRichDocument(original);
    const QByteArray bytes = SaveDocumentStream(original);
    // A fixed seed gives the same damage on each run, so a failure repeats.
    QRandomGenerator random(4);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = bytes;
        // One to four changes per round, cycling with the round number. A change may hit the same
        // byte twice or write the value already there, so some rounds leave the stream unchanged.
        for (int flips = 1 + round % 4; flips > 0; --flips)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        QTextDocument document;
        try {
            LoadDocumentStream(document, damaged);
            // What loads must write and read back to itself.
            QTextDocument again;
            // Whatever a damaged stream loads as must save to bytes that reload and re-save
            // identically.
            LoadDocumentStream(again, SaveDocumentStream(document));
            EXPECT_EQ(SaveDocumentStream(again), SaveDocumentStream(document));
            // ... and show in the editor.
            LayOutAndDraw(document);
        } catch (const EStreamFormatError &) {
            // A refused load leaves the document empty.
            EXPECT_TRUE(document.isEmpty());
        }
    }
}

// Streams found by fuzzing that loaded and then crashed Qt's drawing: their
// tables claim a negative number of header rows.
TEST(DocumentStream, TablesWithNegativeHeaderRowsAreRefused)
{
    for (const char *name : {"docstream-table-draw-1.bin", "docstream-table-draw-2.bin"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes =
            ReadTestFile(QStringLiteral(FOLIVANT_SOURCE_DIR "/tests/data/regressions/") + name);
        // An unreadable file would reach ExpectRefused as empty bytes and fail with an unrelated
        // message.
        ASSERT_FALSE(bytes.isEmpty());
        ExpectRefused(
            bytes,
            QStringLiteral("property %1 is out of range").arg(QTextFormat::TableHeaderRowCount));
    }

    // Header rows as the editor makes them stay, and the table draws.
    QTextDocument original;
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    // A header row count of 1 is in range; it loads unchanged and the table draws.
    QTextCursor(&original).insertTable(3, 2, format);
    QTextDocument loaded;
    LoadDocumentStream(loaded, SaveDocumentStream(original));
    ExpectSameDocument(original, loaded);
    LayOutAndDraw(loaded);
}

TEST(DocumentStream, FailedLoadEmptiesTheDocument)
{
    QTextDocument document;
    BuildRichDocument(document);
    // The signature followed by one byte, short of the two-byte version, loaded over a document
    // that had content.
    EXPECT_THROW(LoadDocumentStream(document, QByteArrayView("FVTDOC\r\n\x01")),
                 EStreamFormatError);
    EXPECT_TRUE(document.isEmpty());
}

TEST(DocumentStream, ApplyingTextStyle0RewritesOnlyDocumentsThatDiffer)
{
    QTextDocument rich;
    BuildRichDocument(rich);
    const QByteArray richBytes = SaveDocumentStream(rich);
    TFVTFont wanted;
    wanted.SetName(QStringLiteral("Courier New"));
    wanted.SetSize(12);
    wanted.SetStyle(TFVTFont::fsBold);
    wanted.SetColor(RGBToColor(0, 0, 128));
    wanted.SetCharset(204);
    QTextDocument styled;
    SetTextStyle0(styled, wanted);
    QTextCursor(&styled).insertText(QStringLiteral("already styled"));

    const struct
    {
        const char *name;
        QByteArray content;
        bool rewritten;
    } cases[] = {
        {"a rich document in another style", richBytes, true},
        {"an empty topic", QByteArray(), true},
        {"a document with the style already", SaveDocumentStream(styled), false},
        {"bytes that are no document", QByteArray("FVTDOC\r\n\x01"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray content = c.content;
        // Returns whether the content was rewritten; bytes that do not load give false instead of
        // an exception.
        EXPECT_EQ(ApplyTextStyle0(content, wanted), c.rewritten);
        if (!c.rewritten) {
            // Content that is not rewritten keeps its bytes.
            EXPECT_EQ(content, c.content);
            continue;
        }
        QTextDocument after;
        LoadDocumentStream(after, content);
        EXPECT_EQ(TextStyle0(after), wanted);
        QTextDocument before;
        // The loader refuses empty bytes, so an empty topic is compared with an empty document.
        if (!c.content.isEmpty())
            LoadDocumentStream(before, c.content);
        EXPECT_EQ(DescribeBody(after), DescribeBody(before)) << "the text changed with its style";
    }
}

// The keyword tree, its stream format (byte for byte) and the keyword index.
#include "model/u_keyword.h"
#include "model/u_keywordstream.h"
#include "util/u_enhstream.h"
#include "util/u_utils.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

QByteArray Hex(const char *text)
{
    // fromHex skips characters that are not hex digits, so the spaces in the annotated strings are
    // ignored.
    return QByteArray::fromHex(QByteArray(text));
}

// Rows as nested text: keyword[topics]{children}, to compare whole trees.
QString Describe(const TKeywordRow &row)
{
    // For example, SmallTree gives "Project's Keywords[]+{Ab[X]}": the root is expanded and "Ab"
    // is not.
    QString text = row.Text() + QLatin1Char('[') + row.Data().Topics.join(QLatin1Char(',')) +
                   QLatin1Char(']') + (row.Expanded() ? QStringLiteral("+") : QString());
    if (row.ChildCount() > 0) {
        text += QLatin1Char('{');
        for (int i = 0; i < row.ChildCount(); ++i)
            text += (i ? QStringLiteral(" ") : QString()) + Describe(*row.Child(i));
        text += QLatin1Char('}');
    }
    return text;
}

QString Describe(const TKeywordTree &tree)
{
    QStringList rows;
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        rows << Describe(*tree.TopLevel(i));
    // Top-level rows are joined with '|', so a second top-level row would show in the text.
    return rows.join(QLatin1Char('|'));
}

// Root, then "Ab" pointing to topic "X".
const char *const SmallStream =
    "4520 5600 5400 0200 2000 4620"            // signature
    "01000000"                                 // one top-level row
    "01000000 83000000"                        // root node chunk, 131 bytes
    "02000000 4f000000"                        //   base chunk, 79 bytes
    "01000000 12000000 6100 00 00 00 00000000" // 1 child, height 18, initialised|expanded|children
    "01000000 36000000"                        //   child node chunk, 54 bytes
    "02000000 11000000"                        //     base chunk, 17 bytes
    "00000000 12000000 0100 00 00 00 00000000" //     no children, initialised
    "04000000 09000000 06024162 01 060158 00"  //     user chunk: "Ab", ("X")
    "03000000 04000000 41006200"               //     caption "Ab"
    "03000000 24000000"                        //   root caption, 36 bytes
    "5000 7200 6f00 6a00 6500 6300 7400 2700 7300"  // "Project's"
    "2000 4b00 6500 7900 7700 6f00 7200 6400 7300"; // " Keywords"

// Builds the tree that SmallStream encodes and returns it so callers can use it inline.
TKeywordTree &SmallTree(TKeywordTree &tree)
{
    tree.AppendRow(tree.Root(), {"Ab", {"X"}});
    return tree;
}

} // namespace

TEST(KeywordTree, NewTreeIsTheExpandedRootAlone)
{
    TKeywordTree tree;
    ASSERT_EQ(tree.TopLevelCount(), 1);
    EXPECT_EQ(tree.Root()->Text(), "Project's Keywords");
    EXPECT_TRUE(tree.Root()->Expanded());
    EXPECT_EQ(tree.Root()->Parent(), nullptr);
    TKeywordRow *child = tree.AppendRow(tree.Root(), {"Ab", {}});
    TKeywordRow *grandChild = tree.AppendRow(child, {"Cd", {}});
    EXPECT_EQ(grandChild->Parent(), child);
    EXPECT_EQ(grandChild->Level(), 2);
    // Inserting at 0 returns the new row at index 0 and shifts child to index 1.
    EXPECT_EQ(tree.InsertRow(tree.Root(), 0, {"Aa", {}})->Index(), 0);
    EXPECT_EQ(child->Index(), 1);
    // Removing child takes its "Cd" child with it, leaving only "Aa" under the root.
    tree.RemoveRow(child);
    EXPECT_EQ(Describe(tree), "Project's Keywords[]+{Aa[]}");
}

TEST(KeywordStream, WritesTheDocumentedBytes)
{
    TKeywordTree tree;
    // Both sides are compared as hex text, so a mismatch prints readable bytes.
    EXPECT_EQ(WriteKeywordStream(SmallTree(tree)).toHex(), Hex(SmallStream).toHex());
}

TEST(KeywordStream, RoundTripsNestingTopicsAndNonAsciiKeywords)
{
    TKeywordTree tree;
    // Covers a row with several topics, an expanded row, non-ASCII keywords, a row without topics
    // that still has a child, and 300-character texts longer than the 255 that the shortest string
    // form holds.
    TKeywordRow *tools = tree.AppendRow(tree.Root(), {"Tools", {"{A}", "{B}"}});
    tree.SetExpanded(tools, true);
    tree.AppendRow(tools, {"Grüße", {"{C}"}});
    TKeywordRow *empty = tree.AppendRow(tools, {"Unlinked", {}});
    tree.AppendRow(empty, {QString(300, 'k'), {QString(300, 't')}});
    tree.AppendRow(tree.Root(), {"日本語", {}});

    const QByteArray stream = WriteKeywordStream(tree);
    TKeywordTree read;
    ReadKeywordStream(stream, read);
    EXPECT_EQ(Describe(read), Describe(tree));
    // Writing the tree that was read must give the same bytes, not just the same shape.
    EXPECT_EQ(WriteKeywordStream(read), stream);
}

TEST(KeywordStream, SkipsUnknownChunksAndExtraBaseBytes)
{
    // The keyword row with an unknown chunk before its user chunk, two extra
    // bytes at the end of its base chunk and an unknown chunk after its caption.
    const QByteArray stream = Hex("4520 5600 5400 0200 2000 4620 01000000"
                                  "01000000 77000000"
                                  "02000000 67000000"
                                  "01000000 12000000 6100 00 00 00 00000000"
                                  "01000000 4e000000"
                                  "02000000 13000000"
                                  "00000000 12000000 0100 00 00 00 00000000 abcd"
                                  "63000000 02000000 ffff"
                                  "04000000 09000000 06024162 01 060158 00"
                                  "03000000 04000000 41006200"
                                  "07000000 04000000 00000000"
                                  "05000000 00000000"); // an empty unknown chunk ends the root
    TKeywordTree read;
    // The reader has to step over the unknown chunks and extra bytes by their sizes and still
    // produce the SmallStream tree.
    ReadKeywordStream(stream, read);
    TKeywordTree expected;
    EXPECT_EQ(Describe(read), Describe(SmallTree(expected)));
}

TEST(EnhStream, WritesThreeStringForms)
{
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"", Hex("0600")},
        {"Ab", Hex("06024162")},
        {QString(255, 'a'), Hex("06ff") + QByteArray(255, 'a')},
        {QString(256, 'a'), Hex("0c00010000") + QByteArray(256, 'a')},
        {"é", Hex("1402000000c3a9")},
    };
    for (const auto &c : cases) {
        QByteArray out;
        // The writer appends to out, which starts empty, so out holds exactly the one string.
        TEnhWriter(out).WriteString(c.text);
        EXPECT_EQ(out.toHex(), c.bytes.toHex()) << c.text.left(10).toStdString();
    }
}

TEST(EnhStream, ReadsFourStringForms)
{
    const struct
    {
        const char *bytes;
        QString text;
    } cases[] = {
        {"06024162", "Ab"},
        {"06016e", "n"},
        {"0601e9", "é"}, // 8-bit text in the Windows code page
        {"0c0200000041ff", "Aÿ"},
        {"1402000000c3a9", "é"},
        {"1202000000e9003042", "é\u4230"},
        {"1200000000", ""},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = Hex(c.bytes); // the reader only views its data
        // bytes has to outlive the reader, since a temporary would be gone before ReadString reads
        // it.
        TEnhReader reader(bytes);
        EXPECT_EQ(reader.ReadString(), c.text) << c.bytes;
    }
}

TEST(KeywordStream, RefusesDamagedStreamsAndKeepsTheTree)
{
    const QByteArray valid = Hex(SmallStream);
    const struct
    {
        const char *name;
        QByteArray stream;
    } cases[] = {
        {"empty", {}},
        {"other signature", Hex("4520 5600 5400 0100 2000 4620 00000000")},
        {"no row count", valid.left(14)},
        {"missing row", valid.left(16)},
        {"huge row count", valid.left(12) + Hex("ffffffff") + valid.mid(16)},
        {"negative chunk size", valid.left(20) + Hex("ffffffff") + valid.mid(24)},
        {"chunk size past the end", valid.left(20) + Hex("ffffff7f") + valid.mid(24)},
        {"row chunk of other type", valid.left(16) + Hex("02000000") + valid.mid(20)},
        {"short base chunk", valid.left(28) + Hex("10000000") + valid.mid(32)},
        {"huge child count", valid.left(32) + Hex("ffffffff") + valid.mid(36)},
        {"unknown value type", Hex(SmallStream).replace(Hex("06024162"), Hex("07024162"))},
        {"string longer than its chunk",
         Hex(SmallStream).replace(Hex("06024162"), Hex("06ff4162"))},
        {"huge long string",
         Hex(SmallStream)
             .replace(Hex("04000000 09000000 06024162"), Hex("04000000 09000000 0cffffff7f"))},
        {"negative UTF-16 length",
         Hex(SmallStream)
             .replace(Hex("04000000 09000000 06024162"), Hex("04000000 09000000 12ffffffff"))},
        {"unclosed topic list",
         Hex(SmallStream).replace(Hex("01 060158 00 03000000"), Hex("01 060158 06 03000000"))},
    };
    for (const auto &c : cases) {
        TKeywordTree tree;
        // A row added beforehand lets the test show that a refused read leaves the tree as it was.
        tree.AppendRow(tree.Root(), {"Kept", {}});
        const QString before = Describe(tree);
        EXPECT_THROW(ReadKeywordStream(c.stream, tree), EStreamFormatError) << c.name;
        EXPECT_EQ(Describe(tree), before) << c.name;
    }
    // Every proper prefix of the valid stream, the empty one included, must throw; none may read
    // as a smaller tree.
    for (qsizetype length = 0; length < valid.size(); ++length) {
        TKeywordTree tree;
        EXPECT_THROW(ReadKeywordStream(valid.left(length), tree), EStreamFormatError) << length;
    }
}

TEST(KeywordStream, RefusesAbsurdNesting)
{
    // Each row holds the next one, deeper than any keyword tree.
    const int depth = 600;
    QByteArray rows;
    for (int i = 0; i < depth; ++i) {
        // Each base gives a child count of 1 and holds the previous row as its child; the chunk
        // sizes are then written little-endian at offset 4 of each header.
        QByteArray base = Hex("01000000 12000000 0100 00 00 00 00000000") + rows;
        QByteArray baseChunk = Hex("02000000 00000000") + base;
        qToLittleEndian<qint32>(qint32(base.size()), baseChunk.data() + 4);
        rows = Hex("01000000 00000000") + baseChunk;
        qToLittleEndian<qint32>(qint32(baseChunk.size()), rows.data() + 4);
    }
    TKeywordTree tree;
    // The reader must throw on this depth rather than build 600 nested rows.
    EXPECT_THROW(ReadKeywordStream(Hex("4520 5600 5400 0200 2000 4620 01000000") + rows, tree),
                 EStreamFormatError);
}

TEST(KeywordIndex, StoresBindsAndTravelsThroughXml)
{
    TKeywordIndex index;
    EXPECT_TRUE(index.StreamTreeText().isEmpty());
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("RootElement");
    // SaveToXML returns a null node when there is nothing to write.
    EXPECT_FALSE(index.SaveToXML(doc, root, TPropFormat::Attr)) << "an empty index writes nothing";

    TKeywordTree tree;
    // Stores the tree with only its root: HasKeywords is false, yet SaveToXML still writes the
    // element.
    index.StoreTree(&tree);
    EXPECT_FALSE(index.HasKeywords());
    EXPECT_TRUE(index.SaveToXML(doc, root, TPropFormat::Attr)) << "the root alone is written";
    // Cleared so that FindChildElement later sees only the element written next.
    root.remove_children();

    tree.AppendRow(tree.Root(), {"Ab", {"X"}});
    EXPECT_TRUE(index.HasKeywords());
    // Without an argument, StoreTree writes the tree given earlier again, which now includes "Ab"
    // and so matches SmallStream.
    index.StoreTree();
    EXPECT_EQ(index.Stream(), Hex(SmallStream));
    const pugi::xml_node element = index.SaveToXML(doc, root, TPropFormat::Attr);
    ASSERT_TRUE(element);
    EXPECT_STREQ(element.name(), "TKeywordIndex");

    TKeywordIndex loaded;
    loaded.LoadFromXML(doc, FindChildElement(root, "TKeywordIndex"));
    EXPECT_EQ(loaded.Stream(), index.Stream());
    TKeywordTree bound;
    // Bind reads the stored stream into the given tree and keeps it as KeywordTree().
    loaded.Bind(&bound);
    EXPECT_EQ(Describe(bound), Describe(tree));
    EXPECT_EQ(loaded.KeywordTree(), &bound);
}

TEST(KeywordIndex, BindLeavesTheTreeAloneForEmptyOrDamagedStreams)
{
    TKeywordTree tree;
    tree.AppendRow(tree.Root(), {"Kept", {}});
    const QString before = Describe(tree);

    TKeywordIndex empty;
    // An index with no stream leaves the tree untouched.
    empty.Bind(&tree);
    EXPECT_EQ(Describe(tree), before);

    TKeywordIndex damaged;
    // The first 40 bytes end eight bytes into the root's base chunk.
    damaged.SetStreamTreeText(StreamToBase64(Hex(SmallStream).left(40)));
    EXPECT_THROW(damaged.CheckStream(), EStreamFormatError);
    // Bind throws for the damaged stream as CheckStream does, and the tree is unchanged
    // afterwards.
    EXPECT_THROW(damaged.Bind(&tree), EStreamFormatError);
    EXPECT_EQ(Describe(tree), before);
}

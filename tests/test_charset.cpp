// The character-set table and the conversion of text to code pages.
#include "util/u_charset.h"
#include "util/u_codepage.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

TEST(Charset, Lookups)
{
    // Charset numbers with no entry map to code page 20127 with an empty HTML name. This covers
    // negatives, 256 + 204 and the noted ones. So the lookup does not reduce a value to a byte:
    // 460 is not read as 204.
    const struct
    {
        int charset;
        qint32 codePage;
        const char *htmlName;
    } cases[] = {
        {0, 20127, ""},
        {1, 20127, ""}, // the default character set
        {2, 20127, ""}, // symbol
        {77, 20127, ""},
        {130, 20127, ""},
        {163, 20127, ""},
        {255, 20127, ""}, // OEM
        {-1, 20127, ""},
        {256 + 204, 20127, ""},
        {162, 28593, "iso-8859-3"},
        {222, 874, "iso-8859-11"},
        {128, 50220, "iso-2022-jp"},
        {134, 936, "gb2312"},
        {136, 950, "big5"},
        {129, 949, "iso-2022-kr"},
        {238, 28592, "iso-8859-2"},
        {204, 20878, "koi8-r"},
        {161, 28597, "iso-8859-7"},
        {177, 1255, "windows-1255"},
        {178, 28596, "iso-8859-6"},
        {186, 28594, "iso-8859-4"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CharsetCodePage(c.charset), c.codePage) << c.charset;
        EXPECT_EQ(CharsetHTMLName(c.charset), QString::fromLatin1(c.htmlName)) << c.charset;
    }
    // CharsetRecord returns the whole row. A known charset keeps its own number, while an unknown
    // one such as 99 gets the US ASCII row, whose Charset is 0 rather than 99.
    EXPECT_EQ(CharsetRecord(204).DisplayName, QStringLiteral("Russian (KOI8-R)"));
    EXPECT_EQ(CharsetRecord(204).Charset, 204);
    EXPECT_EQ(CharsetRecord(99).DisplayName, QStringLiteral("US ASCII"));
    EXPECT_EQ(CharsetRecord(99).Charset, 0);
}

// Records a test failure when the encoding is unknown or any byte sequence is invalid. A test that
// compares the decoded text therefore also proves the bytes are well-formed in that encoding.
QString Decode(const QByteArray &bytes, const char *encoding)
{
    QStringDecoder decoder(encoding);
    EXPECT_TRUE(decoder.isValid()) << encoding;
    const QString text = decoder.decode(bytes);
    EXPECT_FALSE(decoder.hasError()) << encoding;
    return text;
}

// Tibetan KA and an emoji are in none of the code pages of the table.
const QString Foreign = QStringLiteral("\u0F40 \U0001F600");

TEST(Charset, EncodesEveryCodePageOfTheTable)
{
    const struct
    {
        int codePage;
        const char *decoder;
        const char *sample;
    } cases[] = {
        {20127, "US-ASCII", "plain text"},
        {28593, "ISO-8859-3", "\u0109e\u0125o \u011d\u0135"},
        {874, "windows-874", "\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22"},
        {50220, "ISO-2022-JP", "\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8"},
        {936, "GBK", "\u7b80\u4f53\u4e2d\u6587"},
        {950, "Big5", "\u7e41\u9ad4\u4e2d\u6587"},
        {949, "windows-949", "\ud55c\uad6d\uc5b4"},
        {28592, "ISO-8859-2", "\u0141\u00f3d\u017a"},
        {20878, "KOI8-R", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
        {28597, "ISO-8859-7", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
        {1255, "windows-1255", "\u05e2\u05d1\u05e8\u05d9\u05ea"},
        {28596, "ISO-8859-6", "\u0639\u0631\u0628\u064a"},
        {28594, "ISO-8859-4", "\u0100\u0112\u012a\u016a \u013c\u0146"},
        {1252, "windows-1252", "Gr\u00fc\u00dfe \u20ac"},
    };
    for (const auto &c : cases) {
        const QString sample = QString::fromUtf8(c.sample);
        // The sample appears again after the foreign text, so an encoder must return to the
        // sample's script after a reference. The literal " ? <" shows that a real question mark
        // and markup pass through untouched.
        const QString text = sample + QLatin1Char(' ') + Foreign + QStringLiteral(" ? <") + sample;
        EXPECT_EQ(
            Decode(EncodeForCodePage(text, c.codePage, TUnencodable::DecimalReference), c.decoder),
            sample + QStringLiteral(" &#3904; &#128512; ? <") + sample)
            << c.codePage;
        EXPECT_EQ(
            Decode(EncodeForCodePage(text, c.codePage, TUnencodable::ScriptEscape), c.decoder),
            sample + QStringLiteral(" \\u0F40 \\uD83D\\uDE00 ? <") + sample)
            << c.codePage;
    }
}

// Each reference sits between a shift back to ASCII and a shift into the double-byte set again,
// since reference bytes written while still shifted would be read as double-byte characters.
TEST(Charset, StatefulEncodingReturnsToAsciiBeforeAReference)
{
    // ISO-2022-JP: ESC $ B switches to JIS X 0208, ESC ( B back to ASCII.
    const QByteArray bytes = EncodeForCodePage(QStringLiteral("\u65e5\u0F40\u672c\u0F40"), 50220,
                                               TUnencodable::DecimalReference);
    EXPECT_EQ(bytes, QByteArray("\x1b$BF|\x1b(B&#3904;\x1b$BK\\\x1b(B&#3904;"));

    // ISO-2022-KR: a header designates KS X 1001, SO shifts to it, SI back to ASCII.
    EXPECT_EQ(
        EncodeForCodePage(QStringLiteral("\ud55c\u0F40\uad6d"), 50225, TUnencodable::ScriptEscape),
        QByteArray("\x1b$)C\x0eGQ\x0f\\u0F40\x0e"
                   "19\x0f"));
}

// Any unrecognised code page is encoded as the ANSI code page. That includes 0, 1, -1 and 20877,
// next to KOI8-R's 20878. The setting is process-wide, so the test checks it starts at 1252 and
// sets it back at the end for later tests.
TEST(Charset, UnknownCodePagesFallBackToTheAnsiCodePage)
{
    const QString text = QStringLiteral("Gr\u00fc\u00dfe \u03a9");
    ASSERT_EQ(AnsiCodePage(), 1252);
    const QByteArray ansi = EncodeForCodePage(text, 1252, TUnencodable::DecimalReference);
    EXPECT_EQ(ansi, QByteArray("Gr\xfc\xdf"
                               "e &#937;"));
    for (const int codePage : {0, 1, -1, 12345, 20877})
        EXPECT_EQ(EncodeForCodePage(text, codePage, TUnencodable::DecimalReference), ansi)
            << codePage;

    // With ANSI set to 28597 the German letters have no byte and become references, while the
    // Greek omega encodes to a single byte.
    SetAnsiCodePage(28597);
    EXPECT_EQ(EncodeForCodePage(text, 12345, TUnencodable::DecimalReference),
              QByteArray("Gr&#252;&#223;e \xd9"));
    SetAnsiCodePage(99999); // a setting naming nothing known: windows-1252
    EXPECT_EQ(EncodeForCodePage(text, 12345, TUnencodable::DecimalReference), ansi);
    SetAnsiCodePage(1252);
}

TEST(Charset, BrokenTextStillConverts)
{
    // A lone surrogate (from a damaged file) becomes a reference like any other foreign character.
    const QString broken = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const QByteArray bytes = EncodeForCodePage(broken, 50220, TUnencodable::DecimalReference);
    // Only the ends are checked, so the test holds whatever number the encoder gives the lone
    // surrogate.
    EXPECT_TRUE(bytes.startsWith("a&#")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith(";b")) << bytes.constData();
}

TEST(Charset, EmptyAndAsciiText)
{
    // Empty text gives no bytes at all, even for a stateful code page.
    EXPECT_TRUE(EncodeForCodePage(QString(), 50220, TUnencodable::ScriptEscape).isEmpty());
    // Only the last five bytes are compared because the ISO-2022-KR header comes first. ASCII
    // text, including & and CR LF, passes through unescaped.
    EXPECT_EQ(
        EncodeForCodePage(QStringLiteral("a&b\r\n"), 50225, TUnencodable::ScriptEscape).right(5),
        QByteArray("a&b\r\n"));
}

} // namespace

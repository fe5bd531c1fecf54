// Base64 with the MIME line layout and the tolerant decoder.
#include "util/u_base64.h"
#include "util/u_utils.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Bytes 0, 1, 2, ... wrapping at 256, so every byte value occurs in long inputs.
QByteArray CountingBytes(qsizetype size)
{
    // Byte i is i*7+3 truncated to 8 bits; 7 shares no factor with 256, so any 256 consecutive
    // bytes hold every value once (0 gives 3, 36 gives 255, 37 gives 6).
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

// One leftover byte pads with "==", two with "=", three need no padding.
TEST(Base64, KnownGroupsAndPadding)
{
    const struct
    {
        const char *bytes;
        const char *text;
    } cases[] = {
        {"", ""},
        {"M", "TQ=="},
        {"Ma", "TWE="},
        {"Man", "TWFu"},
        {"\xff\xfe\xfd", "//79"},
        {"hello world", "aGVsbG8gd29ybGQ="},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncodeBase64(QByteArray(c.bytes)), QString::fromLatin1(c.text)) << c.bytes;
        EXPECT_EQ(DecodeBase64(QString::fromLatin1(c.text)), QByteArray(c.bytes)) << c.text;
    }
}

TEST(Base64, LineLayoutForEverySize)
{
    // A 76-character line holds 57 bytes, and 2736 = 48 × 57 fills 48 lines; the sizes sit on each
    // side of those bounds.
    for (const qsizetype n :
         {1, 2, 3, 4, 56, 57, 58, 113, 114, 115, 2735, 2736, 2737, 2793, 5472, 5473, 10000}) {
        const QByteArray bytes = CountingBytes(n);
        const QString text = EncodeBase64(bytes);
        const bool wholeBlocks = n % 2736 == 0;
        // Base64 length plus two per inner line break, plus a final CRLF on whole blocks: 58 gives
        // 80 + 2 = 82, and 2736 gives 3648 + 94 + 2 = 3744 = 48 × 78.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4 + (n - 1) / 57 * 2 + (wholeBlocks ? 2 : 0)) << n;
        EXPECT_EQ(text.endsWith(QLatin1String("\r\n")), wholeBlocks) << n;

        // Every line but the last holds exactly 76 characters; the characters
        // themselves are the plain encoding of the whole input.
        QStringList lines = text.split(QLatin1String("\r\n"));
        if (wholeBlocks) {
            // The final CRLF leaves an empty last piece after the split.
            EXPECT_TRUE(lines.takeLast().isEmpty());
        }
        ASSERT_EQ(lines.size(), (n + 56) / 57) << n;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].size(), 76) << n << " line " << i;
        EXPECT_FALSE(text.contains(QLatin1Char('\r') + QString(QLatin1Char('\r'))));
        // Joined without breaks, the lines must equal Qt's own unwrapped encoding.
        EXPECT_EQ(lines.join(QString()).toLatin1(), bytes.toBase64()) << n;

        EXPECT_EQ(DecodeBase64(text), bytes) << n;
    }
}

TEST(Base64, EdgeSizes)
{
    const QString line57 = EncodeBase64(CountingBytes(57));
    EXPECT_EQ(line57.size(), 76);
    EXPECT_FALSE(line57.contains(QLatin1Char('\n')));

    // One byte past a full line starts a second line of 4 characters, whose "==" shows a single
    // leftover byte.
    const QString line58 = EncodeBase64(CountingBytes(58));
    EXPECT_EQ(line58.size(), 76 + 2 + 4);
    EXPECT_EQ(line58.mid(76, 2), QLatin1String("\r\n"));
    EXPECT_TRUE(line58.endsWith(QLatin1String("==")));

    const QString block = EncodeBase64(CountingBytes(2736));
    EXPECT_EQ(block.count(QLatin1String("\r\n")), 48);
    EXPECT_EQ(block.size(), 48 * 78);
}

// The decoder skips blanks, line breaks, '=' anywhere and characters outside the alphabet,
// including non-Latin-1 ones, and needs no padding.
TEST(Base64, TolerantDecoding)
{
    const QByteArray bytes("any carnal pleasure.");
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"clean", QStringLiteral("YW55IGNhcm5hbCBwbGVhc3VyZS4=")},
        {"missing padding", QStringLiteral("YW55IGNhcm5hbCBwbGVhc3VyZS4")},
        {"line breaks", QStringLiteral("YW55IGNh\r\ncm5hbCBw\nbGVhc3Vy\rZS4=\r\n")},
        {"blanks and tabs", QStringLiteral("  YW55 IGNh\tcm5h bCBwbGVhc3VyZS4 = ")},
        {"padding inside", QStringLiteral("YW55=IGNhcm5hbCBwbGVhc3VyZS4==")},
        {"foreign characters", QStringLiteral("YW55*IGNh\u00e9cm5hbC\u20acBwbGVhc3VyZS4!")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeBase64(c.text), bytes) << c.name;
}

TEST(Base64, LeftoverCharacters)
{
    // Three leftovers give two bytes, two give one, a single one gives nothing.
    EXPECT_EQ(DecodeBase64(QStringLiteral("TWFuTWE")), QByteArray("ManMa"));
    EXPECT_EQ(DecodeBase64(QStringLiteral("TWFuTQ")), QByteArray("ManM"));
    EXPECT_EQ(DecodeBase64(QStringLiteral("TWFuT")), QByteArray("Man"));
    EXPECT_EQ(DecodeBase64(QStringLiteral("T")), QByteArray());
    // Only padding, breaks and blanks: no alphabet characters, so no bytes.
    EXPECT_EQ(DecodeBase64(QStringLiteral("==\r\n= !")), QByteArray());
    EXPECT_EQ(DecodeBase64(QString()), QByteArray());
}

TEST(Base64, StreamViews)
{
    const QByteArray bytes = CountingBytes(300);
    const QString text = StreamToBase64(bytes);
    EXPECT_EQ(text, EncodeBase64(bytes));
    EXPECT_TRUE(StreamToBase64(QByteArray()).isEmpty());

    QByteArray stream("old content that must go");
    // The stream's old content is replaced, not appended to, and empty text clears it.
    Base64ToStream(text, stream);
    EXPECT_EQ(stream, bytes);
    Base64ToStream(QString(), stream);
    EXPECT_TRUE(stream.isEmpty());
}

} // namespace

/*
 * Encodes bytes as base64 text in lines of 76 characters and decodes such text leniently. The
 * encoder walks the input in 57-byte lines and 3-byte groups and pads the last group with "=". The
 * decoder maps each character through a 128-entry table built once, skipping anything outside the
 * alphabet, and turns every four characters into three bytes.
 */
#include "util/u_base64.h"

#include <array>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// 57 bytes are 19 three-byte groups, giving 76 characters a line.
constexpr qsizetype LineBytes = 57;
// 57 × 48 = 2,736 bytes, the input length whose multiples end with an extra line break.
constexpr qsizetype BlockBytes = LineBytes * 48;
constexpr int NotInAlphabet = -1;

// The value of each character of the alphabet, NotInAlphabet for all others.
const std::array<int, 128> &DecodeTable()
{
    // Built on first use only; C++ static initialisation runs it once.
    static const std::array<int, 128> table = [] {
        std::array<int, 128> values;
        values.fill(NotInAlphabet);
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(Alphabet[i])] = i;
        return values;
    }();
    return table;
}

} // namespace

QString EncodeBase64(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return {};

    QString text;
    // Four characters per started group, CR LF between lines, plus 2 for a final break. Example: n
    // = 58 gives 20 × 4 + 1 × 2 + 2 = 84.
    text.reserve((n + 2) / 3 * 4 + (n - 1) / LineBytes * 2 + 2);
    const auto byteAt = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };

    for (qsizetype lineStart = 0; lineStart < n; lineStart += LineBytes) {
        if (lineStart > 0)
            text += QLatin1String("\r\n");
        const qsizetype lineEnd = qMin(lineStart + LineBytes, n);
        for (qsizetype i = lineStart; i < lineEnd; i += 3) {
            // Bytes left in this line, so only a line's last group can be short. One byte left
            // gives two characters and "==", two bytes give three characters and "=".
            const qsizetype left = lineEnd - i;
            const quint32 group = (byteAt(i) << 16) | (left > 1 ? byteAt(i + 1) << 8 : 0) |
                                  (left > 2 ? byteAt(i + 2) : 0);
            text += QLatin1Char(Alphabet[(group >> 18) & 63]);
            text += QLatin1Char(Alphabet[(group >> 12) & 63]);
            text += left > 1 ? QLatin1Char(Alphabet[(group >> 6) & 63]) : QLatin1Char('=');
            text += left > 2 ? QLatin1Char(Alphabet[group & 63]) : QLatin1Char('=');
        }
    }
    // For example, n = 2,736 or 5,472 ends with CR LF; n = 0 has already returned empty.
    if (n % BlockBytes == 0)
        text += QLatin1String("\r\n");
    return text;
}

QByteArray DecodeBase64(const QString &text)
{
    const auto &table = DecodeTable();
    QByteArray bytes;
    bytes.reserve(text.size() * 3 / 4);

    quint32 group = 0;
    int count = 0;
    for (const QChar c : text) {
        // Characters at or above 128 lie outside the table and are skipped like any other
        // non-alphabet character.
        const int value = c.unicode() < 128 ? table[c.unicode()] : NotInAlphabet;
        if (value == NotInAlphabet)
            continue;
        // Four characters are 24 bits, which make three bytes.
        group = (group << 6) | quint32(value);
        if (++count == 4) {
            bytes += char(group >> 16);
            bytes += char(group >> 8);
            bytes += char(group);
            group = 0;
            count = 0;
        }
    }
    // Three leftover characters carry 18 bits (two bytes), two carry 12 bits
    // (one byte); a single one carries less than a byte.
    if (count == 3) {
        // With three characters the group holds 18 bits: shifting by 10 and by 2 gives the top two
        // bytes. With two characters, 12 bits shifted by 4 give one byte.
        bytes += char(group >> 10);
        bytes += char(group >> 2);
    } else if (count == 2) {
        bytes += char(group >> 4);
    }
    return bytes;
}

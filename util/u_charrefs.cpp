/*
 * Turns UTF-16 text into ASCII bytes. Printable ASCII is copied over in runs. Every other unit is
 * decoded to a code point, joining surrogate pairs; it is then dropped, kept as a tab or line
 * break, or written as a decimal character reference.
 */
#include "util/u_charrefs.h"

namespace {

bool IsDropped(char32_t c)
{
    // C0 controls go except tab, LF and CR; DEL and the C1 range 0x7F–0x9F go too, as do
    // U+FDD0–U+FDEF and every code point whose low 16 bits are FFFE or FFFF.
    if (c < 0x20)
        return c != '\t' && c != '\n' && c != '\r';
    if (c >= 0x7F && c <= 0x9F)
        return true;
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

} // namespace

QByteArray ToAsciiCharRefBytes(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    // Printable ASCII, nearly all of a page, goes over in runs.
    qsizetype run = 0;
    // Copies the pending printable run, from run up to End, to the end of out in one resize.
    const auto flush = [&](qsizetype end) {
        const qsizetype at = out.size();
        out.resize(at + end - run);
        char *to = out.data() + at;
        for (qsizetype k = run; k < end; ++k)
            *to++ = char(text[k].unicode());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x20 && unit < 0x7F)
            continue;
        flush(i);
        char32_t code = unit;
        // A valid pair is combined and i moves past the low surrogate; a lone surrogate of either
        // kind becomes U+FFFD.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(unit, text[++i].unicode());
        else if (QChar::isSurrogate(unit))
            code = QChar::ReplacementCharacter;
        // The next run starts after the unit or pair just handled.
        run = i + 1;
        if (IsDropped(code))
            continue;
        // Below 0x80 only tab, LF and CR reach here. Example: "é" (U+00E9) becomes "&#233;".
        if (code < 0x80) {
            out += char(code);
        } else {
            out += "&#";
            out += QByteArray::number(quint32(code));
            out += ';';
        }
    }
    flush(text.size());
    return out;
}

QString ToAsciiCharRefs(const QString &text)
{
    // The bytes are pure ASCII, so reading them as Latin-1 gives the same characters.
    return QString::fromLatin1(ToAsciiCharRefBytes(text));
}

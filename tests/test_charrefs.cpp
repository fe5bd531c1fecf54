// Decimal character references for ASCII-only HTML.
#include "util/u_charrefs.h"

#include <gtest/gtest.h>

namespace {

// Markup characters such as < and & pass unchanged. Each code point above 127 becomes one &#N;, so
// the pair for U+1F600 gives &#128512;. A lone surrogate gives &#65533;. Controls other than tab,
// CR and LF vanish, and so do U+FFFE and U+FDD0.
TEST(CharRefs, EverythingOutsideAsciiBecomesADecimalReference)
{
    const struct
    {
        QString text;
        const char *expected;
    } cases[] = {
        {"plain <b> & text", "plain <b> & text"},
        {QString::fromUtf8("Gr\u00fc\u00dfe \u20ac"), "Gr&#252;&#223;e &#8364;"},
        {QString::fromUtf8("\u00a0"), "&#160;"},
        {QString::fromUtf8("\U0001F600!"), "&#128512;!"},
        {QString(QChar(0xD800)) + "x", "&#65533;x"},
        {QString("a\tb\r\nc"), "a\tb\r\nc"},
        {QString("a") + QChar(0x01) + QChar(0x7F) + QChar(0x85) + "b", "ab"},
        {QString("x") + QChar(0xFFFE) + QChar(0xFDD0) + "y", "xy"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToAsciiCharRefs(c.text).toStdString(), c.expected) << c.expected;
}

} // namespace

// Text, path and address helpers.
#include "util/u_utils.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(Utils, NewGUIDTextIsRegistryForm)
{
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString guid = NewGUIDText();
        EXPECT_EQ(guid.size(), 38);
        EXPECT_TRUE(form.match(guid).hasMatch()) << guid.toStdString();
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 50);
}

TEST(Utils, AddBackslash)
{
    const QString sep = QDir::separator();
    const QString folder = QStringLiteral("/tmp/some folder");
    EXPECT_EQ(AddBackslash(folder), folder + sep);
    EXPECT_EQ(AddBackslash(folder + sep), folder + sep);
    EXPECT_EQ(AddBackslash(AddBackslash(folder)), folder + sep);
    EXPECT_EQ(AddBackslash(QStringLiteral("rel/")), QStringLiteral("rel/"));
    EXPECT_EQ(AddBackslash(QString()), sep);
}

TEST(Utils, StartsWith)
{
    const struct
    {
        const char *text, *prefix;
        bool ignoreCase, expected;
    } cases[] = {
        {"mailto:x", "mailto:", false, true},
        {"MAILTO:x", "mailto:", false, false},
        {"MAILTO:x", "mailto:", true, true},
        {"mail", "mailto:", true, false},
        {"", "", false, true},
        {"abc", "", true, true},
        {"Straße", "STRASSE", true, false},
        {"[x", "{x", true, false},
        {"\u00e9t\u00e9", "\u00c9T", true, false},
        {"\u00e9t\u00e9", "\u00e9T", true, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StartsWith(QString::fromUtf8(c.text), QString::fromUtf8(c.prefix), c.ignoreCase),
                  c.expected)
            << c.text << " / " << c.prefix << " / " << c.ignoreCase;
}

TEST(Utils, EscapeText)
{
    const struct
    {
        const char *text, *script, *html;
    } cases[] = {
        {"say \"hi\"", "say \\\"hi\\\"", "say &quot;hi&quot;"},
        {"it's a\\b", "it\\'s a\\\\b", "it's a\\b"},
        {"<a href=\"x&y\">", "<a href=\\\"x&y\\\">", "&lt;a href=&quot;x&amp;y&quot;&gt;"},
        {"&amp;", "&amp;", "&amp;amp;"},
        {"one\r\ntwo\rthree\nfour", "one\\ntwo\\nthree\\nfour", "one\r\ntwo\rthree\nfour"},
        {"\n\r\r\n\r", "\\n\\n\\n\\n", "\n\r\r\n\r"},
        {"\\\"", "\\\\\\\"", "\\&quot;"},
        {"", "", ""},
        {"caf\u00e9 \u20ac", "caf\u00e9 \u20ac", "caf\u00e9 \u20ac"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(EscapeText(text, true), QString::fromUtf8(c.script)) << c.text;
        EXPECT_EQ(EscapeText(text, false), QString::fromUtf8(c.html)) << c.text;
    }
}

} // namespace

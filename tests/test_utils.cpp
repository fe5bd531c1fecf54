// Text, path and address helpers.
#include "util/u_utils.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes 50 GUIDs. Each must be 38 characters of uppercase hex in 8-4-4-4-12 groups inside braces,
// and all 50 must differ.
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

// AddBackslash appends the platform separator only when the path does not already end in one, so
// applying it twice changes nothing. A trailing "/" also counts as an end, and an empty string
// becomes just the separator.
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

// With ignoreCase, only ASCII letters are folded. "Straße" does not match "STRASSE", "[" does not
// match "{", and "é" does not match "É", while the ASCII "t" in "été" does match "T". An empty
// prefix always matches.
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
        {"<a href=\"x&y\">", "\\u003Ca href=\\\"x&y\\\"\\u003E",
         "&lt;a href=&quot;x&amp;y&quot;&gt;"},
        // A script string inside a page cannot end its script block or comment.
        {"</script><img src=x onerror=alert(1)>",
         "\\u003C/script\\u003E\\u003Cimg src=x onerror=alert(1)\\u003E",
         "&lt;/script&gt;&lt;img src=x onerror=alert(1)&gt;"},
        {"--> x", "--\\u003E x", "--&gt; x"},
        {"a\u2028b\u2029c", "a\\u2028b\\u2029c", "a\u2028b\u2029c"},
        {"&amp;", "&amp;", "&amp;amp;"},
        {"one\r\ntwo\rthree\nfour", "one\\ntwo\\nthree\\nfour", "one\r\ntwo\rthree\nfour"},
        {"\n\r\r\n\r", "\\n\\n\\n\\n", "\n\r\r\n\r"},
        {"\\\"", "\\\\\\\"", "\\&quot;"},
        {"", "", ""},
        {"caf\u00e9 \u20ac", "caf\u00e9 \u20ac", "caf\u00e9 \u20ac"},
    };
    // In script form, every line-break style becomes \n. For example, "\n\r\r\n\r" holds LF, CR,
    // CRLF and CR, which gives four \n. The HTML form leaves line breaks as they are.
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(EscapeText(text, true), QString::fromUtf8(c.script)) << c.text;
        EXPECT_EQ(EscapeText(text, false), QString::fromUtf8(c.html)) << c.text;
    }
}

} // namespace

namespace {

// TrimBlanks removes whitespace and control characters such as \x01 from both ends, but keeps
// non-breaking spaces. A string of blanks only becomes empty.
TEST(Utils, TrimBlanks)
{
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \t\r\n a b \x01\n")), QStringLiteral("a b"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("\u00a0x\u00a0")), QStringLiteral("\u00a0x\u00a0"));
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \r\n ")), QString());
}

// CollapseBlankLines reduces a run of line breaks to the first one. CRLF and LF both count, even
// when mixed, so "mixed\n\r\n\nend" becomes "mixed\nend". A lone CR does not count, and a line
// holding a blank is not empty.
TEST(Utils, CollapseBlankLines)
{
    const struct
    {
        const char *text, *expected;
    } cases[] = {
        {"a\r\n\r\n\r\nb", "a\r\nb"},       {"a\r\n\r\nb\r\n\r\n", "a\r\nb\r\n"},
        {"a\n\n\nb\n", "a\nb\n"},           {"\r\n\r\nstart", "\r\nstart"},
        {"mixed\n\r\n\nend", "mixed\nend"}, {"cr\r\rstays", "cr\r\rstays"},
        {"a\r\n \r\nb", "a\r\n \r\nb"},     {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CollapseBlankLines(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
            << c.text;
}

TEST(Utils, IsEmailAddress)
{
    const struct
    {
        const char *text;
        bool expected;
    } cases[] = {
        {"mailto:ab@cd.ef", true},
        {"  MailTo:ab@cd.ef\t", true},
        {"mailto:a.b@cd.ef", false}, // a "." before the "@"
        {"mailto:ab@.cdef", false},  // the "." right after the "@"
        {"mailto:ab@c.ef", true},
        {"mailto:a@c.e", false}, // 12 characters
        {"mailto:a@c.ef", true},
        {"mailto:abcdefgh", false},
        {"mailto:ab@cdefgh", false},
        {"ab@cd.efghijkl", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsEmailAddress(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(Utils, IsURL)
{
    const int linkNode = urlNoWWW | urlNoFTP;
    const struct
    {
        const char *text;
        int flags;
        bool expected;
    } cases[] = {
        {"http://a.b", 0, false}, // 10 characters
        {"http://a.bc", 0, true},
        {"http://abcd", 0, false}, // no "."
        {"HTTP://Example.COM/x?y=1", linkNode, true},
        {"https://a", 0, false},
        {"https://a.b", 0, false}, // 11 characters
        {"https://a.bc", 0, true},
        {"https://a.bcd", linkNode, true},
        {"news:ab", linkNode, true},
        {"news:a", 0, false},
        {"www.example", 0, true},
        {"www.example", linkNode, false},
        {"www.example", urlNoFTP, true},
        {"ftp://a.bcd", 0, true},
        {"ftp://a.bcd", urlNoFTP, false},
        {"ftp://a.bcd", urlNoWWW, true},
        {"mailto:ab@cd.ef", linkNode, true},
        {"mailto:a.b@cd.ef", linkNode, false},
        {" http://a.bc ", 0, true},
        {"http://a b.cd", 0, false},     // blank inside
        {"http://\u00e9x.cd", 0, false}, // not printable ASCII
        {"http://ab.cd.", 0, false},
        {"http://ab..cd", 0, false},
        {"www.", 0, false},
        {"example.com", 0, false},
        {"", 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsURL(QString::fromUtf8(c.text), c.flags), c.expected)
            << c.text << " flags " << c.flags;
}

TEST(Utils, ShellFolder)
{
    // ShellFolder returns folders that already end in a separator. sfTemporary follows TMPDIR, and
    // the ids 0 and 5 give an empty string.
    const QString documents = ShellFolder(sfDocuments);
    EXPECT_FALSE(documents.isEmpty());
    EXPECT_EQ(documents, AddBackslash(documents));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    EXPECT_EQ(ShellFolder(sfTemporary), AddBackslash(dir.path()));
    // TMPDIR is set back to its earlier value so that later tests see the original temporary
    // folder.
    qputenv("TMPDIR", previous);

    EXPECT_TRUE(ShellFolder(0).isEmpty());
    EXPECT_TRUE(ShellFolder(5).isEmpty());
}

// ClearDirectory removes the top-level files, hidden ones included, but keeps subfolders and their
// contents. A missing folder is no error.
TEST(Utils, ClearDirectoryKeepsSubfolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    WriteTestFile(root.filePath(QStringLiteral("a.htm")), "a");
    WriteTestFile(root.filePath(QStringLiteral(".hidden")), "h");
    ASSERT_TRUE(root.mkdir(QStringLiteral("sub")));
    WriteTestFile(root.filePath(QStringLiteral("sub/inner.htm")), "i");

    ClearDirectory(AddBackslash(dir.path()));
    EXPECT_EQ(root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("sub")});
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("sub/inner.htm"))));

    ClearDirectory(root.filePath(QStringLiteral("missing"))); // nothing to do, no failure
}

// DeleteDirectoryTree accepts a trailing separator and a name with blanks, and returns true once
// the tree is gone. It returns false for a path that no longer exists, an empty string and the
// root folder.
TEST(Utils, DeleteDirectoryTree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    const QString tree = root.filePath(QStringLiteral("tree with blanks"));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/deep/deeper")));
    WriteTestFile(tree + QStringLiteral("/deep/deeper/f.txt"), "f");
    WriteTestFile(tree + QStringLiteral("/top.txt"), "t");

    // A link inside the tree is removed, the folder it points to is not touched.
    const QString outside = root.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(root.mkdir(QStringLiteral("outside")));
    WriteTestFile(outside + QStringLiteral("/keep.txt"), "k");
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/link")));

    EXPECT_TRUE(DeleteDirectoryTree(AddBackslash(tree)));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/keep.txt")));

    EXPECT_FALSE(DeleteDirectoryTree(tree)); // gone already
    EXPECT_FALSE(DeleteDirectoryTree(QString()));
    EXPECT_FALSE(DeleteDirectoryTree(QStringLiteral("/")));
}

// IsZipFile checks whether the file starts with "PK" in that exact letter case. Two bytes are
// enough, while one byte, no bytes or other content fail. A missing file or a folder throws
// EInOutError, and the message names the file and includes the system's error text.
TEST(Utils, IsZipFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool expected;
    } cases[] = {
        {"archive.fvt", QByteArray("PK\x03\x04rest", 8), true},
        {"two.fvt", QByteArray("PK"), true},
        {"one.fvt", QByteArray("P"), false},
        {"empty.fvt", QByteArray(), false},
        {"xml.fvt", QByteArray("<?xml version=\"1.0\"?>"), false},
        {"lower.fvt", QByteArray("pk\x03\x04"), false},
    };
    for (const auto &c : cases) {
        const QString path = root.filePath(QString::fromLatin1(c.name));
        WriteTestFile(path, c.bytes);
        EXPECT_EQ(IsZipFile(path), c.expected) << c.name;
    }

    const QString missing = root.filePath(QStringLiteral("missing.fvt"));
    try {
        IsZipFile(missing);
        FAIL() << "no error for a missing file";
    } catch (const EInOutError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("missing.fvt")));
        EXPECT_TRUE(error.Message().contains(QStringLiteral("No such file")))
            << error.Message().toStdString();
    }
    EXPECT_THROW(IsZipFile(dir.path()), EInOutError); // a folder
}

TEST(Utils, IsScriptAddress)
{
    // Read as a browser reads an address: blanks and control characters
    // before the colon do not count, letter case neither.
    QStringList script{"javascript:alert(1)",
                       "JavaScript:alert(1)",
                       " javascript:x",
                       "\tjavascript:x",
                       "java\tscript:x",
                       "java\nscript:x",
                       "java\r\nscript:x",
                       "\x01javascript:x",
                       "vbscript:msgbox(1)",
                       "VBScript:x",
                       "data:text/html,<b>",
                       " DATA:x",
                       "livescript:x",
                       "mocha:x",
                       "jscript:x"};
    // The address with a NUL before the colon is appended separately because a C string literal
    // would end at the NUL. It still counts as a script address.
    script << QStringLiteral("javascript") + QChar(0) + QStringLiteral(":x");
    // The scheme counts only at the start of the address. A non-breaking space inside it is not
    // skipped, and a bare word without a colon is not a script address.
    const QStringList other{"https://example.com/javascript:x",
                            "http://x.example",
                            "mailto:a@b.example",
                            "file:///c:/javascript:",
                            "page.htm#javascript:",
                            "javascript",
                            "./javascript:x",
                            QString::fromUtf8("java\u00a0script:x"),
                            "",
                            "news:x"};
    for (const QString &address : script)
        EXPECT_TRUE(IsScriptAddress(address)) << address.toStdString();
    for (const QString &address : other)
        EXPECT_FALSE(IsScriptAddress(address)) << address.toStdString();
}

} // namespace

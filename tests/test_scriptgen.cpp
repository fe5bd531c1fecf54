// The indented text writer for generated files.
#include "util/u_codepage.h"
#include "util/u_scriptgen.h"
#include "util/u_utils.h"

#include "testfiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ScriptGenerator, IndentsLinesByDepth)
{
    // With an empty file name the writer only collects text.
    TScriptGenerator writer{QString()};
    EXPECT_TRUE(writer.AtStart());
    EXPECT_EQ(writer.Depth(), 0);
    writer.AddLine(QStringLiteral("Attribute VB_Name"));
    EXPECT_FALSE(writer.AtStart());
    writer.BeginBlock(true);
    writer.BeginBlock(false);
    EXPECT_EQ(writer.Depth(), 2);
    // Indentation is depth times the indent unit: here 2 levels × two spaces gives four spaces.
    EXPECT_EQ(writer.Indented(QStringLiteral("x")), QStringLiteral("    x"));
    writer.AddLine(QStringLiteral("deep"));
    writer.EndBlock(true);
    writer.AddLine(QStringLiteral("one"));
    writer.EndBlock(false);
    // An empty line gets no indentation.
    writer.AddLine(QString());
    writer.AddLine(QStringLiteral("end"));
    // Lines are joined with "\r\n", with none after the last line.
    EXPECT_EQ(writer.Text(), QStringLiteral("Attribute VB_Name\r\n    deep\r\n  one\r\n\r\nend"));
}

TEST(ScriptGenerator, BracesOnlyInStylesZeroAndTwo)
{
    const struct
    {
        int style;
        bool braces;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
    for (const auto &c : cases) {
        TScriptGenerator writer(QString(), QStringLiteral("\t"), c.style);
        writer.AddLine(QStringLiteral("f()"));
        writer.BeginBlock(true);
        writer.AddLine(QStringLiteral("g();"));
        writer.BeginBlock(false);
        writer.AddLine(QStringLiteral("h();"));
        writer.EndBlock(false);
        writer.EndBlock(true);
        EXPECT_EQ(writer.Text(), c.braces ? QStringLiteral("f()\r\n{\r\n\tg();\r\n\t\th();\r\n}")
                                          : QStringLiteral("f()\r\n\tg();\r\n\t\th();"))
            << c.style;
    }
}

TEST(ScriptGenerator, SavesTrimmedTextInTheCodePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("toc.htm"));
    // The longer earlier content checks that saving replaces the whole file rather than
    // overwriting it in place.
    WriteTestFile(path, "a much longer previous content that must not survive");
    TScriptGenerator writer(path);
    writer.AddLine(QStringLiteral("  "));
    writer.AddLine(QStringLiteral("<p>\u0420\u0443\u0441 \u00e9</p>"));
    writer.AddLine(QStringLiteral("\t"));
    // Lines of only whitespace are dropped, and é, which the code page lacks, is written as
    // &#233;. After saving, the buffer is empty.
    writer.SaveToFile(20878);
    EXPECT_EQ(ReadTestFile(path), QByteArray("<p>\xf2\xd5\xd3 &#233;</p>"));
    EXPECT_TRUE(writer.Text().isEmpty());

    writer.AddLine(QStringLiteral("s = '\u00e9\u0420';"));
    writer.SaveToFile(28591, TUnencodable::ScriptEscape);
    EXPECT_EQ(ReadTestFile(path), QByteArray("s = '\xe9\\u0420';"));
}

TEST(ScriptGenerator, SystemCodePagesMeanTheAnsiCodePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Project.hhp"));
    const QString text = QStringLiteral("Title=Gr\u00fc\u00dfe \u03a9");
    // Each of these code page values encodes like the ANSI code page, whose setting here decides
    // which characters are written as bytes.
    for (const int codePage : {0, 1, -1, 20127}) {
        TScriptGenerator writer(path);
        writer.AddLine(text);
        writer.SaveToFile(codePage);
        EXPECT_EQ(ReadTestFile(path), QByteArray("Title=Gr\xfc\xdf"
                                                 "e &#937;"))
            << codePage;

        SetAnsiCodePage(28597);
        writer.AddLine(text);
        writer.SaveToFile(codePage);
        EXPECT_EQ(ReadTestFile(path), QByteArray("Title=Gr&#252;&#223;e \xd9")) << codePage;
        // This is reset to 1252 because the first check of the next round expects that code page.
        SetAnsiCodePage(1252);
    }
}

TEST(ScriptGenerator, WithoutFileNameNothingIsWritten)
{
    TScriptGenerator writer{QString()};
    writer.AddLine(QStringLiteral("kept"));
    writer.SaveToFile(1252);
    // Without a file name SaveToFile writes nothing and leaves the text in place.
    EXPECT_EQ(writer.Text(), QStringLiteral("kept"));
}

TEST(ScriptGenerator, UnwritableFileFailsAndKeepsTheText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TScriptGenerator writer(dir.filePath(QStringLiteral("missing folder/ContextNb.h")));
    writer.AddLine(QStringLiteral("#define A 1"));
    try {
        writer.SaveToFile(0);
        FAIL() << "no error for a file in a missing folder";
    } catch (const EInOutError &error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Cannot write the file \"")));
        EXPECT_TRUE(error.Message().contains(QStringLiteral("ContextNb.h")));
    }
    // A failed save keeps the text, so it is not lost with the error.
    EXPECT_EQ(writer.Text(), QStringLiteral("#define A 1"));
}

} // namespace

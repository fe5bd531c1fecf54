// Compiled help: the help project's files to the letter, captured by a
// stand-in compiler that copies the working directory; what goes wrong; and
// a real chmcmd run read back with chmlib.
#include "content/u_docstream.h"
#include "export/u_exporters_chm.h"
#include "export/u_exportlog.h"
#include "export/u_sitefiles.h"
#include "model/u_keyword.h"
#include "model/u_keywordtree.h"
#include "model/u_variables.h"
#include "tests/chmlib.h"
#include "tests/documents.h"
#include "tests/export_fixture.h"
#include "tests/file_helpers.h"
#include "tests/qt_print.h"
#include "util/u_codepage.h"
#include "util/u_config.h"
#include "util/u_mrulist.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>
#include <vector>

namespace {

// Lines of a generated file, each with its indentation level (two blanks a
// level).
using TLines = std::vector<std::pair<int, QString>>;

// The left list is taken by value, so chained + calls extend a copy and leave their operands
// untouched.
TLines operator+(TLines lines, const TLines &more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The lines separated by CR LF.
QString Indented(const TLines &lines)
{
    QStringList text;
    // Two blanks per level: level 3 puts six spaces before the line.
    for (const auto &[level, line] : lines)
        text << QString(2 * level, ' ') + line;
    // No CR LF after the last line; callers join pieces with their own "\r\n".
    return text.join("\r\n");
}

// One entry of a contents or index file at Level.
TLines Entry(int level, const QStringList &parameters)
{
    // Each entry opens with a blank line indented to its level, and its parameters sit one level
    // deeper.
    TLines lines{{level, ""}, {level, "<li> <object type=\"text/sitemap\">"}};
    for (const QString &parameter : parameters)
        lines.push_back({level + 1, parameter});
    // Entry(4, {Name("First"), Local("x.htm")}) gives a blank line of eight spaces, the "<li>"
    // line at eight, both parameters at ten and "</object>" at eight.
    return lines + TLines{{level, "</object>"}};
}

// Lines each ended by CR LF.
QByteArray CrLfLines(const QStringList &lines)
{
    QByteArray text;
    // Latin-1 keeps the comparison byte for byte against Captured.
    for (const QString &line : lines)
        text += line.toLatin1() + "\r\n";
    return text;
}

QString Name(const QString &caption)
{
    // The caption goes in as given, so callers pass the escaped form they expect, such as
    // "Q&amp;A".
    return "<param name=\"Name\" value=\"" + caption + "\">";
}

QString Local(const QString &page)
{
    return "<param name=\"Local\" value=\"" + page + "\">";
}

// The head of a contents or index file, up to the blank line after "<body>".
QString SitemapHead(const QString &charsetLine = {})
{
    QString head = Indented({{0, "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">"},
                             {0, "<html>"},
                             {0, ""},
                             {1, "<head>"}});
    // A charset line, when given, comes right after "<head>" at four spaces and before the
    // generator line.
    if (!charsetLine.isEmpty())
        head += "\r\n    " + charsetLine;
    return head + "\r\n" +
           Indented({{2, "<meta name=\"generator\" content=\"Folivant\" />"},
                     {1, "</head>"},
                     {0, ""},
                     {1, "<body>"},
                     {1, ""}});
}

// The contents file adds a site-properties object after the head; its values are compared
// literally.
const QString ContentsHead = SitemapHead() + "\r\n" +
                             Indented({{2, "<object type=\"text/site properties\">"},
                                       {3, "<param name=\"Font\" value=\"Arial,8,1\">"},
                                       {3, "<param name=\"Window Styles\" value=\"0x800025\">"},
                                       {2, "</object>"},
                                       {2, ""}});
// The two ends differ only in their first blank line: four spaces after the contents list at level
// 3, two after the index list at level 2.
const QString ContentsEnd = Indented({{2, ""}, {1, "</body>"}, {0, ""}, {0, "</html>"}});
const QString IndexEnd = Indented({{1, ""}, {1, "</body>"}, {0, ""}, {0, "</html>"}});

class ChmExport : public TExportFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_output.isValid());
        // The script copies into "capture/", which must exist beforehand.
        ASSERT_TRUE(QDir(m_output.path()).mkpath("capture"));
        // Each test starts with no compiler path; StandIn or the test sets one.
        UseConfig(false);
    }

    // A configuration in a private store; BinaryTOC as given.
    void UseConfig(bool binaryTOC)
    {
        const QString store = OutputPath("store.ini");
        // The previous configuration goes first, so no QSettings of it stays open on the store
        // being rewritten.
        m_config.reset();
        // The temporary QSettings writes the value out when it is destroyed at the end of this
        // statement, before the new configuration opens the store.
        QSettings(store, QSettings::IniFormat).setValue("BinaryTOC", binaryTOC ? "1" : "0");
        m_config = std::make_unique<TFvtConfig>(
            m_mru, std::make_unique<QSettings>(store, QSettings::IniFormat), OutputPath("program"));
        // Loading reads BinaryTOC; the compiler path is cleared afterwards, whatever the store
        // held.
        m_config->LoadFromRegistry();
        m_config->SetHtmlHelpWS(QString());
    }

    // A stand-in compiler of the given file name ("chmcmd" or "hhc.exe") that
    // copies the project folder into "capture/" and succeeds as that
    // compiler does, after running Extra.
    QString StandIn(const QString &fileName, const QByteArray &extra = {})
    {
        const bool chmcmd = fileName == "chmcmd";
        const QString path = OutputPath("bin/" + fileName);
        // $1 is the project file, so its dirname is the working directory, copied whole; Extra
        // runs next; the chmcmd script then writes Compiled.chm in the current directory and ends
        // with 0, the hhc.exe script ends with 1, which the exports below still count as success.
        EXPECT_TRUE(WriteFile(path, "#!/bin/sh\n"
                                    "cp \"$(dirname \"$1\")\"/* '" +
                                        OutputPath("capture").toLocal8Bit() + "/'\n" + extra +
                                        "\n" +
                                        (chmcmd ? "printf chm > Compiled.chm\n" : "exit 1\n")));
        // Owner-only permissions with execute; FailedCompilerRunKeepsThePreviousHelpFile takes
        // execute away to make the start fail.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_config->SetHtmlHelpWS(path);
        return path;
    }

    bool Export()
    {
        return m_project.Export(ExporterRun<TExporterChm>(m_log, *m_config), HelpFile());
    }
    // The "help" folder does not exist beforehand; MissingCompilerIsReportedWithItsTwoLinks checks
    // it is not created when no compiler is found.
    QString HelpFile() const { return OutputPath("help/Help.chm"); }
    QByteArray Captured(const QString &name) const
    {
        return ReadFile(OutputPath("capture/" + name));
    }
    // Latin-1 gives one character per byte, so any bytes the file holds survive into the
    // comparison.
    QString CapturedText(const QString &name) const { return QString::fromLatin1(Captured(name)); }
    static QString Id(TTocRow *row) { return row->Node()->ID(); }
    // Pages are named by node ID plus ".htm".
    static QString Page(TTocRow *row) { return Id(row) + ".htm"; }

    // Binds a keyword tree to the project.
    TKeywordTree &Keywords()
    {
        // Binding on each call is harmless; a call with no rows added binds an empty tree, as
        // ProjectFileOfABareProject needs.
        ProjectNode().KeywordIndex()->Bind(&m_keywords);
        return m_keywords;
    }

    TMRUList m_mru;
    std::unique_ptr<TFvtConfig> m_config;
    TKeywordTree m_keywords;
    // Collects every run of the test; tests needing a clean log use a local one.
    TMemoryOutputLog m_log;
};

// Two top-level topics, the first with two children: a list opens before
// the first top-level entry and before the first child, one closes after the
// second child and one after the last topic.
TEST_F(ChmExport, ContentsFileNestsTheTopicsInLists)
{
    TTocRow *first = AddTopic(ProjectRow(), "First", true, TextContent("1"));
    TTocRow *childA = AddTopic(first, "Child A", true, TextContent("A"));
    TTocRow *childB = AddTopic(first, "Child B", true, TextContent("B"));
    TTocRow *second = AddTopic(ProjectRow(), "Second", true, TextContent("2"));
    StandIn("chmcmd");
    ASSERT_TRUE(Export()) << m_log.Text().toStdString();

    // Each nested list is two levels deeper than the list around it: entries of the top list at 4,
    // the child list at 5, its entries at 6.
    const QString expected =
        ContentsHead + "\r\n" +
        Indented(TLines{{3, "<ul>"}} + Entry(4, {Name("First"), Local(Page(first))}) +
                 TLines{{5, "<ul>"}} + Entry(6, {Name("Child A"), Local(Page(childA))}) +
                 Entry(6, {Name("Child B"), Local(Page(childB))}) + TLines{{5, "</ul>"}} +
                 Entry(4, {Name("Second"), Local(Page(second))}) + TLines{{3, "</ul>"}}) +
        "\r\n" + ContentsEnd;
    EXPECT_EQ(CapturedText("Table of Contents.hhc").toStdString(), expected.toStdString());
}

// A topic without text has no "Local" line, a link's address goes in escaped
// like any attribute value, an image number shows from 1 on, captions are escaped, and the last
// topic three levels down closes all three lists.
TEST_F(ChmExport, ContentsEntriesOfEveryKind)
{
    TTocRow *empty = AddTopic(ProjectRow(), "Q&A", false);
    // Image index 3 shows as ImageNumber 3; the link's index 0 gives no such line.
    Topic(empty).SetImageIndex(3);
    TTocRow *link = AddLink(empty, "Web \"site\"", "http://example.com/?a=1&b=2");
    link->Node()->SetImageIndex(0);
    // A textless topic under the link, and Deep under that, make the deepest list at level 9.
    TTocRow *deep =
        AddTopic(AddTopic(link, "Under the link", false), "Deep", true, TextContent("deep"));
    StandIn("chmcmd");
    ASSERT_TRUE(Export()) << m_log.Text().toStdString();

    const QString expected =
        ContentsHead + "\r\n" +
        Indented(
            TLines{{3, "<ul>"}} +
            Entry(4, {Name("Q&amp;A"), "<param name=\"ImageNumber\" value=\"3\">"}) +
            TLines{{5, "<ul>"}} +
            Entry(6, {Name("Web &quot;site&quot;"), Local("http://example.com/?a=1&amp;b=2")}) +
            TLines{{7, "<ul>"}} + Entry(8, {Name("Under the link")}) + TLines{{9, "<ul>"}} +
            Entry(10, {Name("Deep"), Local(Page(deep))}) +
            TLines{{9, "</ul>"}, {7, "</ul>"}, {5, "</ul>"}, {3, "</ul>"}}) +
        "\r\n" + ContentsEnd;
    EXPECT_EQ(CapturedText("Table of Contents.hhc").toStdString(), expected.toStdString());
}

// Author text cannot run script in the help viewer nor add lines to the help
// project: a link node or a hyperlink with a script address links nowhere,
// and line breaks in captions and topic IDs become blanks.
TEST_F(ChmExport, ScriptAddressesAndLineBreaksStayOut)
{
    // CR LF and a section header in the caption would, unfiltered, put a new section into
    // Project.hhp.
    ProjectNode().SetCaption("Help\r\n[FILES]\r\n/etc/passwd");
    // A leading blank and mixed case still mark this as a script address.
    AddLink(ProjectRow(), "Script", " JavaScript:alert(1)");
    AddLink(ProjectRow(), "Web", "http://example.com/");
    QTextDocument document;
    QTextCursor cursor(&document);
    // Anchors with the "URLTopic," prefix: one script target, one web target.
    for (const char *target : {"URLTopic,vbscript:msgbox(1)", "URLTopic,http://example.com/"}) {
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(target);
        cursor.insertText("link ", link);
    }
    TTocRow *topic = AddTopic(ProjectRow(), "Topic", true, SaveDocumentStream(document));
    Topic(topic).SetTopicID("Evil\r\n[MAP]");
    Topic(topic).SetContextNb("7");
    StandIn("chmcmd");
    ASSERT_TRUE(Export()) << m_log.Text().toStdString();

    const QString contents = CapturedText("Table of Contents.hhc");
    // The script link keeps its Name but gets no Local line.
    EXPECT_TRUE(contents.contains(Indented(Entry(4, {Name("Script")})) + "\r\n"))
        << contents.toStdString();
    EXPECT_TRUE(contents.contains(Local("http://example.com/")));
    EXPECT_FALSE(contents.contains("JavaScript", Qt::CaseInsensitive));

    const QString page = CapturedText(Page(topic));
    EXPECT_FALSE(page.contains("vbscript")) << page.toStdString();
    EXPECT_TRUE(page.contains("<a href=\"http://example.com/\">")) << page.toStdString();

    const QStringList project = CapturedText("Project.hhp").split("\r\n");
    // Each CR LF pair became two blanks.
    EXPECT_TRUE(project.contains("Title=Help  [FILES]  /etc/passwd"));
    // Only the real section headers remain, one each.
    EXPECT_EQ(project.count("[FILES]"), 1);
    EXPECT_EQ(project.count("[MAP]"), 1);
    EXPECT_TRUE(project.contains("Evil  [MAP]=" + Page(topic)));
    // The define uses the blanked ID as well.
    EXPECT_EQ(CapturedText("ContextNb.h"), "#define Evil  [MAP] 7\r\n");
}

// A project with context numbers, keywords, a default topic, a picture and
// the binary contents option, for both compilers: they differ only in where
// the help file is written and how the script is listed.
TEST_F(ChmExport, ProjectFileAndContextNumbers)
{
    for (const QString &compiler : QStringList{"chmcmd", "hhc.exe"}) {
        SCOPED_TRACE(compiler.toStdString());
        // Tree and project are reset each round so both compilers see the same project.
        m_tree.Clear();
        m_project.ResetTree();
        // BinaryTOC on gives "Binary TOC=Yes"; UseConfig also clears the compiler path before
        // StandIn sets it.
        UseConfig(true);
        ProjectNode().SetCaption("My Help & Co");
        TTocRow *intro = AddTopic(ProjectRow(), "Intro");
        // Rich content brings in the picture img_1.png and the script jsRelative.js.
        Topic(intro).SetContent(RichContent(Id(intro)));
        Topic(intro).SetTopicID("Intro");
        Topic(intro).SetContextNb("10");
        TTocRow *setup = AddTopic(ProjectRow(), "Setup", true, TextContent("setup"));
        Topic(setup).SetTopicID("Setup");
        Topic(setup).SetContextNb("20");
        // An ID without a number: a page in FILES but no alias and no define.
        TTocRow *notes = AddTopic(setup, "Notes", true, TextContent("no number"));
        Topic(notes).SetTopicID("Notes");
        TTocRow *anonymous = AddTopic(setup, "Anonymous", true, TextContent("no ID"));
        // A number without an ID still gets an alias "=page" and "#define  30", with two spaces.
        Topic(anonymous).SetTopicID("");
        Topic(anonymous).SetContextNb("30");
        // Without text there is no page, so number 40 shows nowhere: not in FILES, aliases or
        // defines.
        TTocRow *numberedEmpty = AddTopic(setup, "Numbered, no text", false);
        Topic(numberedEmpty).SetTopicID("Empty");
        Topic(numberedEmpty).SetContextNb("40");
        ProjectNode().SetDefaultTopicID(Id(intro));
        // A keyword makes the index file appear in OPTIONS and in the window line.
        Keywords().AppendRow(m_keywords.Root(), {"Start", {Id(intro)}});
        const QString script = StandIn(compiler);
        ASSERT_TRUE(Export()) << m_log.Text().toStdString();

        const bool chmcmd = compiler == "chmcmd";
        const QString defaultPage = Page(intro);
        // chmcmd is told Compiled.chm, which its script writes in the working directory, and the
        // bare script name; hhc.exe gets the final help file path and the script's full
        // working-directory path.
        EXPECT_EQ(
            Captured("Project.hhp").toStdString(),
            CrLfLines(
                {
                    "[OPTIONS]",
                    "Binary TOC=Yes",
                    "Compatibility=1.1 or later",
                    "Compiled file=" + (chmcmd ? QString("Compiled.chm") : HelpFile()),
                    "Contents file=Table of Contents.hhc",
                    "Default Window=Main",
                    "Default topic=" + defaultPage,
                    "Display compile progress=No",
                    "Index file=KeywordIndex.hhk",
                    "Auto Index=No",
                    "Full-text search=Yes",
                    "Language=0x0409",
                    "Title=My Help &amp; Co",
                    "Error log file=My Project.log",
                    "",
                    "[WINDOWS]",
                    "Main=\"My Help &amp; Co\",\"Table of Contents.hhc\",\"KeywordIndex.hhk\",\"" +
                        defaultPage + "\",\"" + defaultPage +
                        "\",\"\",\"\",\"\",\"\",0x061520,200,0x00304E,[-1,-1,-1,-1],0xb0000,,,,,,0",
                    "",
                    "[FILES]",
                    Page(intro),
                    Page(setup),
                    Page(notes),
                    Page(anonymous),
                    "img_1.png",
                    chmcmd ? QString("jsRelative.js") : WorkingDirectory() + "jsRelative.js",
                    "",
                    "[ALIAS]",
                    "Intro=" + Page(intro),
                    "Setup=" + Page(setup),
                    "=" + Page(anonymous),
                    "",
                    "[MAP]",
                    "#include ContextNb.h",
                })
                .toStdString());
        // Defines follow tree order and include only topics that have both a number and a page.
        EXPECT_EQ(Captured("ContextNb.h"),
                  "#define Intro 10\r\n#define Setup 20\r\n#define  30\r\n");
        EXPECT_EQ(Captured("jsRelative.js"), SiteFixedFile("jsrelative.js"));
        EXPECT_EQ(Captured("img_1.png"), PngPicture());
    }
}

// Without context numbers, keywords or a default topic the project file has
// no map, no aliases and no index, and neither "ContextNb.h" nor the index
// file is written.
TEST_F(ChmExport, ProjectFileOfABareProject)
{
    ProjectNode().SetCaption("Bare");
    TTocRow *only = AddTopic(ProjectRow(), "Only", true, TextContent("text"));
    Topic(only).SetTopicID("Only");
    // The bound tree has only its root, so no index file is named or written.
    Keywords(); // a tree with its root alone
    StandIn("chmcmd");
    ASSERT_TRUE(Export()) << m_log.Text().toStdString();

    // BinaryTOC is off here, so there is no "Binary TOC" line; the default topic and the window's
    // index and page fields stay empty.
    EXPECT_EQ(
        Captured("Project.hhp").toStdString(),
        CrLfLines({
                      "[OPTIONS]",
                      "Compatibility=1.1 or later",
                      "Compiled file=Compiled.chm",
                      "Contents file=Table of Contents.hhc",
                      "Default Window=Main",
                      "Default topic=",
                      "Display compile progress=No",
                      "Auto Index=No",
                      "Full-text search=Yes",
                      "Language=0x0409",
                      "Title=Bare",
                      "Error log file=My Project.log",
                      "",
                      "[WINDOWS]",
                      "Main=\"Bare\",\"Table of Contents.hhc\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                      "0x061520,200,0x00304E,[-1,-1,-1,-1],0xb0000,,,,,,0",
                      "",
                      "[FILES]",
                      Page(only),
                      "jsRelative.js",
                  })
            .toStdString());
    QStringList written = Entries(OutputPath("capture"));
    // Sorted so the comparison does not depend on the order the directory lists files in.
    written.sort();
    EXPECT_EQ(written.join(' ').toStdString(),
              "Project.hhp Table of Contents.hhc jsRelative.js " + Page(only).toStdString());
}

// Nested keywords; topics without text and IDs that no longer exist give no
// "Local" line. chmcmd gets the index in UTF-8 (its binary index reads it so);
// hhc.exe in the code page of the table-of-contents font.
TEST_F(ChmExport, KeywordIndexFile)
{
    TTocRow *intro = AddTopic(ProjectRow(), "Intro", true, TextContent("intro"));
    TTocRow *setup = AddTopic(ProjectRow(), "Setup", true, TextContent("setup"));
    TTocRow *empty = AddTopic(ProjectRow(), "Empty", false);
    TKeywordTree &keywords = Keywords();
    keywords.AppendRow(keywords.Root(), {"Start", {Id(intro)}});
    TKeywordRow *greeting =
        keywords.AppendRow(keywords.Root(), {QString::fromUtf8("Grüße & Ωmega"),
                                             {Id(setup).toLower(), Id(empty), "{MISSING}"}});
    keywords.AppendRow(greeting, {"Sub", {Id(intro), Id(setup)}});
    // A keyword without topics gets a Name line only.
    keywords.AppendRow(keywords.Root(), {"Zeta", {}});

    const auto index = [&](const QString &charsetLine) {
        return SitemapHead(charsetLine) + "\r\n" +
               Indented(TLines{{2, "<ul>"}} + Entry(3, {Name("Start"), Local(Page(intro))}) +
                        Entry(3, {Name(QString::fromUtf8("Grüße &amp; Ωmega")),
                                  Local(Page(setup).toLower())}) +
                        TLines{{4, "<ul>"}} +
                        Entry(5, {Name("Sub"), Local(Page(intro)), Local(Page(setup))}) +
                        TLines{{4, "</ul>"}} + Entry(3, {Name("Zeta")}) + TLines{{2, "</ul>"}}) +
               "\r\n" + IndexEnd;
    };

    // chmcmd's index is UTF-8 with a charset meta line.
    StandIn("chmcmd");
    ASSERT_TRUE(Export()) << m_log.Text().toStdString();
    EXPECT_EQ(
        Captured("KeywordIndex.hhk"),
        index("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">").toUtf8());

    // The second StandIn replaces the compiler path and the copy overwrites the earlier capture.
    StandIn("hhc.exe");
    ASSERT_TRUE(Export()) << m_log.Text().toStdString();
    // No charset line for hhc.exe; characters code page 1252 cannot hold become decimal
    // references, the others single bytes.
    EXPECT_EQ(Captured("KeywordIndex.hhk"),
              EncodeForCodePage(index({}), 1252, TUnencodable::DecimalReference));
    EXPECT_TRUE(Captured("KeywordIndex.hhk")
                    .contains("Gr\xFC\xDF"
                              "e &amp; &#937;mega"));
}

TEST_F(ChmExport, MissingCompilerIsReportedWithItsTwoLinks)
{
    AddTopic(ProjectRow(), "Topic", true, TextContent("text"));
    // No path, a program in a folder that does not exist, and OutputPath of an empty name: each
    // counts as a missing compiler.
    for (const QString &compiler : {QString(), OutputPath("nowhere/chmcmd"), OutputPath("")}) {
        m_config->SetHtmlHelpWS(compiler);
        // A new log each round, so the entries compare exactly.
        TMemoryOutputLog log;
        EXPECT_FALSE(m_project.Export(ExporterRun<TExporterChm>(log, *m_config), HelpFile()));
        using TEntry = TMemoryOutputLog::TEntry;
        // One error and two links; their kinds ltDownloadCompiler and ltSetCompilerPath are what
        // the dialog's links act on.
        EXPECT_EQ(log.Entries(),
                  QList<TEntry>({
                      {TMemoryOutputLog::Error,
                       " Microsoft HTML Help Workshop couldn't be found on this computer. ",
                       tsNormalText, psSpaceAfter},
                      {TMemoryOutputLog::Link, "Download Microsoft HTML Help Workshop...", tsJump1,
                       psParagraph, ltDownloadCompiler},
                      {TMemoryOutputLog::Link, "Set Microsoft HTML Help Workshop's path...",
                       tsJump1, psSpaceAfter, ltSetCompilerPath},
                  }));
        // The compiler is looked up before the output folder is created.
        EXPECT_FALSE(QFile::exists(OutputPath("help")));
    }
}

TEST_F(ChmExport, OutputFolderThatCannotBeCreated)
{
    AddTopic(ProjectRow(), "Topic", true, TextContent("text"));
    StandIn("chmcmd");
    // A file at "blocked" makes creating the folder of that name fail.
    ASSERT_TRUE(WriteFile(OutputPath("blocked"), "a file where the folder should be"));
    EXPECT_FALSE(m_project.Export(ExporterRun<TExporterChm>(m_log, *m_config),
                                  OutputPath("blocked/Help.chm")));
    // The path is given with native separators, followed by a blank and a newline.
    EXPECT_EQ(m_log.Text(), "Error:  Unable to create the export directory " +
                                QDir::toNativeSeparators(OutputPath("blocked")) + " \n");
    // The capture stays empty: the compiler never ran.
    EXPECT_TRUE(Entries(OutputPath("capture")).isEmpty());
}

// A compiler that reports an error but ends with 0, or that cannot be
// started: the run fails, the report reaches the log, the previous help file
// survives and the working directory is emptied.
TEST_F(ChmExport, FailedCompilerRunKeepsThePreviousHelpFile)
{
    AddTopic(ProjectRow(), "Topic", true, TextContent("text"));
    ASSERT_TRUE(WriteFile(HelpFile(), "previous"));

    // The script ends with 0, yet the "Error:" line it prints fails the run.
    StandIn("chmcmd", "echo \"Error: Can't find TOC file Table of Contents.hhc\"\n"
                      "echo 'Writing CHM Compiled.chm'");
    EXPECT_FALSE(Export());
    // The compiler's output is passed through, with Compiled.chm replaced by the author's help
    // file path.
    EXPECT_EQ(m_log.Text(), "Error: Can't find TOC file Table of Contents.hhc\nWriting CHM " +
                                QDir::toNativeSeparators(HelpFile()) + "\n");
    EXPECT_EQ(ReadFile(HelpFile()), "previous");
    // The working directory is emptied even after a failure.
    EXPECT_TRUE(Entries(WorkingDirectory()).isEmpty());

    const QString script = StandIn("chmcmd");
    // Without execute permission the process cannot start.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner);
    TMemoryOutputLog log;
    EXPECT_FALSE(m_project.Export(ExporterRun<TExporterChm>(log, *m_config), HelpFile()));
    ASSERT_FALSE(log.Entries().isEmpty());
    // A failed start is reported with a "System Error: " prefix.
    EXPECT_TRUE(log.Entries().front().text.startsWith("System Error: "))
        << log.Text().toStdString();
    EXPECT_EQ(ReadFile(HelpFile()), "previous");
    EXPECT_TRUE(Entries(WorkingDirectory()).isEmpty());
}

// --- The real chmcmd ---------------------------------------------------------

TEST_F(ChmExport, RealChmcmdMakesAHelpFileThatChmlibReadsBack)
{
    const QString chmcmd = QStandardPaths::findExecutable("chmcmd");
    // This test fails, not skips, when chmcmd is absent.
    ASSERT_FALSE(chmcmd.isEmpty()) << "chmcmd is not installed (scripts/deps.sh)";
    m_config->SetHtmlHelpWS(chmcmd);

    ProjectNode().SetCaption("Real Help");
    // The rich page shows this variable's value.
    ProjectNode().Variables()->Add("Product", "Folivant Deluxe");
    TTocRow *welcome = AddTopic(ProjectRow(), "Welcome", true, TextContent("Hello there"));
    Topic(welcome).SetTopicID("Welcome");
    Topic(welcome).SetContextNb("100");
    TTocRow *chapter = AddTopic(ProjectRow(), "Chapter", false);
    TTocRow *rich = AddTopic(chapter, "Rich");
    Topic(rich).SetContent(RichContent(Id(rich)));
    Topic(rich).SetTopicID("Rich");
    Topic(rich).SetContextNb("200");
    TTocRow *deeper = AddTopic(rich, "Deeper", true, TextContent("Deeper text"));
    AddLink(chapter, "Web", "http://example.com/");
    ProjectNode().SetDefaultTopicID(Id(welcome));
    TKeywordTree &keywords = Keywords();
    TKeywordRow *greeting =
        keywords.AppendRow(keywords.Root(), {QString::fromUtf8("Grüße"), {Id(welcome)}});
    keywords.AppendRow(greeting, {"Formal", {Id(rich), Id(deeper)}});
    keywords.AppendRow(keywords.Root(), {"Tables", {Id(rich)}});

    // A successful run must replace this earlier file.
    ASSERT_TRUE(WriteFile(HelpFile(), "previous"));
    ASSERT_TRUE(Export()) << m_log.Text().toStdString();
    // The working directory is emptied after success as well.
    EXPECT_TRUE(Entries(WorkingDirectory()).isEmpty());
    // The report names the author's file, not the temporary one.
    EXPECT_TRUE(m_log.Text().contains("Writing CHM " + QDir::toNativeSeparators(HelpFile())))
        << m_log.Text().toStdString();
    EXPECT_FALSE(m_log.Text().contains("Compiled.chm"));

    QString error;
    // ChmFileNames lists the names stored inside the help file, each with a leading slash.
    const QStringList names = ChmFileNames(HelpFile(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const QString &name : {"/" + Page(welcome), "/" + Page(rich), "/" + Page(deeper),
                                QString("/img_1.png"), QString("/Table of Contents.hhc"),
                                QString("/KeywordIndex.hhk"), QString("/jsRelative.js")})
        EXPECT_TRUE(names.contains(name)) << name.toStdString();

    const QString extracted = OutputPath("extracted");
    ASSERT_TRUE(ExtractChm(HelpFile(), extracted, &error)) << error.toStdString();
    const auto text = [&](const QString &name) {
        return QString::fromLatin1(ReadFile(extracted + "/" + name));
    };
    EXPECT_TRUE(text(Page(welcome)).contains("Hello there"));
    const QString richPage = text(Page(rich));
    EXPECT_TRUE(richPage.contains("Folivant Deluxe"));
    // The anchor "Part two" is linked from its own page, by page name and fragment.
    EXPECT_TRUE(richPage.contains("href=\"" + Page(rich) + "#Part two\""))
        << richPage.toStdString();
    EXPECT_TRUE(richPage.contains("<a name=\"Part two\"")) << richPage.toStdString();
    EXPECT_TRUE(richPage.contains("src=\"img_1.png\""));
    EXPECT_TRUE(richPage.contains("src=\"jsRelative.js\""));
    EXPECT_EQ(ReadFile(extracted + "/img_1.png"), PngPicture());
    const QString contents = text("Table of Contents.hhc");
    for (const char *caption : {"Welcome", "Chapter", "Rich", "Deeper", "Web"})
        EXPECT_TRUE(contents.contains(Name(QString::fromUtf8(caption)))) << caption;

    // A sub-keyword is listed as its parent's name, a comma and its own name.
    EXPECT_EQ(
        ChmIndexKeywords(extracted),
        QStringList({QString::fromUtf8("Grüße"), QString::fromUtf8("Grüße, Formal"), "Tables"}));
    // chmcmd stores the pages of the context numbers with the working
    // directory's path in front.
    EXPECT_EQ(ChmContextTable(extracted),
              (QMap<quint32, QString>{{100, WorkingDirectory() + Page(welcome)},
                                      {200, WorkingDirectory() + Page(rich)}}));
}

} // namespace

// The pages are built on every core and written as one thread writes them.
TEST_F(ChmExport, PagesAreTheSameOnEveryCore)
{
    ProjectNode().Variables()->Add("Product", "Folivant");
    // Sixty topics of varied kinds, so the comparison covers many pages.
    AddVariedTopics(60);
    StandIn("chmcmd");
    const auto compiled = [&](int threads) {
        // The capture is emptied before each run so that files of one run cannot stand in for
        // missing files of the other.
        QDir(OutputPath("capture")).removeRecursively();
        QDir().mkpath(OutputPath("capture"));
        // The exporter is used directly so that its page thread count can be set.
        TExporterChm exporter(m_project, HelpFile(), *m_config);
        exporter.SetPageThreads(threads);
        EXPECT_TRUE(exporter.Execute(m_log)) << m_log.Text().toStdString();
        return FilesBelow(OutputPath("capture"));
    };
    const QMap<QString, QByteArray> oneThread = compiled(1);
    // More than a hundred files, so the runs are compared over many pages.
    EXPECT_GT(oneThread.size(), 100);
    // Maps from name to bytes: equal names and equal contents for every file.
    EXPECT_TRUE(compiled(4) == oneThread);
}

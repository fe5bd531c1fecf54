// The HTML site: the frameset page and the table of contents to the letter,
// their encodings, the files beside them, and what goes wrong.
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "export/u_sitefiles.h"
#include "model/u_toctree.h"
#include "tests/export_fixture.h"
#include "tests/file_helpers.h"
#include "tests/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringDecoder>

namespace {

// A text of lines as the generated files have them: CR LF between lines.
QString Lines(const QString &text)
{
    // replace works in place, hence the copy; "a\nb" becomes "a\r\nb".
    QString lines = text;
    return lines.replace('\n', "\r\n");
}

// The expected index page: %1 is the project caption escaped for HTML, %2 the ID of the start page
// in files/.
const char *const Frameset =
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Frameset//EN" "http://www.w3.org/TR/html4/frameset.dtd">
<html>

  <head>
    <meta name="generator" content="Folivant" />
    <title>%1</title>
  </head>

  <frameset rows="*" cols="200,*">
  <frame src="files/toc.htm" name="FrameTOC">
  <frame src="files/%2.htm" name="FrameMain">
  </frameset>
</html>)";

// %1: the charset line, %2: the root's caption, %3: the entries.
const char *const Toc = R"(<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">
<html>

  <head>
%1    <meta name="generator" content="Folivant" />
    <link rel="StyleSheet" href="dtree.css" type="text/css" />
    <script type="text/javascript" src="dtree.js"></script>
  </head>

  <body>
  
    <script type="text/javascript"><!--
      d = new dTree('d');
      d.config.target = 'FrameMain';
      d.add(0,-1,'%2','javascript:void(0);');
%3      document.write(d);
    //--></script>
    
  </body>

</html>)";

// Each entry is indented six spaces and ended with '\n', which Lines later turns into CR LF; an
// empty list gives an empty string, so %3 leaves no line at all.
QString TocEntries(const QStringList &entries)
{
    QString text;
    for (const QString &entry : entries)
        text += "      " + entry + '\n';
    return text;
}

// Fixture that exports the whole site to site/index.htm, with the table of contents and the pages
// under site/files/, logging into m_log.
class HtmlSite : public TExportFixture
{
protected:
    QString SitePath() const { return OutputPath("site/index.htm"); }
    QString FilesPath(const QString &name) const { return OutputPath("site/files/" + name); }
    // Page files are named after this ID plus ".htm".
    QString Id(TTocRow *row) const { return row->Node()->ID(); }

    // False means the run failed; the reason is then in m_log.
    bool Export() { return m_project.Export(ExporterRun<TExporterHtml>(m_log), SitePath()); }

    TMemoryOutputLog m_log;
};

TEST_F(HtmlSite, FramesetAndTableOfContentsToTheLetter)
{
    ProjectNode().SetCaption("Tom's <Help> & more");
    TTocRow *chapter = AddTopic(ProjectRow(), "Chapter 'One'", true, TextContent("one"));
    // In the script string the backslash is doubled and the CR LF becomes \n.
    TTocRow *section = AddTopic(chapter, "Section\\Part\r\nTwo", true, TextContent("two"));
    // A topic without text gets a javascript:void(0) entry and no page file.
    TTocRow *heading = AddTopic(ProjectRow(), "Heading only", false);
    AddLink(heading, "Web \"quoted\"", "http://example.com/?a=1&b='2'");

    ASSERT_TRUE(Export()) << m_log.Text().toStdString();
    EXPECT_EQ(m_log.Entries(), (QList<TMemoryOutputLog::TEntry>{
                                   {TMemoryOutputLog::Line, "HTML Generation Successful\r\n"}}));

    EXPECT_EQ(
        ReadFile(SitePath()),
        Lines(QString(Frameset).arg("Tom's &lt;Help&gt; &amp; more", Id(chapter))).toLatin1());
    // Entries are numbered in tree order from 1; the second number is the parent's, 0 for the
    // root.
    const QString entries = TocEntries({
        "d.add(1, 0,'Chapter \\'One\\'','" + Id(chapter) + ".htm');",
        "d.add(2, 1,'Section\\\\Part\\nTwo','" + Id(section) + ".htm');",
        "d.add(3, 0,'Heading only','javascript:void(0);');",
        // The address is escaped for the script like the captions.
        "d.add(4, 3,'Web \\\"quoted\\\"','http://example.com/?a=1&b=\\'2\\'');",
    });
    EXPECT_EQ(ReadFile(FilesPath("toc.htm")),
              Lines(QString(Toc).arg("", "Tom\\'s \\u003CHelp\\u003E & more", entries)).toLatin1());

    // The files folder holds the fixed site files, the table of contents and one page per topic
    // with text; the heading and the link have no page.
    QStringList expected = SiteFixedFileNames();
    expected << "toc.htm" << Id(chapter) + ".htm" << Id(section) + ".htm";
    expected.sort();
    EXPECT_EQ(Entries(OutputPath("site/files")), expected);
    EXPECT_EQ(Entries(OutputPath("site")), QStringList({"files", "index.htm"}));
    EXPECT_EQ(ReadFile(FilesPath("dtree.js")), SiteFixedFile("dtree.js"));
}

TEST_F(HtmlSite, StartPage)
{
    // No topic at all: the main frame shows no page.
    ASSERT_TRUE(Export());
    // With no topic the start ID is empty, which gives "files/.htm".
    EXPECT_TRUE(ReadFile(SitePath()).contains("<frame src=\"files/.htm\" name=\"FrameMain\">"));

    // The first topic that has a page: one without text has none.
    TTocRow *empty = AddTopic(ProjectRow(), "Empty", false);
    ASSERT_TRUE(Export());
    // A topic without text has no page, so the start page is still empty.
    EXPECT_TRUE(ReadFile(SitePath()).contains("<frame src=\"files/.htm\" name=\"FrameMain\">"));
    TTocRow *second = AddTopic(empty, "Second", true);
    AddTopic(ProjectRow(), "Third", true);
    ASSERT_TRUE(Export());
    // Second is nested under Empty, yet comes before Third in tree order, so it is the first topic
    // with a page.
    EXPECT_TRUE(ReadFile(SitePath())
                    .contains("<frame src=\"files/" + Id(second).toLatin1() +
                              ".htm\" name=\"FrameMain\">"));
    EXPECT_TRUE(QFileInfo::exists(FilesPath(Id(second) + ".htm")));

    // The default topic, as stored; only escaped for the attribute.
    ProjectNode().SetDefaultTopicID(Id(second).toLower());
    ASSERT_TRUE(Export());
    EXPECT_TRUE(ReadFile(SitePath())
                    .contains("<frame src=\"files/" + Id(second).toLower().toLatin1() +
                              ".htm\" name=\"FrameMain\">"));
    ProjectNode().SetDefaultTopicID("a\"b");
    ASSERT_TRUE(Export());
    // Only the attribute's escaping is applied: the quote becomes &quot;.
    EXPECT_TRUE(ReadFile(SitePath()).contains("<frame src=\"files/a&quot;b.htm\""));
}

TEST_F(HtmlSite, OnlyTopicIsNumberedOneUnderTheRoot)
{
    TTocRow *only = AddTopic(ProjectRow(), "Only", true, TextContent("x"));
    ASSERT_TRUE(Export());
    const QByteArray toc = ReadFile(FilesPath("toc.htm"));
    // A sole topic is entry 1 under root 0, and the export also stores these numbers on the nodes,
    // as TocIndex shows.
    EXPECT_TRUE(toc.contains("\r\n      d.add(1, 0,'Only','" + Id(only).toLatin1() +
                             ".htm');\r\n      document.write(d);"))
        << toc.constData();
    EXPECT_EQ(Topic(only).TocIndex(), 1);
    EXPECT_EQ(ProjectNode().TocIndex(), 0);
}

TEST_F(HtmlSite, EncodingsFollowTheTableOfContentsFont)
{
    // The caption mixes Latin letters with umlauts, a check mark and Cyrillic, so each charset can
    // write only part of it directly and must escape the rest.
    ProjectNode().SetCaption("Grüße ✓ Привет");
    AddTopic(ProjectRow(), "Привет €", false);
    const struct
    {
        int charset;
        const char *meta;
        const char *codec;
        QString root, entry; // as the file shows them once decoded
    } cases[] = {
        // The default character set: no charset line, the ANSI code page.
        {1, "", "windows-1252",
         "Gr\u00fc\u00dfe \\u2713 \\u041F\\u0440\\u0438\\u0432\\u0435\\u0442",
         "\\u041F\\u0440\\u0438\\u0432\\u0435\\u0442 \u20ac"},
        {204, "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">\n",
         "KOI8-R", "Gr\\u00FC\\u00DFe \\u2713 Привет", "Привет \\u20AC"},
    };
    for (const auto &c : cases) {
        // The charset of the table-of-contents font decides both the charset line and the encoding
        // of toc.htm's bytes; charset 1 writes no line and uses windows-1252, so Cyrillic is
        // escaped, while 204 writes KOI8-R, so the umlauts, the check mark and the euro sign are
        // escaped instead.
        m_project.TocFont().SetCharset(c.charset);
        ASSERT_TRUE(Export());
        QStringDecoder decode(c.codec);
        ASSERT_TRUE(decode.isValid());
        // Decoded with the expected codec, so any byte written in another encoding shows up as a
        // mismatch.
        const QString toc = decode(ReadFile(FilesPath("toc.htm")));
        const QString entries =
            TocEntries({"d.add(1, 0,'" + c.entry + "','javascript:void(0);');"});
        const QString expected = Lines(QString(Toc).arg(c.meta, c.root, entries));
        EXPECT_EQ(toc, expected) << c.charset << "\n" << toc.toStdString();
        // The frameset is always in the ANSI code page, with references.
        EXPECT_TRUE(ReadFile(SitePath())
                        .contains("<title>Gr\xfc\xdf"
                                  "e &#10003; &#1055;&#1088;&#1080;&#1074;&#1077;&#1090;</title>"));
    }
}

TEST_F(HtmlSite, FolderThatCannotBeMade)
{
    // A file named "files" keeps the folder from being made: one Error entry, with a space on both
    // sides of the message, and index.htm is not written, so the folder is made before any page.
    ASSERT_TRUE(WriteFile(OutputPath("site/files"), "a file where the folder should be"));
    EXPECT_FALSE(Export());
    ASSERT_EQ(m_log.Entries().size(), 1);
    EXPECT_EQ(m_log.Entries()[0].kind, TMemoryOutputLog::Error);
    EXPECT_EQ(m_log.Entries()[0].text, " Unable to create the export directory " +
                                           QDir::toNativeSeparators(OutputPath("site/files/")) +
                                           " ");
    EXPECT_FALSE(QFileInfo::exists(SitePath()));
}

TEST_F(HtmlSite, ErrorWhileWritingEndsTheRunAndSaysWhy)
{
    // Fine is written first; Broken's content cannot be read, which stops the run.
    AddTopic(ProjectRow(), "Fine", true, TextContent("x"));
    AddTopic(ProjectRow(), "Broken", true, "not a document");
    EXPECT_FALSE(Export());
    // Exactly two entries: the failure line, then an error naming the topic in quotes.
    ASSERT_EQ(m_log.Entries().size(), 2) << m_log.Text().toStdString();
    EXPECT_EQ(m_log.Entries()[0],
              (TMemoryOutputLog::TEntry{TMemoryOutputLog::Line,
                                        "An error occured while generating HTML files\r\n"}));
    EXPECT_EQ(m_log.Entries()[1].kind, TMemoryOutputLog::Error);
    EXPECT_TRUE(m_log.Entries()[1].text.contains("\"Broken\"")) << m_log.Text().toStdString();
    // What was written before stays; the table of contents was never saved.
    EXPECT_TRUE(QFileInfo::exists(SitePath()));
    EXPECT_TRUE(QFileInfo::exists(FilesPath("dtree.js")));
    EXPECT_FALSE(QFileInfo::exists(FilesPath("toc.htm")));
}

TEST_F(HtmlSite, TopicWhoseIdIsNoFileNameIsRefused)
{
    TTocRow *row = AddTopic(ProjectRow(), "Sneaky", true, TextContent("x"));
    // An ID with parent-folder steps would put the page outside the site; the export refuses it
    // and writes nothing there.
    Topic(row).SetID("../../outside");
    EXPECT_FALSE(Export());
    EXPECT_TRUE(m_log.Text().contains("cannot name a page file")) << m_log.Text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(OutputPath("outside.htm")));
}

} // namespace

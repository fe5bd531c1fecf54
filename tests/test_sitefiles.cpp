// The fixed files of the HTML site: all present, written byte for byte, and
// the tree menu working in a real browser.
#include "export/u_exporterror.h"
#include "export/u_sitefiles.h"
#include "tests/chromium.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// An ASSERT in a void helper returns only from the helper; the calling test goes on.
void WriteText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
}

// An unreadable file gives an empty array, which never equals a fixed file's content, because
// every fixed file is checked to be non-empty.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The carried file list must have the expected count, first and last names, and only non-empty
// content. Each GIF must start with the GIF89a signature and decode at the expected size with an
// alpha channel.
TEST(SiteFiles, EveryFixedFileIsCarried)
{
    const QStringList &names = SiteFixedFileNames();
    ASSERT_EQ(names.size(), 17);
    EXPECT_EQ(names.first(), "dtree.js");
    EXPECT_EQ(names.last(), "jsrelative.js");
    for (const QString &name : names) {
        const QByteArray bytes = SiteFixedFile(name);
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        if (name.endsWith(".gif")) {
            EXPECT_TRUE(bytes.startsWith("GIF89a")) << name.toStdString();
            const QImage picture = QImage::fromData(bytes, "GIF");
            EXPECT_EQ(picture.size(), QSize(18, 18)) << name.toStdString();
            EXPECT_TRUE(picture.hasAlphaChannel()) << name.toStdString();
        }
    }
    // toc.htm is not a fixed file, so asking for it gives empty bytes, the same as any name not in
    // the list.
    EXPECT_TRUE(SiteFixedFile("toc.htm").isEmpty());
}

TEST(SiteFiles, RelativeLinkScriptIsExact)
{
    // The expected script uses CRLF line ends and has no line end after the last brace. The C++
    // literal "\\\\" puts two backslashes into the script, which JavaScript reads as a single
    // backslash.
    const QByteArray expected = "function relativelnk(fn) {\r\n"
                                "var X, Y, sl, a, ra, link;\r\n"
                                "ra = /:/;\r\n"
                                "a = location.href.search(ra);\r\n"
                                "if (a == 2)\r\n"
                                "X = 14;\r\n"
                                "else\r\n"
                                "X = 7;\r\n"
                                "sl = \"\\\\\";\r\n"
                                "Y = location.href.lastIndexOf(sl) + 1;\r\n"
                                "link = 'file:///' + location.href.substring(X, Y) + fn;\r\n"
                                "location.href = link;\r\n"
                                "}";
    EXPECT_EQ(SiteFixedFile("jsrelative.js"), expected);
}

// An older dtree.js with other content must be overwritten with the fixed bytes, not left in
// place.
TEST(SiteFiles, WritesEveryFileReplacingOldOnes)
{
    QTemporaryDir dir;
    WriteText(dir.filePath("dtree.js"), "old script");
    WriteSiteFixedFiles(dir.path());
    for (const QString &name : SiteFixedFileNames())
        EXPECT_EQ(ReadBytes(dir.filePath(name)), SiteFixedFile(name)) << name.toStdString();
}

// Writing into a folder that does not exist must throw an EExportError naming the first file,
// dtree.js; if nothing throws, FAIL() reports it.
TEST(SiteFiles, UnwritableFolderNamesTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("no such folder");
    try {
        WriteSiteFixedFiles(missing);
        FAIL() << "expected an export error";
    } catch (const EExportError &error) {
        EXPECT_TRUE(error.Message().contains("dtree.js")) << error.what();
    }
}

// A table of contents as the HTML exporter writes it, with a caption that
// needs escaping in the page, a folder inside a folder, a topic without text
// and a web link.
const char *const TocPage = R"html(<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">
<html>

  <head>
    <link rel="StyleSheet" href="dtree.css" type="text/css" />
    <script type="text/javascript" src="dtree.js"></script>
  </head>

  <body>
  
    <script type="text/javascript"><!--
      d = new dTree('d');
      d.config.target = 'FrameMain';
      d.add(0,-1,'Tom\'s <b>&</b> help','javascript:void(0);');
      d.add(1, 0,'Chapter','A.htm');
      d.add(2, 1,'Section','B.htm');
      d.add(3, 2,'Detail','B.htm');
      d.add(4, 1,'Heading only','javascript:void(0);');
      d.add(5, 0,'Web','http://example.com/?a=1&b=2');
      document.write(d);
    //--></script>
    
  </body>

</html>)html";

// Clicks through the tree inside the frameset and records what it saw in an
// attribute of the frameset, where --dump-dom shows it.
const char *const Harness = R"html(<html>
<head><script>
function check() {
  var toc = frames['FrameTOC'].document;
  var before = toc.getElementById('d_c1').style.display;
  toc.getElementById('d_x1').parentNode.click();
  toc.getElementById('d_a2').click();
  setTimeout(function () {
    document.getElementById('frames').setAttribute('data-seen', [
      before,
      toc.getElementById('d_c1').style.display,
      toc.getElementById('d_x1').getAttribute('src'),
      toc.getElementById('d_i1').getAttribute('src'),
      toc.getElementById('d_a2').className,
      toc.getElementById('d_c2').style.display,
      frames['FrameMain'].document.body.innerText].join('|'));
  }, 500);
}
</script></head>
<frameset id="frames" cols="200,*" onload="setTimeout(check, 200)">
  <frame src="files/toc.htm" name="FrameTOC">
  <frame src="files/A.htm" name="FrameMain">
</frameset>
</html>)html";

// Builds a site by hand in a temporary folder: files/ holds the fixed files, the tree page and two
// plain pages. The harness at the top frames files/toc.htm and files/A.htm, which matches its
// frame srcs.
class SiteTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, SetUp stops here and the test body does not
        // run.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("files"));
        m_files = m_dir.filePath("files");
        WriteSiteFixedFiles(m_files);
        WriteText(m_files + "/toc.htm", TocPage);
        WriteText(m_files + "/A.htm", "<html><body>Page A</body></html>");
        WriteText(m_files + "/B.htm", "<html><body>Page B</body></html>");
        WriteText(m_dir.filePath("harness.htm"), Harness);
    }

    // The error is only an EXPECT, so the DOM comes back even on failure and the content checks
    // then fail in turn.
    QString Dom(const QString &path)
    {
        QString error;
        const QString dom = ChromiumDumpDom(QUrl::fromLocalFile(path).toString(), &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return dom;
    }

    QTemporaryDir m_dir;
    QString m_files;
};

// The dumped tree page shows how the dTree script rendered each d.add call. The caption holding a
// quote, tags and & appears escaped in the title. The javascript:void(0) entries become href "#"
// with no target, and the web link's & is escaped to &amp;.
TEST_F(SiteTree, ShowsEveryEntry)
{
    const QString dom = Dom(m_files + "/toc.htm");
    const char *const links[] = {
        {R"(<a id="d_a0" class="fvtree-link" title="Tom's &lt;b&gt;&amp;&lt;/b&gt; help" href="#")"},
        {R"(<a id="d_a1" class="fvtree-link" title="Chapter" href="A.htm" target="FrameMain")"},
        {R"(<a id="d_a2" class="fvtree-link" title="Section" href="B.htm" target="FrameMain")"},
        {R"(<a id="d_a3" class="fvtree-link" title="Detail" href="B.htm" target="FrameMain")"},
        {R"(<a id="d_a4" class="fvtree-link" title="Heading only" href="#")"},
        {R"(<a id="d_a5" class="fvtree-link" title="Web" href="http://example.com/?a=1&amp;b=2" target="FrameMain")"},
    };
    for (const char *link : links)
        EXPECT_TRUE(dom.contains(link)) << link << "\n" << dom.toStdString();
    // The root's entries show; folders start closed.
    EXPECT_TRUE(dom.contains(R"(<div class="fvtree-children" id="d_c0">)"));
    // Entry 1's children start hidden, with a plus box (d_x1) and a closed folder icon (d_i1).
    EXPECT_TRUE(dom.contains(R"(<div class="fvtree-children" id="d_c1" style="display:none">)"));
    EXPECT_TRUE(dom.contains(R"(<img src="plus.gif" alt="" id="d_x1">)"));
    EXPECT_TRUE(dom.contains(R"(<img src="folder.gif" alt="" id="d_i1">)"));
    // The last entry of a level ends its line; a deeper level keeps the line
    // of an ancestor that has siblings still to come.
    EXPECT_TRUE(dom.contains(
        R"(<img src="joinbottom.gif" alt=""><img src="page.gif" alt=""><a id="d_a5")"));
    // Detail sits three levels deep. The first line.gif stands for Chapter, which still has Web
    // after it; the second stands for Section, which still has "Heading only" after it. Detail is
    // last under Section, so it ends with joinbottom.
    EXPECT_TRUE(dom.contains(
        R"(<img src="line.gif" alt=""><img src="line.gif" alt=""><img src="joinbottom.gif" alt=""><img src="page.gif" alt=""><a id="d_a3")"));
}

// The harness reads the display of d_c1, clicks the plus box's link and then Section's entry, and
// after 500 ms joins seven observations with '|' into data-seen.
TEST_F(SiteTree, ClicksOpenFoldersAndPagesInTheMainFrame)
{
    const QString dom = Dom(m_dir.filePath("harness.htm"));
    const QRegularExpressionMatch seen =
        QRegularExpression(R"re(data-seen="([^"]*)")re").match(dom);
    ASSERT_TRUE(seen.hasMatch()) << dom.toStdString();
    const QStringList parts = seen.captured(1).split('|');
    // Exactly seven parts are needed; a harness that failed partway writes nothing, or a shorter
    // list.
    ASSERT_EQ(parts.size(), 7) << seen.captured(1).toStdString();
    EXPECT_EQ(parts[0], "none"); // closed at first
    EXPECT_EQ(parts[1], "");     // opened by its plus box
    EXPECT_EQ(parts[2], "minus.gif");
    EXPECT_EQ(parts[3], "folderopen.gif");
    EXPECT_EQ(parts[4], "fvtree-link fvtree-current"); // highlighted
    // Clicking Section's link also opens its own children, d_c2.
    EXPECT_EQ(parts[5], "");                           // a clicked folder opens
    EXPECT_EQ(parts[6], "Page B");                     // loaded into FrameMain
}

} // namespace

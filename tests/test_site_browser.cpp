// The exported HTML site in a real browser: headless Chromium opens the
// frameset from disk, the tree shows every entry, a click loads the entry's
// page into "FrameMain", and that page shows its table, picture, anchor link
// and variable; and author text, however it is made, plants no element,
// handler or script link in any page of a site the real program compiled.
#include "content/u_commatext.h"
#include "content/u_docstream.h"
#include "content/u_rvitems.h"
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "model/u_variables.h"
#include "tests/chromium.h"
#include "tests/export_fixture.h"
#include "tests/file_helpers.h"
#include "tests/program_run.h"
#include "tests/qt_print.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

// Loads the site in a frame of its own, opens every folder of the tree,
// clicks the entry named "Rich" and writes what it saw, as JSON, into the
// page, where --dump-dom shows it.
const char *const Harness = R"html(<!DOCTYPE html>
<html><body>
<iframe id="site" src="site/index.htm" width="1000" height="700"></iframe>
<pre id="seen"></pre>
<script>
function fileName(win) {
  return decodeURIComponent(win.location.pathname.split('/').pop());
}
function check() {
  var site = document.getElementById('site').contentWindow;
  var toc = site.frames['FrameTOC'].document;
  var seen = { start: fileName(site.frames['FrameMain']) };
  var expanders = toc.querySelectorAll('a.fvtree-expander');
  for (var i = 0; i < expanders.length; i++) expanders[i].click();
  var links = toc.querySelectorAll('a.fvtree-link'), rich = null;
  seen.entries = [];
  for (var i = 0; i < links.length; i++) {
    var a = links[i];
    seen.entries.push({ text: a.textContent, href: a.getAttribute('href'),
                        target: a.getAttribute('target') || '',
                        shown: a.getClientRects().length > 0 });
    if (a.textContent == 'Rich') rich = a;
  }
  if (rich) rich.click();
  setTimeout(function () {
    var main = site.frames['FrameMain'], page = main.document;
    var picture = page.images[0], anchors = page.querySelectorAll('a[name]');
    seen.clicked = fileName(main);
    seen.cells = Array.prototype.map.call(page.querySelectorAll('table td'),
                                          function (td) { return td.textContent.trim(); });
    seen.picture = picture ? { src: picture.getAttribute('src'), width: picture.naturalWidth } : null;
    seen.anchors = Array.prototype.map.call(anchors, function (a) { return a.name; });
    seen.links = Array.prototype.map.call(page.querySelectorAll('a[href]'),
                                          function (a) { return a.getAttribute('href'); });
    seen.text = page.body.innerText;
    document.getElementById('seen').textContent = JSON.stringify(seen);
  }, 500);
}
window.onload = function () { setTimeout(check, 200); };
</script>
</body></html>)html";

class SiteInBrowser : public TExportFixture
{
};

// Builds a small project, exports it with TExporterHtml into site/index.htm, and writes Harness
// beside the site folder so that its iframe's relative "site/index.htm" resolves. It then runs
// Chromium on the harness, cuts the JSON that the harness wrote out of the dumped DOM, and checks
// the tree, the click and the clicked page against what the project holds.
TEST_F(SiteInBrowser, TreeEntriesOpenTheirPagesInTheMainFrame)
{
    // Without a chromium executable on the path, ChromiumDumpDom cannot run, so the test is
    // skipped rather than failed.
    if (QStandardPaths::findExecutable("chromium").isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";

    ProjectNode().SetCaption("Browser Help");
    ProjectNode().Variables()->Add("Product", "Folivant Deluxe");
    // In the expected entries below, Empty, made with false, gets href "#" and no target, like the
    // root, while Welcome and Chapter, made with true, get their own pages.
    TTocRow *welcome = AddTopic(ProjectRow(), "Welcome", true, TextContent("Hello"));
    TTocRow *chapter = AddTopic(ProjectRow(), "Chapter", true, TextContent("Chapter text"));
    TTocRow *rich = AddTopic(chapter, "Rich");
    // The content is built from the topic's own ID because the expected links include this page's
    // file name followed by "#Part two".
    Topic(rich).SetContent(RichContent(Topic(rich).ID()));
    TTocRow *empty = AddTopic(chapter, "Empty", false);
    AddLink(empty, "Web", "http://example.com/");

    // The log gathers the exporter's messages so that a failed export prints them.
    TMemoryOutputLog log;
    ASSERT_TRUE(m_project.Export(ExporterRun<TExporterHtml>(log), OutputPath("site/index.htm")))
        << log.Text().toStdString();
    // The harness sits one level above site/, which matches its iframe src.
    ASSERT_TRUE(WriteFile(OutputPath("harness.htm"), Harness));

    QString error;
    // The file URL makes Chromium open the harness from disk; on failure, error comes back
    // non-empty.
    const QString dom =
        ChromiumDumpDom(QUrl::fromLocalFile(OutputPath("harness.htm")).toString(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The capture takes the pre's text on one line, which holds because JSON.stringify writes no
    // newlines.
    const QRegularExpressionMatch found =
        QRegularExpression(R"(<pre id="seen">(.*)</pre>)").match(dom);
    ASSERT_TRUE(found.hasMatch()) << dom.toStdString();
    QString json = found.captured(1);
    // The dump escapes the text of the pre, so these three entities are undone. The &amp; goes
    // last, so that "&amp;lt;" in the dump becomes the literal "&lt;" that the page held, not "<".
    json.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    // Text that is not JSON gives a null document whose object() is empty, which the next
    // assertion catches.
    const QJsonObject seen = QJsonDocument::fromJson(json.toUtf8()).object();
    ASSERT_FALSE(seen.isEmpty()) << json.toStdString();

    // Each topic's page file is its ID plus ".htm". The harness's fileName gives only the last,
    // URL-decoded segment of a frame's path, so these compare directly.
    const QString welcomePage = Topic(welcome).ID() + ".htm";
    const QString richPage = Topic(rich).ID() + ".htm";
    // Before any click, FrameMain holds the first topic, Welcome.
    EXPECT_EQ(seen["start"].toString(), welcomePage);

    // The expected entries follow tree order. The root and the textless topic link to "#" with no
    // target; every other entry, the web link included, opens in FrameMain.
    const struct
    {
        QString text, href, target;
    } entries[] = {
        {"Browser Help", "#", ""},
        {"Welcome", welcomePage, "FrameMain"},
        {"Chapter", Topic(chapter).ID() + ".htm", "FrameMain"},
        {"Rich", richPage, "FrameMain"},
        {"Empty", "#", ""},
        {"Web", "http://example.com/", "FrameMain"},
    };
    const QJsonArray shown = seen["entries"].toArray();
    // The count must match exactly, so that a missing or extra entry stops the test before the
    // per-index comparison misreports it.
    ASSERT_EQ(shown.size(), int(std::size(entries))) << json.toStdString();
    for (int i = 0; i < shown.size(); ++i) {
        const QJsonObject entry = shown[i].toObject();
        EXPECT_EQ(entry["text"].toString(), entries[i].text) << i;
        EXPECT_EQ(entry["href"].toString(), entries[i].href) << i;
        EXPECT_EQ(entry["target"].toString(), entries[i].target) << i;
        // An entry counts as shown only if it has client rects, that is, if it was rendered once
        // the harness had clicked every folder expander; entries inside a closed folder have none.
        EXPECT_TRUE(entry["shown"].toBool()) << entries[i].text.toStdString();
    }

    // This is the file FrameMain shows 500 ms after the harness clicked "Rich".
    EXPECT_EQ(seen["clicked"].toString(), richPage);
    // The cells come in document order, trimmed, so a two-by-two table reads row by row: A1, B1,
    // A2, B2.
    EXPECT_EQ(seen["cells"].toArray(), QJsonArray({"A1", "B1", "A2", "B2"}));
    const QJsonObject picture = seen["picture"].toObject();
    // The src is compared as written, relative to the page, not as the resolved URL.
    EXPECT_EQ(picture["src"].toString(), "img_1.png");
    // A browser reports naturalWidth 0 for a picture that failed to load, so a width of 8 shows
    // that the file is really there beside the page.
    EXPECT_EQ(picture["width"].toInt(), 8); // loaded
    // The anchor name keeps its space; the link below uses the same raw name, since getAttribute
    // returns it unescaped.
    EXPECT_EQ(seen["anchors"].toArray(), QJsonArray({"Part two"}));
    EXPECT_TRUE(seen["links"].toArray().contains(richPage + "#Part two")) << json.toStdString();
    const QString text = seen["text"].toString();
    EXPECT_TRUE(text.contains("Made by Folivant Deluxe")) << text.toStdString();
    EXPECT_FALSE(text.contains("Product")) << text.toStdString();
    EXPECT_TRUE(text.contains("Help pages made with Folivant")) << text.toStdString();
}

// Loads each page of the site in turn, after its scripts ran, and writes
// what author text could have made of it, as JSON, into the page: elements
// planted by it (class "pwned"), event handlers other than the tree's own,
// links and sources with a script address, and the tree's entries. Planted
// handlers that ran set "pwned" on this window.
const char *const InspectingHarness = R"html(<!DOCTYPE html>
<html><body>
<pre id="seen"></pre>
<script>
var pages = %1, seen = { pages: {} }, next = 0;
function isScriptAddress(url) {
  var colon = url.indexOf(':');
  if (colon < 0) return false;
  var scheme = url.substring(0, colon).replace(/[\u0000-\u0020\u007f]/g, '').toLowerCase();
  return /^(javascript|jscript|vbscript|livescript|mocha|data)$/.test(scheme);
}
function inspect(doc) {
  var found = { planted: doc.querySelectorAll('.pwned').length, handlers: [], scriptLinks: [],
                entries: [], anchors: [], links: [], text: doc.body ? doc.body.innerText : '' };
  var all = doc.getElementsByTagName('*');
  for (var i = 0; i < all.length; i++) {
    for (var j = 0; j < all[i].attributes.length; j++) {
      var a = all[i].attributes[j];
      if (/^on/i.test(a.name) && !/^d\.(toggle|pick)\(\d+\);(return false;)?$/.test(a.value))
        found.handlers.push(all[i].tagName + ' ' + a.name + '=' + a.value);
      if ((a.name == 'href' || a.name == 'src') && isScriptAddress(a.value))
        found.scriptLinks.push(a.value);
    }
  }
  var entries = doc.querySelectorAll('a.fvtree-link');
  for (var i = 0; i < entries.length; i++) found.entries.push(entries[i].textContent);
  var anchors = doc.querySelectorAll('a[name]');
  for (var i = 0; i < anchors.length; i++) found.anchors.push(anchors[i].getAttribute('name'));
  var links = doc.querySelectorAll('a[href]');
  for (var i = 0; i < links.length; i++) found.links.push(links[i].getAttribute('href'));
  return found;
}
function load() {
  if (next == pages.length) {
    seen.pwned = window.pwned || 0;
    document.getElementById('seen').textContent = JSON.stringify(seen);
    return;
  }
  var frame = document.createElement('iframe'), page = pages[next++];
  frame.onload = function () {
    setTimeout(function () { seen.pages[page] = inspect(frame.contentDocument); load(); }, 200);
  };
  frame.src = page;
  document.body.appendChild(frame);
}
window.onload = load;
</script>
</body></html>)html";

// Fills captions, the default topic ID, a variable, an anchor, topic links and link addresses with
// markup and script addresses, then saves the project. The real program compiles it headless, and
// the inspecting harness loads the index, the tree and the topic page one after another. Each page
// must hold no planted element, foreign handler or script address, and must show the author's text
// exactly as typed.
TEST_F(SiteInBrowser, AuthorTextMakesNoElementOrScript)
{
    if (QStandardPaths::findExecutable("chromium").isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";

    // Ends a script block or a comment, plants an element and a handler
    // that runs by itself.
    const QString planted = QStringLiteral("--></script><b class=\"pwned\">b</b>"
                                           "<img class=\"pwned\" src=\"x\" "
                                           "onerror=\"top.pwned=1\">");
    // An attribute value that ends itself and adds a handler.
    const QString breakout = QStringLiteral("x\" onmouseover=\"top.pwned=1\" class=\"pwned");
    // These are script addresses in forms a browser may still run: with a leading space, a tab
    // inside the scheme, in upper case, behind a control character, under another script scheme,
    // and as a data page. The harness strips U+0000 to U+0020 and U+007F from the scheme before
    // comparing, so it catches each one.
    const QStringList scriptAddresses{"javascript:top.pwned=1",
                                      " javascript:top.pwned=1",
                                      "java\tscript:top.pwned=1",
                                      "JAVASCRIPT:top.pwned=1",
                                      "\x01javascript:top.pwned=1",
                                      "vbscript:msgbox(1)",
                                      "data:text/html,<script>top.pwned=1</script>"};

    ProjectNode().SetCaption(planted);
    // The default topic ID names no topic; it carries the attribute-breaking value so that every
    // place that writes it into the site is exercised.
    ProjectNode().SetDefaultTopicID(breakout);
    ProjectNode().Variables()->Add("Evil", planted);

    QTextDocument document;
    QTextCursor cursor(&document);
    InsertItem(cursor, TRVfvtVariable("Evil"));
    InsertItem(cursor, TRVfvtAnchor(breakout));
    // Each link is a new block whose text "link" carries an anchor href. WriteCommaText packs the
    // link's kind, its address and, for file links, "relative" into that one href string.
    const auto addLink = [&cursor](const QStringList &target) {
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(WriteCommaText(target));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("link"), link);
    };
    for (const QString &address : scriptAddresses) {
        addLink({"URLTopic", address});
        addLink({"FileLink", address, "relative"});
    }
    // This ordinary web link must survive, which shows that links are not simply all dropped.
    addLink({"URLTopic", "http://example.com/"});
    // The caption has a line separator (U+2028) in it, so it also tests that character inside the
    // tree's script.
    TTocRow *topic = AddTopic(ProjectRow(), planted + QChar::LineSeparator + "topic");
    // A link from the topic to itself with the breakout value as the anchor; it is expected as the
    // page file, then "#", then the raw value.
    addLink({"TopicLink", Topic(topic).ID(), breakout});
    Topic(topic).SetContent(SaveDocumentStream(document));
    QStringList captions{planted, planted + QChar::LineSeparator + "topic"};
    for (const QString &address : scriptAddresses) {
        AddLink(ProjectRow(), planted + " link", address);
        captions << planted + " link";
    }

    // Compiled by the real program, as an author or a build server would.
    m_project.SaveAs(OutputPath("Hostile.fvt"));
    // The program runs in the output folder, so the project file and the site path in its
    // arguments are relative to the folder where the harness is written.
    const TProgramRun run =
        RunHeadless(m_output.path(), {"Hostile.fvt", "/c", "/uxc", "/oxh=site/index.htm"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
    // The topic pages sit in site/files/, beside toc.htm, while index.htm sits one level up.
    const QString topicPage = "site/files/" + Topic(topic).ID() + ".htm";
    const QStringList pages{"site/index.htm", "site/files/toc.htm", topicPage};
    // The %1 in the harness becomes the JSON array of page paths, which gives "var pages = [...]".
    ASSERT_TRUE(WriteFile(
        OutputPath("harness.htm"),
        QString(InspectingHarness)
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(pages)).toJson()))
            .toUtf8()));

    QString error;
    const QString dom =
        ChromiumDumpDom(QUrl::fromLocalFile(OutputPath("harness.htm")).toString(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QRegularExpressionMatch found =
        QRegularExpression(R"(<pre id="seen">(.*)</pre>)").match(dom);
    ASSERT_TRUE(found.hasMatch()) << dom.toStdString();
    QString json = found.captured(1);
    json.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    const QJsonObject seen = QJsonDocument::fromJson(json.toUtf8()).object();
    ASSERT_FALSE(seen.isEmpty()) << json.toStdString();

    // Planted handlers set top.pwned. Each page is loaded in an iframe of the harness, so top is
    // the harness window, which reports anything that ran here.
    EXPECT_EQ(seen["pwned"].toInt(), 0);
    for (const QString &page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QJsonObject inPage = seen["pages"].toObject()[page].toObject();
        ASSERT_FALSE(inPage.isEmpty()) << json.toStdString();
        EXPECT_EQ(inPage["planted"].toInt(), 0);
        // The harness lists every on* attribute except the tree's own d.toggle(n) and d.pick(n)
        // calls, so any other handler makes this array non-empty.
        EXPECT_EQ(inPage["handlers"].toArray(), QJsonArray());
        EXPECT_EQ(inPage["scriptLinks"].toArray(), QJsonArray());
    }
    // The author's text shows as it was typed.
    const QJsonObject toc = seen["pages"].toObject()["site/files/toc.htm"].toObject();
    // The entries must match the captions exactly, which means the markup shows as text instead of
    // being parsed.
    EXPECT_EQ(toc["entries"].toArray(), QJsonArray::fromStringList(captions));
    const QJsonObject page = seen["pages"].toObject()[topicPage].toObject();
    // The anchor's name attribute must hold the breakout value whole, quote included.
    EXPECT_EQ(page["anchors"].toArray(), QJsonArray({breakout}));
    EXPECT_TRUE(page["text"].toString().contains(planted)) << page["text"].toString().toStdString();
    // The exact list drops every script address and keeps, in page order, the web link, the topic
    // link with its anchor, and a third, fixed address.
    EXPECT_EQ(page["links"].toArray(),
              QJsonArray({"http://example.com/", Topic(topic).ID() + ".htm#" + breakout,
                          "https://folivant.orvane.example"}));
}

} // namespace

// The exported HTML site in a real browser: headless Chromium opens the
// frameset from disk, the tree shows every entry, a click loads the entry's
// page into "FrameMain", and that page shows its table, picture, anchor link
// and variable.
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "model/u_variables.h"
#include "tests/chromium.h"
#include "tests/export_fixture.h"
#include "tests/file_helpers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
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

TEST_F(SiteInBrowser, TreeEntriesOpenTheirPagesInTheMainFrame)
{
    if (QStandardPaths::findExecutable("chromium").isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";

    ProjectNode().SetCaption("Browser Help");
    ProjectNode().Variables()->Add("Product", "Folivant Deluxe");
    TTocRow *welcome = AddTopic(ProjectRow(), "Welcome", true, TextContent("Hello"));
    TTocRow *chapter = AddTopic(ProjectRow(), "Chapter", true, TextContent("Chapter text"));
    TTocRow *rich = AddTopic(chapter, "Rich");
    Topic(rich).SetContent(RichContent(Topic(rich).ID()));
    TTocRow *empty = AddTopic(chapter, "Empty", false);
    AddLink(empty, "Web", "http://example.com/");

    TMemoryOutputLog log;
    ASSERT_TRUE(m_project.Export(ExporterRun<TExporterHtml>(log), OutputPath("site/index.htm")))
        << log.Text().toStdString();
    ASSERT_TRUE(WriteFile(OutputPath("harness.htm"), Harness));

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

    const QString welcomePage = Topic(welcome).ID() + ".htm";
    const QString richPage = Topic(rich).ID() + ".htm";
    EXPECT_EQ(seen["start"].toString(), welcomePage);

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
    ASSERT_EQ(shown.size(), int(std::size(entries))) << json.toStdString();
    for (int i = 0; i < shown.size(); ++i) {
        const QJsonObject entry = shown[i].toObject();
        EXPECT_EQ(entry["text"].toString(), entries[i].text) << i;
        EXPECT_EQ(entry["href"].toString(), entries[i].href) << i;
        EXPECT_EQ(entry["target"].toString(), entries[i].target) << i;
        EXPECT_TRUE(entry["shown"].toBool()) << entries[i].text.toStdString();
    }

    EXPECT_EQ(seen["clicked"].toString(), richPage);
    EXPECT_EQ(seen["cells"].toArray(), QJsonArray({"A1", "B1", "A2", "B2"}));
    const QJsonObject picture = seen["picture"].toObject();
    EXPECT_EQ(picture["src"].toString(), "img_1.png");
    EXPECT_EQ(picture["width"].toInt(), 8); // loaded
    EXPECT_EQ(seen["anchors"].toArray(), QJsonArray({"Part two"}));
    EXPECT_TRUE(seen["links"].toArray().contains(richPage + "#Part two")) << json.toStdString();
    const QString text = seen["text"].toString();
    EXPECT_TRUE(text.contains("Made by Folivant Deluxe")) << text.toStdString();
    EXPECT_FALSE(text.contains("Product")) << text.toStdString();
    EXPECT_TRUE(text.contains("Help pages made with Folivant")) << text.toStdString();
}

} // namespace

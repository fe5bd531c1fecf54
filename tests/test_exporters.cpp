// Topic pages: header, content, footer and credit line by page properties,
// variables replaced at any table depth, pictures numbered across pages, the
// head line and every kind of hyperlink target.
#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "export/u_exporterror.h"
#include "export/u_exporters_rvbase.h"
#include "export/u_exportlog.h"
#include "model/u_htmlproperties.h"
#include "model/u_variables.h"
#include "tests/export_fixture.h"
#include "tests/file_helpers.h"
#include "tests/qt_print.h"
#include "util/u_utils.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <pugixml.hpp>

namespace {

// Builds pages without writing any file of its own.
class TPageExporter : public TExporterRVBase
{
public:
    // The output path is left empty: pages go to the folder passed to BuildTopicPage, not to a
    // site of its own.
    TPageExporter(TProject &project, TPageTarget target = TPageTarget::Site)
        : TExporterRVBase(project, QString(), target)
    {}
    // Execute does nothing, so only the base class's page building is exercised.
    bool Execute(TOutputLog &) override { return true; }
    // Makes Row the current node, as the tree walk does.
    void Visit(TTocRow *row) { ExportNode(Project().Tree(), *row); }
};

// The texts of a page's paragraphs, in order, and the CSS of each.
struct TParagraph
{
    QString text;
    QString css;
};

// The page is parsed as XML, so one that is not well formed fails the test; for each <p> the text
// nodes are joined and the class's rule is looked up in the raw page, so class c with ".c { color:
// red; }" gives css "color: red".
QList<TParagraph> Paragraphs(const QByteArray &page)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(page.constData(), page.size());
    EXPECT_TRUE(parsed) << parsed.description() << "\n" << page.constData();
    // The regex runs over the page read as Latin-1, while pugixml's text values are decoded as
    // UTF-8.
    const QString html = QString::fromLatin1(page);
    QList<TParagraph> paragraphs;
    for (const pugi::xpath_node &found : document.select_nodes("//p")) {
        QString text;
        for (const pugi::xpath_node &piece : found.node().select_nodes(".//text()"))
            text += QString::fromUtf8(piece.node().value());
        const QString className = QString::fromUtf8(found.node().attribute("class").value());
        const QRegularExpression rule("\\." + className + " \\{ (.*); \\}");
        paragraphs << TParagraph{text, rule.match(html).captured(1)};
    }
    return paragraphs;
}

QStringList Texts(const QList<TParagraph> &paragraphs)
{
    QStringList texts;
    for (const TParagraph &p : paragraphs)
        texts << p.text;
    return texts;
}

// Expected as the last paragraph of every page, whatever the page properties say.
const QString CreditLine = QStringLiteral("Help pages made with Folivant");

class TopicPage : public TExportFixture
{
protected:
    void SetUp() override { ProjectNode().SetCopyright("(c) Orvane"); }

    // Visit comes first so that the exporter knows the current node; the page lands as ID.htm in
    // the output folder, and a fresh exporter is used for each build.
    QByteArray Build(TTocRow *row, TPageTarget target = TPageTarget::Site)
    {
        TPageExporter exporter(m_project, target);
        exporter.Visit(row);
        exporter.BuildTopicPage(m_tree, *row, AddBackslash(m_output.path()));
        return ReadFile(OutputPath(Topic(row).ID() + ".htm"));
    }

    // Items(0) is the default entry, used for any level that has no entry of its own.
    THTMLProperties &Properties() { return *ProjectNode().HTMLProperties(); }
};

TEST_F(TopicPage, HeaderContentFooterAndCreditLineAsThePropertiesSay)
{
    const struct
    {
        bool header, footer;
        QStringList paragraphs;
    } cases[] = {
        {true, true, {"Welcome", "Body text", "(c) Orvane", CreditLine}},
        {true, false, {"Welcome", "Body text", CreditLine}},
        {false, true, {"Body text", "(c) Orvane", CreditLine}},
        {false, false, {"Body text", CreditLine}},
    };
    TTocRow *row = AddTopic(ProjectRow(), "Welcome", true, TextContent("Body text"));
    for (const auto &c : cases) {
        Properties().Items(0)->SetShowHeader(c.header);
        Properties().Items(0)->SetShowFooter(c.footer);
        EXPECT_EQ(Texts(Paragraphs(Build(row))), c.paragraphs) << c.header << c.footer;
    }
}

TEST_F(TopicPage, EmptyDocumentStillGetsItsBandsAndAnEmptyFooter)
{
    ProjectNode().SetCopyright("");
    TTocRow *row = AddTopic(ProjectRow(), "Blank");
    EXPECT_EQ(Texts(Paragraphs(Build(row))), QStringList({"Blank", "\u00a0", CreditLine}));
}

TEST_F(TopicPage, BandsTakeTheirLookFromTheLevelsEntry)
{
    // Top is at level 1, so it takes this entry: its header is shown with this colour and font
    // although the default entry hides the header.
    THTMLProperty *level1 = Properties().Add(1);
    level1->SetHeaderBackColor(RGBToColor(0x12, 0x34, 0x56));
    level1->HeaderFont().SetName("Georgia");
    level1->SetFooterBackColor(RGBToColor(0xAB, 0xCD, 0xEF));
    Properties().Items(0)->SetShowHeader(false);
    TTocRow *top = AddTopic(ProjectRow(), "Top", true, TextContent("x"));
    TTocRow *child = AddTopic(top, "Child", true, TextContent("y"));
    TTocRow *grandChild = AddTopic(child, "Grandchild", true, TextContent("z"));

    const QList<TParagraph> page = Paragraphs(Build(top));
    // Four paragraphs: header, text, footer, credit; the header has a 20px bottom margin, the
    // footer is centred with a 20px top margin.
    ASSERT_EQ(page.size(), 4);
    EXPECT_TRUE(page[0].css.contains("background-color: #123456")) << page[0].css.toStdString();
    EXPECT_TRUE(page[0].css.contains("margin: 0px 0px 20px 0px")) << page[0].css.toStdString();
    EXPECT_TRUE(page[2].css.contains("text-align: center")) << page[2].css.toStdString();
    EXPECT_TRUE(page[2].css.contains("background-color: #abcdef")) << page[2].css.toStdString();
    EXPECT_TRUE(page[2].css.contains("margin: 20px 0px 0px 0px")) << page[2].css.toStdString();
    const QString html = QString::fromLatin1(Build(top));
    EXPECT_TRUE(html.contains("font-family: 'Georgia'")) << html.toStdString();

    // Levels 2 and 3 have no entry: the default one has no header.
    EXPECT_EQ(Texts(Paragraphs(Build(child))).first(), "y");
    EXPECT_EQ(Texts(Paragraphs(Build(grandChild))).first(), "z");
}

TEST_F(TopicPage, ProjectWithoutPageProperties)
{
    // With no entry at all the header and footer are still shown, and the export adds no entry to
    // the project.
    Properties().Clear();
    TTocRow *row = AddTopic(ProjectRow(), "Alone", true, TextContent("text"));
    EXPECT_EQ(Texts(Paragraphs(Build(row))),
              QStringList({"Alone", "text", "(c) Orvane", CreditLine}));
    EXPECT_EQ(Properties().Count(), 0); // the project is left as it was
}

TEST_F(TopicPage, CreditLineIsAParagraphOfItsOwnWithATopRule)
{
    // The credit paragraph has a grey rule above it and none below, on a white background.
    const QByteArray page = Build(AddTopic(ProjectRow(), "T", true, TextContent("text")));
    const TParagraph credit = Paragraphs(page).last();
    EXPECT_EQ(credit.text, CreditLine);
    for (const char *css :
         {"text-align: left", "margin: 30px 0px 0px 0px", "background-color: #ffffff",
          "border-top: 1px solid #c0c0c0", "padding-top: 3px"})
        EXPECT_TRUE(credit.css.contains(css)) << css << " in " << credit.css.toStdString();
    EXPECT_FALSE(credit.css.contains("border-bottom"));
    EXPECT_TRUE(page.contains("<a href=\"https://folivant.orvane.example\" target=\"_blank\">"))
        << page.constData();
}

TEST_F(TopicPage, HeadLineAndTextStyle0)
{
    // The default font becomes the body's font family; the title is escaped for HTML, and the
    // fixed head line follows the style block.
    m_project.DefaultFont().SetName("Tahoma");
    TTocRow *row = AddTopic(ProjectRow(), "Fish & Chips", true, TextContent("text"));
    const QByteArray site = Build(row);
    EXPECT_TRUE(site.contains("<title>Fish &amp; Chips</title>")) << site.constData();
    EXPECT_TRUE(site.contains("</style>\r\n" + FixedHeadLine().toLatin1() + "\r\n</head>"))
        << site.constData();
    EXPECT_TRUE(site.contains("body { font-family: 'Tahoma'")) << site.constData();
    // For compiled help the jsRelative.js script comes between the style block and the fixed head
    // line.
    const QByteArray help = Build(row, TPageTarget::CompiledHelp);
    EXPECT_TRUE(help.contains("</style>\r\n<script language=\"javascript\" "
                              "src=\"jsRelative.js\"></script>\r\n" +
                              FixedHeadLine().toLatin1() + "\r\n</head>"))
        << help.constData();
}

TEST_F(TopicPage, ContentTakesTheLevelsBackgroundUnlessTheDocumentHasItsOwn)
{
    // The default entry's background is used unless the document's root frame has a background of
    // its own, which wins.
    Properties().Items(0)->SetBackgroundColor(RGBToColor(0xfc, 0xfb, 0xf7));
    TTocRow *plain = AddTopic(ProjectRow(), "Plain", true, TextContent("text"));
    QTextDocument coloured;
    QTextFrameFormat root = coloured.rootFrame()->frameFormat();
    root.setBackground(QColor(0x10, 0x20, 0x30));
    coloured.rootFrame()->setFrameFormat(root);
    QTextCursor(&coloured).insertText("own");
    TTocRow *own = AddTopic(ProjectRow(), "Own", true, SaveDocumentStream(coloured));

    // Captures the first background colour of the body rule as lower-case hex.
    const QRegularExpression body("body \\{ [^}]*background-color: (#[0-9a-f]{6})");
    EXPECT_EQ(body.match(QString::fromLatin1(Build(plain))).captured(1), "#fcfbf7");
    EXPECT_EQ(body.match(QString::fromLatin1(Build(own))).captured(1), "#102030");
}

TEST_F(TopicPage, UnreadableDocumentNamesTheTopic)
{
    // Content that is not a document stream makes BuildTopicPage throw an EExportError whose
    // message names the topic in quotes.
    TTocRow *row = AddTopic(ProjectRow(), "Broken", true, "not a document");
    TPageExporter exporter(m_project);
    try {
        exporter.BuildTopicPage(m_tree, *row, AddBackslash(m_output.path()));
        FAIL() << "expected an export error";
    } catch (const EExportError &error) {
        EXPECT_TRUE(error.Message().startsWith("The page of the topic \"Broken\"")) << error.what();
    }
}

// A document with one 4x4 red PNG registered under "pic" and an image referring to it, saved as a
// stream.
QByteArray PictureDocument()
{
    QTextDocument document;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    AddPicture(document, "pic", png);
    QTextImageFormat picture;
    picture.setName("pic");
    QTextCursor(&document).insertImage(picture);
    return SaveDocumentStream(document);
}

// Pictures are written as img_N.png with a counter that runs across pages and, as the second
// exporter shows, across exporters too, giving img_3 rather than img_1; Images lists only the
// files this exporter wrote.
TEST_F(TopicPage, PicturesAreNumberedAcrossPagesAndRuns)
{
    TTocRow *first = AddTopic(ProjectRow(), "One", true, PictureDocument());
    TTocRow *second = AddTopic(ProjectRow(), "Two", true, PictureDocument());
    const QString folder = AddBackslash(m_output.path());
    TPageExporter exporter(m_project);
    exporter.BuildTopicPage(m_tree, *first, folder);
    exporter.BuildTopicPage(m_tree, *second, folder);
    EXPECT_EQ(exporter.Images(), QStringList({"img_1.png", "img_2.png"}));
    EXPECT_TRUE(ReadFile(folder + Topic(second).ID() + ".htm").contains("src=\"img_2.png\""));

    TPageExporter again(m_project);
    again.BuildTopicPage(m_tree, *first, folder);
    EXPECT_EQ(again.Images(), QStringList({"img_3.png"}));
}

TEST(ExporterBase, NeedsTheWorkingDirectory)
{
    TTocTree tree;
    // Building an exporter for a project made with a null second argument throws at construction,
    // with the temporary-directory message.
    TProject project(tree, nullptr);
    try {
        TPageExporter exporter(project);
        FAIL() << "expected an export error";
    } catch (const EExportError &error) {
        EXPECT_EQ(error.Message(),
                  "Error exporting project - Cannot create or access temporary directory");
    }
}

// --- Variables -------------------------------------------------------------

class PageVariables : public TExportFixture
{
protected:
    // The texts of the document's variable items, in order.
    static QStringList VariableTexts(const QTextDocument &document)
    {
        QStringList texts;
        // DocumentItems yields the variable items in document order, including those inside
        // tables.
        for (const TDocumentItem &found : DocumentItems(document))
            texts << found.Item->Text();
        return texts;
    }
};

TEST_F(PageVariables, ReplacedInNestedTablesUnknownAndEmptyKeepTheirNames)
{
    ProjectNode().SetCaption("My Help");
    // Names are matched ignoring case, so "product" finds Product and "TITLE" gives the caption;
    // unknown names and a variable whose value is empty keep their names, and an anchor called
    // Product is left alone.
    ProjectNode().Variables()->Add("Product", "Folivant");
    ProjectNode().Variables()->Add("Empty", "x");
    ProjectNode().Variables()->WriteValue("Empty", "");

    QTextDocument document;
    QTextCursor cursor(&document);
    InsertItem(cursor, TRVfvtVariable("product"));
    InsertItem(cursor, TRVfvtVariable("Nowhere"));
    // A table inside a table cell, to show that replacement reaches nested tables.
    QTextTable *outer = cursor.insertTable(1, 2);
    QTextCursor cell = outer->cellAt(0, 1).firstCursorPosition();
    QTextTable *inner = cell.insertTable(2, 1);
    QTextCursor deep = inner->cellAt(1, 0).firstCursorPosition();
    InsertItem(deep, TRVfvtVariable("TITLE"));
    InsertItem(deep, TRVfvtVariable("Unknown"));
    InsertItem(deep, TRVfvtAnchor("Product"));
    InsertItem(deep, TRVfvtVariable("Empty"));

    TPageExporter(m_project).SubstituteVariables(document);
    EXPECT_EQ(VariableTexts(document),
              QStringList({"Folivant", "Nowhere", "My Help", "Unknown", "Product", "Empty"}));
}

// --- Hyperlinks ------------------------------------------------------------

class Hyperlinks : public TExportFixture
{
protected:
    // Tree order: Chapter, Section, Other, Heading only (no text), Last; Section and Other are
    // siblings under Chapter.
    void SetUp() override
    {
        m_chapter = AddTopic(ProjectRow(), "Chapter");
        m_section = AddTopic(m_chapter, "Section");
        m_other = AddTopic(m_chapter, "Other");
        m_empty = AddTopic(ProjectRow(), "Heading only", false);
        m_last = AddTopic(m_empty, "Last");
    }

    QString Id(TTocRow *row) const { return row->Node()->ID(); }

    // What the page of Current writes for Target: address, then the extra
    // attributes.
    QString Link(TTocRow *current, const QString &target, TPageTarget kind = TPageTarget::Site)
    {
        // DoWriteHyperlink fills the address and the extra attributes, and each extra is appended
        // as " name=value", so a blank target gives "address target=_blank".
        TPageExporter exporter(m_project, kind);
        exporter.Visit(current);
        QString address;
        THTMLAttributes extras;
        exporter.DoWriteHyperlink(target, address, extras);
        for (const auto &[name, value] : extras)
            address += ' ' + name + "=" + value;
        return address;
    }

    TTocRow *m_chapter, *m_section, *m_other, *m_empty, *m_last;
};

TEST_F(Hyperlinks, TopicLinks)
{
    const QString section = Id(m_section) + ".htm";
    // Targets are a kind followed by comma-separated arguments; a quoted third argument becomes
    // the anchor after "#".
    EXPECT_EQ(Link(m_chapter, "TopicLink," + Id(m_section)), section);
    // A target written in lower case still finds the page as it is named.
    EXPECT_EQ(Link(m_chapter, "TopicLink," + Id(m_section).toLower()), section);
    EXPECT_EQ(Link(m_chapter, "TopicLink," + Id(m_section) + ",\"Chapter two\""),
              section + "#Chapter two");
    // A topic without text has no page, so no address; an unknown ID, a missing ID, an unknown
    // kind or an empty target give none either.
    EXPECT_EQ(Link(m_chapter, "TopicLink," + Id(m_empty)), "");
    EXPECT_EQ(Link(m_chapter, "TopicLink,{00000000-0000-0000-0000-000000000000}"), "");
    EXPECT_EQ(Link(m_chapter, "TopicLink"), "");
    EXPECT_EQ(Link(m_chapter, "Somewhere," + Id(m_section)), "");
    EXPECT_EQ(Link(m_chapter, ""), "");
}

TEST_F(Hyperlinks, Navigation)
{
    // "first" and "last" go to the first and the last topic in tree order; "next" and "previous"
    // walk tree order unless "sibling" is given; the root is no parent page, and an unknown word
    // gives no address.
    const struct
    {
        TTocRow *from;
        const char *target;
        TTocRow *to; // none: no address
    } cases[] = {
        {m_section, "Navigation,first", m_chapter},
        {m_section, "Navigation,first,sibling", m_chapter},
        {m_chapter, "Navigation,last", m_last},
        {m_section, "Navigation,parent", m_chapter},
        {m_chapter, "Navigation,parent", nullptr},
        {m_last, "Navigation,parent", m_empty}, // a topic without text still counts
        {m_chapter, "Navigation,next", m_section},
        {m_chapter, "Navigation,next,sibling", m_empty},
        {m_last, "Navigation,next", nullptr},
        {m_section, "Navigation,previous", m_chapter},
        {m_section, "Navigation,previous,sibling", nullptr},
        {m_other, "Navigation,previous,sibling", m_section},
        {m_chapter, "Navigation,previous", nullptr},
        {m_chapter, "Navigation,default", nullptr},
        {m_chapter, "Navigation,sideways", nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Link(c.from, c.target), c.to ? Id(c.to) + ".htm" : QString())
            << c.target << " from " << c.from->Node()->Caption().toStdString();

    // The default topic is found by ID ignoring case, and the link uses the page file's own case.
    ProjectNode().SetDefaultTopicID(Id(m_other).toLower());
    EXPECT_EQ(Link(m_chapter, "Navigation,default"), Id(m_other) + ".htm");
}

TEST_F(Hyperlinks, AddressesAndFiles)
{
    const struct
    {
        const char *target;
        const char *site;
        const char *compiledHelp;
    } cases[] = {
        {"URLTopic,http://example.com/a?b=1", "http://example.com/a?b=1",
         "http://example.com/a?b=1"},
        {"URLTopic,http://example.com,blank", "http://example.com target=_blank",
         "http://example.com target=_blank"},
        {"URLTopic,mailto:jo@example.com,\"Hello there\"",
         "mailto:jo@example.com?subject=Hello there", "mailto:jo@example.com?subject=Hello there"},
        {"URLTopic,mailto:jo@example.com,",
         "mailto:jo@example.com?subject=", "mailto:jo@example.com?subject="},
        {"URLTopic,mailto:jo@example.com", "mailto:jo@example.com", "mailto:jo@example.com"},
        // Not an e-mail address by the test (a "." before the "@"): a web address.
        {"URLTopic,mailto:j.o@example.com,blank", "mailto:j.o@example.com target=_blank",
         "mailto:j.o@example.com target=_blank"},
        {"FileLink,C:\\docs\\manual.pdf", "file://C:\\docs\\manual.pdf",
         "file://C:\\docs\\manual.pdf"},
        {"FileLink,docs\\manual.pdf,relative", "docs/manual.pdf",
         " onclick=relativelnk('docs/manual.pdf') style=cursor: hand"},
        {"FileLink,\"Tom's docs\\a.pdf\",relative", "Tom's docs/a.pdf",
         " onclick=relativelnk('Tom\\'s docs/a.pdf') style=cursor: hand"},
        {"FileLink,a.pdf,absolute", "file://a.pdf", "file://a.pdf"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Link(m_chapter, c.target), c.site) << c.target;
        EXPECT_EQ(Link(m_chapter, c.target, TPageTarget::CompiledHelp), c.compiledHelp) << c.target;
    }
}

} // namespace

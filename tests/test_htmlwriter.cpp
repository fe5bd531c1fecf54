// The HTML writer: structure, styles, pictures, links and escaping of the
// pages it writes, read back as XML.
#include "content/u_docstream.h"
#include "content/u_linklook.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "content/u_textstyle0.h"
#include "export/u_htmlwriter.h"
#include "export/u_sitefiles.h"
#include "tests/chromium.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <pugixml.hpp>

#include <map>

namespace {

// Records what the writer asks and answers from a table of addresses.
class TRecordingHooks : public THTMLWriterHooks
{
public:
    // Whatever the page's head should carry is appended to the writer's head code; scripts placed
    // in extra end up in the page head.
    void DoSaveHTMLExtra(QString &code) override { code += extra; }
    // Records each picture file the writer saves, in order, so numbering and the single save of a
    // repeated picture can be checked.
    void DoSaveImage(const QString &fileName) override { images << fileName; }
    // Records each link target, in the order asked. A target found in the table gets its address.
    // An unknown target leaves the address as passed, and the resulting link has no href. The same
    // extra attributes are handed back for every link.
    void DoWriteHyperlink(const QString &target, QString &address, THTMLAttributes &extras) override
    {
        targets << target;
        const auto found = addresses.find(target);
        if (found != addresses.end())
            address = found->second;
        extras = this->extras;
    }

    QString extra;
    QStringList images;
    QStringList targets;
    // Keyed by the full target string, kind and argument together, for example "TopicLink,{A}".
    std::map<QString, QString> addresses;
    THTMLAttributes extras;
};

// Encodes the image in memory in the named format; if the encoding fails, the result is empty.
QByteArray ImageBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 6 by 4 picture filled with one colour; the size is checked again after the writer converts a
// BMP to JPEG.
QImage Picture(QColor colour)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QTextCharFormat Bold()
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
}

// Builds the character format of a hyperlink: an anchor whose href is the target string, shown
// blue and underlined.
QTextCharFormat Link(const QString &target)
{
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(target);
    format.setForeground(QColor(0, 0, 255));
    format.setFontUnderline(true);
    return format;
}

class HtmlWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A fixed default font makes the expected style rules name Verdana at 10pt.
        m_document.setDefaultFont(QFont("Verdana", 10));
    }

    // Writes the page, checks it is ASCII and well-formed, and parses it.
    pugi::xml_node Write(const QString &title = QStringLiteral("Page"))
    {
        // The temporary folder is the page's folder, so picture files are written next to where
        // the page would be.
        m_html = m_writer.PageHTML(m_document, title, m_dir.path());
        // Every character above ASCII must appear as a numeric reference; the first raw byte at or
        // above 0x80 fails the check once.
        for (const char c : m_html)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ADD_FAILURE() << "non-ASCII byte in the page";
                break;
            }
        // The page is parsed as XML, so it must be well-formed; on failure the parse error, its
        // offset and the whole page are printed.
        const pugi::xml_parse_result parsed = m_xml.load_buffer(m_html.constData(), m_html.size());
        EXPECT_TRUE(parsed) << parsed.description() << " at " << parsed.offset << "\n"
                            << m_html.toStdString();
        return m_xml.child("html");
    }

    QStringList Select(const char *xpath) const
    {
        QStringList found;
        // An XPath result is a node or an attribute. value() of an element node is empty, so the
        // paths used here select attributes.
        for (const pugi::xpath_node &node : m_xml.select_nodes(xpath))
            found << QString::fromUtf8(node.node() ? node.node().value()
                                                   : node.attribute().value());
        return found;
    }

    size_t Count(const char *xpath) const { return m_xml.select_nodes(xpath).size(); }

    // The text of an element with its descendants, references decoded.
    static QString Text(const pugi::xml_node &node)
    {
        // Joins the element's first text child with the text of its child elements, depth first.
        // Text after a child element is not included, so x<b>y</b>z reads as "xy".
        return QString::fromUtf8(node.text().get()) + [&] {
            QString all;
            for (const pugi::xml_node &child : node.children())
                if (child.type() == pugi::node_element)
                    all += Text(child);
            return all;
        }();
    }

    QString Style() const
    {
        return QString::fromUtf8(m_xml.child("html").child("head").child_value("style"));
    }

    // The declarations of one class rule of the style block.
    QString Rule(const QString &className) const
    {
        // Matches a rule written on one line as ".name { declarations; }" and returns the
        // declarations without the last semicolon; a class with no rule gives an empty string.
        const QRegularExpression rule("\\." + className + " \\{ ([^}]*); \\}");
        return rule.match(Style()).captured(1);
    }

    QTemporaryDir m_dir;
    QTextDocument m_document;
    TRecordingHooks m_hooks;
    THTMLWriter m_writer{m_hooks};
    QByteArray m_html;
    pugi::xml_document m_xml;
};

TEST_F(HtmlWriter, TextIsEscapedAndAsciiOnly)
{
    QTextCursor cursor(&m_document);
    // Mixes non-ASCII letters, markup characters, a leading blank, a doubled blank, a tab and an
    // emoji, which QString stores as a surrogate pair.
    cursor.insertText(QString::fromUtf8(" Gr\u00fc\u00dfe <b>&\"x\"</b>  two\tend \U0001F600"));
    cursor.insertText(QString(QChar::LineSeparator) + "next");
    const pugi::xml_node html = Write(QString::fromUtf8("A <title> & \u20ac"));

    // The parsed title equals the original, so the escaping reads back exactly.
    EXPECT_EQ(QString::fromUtf8(html.child("head").child_value("title")),
              QString::fromUtf8("A <title> & \u20ac"));
    EXPECT_TRUE(m_html.contains("<title>A &lt;title&gt; &amp; &#8364;</title>"));
    EXPECT_TRUE(m_html.contains("Gr&#252;&#223;e &lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;"));
    // A blank that a browser would fold away is kept as a no-break space.
    EXPECT_TRUE(m_html.contains("&#160;Gr"));
    EXPECT_TRUE(m_html.contains(" &#160;two"));
    // A character beyond the first plane is one reference, not two halves.
    EXPECT_TRUE(m_html.contains("&#128512;"));
    // The line separator becomes a single br inside the span.
    EXPECT_EQ(Count("//p/span/br"), 1u);
    // The tab is kept inside one span styled white-space: pre.
    EXPECT_EQ(Count("//p/span/span[@style='white-space: pre']"), 1u);
    // Lines end in CR LF.
    EXPECT_TRUE(m_html.contains("\r\n<body>\r\n"));
}

TEST_F(HtmlWriter, StyleClassesAreSharedAndOnlyUsedOnesDefined)
{
    // Text style 0 is Verdana 10 in green; spans in that style get the class ts0.
    TFVTFont style0;
    style0.SetName("Verdana");
    style0.SetSize(10);
    style0.SetColor(RGBToColor(0, 0x80, 0));
    SetTextStyle0(m_document, style0);
    QTextCursor cursor(&m_document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText("plain ");
    cursor.insertText("bold", Bold());
    cursor.insertBlock(centred, QTextCharFormat());
    cursor.insertText("bold again", Bold());
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setBackground(QColor(0, 255, 0));
    red.setFontItalic(true);
    QTextBlockFormat indented;
    indented.setIndent(2);
    indented.setTopMargin(6);
    cursor.insertBlock(indented, QTextCharFormat());
    cursor.insertText("red", red);
    Write();

    // Text style 0 is the default font; both bold runs share one class.
    EXPECT_EQ(Select("//p[1]/span[1]/@class"), QStringList{"ts0"});
    // The two bold runs lie in different paragraphs yet get one class, and it is not ts0.
    const QStringList boldClasses = Select("//span[.='bold' or .='bold again']/@class");
    ASSERT_EQ(boldClasses.size(), 2);
    EXPECT_EQ(boldClasses[0], boldClasses[1]);
    EXPECT_NE(boldClasses[0], "ts0");
    // The ts0 rule writes every property out; the green RGB(0, 0x80, 0) becomes #008000.
    EXPECT_EQ(Rule("ts0").toStdString(),
              "font-family: 'Verdana'; font-size: 10pt; font-weight: 400; "
              "font-style: normal; text-decoration: none; color: #008000");
    // The bold class repeats ts0's declarations with only the weight changed, so each class is a
    // complete look, not a difference from ts0.
    EXPECT_EQ(Rule(boldClasses[0]).toStdString(),
              "font-family: 'Verdana'; font-size: 10pt; font-weight: 700; "
              "font-style: normal; text-decoration: none; color: #008000");
    const QString redClass = Select("//span[.='red']/@class").value(0);
    EXPECT_TRUE(Rule(redClass).contains("font-style: italic"));
    EXPECT_TRUE(Rule(redClass).contains("color: #ff0000"));
    EXPECT_TRUE(Rule(redClass).contains("background-color: #00ff00"));

    // The two centred paragraphs share a class; the indented one has its own.
    const QStringList paragraphClasses = Select("//p/@class");
    ASSERT_EQ(paragraphClasses.size(), 3);
    EXPECT_EQ(paragraphClasses[0], paragraphClasses[1]);
    EXPECT_NE(paragraphClasses[0], paragraphClasses[2]);
    EXPECT_TRUE(Rule(paragraphClasses[0]).contains("text-align: center"));
    // Indent 2 becomes 80px on the left and the top margin of 6 becomes 6px, in CSS order top,
    // right, bottom, left.
    EXPECT_TRUE(Rule(paragraphClasses[2]).contains("margin: 6px 0px 0px 80px"));

    // Exactly the classes in use are defined, each once.
    QStringList defined;
    // MultilineOption lets ^ match at each line start. A hover rule does not match, because a
    // colon rather than a blank follows its class name.
    const QRegularExpression rule("^\\.(\\w+) \\{", QRegularExpression::MultilineOption);
    for (auto it = rule.globalMatch(Style()); it.hasNext();)
        defined << it.next().captured(1);
    QStringList used = Select("//@class");
    used.removeDuplicates();
    used.sort();
    defined.sort();
    // Set equality: no defined class goes unused, and no used class lacks a rule.
    EXPECT_EQ(defined, used);
}

TEST_F(HtmlWriter, TablesKeepMergedCellsBordersAndWidths)
{
    QTextCursor cursor(&m_document);
    QTextTableFormat format;
    format.setBorder(2);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 80));
    // Three column constraints: a fixed 100, a 30 percent width, and a default QTextLength with no
    // width.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                      QTextLength(QTextLength::PercentageLength, 30),
                                      QTextLength()});
    QTextTable *table = cursor.insertTable(3, 3, format);
    // The first merge spans columns 0 and 1 of row 0; the second spans rows 1 and 2 of column 2.
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);
    table->cellAt(0, 0).firstCursorPosition().insertText("wide");
    table->cellAt(1, 2).firstCursorPosition().insertText("tall");
    QTextTableCellFormat shaded;
    shaded.setBackground(QColor(0xee, 0xee, 0xee));
    shaded.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    table->cellAt(2, 0).setFormat(shaded);
    // A table inside a cell.
    QTextCursor inner = table->cellAt(2, 1).firstCursorPosition();
    inner.insertTable(1, 2)->cellAt(0, 1).firstCursorPosition().insertText("inner");
    Write();

    // Only one table sits directly under body; the nested one is inside a cell.
    EXPECT_EQ(Count("/html/body/table"), 1u);
    EXPECT_EQ(Select("/html/body/table/@border"), QStringList{"2"});
    EXPECT_EQ(Select("/html/body/table/@cellspacing"), QStringList{"0"});
    EXPECT_EQ(Select("/html/body/table/@cellpadding"), QStringList{"4"});
    EXPECT_TRUE(Select("/html/body/table/@style").value(0).contains("width: 80%"));
    // A fixed width is written as a bare number and a percentage with %. The third column still
    // gets a col element, with no width attribute.
    EXPECT_EQ(Select("/html/body/table/col/@width"), (QStringList{"100", "30%"}));
    EXPECT_EQ(Count("/html/body/table/col"), 3u);
    EXPECT_EQ(Count("/html/body/table/tr"), 3u);
    // Row 1: the merged pair and one cell; row 2: two cells and the tall one;
    // row 3: two cells, the tall cell's lower half is not written again.
    EXPECT_EQ(Count("/html/body/table/tr[1]/td"), 2u);
    EXPECT_EQ(Count("/html/body/table/tr[2]/td"), 3u);
    EXPECT_EQ(Count("/html/body/table/tr[3]/td"), 2u);
    EXPECT_EQ(Select("/html/body/table/tr[1]/td[1]/@colspan"), QStringList{"2"});
    EXPECT_EQ(Select("/html/body/table/tr[2]/td[3]/@rowspan"), QStringList{"2"});
    EXPECT_EQ(Text(m_xml.select_node("/html/body/table/tr[2]/td[3]").node()), "tall");
    EXPECT_EQ(Select("/html/body/table/tr[3]/td[1]/@valign"), QStringList{"middle"});
    EXPECT_EQ(Select("/html/body/table/tr[3]/td[1]/@style"),
              QStringList{"background-color: #eeeeee"});
    // A cell with no vertical alignment of its own is written with valign top.
    EXPECT_EQ(Select("/html/body/table/tr[1]/td[2]/@valign"), QStringList{"top"});
    EXPECT_EQ(Text(m_xml.select_node("/html/body/table/tr[3]/td[2]/table/tr/td[2]").node()),
              "inner");
}

TEST_F(HtmlWriter, EmptyParagraphsThatOnlyCarryATableGetNoLineAsInTheEditor)
{
    QTextCursor cursor(&m_document);
    cursor.insertText("above");
    // A table inserted into an empty paragraph: the paragraph before it and
    // the one after it take no line in the editor.
    cursor.insertBlock();
    cursor.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition().insertText("first");
    cursor.movePosition(QTextCursor::End);
    // The author's own empty line, then text.
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText("below");
    // A shaded empty paragraph is drawn, table or not.
    QTextBlockFormat shaded;
    shaded.setBackground(QColor(255, 255, 0));
    cursor.insertBlock(shaded);
    cursor.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition().insertText("second");
    const pugi::xml_node html = Write();

    QStringList body;
    for (const pugi::xml_node &child : html.child("body").children())
        body << QString::fromUtf8(child.name()) + ':' + Text(child).trimmed();
    // (An empty paragraph holds a no-break space, trimmed here.)
    EXPECT_EQ(body, (QStringList{"p:above", "table:first", "p:", "p:below", "p:", "table:second"}));
}

TEST_F(HtmlWriter, ListsNestAsTheirIndentsSay)
{
    QTextCursor cursor(&m_document);
    cursor.insertText("before");
    // Makes six paragraphs: before, one, one.a, one.b, two and after.
    for (const char *text : {"one", "one.a", "one.b", "two", "after"}) {
        cursor.insertBlock();
        cursor.insertText(text);
    }
    const QTextBlock one = m_document.begin().next();
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListCircle);
    bullets.setIndent(1);
    QTextList *outer = QTextCursor(one).createList(bullets);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(2);
    // one.a and one.b form a decimal list at indent 2 between the two circle items at indent 1.
    // The writer nests that list inside the first li, because the higher indent follows it.
    QTextList *inner = QTextCursor(one.next()).createList(numbers);
    inner->add(one.next().next());
    outer->add(one.next().next().next());
    Write();

    // Only before and after stay paragraphs; the four list blocks go into the lists.
    EXPECT_EQ(Count("/html/body/p"), 2u);
    EXPECT_EQ(Count("/html/body/ul"), 1u);
    EXPECT_TRUE(Select("/html/body/ul/@style").value(0).contains("list-style-type: circle"));
    // Each list, the nested one included, gets 40px of left padding, not a sum over the levels.
    EXPECT_TRUE(Select("/html/body/ul/@style").value(0).contains("padding-left: 40px"));
    EXPECT_EQ(Count("/html/body/ul/li"), 2u);
    EXPECT_EQ(Count("/html/body/ul/li[1]/ol/li"), 2u);
    EXPECT_TRUE(
        Select("/html/body/ul/li[1]/ol/@style").value(0).contains("list-style-type: decimal"));
    EXPECT_TRUE(Select("/html/body/ul/li[1]/ol/@style").value(0).contains("padding-left: 40px"));
    // The second item's text is just "two"; the nested list belongs to the first item.
    EXPECT_EQ(Text(m_xml.select_node("/html/body/ul/li[2]").node()), "two");
    EXPECT_EQ(Text(m_xml.select_node("/html/body/p[2]").node()), "after");
}

TEST_F(HtmlWriter, PicturesAreNumberedPastExistingFiles)
{
    // An img_1.png already in the folder must be numbered past and left untouched.
    QFile existing(m_dir.filePath("img_1.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();

    const QByteArray png = ImageBytes(Picture(Qt::red), "PNG");
    // Qt writes no GIF; one of the site's tree pictures serves.
    const QByteArray gif = SiteFixedFile("page.gif");
    AddPicture(m_document, "red.png", png);
    AddPicture(m_document, "green.gif", gif);
    AddPicture(m_document, "blue.bmp", ImageBytes(Picture(Qt::blue), "BMP"));
    QTextCursor cursor(&m_document);
    cursor.insertImage("red.png");
    cursor.insertImage("red.png"); // the same picture again: one file
    cursor.insertImage("blue.bmp");
    QTextImageFormat sized;
    sized.setName("green.gif");
    sized.setWidth(30);
    sized.setHeight(20);
    cursor.insertImage(sized);
    Write();

    // The repeated red picture is saved once. The BMP is saved as a JPEG. Numbers run 2, 3, 4 past
    // the existing img_1.png.
    EXPECT_EQ(m_hooks.images, (QStringList{"img_2.png", "img_3.jpg", "img_4.gif"}));
    EXPECT_EQ(Select("//img/@src"),
              (QStringList{"img_2.png", "img_2.png", "img_3.jpg", "img_4.gif"}));
    EXPECT_EQ(Select("//img[@src='img_4.gif']/@width"), QStringList{"30"});
    EXPECT_EQ(Select("//img[@src='img_4.gif']/@height"), QStringList{"20"});
    const auto bytes = [&](const QString &name) {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The existing file keeps its bytes, and the PNG is copied byte for byte.
    EXPECT_EQ(bytes("img_1.png"), "old");
    EXPECT_EQ(bytes("img_2.png"), png);
    EXPECT_EQ(bytes("img_4.gif"), gif);
    // The JPEG written from the BMP decodes to the original 6 by 4 size.
    const QImage converted = QImage::fromData(bytes("img_3.jpg"), "JPEG");
    ASSERT_FALSE(converted.isNull());
    EXPECT_EQ(converted.size(), QSize(6, 4));

    // The next page in the same folder numbers past the files of each kind.
    m_hooks.images.clear();
    Write();
    // Each picture is numbered past the files of its own kind. The png takes 3 past img_2.png, the
    // jpg 4 past img_3.jpg, the gif 5 past img_4.gif.
    EXPECT_EQ(m_hooks.images, (QStringList{"img_3.png", "img_4.jpg", "img_5.gif"}));
    // The first page's picture is not overwritten by the second page.
    EXPECT_EQ(bytes("img_2.png"), png);
}

// A topic's document names its pictures; one whose bytes it does not carry
// is left out, even when the name is that of a picture on the disk.
TEST_F(HtmlWriter, PicturesNeverComeFromTheDisk)
{
    // The stream is made while no such file exists, so it carries no bytes.
    const QString onDisk = m_dir.filePath("secret.png");
    // Saving the stream while no file of that name exists means the stream carries the picture's
    // name but no bytes.
    QTextDocument source;
    QTextCursor(&source).insertImage(onDisk);
    const QByteArray stream = SaveDocumentStream(source);
    ASSERT_TRUE(Picture(Qt::red).save(onDisk));
    LoadDocumentStream(m_document, stream);
    Write();
    // Neither load nor write read the picture created on disk afterward: no file is saved and no
    // img is written.
    EXPECT_TRUE(m_hooks.images.isEmpty());
    EXPECT_EQ(Count("//img"), 0u);
}

TEST_F(HtmlWriter, HyperlinksAskTheHookOncePerLink)
{
    m_hooks.addresses = {{"TopicLink,{A}", "a\"b&c.htm"}};
    // Extra attributes are added to each link and escaped. A name containing a blank is dropped,
    // and an href among them does not replace the address from the hook.
    m_hooks.extras = {{"target", "_blank"},
                      {"onclick", "go('x\" y')"},
                      {"bad name", "dropped"},
                      {"href", "ignored"}};
    AddPicture(m_document, "red.png", ImageBytes(Picture(Qt::red), "PNG"));
    QTextCursor cursor(&m_document);
    cursor.insertText("see ", QTextCharFormat());
    // Two adjacent runs with the same target but different formats make one link holding two
    // spans, and the hook is asked once for it.
    cursor.insertText("this ", Link("TopicLink,{A}"));
    QTextCharFormat boldLink = Link("TopicLink,{A}");
    boldLink.setFontWeight(QFont::Bold);
    cursor.insertText("topic", boldLink);
    cursor.insertText(" or ", QTextCharFormat());
    cursor.insertText("nowhere", Link("Navigation,next"));
    QTextImageFormat picture;
    picture.setName("red.png");
    picture.setAnchor(true);
    picture.setAnchorHref("URLTopic,http://example.com/");
    cursor.insertImage(picture);
    Write();

    // One question per link, in document order, including the linked picture.
    EXPECT_EQ(m_hooks.targets,
              (QStringList{"TopicLink,{A}", "Navigation,next", "URLTopic,http://example.com/"}));
    EXPECT_EQ(Count("//a"), 3u);
    EXPECT_EQ(Select("//a[1]/@href"), QStringList{"a\"b&c.htm"});
    // The address and the extras are escaped in attribute values, with the quote as &quot; and the
    // ampersand as &amp;, and come after href in the order given.
    EXPECT_TRUE(m_html.contains("href=\"a&quot;b&amp;c.htm\" target=\"_blank\" "
                                "onclick=\"go('x&quot; y')\">"));
    EXPECT_EQ(Count("//a[1]/span"), 2u);
    EXPECT_EQ(Text(m_xml.select_node("//p/a[1]").node()), "this topic");
    EXPECT_EQ(Count("//a[@bad]"), 0u);
    EXPECT_EQ(Count("//a[@href='ignored']"), 0u);
    // Not resolved: a link without address.
    EXPECT_EQ(Count("//p/a[2][@href]"), 0u);
    EXPECT_EQ(Text(m_xml.select_node("//p/a[2]").node()), "nowhere");
    // A linked picture is written inside its link with a zero border.
    EXPECT_EQ(Count("//p/a[3]/img[@style='border: 0px']"), 1u);
}

TEST_F(HtmlWriter, LinksChangeTheirColoursUnderThePointer)
{
    QTextCursor cursor(&m_document);
    QTextCharFormat red = Link("URLTopic,http://example.com/");
    // The third and fourth colours become the hover rule's colour and background. An invalid
    // QColor leaves that declaration out, so darker, copied from red, does not keep red's hover
    // background.
    ApplyHyperlinkLook(red, {QColor(0, 0, 255), QColor(), QColor(255, 0, 0), QColor(255, 255, 0)});
    QTextCharFormat darker = red;
    ApplyHyperlinkLook(darker, {QColor(0, 0, 255), QColor(), QColor(0, 0, 128), QColor()});
    cursor.insertText("plain", Link("URLTopic,http://example.com/a"));
    cursor.insertText("red", red);
    cursor.insertText("darker", darker);
    Write();

    const QString plain = Select("//span[.='plain']/@class").value(0);
    const QString redClass = Select("//span[.='red']/@class").value(0);
    const QString darkerClass = Select("//span[.='darker']/@class").value(0);
    // plain and red look alike at rest but need different classes because only red has a hover
    // rule.
    EXPECT_EQ(Rule(plain), Rule(redClass)) << "the same look until pointed at";
    EXPECT_NE(plain, redClass);
    EXPECT_NE(redClass, darkerClass);
    const QRegularExpression hover("\\.(\\w+):hover \\{ ([^}]*); \\}");
    std::map<QString, QString> hovers;
    for (auto it = hover.globalMatch(Style()); it.hasNext();) {
        const auto match = it.next();
        hovers[match.captured(1)] = match.captured(2);
    }
    // plain is absent from this map, so a link without hover colours gets no hover rule.
    EXPECT_EQ(hovers,
              (std::map<QString, QString>{{redClass, "color: #ff0000; background-color: #ffff00"},
                                          {darkerClass, "color: #000080"}}));
}

TEST_F(HtmlWriter, HeadExtraRulesFramesAndPageBackground)
{
    // The hook's head text is inserted as it stands, so the script element appears in the parsed
    // head.
    m_hooks.extra = "<script type=\"text/javascript\" src=\"jsRelative.js\"></script>\r\n";
    QTextFrameFormat root = m_document.rootFrame()->frameFormat();
    root.setBackground(QColor(0xff, 0xff, 0xe0));
    // The root frame's background and margin are written to the body rule, not to an element.
    root.setMargin(12);
    m_document.rootFrame()->setFrameFormat(root);
    QTextCursor cursor(&m_document);
    cursor.insertText("above");
    cursor.insertHtml("<hr>");
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText("below");
    QTextFrameFormat boxed;
    boxed.setBorder(1);
    boxed.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    boxed.setBorderBrush(QColor(0, 0, 128));
    boxed.setPadding(5);
    cursor.insertFrame(boxed)->firstCursorPosition().insertText("in a box");
    Write();

    EXPECT_EQ(Select("/html/head/script/@src"), QStringList{"jsRelative.js"});
    // Takes the text between "body {" and the next closing brace.
    const QString body = Style().section("body {", 1).section('}', 0, 0);
    EXPECT_TRUE(body.contains("margin: 12px 12px 12px 12px")) << body.toStdString();
    EXPECT_TRUE(body.contains("background-color: #ffffe0")) << body.toStdString();
    EXPECT_EQ(Count("/html/body/hr"), 1u);
    EXPECT_EQ(Text(m_xml.select_node("/html/body/p[1]").node()), "above");
    EXPECT_EQ(Text(m_xml.select_node("/html/body/p[2]").node()), "below");
    // The rule from the inserted HTML is written as an hr between the two paragraphs.
    EXPECT_EQ(Count("/html/body/p[1]/following-sibling::*[1][self::hr]"), 1u);
    // A bordered frame becomes a div: margin 0 written out, a 1px solid border in the frame's
    // colour, and 5px padding.
    EXPECT_EQ(Select("/html/body/div/@style"),
              QStringList{"margin: 0px 0px 0px 0px; border: 1px solid #000080; padding: 5px"});
    EXPECT_EQ(Text(m_xml.select_node("/html/body/div/p").node()), "in a box");
}

// The content items write themselves in their own text style: an anchor as
// an empty named link (also in a table inside a table), a variable and a
// conditional item as their text.
TEST_F(HtmlWriter, ContentItemsWriteThemselvesInTheirTextStyle)
{
    // A variable item with its own bold style, a conditional item and an anchor two tables deep;
    // each writes itself in its own text style.
    QTextCursor cursor(&m_document);
    cursor.insertText("x", QTextCharFormat());
    InsertItem(cursor, TRVfvtVariable("Product", Bold()));
    InsertItem(cursor, TRVfvtConditional("a,b"));
    QTextTable *outer = cursor.insertTable(1, 1);
    QTextCursor inCell = outer->cellAt(0, 0).firstCursorPosition();
    QTextCursor deeper = inCell.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition();
    InsertItem(deeper, TRVfvtAnchor("a&b  c"));
    Write();

    EXPECT_EQ(Text(m_xml.select_node("/html/body/p[1]").node()), "xProducta,b");
    const QStringList classes = Select("/html/body/p[1]/span/@class");
    // The runs around the variable keep ts0; only the variable's span has the bold class.
    EXPECT_EQ(classes, (QStringList{"ts0", classes.value(1), "ts0"}));
    EXPECT_TRUE(Rule(classes.value(1)).contains("font-weight: 700"));
    // The anchor name is escaped: the ampersand becomes &amp;, and the doubled blank becomes a
    // no-break space followed by a blank.
    EXPECT_TRUE(m_html.contains("<a name=\"a&amp;b&nbsp; c\"></a>"));
    EXPECT_EQ(Count("/html/body/table/tr/td/table/tr/td/p/span/a[@name]"), 1u);
}

// The browser reads the page as the writer means it: the style block's
// classes apply, the picture file loads, merged cells span. A script added
// through the head hook records what the browser computed.
TEST_F(HtmlWriter, BrowserShowsWhatTheStylesSay)
{
    // A head script runs when the page loads, reads the computed styles, picture size and cell
    // widths, and stores them in the body's data-seen attribute, which the dumped DOM carries.
    m_hooks.extra = R"js(<script type="text/javascript">
window.onload = function () {
  var seen = [];
  var spans = document.getElementsByTagName('p')[0].getElementsByTagName('span');
  for (var i = 0; i < spans.length; i++) {
    var style = getComputedStyle(spans[i]);
    seen.push(spans[i].textContent + '=' + style.fontWeight + '/' + style.fontStyle + '/' + style.color);
  }
  seen.push('align=' + getComputedStyle(document.getElementsByTagName('p')[0]).textAlign);
  var picture = document.getElementsByTagName('img')[0];
  seen.push('picture=' + picture.naturalWidth + 'x' + picture.naturalHeight);
  var cells = document.getElementsByTagName('td');
  seen.push('wide=' + (cells[0].offsetWidth > 1.5 * cells[1].offsetWidth));
  document.body.setAttribute('data-seen', seen.join('|'));
};
</script>
)js";
    AddPicture(m_document, "folder.gif", SiteFixedFile("folder.gif"));
    QTextCursor cursor(&m_document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText("plain", QTextCharFormat());
    cursor.insertText("bold", Bold());
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontItalic(true);
    cursor.insertText("red", red);
    cursor.insertImage("folder.gif");
    QTextTable *table = cursor.insertTable(2, 3);
    table->mergeCells(0, 0, 1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText("wide");
    // The page is saved to a file so that the browser loads it and the picture file from one
    // folder.
    m_writer.SaveToFile(m_document, m_dir.filePath("page.htm"), "Browser");

    QString error;
    const QString dom =
        ChromiumDumpDom(QUrl::fromLocalFile(m_dir.filePath("page.htm")).toString(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The dumped DOM escapes ampersands in attribute values; this is undone before comparing.
    const QString seen = QRegularExpression(R"re(data-seen="([^"]*)")re")
                             .match(dom)
                             .captured(1)
                             .replace("&amp;", "&");
    // The unstyled run computes as weight 400 in black. The picture loads at 18 by 18. The merged
    // cell spans two columns, so it is more than 1.5 times as wide as a single cell.
    EXPECT_EQ(seen.toStdString(), "plain=400/normal/rgb(0, 0, 0)|bold=700/normal/rgb(0, 0, 0)|"
                                  "red=400/italic/rgb(255, 0, 0)|align=center|picture=18x18|"
                                  "wide=true");
}

} // namespace

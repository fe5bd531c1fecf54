/*
 * Fills a test project tree and makes topic contents in the document stream format for export
 * tests. AddTopic and AddLink put new nodes under a given row through the tree, while TextContent,
 * RichContent and VariedContent build a QTextDocument and save it with SaveDocumentStream.
 * AddVariedTopics builds a three-level tree first and sets the contents afterwards, because each
 * content links to another topic's ID.
 */
#include "tests/export_fixture.h"

#include "content/u_commatext.h"
#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "tests/documents.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

// Caption serves as both the node caption and the topic title; the returned row is where further
// children go.
TTocRow *TExportFixture::AddTopic(TTocRow *parent, const QString &caption, bool withText,
                                  const QByteArray &content)
{
    auto topic = NewNode<TTopicNode>(caption);
    topic->SetTopicTitle(caption);
    topic->SetTopicWithText(withText);
    topic->SetContent(content);
    return m_tree.AddChild(parent, std::move(topic));
}

TTocRow *TExportFixture::AddLink(TTocRow *parent, const QString &caption, const QString &url)
{
    auto link = NewNode<TTopicLink>(caption);
    link->SetURL(url);
    return m_tree.AddChild(parent, std::move(link));
}

QByteArray TextContent(const QString &text)
{
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    return SaveDocumentStream(document);
}

QByteArray RichContent(const QString &ownID)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("Made by ");
    InsertItem(cursor, TRVfvtVariable("Product"));
    cursor.insertBlock();
    QTextCharFormat link;
    link.setAnchor(true);
    // OwnID is meant to be the topic's own ID, so that the link jumps to the "Part two" anchor
    // further down the same content.
    link.setAnchorHref(WriteCommaText({"TopicLink", ownID, "Part two"}));
    cursor.insertText("Jump to part two", link);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTable *table = cursor.insertTable(2, 2);
    const char *const cells[] = {"A1", "B1", "A2", "B2"};
    // Cell i goes to row i / 2 and column i % 2: A1 at (0,0), B1 at (0,1), A2 at (1,0), B2 at
    // (1,1).
    for (int i = 0; i < 4; ++i)
        table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(cells[i]);
    cursor.movePosition(QTextCursor::End);
    AddPicture(document, "green", PngPicture());
    QTextImageFormat picture;
    picture.setName("green");
    cursor.insertImage(picture);
    cursor.insertBlock();
    InsertItem(cursor, TRVfvtAnchor("Part two"));
    cursor.insertText("Part two starts here");
    return SaveDocumentStream(document);
}

// Every 20th topic starts a chapter under the project row, every other 5th topic a section in the
// chapter, and the rest go into the current section. Example: topic 20 is a chapter without text
// (20 % 40 == 20), topic 25 a section, topic 26 a topic in it; topics 4, 13 and 22 also add a link
// to their section.
void TExportFixture::AddVariedTopics(int count)
{
    std::vector<TTopicNode *> topics;
    TTocRow *chapter = nullptr;
    TTocRow *section = nullptr;
    for (int i = 0; i < count; ++i) {
        const QString caption = QStringLiteral("Topic %1").arg(i);
        TTocRow *row;
        // i = 0 always takes this branch, so Chapter and Section are set before any other branch
        // uses them.
        if (i % 20 == 0)
            row = chapter = section = AddTopic(ProjectRow(), caption, i % 40 != 20);
        else if (i % 5 == 0)
            row = section = AddTopic(chapter, caption);
        else
            row = AddTopic(section, caption);
        topics.push_back(&Topic(row));
        if (i % 9 == 4)
            AddLink(section, QStringLiteral("Web %1").arg(i),
                    QStringLiteral("https://example.com"));
    }
    // Contents are set only once every topic exists, so the target (i * 7 + 3) % size can be a
    // later topic. Example with 10 topics: topic 1 links to topic 0, since 10 % 10 is 0.
    for (size_t i = 0; i < topics.size(); ++i)
        topics[i]->SetContent(VariedContent(int(i), topics[(i * 7 + 3) % topics.size()]->ID()));
}

QByteArray VariedContent(int i, const QString &otherID)
{
    QTextDocument document;
    // Every fourth topic gets the full rich document; the others get text, one link to each kind
    // of target, a variable and a picture.
    if (i % 4 == 0) {
        BuildRichDocument(document);
        return SaveDocumentStream(document);
    }
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Topic %1 with \u00e9t\u00e9 and a tab\there. ").arg(i));
    const QStringList targets{WriteCommaText({"TopicLink", otherID}),
                              WriteCommaText({"Navigation", "next", "sibling"}),
                              WriteCommaText({"Navigation", "previous"}),
                              WriteCommaText({"Navigation", "parent"}),
                              WriteCommaText({"Navigation", "last"}),
                              WriteCommaText({"URLTopic", "https://example.com", "blank"}),
                              WriteCommaText({"FileLink", "docs\\manual.pdf", "relative"})};
    for (const QString &target : targets) {
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(target);
        cursor.insertText(QStringLiteral("link"), link);
        cursor.insertText(QStringLiteral(" "), QTextCharFormat());
    }
    InsertItem(cursor, TRVfvtVariable("Product"));
    // Width and red vary with i, and the format cycles PNG, JPEG, BMP. Example: i = 5 gives a 6 by
    // 3 BMP with red 185.
    QImage image(5 + i % 4, 3, QImage::Format_RGB32);
    image.fill(QColor(i * 37 % 256, 90, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const char *const formats[] = {"PNG", "JPEG", "BMP"};
    image.save(&buffer, formats[i % 3]);
    const QString name = QStringLiteral("picture-%1").arg(i);
    AddPicture(document, name, bytes);
    QTextImageFormat picture;
    picture.setName(name);
    cursor.insertImage(picture);
    return SaveDocumentStream(document);
}

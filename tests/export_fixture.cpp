#include "tests/export_fixture.h"

#include "content/u_commatext.h"
#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "tests/documents.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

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
    link.setAnchorHref(WriteCommaText({"TopicLink", ownID, "Part two"}));
    cursor.insertText("Jump to part two", link);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTable *table = cursor.insertTable(2, 2);
    const char *const cells[] = {"A1", "B1", "A2", "B2"};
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

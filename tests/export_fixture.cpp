#include "tests/export_fixture.h"

#include "content/u_docstream.h"

#include <QTextCursor>
#include <QTextDocument>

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

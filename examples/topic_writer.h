// Writes a topic document from code, a paragraph at a time, the way an author
// would type it in the topic editor: subheadings, text with bold runs and
// hyperlinks, bullet and numbered lists, tables, pictures and the content
// items. The sample project's topics are written with it. A topic's title is
// the page header's, so the text starts with the topic itself.
#pragma once

#include "model/u_font.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

class QTextList;

class TTopicWriter
{
public:
    // A document whose text style 0 is Style, as the editor gives every topic
    // the project's default font.
    explicit TTopicWriter(const TFVTFont &style);

    // Each of these starts a new paragraph.
    // With an anchor name, the subheading starts with that anchor, so links
    // can jump to it.
    TTopicWriter &Subheading(const QString &text, const QString &anchor = {});
    TTopicWriter &Paragraph();
    // A paragraph of a bullet list or of a numbered list; paragraphs of the
    // same kind in a row make one list.
    TTopicWriter &Bullet();
    TTopicWriter &Step();
    // A table right after the current paragraph, with a shaded header row
    // (the first row) and plain text cells.
    TTopicWriter &Table(const QList<QStringList> &rows);
    // A picture centred in a paragraph of its own; Bytes are a PNG file.
    TTopicWriter &Picture(const QString &name, const QByteArray &bytes);

    // These continue the current paragraph.
    TTopicWriter &Text(const QString &text);
    TTopicWriter &Bold(const QString &text);
    TTopicWriter &Italic(const QString &text);
    // Text carrying a hyperlink target (content/u_targets.h).
    TTopicWriter &Link(const QString &text, const QString &target);
    TTopicWriter &Variable(const QString &name);
    TTopicWriter &Anchor(const QString &name);

    // The document in the document stream, as a topic's Content.
    QByteArray Content() const;

private:
    // A new paragraph with Format, or the empty one the cursor stands in
    // (at the start, and after a table or picture).
    void NewParagraph(const QTextBlockFormat &format);
    void ListParagraph(QTextListFormat::Style style);

    QTextDocument m_document;
    QTextCursor m_cursor{&m_document};
    bool m_inEmptyParagraph = true;
    QTextList *m_list = nullptr;
};

// The benchmark project: 5,000 topics by default, in chapters of ten
// sections of ten topics, each with a topic ID and a context number. Every
// topic holds a few paragraphs, a table, a link of each kind, a variable and
// an anchor; one topic in ten holds a picture.
// And the measures the benchmarks report.
#pragma once

#include "bench/bench_text.h"
#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "content/u_targets.h"
#include "model/u_keyword.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <sys/resource.h>

#include <vector>

// Seconds of processor time this process (or, with RUSAGE_CHILDREN, the
// programs it waited for) used so far.
inline double ProcessorSeconds(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024; // kilobytes on Linux
}

inline QByteArray Picture()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray TopicDocument(QRandomGenerator &random, const QString &otherID, bool withPicture)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain, link;
    link.setAnchor(true);
    link.setFontUnderline(true);
    link.setForeground(Qt::blue);
    InsertItem(cursor, TRVfvtAnchor(QStringLiteral("top")));
    const QString targets[] = {
        TopicLinkTarget(otherID, QStringLiteral("top")),
        NavigationTarget(TNavigation::Next, false),
        InternetTarget(QStringLiteral("https://example.com/help"), true),
        EmailTarget(QStringLiteral("help@example.com"), QStringLiteral("A question")),
        FileLinkTarget(QStringLiteral("docs\\manual.pdf"), true),
    };
    for (int paragraph = 0; paragraph < 5; ++paragraph) {
        if (paragraph > 0)
            cursor.insertBlock();
        for (int sentence = 0; sentence < 3; ++sentence)
            cursor.insertText(Sentence(random), plain);
        link.setAnchorHref(targets[paragraph]);
        cursor.insertText(QStringLiteral("a link"), link);
        cursor.insertText(QStringLiteral(" "), plain);
    }
    InsertItem(cursor, TRVfvtVariable(QStringLiteral("Product")));
    QTextTable *table = cursor.insertTable(3, 3);
    for (int cell = 0; cell < 9; ++cell)
        table->cellAt(cell / 3, cell % 3)
            .firstCursorPosition()
            .insertText(QStringLiteral("cell %1").arg(cell));
    cursor.movePosition(QTextCursor::End);
    if (withPicture) {
        AddPicture(document, QStringLiteral("picture"), Picture());
        QTextImageFormat picture;
        picture.setName(QStringLiteral("picture"));
        cursor.insertImage(picture);
    }
    return SaveDocumentStream(document);
}

// Chapters of ten sections of ten topics each, until Topics are made.
inline void BuildProject(TProject &project, int topics)
{
    QRandomGenerator random(2024);
    TTocTree &tree = project.Tree();
    project.ProjectNode()->SetCaption(QStringLiteral("Benchmark Help"));
    project.ProjectNode()->Variables()->Add(QStringLiteral("Product"), QStringLiteral("Folivant"));
    std::vector<TTopicNode *> made;
    TTocRow *chapter = nullptr;
    TTocRow *section = nullptr;
    for (int i = 0; i < topics; ++i) {
        auto topic = NewNode<TTopicNode>(QStringLiteral("Topic %1").arg(i + 1));
        topic->SetTopicTitle(topic->Caption());
        topic->SetTopicID(QStringLiteral("T%1").arg(i + 1));
        topic->SetContextNb(QString::number(1000 + i));
        topic->SetTopicWithText(true);
        TTopicNode *node = topic.get();
        if (i % 111 == 0)
            section = chapter = tree.AddChild(tree.FirstRow(), std::move(topic));
        else if (i % 111 % 11 == 1)
            section = tree.AddChild(chapter, std::move(topic));
        else
            tree.AddChild(section, std::move(topic));
        made.push_back(node);
    }
    for (size_t i = 0; i < made.size(); ++i)
        made[i]->SetContent(
            TopicDocument(random, made[(i * 7 + 3) % made.size()]->ID(), i % 10 == 0));
}

// Keywords as an author makes them: one per ten topics, each pointing to a
// few topics, with a sub-keyword.
inline void AddKeywords(TProject &project)
{
    std::vector<QString> ids;
    project.Tree().IterateSubtree(nullptr, [&](TTocRow &row) {
        if (dynamic_cast<TTopicNode *>(row.Node()))
            ids.push_back(row.Node()->ID());
        return false;
    });
    TKeywordTree keywords;
    for (size_t k = 0; k + 10 <= ids.size(); k += 10) {
        TKeywordRow *row = keywords.AppendRow(keywords.Root(), {QStringLiteral("keyword %1").arg(k),
                                                                {ids[k], ids[k + 3], ids[k + 7]}});
        keywords.AppendRow(row, {QStringLiteral("sub %1").arg(k), {ids[k + 1]}});
    }
    project.ProjectNode()->KeywordIndex()->StoreTree(&keywords);
    project.ProjectNode()->KeywordIndex()->SetKeywordTree(nullptr);
}

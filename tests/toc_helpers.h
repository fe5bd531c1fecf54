// Small helpers for tests that build and read tables of contents.
#pragma once

#include "model/u_nodes.h"
#include "model/u_toctree.h"

#include <gtest/gtest.h>

#include <QStringList>

// The subtree of Row as nested captions: "Project(A(A1 A2) B C)".
inline QString TocShape(const TTocRow *row)
{
    QString text = row->Node()->Caption();
    if (row->ChildCount() > 0) {
        QStringList children;
        for (int i = 0; i < row->ChildCount(); ++i)
            children << TocShape(row->Child(i));
        text += "(" + children.join(' ') + ")";
    }
    return text;
}

// The first row in TOC order whose caption is Caption.
inline TTocRow *RowByCaption(const TTocTree &tree, const QString &caption)
{
    TTocRow *found = tree.IterateSubtree(
        nullptr, [&](TTocRow &row) { return row.Node()->Caption() == caption; });
    EXPECT_NE(found, nullptr) << caption.toStdString();
    return found;
}

// Appends a topic whose topic ID is its caption.
inline TTocRow *AddTopicRow(TTocTree &tree, TTocRow *parent, const QString &caption,
                            const QString &contextNb = {})
{
    auto topic = NewNode<TTopicNode>(caption);
    topic->SetTopicID(caption);
    topic->SetContextNb(contextNb);
    return tree.AddChild(parent, std::move(topic));
}

inline TTopicNode &TopicAt(TTocRow *row)
{
    return *static_cast<TTopicNode *>(row->Node());
}

// A small project to export, built row by row, with a working directory and
// an output folder for the files the exporters write.
#pragma once

#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

class QTextDocument;

class TExportFixture : public ::testing::Test
{
protected:
    TTocRow *ProjectRow() const { return m_tree.FirstRow(); }
    TProjectNode &ProjectNode() const { return *m_project.ProjectNode(); }

    // A topic appended under Parent; its document holds Content (document
    // stream bytes) and its title is its caption.
    TTocRow *AddTopic(TTocRow *parent, const QString &caption, bool withText = true,
                      const QByteArray &content = {});
    TTocRow *AddLink(TTocRow *parent, const QString &caption, const QString &url);
    static TTopicNode &Topic(TTocRow *row) { return dynamic_cast<TTopicNode &>(*row->Node()); }

    // A path in the output folder.
    QString OutputPath(const QString &name) const { return m_output.filePath(name); }
    // Count topics in chapters of sections (VariedContent each), with a web
    // link and an empty topic here and there.
    void AddVariedTopics(int count);

    TWorkingDirectoryScope m_scope{{}};
    QTemporaryDir m_output;
    TTocTree m_tree;
    TProject m_project{m_tree, nullptr};
};

// The document stream of a document of one paragraph holding Text.
QByteArray TextContent(const QString &text);

// A document of text with a variable "Product", a link to the anchor "Part
// two" further down in the topic OwnID, a table, a picture and that anchor.
QByteArray RichContent(const QString &ownID);

// Documents of many kinds for topic I: the rich test document, or text with
// links of every kind (one to the topic OtherID) and a picture as PNG, JPEG
// or in a format pages convert to JPEG.
QByteArray VariedContent(int i, const QString &otherID);

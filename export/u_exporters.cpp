/*
 * Holds the pieces every exporter shares: ExportFolderError gives the folder message, and
 * TExporter keeps the project, the output file and the row being visited while WalkTree drives
 * ExportNode over the tree.
 */
#include "export/u_exporters.h"

#include "model/u_toctree.h"

#include <QDir>

QString ExportFolderError(const QString &folder)
{
    return QStringLiteral("Unable to create the export directory %1")
        .arg(QDir::toNativeSeparators(folder));
}

TExporter::TExporter(TProject &project, const QString &fileName)
    : m_project(project), m_fileName(fileName)
{}

void TExporter::ExportNode(TTocTree &, TTocRow &node)
{
    m_currentNode = &node;
    m_currentData = node.Node();
}

void TExporter::WalkTree()
{
    TTocTree &tree = m_project.Tree();
    tree.IterateSubtree(nullptr, [&](TTocRow &row) {
        ExportNode(tree, row);
        return false;
    });
}

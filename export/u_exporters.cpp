#include "export/u_exporters.h"

#include "model/u_toctree.h"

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

/*
 * Keeps the edited node, its tree and a modified callback for every editor frame. LoadNode,
 * ReloadNode and ReleaseNode only set or clear the two pointers, and Modified forwards to whatever
 * handler SetOnModified installed.
 */
#include "editors/fr_base.h"

#include <QPalette>

TBaseFrame::TBaseFrame(QWidget *parent) : QWidget(parent)
{
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
}

void TBaseFrame::LoadNode(TBaseNode *node, TTocTree *tree)
{
    m_node = node;
    m_tree = tree;
}

void TBaseFrame::ReloadNode()
{
    LoadNode(m_node, m_tree);
}

void TBaseFrame::ReleaseNode()
{
    m_node = nullptr;
    m_tree = nullptr;
}

void TBaseFrame::Modified()
{
    if (m_onModified)
        m_onModified();
}

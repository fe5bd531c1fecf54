// The base of every editing frame: the node it edits, the tree that holds
// the node, and the modified event the project listens to. A frame fills its
// controls from the node in LoadNode and writes the pending edits back only
// in CommitChanges, which the project calls before another node shows and
// before saving, searching and exporting.
#pragma once

#include "model/u_project.h"

#include <QWidget>

#include <functional>

class QTextEdit;
class TBaseNode;
class TTocTree;

class TBaseFrame : public QWidget, public TNodeEditor
{
    Q_OBJECT

public:
    // The frame is painted in the button-face colour.
    explicit TBaseFrame(QWidget *parent = nullptr);

    TBaseNode *Node() const { return m_node; }
    TTocTree *Tree() const { return m_tree; }

    // Remembers Node and Tree; subclasses then fill their controls.
    void LoadNode(TBaseNode *node, TTocTree *tree) override;
    // Loads the remembered node again.
    void ReloadNode() override;
    void CommitChanges() override {}
    // The node is about to be freed: the frame forgets it and writes nothing
    // more anywhere until the next LoadNode.
    void ReleaseNode() override;
    void SetOnModified(std::function<void()> handler) override
    {
        m_onModified = std::move(handler);
    }

    // Puts the caret at Position of the node's document, when the frame
    // shows one (a problem the project check found is there).
    virtual void ShowDocumentPosition(int /*position*/) {}
    // Selects Length characters from Start of the node's document, when the
    // frame shows one, and gives its editor the focus.
    virtual void SelectDocumentRange(int /*start*/, int /*length*/) {}
    // The editor of the topic text the frame shows, for find and replace;
    // none when it shows no topic's own text.
    virtual QTextEdit *TopicTextEditor() const { return nullptr; }
    // Shows the node's document afresh after it was changed elsewhere.
    virtual void ReloadContent() {}

    // Tells the project that something was edited.
    void Modified();

private:
    TBaseNode *m_node = nullptr;
    TTocTree *m_tree = nullptr;
    std::function<void()> m_onModified;
};

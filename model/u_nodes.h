// The entries of the table of contents: the project itself, topics and links
// to internet addresses. Every node is persistable; the project file stores
// the tree as nested node elements, one per row, in TOC order.
#pragma once

#include "model/u_FVTXMLPersistent.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TBaseNode;
class TFVTVariables;
class THTMLProperties;
class TKeywordIndex;
class TTocQueries;
class TTocRow;
class TTocTree;

// The editing frame that shows a node kind. Frames are widgets and live in
// the editors' layer, which maps each value to its frame.
enum class TEditorFrame {
    Welcome,     // Tframe_welcome
    Project,     // Tframe_project
    TopicEditor, // Tframe_topiceditor
    TopicLink,   // Tframe_topiclink
    // Not a node's: the frame the hidden template-editor command shows.
    TemplateEditor, // Tframe_templateeditor
};

// What a node class is, without an instance: its name (also the element
// name in the project file), its display name, its frame and a way to make
// a bare instance of it (defaults not yet given, see CreateNode).
struct TNodeClass
{
    QString name;
    QString typeName;
    TEditorFrame editorFrame;
    std::unique_ptr<TBaseNode> (*newInstance)();
};

// The class of a node element name, compared without regard to ASCII case;
// none for any other name.
const TNodeClass *NodeClassByName(const QString &name);

// The virtual constructor: a node of the class with Caption and ImageIndex
// and the defaults of its kind (InitNode).
std::unique_ptr<TBaseNode> CreateNode(const TNodeClass &nodeClass, const QString &caption = {},
                                      int imageIndex = -1);
template <class T> std::unique_ptr<T> NewNode(const QString &caption = {}, int imageIndex = -1)
{
    return std::unique_ptr<T>(
        static_cast<T *>(CreateNode(T::StaticClass(), caption, imageIndex).release()));
}

// A copy of Source for pasting: a fresh node of the same class with its own
// ID (and, for a topic, its own ContentFile) that takes Source's data. With
// Project, a topic's TopicID and ContextNb are made unique in that project.
std::unique_ptr<TBaseNode> DuplicateNode(const TBaseNode &source,
                                         const TTocQueries *project = nullptr);

// Common part of every TOC entry.
class TBaseNode : public TPersistent
{
public:
    static const TNodeClass &StaticClass();
    virtual const TNodeClass &NodeClass() const { return StaticClass(); }

    QString ClassName() const final { return NodeClass().name; }
    const TPropList &Properties() const override;

    // Copies from another node; a topic copied without a project keeps its
    // TopicID and ContextNb as they are.
    void Assign(const TPersistent &source) final { AssignNode(source, nullptr); }
    // Copies from another node. Never copies ID. A topic copied with Project
    // receives a TopicID and ContextNb that are free in that project's tree.
    virtual void AssignNode(const TPersistent &source, const TTocQueries *project);

    // Gives the node the defaults of its kind: a new ID for every node.
    virtual void InitNode();

    TEditorFrame EditorFrame() const { return NodeClass().editorFrame; }
    QString NodeTypeName() const { return NodeClass().typeName; }

    // Reads the node's properties from Element and its child rows from the
    // node elements below it, appending them under Row. A topic's ContentFile
    // is read from ContentDir when that folder holds it (no folder: not read);
    // a ContentFile that is missing or no safe archive member name
    // (IsSafeMemberName) is replaced by a fresh name. Fails on rows nested over 1000 levels deep.
    virtual void LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element, TTocRow &row,
                             TTocTree &tree, const QString &contentDir);
    // Appends the node's element (without child rows) under ParentElement and
    // returns it.
    virtual pugi::xml_node SaveToXML(pugi::xml_document &doc, pugi::xml_node parentElement,
                                     TPropFormat format) const;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &value) { m_caption = value; }
    QString ID() const { return m_id; }
    void SetID(const QString &value) { m_id = value; }
    qint32 ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(qint32 value) { m_imageIndex = value; }
    // A scratch number the HTML exporter gives each row; never stored.
    int TocIndex() const { return m_tocIndex; }
    void SetTocIndex(int value) { m_tocIndex = value; }

protected:
    TBaseNode() = default;

private:
    QString m_caption;
    QString m_id;
    qint32 m_imageIndex = -1;
    int m_tocIndex = 0;
};

// The project itself: the one top-level row of the tree. It owns the page
// properties, the keyword index and the variables.
class TProjectNode : public TBaseNode
{
public:
    static const TNodeClass &StaticClass();
    const TNodeClass &NodeClass() const override { return StaticClass(); }
    const TPropList &Properties() const override;
    ~TProjectNode() override;

    void InitNode() override;
    void LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element, TTocRow &row,
                     TTocTree &tree, const QString &contentDir) override;
    // The node's element followed by its page properties, keyword index and
    // variables.
    pugi::xml_node SaveToXML(pugi::xml_document &doc, pugi::xml_node parentElement,
                             TPropFormat format) const override;

    bool ContextNbAutoGen() const { return m_contextNbAutoGen; }
    void SetContextNbAutoGen(bool value) { m_contextNbAutoGen = value; }
    QString Copyright() const { return m_copyright; }
    void SetCopyright(const QString &value) { m_copyright = value; }
    QString DefaultTopicID() const { return m_defaultTopicID; }
    void SetDefaultTopicID(const QString &value) { m_defaultTopicID = value; }

    // Created by InitNode; none on a bare instance.
    THTMLProperties *HTMLProperties() const { return m_htmlProperties.get(); }
    TKeywordIndex *KeywordIndex() const { return m_keywordIndex.get(); }
    TFVTVariables *Variables() const { return m_variables.get(); }

protected:
    TProjectNode();

private:
    bool m_contextNbAutoGen = true;
    QString m_copyright;
    QString m_defaultTopicID;
    std::unique_ptr<THTMLProperties> m_htmlProperties;
    std::unique_ptr<TKeywordIndex> m_keywordIndex;
    std::unique_ptr<TFVTVariables> m_variables;
};

// A topic page. Its document is the Content stream, stored in the project
// file as the member named ContentFile.
class TTopicNode : public TBaseNode
{
public:
    static const TNodeClass &StaticClass();
    const TNodeClass &NodeClass() const override { return StaticClass(); }
    const TPropList &Properties() const override;

    void AssignNode(const TPersistent &source, const TTocQueries *project) override;
    void InitNode() override;
    void LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element, TTocRow &row,
                     TTocTree &tree, const QString &contentDir) override;

    // Write-only: assigning base64 text replaces Content with the decoded
    // bytes; reading gives the empty text, so it is never written to a file.
    QString ContentText() const { return {}; }
    void SetContentText(const QString &value);
    QString ContentFile() const { return m_contentFile; }
    void SetContentFile(const QString &value) { m_contentFile = value; }
    QString ContextNb() const { return m_contextNb; }
    void SetContextNb(const QString &value) { m_contextNb = value; }
    QString TopicID() const { return m_topicID; }
    void SetTopicID(const QString &value) { m_topicID = value; }
    QString TopicTitle() const { return m_topicTitle; }
    void SetTopicTitle(const QString &value) { m_topicTitle = value; }
    bool TopicWithText() const { return m_topicWithText; }
    void SetTopicWithText(bool value) { m_topicWithText = value; }

    // The topic's document in the editor's document stream; empty for an
    // empty document.
    const QByteArray &Content() const { return m_content; }
    void SetContent(const QByteArray &value) { m_content = value; }

    // The path of the content file inside Dir; empty when ContentFile is not
    // a safe archive member name (IsSafeMemberName).
    QString ContentPath(const QString &dir) const;
    // Replaces Content with the file ContentFile of Dir when it exists;
    // false (Content untouched) otherwise.
    bool LoadContent(const QString &dir);
    // Writes Content to the file ContentFile of Dir, replacing it; fails
    // with a message naming the file.
    void SaveContent(const QString &dir) const;

protected:
    TTopicNode() = default;

private:
    QString m_contentFile;
    QString m_contextNb;
    QString m_topicID;
    QString m_topicTitle;
    bool m_topicWithText = false;
    QByteArray m_content;
};

// An entry that opens an internet address.
class TTopicLink : public TBaseNode
{
public:
    static const TNodeClass &StaticClass();
    const TNodeClass &NodeClass() const override { return StaticClass(); }
    const TPropList &Properties() const override;

    void AssignNode(const TPersistent &source, const TTocQueries *project) override;

    QString URL() const { return m_url; }
    void SetURL(const QString &value) { m_url = value; }

protected:
    TTopicLink() = default;

private:
    QString m_url;
};

// Writes every row of Tree in TOC order as nested node elements: the
// top-level rows' elements go under ParentElement (the "TProject" element),
// each other row's under its parent row's. With ContentDir, every topic first
// writes its Content there as its ContentFile.
void SaveTree(const TTocTree &tree, pugi::xml_document &doc, pugi::xml_node parentElement,
              TPropFormat format, const QString &contentDir);

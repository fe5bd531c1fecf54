/*
 * Defines the table-of-contents node classes and how they are created, copied and stored as XML.
 * Each class has a static TNodeClass holding its element name, a display name, an editor frame and
 * a factory, and NodeClassByName maps an element name to one of them while loading. CreateNode and
 * DuplicateNode both call InitNode, which gives the node a fresh ID, before any caption or copied
 * fields are set. Loading reads an element's attributes through the property lists, then recurses
 * into the child elements that name a node class. Topic nodes read and write their content as
 * separate files in a content folder, and SaveTree walks a TTocTree in order, nesting each node's
 * element under its parent's.
 */
#include "model/u_nodes.h"

#include "model/u_archive.h"
#include "model/u_htmlproperties.h"
#include "model/u_keyword.h"
#include "model/u_tocqueries.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "util/u_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// Rows nested deeper than this are refused on loading: no real table of
// contents comes near it, and it keeps the recursion over a hostile file
// within the stack.
constexpr int MaxTreeDepth = 1000;

QString NewContentFileName(const QString &id)
{
    // A topic's content file is named after an ID with this suffix added.
    return id + QStringLiteral(".content");
}

} // namespace

// --- Classes -----------------------------------------------------------------

const TNodeClass &TBaseNode::StaticClass()
{
    // Built on first use and kept for the life of the program, so the returned reference stays
    // valid.
    static const TNodeClass nodeClass{QStringLiteral("TBaseNode"), QStringLiteral("Base Node"),
                                      TEditorFrame::Welcome,
                                      [] { return std::unique_ptr<TBaseNode>(new TBaseNode); }};
    return nodeClass;
}

const TNodeClass &TProjectNode::StaticClass()
{
    static const TNodeClass nodeClass{QStringLiteral("TProjectNode"),
                                      QStringLiteral("Project Node"), TEditorFrame::Project,
                                      [] { return std::unique_ptr<TBaseNode>(new TProjectNode); }};
    return nodeClass;
}

const TNodeClass &TTopicNode::StaticClass()
{
    static const TNodeClass nodeClass{QStringLiteral("TTopicNode"), QStringLiteral("Topic Node"),
                                      TEditorFrame::TopicEditor,
                                      [] { return std::unique_ptr<TBaseNode>(new TTopicNode); }};
    return nodeClass;
}

const TNodeClass &TTopicLink::StaticClass()
{
    static const TNodeClass nodeClass{QStringLiteral("TTopicLink"), QStringLiteral("Link Node"),
                                      TEditorFrame::TopicLink,
                                      [] { return std::unique_ptr<TBaseNode>(new TTopicLink); }};
    return nodeClass;
}

const TNodeClass *NodeClassByName(const QString &name)
{
    // The order in which names are tried.
    const std::array<const TNodeClass *, 4> classes = {
        &TProjectNode::StaticClass(), &TTopicLink::StaticClass(), &TTopicNode::StaticClass(),
        &TBaseNode::StaticClass()};
    // Names are compared in ASCII upper case, so an element name matches whatever its letter case;
    // the first matching class in the array wins, and an unknown name gives null.
    for (const TNodeClass *nodeClass : classes)
        if (AsciiUpperCase(nodeClass->name) == AsciiUpperCase(name))
            return nodeClass;
    return nullptr;
}

std::unique_ptr<TBaseNode> CreateNode(const TNodeClass &nodeClass, const QString &caption,
                                      int imageIndex)
{
    // InitNode runs last so that it sees the caption: TProjectNode keeps a caption that is already
    // set and fills in a default only when it is empty.
    std::unique_ptr<TBaseNode> node = nodeClass.newInstance();
    node->SetCaption(caption);
    node->SetImageIndex(imageIndex);
    node->InitNode();
    return node;
}

std::unique_ptr<TBaseNode> DuplicateNode(const TBaseNode &source, const TTocQueries *project)
{
    std::unique_ptr<TBaseNode> copy = source.NodeClass().newInstance();
    // InitNode first gives the copy its own new ID and fresh sub-objects, then AssignNode copies
    // the fields; TBaseNode's part copies the caption and image index but not the ID.
    copy->InitNode();
    copy->AssignNode(source, project);
    return copy;
}

// --- TBaseNode ---------------------------------------------------------------

const TPropList &TBaseNode::Properties() const
{
    // Each entry binds an attribute name, its kind and a getter and setter pair; derived classes
    // extend this list through Inherit.
    static const TPropList list = {
        Prop<TBaseNode>("Caption", TPropKind::WideText, &TBaseNode::Caption,
                        &TBaseNode::SetCaption),
        Prop<TBaseNode>("ID", TPropKind::NarrowText, &TBaseNode::ID, &TBaseNode::SetID),
        Prop<TBaseNode>("ImageIndex", TPropKind::Integer, &TBaseNode::ImageIndex,
                        &TBaseNode::SetImageIndex),
    };
    return list;
}

void TBaseNode::AssignNode(const TPersistent &source, const TTocQueries *)
{
    auto *node = dynamic_cast<const TBaseNode *>(&source);
    if (!node)
        AssignError(source);
    m_caption = node->m_caption;
    m_imageIndex = node->m_imageIndex;
}

void TBaseNode::InitNode()
{
    // Every created or duplicated node gets a new GUID text as its ID.
    m_id = NewGUIDText();
}

void TBaseNode::LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element, TTocRow &row,
                            TTocTree &tree, const QString &contentDir)
{
    // Reads this node's own attributes; the child elements are handled below.
    LoadObjectFromXML(*this, doc, element, false);

    bool checkedDepth = false;
    // Child elements that name no node class, such as the project's THTMLProperties, are skipped
    // here and left for a subclass to read.
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const TNodeClass *nodeClass = NodeClassByName(FromXml(child.name()));
        if (!nodeClass)
            continue;
        // All children of one element share a level, so the depth is checked only once, at the
        // first child that names a node class; an element without such children never reaches the
        // check.
        if (!checkedDepth && row.Level() + 1 >= MaxTreeDepth)
            throw EPersistenceError(
                QStringLiteral("The table of contents is nested more than %1 levels deep.")
                    .arg(MaxTreeDepth));
        checkedDepth = true;
        // The child row is added to the tree before it is loaded, so the recursive call can add
        // its own children below it.
        TTocRow *childRow = tree.AddChild(&row, CreateNode(*nodeClass));
        childRow->Node()->LoadFromXML(doc, child, *childRow, tree, contentDir);
    }
}

pugi::xml_node TBaseNode::SaveToXML(pugi::xml_document &doc, pugi::xml_node parentElement,
                                    TPropFormat format) const
{
    // Always appended, even without attributes (a node read with everything
    // absent): dropping it would drop its child rows too.
    TFVTXMLWriter writer(doc, format);
    return writer.WriteObject(*this, parentElement, true, false);
}

// --- TProjectNode ------------------------------------------------------------

TProjectNode::TProjectNode() = default;
TProjectNode::~TProjectNode() = default;

const TPropList &TProjectNode::Properties() const
{
    static const TPropList list = Inherit(
        TBaseNode::Properties(),
        {
            Prop<TProjectNode>("ContextNbAutoGen", TPropKind::Boolean,
                               &TProjectNode::ContextNbAutoGen, &TProjectNode::SetContextNbAutoGen,
                               1),
            Prop<TProjectNode>("Copyright", TPropKind::WideText, &TProjectNode::Copyright,
                               &TProjectNode::SetCopyright),
            Prop<TProjectNode>("DefaultTopicID", TPropKind::NarrowText,
                               &TProjectNode::DefaultTopicID, &TProjectNode::SetDefaultTopicID),
        });
    return list;
}

void TProjectNode::InitNode()
{
    TBaseNode::InitNode();
    // A caption set before InitNode runs, as CreateNode sets it, is kept.
    if (Caption().isEmpty())
        SetCaption(QStringLiteral("Title of this help project"));
    m_copyright = QStringLiteral("Copyright © <Year>, <Your company/name>");
    // The sub-objects are made here and not in the constructor, so a node that comes from the
    // factory alone has none. LoadFromXML and SaveToXML dereference them, so InitNode must run
    // first.
    m_htmlProperties = std::make_unique<THTMLProperties>(this);
    m_keywordIndex = std::make_unique<TKeywordIndex>();
    m_variables = std::make_unique<TFVTVariables>(this);
}

void TProjectNode::LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element, TTocRow &row,
                               TTocTree &tree, const QString &contentDir)
{
    // The base call loads the attributes and the child node rows first; the sub-objects are then
    // read from their own child elements, which are found by name.
    TBaseNode::LoadFromXML(doc, element, row, tree, contentDir);
    // The HTML properties are cleared and the variables reset before each is loaded from its
    // element.
    m_htmlProperties->Clear();
    m_htmlProperties->LoadFromXML(doc,
                                  FindChildElement(element, QStringLiteral("THTMLProperties")));
    m_keywordIndex->LoadFromXML(doc, FindChildElement(element, QStringLiteral("TKeywordIndex")));
    m_variables->Reset();
    m_variables->LoadFromXML(doc, FindChildElement(element, QStringLiteral("TFVTVariables")));
}

pugi::xml_node TProjectNode::SaveToXML(pugi::xml_document &doc, pugi::xml_node parentElement,
                                       TPropFormat format) const
{
    // The sub-objects are written as children of the project's element; SaveTree appends the
    // project's child rows to that element afterwards.
    pugi::xml_node element = TBaseNode::SaveToXML(doc, parentElement, format);
    m_htmlProperties->SaveToXML(doc, element, format);
    m_keywordIndex->SaveToXML(doc, element, format);
    m_variables->SaveToXML(doc, element, format);
    return element;
}

// --- TTopicNode --------------------------------------------------------------

const TPropList &TTopicNode::Properties() const
{
    static const TPropList list =
        Inherit(TBaseNode::Properties(),
                {
                    Prop<TTopicNode>("ContentText", TPropKind::NarrowText, &TTopicNode::ContentText,
                                     &TTopicNode::SetContentText),
                    Prop<TTopicNode>("ContentFile", TPropKind::NarrowText, &TTopicNode::ContentFile,
                                     &TTopicNode::SetContentFile),
                    Prop<TTopicNode>("ContextNb", TPropKind::NarrowText, &TTopicNode::ContextNb,
                                     &TTopicNode::SetContextNb),
                    Prop<TTopicNode>("TopicID", TPropKind::NarrowText, &TTopicNode::TopicID,
                                     &TTopicNode::SetTopicID),
                    Prop<TTopicNode>("TopicTitle", TPropKind::WideText, &TTopicNode::TopicTitle,
                                     &TTopicNode::SetTopicTitle),
                    Prop<TTopicNode>("TopicWithText", TPropKind::Boolean,
                                     &TTopicNode::TopicWithText, &TTopicNode::SetTopicWithText),
                });
    return list;
}

void TTopicNode::AssignNode(const TPersistent &source, const TTocQueries *project)
{
    if (auto *topic = dynamic_cast<const TTopicNode *>(&source)) {
        // Without a project, the topic ID and context number are not copied, so the node keeps its
        // own.
        if (project) {
            // Computed before anything changes, so a failure leaves the node as it was.
            const QString contextNb = topic->m_contextNb.isEmpty()
                                          ? m_contextNb
                                          : project->UniqueContextNb(topic->m_contextNb);
            m_topicID = project->UniqueTopicID(topic->m_topicID);
            m_contextNb = contextNb;
        }
        m_content = topic->m_content;
        m_topicTitle = topic->m_topicTitle;
        m_topicWithText = topic->m_topicWithText;
    }
    // Called for any source, so the caption and image index are copied even when Source is not a
    // topic.
    TBaseNode::AssignNode(source, project);
}

void TTopicNode::InitNode()
{
    TBaseNode::InitNode();
    // The content file name follows the new ID, so a duplicated topic writes its content to a file
    // of its own.
    m_contentFile = NewContentFileName(ID());
    m_content.clear();
    m_topicWithText = true;
}

void TTopicNode::LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element, TTocRow &row,
                             TTocTree &tree, const QString &contentDir)
{
    // The base call applies the attributes, ContentFile and ContentText among them, before the
    // name is checked below; with an empty contentDir no file is read.
    TBaseNode::LoadFromXML(doc, element, row, tree, contentDir);
    // A name that could not be written back inside the project (missing, or
    // reaching outside the folder) is replaced, so the content survives saving.
    if (!IsSafeMemberName(m_contentFile))
        m_contentFile = NewContentFileName(NewGUIDText());
    else if (!contentDir.isEmpty())
        LoadContent(contentDir);
}

void TTopicNode::SetContentText(const QString &value)
{
    // The ContentText attribute is passed through Base64ToStream into the content bytes; a file
    // that LoadContent reads later replaces them.
    Base64ToStream(value, m_content);
}

QString TTopicNode::ContentPath(const QString &dir) const
{
    // Empty for a name that IsSafeMemberName refuses; both LoadContent and SaveContent test for
    // that.
    return IsSafeMemberName(m_contentFile) ? QDir(dir).filePath(m_contentFile) : QString();
}

bool TTopicNode::LoadContent(const QString &dir)
{
    const QString path = ContentPath(dir);
    // A missing file is not an error: the topic keeps the content it has and the caller gets
    // false.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    // A file that exists but cannot be opened stops the load with EPersistenceError.
    if (!file.open(QIODevice::ReadOnly))
        throw EPersistenceError(QStringLiteral("Cannot read the topic document \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    m_content = file.readAll();
    return true;
}

void TTopicNode::SaveContent(const QString &dir) const
{
    const QString path = ContentPath(dir);
    if (path.isEmpty())
        throw EPersistenceError(QStringLiteral("The topic document name \"%1\" is not a file name.")
                                    .arg(m_contentFile));
    // Creates the folder, along with any missing parents, before the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Throws when the open fails, the write is short or the flush fails, and reports the file's
    // error string.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(m_content) != m_content.size() || !file.flush())
        throw EPersistenceError(QStringLiteral("Cannot write the topic document \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
}

// --- TTopicLink --------------------------------------------------------------

const TPropList &TTopicLink::Properties() const
{
    static const TPropList list = Inherit(
        TBaseNode::Properties(),
        {Prop<TTopicLink>("URL", TPropKind::WideText, &TTopicLink::URL, &TTopicLink::SetURL)});
    return list;
}

void TTopicLink::AssignNode(const TPersistent &source, const TTocQueries *project)
{
    // The URL is copied only from another link; the base copies the caption and image index for
    // any source.
    if (auto *link = dynamic_cast<const TTopicLink *>(&source))
        m_url = link->m_url;
    TBaseNode::AssignNode(source, project);
}

// --- The tree as node elements -----------------------------------------------

void SaveTree(const TTocTree &tree, pugi::xml_document &doc, pugi::xml_node parentElement,
              TPropFormat format, const QString &contentDir)
{
    // TOC order visits a parent before its children, so the element of each
    // level's current row is at hand when its children come.
    std::vector<pugi::xml_node> elementOfLevel;
    tree.IterateSubtree(nullptr, [&](TTocRow &row) {
        const int level = row.Level();
        // Cutting the vector down to Level drops the elements of deeper rows that are already
        // done, which leaves the parent's element last. For levels 0, 1, 1, 0 it holds 0, 1, 1 and
        // 0 entries before each push, so both level-1 rows nest in the first row's element.
        elementOfLevel.resize(size_t(level));
        const pugi::xml_node parent = level == 0 ? parentElement : elementOfLevel.back();
        pugi::xml_node element = parent;
        // A row without a node adds no element; its slot holds its parent's element, so its
        // children nest one level up.
        if (const TBaseNode *node = row.Node()) {
            // The content file is written before the element, and only when a content folder is
            // given, so a failed write throws before the element exists.
            if (auto *topic = dynamic_cast<const TTopicNode *>(node);
                topic && !contentDir.isEmpty())
                topic->SaveContent(contentDir);
            element = node->SaveToXML(doc, parent, format);
        }
        elementOfLevel.push_back(element);
        return false;
    });
}

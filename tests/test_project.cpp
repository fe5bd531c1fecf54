// The project: new projects, the project file (archive and plain XML), saving
// safely, and bad input of every kind.
#include "model/u_project.h"

#include "file_helpers.h"
#include "model/u_archive.h"
#include "model/u_htmlproperties.h"
#include "model/u_keyword.h"
#include "model/u_keywordstream.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "util/u_utils.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Records what the project asks of its view: the tree font's name, how many times a loaded tree
// was shown, and each error as "caption: text" with its detail lines collected in one list.
class TRecordingView : public TProjectView
{
public:
    void ApplyTreeFont(const TFVTFont &font) override { fontName = font.Name(); }
    void ShowLoadedTree() override { ++shownTrees; }
    void ShowError(const QString &text, const QString &caption, const QStringList &details) override
    {
        errors << caption + ": " + text;
        this->details << details;
    }

    QString fontName;
    int shownTrees = 0;
    QStringList errors, details;
};

// Records the node it was given, how many times its changes were committed, and the handler the
// project installs. A test calls onModified itself, as an edit in the editor would.
class TFakeEditor : public TNodeEditor
{
public:
    void LoadNode(TBaseNode *node, TTocTree *) override { loaded = node; }
    void CommitChanges() override { ++commits; }
    void SetOnModified(std::function<void()> handler) override { onModified = std::move(handler); }

    TBaseNode *loaded = nullptr;
    int commits = 0;
    std::function<void()> onModified;
};

// Every row in TOC order with the node's kind and data.
QString Describe(const TTocTree &tree)
{
    // Builds one line per row in TOC order, indented two spaces per level. Each line holds the
    // fields every node has, plus those only project nodes, topics or links have, with topic
    // content as hex. Two trees are equal, field by field, exactly when their strings are.
    QStringList rows;
    tree.IterateSubtree(nullptr, [&](TTocRow &row) {
        const TBaseNode *node = row.Node();
        QString text = QString(row.Level() * 2, ' ') + node->ClassName() + " " + node->Caption() +
                       " " + node->ID() + " " + QString::number(node->ImageIndex());
        if (auto *project = dynamic_cast<const TProjectNode *>(node))
            text += " " + project->Copyright() + " " + project->DefaultTopicID() + " " +
                    QString::number(project->ContextNbAutoGen());
        if (auto *topic = dynamic_cast<const TTopicNode *>(node))
            text += " " + topic->ContentFile() + " " + topic->ContextNb() + " " + topic->TopicID() +
                    " " + topic->TopicTitle() + " " + QString::number(topic->TopicWithText()) +
                    " " + topic->Content().toHex();
        if (auto *link = dynamic_cast<const TTopicLink *>(node))
            text += " " + link->URL();
        rows << text;
        return false;
    });
    return rows.join('\n');
}

QString DescribeKeywords(const TKeywordIndex &index)
{
    // The index keeps its keywords as a stream. Binding a copy of it to a fresh tree rebuilds the
    // rows so they can be compared as text, and the index passed in is never bound itself.
    TKeywordTree tree;
    tree.Clear();
    TKeywordIndex(index).Bind(&tree);
    QStringList rows;
    std::function<void(const TKeywordRow &)> walk = [&](const TKeywordRow &row) {
        // Each row becomes its text, indented one space per level, then a colon and its topic IDs
        // joined by commas; a keyword with no topics ends at the colon.
        rows << QString(row.Level(), ' ') + row.Text() + ":" + row.Data().Topics.join(',');
        for (int i = 0; i < row.ChildCount(); ++i)
            walk(*row.Child(i));
    };
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        walk(*tree.TopLevel(i));
    return rows.join('\n');
}

template <class T> T *AddNode(TTocTree &tree, TTocRow *parent, const QString &caption)
{
    // The cast holds because the new row carries the very node NewNode<T> just made.
    return static_cast<T *>(tree.AddChild(parent, NewNode<T>(caption))->Node());
}

class ProjectTest : public ::testing::Test
{
protected:
    // Topics with documents, an empty topic, a link, a topic whose ID changed
    // after creation; page properties, keywords, variables, fonts, switches.
    void BuildSample(TProject &project)
    {
        TTocTree &tree = project.Tree();
        TTocRow *root = tree.FirstRow();
        TProjectNode *node = project.ProjectNode();
        // Captions, titles and variable values carry non-ASCII letters, so a round trip shows that
        // text keeps its characters.
        node->SetCaption("Grüße Help");
        node->SetCopyright("© 2024 Orvane");
        node->SetContextNbAutoGen(false);

        auto *intro = AddNode<TTopicNode>(tree, root, "Introduction");
        intro->SetTopicID("Intro");
        intro->SetContextNb("10");
        intro->SetTopicTitle("Welcome to Grüße");
        // 5000 random bytes are not text. Describe compares them byte for byte through hex.
        intro->SetContent(RandomBytes(5000));
        // The default topic is stored as an ID, so a reopened project must keep every topic's ID
        // for this to match.
        node->SetDefaultTopicID(intro->ID());
        TTocRow *introRow = tree.FirstRow()->FirstChild();
        auto *group = AddNode<TTopicNode>(tree, introRow, "Group");
        group->SetTopicWithText(false);
        AddNode<TTopicLink>(tree, introRow, "Home")->SetURL("https://orvane.example/");
        auto *moved = AddNode<TTopicNode>(tree, root, "Pasted copy");
        moved->SetID(NewGUIDText()); // ContentFile keeps the first ID
        moved->SetContent("pasted document");
        moved->SetImageIndex(12);

        // Only level 2 is added here, yet the reopened project has two levels, so one level was
        // there before.
        THTMLProperty *level2 = node->HTMLProperties()->Add(2);
        level2->SetHeaderBackColor(0x123456);
        level2->HeaderFont().SetName("Verdana");
        level2->SetHeaderBtnTopImg("GIF89a");
        node->Variables()->Add("Product", "Folivant ünd Co");

        TKeywordTree keywords;
        // Keywords are built in a local tree and stored into the index as a stream. The index is
        // then unbound, so it keeps no pointer to a tree that ends with this function.
        TKeywordRow *tools = keywords.AppendRow(keywords.Root(), {"Tools", {intro->ID()}});
        keywords.AppendRow(tools, {"Grüße", {intro->ID(), moved->ID()}});
        // A keyword with no topics checks that an empty topic list survives saving.
        keywords.AppendRow(keywords.Root(), {"Unlinked", {}});
        node->KeywordIndex()->StoreTree(&keywords);
        node->KeywordIndex()->SetKeywordTree(nullptr);

        project.DefaultFont().SetName("Times New Roman");
        project.DefaultFont().SetStyle(TFVTFont::fsBold | TFVTFont::fsItalic);
        // The charset and size differ from the defaults, so comparing fonts after reopening shows
        // that they were stored and read.
        project.TocFont().SetCharset(204);
        project.TocFont().SetSize(9);
        project.SetDoExportChm(false);
        // A Windows-style path kept only as text; nothing is written there.
        project.SetExportedFileHtml("C:\\Help\\site\\index.htm");
    }

    QString FilePath(const QString &name) const { return m_dir.filePath(name); }

    // Opens Path in a fresh project and returns what the failure said.
    QString OpenError(TProject &project, const QString &path)
    {
        // Returns an empty string when Open succeeds. Only EProjectError is caught, so any other
        // exception fails the test.
        try {
            project.Open(path);
        } catch (const EProjectError &e) {
            return e.Message();
        }
        return {};
    }

    // Exactly one row, holding a fresh project node that the project knows.
    void ExpectFreshProject(const TProject &project, const TTocTree &tree)
    {
        // An ASSERT inside a helper returns only from the helper, so the checks below run only
        // when there is exactly one row.
        ASSERT_EQ(tree.TopLevelCount(), 1);
        EXPECT_EQ(tree.FirstRow()->ChildCount(), 0);
        EXPECT_EQ(project.ProjectNode(), tree.FirstRow()->Node());
        EXPECT_NE(dynamic_cast<TProjectNode *>(tree.FirstRow()->Node()), nullptr);
        // The caption, the empty file name and the default font of a new project show that a
        // failed open reset everything, rather than keeping part of the old tree.
        EXPECT_EQ(project.ProjectNode()->Caption(), "Title of this help project");
        EXPECT_TRUE(project.FileName().isEmpty());
        EXPECT_EQ(project.DefaultFont().Name(), "Arial");
    }

    // Opens Xml as a plain project document, saves it as a project file and
    // opens that into m_reopenedTree; returns the tree as first opened.
    QString SaveAndReopen(const QByteArray &xml)
    {
        // Open reads plain XML as well as an archive. Saving under a new name and opening that
        // file in a second project lets the two trees be compared.
        WriteFile(FilePath("input.xml"), xml);
        TProject project(m_tree, &m_view);
        project.Open(FilePath("input.xml"));
        project.SaveAs(FilePath("saved.fvt"));
        // The fixture holds the reopened project, so it and its tree stay alive while the test
        // reads m_reopenedTree.
        m_reopened = std::make_unique<TProject>(m_reopenedTree, &m_view);
        m_reopened->Open(FilePath("saved.fvt"));
        return Describe(m_tree);
    }

    TWorkingDirectoryScope m_scope{{}};
    QTemporaryDir m_dir;
    TTocTree m_tree;
    TRecordingView m_view;
    TTocTree m_reopenedTree;
    // Members are destroyed in reverse order, so m_reopened goes before the tree and the view it
    // uses.
    std::unique_ptr<TProject> m_reopened;
};

} // namespace

TEST_F(ProjectTest, NewProjectHasOneProjectNodeAndItsInitialSettings)
{
    TProject project(m_tree, &m_view);
    // A new project that was never saved counts as modified, and it has no file name.
    EXPECT_TRUE(project.Modified());
    EXPECT_TRUE(project.FileName().isEmpty());
    ASSERT_EQ(m_tree.TopLevelCount(), 1);
    EXPECT_EQ(project.ProjectNode(), m_tree.FirstRow()->Node());
    EXPECT_EQ(project.DefaultFont().Name(), "Arial");
    EXPECT_EQ(project.DefaultFont().Size(), 10);
    EXPECT_EQ(project.TocFont().Name(), "Arial");
    EXPECT_EQ(project.TocFont().Size(), 8);
    EXPECT_TRUE(project.DoExportChm());
    EXPECT_TRUE(project.DoExportHtml());
    // The view is told the tree font while the project is being built.
    EXPECT_EQ(m_view.fontName, "Arial");
    // An empty stream: no keyword tree has been stored yet.
    EXPECT_TRUE(project.ProjectNode()->KeywordIndex()->Stream().isEmpty());
}

TEST_F(ProjectTest, SaveAndOpenGiveTheSameProject)
{
    TProject saved(m_tree, &m_view);
    BuildSample(saved);
    const QString path = FilePath("Grüße Help.fvt");
    saved.SaveAs(path);
    EXPECT_FALSE(saved.Modified());
    // "PK" starts a zip archive, so SaveAs writes the archive form.
    EXPECT_TRUE(ReadFile(path).startsWith("PK"));
    // The file, and its lock while it is open.
    EXPECT_EQ(Entries(m_dir.path()), QStringList({".~lock.Grüße Help.fvt#", "Grüße Help.fvt"}));
    // Saving leaves nothing behind in the working directory.
    EXPECT_TRUE(Entries(WorkingDirectory()).isEmpty());

    TTocTree tree;
    TRecordingView view;
    TProject opened(tree, &view);
    opened.Open(path);
    EXPECT_FALSE(opened.Modified());
    EXPECT_EQ(opened.FileName(), path);
    // The view shows the loaded tree once for this one Open and reports no errors.
    EXPECT_EQ(view.shownTrees, 1);
    EXPECT_TRUE(view.errors.isEmpty());
    EXPECT_TRUE(Entries(WorkingDirectory()).isEmpty());

    EXPECT_EQ(Describe(tree), Describe(m_tree));
    TProjectNode *node = opened.ProjectNode();
    EXPECT_EQ(DescribeKeywords(*node->KeywordIndex()),
              DescribeKeywords(*saved.ProjectNode()->KeywordIndex()));
    // Besides comparing rows, the raw keyword streams must also match byte for byte.
    EXPECT_EQ(node->KeywordIndex()->Stream(), saved.ProjectNode()->KeywordIndex()->Stream());
    QString product;
    node->Variables()->ReadValue("Product", product);
    EXPECT_EQ(product, "Folivant ünd Co");
    EXPECT_EQ(node->Variables()->Count(), 14);
    ASSERT_EQ(node->HTMLProperties()->Count(), 2);
    const THTMLProperty *level2 = node->HTMLProperties()->FindLevel(2);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->HeaderBackColor(), 0x123456);
    EXPECT_EQ(level2->HeaderFont().Name(), "Verdana");
    EXPECT_EQ(level2->HeaderBtnTopImg(), "GIF89a");
    EXPECT_TRUE(opened.DefaultFont() == saved.DefaultFont());
    EXPECT_TRUE(opened.TocFont() == saved.TocFont());
    // Only the TOC font's charset and size were changed in the sample, so the name the view gets
    // is still Arial.
    EXPECT_EQ(view.fontName, "Arial");
    EXPECT_FALSE(opened.DoExportChm());
    // DoExportChm was set to false and comes back false; DoExportHtml was left at its default and
    // stays true.
    EXPECT_TRUE(opened.DoExportHtml());
    EXPECT_EQ(opened.ExportedFileHtml(), "C:\\Help\\site\\index.htm");
}

TEST_F(ProjectTest, DocumentLayout)
{
    // A project can be built without a view, as it is here.
    TProject project(m_tree, nullptr);
    project.SetDoExportHtml(false);
    const QString work = WorkingDirectory();
    project.SaveXMLFile(work + "plain.xml");
    const QByteArray bytes = ReadFile(work + "plain.xml");
    // The file must begin with the XML declaration and a root element carrying Info and
    // PropFormat="attr". DoExportHtml, set to false, is written as an attribute of TProject, and
    // DefaultFont comes next.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<RootElement Info=\"Folivant File\" PropFormat=\"attr\">\n"
                                 "  <TProject DoExportHtml=\"0\">\n"
                                 "    <DefaultFont "))
        << bytes.left(300).toStdString();
    EXPECT_FALSE(bytes.contains("TKeywordIndex")) << "a keyword tree never stored is not written";

    // Once stored, even the root alone is written, between page properties and variables.
    TKeywordTree keywords;
    // Storing an empty keyword tree still counts as storing one.
    project.ProjectNode()->KeywordIndex()->StoreTree(&keywords);
    project.SaveXMLFile(work + "plain.xml");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(QFile::encodeName(work + "plain.xml").constData()));
    QStringList children;
    for (pugi::xml_node child : doc.document_element().child("TProject").children())
        children << child.name();
    EXPECT_EQ(children, QStringList({"DefaultFont", "TocFont", "TProjectNode"}));
    children.clear();
    for (pugi::xml_node child : doc.document_element().child("TProject").child("TProjectNode"))
        children << child.name();
    EXPECT_EQ(children, QStringList({"THTMLProperties", "TKeywordIndex", "TFVTVariables"}));
    // Even a tree that has only its root gives a non-empty StreamTreeText.
    EXPECT_FALSE(QString::fromUtf8(doc.document_element()
                                       .child("TProject")
                                       .child("TProjectNode")
                                       .child("TKeywordIndex")
                                       .attribute("StreamTreeText")
                                       .value())
                     .isEmpty());
}

TEST_F(ProjectTest, TreatWarningsAsErrorsIsStoredOnlyWhenSet)
{
    TProject project(m_tree, nullptr);
    const QString work = WorkingDirectory();
    // Saves the project as plain XML and reads TProject's TreatWarningsAsErrors attribute back,
    // returning "(none)" when it is absent.
    const auto attribute = [&] {
        project.SaveXMLFile(work + "plain.xml");
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(QFile::encodeName(work + "plain.xml").constData()));
        const pugi::xml_attribute found =
            doc.document_element().child("TProject").attribute("TreatWarningsAsErrors");
        return found ? QString::fromUtf8(found.value()) : QString("(none)");
    };
    EXPECT_FALSE(project.TreatWarningsAsErrors());
    EXPECT_EQ(attribute(), "(none)");

    project.SetTreatWarningsAsErrors(true);
    EXPECT_EQ(attribute(), "1");
    const QString set = FilePath("set.fvt");
    project.SaveAs(set);
    project.SetTreatWarningsAsErrors(false);
    const QString unset = FilePath("unset.fvt");
    // Saved while the setting is false, so this file has no attribute at all.
    project.SaveAs(unset);

    TTocTree tree;
    TProject opened(tree, nullptr);
    opened.Open(set);
    EXPECT_TRUE(opened.TreatWarningsAsErrors());
    // A file without the attribute leaves nothing of the one before.
    opened.Open(unset);
    EXPECT_FALSE(opened.TreatWarningsAsErrors());
}

TEST_F(ProjectTest, MemberNamedAfterTheProjectFileIsPreferred)
{
    // Each member's document differs only in its caption, so the caption shows which member was
    // read.
    const auto document = [](const char *caption) {
        return QByteArray("<RootElement PropFormat=\"attr\"><TProject><TProjectNode Caption=\"") +
               caption + "\" ImageIndex=\"-1\"/></TProject></RootElement>";
    };
    CraftArchive(FilePath("Help.fvt"), {{"default.xml", document("from default.xml")},
                                        {"Help.xml", document("from Help.xml")}});
    CraftArchive(FilePath("Other.fvt"), {{"default.xml", document("from default.xml")},
                                         {"Help.xml", document("from Help.xml")}});
    TProject project(m_tree, &m_view);
    // Help.fvt contains Help.xml, so that member wins over default.xml. Other.fvt has no
    // Other.xml, so default.xml is read.
    project.Open(FilePath("Help.fvt"));
    EXPECT_EQ(project.ProjectNode()->Caption(), "from Help.xml");
    project.Open(FilePath("Other.fvt"));
    EXPECT_EQ(project.ProjectNode()->Caption(), "from default.xml");
}

TEST_F(ProjectTest, PlainXmlDocumentCarriesContentsInline)
{
    // The root element may have any name and PropFormat any letter case. The content comes from
    // the inline ContentText; ContentFile names a file that is nowhere to be found.
    const QByteArray xml =
        "<?xml version=\"1.0\"?>\n<AnyName PropFormat=\"ATTR\"><TProject><TProjectNode "
        "Caption=\"Plain\" ImageIndex=\"-1\">"
        "<TTopicNode Caption=\"One\" ID=\"{11111111-2222-3333-4444-555555555555}\" "
        "ImageIndex=\"-1\" ContentText=\"SGVs&#13;&#10;bG8=\" ContentFile=\"one.content\" "
        "TopicWithText=\"1\"/>"
        "</TProjectNode></TProject></AnyName>";
    // The .fvt extension does not force archive reading: this file holds bare XML and opens as
    // such.
    WriteFile(FilePath("plain.fvt"), xml);
    TProject project(m_tree, &m_view);
    project.Open(FilePath("plain.fvt"));
    const auto *topic = dynamic_cast<TTopicNode *>(m_tree.FirstRow()->FirstChild()->Node());
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->Content(), "Hello");
    EXPECT_EQ(topic->ID(), "{11111111-2222-3333-4444-555555555555}");
}

TEST_F(ProjectTest, UnknownElementsAreIgnoredAndHideTheirNodes)
{
    // An unknown element under TProject is skipped. So is an unknown one inside the project node,
    // together with the topic nested in it, so only First and Last load.
    const QByteArray xml =
        "<RootElement PropFormat=\"attr\"><TProject><Future/><TProjectNode Caption=\"P\" "
        "ImageIndex=\"-1\"><TTopicNode Caption=\"First\" ImageIndex=\"-1\" TopicWithText=\"1\"/>"
        "<Unknown><TTopicNode Caption=\"Hidden\" ImageIndex=\"-1\" TopicWithText=\"1\"/></Unknown>"
        "<TTopicLink Caption=\"Last\" ImageIndex=\"-1\"/></TProjectNode></TProject></RootElement>";
    WriteFile(FilePath("unknown.xml"), xml);
    TProject project(m_tree, &m_view);
    project.Open(FilePath("unknown.xml"));
    TTocRow *root = m_tree.FirstRow();
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->Child(0)->Node()->Caption(), "First");
    EXPECT_EQ(root->Child(1)->Node()->Caption(), "Last");
}

TEST_F(ProjectTest, SaveWritesOnlyWhenModifiedOrRenamed)
{
    TProject project(m_tree, &m_view);
    const QString path = FilePath("Help.fvt");
    project.SaveAs(path);
    WriteFile(path, "marker"); // a save that writes would replace it

    // The project is unmodified and the name is unchanged, so neither call writes, and the marker
    // stays.
    project.Save();
    project.SaveAs(path);
    EXPECT_EQ(ReadFile(path), "marker");

    // The marker is a change on disk the save must be told to replace.
    project.MarkModified();
    project.Save(TOnDiskChange::Overwrite);
    EXPECT_TRUE(ReadFile(path).startsWith("PK"));

    // SaveAs to a new name writes even though nothing was modified since the last save, and it
    // adopts the new name.
    project.SaveAs(FilePath("Copy.fvt"));
    EXPECT_EQ(project.FileName(), FilePath("Copy.fvt"));
    EXPECT_FALSE(project.Modified());
    EXPECT_TRUE(ReadFile(FilePath("Copy.fvt")).startsWith("PK"));
}

TEST_F(ProjectTest, SaveWithoutNameCommitsTheEditorAndWritesNothing)
{
    // The editor outlives the project, which lets go of it at its end.
    TFakeEditor editor;
    TProject project(m_tree, &m_view);
    project.ShowNodeEditor(m_tree.FirstRow(), [&](TEditorFrame frame) {
        EXPECT_EQ(frame, TEditorFrame::Project);
        return &editor;
    });
    // With no file name, Save still commits the editor's changes, but it writes no file and leaves
    // the project modified.
    project.Save();
    EXPECT_EQ(editor.commits, 1);
    EXPECT_TRUE(project.Modified());
    EXPECT_TRUE(Entries(m_dir.path()).isEmpty());
}

TEST_F(ProjectTest, ExtractionProblemsAreReportedAndTheRestLoads)
{
    // One member's name leads out of the working folder with "..". Open reports it through the
    // view as one error whose details name the member, loads the project document anyway, and
    // writes nothing outside the folder.
    CraftArchive(FilePath("Help.fvt"),
                 {{"../escape.content", "x"},
                  {"default.xml", "<RootElement PropFormat=\"attr\"><TProject><TProjectNode "
                                  "Caption=\"Safe part\" ImageIndex=\"-1\"/></TProject>"
                                  "</RootElement>"}});
    TProject project(m_tree, &m_view);
    project.Open(FilePath("Help.fvt"));
    EXPECT_EQ(project.ProjectNode()->Caption(), "Safe part");
    EXPECT_EQ(m_view.errors,
              QStringList("Open file failed: Folivant hasn't been able to open the specified file. "
                          "This may be due to a corrupted or an invalid file."));
    ASSERT_EQ(m_view.details.size(), 1);
    EXPECT_TRUE(m_view.details[0].contains("../escape.content"));
    EXPECT_FALSE(QFileInfo::exists(QDir(WorkingDirectory()).filePath("../escape.content")));
}

TEST_F(ProjectTest, BadInputLeavesOneFreshProjectNodeAndAClearError)
{
    const auto projectXml = [](const QByteArray &projectAttributes, const QByteArray &inside) {
        return "<RootElement PropFormat=\"attr\"><TProject" + projectAttributes +
               "><TProjectNode Caption=\"P\" ImageIndex=\"-1\">" + inside +
               "</TProjectNode></TProject></RootElement>";
    };
    // The bytes of a real archive saved from a new project; the truncated case keeps only the
    // first half of them.
    QByteArray archive;
    {
        TTocTree tree;
        TProject good(tree, nullptr);
        good.SaveAs(FilePath("good.fvt"));
        archive = ReadFile(FilePath("good.fvt"));
    }
    // Each bad file must make Open throw an error that holds the reason and the native path. It
    // must leave a fresh, unmodified project and an empty working directory behind.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool asArchive;
        const char *reason;
    } cases[] = {
        {"empty file", "", false, "not valid XML"},
        {"PK but no archive", "PK\x03\x04 and then nothing", false, "not a readable zip archive"},
        {"truncated archive", archive.left(archive.size() / 2), false,
         "not a readable zip archive"},
        {"archive without document", {}, true, "no project document"},
        {"broken XML", "<RootElement><TProject>", false, "not valid XML"},
        {"no TProject", "<RootElement PropFormat=\"attr\"/>", false, "no \"TProject\" element"},
        {"no TProjectNode", "<RootElement PropFormat=\"attr\"><TProject/></RootElement>", false,
         "no \"TProjectNode\" element"},
        {"bad boolean", projectXml(" DoExportChm=\"yes\"", ""), false,
         "Invalid boolean value (yes)."},
        {"bad integer", projectXml("", "<TTopicNode ImageIndex=\"x1\"/>"), false,
         "Invalid integer value (x1)."},
        {"auto form",
         "<RootElement PropFormat=\"auto\"><TProject><TProjectNode/></TProject></RootElement>",
         false, "Auto PropFormat not allowed here."},
        {"damaged keyword stream",
         projectXml("", "<TKeywordIndex StreamTreeText=\"RSBWAFQAAgAgAEYgAQAAAAEAAAD/\"/>"), false,
         "keyword tree stream is damaged"},
        {"keyword base64 with junk",
         projectXml("", "<TKeywordIndex StreamTreeText=\"RSBW AFQA#!AgAg\"/>"), false,
         "keyword tree stream is damaged"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = FilePath(QString("%1.fvt").arg(c.name));
        if (c.asArchive)
            CraftArchive(path, {{"readme.txt", "no project here"}});
        else
            WriteFile(path, c.bytes);
        TTocTree tree;
        TProject project(tree, &m_view);
        // A topic is added before opening, so a reset tree is told apart from one that was merely
        // left as it was.
        AddNode<TTopicNode>(tree, tree.FirstRow(), "Before");
        const QString error = OpenError(project, path);
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        ExpectFreshProject(project, tree);
        EXPECT_FALSE(project.Modified());
        EXPECT_TRUE(Entries(WorkingDirectory()).isEmpty());
    }
    TTocTree tree;
    TProject project(tree, &m_view);
    // A file that does not exist also names itself in the error and resets the project.
    EXPECT_TRUE(OpenError(project, FilePath("missing.fvt")).contains("missing.fvt"));
    ExpectFreshProject(project, tree);
}

#ifndef Q_OS_WIN
TEST_F(ProjectTest, FailedSaveKeepsTheOldFileAndTheModifiedMark)
{
    TProject project(m_tree, &m_view);
    const QString path = FilePath("Help.fvt");
    project.SaveAs(path);
    const QByteArray old = ReadFile(path);
    for (int i = 0; i < 4; ++i)
        AddNode<TTopicNode>(m_tree, m_tree.FirstRow(), "Big")->SetContent(RandomBytes(30000));
    project.MarkModified();
    {
        // Each file fits, the archive of all of them does not.
        const TFileSizeLimit diskNearlyFull(64 * 1024);
        try {
            project.Save();
            ADD_FAILURE() << "the save should have failed";
        } catch (const EProjectError &e) {
            EXPECT_TRUE(e.Message().startsWith("Folivant cannot save \"" + path + "\"."))
                << e.Message().toStdString();
        }
    }
    // The failed save keeps the project modified and the old file as it was. It leaves no files
    // behind except the lock.
    EXPECT_TRUE(project.Modified());
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Entries(m_dir.path()), QStringList({".~lock.Help.fvt#", "Help.fvt"}));
    EXPECT_TRUE(Entries(WorkingDirectory()).isEmpty());

    // Once the limit is gone at the end of its scope, the same Save succeeds and clears the
    // modified mark.
    project.Save();
    EXPECT_FALSE(project.Modified());
    EXPECT_GT(ReadFile(path).size(), 120000);
}
#endif

TEST_F(ProjectTest, EditorFramesFollowTheRowsAndMarkTheProject)
{
    TProject project(m_tree, &m_view);
    project.SaveAs(FilePath("Help.fvt"));
    auto *topic = AddNode<TTopicNode>(m_tree, m_tree.FirstRow(), "Topic");
    TFakeEditor editor;
    TEditorFrame shown = TEditorFrame::Welcome;
    // A topic row brings up the topic editor frame. The editor is loaded with that row's node,
    // becomes the active frame, and gets a handler that marks the project modified.
    project.ShowNodeEditor(m_tree.FirstRow()->FirstChild(), [&](TEditorFrame frame) {
        shown = frame;
        return &editor;
    });
    EXPECT_EQ(shown, TEditorFrame::TopicEditor);
    EXPECT_EQ(editor.loaded, topic);
    EXPECT_EQ(project.ActiveFrame(), &editor);
    ASSERT_TRUE(editor.onModified);
    editor.onModified();
    EXPECT_TRUE(project.Modified());

    // Without a window no frame is shown.
    TTocTree otherTree;
    TProject headless(otherTree, nullptr);
    TFakeEditor unused;
    headless.ShowNodeEditor(otherTree.FirstRow(), [&](TEditorFrame) { return &unused; });
    EXPECT_EQ(headless.ActiveFrame(), nullptr);

    // Opening another file forgets the frame bound to a node of the old tree.
    project.Open(FilePath("Help.fvt"));
    EXPECT_EQ(project.ActiveFrame(), nullptr);
}

TEST_F(ProjectTest, ExportCommitsAndRemembersTheOutputFile)
{
    // The editor outlives the project, which lets go of it at its end.
    TFakeEditor editor;
    TProject project(m_tree, &m_view);
    project.ShowNodeEditor(m_tree.FirstRow(), [&](TEditorFrame) { return &editor; });
    QStringList runs;
    // The exporter counts as successful only for a file ending in ".chm", so it can report both
    // outcomes.
    const TExporterRun exporter = [&](TProject &p, const QString &file) {
        EXPECT_EQ(&p, &project);
        runs << file;
        return file.endsWith(".chm");
    };
    // An empty exporter fails, and it never reaches the runs list.
    EXPECT_FALSE(project.Export({}, "out.chm"));
    EXPECT_FALSE(project.Export(exporter, {})) << "no file and no earlier export";
    EXPECT_TRUE(project.Export(exporter, "out.chm"));
    // An empty file name reuses the last export file, out.chm.
    EXPECT_TRUE(project.Export(exporter, {}));
    EXPECT_FALSE(project.Export(exporter, "site.htm"));
    EXPECT_EQ(runs, QStringList({"out.chm", "out.chm", "site.htm"}));
    // site.htm becomes the last export file even though that export failed.
    EXPECT_EQ(project.LastExportFile(), "site.htm");
    // Four of the five Export calls commit the editor, while only three reach the exporter.
    EXPECT_EQ(editor.commits, 4);
}

TEST_F(ProjectTest, NothingOfOneProjectFileReachesTheNextOneSaved)
{
    // The opened archive also contains a member that is not part of any project.
    CraftArchive(FilePath("Other.fvt"),
                 {{"default.xml", "<RootElement PropFormat=\"attr\"><TProject><TProjectNode "
                                  "ImageIndex=\"-1\"/></TProject></RootElement>"},
                  {"private/notes.txt", "someone else's notes"}});
    TProject project(m_tree, &m_view);
    project.Open(FilePath("Other.fvt"));
    // Opening the archive extracts nothing into the working directory that stays there.
    EXPECT_TRUE(Entries(WorkingDirectory()).isEmpty());

    project.SaveAs(FilePath("Mine.fvt"));
    QTemporaryDir unpacked;
    EXPECT_EQ(ExtractArchive(FilePath("Mine.fvt"), unpacked.path()), QStringList());
    // The archive saved under a new name holds only the project document; the foreign member does
    // not carry over.
    EXPECT_EQ(Entries(unpacked.path()), QStringList({"default.xml"}));
}

TEST_F(ProjectTest, NodesWithoutAnyValueSurviveSaving)
{
    // Read in the "node" form without any property elements, every value is
    // empty or the no-default marker, which the writer leaves out.
    const QString opened = SaveAndReopen("<RootElement><TProject><TProjectNode><TTopicLink>"
                                         "<TTopicNode/></TTopicLink></TProjectNode></TProject>"
                                         "</RootElement>");
    // The reopened tree matches the tree first read, and the topic inside the link is still the
    // link's child.
    EXPECT_EQ(Describe(m_reopenedTree), opened);
    ASSERT_EQ(m_reopenedTree.FirstRow()->ChildCount(), 1);
    EXPECT_EQ(m_reopenedTree.FirstRow()->FirstChild()->ChildCount(), 1);
}

TEST_F(ProjectTest, ContentFileNamesThatCannotBeMembersAreReplaced)
{
    // One ContentFile name holds a control character and the other a '|'. Neither can be a member
    // name, so saving replaces them, and each content still comes back as the test expects.
    SaveAndReopen("<RootElement PropFormat=\"attr\"><TProject><TProjectNode ImageIndex=\"-1\">"
                  "<TTopicNode ImageIndex=\"-1\" ContentText=\"b25l\" "
                  "ContentFile=\"one&#1;.content\" TopicWithText=\"1\"/>"
                  "<TTopicNode ImageIndex=\"-1\" ContentText=\"dHdv\" ContentFile=\"a|b.content\" "
                  "TopicWithText=\"1\"/></TProjectNode></TProject></RootElement>");
    const TTocRow *root = m_reopenedTree.FirstRow();
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(static_cast<TTopicNode *>(root->Child(0)->Node())->Content(), "one");
    EXPECT_EQ(static_cast<TTopicNode *>(root->Child(1)->Node())->Content(), "two");
}

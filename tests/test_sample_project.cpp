// The sample project in examples/: the committed file is exactly what its
// generator makes, it opens and becomes an HTML site without a complaint, and
// it holds what a writer opens it to see.
#include "content/u_commatext.h"
#include "content/u_docstream.h"
#include "content/u_rvitems.h"
#include "content/u_targets.h"
#include "examples/quillpad_project.h"
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "export/u_projectcheck.h"
#include "model/u_archive.h"
#include "model/u_htmlproperties.h"
#include "model/u_keyword.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "tests/file_helpers.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The committed sample is found through FOLIVANT_SOURCE_DIR, which is joined to the path literal
// and so must itself be a string literal. Every OpenedSample test opens this file, and
// CommittedFileIsWhatTheGeneratorMakes compares it with freshly made copies.
const QString CommittedSample = QStringLiteral(FOLIVANT_SOURCE_DIR "/examples/Quillpad.fvt");

// The members of a project file, by name.
QMap<QString, QByteArray> Members(const QString &projectFile, const QString &folder)
{
    // An empty list means extraction reported nothing. This is an EXPECT rather than an ASSERT
    // because gtest ASSERTs cannot stand in a function that returns a value, so a failure is
    // recorded and whatever was extracted is still returned.
    EXPECT_EQ(ExtractArchive(projectFile, folder), QStringList());
    QMap<QString, QByteArray> members;
    // Files in subfolders are read too and keyed by their path relative to the folder. Archives
    // extracted into different folders therefore compare key by key, and QMap keeps the keys
    // sorted so key lists compare in a stable order.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        members.insert(QDir(folder).relativeFilePath(path), ReadFile(path));
    }
    return members;
}

class SampleProject : public ::testing::Test
{
protected:
    TWorkingDirectoryScope m_scope{{}};
    QTemporaryDir m_temp;
};

TEST_F(SampleProject, CommittedFileIsWhatTheGeneratorMakes)
{
    const char *const stale = "examples/Quillpad.fvt is out of date; make it again with "
                              "build/examples/folivant_make_sample examples/Quillpad.fvt";
    // Each check below adds this message, so a mismatch says how to make the sample again.
    const QString made = m_temp.filePath("made.fvt");
    SaveQuillpadProject(made);
    // Made twice, the same members: nothing in them depends on the run.
    const QString again = m_temp.filePath("again.fvt");
    SaveQuillpadProject(again);

    // Each archive goes into its own folder so members of different archives never mix.
    const QMap<QString, QByteArray> generated = Members(made, m_temp.filePath("made"));
    // Comparing two fresh runs first tells a generator that varies from run to run apart from a
    // committed file that is merely stale.
    EXPECT_EQ(Members(again, m_temp.filePath("again")), generated);
    const QMap<QString, QByteArray> committed = Members(CommittedSample, m_temp.filePath("kept"));
    // This stops the test when member names differ, since the loop below would otherwise report
    // every missing member as a byte difference.
    ASSERT_EQ(committed.keys(), generated.keys()) << stale;
    // The project document as text, so a difference shows where it is.
    EXPECT_EQ(committed.value("default.xml").toStdString(),
              generated.value("default.xml").toStdString())
        << stale;
    // EXPECT_TRUE on == rather than EXPECT_EQ means a differing binary member prints only its name
    // and not its bytes.
    for (auto it = generated.cbegin(); it != generated.cend(); ++it)
        EXPECT_TRUE(committed.value(it.key()) == it.value())
            << it.key().toStdString() << ": " << stale;
}

class OpenedSample : public SampleProject
{
protected:
    void SetUp() override
    {
        // Read-only: the committed file takes no lock, so tests may read it side by side.
        m_project.Open(CommittedSample, TOpenMode::ReadOnly);
        // The keyword index is bound to m_keywords here, so KeywordsPointToTopicsWithPages can
        // walk m_keywords.Root().
        m_project.ProjectNode()->KeywordIndex()->Bind(&m_keywords);
    }

    // Every row but the project's, in TOC order.
    std::vector<TTocRow *> Rows() const
    {
        std::vector<TTocRow *> rows;
        // Only rows with a level above zero are kept, which leaves out the project's own row at
        // level 0.
        m_tree.IterateSubtree(nullptr, [&](TTocRow &row) {
            if (row.Level() > 0)
                rows.push_back(&row);
            return false;
        });
        return rows;
    }

    // This gives nullptr for any node that is not a TTopicNode, such as a TTopicLink, and for a
    // topic whose TopicWithText() is false.
    static TTopicNode *TopicWithText(const TTocRow *row)
    {
        auto *topic = dynamic_cast<TTopicNode *>(row->Node());
        return topic && topic->TopicWithText() ? topic : nullptr;
    }

    // m_tree must be declared before m_project, because members are built in declaration order and
    // m_project is built with a reference to m_tree.
    TTocTree m_tree;
    TProject m_project{m_tree, nullptr};
    TKeywordTree m_keywords;
};

TEST_F(OpenedSample, ExportsToASiteWithoutAComplaint)
{
    EXPECT_TRUE(m_project.DoExportChm());
    EXPECT_TRUE(m_project.DoExportHtml());
    // Compiling writes beside the project wherever it is.
    EXPECT_TRUE(QDir::isRelativePath(m_project.ExportedFileChm()));
    EXPECT_TRUE(QDir::isRelativePath(m_project.ExportedFileHtml()));

    // The log collects every message the export writes.
    TMemoryOutputLog log;
    const QString site = m_temp.filePath("site/index.htm");
    // This is an ASSERT because the checks below read the pages this export writes under site/.
    ASSERT_TRUE(m_project.Export(ExporterRun<TExporterHtml>(log), site));
    // Any entry that is not a plain Line, that is any warning or error, fails with its text.
    for (const TMemoryOutputLog::TEntry &entry : log.Entries())
        EXPECT_EQ(entry.kind, TMemoryOutputLog::Line) << entry.text.toStdString();

    QString product;
    m_project.ProjectNode()->Variables()->ReadValue("Product", product);
    // An empty product name would make the contains() check below pass trivially.
    ASSERT_FALSE(product.isEmpty());
    bool table = false, picture = false;
    for (const TTocRow *row : Rows()) {
        const TTopicNode *topic = TopicWithText(row);
        if (!topic)
            continue;
        // Each topic with text must have its own page at site/files/<ID>.htm. An empty read means
        // the page is missing or blank.
        const QByteArray page = ReadFile(m_temp.filePath("site/files/" + topic->ID() + ".htm"));
        ASSERT_FALSE(page.isEmpty()) << topic->Caption().toStdString();
        // These flags accumulate over all pages, so one table and one image anywhere in the site
        // are enough.
        table = table || page.contains("<table");
        picture = picture || page.contains("<img");
        if (topic->ID() == m_project.ProjectNode()->DefaultTopicID()) {
            EXPECT_TRUE(page.contains(product.toUtf8()));
        }
    }
    EXPECT_TRUE(table);
    EXPECT_TRUE(picture);
}

TEST_F(OpenedSample, TableOfContentsHoldsEveryKindOfEntry)
{
    int deepest = 0, topics = 0, links = 0, groups = 0;
    for (const TTocRow *row : Rows()) {
        deepest = std::max(deepest, row->Level());
        // Links are checked first, then topics with text, then rows with children, so each row
        // counts toward at most one kind.
        if (auto *link = dynamic_cast<const TTopicLink *>(row->Node())) {
            EXPECT_TRUE(link->URL().startsWith("https://"));
            ++links;
        } else if (TopicWithText(row)) {
            ++topics;
        } else if (row->ChildCount() > 0) {
            ++groups;
        }
    }
    // This must be exactly 3: a level deeper or shallower than the sample's both fail.
    EXPECT_EQ(deepest, 3);
    EXPECT_GE(topics, 12);
    EXPECT_GE(links, 1);
    EXPECT_GE(groups, 1);
    EXPECT_FALSE(m_project.HasChildlessEmptyTopic());
    EXPECT_NE(m_project.FindNodeByID(m_project.ProjectNode()->DefaultTopicID()), nullptr);

    const THTMLProperties &pages = *m_project.ProjectNode()->HTMLProperties();
    EXPECT_NE(pages.FindLevel(-1), nullptr);
    EXPECT_NE(pages.FindLevel(1), nullptr);
}

// Every hyperlink leads somewhere (an anchor it names exists in its topic),
// every kind of link is there, and the variable items name variables of the
// project, system and user ones alike.
TEST_F(OpenedSample, LinksAndVariablesAllResolve)
{
    const TFVTVariables &variables = *m_project.ProjectNode()->Variables();
    QSet<TLinkKind> kinds;
    bool userVariable = false, systemVariable = false;
    for (const TTocRow *row : Rows()) {
        const TTopicNode *topic = TopicWithText(row);
        if (!topic)
            continue;
        SCOPED_TRACE(topic->Caption().toStdString());
        QTextDocument document;
        LoadDocumentStream(document, topic->Content());
        // Each fragment of each block is scanned, and a fragment with a non-empty anchorHref is a
        // hyperlink.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QString target = it.fragment().charFormat().anchorHref();
                if (target.isEmpty())
                    continue;
                // Every kind is collected, but only topic and navigation links are resolved below.
                // The other kinds are only counted toward the set checked at the end.
                const TLinkTarget link = ReadTarget(target);
                kinds << link.Kind;
                if (link.Kind != TLinkKind::TopicLink && link.Kind != TLinkKind::Navigation)
                    continue;
                const TTopicNode *to = ResolveTarget(ReadCommaText(target), m_project, row);
                // This is an ASSERT because `to` is dereferenced just below.
                ASSERT_NE(to, nullptr) << target.toStdString();
                if (!link.HasAnchor)
                    continue;
                // The target topic's own content is loaded so its anchor items can be listed.
                QTextDocument toDocument;
                LoadDocumentStream(toDocument, to->Content());
                QStringList anchors;
                for (const TDocumentItem &item : DocumentItems(toDocument))
                    if (item.Item->TypeNumber() == rvsAnchorItem)
                        anchors << item.Item->Text();
                EXPECT_TRUE(anchors.contains(link.Anchor)) << target.toStdString();
            }
        }
        // This is a second pass over the same document, now over items rather than link formats.
        for (const TDocumentItem &item : DocumentItems(document)) {
            if (item.Item->TypeNumber() != rvsVariableItem)
                continue;
            const QString name = item.Item->Text();
            EXPECT_TRUE(variables.Exists(name)) << name.toStdString();
            // Exists() only confirms the name. This loop finds the matching variable and sets the
            // flag for its kind, system or user.
            for (int i = 0; i < variables.Count(); ++i) {
                if (variables.Items(i)->Name() == name)
                    (variables.Items(i)->IsSystem() ? systemVariable : userVariable) = true;
            }
        }
    }
    // The sets must be equal, so an unexpected kind fails just as a missing one does.
    EXPECT_EQ(kinds, (QSet<TLinkKind>{TLinkKind::TopicLink, TLinkKind::Navigation,
                                      TLinkKind::Internet, TLinkKind::Email, TLinkKind::FileLink}));
    EXPECT_TRUE(userVariable);
    EXPECT_TRUE(systemVariable);
}

TEST_F(OpenedSample, TheProjectCheckFindsNoProblem)
{
    // Each problem becomes its own failure with its log text, and an empty result passes.
    for (const TProjectProblem &problem : CheckProject(m_project))
        ADD_FAILURE() << ProblemLogText(problem).toStdString();
}

TEST_F(OpenedSample, KeywordsPointToTopicsWithPages)
{
    ASSERT_TRUE(m_project.ProjectNode()->KeywordIndex()->HasKeywords());
    bool nested = false;
    // The lambda is held in a std::function so it can call itself for sub-keywords.
    std::function<void(const TKeywordRow &)> visit = [&](const TKeywordRow &row) {
        for (int i = 0; i < row.ChildCount(); ++i) {
            const TKeywordRow &keyword = *row.Child(i);
            SCOPED_TRACE(keyword.Data().Keyword.toStdString());
            // Every keyword at every depth must name at least one topic.
            EXPECT_FALSE(keyword.Data().Topics.isEmpty());
            for (const QString &id : keyword.Data().Topics) {
                // A missing ID or a node that is not a topic yields nullptr, and the && below then
                // fails the check without dereferencing it.
                auto *topic = dynamic_cast<TTopicNode *>(m_project.FindNodeByID(id));
                EXPECT_TRUE(topic && topic->TopicWithText()) << id.toStdString();
            }
            nested = nested || keyword.ChildCount() > 0;
            visit(keyword);
        }
    };
    // Only the root's children and their descendants are checked; the root itself carries no
    // keyword.
    visit(*m_keywords.Root());
    // At least one keyword must have sub-keywords, so the recursion is exercised.
    EXPECT_TRUE(nested);
}

} // namespace

// Saving packs only what changed: the members whose bytes are those of the
// file as read or last saved go over as they were packed. Whatever changed,
// the file reopens with every change and nothing else, unpacking programs
// read it, and a save that fails leaves the old file.
#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "model/u_variables.h"
#include "tests/export_fixture.h"
#include "tests/file_helpers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextFormat>

#include <functional>

namespace {

// What a project holds that its file keeps: the project document and each
// topic's document by its member name.
struct TProjectState
{
    // Bytes exactly as ProjectDocument returns them, so any change to the project document makes
    // two states unequal.
    QByteArray Document;
    // Keyed by each topic's ContentFile(), the same names the archive uses for its members, so
    // these keys can be checked against the repacked member names.
    QMap<QString, QByteArray> Contents;

    // Defaulted, so Reopened() == expected compares the document and every content entry.
    bool operator==(const TProjectState &) const = default;
};

// Walks the whole tree from the top. Each callback returns false, so IterateSubtree keeps going
// and every row is visited; the cast skips rows that are not topics.
TProjectState StateOf(const TProject &project)
{
    TProjectState state{project.ProjectDocument({}), {}};
    project.Tree().IterateSubtree(nullptr, [&](TTocRow &row) {
        if (const auto *topic = dynamic_cast<const TTopicNode *>(row.Node()))
            state.Contents.insert(topic->ContentFile(), topic->Content());
        return false;
    });
    return state;
}

// The members of an archive as it stores them, packed, by name.
QMap<QString, QByteArray> PackedMembers(const QString &path)
{
    QMap<QString, QByteArray> members;
    int error = 0;
    // ZIP_RDONLY opens the archive without changing it; error receives libzip's code, which is
    // printed when the open fails.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    EXPECT_NE(archive, nullptr) << error;
    if (!archive)
        return members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        // Sized to the compressed size, so the stored bytes are compared rather than the unpacked
        // content; equal packed bytes mean the save carried the member over as it was.
        QByteArray packed(qsizetype(stat.comp_size), Qt::Uninitialized);
        // ZIP_FL_COMPRESSED reads the raw stored data without inflating it.
        zip_file_t *member = zip_fopen_index(archive, zip_uint64_t(i), ZIP_FL_COMPRESSED);
        EXPECT_EQ(zip_fread(member, packed.data(), stat.comp_size), zip_int64_t(stat.comp_size));
        zip_fclose(member);
        members.insert(QString::fromUtf8(stat.name), packed);
    }
    // zip_discard closes the read-only handle without writing anything back.
    zip_discard(archive);
    return members;
}

// The names whose packed data differ between two archives, or that only one
// of them holds.
QStringList Repacked(const QMap<QString, QByteArray> &before,
                     const QMap<QString, QByteArray> &after)
{
    QStringList names;
    // A member counts as repacked when its bytes differ or it is new; value() of a missing key
    // returns an empty array, which differs from any non-empty member.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            names << it.key();
    // Members that were present before but are gone afterwards count too, so a deleted topic's
    // content file is reported.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            names << it.key();
    return names;
}

// A topic's document with its picture replaced by one of another colour.
QByteArray WithOtherPicture(const QByteArray &content)
{
    QTextDocument document;
    LoadDocumentStream(document, content);
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    // Lets the test fail when the topic holds no picture to replace.
    bool replaced = false;
    for (const QTextFormat &format : document.allFormats()) {
        if (format.isImageFormat()) {
            // Adds the magenta picture under the name the image format already uses, so the text
            // keeps referring to it while the stored picture bytes change.
            AddPicture(document, format.toImageFormat().name(), PngBytes(image));
            replaced = true;
        }
    }
    EXPECT_TRUE(replaced);
    return SaveDocumentStream(document);
}

class IncrementalSave : public TExportFixture
{
protected:
    void SetUp() override
    {
        // Gives the "one variable" case a value it can rewrite.
        ProjectNode().Variables()->Add("Product", "Folivant");
        // 24 topics are enough for every index the tests use; the highest is 18, from save * 2 in
        // TenSavesInARowStaySound.
        AddVariedTopics(24);
        m_project.SaveAs(File());
        // Reopening binds m_project to the file as it was just written, the baseline whose members
        // later saves should reuse.
        m_project.Open(File());
    }

    QString File() const { return OutputPath("Help.fvt"); }
    TTopicNode &TopicAt(int n)
    {
        // seen counts topic rows only, because && skips the increment for other rows; the callback
        // returns true at the n-th topic, counting from zero, which stops the walk and returns
        // that row.
        int seen = 0;
        TTocRow *found = m_tree.IterateSubtree(nullptr, [&](TTocRow &row) {
            return dynamic_cast<TTopicNode *>(row.Node()) && seen++ == n;
        });
        return Topic(found);
    }

    // The project as it opens from its file.
    TProjectState Reopened() const
    {
        // A separate tree and project, opened read-only, so reading the file leaves m_project as
        // it is.
        TTocTree tree;
        TProject project(tree, nullptr);
        project.Open(File(), TOpenMode::ReadOnly);
        return StateOf(project);
    }

    // True when an unpacking program finds the file sound (no program: true).
    static bool UnpackingProgramAccepts(const QString &file)
    {
        const QString unzip = QStandardPaths::findExecutable("unzip");
        // Without unzip the check passes instead of failing on machines that lack the program.
        if (unzip.isEmpty())
            return true;
        QProcess process;
        // -t tests every member's data and -q keeps the output quiet; exit code 0 means every
        // member passed.
        process.start(unzip, {"-tq", file});
        // Waits up to 60 seconds; a timeout counts as refusal.
        return process.waitForFinished(60000) && process.exitCode() == 0;
    }
};

} // namespace

TEST_F(IncrementalSave, EachChangeIsSavedAndNothingElse)
{
    const struct
    {
        const char *change;
        // make changes m_project and returns the member names the save is expected to repack.
        std::function<QStringList()> make; // the members it changes
    } cases[] = {
        {"one topic's text",
         [this] {
             TTopicNode &topic = TopicAt(5);
             topic.SetContent(TextContent("Rewritten."));
             return QStringList{topic.ContentFile()};
         }},
        {"one picture",
         [this] {
             TTopicNode &topic = TopicAt(7);
             topic.SetContent(WithOtherPicture(topic.Content()));
             return QStringList{topic.ContentFile()};
         }},
        {"one variable",
         [this] {
             ProjectNode().Variables()->WriteValue("Product", "Folivant Pro");
             return QStringList{"default.xml"};
         }},
        {"a deleted topic with its subtopics",
         [this] {
             TTopicNode &topic = TopicAt(10);
             TTocRow *row =
                 m_tree.IterateSubtree(nullptr, [&](TTocRow &row) { return row.Node() == &topic; });
             // The check below needs at least two content files besides default.xml, so the chosen
             // topic must have subtopics.
             QStringList members{"default.xml"};
             m_tree.IterateSubtree(row, [&](TTocRow &below) {
                 if (const auto *gone = dynamic_cast<TTopicNode *>(below.Node()))
                     members << gone->ContentFile();
                 return false;
             });
             EXPECT_GT(members.size(), 2) << "a topic with subtopics";
             // The names are collected first, while the rows can still be walked.
             m_tree.DeleteRow(row);
             return members;
         }},
        {"the same bytes made anew",
         [this] {
             TTopicNode &topic = TopicAt(3);
             // Equal bytes in a new buffer; expecting no repacked member shows that the save
             // compares content, not whether SetContent was called.
             topic.SetContent(QByteArray(topic.Content().constData(), topic.Content().size()));
             return QStringList{};
         }},
        {"an export",
         [this] {
             // The export writes under the output folder, not into the project file, so every
             // member should keep its packed bytes.
             TMemoryOutputLog log;
             EXPECT_TRUE(
                 m_project.Export(ExporterRun<TExporterHtml>(log), OutputPath("site/index.htm")));
             return QStringList{};
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from the file the previous case saved, so the members are read again
        // every time.
        const QMap<QString, QByteArray> before = PackedMembers(File());
        QStringList changed = c.make();
        const TProjectState expected = StateOf(m_project);
        // Marks the project modified so that every case goes through a save, including the cases
        // that change nothing.
        m_project.MarkModified();
        m_project.Save();

        EXPECT_TRUE(Reopened() == expected);
        const QMap<QString, QByteArray> after = PackedMembers(File());
        QStringList repacked = Repacked(before, after);
        // Both lists are sorted because Repacked's order follows the maps, while the cases list
        // names in any order.
        repacked.sort();
        changed.sort();
        EXPECT_EQ(repacked, changed);
        EXPECT_TRUE(UnpackingProgramAccepts(File()));
    }
}

TEST_F(IncrementalSave, TenSavesInARowStaySound)
{
    for (int save = 0; save < 10; ++save) {
        // A different topic each time (0, 2, … 18), so the changes pile up across saves.
        TopicAt(save * 2).SetContent(TextContent(QStringLiteral("Save %1").arg(save)));
        if (save % 3 == 0)
            ProjectNode().SetCopyright(QStringLiteral("Copyright %1").arg(save));
        m_project.MarkModified();
        m_project.Save();
    }
    const TProjectState expected = StateOf(m_project);
    EXPECT_TRUE(UnpackingProgramAccepts(File()));
    EXPECT_TRUE(Reopened() == expected);
    // Every member unpacks in full by its own CRC as well.
    EXPECT_EQ(ExtractArchive(File(), OutputPath("unpacked")), QStringList());
}

#ifndef Q_OS_WIN
TEST_F(IncrementalSave, AFailedSaveKeepsTheOldFile)
{
    const QByteArray old = ReadFile(File());
    const TProjectState saved = Reopened();
    // About 500 KB, mostly random bytes that stay large after packing, well past the size limit
    // below.
    TopicAt(4).SetContent(QByteArray(200000, 'x') + RandomBytes(300000));
    m_project.MarkModified();
    {
        // The limit sits just above the old file's size and holds only inside this block, so a
        // save that carries the large topic cannot fit.
        const TFileSizeLimit diskNearlyFull(old.size() + 4096);
        EXPECT_THROW(m_project.Save(), EProjectError);
    }
    EXPECT_EQ(ReadFile(File()), old);
    // After the failure the change is still pending.
    EXPECT_TRUE(m_project.Modified());
    EXPECT_EQ(Entries(m_output.path()).filter(".zip"), QStringList()) << "no temporary file stays";
    EXPECT_TRUE(Reopened() == saved);

    // With room again the next save keeps the change.
    const TProjectState expected = StateOf(m_project);
    // No MarkModified call is needed here, since the project is still modified from the failed
    // attempt.
    m_project.Save();
    EXPECT_TRUE(Reopened() == expected);
}
#endif

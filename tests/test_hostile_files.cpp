// Project files made to hurt, opened by the real program the way a build
// server runs it: each either opens and saves back without losing anything,
// or is refused with a message that names the file and the reason.
#include "file_helpers.h"
#include "program_run.h"
#include "project_files.h"

#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QByteArray Success = "Success: The file has succesfully been compiled\n";

class HostileFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    TProgramRun Run(const QStringList &arguments) const
    {
        return RunHeadless(m_dir.path(), arguments);
    }

    QTemporaryDir m_dir;
};

// Found by fuzzing: the topic's ContentFile is longer than a file name may
// be, so the project opened and compiled but could never be saved.
TEST_F(HostileFiles, OverlongContentFileNameIsReplacedAndTheProjectSaves)
{
    ASSERT_TRUE(
        WriteFile(Path("Long.fvt"),
                  ReadFile(QStringLiteral(FOLIVANT_SOURCE_DIR "/tests/data/regressions/"
                                                              "project-long-content-name.bin"))));
    const TProgramRun run = Run({"Long.fvt", "/c", "/s", "/uxc", "/uxh"});
    EXPECT_EQ(run.output, Success) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    ReadTestProject(Path("Long.fvt"), [](TProject &project) {
        const auto *topic =
            dynamic_cast<const TTopicNode *>(project.Tree().FirstRow()->FirstChild()->Node());
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->Content(), "Hello");
        static const QRegularExpression guidName(QStringLiteral("^\\{[0-9A-F-]{36}\\}\\.content$"));
        EXPECT_TRUE(guidName.match(topic->ContentFile()).hasMatch())
            << topic->ContentFile().toStdString();
    });
}

// A first topic without text has no page: the site starts on the first
// topic that has one, and the frame names a page that exists.
TEST_F(HostileFiles, SiteStartsOnTheFirstTopicWithAPage)
{
    QString second;
    {
        TWorkingDirectoryScope scope({});
        TTocTree tree;
        TProject project(tree, nullptr);
        TTocRow *empty =
            tree.AddChild(tree.FirstRow(), NewNode<TTopicNode>(QStringLiteral("Empty")));
        dynamic_cast<TTopicNode &>(*empty->Node()).SetTopicWithText(false);
        second = tree.AddChild(empty, NewNode<TTopicNode>(QStringLiteral("Second")))->Node()->ID();
        project.SetExportedFileHtml("site/index.htm");
        project.SaveAs(Path("Help.fvt"));
    }
    const TProgramRun run = Run({"Help.fvt", "/c", "/uxc"});
    EXPECT_EQ(run.output, Success) << run.errors.toStdString();
    const QByteArray frameset = ReadFile(Path("site/index.htm"));
    EXPECT_TRUE(frameset.contains("<frame src=\"files/" + second.toLatin1() + ".htm\""))
        << frameset.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Path("site/files/" + second + ".htm")));
}

// A project document with one topic and a site to compile.
const QByteArray SmallProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<RootElement Info="Folivant File" PropFormat="attr">
  <TProject ExportedFileHtml="site/index.htm">
    <TProjectNode Caption="Small" ID="{09772254-155A-4C11-A127-D276C1DD138D}" ImageIndex="-1">
      <TTopicNode Caption="Intro" ID="{6F1C2A40-3B7D-4E59-A0C8-000000000001}" ImageIndex="-1" TopicWithText="1" />
    </TProjectNode>
  </TProject>
</RootElement>
)";

// Zip bombs: a member that packs far tighter than any project, and one that
// claims more than a project holds (the 2 MB file with a 2 GB member). The
// file is refused before anything is unpacked, and the message says which
// file and why.
TEST_F(HostileFiles, ZipBombsAreRefusedBeforeAnythingIsUnpacked)
{
    CraftArchive(Path("Tight.fvt"),
                 {{"default.xml", SmallProject}, {"bomb.content", QByteArray(64 << 20, 0)}});
    ASSERT_TRUE(WriteFile(Path("Huge.fvt"), WithClaimedSize(ReadFile(Path("Tight.fvt")),
                                                            "bomb.content", quint32(2) << 30)));
    const struct
    {
        const char *file, *reason;
    } cases[] = {
        {"Tight.fvt", "was refused: its members unpack to 64.0 MB from "},
        {"Huge.fvt", "was refused: its members unpack to more than the 2.0 GB a project may "
                     "hold."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const TProgramRun run = Run({c.file, "/c", "/uxc"});
        EXPECT_EQ(run.output, "Error: Unable to open the specified input file\n");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(QByteArray(c.file) + "\" " + c.reason))
            << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("site")));
    }
}

// Members that would land outside the working folder are left out, each
// named with its own reason, and the rest of the project compiles.
TEST_F(HostileFiles, UnsafeMembersAreNamedWithTheirReason)
{
    const QString outside = Path("outside.txt");
    CraftArchive(Path("Unsafe.fvt"), {{"default.xml", SmallProject},
                                      {outside.toUtf8().constData(), "absolute"},
                                      {"../up.txt", "up"},
                                      {"link", "/etc/passwd", ZIP_CM_STORE, true}});
    const TProgramRun run = Run({"Unsafe.fvt", "/c", "/uxc"});
    EXPECT_EQ(run.output, Success) << run.errors.toStdString();
    for (const QString &refusal :
         {"The member \"" + outside + "\" was refused: its path is absolute.",
          QString("The member \"../up.txt\" was refused: its path leads out of the working "
                  "directory."),
          QString("The member \"link\" was refused: it is a link.")})
        EXPECT_TRUE(run.errors.contains(refusal.toUtf8())) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(Path("site/index.htm")));
}

} // namespace

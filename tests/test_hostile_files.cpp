// Project files made to hurt, opened by the real program the way a build
// server runs it: each either opens and saves back without losing anything,
// or is refused with a message that names the file and the reason.
#include "file_helpers.h"
#include "program_run.h"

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

    // Opens the project at Name in this process and hands it to Check.
    void ReadProject(const QString &name, const std::function<void(TProject &)> &check) const
    {
        TWorkingDirectoryScope scope({});
        TTocTree tree;
        TProject project(tree, nullptr);
        project.Open(Path(name));
        check(project);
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

    ReadProject("Long.fvt", [](TProject &project) {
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

} // namespace

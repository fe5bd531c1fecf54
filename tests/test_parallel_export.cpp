// Pages built on every core are written exactly as one thread writes them:
// the same files, byte for byte, pictures numbered alike, for a generated
// project and for the sample.
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "model/u_variables.h"
#include "tests/export_fixture.h"
#include "tests/file_helpers.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace {

class ParallelPages : public TExportFixture
{
protected:
    // The site as Threads threads write it into a folder of its own that
    // already holds pictures of an earlier run.
    QMap<QString, QByteArray> Site(int threads)
    {
        const QString folder = OutputPath(QStringLiteral("threads-%1").arg(threads));
        EXPECT_TRUE(WriteFile(folder + "/files/img_2.png", "earlier"));
        EXPECT_TRUE(WriteFile(folder + "/files/img_3.jpg", "earlier"));
        TMemoryOutputLog log;
        TExporterHtml exporter(m_project, folder + "/index.htm");
        exporter.SetPageThreads(threads);
        EXPECT_TRUE(exporter.Execute(log)) << log.Text().toStdString();
        return FilesBelow(folder);
    }
};

} // namespace

TEST_F(ParallelPages, GeneratedSiteIsTheSameOnEveryCore)
{
    ProjectNode().Variables()->Add("Product", "Folivant");
    AddVariedTopics(90);
    const QMap<QString, QByteArray> oneThread = Site(1);
    const qsizetype pictures = oneThread.keys().filter(QRegularExpression("^files/img_")).size();
    EXPECT_GT(pictures, 60);
    for (const int threads : {2, 5}) {
        SCOPED_TRACE(threads);
        const QMap<QString, QByteArray> many = Site(threads);
        EXPECT_EQ(many.keys(), oneThread.keys());
        for (auto it = oneThread.cbegin(); it != oneThread.cend(); ++it)
            EXPECT_TRUE(many.value(it.key()) == it.value()) << it.key().toStdString();
    }
}

TEST_F(ParallelPages, SampleSiteIsTheSameOnEveryCore)
{
    m_project.Open(QStringLiteral(FOLIVANT_SOURCE_DIR "/examples/Quillpad.fvt"),
                   TOpenMode::ReadOnly);
    const QMap<QString, QByteArray> oneThread = Site(1);
    EXPECT_GT(oneThread.size(), 20);
    EXPECT_TRUE(Site(4) == oneThread);
}

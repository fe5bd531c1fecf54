// Times saving and opening a synthetic project against the zip and unzip
// programs on the same member files, and reports the peak memory.
//
//   cmake --build build --target bench_project
//   build/bench/bench_project [topics=5000] [repetitions=3]
//
// The project has a three-level table of contents, about 4 KB of document
// bytes per topic and a keyword index pointing to the topics.
#include "bench_text.h"
#include "model/u_keyword.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "util/u_workdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// About Size bytes of text-like document data.
QByteArray DocumentBytes(QRandomGenerator &random, int size)
{
    // The loop stops at the first sentence that reaches Size, so the result can go past Size by up
    // to one sentence.
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += Sentence(random).toUtf8();
    return bytes;
}

void BuildProject(TProject &project, int topics)
{
    // The fixed seed makes the tree, the document bytes and the keyword picks the same on every
    // run.
    QRandomGenerator random(2024);
    TTocTree &tree = project.Tree();
    TTocRow *root = tree.FirstRow();
    std::vector<QString> ids;
    // Chapters of ten sections of ten topics each.
    for (int made = 0; made < topics;) {
        TTocRow *chapter = nullptr;
        TTocRow *section = nullptr;
        // Each pass of the outer loop makes one chapter of up to 110 topics. i = 0 becomes the
        // chapter. Each later multiple of 11 (11, 22, …, 99) becomes a section under the chapter.
        // Any other topic goes under the latest section, or under the chapter while no section
        // exists yet (i = 1 to 10). The test on made stops the last chapter short.
        for (int i = 0; made < topics && i < 110; ++i) {
            auto topic = NewNode<TTopicNode>(QStringLiteral("Topic %1").arg(made));
            topic->SetTopicID(QStringLiteral("T%1").arg(made));
            topic->SetContextNb(QString::number(made));
            topic->SetContent(DocumentBytes(random, 4096));
            // The IDs are kept so that the keywords can point to topics picked at random.
            ids.push_back(topic->ID());
            ++made;
            if (!chapter)
                chapter = tree.AddChild(root, std::move(topic));
            else if (i % 11 == 0)
                section = tree.AddChild(chapter, std::move(topic));
            else
                tree.AddChild(section ? section : chapter, std::move(topic));
        }
    }
    TKeywordTree keywords;
    // topics / 10 keywords are made, so fewer than 10 topics gives none. Each keyword gets 10
    // random picks, which may repeat, and a sub-keyword that points to the first pick.
    for (int k = 0; k < topics / 10; ++k) {
        TKeywordRec rec{QStringLiteral("keyword %1").arg(k), {}};
        for (int t = 0; t < 10; ++t)
            rec.Topics << ids[size_t(random.bounded(int(ids.size())))];
        TKeywordRow *row = keywords.AppendRow(keywords.Root(), rec);
        keywords.AppendRow(row, {QStringLiteral("sub %1").arg(k), {rec.Topics.first()}});
    }
    project.ProjectNode()->KeywordIndex()->StoreTree(&keywords);
    // The keyword tree pointer is cleared before the local keywords tree goes out of scope at
    // return.
    project.ProjectNode()->KeywordIndex()->SetKeywordTree(nullptr);
}

double Milliseconds(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The values are taken by copy, so sorting does not reorder the caller's vector. With an even
// count, the upper of the two middle values is returned.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void RunTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // waitForFinished(-1) waits with no time limit. A tool that fails or exits with a nonzero code
    // ends the whole benchmark with exit code 1.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
}

qint64 FolderSize(const QString &folder)
{
    qint64 size = 0;
    // All files in all subfolders are counted; folders themselves add nothing.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size += it.fileInfo().size();
    }
    return size;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss divided by 1024 turns kilobytes into megabytes.
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int topics = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    TWorkingDirectoryScope scope([](const QString &text, const QString &) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QTemporaryDir dir;
    const QString projectFile = dir.filePath(QStringLiteral("bench.fvt"));
    const QString members = dir.filePath(QStringLiteral("members"));
    const QString referenceZip = dir.filePath(QStringLiteral("reference.zip"));
    const QString unpacked = dir.filePath(QStringLiteral("unpacked"));

    TTocTree tree;
    TProject project(tree, nullptr);
    BuildProject(project, topics);
    // The same member files Save packs, for the zip program.
    QDir().mkpath(members);
    // The XML is written next to the other member files in the working directory, and then all of
    // them are moved into members. zip then packs the same files.
    project.SaveXMLFile(WorkingDirectory() + QStringLiteral("default.xml"));
    for (const QString &name : QDir(WorkingDirectory()).entryList(QDir::Files))
        QFile::rename(WorkingDirectory() + name, members + QLatin1Char('/') + name);
    // This total is also the base of the peak-memory limit printed at the end.
    const qint64 uncompressed = FolderSize(members);

    std::vector<double> save, zip, open, unzip;
    for (int i = 0; i < repetitions; ++i) {
        QFile::remove(projectFile);
        // A new file each time: nothing of an earlier save is reused.
        project.SetFileName(QString());
        save.push_back(Milliseconds([&] { project.SaveAs(projectFile); }));
        // The old archive is removed so that zip builds a new one instead of adding to the earlier
        // archive.
        QFile::remove(referenceZip);
        zip.push_back(Milliseconds([&] {
            // Running in members and packing "." keeps the archive's paths relative to that
            // folder.
            RunTool(QStringLiteral("zip"), {"-q", "-r", referenceZip, "."}, members);
        }));

        // A new project for each repetition, so every Open starts from empty.
        TTocTree openedTree;
        TProject opened(openedTree, nullptr);
        open.push_back(Milliseconds([&] { opened.Open(projectFile, TOpenMode::ReadOnly); }));
        // Each unzip run extracts into an empty folder.
        QDir(unpacked).removeRecursively();
        unzip.push_back(Milliseconds([&] {
            RunTool(QStringLiteral("unzip"), {"-q", referenceZip, "-d", unpacked}, dir.path());
        }));
    }

    const double megabyte = 1024.0 * 1024.0;
    std::printf("topics %d, member files %.1f MB uncompressed, project file %.1f MB, zip %.1f MB\n",
                topics, double(uncompressed) / megabyte,
                double(QFileInfo(projectFile).size()) / megabyte,
                double(QFileInfo(referenceZip).size()) / megabyte);
    // The ratio is save over zip; for example, 900 ms against 1,000 ms gives 0.90.
    std::printf("Save  %8.1f ms   zip -q -r %8.1f ms   ratio %.2f (goal 0.9)\n", Median(save),
                Median(zip), Median(save) / Median(zip));
    std::printf("Open  %8.1f ms   unzip -q  %8.1f ms   ratio %.2f (goal 0.9)\n", Median(open),
                Median(unzip), Median(open) / Median(unzip));
    // The limit is 3 × the uncompressed size + 100 MB; for example, 20 MB of member files gives
    // 160 MB. This goal and the ratios are only printed, and the program returns 0 in every case.
    std::printf("Peak memory %.1f MB (limit 3 x %.1f + 100 = %.1f MB)\n", PeakMegabytes(),
                double(uncompressed) / megabyte, 3 * double(uncompressed) / megabyte + 100);
    return 0;
}

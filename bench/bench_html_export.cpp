// Exports the HTML site of the 5,000-topic benchmark project and reports the
// time, the pages per second and the peak memory. The goal is under 5 s and
// under 400 MB.
//
//   bench_html_export [topics=5000]
#include "bench/bench_project.h"
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "model/u_project.h"
#include "util/u_workdir.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The goal is compared with the wall-clock export time, not with the processor time.
constexpr double GoalSeconds = 5;
constexpr double GoalMegabytes = 400;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int topics = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;

    TWorkingDirectoryScope scope({});
    TTocTree tree;
    TProject project(tree, nullptr);
    BuildProject(project, topics);
    // This is taken before the export so that the report can show how much of the final peak the
    // built project already accounted for. A peak never goes down, so the later value is at least
    // this one.
    const double builtMegabytes = PeakMegabytes();

    QTemporaryDir output;
    TMemoryOutputLog log;
    QElapsedTimer timer;
    timer.start();
    const double processorStart = ProcessorSeconds();
    const bool done = project.Export(ExporterRun<TExporterHtml>(log),
                                     output.filePath(QStringLiteral("index.htm")));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double processor = ProcessorSeconds() - processorStart;
    const double peak = PeakMegabytes();

    std::printf("%s", qPrintable(log.Text()));
    // Pages per second is topics divided by seconds; for example, 5,000 topics in 2.5 s gives
    // 2,000.
    std::printf("topics: %d\nexport: %.2f s, %.0f pages per second (%.2f s of processor time)\n",
                topics, seconds, topics / seconds, processor);
    std::printf("peak memory: %.0f MB (%.0f MB after building the project)\n", peak,
                builtMegabytes);
    // A failed export counts as the goal not met, whatever the time.
    const bool met = done && seconds < GoalSeconds && peak < GoalMegabytes;
    std::printf("goal under %.0f s and %.0f MB: %s\n", GoalSeconds, GoalMegabytes,
                met ? "met" : "NOT met");
    return met ? 0 : 1;
}

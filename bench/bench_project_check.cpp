// Checks the 5,000-topic benchmark project for broken links, missing anchors,
// unknown variables and undecodable pictures, and reports the time. The goal
// is under 0.5 s.
//
//   bench_project_check [topics=5000] [check|build]
//
// "build" only builds the project, so that timing the whole program both ways
// (for example with /usr/bin/time) gives the check's share apart.
#include "bench/bench_project.h"
#include "export/u_projectcheck.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr double GoalSeconds = 0.5;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int topics = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const bool check = argc <= 2 || std::strcmp(argv[2], "build") != 0;

    TTocTree tree;
    TProject project(tree, nullptr);
    BuildProject(project, topics);
    AddKeywords(project);
    if (!check)
        return 0;

    QElapsedTimer timer;
    timer.start();
    const double processorStart = ProcessorSeconds();
    const std::vector<TProjectProblem> problems = CheckProject(project);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double processor = ProcessorSeconds() - processorStart;

    // The last topic's link to the next topic leads nowhere: the one problem
    // the project has.
    for (const TProjectProblem &problem : problems)
        std::printf("%s\n", qPrintable(ProblemLine(QStringLiteral("bench.fvt"), problem)));
    std::printf("topics: %d\ncheck: %.3f s (%.3f s of processor time), %zu problem(s)\n", topics,
                seconds, processor, problems.size());
    const bool met = seconds < GoalSeconds;
    std::printf("goal under %.1f s: %s\n", GoalSeconds, met ? "met" : "NOT met");
    return met ? 0 : 1;
}

// Writes the benchmark project (bench_project.h) with its keyword index to a
// project file, so that the program itself can be timed on it with public
// tools (bench/README.md says how).
//
//   bench_make_project [topics=5000] FILE
#include "bench/bench_project.h"
#include "util/u_workdir.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_make_project [topics=5000] FILE\n");
        return 2;
    }
    const int topics = argc == 3 ? atoi(argv[1]) : 5000;
    if (topics < 1) {
        std::fprintf(stderr, "bench_make_project: the number of topics must be 1 or more\n");
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[argc - 1])).absoluteFilePath();

    TWorkingDirectoryScope scope([](const QString &text, const QString &) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    TTocTree tree;
    TProject project(tree, nullptr);
    BuildProject(project, topics);
    AddKeywords(project);
    try {
        project.SaveAs(file);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_make_project: %s\n", error.what());
        return 1;
    }
    std::printf("%s: %d topics, %.1f MB\n", qPrintable(file), topics,
                double(QFileInfo(file).size()) / (1024.0 * 1024.0));
    return 0;
}

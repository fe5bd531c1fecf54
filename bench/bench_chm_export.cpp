// Exports the compiled help of the 5,000-topic benchmark project with chmcmd
// and reports the time spent writing the help project (everything up to
// running the compiler) apart from the compiler's own time and from what
// follows it. The goal for writing the project is under 5 s.
//
//   bench_chm_export [topics=5000]
//
// The compiler is started through a wrapper that notes when chmcmd began and
// ended, so its time can be told apart.
#include "bench/bench_project.h"
#include "export/u_exporters_chm.h"
#include "export/u_exportlog.h"
#include "util/u_config.h"
#include "util/u_mrulist.h"
#include "util/u_workdir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double GoalSeconds = 5;

// A script named "chmcmd" (so it is run as chmcmd) that runs the real one
// and writes the start and end times, in seconds, into TimesFile.
QString TimingWrapper(const QString &folder, const QString &chmcmd, const QString &timesFile)
{
    const QString path = folder + QStringLiteral("/chmcmd");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\nstart=$(date +%s.%N)\n'" + QFile::encodeName(chmcmd) +
                 "' \"$@\"\nresult=$?\necho \"$start $(date +%s.%N)\" > '" +
                 QFile::encodeName(timesFile) + "'\nexit $result\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int topics = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (chmcmd.isEmpty()) {
        std::printf("chmcmd is not installed (scripts/deps.sh installs it)\n");
        return 1;
    }

    TWorkingDirectoryScope scope({});
    TTocTree tree;
    TProject project(tree, nullptr);
    BuildProject(project, topics);

    QTemporaryDir output;
    const QString timesFile = output.filePath(QStringLiteral("times"));
    TMRUList recent;
    TFvtConfig config(recent,
                      std::make_unique<QSettings>(output.filePath(QStringLiteral("store.ini")),
                                                  QSettings::IniFormat),
                      output.path());
    config.SetHtmlHelpWS(TimingWrapper(output.path(), chmcmd, timesFile));

    TMemoryOutputLog log;
    const double wallStart = double(QDateTime::currentMSecsSinceEpoch()) / 1e3;
    const double processorStart = ProcessorSeconds();
    const double childrenStart = ProcessorSeconds(RUSAGE_CHILDREN);
    const bool done = project.Export(ExporterRun<TExporterChm>(log, config),
                                     output.filePath(QStringLiteral("help/Help.chm")));
    const double wallSeconds = double(QDateTime::currentMSecsSinceEpoch()) / 1e3 - wallStart;
    const double processorSeconds = ProcessorSeconds() - processorStart;
    const double compilerProcessorSeconds = ProcessorSeconds(RUSAGE_CHILDREN) - childrenStart;

    // The wrapper's marks split the run: writing the project up to the
    // compiler, the compiler, and what follows it (the help file moved into
    // place, the working directory emptied).
    QFile times(timesFile);
    const QList<QByteArray> marks = times.open(QIODevice::ReadOnly)
                                        ? times.readAll().simplified().split(' ')
                                        : QList<QByteArray>();
    if (marks.size() != 2) {
        std::printf("%schmcmd did not run\n", qPrintable(log.Text()));
        return 1;
    }
    const double projectSeconds = marks[0].toDouble() - wallStart;
    const double compilerSeconds = marks[1].toDouble() - marks[0].toDouble();
    const double afterSeconds = wallStart + wallSeconds - marks[1].toDouble();

    std::printf("%s", qPrintable(log.Text()));
    std::printf("topics: %d\n", topics);
    std::printf("writing the help project, up to the compiler: %.2f s\n", projectSeconds);
    std::printf("chmcmd: %.2f s (%.2f s of processor time), help file %.1f MB\n", compilerSeconds,
                compilerProcessorSeconds,
                double(QFileInfo(output.filePath(QStringLiteral("help/Help.chm"))).size()) / 1e6);
    std::printf("after the compiler (moving the help file, emptying the working directory): "
                "%.2f s\n",
                afterSeconds);
    std::printf("this program's processor time: %.2f s; peak memory: %.0f MB\n", processorSeconds,
                PeakMegabytes());
    const bool met = done && projectSeconds < GoalSeconds;
    std::printf("goal under %.0f s up to the compiler: %s\n", GoalSeconds, met ? "met" : "NOT met");
    return met ? 0 : 1;
}

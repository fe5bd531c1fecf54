// Find All and Replace All of a common word over the 5,000-topic benchmark
// project: first the engine alone, then through the Find and Replace window
// of the main window, where a timer on the window's thread measures the
// longest time the window did not answer, and the progress bar's moves are
// counted. The goals: Find All under 1 s, Replace All under 3 s, no stall
// over 50 ms.
//
//   bench_search [topics=5000] [word=the] [copy.fvt]
//
// With a third argument the project is also saved there, to try by hand.
// Runs on the offscreen platform unless another one is chosen.
#include "bench/bench_project.h"
#include "content/u_search.h"
#include "shell/f_main.h"
#include "shell/f_search.h"
#include "shell/u_searchpanel.h"
#include "shell/u_tocpanel.h"
#include "util/u_workdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr double FindGoalSeconds = 1;
constexpr double ReplaceGoalSeconds = 3;
constexpr double StallGoalMilliseconds = 50;

struct TMeasure
{
    double Seconds = 0;
    double ProcessorSeconds = 0;
    int Found = 0;
};

TMeasure RunEngine(TTocTree &tree, const QString &word, bool replace)
{
    QTextDocument editor;
    TSearchObject engine(editor, {}, replace, tree, word.toUpper(), word);
    QElapsedTimer timer;
    timer.start();
    const double processor = ProcessorSeconds();
    const int found = engine.SearchProject();
    return {double(timer.nsecsElapsed()) / 1e9, ProcessorSeconds() - processor, found};
}

// Processor time of the calling thread, in milliseconds: what a stall costs
// on a machine that runs nothing else.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct TWindowMeasure
{
    double Seconds = 0;
    double ProcessorSeconds = 0;
    double LongestStallMs = 0;
    double LongestStallProcessorMs = 0;
    int ProgressMoves = 0;
    QString Summary;
};

// Clicks Button and measures until the results show.
TWindowMeasure RunWindow(Tform_main &window, QPushButton *button)
{
    TWindowMeasure measure;
    QSet<int> positions;
    QProgressBar *bar = window.SearchWindow().ProgressBar;
    const QMetaObject::Connection moves = QObject::connect(
        bar, &QProgressBar::valueChanged, bar, [&](int value) { positions.insert(value); });

    // A timer that should fire every 5 ms: the gaps between its firings are
    // the times the window did not answer.
    QElapsedTimer sinceTick;
    double tickProcessor = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double gap = double(sinceTick.nsecsElapsed()) / 1e6;
        if (gap > 30 && qEnvironmentVariableIsSet("BENCH_DEBUG"))
            std::printf("  stall %.1f ms at progress %d\n", gap, bar->value());
        measure.LongestStallMs = std::max(measure.LongestStallMs, gap);
        const double processor = ThreadMilliseconds();
        measure.LongestStallProcessorMs =
            std::max(measure.LongestStallProcessorMs, processor - tickProcessor);
        tickProcessor = processor;
        sinceTick.start();
    });
    QApplication::processEvents();
    sinceTick.start();
    tickProcessor = ThreadMilliseconds();
    ticker.start();

    QElapsedTimer timer;
    timer.start();
    const double processor = ProcessorSeconds();
    QTimer::singleShot(0, button, &QPushButton::click);
    // Until the results are shown and painted.
    while (!window.SearchPanel().isVisible() || window.SearchWindow().isVisible())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    window.SearchPanel().repaint();
    measure.Seconds = double(timer.nsecsElapsed()) / 1e9;
    measure.ProcessorSeconds = ProcessorSeconds() - processor;
    // Whatever stall the end of the run left is still measured.
    for (QElapsedTimer settle; settle.isValid() ? settle.elapsed() < 100 : (settle.start(), true);)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ticker.stop();
    QObject::disconnect(moves);
    measure.ProgressMoves = int(positions.size());
    measure.Summary = window.SearchPanel().Model().index(0, 0).data().toString();
    return measure;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int topics = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const QString word = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("the");
    TWorkingDirectoryScope workingDirectory({});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Benchmark.fvt"));
    {
        TTocTree tree;
        TProject project(tree, nullptr);
        BuildProject(project, topics);
        project.SaveAs(path);
        if (argc > 3)
            QFile::copy(path, QString::fromLocal8Bit(argv[3]));

        const TMeasure find = RunEngine(tree, word, false);
        const TMeasure replace = RunEngine(tree, word, true);
        std::printf("engine: Find All \"%s\": %d occurrences in %.3f s (%.3f s of processor "
                    "time)\nengine: Replace All: %d in %.3f s (%.3f s of processor time)\n",
                    qPrintable(word), find.Found, find.Seconds, find.ProcessorSeconds,
                    replace.Found, replace.Seconds, replace.ProcessorSeconds);
    }

    Tform_main window(std::make_unique<QSettings>(dir.filePath(QStringLiteral("store.ini")),
                                                  QSettings::IniFormat),
                      dir.path());
    window.show();
    window.OpenProjectFile(path);
    window.TocPanel().FocusRow(window.TocTree().FirstRow()->FirstChild());
    Tform_search &search = window.SearchWindow();
    window.Command(QStringLiteral("actnSearch"))->trigger();
    search.edFind->setPlainText(word);
    search.edReplace->setPlainText(word.toUpper());
    search.radioProject->setChecked(true);

    const TWindowMeasure find = RunWindow(window, search.btnFindAll);
    window.Command(QStringLiteral("actnSearch"))->trigger();
    const TWindowMeasure replace = RunWindow(window, search.btnReplaceAll);

    for (const auto &[name, measure] :
         {std::pair{"Find All", find}, std::pair{"Replace All", replace}})
        std::printf("window: %s %.3f s (%.3f s of processor time; %s), progress moved %d "
                    "times, longest stall %.1f ms (%.1f ms of processor time)\n",
                    name, measure.Seconds, measure.ProcessorSeconds, qPrintable(measure.Summary),
                    measure.ProgressMoves, measure.LongestStallMs, measure.LongestStallProcessorMs);
    double load[3] = {};
    if (getloadavg(load, 3) > 0)
        std::printf("load average while measured: %.1f\n", load[0]);
    const bool met = find.Seconds < FindGoalSeconds && replace.Seconds < ReplaceGoalSeconds &&
                     find.LongestStallMs < StallGoalMilliseconds &&
                     replace.LongestStallMs < StallGoalMilliseconds && find.ProgressMoves > 1 &&
                     replace.ProgressMoves > 1;
    std::printf("goals (Find All < %.0f s, Replace All < %.0f s, no stall over %.0f ms, the "
                "progress bar moving): %s\n",
                FindGoalSeconds, ReplaceGoalSeconds, StallGoalMilliseconds,
                met ? "met" : "NOT met");
    // The project was changed; nobody is asked whether to save it.
    window.Project()->ClearModified();
    return met ? 0 : 1;
}

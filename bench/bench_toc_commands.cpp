// Times the table of contents' commands in the main window on the 5,000-topic
// benchmark project, each until the tree has been painted again: insert a
// topic, the four moves, delete, and a paste of copied chapters (over 500
// rows). Goals: under 20 ms a command, under 200 ms the paste.
//
//   bench_toc_commands [topics=5000]
//
// Runs on the offscreen platform unless another one is chosen.
#include "bench/bench_project.h"
#include "shell/f_main.h"
#include "shell/u_dialogs.h"
#include "shell/u_insertpanel.h"
#include "shell/u_tocmodel.h"
#include "shell/u_tocpanel.h"
#include "util/u_workdir.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr double CommandGoalMs = 20;
constexpr double PasteGoalMs = 200;
constexpr int Rounds = 5;

// Every question is answered Yes.
class TYesDialogs : public TUserDialogs
{
public:
    QMessageBox::StandardButton Ask(QWidget *, QMessageBox::Icon, const QString &, const QString &,
                                    QMessageBox::StandardButtons) override
    {
        return QMessageBox::Yes;
    }
};

class TBench
{
public:
    explicit TBench(Tform_main &window) : m_window(window) {}

    // The slowest of Rounds runs of Command, each followed by a repaint.
    double WorstMs(const std::function<void()> &prepare, const std::function<void()> &command)
    {
        double worst = 0;
        for (int i = 0; i < Rounds; ++i) {
            prepare();
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            command();
            QApplication::processEvents();
            m_window.VSTTable()->viewport()->repaint();
            worst = std::max(worst, double(timer.nsecsElapsed()) / 1e6);
        }
        return worst;
    }

    void Trigger(const char *name) { m_window.Command(QString::fromLatin1(name))->trigger(); }
    // A topic in the middle of the tree, with siblings before and after it
    // and a parent below the project, so that every command can act on it.
    TTocRow *MiddleRow() const
    {
        const TTocTree &tree = m_window.TocTree();
        TTocRow *chapter = tree.FirstRow()->Child(tree.FirstRow()->ChildCount() / 2);
        return tree.IterateSubtree(chapter, [](TTocRow &row) {
            return row.Level() == 3 && row.PrevSibling() && row.NextSibling();
        });
    }
    void Focus(TTocRow *row) { m_window.TocPanel().FocusRow(row); }

private:
    Tform_main &m_window;
};

bool Report(const char *what, double ms, double goalMs)
{
    std::printf("  %-34s %8.2f ms (goal < %.0f ms)\n", what, ms, goalMs);
    return ms < goalMs;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int topics = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    TWorkingDirectoryScope workingDirectory({});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Benchmark.fvt"));
    {
        TTocTree tree;
        TProject project(tree, nullptr);
        BuildProject(project, topics);
        project.SaveAs(path);
    }

    Tform_main window(std::make_unique<QSettings>(dir.filePath(QStringLiteral("store.ini")),
                                                  QSettings::IniFormat),
                      dir.path());
    window.SetUserDialogs(std::make_unique<TYesDialogs>());
    window.resize(1000, 800);
    window.show();
    window.OpenProjectFile(path);
    QApplication::processEvents();
    TBench bench(window);
    TInsertPanel &insert = *window.TocPanel().InsertPanel();

    std::printf("%d topics, the slowest of %d runs, each until the tree is painted:\n", topics,
                Rounds);
    bool met = true;
    int inserted = 0;
    met &= Report("insert a topic",
                  bench.WorstMs(
                      [&] {
                          bench.Focus(bench.MiddleRow());
                          bench.Trigger("ActnAddTopic");
                          insert.eInsertTopicCaption->setText(
                              QStringLiteral("New %1").arg(++inserted));
                      },
                      [&] { bench.Trigger("ActnInsertTopic"); }),
                  CommandGoalMs);
    for (const char *move : {"ActnMoveUp", "ActnMoveDown", "ActnMoveLeft", "ActnMoveRight"})
        met &= Report(
            move,
            bench.WorstMs([&] { bench.Focus(bench.MiddleRow()); }, [&] { bench.Trigger(move); }),
            CommandGoalMs);
    met &= Report("delete a topic",
                  bench.WorstMs([&] { bench.Focus(bench.MiddleRow()); },
                                [&] { bench.Trigger("ActnDelete"); }),
                  CommandGoalMs);

    // Five chapters of 111 rows each are copied, then pasted into a topic.
    TTocRow *project = window.TocTree().FirstRow();
    int pastedRows = 0;
    const double pasteMs = bench.WorstMs(
        [&] {
            QItemSelectionModel *selection = window.VSTTable()->selectionModel();
            bench.Focus(project->Child(0));
            for (int i = 1; i < 5; ++i)
                selection->select(window.TocModel().IndexOf(project->Child(i)),
                                  QItemSelectionModel::Select);
            bench.Trigger("ActnCopyItem");
            bench.Focus(bench.MiddleRow());
            pastedRows = 0;
            for (int i = 0; i < 5; ++i)
                window.TocTree().IterateSubtree(project->Child(i), [&](TTocRow &) {
                    ++pastedRows;
                    return false;
                });
        },
        [&] { bench.Trigger("ActnPasteItem"); });
    const auto rowCount = [&] {
        int rows = 0;
        window.TocTree().IterateSubtree(nullptr, [&](TTocRow &) {
            ++rows;
            return false;
        });
        return rows;
    };
    const int before = rowCount();

    bench.Trigger("ActnPasteItem");
    if (rowCount() != before + pastedRows) {
        std::printf("the paste did not add %d rows\n", pastedRows);
        return 1;
    }
    char what[64];
    std::snprintf(what, sizeof what, "paste %d copied rows", pastedRows);
    met &= Report(what, pasteMs, PasteGoalMs);
    return met ? 0 : 1;
}

// Opens a 5,000-topic project in the main window and reports how long the
// project takes to load and how long the table of contents then takes until
// it is shown, expanded and usable. The goal for the tree is under 1 s.
//
//   bench_mainwindow_open [topics=5000]
//
// The table of contents has three levels: chapters of sections of topics.
// Runs on the offscreen platform unless another one is chosen.
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "shell/f_main.h"
#include "util/u_workdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

namespace {

constexpr double GoalSeconds = 1;

QString BuildProject(const QString &path, int topics)
{
    TTocTree tree;
    TProject project(tree, nullptr);
    TTocRow *chapter = nullptr;
    TTocRow *section = nullptr;
    for (int i = 0; i < topics; ++i) {
        TTocRow *parent = tree.FirstRow();
        if (i % 500 == 0)
            chapter =
                tree.AddChild(parent, NewNode<TTopicNode>(QStringLiteral("Chapter %1").arg(i)));
        else if (i % 25 == 0)
            section =
                tree.AddChild(chapter, NewNode<TTopicNode>(QStringLiteral("Section %1").arg(i)));
        else {
            auto topic = NewNode<TTopicNode>(QStringLiteral("Topic %1").arg(i));
            topic->SetTopicID(QStringLiteral("Topic%1").arg(i));
            topic->SetContextNb(QString::number(i));
            tree.AddChild(section ? section : chapter, std::move(topic));
        }
    }
    project.SaveAs(path);
    return path;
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
    const QString path = BuildProject(dir.filePath(QStringLiteral("Benchmark.fvt")), topics);

    QElapsedTimer timer;
    timer.start();
    {
        TTocTree tree;
        TProject project(tree, nullptr);
        project.Open(path);
    }
    const double loadSeconds = double(timer.nsecsElapsed()) / 1e9;

    Tform_main window(std::make_unique<QSettings>(dir.filePath(QStringLiteral("store.ini")),
                                                  QSettings::IniFormat),
                      dir.path());
    window.show();
    QApplication::processEvents();
    timer.restart();
    window.OpenProjectFile(path);
    // Until the tree has been laid out and painted.
    QApplication::processEvents();
    window.VSTTable()->viewport()->repaint();
    const double openSeconds = double(timer.nsecsElapsed()) / 1e9;
    const double treeSeconds = openSeconds - loadSeconds;

    std::printf("%d rows: project load %.3f s, open in the window %.3f s, tree %.3f s "
                "(goal < %.0f s)\n",
                topics, loadSeconds, openSeconds, treeSeconds, GoalSeconds);
    return treeSeconds < GoalSeconds ? 0 : 1;
}

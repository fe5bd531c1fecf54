// Times the topic editor in the main window:
// - switching between two topics of 100 pages each, with tables and
//   pictures, after an edit (the commit saves the one, the other loads and
//   shows), by the clock, for the new topic is read on another thread while
//   the old one commits: goal under 30 ms;
// and, in processor time of the user-interface thread:
// - typing into such a topic with live spelling on: no keystroke, and no
//   stretch of work between keystrokes, may keep the user interface busy
//   for 16 ms or more (the worst counts, not the mean);
// - opening the 5,000-topic benchmark project and showing its first topic:
//   goal under 0.5 s.
//
//   bench_topiceditor [pages=100] [topics=5000]
//
// Runs on the offscreen platform unless another one is chosen.
#include "bench/bench_project.h"
#include "editors/fr_topiceditor.h"
#include "editors/u_livespell.h"
#include "editors/u_richedit.h"
#include "shell/f_main.h"
#include "shell/u_tocpanel.h"
#include "util/u_workdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr double SwitchGoalMs = 30;
constexpr double KeystrokeGoalMs = 16;
constexpr double OpenGoalSeconds = 0.5;
constexpr int Switches = 10;
constexpr int Pictures = 10;

// Processor time of the user-interface thread: what it costs, whatever else
// the machine is busy with.
class TThreadTimer
{
public:
    TThreadTimer() { restart(); }
    void restart() { m_start = Now(); }
    double Milliseconds() const { return (Now() - m_start) * 1e3; }

private:
    static double Now()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }
    double m_start = 0;
};

// Pages of a heading, five paragraphs (one word in twenty misspelled), a
// table of four rows and a picture.
QByteArray LongDocument(int pages)
{
    QRandomGenerator random(7);
    QTextDocument document;
    for (int i = 0; i < Pictures; ++i)
        AddPicture(document, QStringLiteral("picture%1").arg(i), Picture());
    QTextCursor cursor(&document);
    QTextCharFormat heading;
    heading.setFontPointSize(14);
    heading.setFontWeight(QFont::Bold);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Page %1").arg(page + 1), heading);
        for (int paragraph = 0; paragraph < 5; ++paragraph) {
            cursor.insertBlock();
            cursor.setCharFormat(QTextCharFormat());
            for (int sentence = 0; sentence < 4; ++sentence)
                cursor.insertText(Sentence(random).replace(
                    QStringLiteral(" the "),
                    sentence == 2 ? QStringLiteral(" teh ") : QStringLiteral(" the ")));
        }
        cursor.insertBlock();
        QTextTable *table = cursor.insertTable(4, 3);
        for (int cell = 0; cell < 12; ++cell)
            table->cellAt(cell / 3, cell % 3)
                .firstCursorPosition()
                .insertText(QStringLiteral("cell %1 of the table").arg(cell));
        cursor.movePosition(QTextCursor::End);
        QTextImageFormat picture;
        picture.setName(QStringLiteral("picture%1").arg(page % Pictures));
        cursor.insertImage(picture);
    }
    return SaveDocumentStream(document);
}

Tframe_topiceditor &TopicEditor(Tform_main &window)
{
    return dynamic_cast<Tframe_topiceditor &>(*window.Frame(TEditorFrame::TopicEditor));
}

// A key typed, as the window system delivers it.
void Type(QWidget *widget, QChar c)
{
    const int key = c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// Processes events for Milliseconds as the event loop would; returns the
// longest the user interface was busy in one go.
double WorstStretch(int milliseconds)
{
    double worst = 0;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        const TThreadTimer step;
        QApplication::processEvents();
        // What an event loop frees once control is back in it (the topic
        // shown before) counts too.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        worst = std::max(worst, step.Milliseconds());
        QThread::msleep(1);
    }
    return worst;
}

// Processes events until the live speller has nothing left to do.
void SpellerAtRest(Tframe_topiceditor &editor)
{
    QElapsedTimer waited;
    waited.start();
    while (editor.LiveSpell().Busy() && waited.elapsed() < 60000) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
}

bool Report(const char *what, double value, double goal, const char *unit)
{
    std::printf("  %-52s %8.2f %s (goal < %g %s)\n", what, value, unit, goal, unit);
    return value < goal;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100;
    const int topics = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5000;
    TWorkingDirectoryScope workingDirectory({});
    QTemporaryDir dir;
    bool met = true;

    // Two long topics.
    const QString longPath = dir.filePath(QStringLiteral("Long.fvt"));
    {
        TTocTree tree;
        TProject project(tree, nullptr);
        const QByteArray content = LongDocument(pages);
        for (const char *caption : {"First", "Second"}) {
            auto topic = NewNode<TTopicNode>(QString::fromLatin1(caption));
            topic->SetTopicWithText(true);
            topic->SetContent(content);
            tree.AddChild(tree.FirstRow(), std::move(topic));
        }
        project.SaveAs(longPath);
        std::printf("%d pages: %lld bytes of document stream\n", pages,
                    static_cast<long long>(content.size()));
    }
    {
        Tform_main window(std::make_unique<QSettings>(dir.filePath(QStringLiteral("store.ini")),
                                                      QSettings::IniFormat),
                          dir.path());
        window.resize(1200, 900);
        window.show();
        window.OpenProjectFile(longPath);
        TTocRow *rows[] = {window.TocTree().FirstRow()->Child(0),
                           window.TocTree().FirstRow()->Child(1)};
        window.TocPanel().FocusRow(rows[0]);
        QApplication::processEvents();
        Tframe_topiceditor &editor = TopicEditor(window);

        std::vector<double> switches;
        double worstAfter = 0;
        for (int i = 0; i < Switches; ++i) {
            editor.Editor()->moveCursor(QTextCursor::End);
            Type(editor.Editor(), u'x');
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            window.TocPanel().FocusRow(rows[(i + 1) % 2]);
            QApplication::processEvents();
            switches.push_back(double(timer.nsecsElapsed()) / 1e6);
            // What follows: the rest of the layout, the spelling marks.
            worstAfter = std::max(worstAfter, WorstStretch(300));
        }
        std::sort(switches.begin(), switches.end());
        std::printf("switching topics, %d times:\n", Switches);
        std::printf("  median %.2f ms\n", switches[switches.size() / 2]);
        met &= Report("switch: commit, load and show (worst)", switches.back(), SwitchGoalMs, "ms");
        met &=
            Report("worst stretch of work in the 300 ms after", worstAfter, KeystrokeGoalMs, "ms");

        // Typing in the middle of the topic, a key every 30 ms, once the
        // topic has been laid out and checked.
        SpellerAtRest(editor);
        WorstStretch(500);
        QTextCursor middle(editor.Editor()->document()->findBlockByNumber(
            editor.Editor()->document()->blockCount() / 2));
        middle.movePosition(QTextCursor::EndOfBlock);
        editor.Editor()->setTextCursor(middle);
        editor.Editor()->ensureCursorVisible();
        QApplication::processEvents();
        const QString typed =
            QStringLiteral(" the quick brown fox jumps over teh lazy dog and writes hlep topics")
                .repeated(3);
        double worstKey = 0, worstBetween = 0, keys = 0;
        for (const QChar c : typed) {
            const TThreadTimer timer;
            Type(editor.Editor(), c);
            QApplication::processEvents();
            worstKey = std::max(worstKey, timer.Milliseconds());
            keys += timer.Milliseconds();
            worstBetween = std::max(worstBetween, WorstStretch(30));
        }
        SpellerAtRest(editor);
        std::printf("typing %lld characters with live spelling:\n",
                    static_cast<long long>(typed.size()));
        std::printf("  mean keystroke %.2f ms\n", keys / double(typed.size()));
        met &=
            Report("worst keystroke (key, layout, marks, paint)", worstKey, KeystrokeGoalMs, "ms");
        met &=
            Report("worst stretch of work between keystrokes", worstBetween, KeystrokeGoalMs, "ms");
    }

    // The 5,000-topic benchmark project.
    const QString bigPath = dir.filePath(QStringLiteral("Benchmark.fvt"));
    {
        TTocTree tree;
        TProject project(tree, nullptr);
        BuildProject(project, topics);
        project.SaveAs(bigPath);
    }
    {
        Tform_main window(std::make_unique<QSettings>(dir.filePath(QStringLiteral("store.ini")),
                                                      QSettings::IniFormat),
                          dir.path());
        window.resize(1200, 900);
        window.show();
        QApplication::processEvents();
        QElapsedTimer wall;
        wall.start();
        const TThreadTimer timer;
        window.OpenProjectFile(bigPath);
        const double openSeconds = timer.Milliseconds() / 1e3;
        window.TocPanel().FocusRow(window.TocTree().IterateSubtree(nullptr, [](TTocRow &row) {
            return dynamic_cast<TTopicNode *>(row.Node()) != nullptr;
        }));
        QApplication::processEvents();
        const double seconds = timer.Milliseconds() / 1e3;
        std::printf("%d topics:\n  open %.3f s; with the first topic %.3f s by the clock\n", topics,
                    openSeconds, double(wall.nsecsElapsed()) / 1e9);
        met &= Report("open and show the first topic", seconds, OpenGoalSeconds, "s");
        if (TopicEditor(window).Editor()->toPlainText().isEmpty()) {
            std::printf("the first topic shows no text\n");
            met = false;
        }
    }
    return met ? 0 : 1;
}

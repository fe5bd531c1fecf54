// Running external programs with their standard output captured.
#include "util/u_process.h"

#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test script runs through this shell with -c, so no script file is needed on disk.
const QString Shell = QStringLiteral("/bin/sh");

// Runs a shell script with the given positional arguments ($1, $2...).
bool RunScript(const QString &script, const QStringList &arguments, int expected, QString &output,
               const QString &folder = QDir::tempPath())
{
    // In "-c script sh", the argument after the script becomes $0. The given arguments therefore
    // become $1, $2 and so on, which is what "$@" walks over.
    return RunAndCapture(
        folder, Shell, QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + arguments,
        expected, output);
}

TEST(RunAndCapture, ExitCodeDecidesTheResult)
{
    // The result is true only when the exit code equals the expected one. A shell killed by a
    // signal has no exit code, so that run fails even when 0 is expected.
    const struct
    {
        const char *script;
        int expected;
        bool result;
    } cases[] = {
        {"exit 0", 0, true}, {"exit 0", 1, false}, {"exit 1", 1, true},
        {"exit 3", 3, true}, {"exit 3", 0, false}, {"kill -KILL $$", 0, false},
    };
    for (const auto &c : cases) {
        QString output;
        EXPECT_EQ(RunScript(QString::fromLatin1(c.script), {}, c.expected, output), c.result)
            << c.script << " expecting " << c.expected;
    }
}

TEST(RunAndCapture, ArgumentsReachTheProgramUnchanged)
{
    // No shell parses the arguments: blanks, quotes and shell syntax arrive as they are.
    const QStringList arguments{QStringLiteral("C:\\Program Files\\x y\\Project.hhp"),
                                QStringLiteral("it's \"quoted\""),
                                QStringLiteral("$(echo injected); `id` | cat > x"), QString()};
    QString output;
    EXPECT_TRUE(RunScript(QStringLiteral("for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done"),
                          arguments, 0, output));
    // The last, empty argument arrives as "[]": an empty argument is passed on, not dropped.
    EXPECT_EQ(output, QStringLiteral("[C:\\Program Files\\x y\\Project.hhp]\n"
                                     "[it's \"quoted\"]\n"
                                     "[$(echo injected); `id` | cat > x]\n"
                                     "[]\n"));
}

TEST(RunAndCapture, StartsInTheGivenFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder name has a blank in it, so the start folder must reach the child as one path.
    const QString folder = dir.filePath(QStringLiteral("start folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString output;
    // The folder is given with a trailing slash. pwd prints the canonical path, which is why the
    // expected value is canonicalised as well.
    EXPECT_TRUE(RunScript(QStringLiteral("pwd"), {}, 0, output, folder + QLatin1Char('/')));
    EXPECT_EQ(output, QDir(folder).canonicalPath() + QLatin1Char('\n'));
}

TEST(RunAndCapture, CapturesBothOutputsInOrderWithoutBlankLines)
{
    QString output;
    EXPECT_TRUE(RunScript(QStringLiteral("echo banner >&2; "
                                         "printf 'one\\n\\n\\ntwo\\r\\n\\r\\nthree\\n'; "
                                         "echo trace >&2"),
                          {}, 0, output));
    // Both streams end up in one string, in the order they were written. Empty lines, including
    // ones made of \r\n, are dropped, while the \r ending a line that has text stays.
    EXPECT_EQ(output, QStringLiteral("banner\none\ntwo\r\nthree\ntrace\n"));
}

TEST(RunAndCapture, RunsAtTheLowestPriority)
{
    QString output;
    // With no arguments, nice prints the niceness it inherited from the caller. Reading 19
    // therefore shows that the child runs at the lowest priority.
    EXPECT_TRUE(RunAndCapture(QDir::tempPath(), QStringLiteral("nice"), {}, 0, output));
    EXPECT_EQ(output, QStringLiteral("19\n"));
}

TEST(RunAndCapture, GivesNoInput)
{
    // A program reading its input sees the end at once instead of waiting forever.
    QString output;
    // cat copies its input until the input ends. It returns at once here, so the script goes on to
    // echo.
    EXPECT_TRUE(RunScript(QStringLiteral("cat; echo done"), {}, 0, output));
    EXPECT_EQ(output, QStringLiteral("done\n"));
}

TEST(RunAndCapture, ProgramThatCannotStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notExecutable = dir.filePath(QStringLiteral("plain.txt"));
    WriteTestFile(notExecutable, "echo hi\n");
    // Four ways a start can fail: a path that does not exist, a bare name not found on the search
    // path, a file without execute permission, and a working folder that does not exist.
    const struct
    {
        QString folder, program;
    } cases[] = {
        {QDir::tempPath(), dir.filePath(QStringLiteral("missing program"))},
        {QDir::tempPath(), QStringLiteral("folivant-no-such-program")},
        {QDir::tempPath(), notExecutable},
        {dir.filePath(QStringLiteral("missing folder")), Shell},
    };
    for (const auto &c : cases) {
        // The output starts as "previous" to show that a failure replaces it with the error text
        // instead of leaving it.
        QString output = QStringLiteral("previous");
        EXPECT_FALSE(RunAndCapture(c.folder, c.program,
                                   {QStringLiteral("-c"), QStringLiteral("true")}, 0, output));
        EXPECT_TRUE(output.startsWith(QStringLiteral("System Error: "))) << output.toStdString();
        // "System Error: " is 14 characters long, so a longer string means the system's own
        // message follows the prefix.
        EXPECT_GT(output.size(), 14) << "the system's message is missing";
    }
}

} // namespace

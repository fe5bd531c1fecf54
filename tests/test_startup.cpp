// The real program started from the command line without a display: a
// compile request that cannot even open its project ends by itself with one
// report line and exit code 1, and nothing waits for a click.
#include "program_run.h"
#include "qt_print.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

TEST(Startup, CompileRequestsThatCannotOpenTheirProjectEndWithAReport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = dir.filePath(QStringLiteral("Damaged.fvt"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK but no archive");
    }

    struct
    {
        QStringList arguments;
        QByteArray line;
    } cases[] = {
        {{"/c"}, "Command line error: Input file doesn't exist\n"},
        {{"Missing.fvt", "/C"}, "Command line error: Input file doesn't exist\n"},
        {{damaged, "/c"}, "Error: Unable to open the specified input file\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess program;
        StartHeadless(program, dir.path(), c.arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardOutput(), c.line);
    }
}

// Starting the real folivant program the way a build server does: no display
// to reach, and its configuration kept in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts the program with Arguments in WorkingFolder; its configuration goes
// below WorkingFolder, never to the user's. With a TempFolder, the program
// takes that as the system's temporary folder.
inline void StartHeadless(QProcess &program, const QString &workingFolder,
                          const QStringList &arguments, const QString &tempFolder = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       workingFolder + QStringLiteral("/config"));
    if (!tempFolder.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(workingFolder);
    program.start(QStringLiteral(FOLIVANT_BINARY), arguments);
}

struct TProgramRun
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs the program headless in WorkingFolder until it ends by itself; a run
// that takes over two minutes fails the test.
inline TProgramRun RunHeadless(const QString &workingFolder, const QStringList &arguments,
                               const QString &tempFolder = {})
{
    QProcess program;
    StartHeadless(program, workingFolder, arguments, tempFolder);
    TProgramRun run;
    if (!program.waitForFinished(120000)) {
        ADD_FAILURE() << "the program did not end by itself";
        program.kill();
        program.waitForFinished();
        return run;
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    run.exitCode = program.exitCode();
    run.output = program.readAllStandardOutput();
    run.errors = program.readAllStandardError();
    return run;
}

// Starting the real folivant program the way a build server does: no display
// to reach, and its configuration kept in a folder of the test's own; or, for
// what only a display shows, on a display of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts the program with Arguments in WorkingFolder; its configuration goes
// below WorkingFolder, never to the user's. With a TempFolder, the program
// takes that as the system's temporary folder. With a Display (":N"), it shows
// its windows there; without, it has none, nor a session's runtime folder.
inline void StartProgram(QProcess &program, const QString &workingFolder,
                         const QStringList &arguments, const QString &tempFolder = {},
                         const QString &display = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       workingFolder + QStringLiteral("/config"));
    if (!tempFolder.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(workingFolder);
    program.start(QStringLiteral(FOLIVANT_BINARY), arguments);
}

inline void StartHeadless(QProcess &program, const QString &workingFolder,
                          const QStringList &arguments, const QString &tempFolder = {})
{
    StartProgram(program, workingFolder, arguments, tempFolder);
}

// A display of its own for a test: an X server without a screen to show it
// on (Xvfb), ended with the object. Display() is empty when none could be
// started (Xvfb is not installed): such a test is skipped.
class TVirtualDisplay
{
public:
    TVirtualDisplay()
    {
        // The server picks a free display and writes its number once it
        // accepts connections.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        if (m_server.waitForStarted() && m_server.waitForReadyRead(30000))
            m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~TVirtualDisplay()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
    }
    TVirtualDisplay(const TVirtualDisplay &) = delete;
    TVirtualDisplay &operator=(const TVirtualDisplay &) = delete;

    const QString &Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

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

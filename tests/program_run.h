// Starting the real folivant program the way a build server does: no display
// to reach, and its configuration kept in a folder of the test's own.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts the program with Arguments in WorkingFolder; its configuration goes
// below WorkingFolder, never to the user's.
inline void StartHeadless(QProcess &program, const QString &workingFolder,
                          const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       workingFolder + QStringLiteral("/config"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(workingFolder);
    program.start(QStringLiteral(FOLIVANT_BINARY), arguments);
}

#include "shell/u_platform.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QtGlobal>

void ChooseDisplayPlatform()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    // Without a display Qt's default platform aborts the program. With a
    // display named but gone (a closed remote session), the X11 platform
    // fails to connect and Qt takes the next one on the list.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    const QByteArray platforms =
        qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb;offscreen";
    qputenv("QT_QPA_PLATFORM", platforms);
#endif
}

bool HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void QuietQtMessages(bool quiet)
{
    // Rules set here give way to those of the environment.
    QLoggingCategory::setFilterRules(quiet ? QStringLiteral("*.debug=false\n"
                                                            "*.info=false\n"
                                                            "*.warning=false\n"
                                                            "folivant.*.warning=true")
                                           : QString());
}

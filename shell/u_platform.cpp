#include "shell/u_platform.h"

#include <QByteArray>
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

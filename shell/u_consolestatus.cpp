#include "shell/u_consolestatus.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

bool StandardErrorIsTerminal()
{
#ifdef Q_OS_WIN
    static const bool terminal = _isatty(_fileno(stderr));
#else
    static const bool terminal = isatty(fileno(stderr));
#endif
    return terminal;
}

// Columns the status line may fill: one less than the terminal has, as a
// line filling the last column wraps on some terminals.
qsizetype StatusWidth()
{
    qsizetype columns = 80;
#ifndef Q_OS_WIN
    winsize size{};
    if (ioctl(fileno(stderr), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        columns = size.ws_col;
#endif
    return columns - 1;
}

// The text of the line shown now; empty when none is.
QString &ShownStatus()
{
    static QString shown;
    return shown;
}

void Write(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Back to the line's start, then the text, then clear what an earlier,
// longer text left beyond it.
void Draw(const QString &text)
{
    Write('\r' + text.toLocal8Bit() + "\x1b[K");
}

} // namespace

void ShowConsoleStatus(const QString &text)
{
    if (!StandardErrorIsTerminal())
        return;
    const QString line = text.left(StatusWidth());
    if (line == ShownStatus())
        return;
    ShownStatus() = line;
    Draw(line);
}

void ClearConsoleStatus()
{
    if (ShownStatus().isEmpty())
        return;
    ShownStatus().clear();
    Draw(QString());
}

void WriteAboveConsoleStatus(const QByteArray &bytes)
{
    const QString shown = ShownStatus();
    ClearConsoleStatus();
    Write(bytes);
    if (!shown.isEmpty())
        ShowConsoleStatus(shown);
}

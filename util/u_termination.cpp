#include "util/u_termination.h"

#ifdef Q_OS_WIN

TTerminationSignals::TTerminationSignals(std::function<void(int)> handler)
    : m_handler(std::move(handler))
{}

TTerminationSignals::~TTerminationSignals() = default;

void TTerminationSignals::Deliver() {}

#else

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe from the signal handler to the event loop: a handler may do
// nothing but write to it.
int g_pipe[2] = {-1, -1};

extern "C" void NoteSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = savedErrno;
}

} // namespace

TTerminationSignals::TTerminationSignals(std::function<void(int)> handler)
    : m_handler(std::move(handler))
{
    if (::pipe(g_pipe) != 0)
        return;
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TTerminationSignals::Deliver);

    struct sigaction action = {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // A second signal finds the system's own action again.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : HandledSignals) {
        // A signal ignored from the start stays ignored (nohup, a job in the
        // background of a script).
        struct sigaction previous = {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

TTerminationSignals::~TTerminationSignals()
{
    if (!m_notifier)
        return;
    for (int signal : HandledSignals) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == NoteSignal)
            ::signal(signal, SIG_DFL);
    }
    delete m_notifier;
    for (int &fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
}

void TTerminationSignals::Deliver()
{
    unsigned char number = 0;
    if (::read(g_pipe[0], &number, 1) != 1 || !m_handler)
        return;
    // Once: the process is ending.
    const std::function<void(int)> handler = std::move(m_handler);
    m_handler = nullptr;
    handler(number);
}

#endif

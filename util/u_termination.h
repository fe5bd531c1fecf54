// Ending the program cleanly when the system asks it to end (SIGTERM, SIGINT
// from Ctrl+C, SIGHUP when its terminal goes away), instead of dying on the
// spot with its working directory and project lock left behind.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// While it exists, those signals call Handler with the signal's number from
// the event loop, between two events: a save that runs when the signal comes
// is finished first, and nothing is begun after the handler ends the loop.
// The handler runs once; the same signal again ends the process at once, as
// if nothing were installed. A signal the process was started ignoring stays
// ignored. One instance at a time; on systems without these signals it does
// nothing.
class TTerminationSignals : public QObject
{
public:
    explicit TTerminationSignals(std::function<void(int signal)> handler);
    ~TTerminationSignals() override;

private:
    void Deliver();

    std::function<void(int)> m_handler;
    QSocketNotifier *m_notifier = nullptr;
};

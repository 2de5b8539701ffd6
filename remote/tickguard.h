#pragma once

#include <QObject>
#include <QPointer>

// Marks a window's timer tick as running for as long as it lives, so that ticks do not overlap:
// a tick that waits for the controller lets timer events run, and with them the next tick.
class TickGuard
{
public:
    TickGuard(QObject *owner, bool &running)
        : m_owner(owner)
        , m_running(running)
    {
        m_running = true;
    }
    // The window, and the flag with it, may be gone when a wait inside the tick let its
    // deletion run.
    ~TickGuard()
    {
        if (m_owner)
            m_running = false;
    }
    TickGuard(const TickGuard &) = delete;
    TickGuard &operator=(const TickGuard &) = delete;

private:
    QPointer<QObject> m_owner;
    bool &m_running;
};

/*
 * Supports polling loops: the caller repeats pass() and calls mark() when data arrives, which
 * restarts the silence count begun by the constructor.
 */
#include "core/waitloop.h"

#include "core/clock.h"

#include <QCoreApplication>

WaitLoop::WaitLoop(const bool *abortFlag)
    : m_abort(abortFlag)
    , m_mark(Clock::current().steadyMs())
{ }

void WaitLoop::mark()
{
    m_mark = Clock::current().steadyMs();
}

bool WaitLoop::pass(int pauseMs)
{
    letEventsRun();
    pause(pauseMs);
    // Tested last, so an abort set by an event handler during this pass ends the wait at once.
    return !aborted();
}

bool WaitLoop::aborted() const
{
    return m_abort && *m_abort;
}

long long WaitLoop::silentSeconds() const
{
    return (Clock::current().steadyMs() - m_mark) / 1000;
}

bool WaitLoop::silenceExceeds(int limitSeconds) const
{
    return silentSeconds() > limitSeconds;
}

void WaitLoop::letEventsRun()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitLoop::pause(int ms)
{
    Clock::current().pause(ms);
}

/*
 * Gives the program one place to read time from: the installed clock while there is one, otherwise
 * a system clock built on first use.
 */
#include "core/clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace {
Clock *g_installed = nullptr;
}

Clock &Clock::current()
{
    static SystemClock system;
    return g_installed ? *g_installed : system;
}

void Clock::install(Clock *clock)
{
    g_installed = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::steadyMs() const
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void SystemClock::pause(int ms)
{
    // A negative wait would turn into a huge one in the unsigned cast.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

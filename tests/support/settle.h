#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// Lets events run until the condition holds. The limit is real time and only a guard against
// a hang, never a time-out of the code under test (those run on the fake clock).
inline bool settle(const std::function<bool()> &done, int realMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > realMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

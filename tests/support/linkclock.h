#pragma once

#include "support/fakeclock.h"

#include <QThread>

// A fake clock whose pauses also let a fiftieth of their length pass for real, so that a
// peer in another process or behind a pseudo-terminal gets its bytes through while ten
// seconds of silence still take a fifth of a real second.
class LinkClock : public FakeClock
{
public:
    using FakeClock::FakeClock;
    void pause(int ms) override
    {
        FakeClock::pause(ms);
        if (paceEveryPause) {
            QThread::usleep(static_cast<unsigned long>(qBound(1, ms, 1000) * 20));
            return;
        }
        m_owed += qMax(1, ms);
        if (m_owed >= 50) {
            QThread::usleep(static_cast<unsigned long>(m_owed * 20));
            m_owed = 0;
        }
    }

    // Each pause lets its own fiftieth pass at once (at most 20 ms) instead of gathering them:
    // the remote windows' streams want their bytes through between short ticks.
    bool paceEveryPause = false;

private:
    int m_owed = 0;
};

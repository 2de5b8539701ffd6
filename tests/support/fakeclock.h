#pragma once

#include "core/clock.h"

// A clock that moves only when told to, or by the pauses of a wait, so a test of a
// ten-second time-out takes no real seconds. Installed while the object lives.
class FakeClock : public Clock
{
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2012, 12, 31), QTime(23, 59, 58)))
        : m_now(start)
    {
        Clock::install(this);
    }
    ~FakeClock() override { Clock::install(nullptr); }

    QDateTime now() const override { return m_now.addMSecs(m_steady); }
    qint64 steadyMs() const override { return m_steady; }
    // A wait's pause moves the clock on by the pause (at least 1 ms) instead of sleeping.
    void pause(int ms) override
    {
        m_steady += ms > 0 ? ms : 1;
        ++m_pauses;
    }

    void setNow(const QDateTime &t)
    {
        m_now = t;
        m_steady = 0;
    }
    void advance(qint64 ms) { m_steady += ms; }
    int pauses() const { return m_pauses; }

private:
    QDateTime m_now;
    qint64 m_steady = 0;
    int m_pauses = 0;
};

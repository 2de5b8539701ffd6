#pragma once

#include <QDateTime>

// Time as the program sees it. Date codes, the controller's clock command and every
// wait for the controller read it, so tests can fix the date and let seconds pass at once.
class Clock
{
public:
    virtual ~Clock() = default;
    // Local wall-clock time.
    virtual QDateTime now() const = 0;
    // Milliseconds on a steady clock; only differences mean anything.
    virtual qint64 steadyMs() const = 0;
    // Called by waits between polls; the real clock sleeps, a fake one moves on.
    virtual void pause(int ms) = 0;

    // The clock in use: the system's unless a test installed another.
    static Clock &current();
    // Installs a clock (nullptr restores the system's); the caller keeps ownership.
    static void install(Clock *clock);
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override;
    qint64 steadyMs() const override;
    void pause(int ms) override;
};

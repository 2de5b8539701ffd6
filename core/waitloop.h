#pragma once

// The one way the controller link waits: every pass lets window events run (so the receive
// events can fill the buffer), pauses on Clock::current(), and tests the abort flag; the
// silence is counted in whole seconds of the clock's steady time since the last data.
class WaitLoop
{
public:
    // abortFlag may be null for waits that do not look at abort.
    explicit WaitLoop(const bool *abortFlag = nullptr);

    // Notes now as the moment of the last activity.
    void mark();
    // Lets window events run, then pauses pauseMs. False when abort is set.
    bool pass(int pauseMs);
    bool aborted() const;
    // True when more than limitSeconds whole seconds have passed since the last mark.
    bool silenceExceeds(int limitSeconds) const;
    // Whole seconds since the last mark.
    long long silentSeconds() const;

    // Lets pending window events run once.
    static void letEventsRun();
    // A pause on the program's clock (blocks the window thread on the real clock).
    static void pause(int ms);

private:
    const bool *m_abort;
    long long m_mark;
};

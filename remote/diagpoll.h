#pragma once

// When the remote diagnostics screen asks for fresh values ("ZX9100DIAGDIFF"): every tenth
// tick counted from the last request it sent. Lines that arrive do not reset the count, and
// the count starts due, so the first request follows "ZX9100DIAG" on the next tick.
class DiagPollSchedule
{
public:
    static constexpr int Ticks = 10;

    // At the start of every tick.
    void startTick() { --m_count; }
    // At the end of a tick that has read its lines: a request is due.
    bool due() const { return m_count <= 0; }
    // A request went out (by the countdown, after an output command or a key release).
    void sent() { m_count = Ticks; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

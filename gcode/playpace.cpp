/*
 * Times a playback by a fixed schedule: lineDrawn() counts a line and compares its due time with
 * the clock, so time lost on a slow line is made up by shorter waits later.
 */
#include "gcode/playpace.h"

#include "core/clock.h"
#include "core/numbers.h"

#include <QString>

#include <algorithm>
#include <cmath>

PlayPace::PlayPace(Clock &clock, int delayMs)
    : m_clock(clock)
    , m_delay(std::max(0, delayMs))
    , m_start(clock.steadyMs())
    , m_lastShown(m_start)
{ }

int PlayPace::delayOf(const QString &text)
{
    return int(std::lround(qBound(0.0, Numbers::leadingNumber(text), 3600000.0)));
}

int PlayPace::remainingMs() const
{
    const qint64 due = m_start + m_lines * m_delay;
    return int(std::clamp<qint64>(due - m_clock.steadyMs(), 0, 3600000));
}

PlayPace::Step PlayPace::lineDrawn()
{
    ++m_lines;
    Step step;
    step.waitMs = remainingMs();
    const qint64 now = m_clock.steadyMs();
    step.show = step.waitMs > 0 || now - m_lastShown >= FrameMs;
    // Counts the frame time from the end of the wait, when drawing goes on.
    if (step.show)
        m_lastShown = now + step.waitMs;
    step.events = step.show || m_lines - m_linesAtEvents >= EventLines;
    if (step.events)
        m_linesAtEvents = m_lines;
    return step;
}

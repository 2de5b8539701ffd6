#pragma once

#include <QtGlobal>

class Clock;

// The pace of the job editor's play, which draws the job one line after another. Line k is due
// delay x k milliseconds after the start, whatever drawing it cost; with no delay the lines go
// as fast as they are drawn. The picture is shown at most once a frame, and at every line that
// has to wait for its time, so that showing it never sets the pace; between pictures the
// window's events run every few lines, so that Stop and a close are heard at once.
class PlayPace
{
public:
    // Milliseconds between two pictures when the lines come faster than that.
    static constexpr int FrameMs = 20;
    // Lines drawn between two turns of the window's events.
    static constexpr int EventLines = 64;

    PlayPace(Clock &clock, int delayMs);

    // The pace of a delay box's text: its leading number, 0 to an hour; none reads as 0.
    static int delayOf(const QString &text);

    struct Step
    {
        bool show = false; // the picture is shown before going on (the events run too)
        bool events = false; // the window's events run before going on
        int waitMs = 0; // then this long is waited (letting events run)
    };
    // After a line has been drawn.
    Step lineDrawn();
    // What is left of the wait for the line drawn last (0 when it is due).
    int remainingMs() const;

private:
    Clock &m_clock;
    int m_delay = 0;
    qint64 m_start = 0;
    qint64 m_lastShown = 0;
    qint64 m_lines = 0;
    qint64 m_linesAtEvents = 0;
};

#pragma once

#include <QString>

#include <optional>

class Clock;

// How far a long transfer is, for the wait window: nothing during the first second (a short
// transfer only flashes "Please Wait ..."), then "<sent> of <total> sent" with the share done.
class WaitProgress
{
public:
    // Without a clock, the one in use at each call (Clock::current()).
    explicit WaitProgress(Clock *clock = nullptr);

    // A wait begins (the wait window is shown).
    void start();
    // done of total bytes sent: the line to show now, or nullopt (within the first second, or
    // when the line shown last still holds). waiting: everything is handed over, and the rest
    // waits for the controller to take it.
    std::optional<QString> update(qint64 done, qint64 total, bool waiting = false);
    // The same for a transfer whose total is not known: done bytes received.
    std::optional<QString> updateReceived(qint64 done);

    // "1.2 of 1.7 MB sent (70%)"; bytes below 10 KB, KB below 10 MB. Waiting adds
    // ", waiting for the controller to take it".
    static QString text(qint64 done, qint64 total, bool waiting = false);
    // "850 KB received"; bytes below 10 KB, KB below 10 MB.
    static QString receivedText(qint64 done);

private:
    Clock &clock() const;
    std::optional<QString> shown(const QString &line);

    Clock *m_clock;
    qint64 m_startMs = 0;
    QString m_shown;
};

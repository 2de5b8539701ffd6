/*
 * Turns byte counts into progress lines and holds back those not worth showing. Both update
 * functions build their line with a static formatter and pass it through shown(), which compares
 * it with the start time and the last line given out. Call start() before each transfer, since it
 * resets both.
 */
#include "core/waitprogress.h"

#include "core/clock.h"

#include <algorithm>

namespace {

QString amount(qint64 bytes, qint64 unit, int decimals)
{
    return QString::number(double(bytes) / double(unit), 'f', decimals);
}

} // namespace

WaitProgress::WaitProgress(Clock *clock)
    : m_clock(clock)
{ }

Clock &WaitProgress::clock() const
{
    return m_clock ? *m_clock : Clock::current();
}

void WaitProgress::start()
{
    m_startMs = clock().steadyMs();
    m_shown.clear();
}

std::optional<QString> WaitProgress::shown(const QString &line)
{
    // A line held back in the first second is not remembered, so the same line can still appear
    // once the second is over.
    if (clock().steadyMs() - m_startMs < 1000 || line == m_shown)
        return std::nullopt;
    m_shown = line;
    return line;
}

std::optional<QString> WaitProgress::update(qint64 done, qint64 total, bool waiting)
{
    return shown(text(done, total, waiting));
}

std::optional<QString> WaitProgress::updateReceived(qint64 done)
{
    return shown(receivedText(done));
}

QString WaitProgress::receivedText(qint64 done)
{
    done = std::max<qint64>(done, 0);
    if (done < 10 * 1024)
        return QStringLiteral("%1 bytes received").arg(done);
    if (done < 10 * 1024 * 1024)
        return QStringLiteral("%1 KB received").arg(amount(done, 1024, 0));
    return QStringLiteral("%1 MB received").arg(amount(done, 1024 * 1024, 1));
}

QString WaitProgress::text(qint64 done, qint64 total, bool waiting)
{
    total = std::max<qint64>(total, 0);
    done = std::clamp<qint64>(done, 0, total);
    // An empty transfer counts as complete, which also avoids dividing by zero. The division
    // rounds down, so 100 appears only when done equals total.
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    QString figures;
    // The total picks the unit for both figures: 5120 of 20480 gives "5 of 20 KB".
    if (total < 10 * 1024)
        figures = QStringLiteral("%1 of %2 bytes").arg(done).arg(total);
    else if (total < 10 * 1024 * 1024)
        figures = QStringLiteral("%1 of %2 KB").arg(amount(done, 1024, 0), amount(total, 1024, 0));
    else
        figures = QStringLiteral("%1 of %2 MB").arg(amount(done, 1024 * 1024, 1), amount(total, 1024 * 1024, 1));
    const QString line = QStringLiteral("%1 sent (%2%)").arg(figures).arg(percent);
    return waiting ? line + QStringLiteral(", waiting for the controller to take it") : line;
}

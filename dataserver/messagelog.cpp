/*
 * Turns each message into one stamped line, trims the list from the front and signals both changes
 * at once, so a view can follow without rereading the list.
 */
#include "dataserver/messagelog.h"

#include "core/clock.h"

#include <QDateTime>

MessageLog::MessageLog(int limit, QObject *parent)
    : QObject(parent)
    , m_limit(qMax(1, limit))
{ }

void MessageLog::notify(const QString &text)
{
    QString flat = text;
    // The pair goes first, so that CR LF becomes one blank, not two.
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = Clock::current().now().toString(QStringLiteral("HH:mm:ss ")) + flat;
    m_lines.append(line);
    int dropped = 0;
    while (m_lines.size() > m_limit) {
        m_lines.removeFirst();
        ++dropped;
    }
    emit added(line, dropped);
}

void MessageLog::clear()
{
    m_lines.clear();
    emit cleared();
}

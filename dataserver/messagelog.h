#pragma once

#include "dataserver/dsnotifier.h"

#include <QObject>
#include <QStringList>

// The server's messages, newest last, each stamped with the time it came: a bounded list the
// window shows, so that a flood of failing clients costs a few hundred lines, not a window each.
class MessageLog : public QObject, public DsNotifier
{
    Q_OBJECT
public:
    static constexpr int DefaultLimit = 300;

    explicit MessageLog(int limit = DefaultLimit, QObject *parent = nullptr);

    // Adds "hh:mm:ss text" (line breaks made blanks), dropping the oldest beyond the limit.
    void notify(const QString &text) override;
    const QStringList &lines() const { return m_lines; }
    int limit() const { return m_limit; }
    void clear();

signals:
    // A line was added; dropped lines went from the front.
    void added(const QString &line, int dropped);
    void cleared();

private:
    int m_limit;
    QStringList m_lines;
};

#pragma once

#include <QString>
#include <QStringList>

// Where the data server's messages go. They must never block: the server keeps serving
// while one is up. The program keeps them in a MessageLog its window lists; tests record them.
class DsNotifier
{
public:
    virtual ~DsNotifier() = default;
    virtual void notify(const QString &text) = 0;
};

// Keeps the messages; for tests and for a server without a window.
class RecordingNotifier : public DsNotifier
{
public:
    void notify(const QString &text) override { messages << text; }
    QStringList messages;
};

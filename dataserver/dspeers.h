#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QList>

// Who may ask the data server for jobs: when the options list network machines (section
// Machines of Torvane.ini, name = address), only those addresses; otherwise anyone. The list
// is read again whenever the settings file changes.
class DsPeers
{
public:
    bool allowed(const QHostAddress &peer);

private:
    void reload();

    QDateTime m_stamp;
    qint64 m_size = -1;
    bool m_loaded = false;
    bool m_any = true;
    QList<QHostAddress> m_addresses;
};

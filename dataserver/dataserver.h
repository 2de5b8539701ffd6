#pragma once

#include "dataserver/dsbatch.h"
#include "dataserver/dsconfig.h"
#include "dataserver/dspeers.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QTimer>

#include <memory>

class DsNotifier;
class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

// The pacing of replies and the limits on clients. The defaults are what the controller
// expects; tests may shorten the pauses.
struct DsPacing
{
    int blockBytes = 2900; // a reply's body goes out in blocks of this size
    int blockPauseMs = 50; // pause after each block
    int drainWaitMs = 10000; // longest wait for the socket to send the end line
    int closePauseMs = 1000; // pause before a connection is closed
    int closeWaitMs = 10000; // longest wait for a closing connection to hand over its bytes
    int idleTimeoutMs = 30000; // a connection without a request line is closed after this
    int maxLineBytes = 4096; // a longer request line closes the connection
    int tickMs = 100; // Timer1: time-outs are checked this often
};

// The data server's TCP side: accepts controllers on port 2001, takes one "DSGET" request
// per connection, prepares the reply and sends it with the controller's pacing. Each
// connection has its own receive buffer and its own reply, so a stalled or vanished client
// never holds up another. The file work runs on a thread of its own, in groups: the requests
// that arrive while one group is written wait and go together as the next (DsBatch), and no
// byte of a reply is sent before its group's files, the summary among them, are on disk. Only
// text jobs and G-code jobs are served; when the options list network machines, only they are
// served.
class DataServer : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 2001;
    // DefaultPort, or the port in TORVANE_DS_PORT.
    static quint16 portFromEnvironment();

    DataServer(const DsConfig &config, DsNotifier *notifier, QObject *parent = nullptr);
    ~DataServer() override;

    void setPacing(const DsPacing &pacing);
    const DsPacing &pacing() const { return m_pacing; }
    const DsConfig &config() const { return m_config; }

    // Listens on every address; false (with errorString()) when the port cannot be had.
    bool listen(quint16 port);
    quint16 serverPort() const;
    QString errorString() const;

    // The number of "DSGET" requests since start.
    int requestCount() const { return m_requestCount; }
    int connectionCount() const { return int(m_connections.size()); }

    // Deletes DSSUM.TXT between two groups of requests; summaryChanged follows.
    void clearSummary();

    // One round of Timer1: closes connections that sent no request in time, ends drain
    // waits that took too long and drops connections whose close does not complete (a peer
    // that stopped reading), all measured on Clock::current().
    void tick();

signals:
    // A controller connected from ip (Last IP, Last Time).
    void connectionAccepted(const QString &ip);
    // A "DSGET" line was taken (Last Job, Request Count).
    void requestTaken(const QString &job, int requestCount);
    // The outcome of the last insertion (Last Vtext).
    void vtextChanged(const QString &text);
    // DSSUM.TXT was updated.
    void summaryChanged();

private:
    class Connection;
    struct Waiting;

    void acceptPending();
    void onNewConnection(QTcpSocket *socket, const QString &ip);
    void onReadyRead(Connection *c);
    void onDisconnected(Connection *c);
    void handleRequest(Connection *c, const QByteArray &line);
    bool send(Connection *c, const QByteArray &bytes);
    void sendNextBlock(Connection *c);
    void sendEnd(Connection *c);
    void checkDrain(Connection *c);
    void closeAfterPause(Connection *c);
    void drop(Connection *c);
    void startCommit();
    void finishCommit(const QList<Waiting> &group, const QList<DsBatch::Served> &served);
    void reply(Connection *c, const QString &job, const QByteArray &body);

    DsConfig m_config;
    DsNotifier *m_notifier;
    DsPacing m_pacing;
    QTcpServer *m_server;
    QSocketNotifier *m_acceptNotifier = nullptr;
    QTimer m_timer;
    QSet<Connection *> m_connections;
    int m_requestCount = 0;
    DsPeers m_peers;
    QList<Waiting> m_waiting; // requests taken while a group was being written
    bool m_committing = false;
    QThread m_diskThread;
    // Lives on m_diskThread: the file work of the requests, their count in the summary
    // included, is queued to it.
    QObject *m_disk;
};

/*
 * Takes one request per TCP connection and answers it in paced blocks. acceptPending() hands each
 * socket to a Connection, onReadyRead() gathers its bytes and handleRequest() queues the request
 * in m_waiting. startCommit() passes the whole queue as one group to m_disk on the file thread;
 * finishCommit() runs back on the server's thread and replies or closes. Sockets, m_connections
 * and connection states belong to the server's thread alone, and until the destructor drop() is
 * the one way out of m_connections.
 */
#include "dataserver/dataserver.h"

#include "core/clock.h"
#include "core/text8.h"
#include "dataserver/dsnotifier.h"
#include "dataserver/dssummary.h"
#include "dataserver/modds.h"

#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The state only moves forward. A refused request or a negative outcome goes from Waiting straight
// to Closing, and a failed write goes there from Replying.
class DataServer::Connection : public QObject
{
public:
    enum class State {
        Receiving, // waiting for the request line
        Waiting, // the request's group is being worked out and written
        Replying, // header, blocks and end line going out
        Draining, // end line written, waiting for the socket to send it
        Closing // the pause before the close, then the close itself
    };

    explicit Connection(QObject *parent)
        : QObject(parent)
    { }

    QTcpSocket *socket = nullptr;
    QString ip;
    State state = State::Receiving;
    QByteArray buffer;
    // Set once on accepting and not extended by later bytes, so a client that trickles its request
    // still runs out of time.
    qint64 idleDeadline = 0;
    qint64 drainDeadline = 0;
    qint64 closeDeadline = 0; // set once the close has begun; 0 while the pause runs
    QByteArray body;
    // Bytes of body already handed to the socket, which is also the offset of the next block.
    qsizetype sent = 0;
    QByteArray endLine;
};

struct DataServer::Waiting
{
    // Becomes null if the Connection is deleted during the file work. The request holds its own
    // copy of the ip, so it is still counted and reported.
    QPointer<Connection> connection;
    DsBatch::Request request;
    QString refusal; // refused from its name alone: counted, nothing read
};

namespace {

// An IPv4 peer on a dual-stack socket shows as its plain dotted address, as the controller
// and the summary know it.
QString addressText(const QHostAddress &address)
{
    bool isV4 = false;
    // The flag decides, not the value: 0 is returned on failure but is also a valid IPv4 address.
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

quint16 DataServer::portFromEnvironment()
{
    bool ok = false;
    // A missing or non-numeric value leaves ok false, and 0 or 65536 is out of range; each of
    // these gives 2001.
    const int port = qEnvironmentVariableIntValue("TORVANE_DS_PORT", &ok);
    return ok && port > 0 && port < 65536 ? quint16(port) : DefaultPort;
}

DataServer::DataServer(const DsConfig &config, DsNotifier *notifier, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_notifier(notifier)
    , m_server(new QTcpServer(this))
    , m_disk(new QObject)
{
    // Qt cannot move an object that has a parent to another thread, so m_disk has none and is
    // deleted through the thread's finished signal instead.
    m_disk->moveToThread(&m_diskThread);
    connect(&m_diskThread, &QThread::finished, m_disk, &QObject::deleteLater);
    m_diskThread.start();
    connect(m_server, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        if (m_notifier)
            m_notifier->notify(QStringLiteral("Socket Error: ") + m_server->errorString());
    });
    connect(&m_timer, &QTimer::timeout, this, &DataServer::tick);
    m_timer.start(m_pacing.tickMs);
}

DataServer::~DataServer()
{
    // A group being written is finished first: its files are then whole.
    m_diskThread.quit();
    // Blocks until the file thread has ended, so no file work uses the server while its members
    // are torn down.
    m_diskThread.wait();
    // Closing sockets would otherwise call back into a half-destroyed server.
    const QList<Connection *> connections(m_connections.begin(), m_connections.end());
    // Emptied before the deletes, because the handlers look a connection up here before they act
    // on it.
    m_connections.clear();
    for (Connection *c : connections) {
        c->socket->disconnect(c);
        delete c;
    }
}

void DataServer::setPacing(const DsPacing &pacing)
{
    m_pacing = pacing;
    // Deadlines already set keep the old pacing; block size and pauses are read afresh at each
    // step.
    m_timer.start(m_pacing.tickMs);
}

bool DataServer::listen(quint16 port)
{
    if (!m_server->listen(QHostAddress::Any, port))
        return false;
    // The server accepts by itself, so the peer's address comes with the connection: a client
    // that resets at once has none left to ask for afterwards.
    m_server->pauseAccepting();
    delete m_acceptNotifier;
    m_acceptNotifier = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &DataServer::acceptPending);
    return true;
}

quint16 DataServer::serverPort() const
{
    return m_server->serverPort();
}

QString DataServer::errorString() const
{
    return m_server->errorString();
}

void DataServer::acceptPending()
{
    // One activation may stand for several clients. The listening socket does not block, so the
    // loop ends with EAGAIN once the queue is empty.
    for (;;) {
        sockaddr_storage peer {};
        // accept4 reads this as the room available and overwrites it with the size used, so it is
        // set anew on each pass.
        socklen_t length = sizeof peer;
        const int fd = ::accept4(int(m_server->socketDescriptor()), reinterpret_cast<sockaddr *>(&peer), &length,
            SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors, say: rest until the next tick rather than spin.
                m_acceptNotifier->setEnabled(false);
                if (m_notifier)
                    m_notifier->notify(QStringLiteral("Socket Error: ") + QString::fromLocal8Bit(strerror(errno)));
            }
            return;
        }
        auto *socket = new QTcpSocket;
        // The descriptor is ours to close until this succeeds; from then on the socket owns it.
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        onNewConnection(socket, addressText(QHostAddress(reinterpret_cast<const sockaddr *>(&peer))));
    }
}

void DataServer::onNewConnection(QTcpSocket *socket, const QString &ip)
{
    // Asked before a Connection exists, so a refused peer is not in connectionCount() and causes
    // no connectionAccepted.
    if (!m_peers.allowed(socket->peerAddress())) {
        if (m_notifier)
            m_notifier->notify(QStringLiteral("Refused a connection from ") + ip
                + QStringLiteral(": not one of the network machines in Options"));
        socket->abort();
        delete socket;
        return;
    }
    {
        auto *c = new Connection(this);
        // Makes the socket's life end with its Connection, which is why drop() deletes only the
        // latter.
        socket->setParent(c);
        c->socket = socket;
        c->ip = ip;
        c->idleDeadline = Clock::current().steadyMs() + m_pacing.idleTimeoutMs;
        m_connections.insert(c);
        connect(socket, &QTcpSocket::readyRead, c, [this, c] { onReadyRead(c); });
        connect(socket, &QTcpSocket::disconnected, c, [this, c] { onDisconnected(c); });
        // The header and the blocks raise this signal too, and they must not start the close.
        connect(socket, &QTcpSocket::bytesWritten, c, [this, c] {
            if (c->state == Connection::State::Draining)
                checkDrain(c);
        });
        connect(socket, &QTcpSocket::errorOccurred, c, [this, c](QAbstractSocket::SocketError e) {
            // A peer that closes is left to onDisconnected(), which reports it only if a reply was
            // under way.
            if (e != QAbstractSocket::RemoteHostClosedError && m_notifier)
                m_notifier->notify(QStringLiteral("Socket Error: ") + c->socket->errorString());
        });
        emit connectionAccepted(c->ip);
        // Bytes may have come with the connection itself.
        if (socket->bytesAvailable() > 0)
            onReadyRead(c);
    }
}

void DataServer::onReadyRead(Connection *c)
{
    const QByteArray data = c->socket->readAll();
    // One request per connection: anything after the request line is not read.
    if (c->state != Connection::State::Receiving)
        return;
    c->buffer += data;
    for (;;) {
        const QByteArray line = modDS::getCommLine(c->buffer);
        if (line.isEmpty())
            break;
        // With the default limit of 4096, a line of 4097 bytes passes and one of 4098 closes the
        // connection.
        if (line.size() - 1 > m_pacing.maxLineBytes) {
            c->socket->abort();
            drop(c);
            return;
        }
        handleRequest(c, line);
        // A line that is no request leaves the state at Receiving, and the loop goes on to the
        // next one.
        if (c->state != Connection::State::Receiving) {
            c->buffer.clear();
            return;
        }
    }
    // What remains has not yielded a line; the limit keeps the buffer from growing without end.
    if (c->buffer.size() > m_pacing.maxLineBytes) {
        c->socket->abort();
        drop(c);
    }
}

void DataServer::onDisconnected(Connection *c)
{
    if (!m_connections.contains(c))
        return;
    if (c->state == Connection::State::Replying && m_notifier)
        m_notifier->notify(QStringLiteral("DownloadFileTcp-") + c->socket->errorString());
    drop(c);
}

void DataServer::handleRequest(Connection *c, const QByteArray &line)
{
    const modDS::Request request = modDS::parseRequest(modDS::stripcr(line));
    if (!request.isRequest)
        return;
    // Refused requests are counted as well.
    ++m_requestCount;
    c->state = Connection::State::Waiting;
    emit requestTaken(request.job, m_requestCount);
    if (request.refused && m_notifier)
        m_notifier->notify(QStringLiteral("Refused DSGET ") + request.job + QStringLiteral(" from ") + c->ip
            + QStringLiteral(": ") + request.refusal);
    m_waiting.append(Waiting { c, DsBatch::Request { request.job, c->ip }, request.refusal });
    // Every request whose line is already here joins this group: the group starts once the
    // events at hand have been handled.
    QMetaObject::invokeMethod(this, &DataServer::startCommit, Qt::QueuedConnection);
}

void DataServer::startCommit()
{
    // Each request queues a call. The first takes all that wait, and the others find an empty list
    // or a group under way. What arrives during the file work is taken by the call that ends
    // finishCommit().
    if (m_committing || m_waiting.isEmpty())
        return;
    m_committing = true;
    const QList<Waiting> group = std::exchange(m_waiting, {});
    QList<DsBatch::Request> servable;
    // The summary counts the refused requests too, so they are in this list but not in servable.
    QList<DsBatch::Request> all;
    for (const Waiting &w : group) {
        all << w.request;
        if (w.refusal.isEmpty())
            servable << w.request;
    }
    // The file thread works on copies, so the server may change m_waiting meanwhile.
    const DsConfig config = m_config;
    QPointer<DataServer> self(this);
    QMetaObject::invokeMethod(m_disk, [self, group, servable, all, config] {
        const QList<DsBatch::Served> served = DsBatch::serve(servable, config, all);
        // Back to the server's thread, since sockets and connections may be touched only there.
        QMetaObject::invokeMethod(self, [self, group, served] {
            if (self) {
                self->finishCommit(group, served);
                emit self->summaryChanged();
            }
        });
    });
}

void DataServer::finishCommit(const QList<Waiting> &group, const QList<DsBatch::Served> &served)
{
    m_committing = false;
    // served has entries only for requests not refused by name. In a group A, B, C with B refused,
    // A takes entry 0 and C entry 1, so a refused request must not advance this.
    int next = 0;
    for (const Waiting &w : group) {
        Connection *c = w.connection.data();
        // A dropped connection lives on until its deferred delete, so a pointer that is not null
        // does not prove it is still in use.
        const bool alive = c && m_connections.contains(c);
        if (!w.refusal.isEmpty()) {
            if (alive)
                closeAfterPause(c);
            continue;
        }
        const DsBatch::Served &s = served.at(next++);
        if (!s.refusal.isEmpty()) {
            if (m_notifier)
                m_notifier->notify(QStringLiteral("Refused DSGET ") + w.request.job + QStringLiteral(" from ")
                    + w.request.ip + QStringLiteral(": it is no text job (") + s.refusal + QStringLiteral(")"));
            if (alive)
                closeAfterPause(c);
            continue;
        }
        emit vtextChanged(s.outcome.lastVtext);
        if (m_notifier)
            for (const QString &m : s.outcome.messages)
                m_notifier->notify(m);
        if (!alive)
            continue; // the peer left: its record is used up, never served twice
        if (s.outcome.r < 0)
            closeAfterPause(c);
        else
            reply(c, w.request.job, s.outcome.body);
    }
    startCommit();
}

void DataServer::reply(Connection *c, const QString &job, const QByteArray &body)
{
    c->state = Connection::State::Replying;
    c->body = body;
    c->sent = 0;
    // The test is for ".JOB" anywhere in the name, in either letter case: "part.job" ends with
    // ENDJOB, "part.nc" with ENDFILE.
    c->endLine = job.toUpper().contains(QLatin1String(".JOB")) ? QByteArrayLiteral("ENDJOB\r\n")
                                                               : QByteArrayLiteral("ENDFILE\r\n");
    if (!send(c, QByteArrayLiteral("ZX9100DFILE ") + Text8::encodeChecked(job) + "\r\n"))
        return;
    if (c->body.isEmpty())
        sendEnd(c);
    else
        sendNextBlock(c);
}

void DataServer::clearSummary()
{
    QPointer<DataServer> self(this);
    // On the file thread, between two groups of requests.
    QMetaObject::invokeMethod(m_disk, [self] {
        DsSummary::Clear();
        // The signal is emitted from the server's thread, as in startCommit().
        QMetaObject::invokeMethod(self, [self] {
            if (self)
                emit self->summaryChanged();
        });
    });
}

// On false the connection has already been dropped, so callers must return at once and leave its
// state alone.
bool DataServer::send(Connection *c, const QByteArray &bytes)
{
    if (c->socket->state() == QAbstractSocket::ConnectedState && c->socket->write(bytes) == bytes.size())
        return true;
    // Reported here once; the close that follows is no second failure.
    c->state = Connection::State::Closing;
    if (m_notifier)
        m_notifier->notify(QStringLiteral("DownloadFileTcp-") + c->socket->errorString());
    // abort() can raise disconnected at once and so reach drop() through onDisconnected(); the
    // second drop() then does nothing.
    c->socket->abort();
    drop(c);
    return false;
}

void DataServer::sendNextBlock(Connection *c)
{
    const QByteArray block = c->body.mid(c->sent, m_pacing.blockBytes);
    if (!send(c, block))
        return;
    c->sent += block.size();
    // The pause follows the last block too. A body of 6000 bytes goes out as 2900, 2900 and 200,
    // and the end line comes 50 ms after the third block.
    QTimer::singleShot(m_pacing.blockPauseMs, c, [this, c] {
        if (!m_connections.contains(c))
            return;
        if (c->sent < c->body.size())
            sendNextBlock(c);
        else
            sendEnd(c);
    });
}

void DataServer::sendEnd(Connection *c)
{
    if (!send(c, c->endLine))
        return;
    c->state = Connection::State::Draining;
    c->drainDeadline = Clock::current().steadyMs() + m_pacing.drainWaitMs;
    // Checked at once as well, in case nothing is left to send; later checks come from
    // bytesWritten and tick().
    checkDrain(c);
}

void DataServer::checkDrain(Connection *c)
{
    const qint64 remaining = c->socket->bytesToWrite();
    if (remaining > 0 && Clock::current().steadyMs() < c->drainDeadline)
        return;
    if (remaining > 0 && m_notifier)
        m_notifier->notify(QString::number(remaining) + QStringLiteral(" bytes stuck in output buffer"));
    // This leaves Draining, so later signals and ticks do not schedule a second close.
    closeAfterPause(c);
}

void DataServer::closeAfterPause(Connection *c)
{
    c->state = Connection::State::Closing;
    // With c as context the timer dies with the connection; the check inside covers one dropped
    // but not yet deleted.
    QTimer::singleShot(m_pacing.closePauseMs, c, [this, c] {
        if (!m_connections.contains(c))
            return;
        c->socket->disconnectFromHost();
        // With nothing left to send the socket closes immediately. Otherwise it is still handing
        // over bytes, and tick() gets a deadline to enforce.
        if (c->socket->state() == QAbstractSocket::UnconnectedState)
            drop(c);
        else
            c->closeDeadline = Clock::current().steadyMs() + m_pacing.closeWaitMs;
    });
}

void DataServer::drop(Connection *c)
{
    // Makes a repeated call harmless, which the abort() paths rely on.
    if (!m_connections.remove(c))
        return;
    c->socket->disconnect(c);
    // Deferred because the caller is often inside a signal of this very socket, or still holds c.
    c->deleteLater();
}

void DataServer::tick()
{
    // Ends the rest that acceptPending() takes after a failed accept.
    if (m_acceptNotifier)
        m_acceptNotifier->setEnabled(true);
    const qint64 now = Clock::current().steadyMs();
    // A copy, since drop() removes from m_connections during the loop. Waiting and Replying have
    // no time-out here: the file work and the block timer move them on.
    const QList<Connection *> connections(m_connections.begin(), m_connections.end());
    for (Connection *c : connections) {
        if (!m_connections.contains(c))
            continue;
        if (c->state == Connection::State::Receiving && now >= c->idleDeadline) {
            c->socket->abort();
            drop(c);
        } else if (c->state == Connection::State::Draining) {
            checkDrain(c);
        } else if (c->state == Connection::State::Closing && c->closeDeadline > 0 && now >= c->closeDeadline) {
            // A graceful close waits for the peer to take the last bytes; one that never
            // reads would keep the connection for ever.
            c->socket->abort();
            drop(c);
        }
    }
}

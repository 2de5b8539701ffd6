#include "simulator/controllersimulator.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QByteArray kEndFile("ENDFILE");
const QByteArray kEndJob("ENDJOB");

bool isPlain(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

QByteArray withoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Where data sent up to an end line stops: the first "ENDFILE" or "ENDJOB" followed by an
// optional CR and a LF, also when glued to the last data byte. -1 while none has arrived;
// markerEnd is set past the line feed.
qsizetype findEnd(const QByteArray &data, qsizetype &markerEnd)
{
    qsizetype best = -1;
    for (const QByteArray &marker : { kEndFile, kEndJob }) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = data.indexOf(marker, from);
            if (at < 0)
                break;
            qsizetype after = at + marker.size();
            if (after < data.size() && data.at(after) == '\r')
                ++after;
            if (after < data.size() && data.at(after) == '\n') {
                if (best < 0 || at < best) {
                    best = at;
                    markerEnd = after + 1;
                }
                break;
            }
            from = at + 1;
        }
    }
    return best;
}

} // namespace

// --- Sessions --------------------------------------------------------------------------------

class ControllerSimulator::TcpSession : public Session
{
public:
    TcpSession(ControllerSimulator *sim, QTcpSocket *socket, int number)
        : m_sim(sim)
        , m_socket(socket)
        , m_number(number)
    {
        QObject::connect(socket, &QTcpSocket::readyRead, sim, [this] {
            if (m_sim->m_faults.resetOnData) {
                // Closing with bytes unread and no linger time sends a reset, as a controller
                // that gives up on a connection does.
                const linger now { 1, 0 };
                ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
                m_socket->abort();
                return;
            }
            if (m_sim->m_faults.slowReadMs <= 0)
                take(m_socket->bytesAvailable());
        });
        m_slow.setInterval(qMax(1, sim->m_faults.slowReadMs));
        QObject::connect(&m_slow, &QTimer::timeout, sim, [this] {
            if (m_sim->m_faults.slowReadMs > 0)
                take(m_sim->m_faults.slowReadBytes);
            else
                take(m_socket->bytesAvailable());
        });
        if (sim->m_faults.slowReadMs > 0) {
            // Keeps Qt from reading ahead, so the sender's buffers fill as on a slow peer.
            socket->setReadBufferSize(qMax(1, sim->m_faults.slowReadBytes));
            m_slow.start();
        }
    }
    ~TcpSession() override { m_slow.stop(); }

    void write(const QByteArray &bytes) override
    {
        if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
            m_socket->write(bytes);
            m_socket->flush();
        }
    }
    void writeLater(const QByteArray &bytes, int ms) override
    {
        QPointer<QTcpSocket> socket(m_socket);
        const bool hangUp = m_sim->m_faults.closeWhenDone;
        QTimer::singleShot(ms, m_sim, [socket, bytes, hangUp] {
            if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(bytes);
                socket->flush();
                if (hangUp)
                    socket->disconnectFromHost();
            }
        });
    }
    void drop() override
    {
        if (m_socket)
            m_socket->disconnectFromHost();
    }
    QString carrier() const override { return QStringLiteral("tcp"); }
    int connection() const override { return m_number; }
    qint64 queued() const override { return m_socket ? m_socket->bytesToWrite() : 0; }

private:
    void take(qint64 max)
    {
        if (!m_socket || max <= 0)
            return;
        const QByteArray bytes = m_socket->read(max);
        if (!bytes.isEmpty())
            m_sim->received(*this, bytes);
    }

    ControllerSimulator *m_sim;
    QPointer<QTcpSocket> m_socket;
    int m_number;
    QTimer m_slow;
};

// The serial line: a pseudo-terminal whose terminal side the link opens as its port. The
// simulator keeps the terminal side open too, so the line does not hang up whenever the
// link closes its port (like a cable that stays plugged in).
class ControllerSimulator::PtySession : public Session
{
public:
    PtySession(ControllerSimulator *sim)
        : m_sim(sim)
    { }
    ~PtySession() override
    {
        m_readNotifier.reset();
        m_writeNotifier.reset();
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }

    QString open()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return {};
        const char *name = ::ptsname(m_master);
        if (!name)
            return {};
        const QString path = QString::fromLocal8Bit(name);
        m_slave = ::open(name, O_RDWR | O_NOCTTY);
        if (m_slave < 0)
            return {};
        termios raw {};
        if (::tcgetattr(m_slave, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::cfsetispeed(&raw, B38400);
            ::cfsetospeed(&raw, B38400);
            ::tcsetattr(m_slave, TCSANOW, &raw);
        }
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_readNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_readNotifier.get(), &QSocketNotifier::activated, m_sim, [this] { readAll(); });
        m_writeNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Write);
        m_writeNotifier->setEnabled(false);
        QObject::connect(m_writeNotifier.get(), &QSocketNotifier::activated, m_sim, [this] { pushOut(); });
        if (m_sim->m_faults.slowReadMs > 0) {
            m_readNotifier->setEnabled(false);
            m_slow.setInterval(m_sim->m_faults.slowReadMs);
            QObject::connect(&m_slow, &QTimer::timeout, m_sim, [this] { readSome(m_sim->m_faults.slowReadBytes); });
            m_slow.start();
        }
        return path;
    }

    void write(const QByteArray &bytes) override
    {
        m_out += bytes;
        pushOut();
    }
    void writeLater(const QByteArray &bytes, int ms) override
    {
        QTimer::singleShot(ms, m_sim, [this, bytes] { write(bytes); });
    }
    void drop() override { m_out.clear(); }
    QString carrier() const override { return QStringLiteral("pty"); }
    qint64 queued() const override { return m_out.size(); }
    void discardQueued() override { m_out.clear(); }

private:
    void readAll()
    {
        while (readSome(65536) > 0) { }
    }
    qint64 readSome(qint64 max)
    {
        QByteArray chunk(int(max), Qt::Uninitialized);
        const ssize_t n = ::read(m_master, chunk.data(), size_t(chunk.size()));
        if (n <= 0)
            return 0;
        chunk.truncate(n);
        m_sim->received(*this, chunk);
        return n;
    }
    void pushOut()
    {
        while (!m_out.isEmpty()) {
            const ssize_t n = ::write(m_master, m_out.constData(), size_t(m_out.size()));
            if (n <= 0)
                break;
            m_out.remove(0, n);
        }
        m_writeNotifier->setEnabled(!m_out.isEmpty());
    }

    ControllerSimulator *m_sim;
    int m_master = -1;
    int m_slave = -1;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QByteArray m_out;
    QTimer m_slow;
};

// --- Simulator -------------------------------------------------------------------------------

ControllerSimulator::ControllerSimulator(const QString &storeFolder, QObject *parent)
    : QObject(parent)
    , m_store(storeFolder)
{
    QDir().mkpath(m_store);
    registerStandardCommands();
}

ControllerSimulator::~ControllerSimulator()
{
    for (Session *s : std::as_const(m_sessions))
        delete s;
    m_sessions.clear();
}

bool ControllerSimulator::listen(quint16 port, bool anyAddress)
{
    m_server = std::make_unique<QTcpServer>();
    connect(m_server.get(), &QTcpServer::newConnection, this, &ControllerSimulator::acceptConnections);
    return m_server->listen(anyAddress ? QHostAddress::Any : QHostAddress::LocalHost, port);
}

quint16 ControllerSimulator::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QString ControllerSimulator::openPty()
{
    m_pty = std::make_unique<PtySession>(this);
    m_ptyPath = m_pty->open();
    if (m_ptyPath.isEmpty())
        m_pty.reset();
    return m_ptyPath;
}

void ControllerSimulator::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        if (m_faults.closeOnAccept) {
            socket->close();
            socket->deleteLater();
            continue;
        }
        auto *session = new TcpSession(this, socket, ++m_connections);
        m_sessions.append(session);
        // Queued: a session may hang up its own peer while it handles that peer's bytes.
        connect(
            socket, &QTcpSocket::disconnected, this,
            [this, socket, session] {
                if (!m_sessions.contains(session))
                    return;
                // What is still waiting in the socket belongs to this session.
                if (socket->bytesAvailable() > 0)
                    received(*session, socket->readAll());
                m_sessions.removeOne(session);
                delete session;
                socket->deleteLater();
            },
            Qt::QueuedConnection);
    }
}

int ControllerSimulator::sendToPeers(const QByteArray &bytes)
{
    int peers = 0;
    for (Session *s : std::as_const(m_sessions)) {
        s->write(bytes);
        ++peers;
    }
    if (m_pty) {
        m_pty->write(bytes);
        ++peers;
    }
    return peers;
}

int ControllerSimulator::teachJob(const QByteArray &name, const QList<QByteArray> &lines, bool withEnd)
{
    QByteArray stream = "JOB " + name + "\r\n";
    for (const QByteArray &line : lines)
        stream += line + "\r\n";
    if (withEnd)
        stream += "ENDFILE\r\n";
    return sendToPeers(stream);
}

void ControllerSimulator::clearLog()
{
    m_exchanges.clear();
    m_history.clear();
    m_allReceived.clear();
    m_complaints.clear();
    for (Session *s : std::as_const(m_sessions))
        s->exchange = -1;
    if (m_pty)
        m_pty->exchange = -1;
}

QString ControllerSimulator::storePath(const QString &name) const
{
    const QDir dir(m_store);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString &e : entries) {
        if (e == name)
            return dir.filePath(e);
    }
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    }
    return dir.filePath(name);
}

QByteArray ControllerSimulator::file(const QString &name) const
{
    // Only files of the store: a name with folder parts reads nothing.
    if (!isPlain(name))
        return {};
    QFile f(storePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ControllerSimulator::hasFile(const QString &name) const
{
    return isPlain(name) && QFile::exists(storePath(name));
}

void ControllerSimulator::putFile(const QString &name, const QByteArray &bytes)
{
    storeFile(name, bytes);
}

bool ControllerSimulator::storeFile(const QString &name, const QByteArray &bytes)
{
    if (!isPlain(name)) {
        m_complaints << QStringLiteral("refused name ") + name;
        return false;
    }
    // A name stored again under another case replaces the old file.
    const QString path = storePath(name);
    if (QFileInfo(path).fileName() != name)
        QFile::remove(path);
    QSaveFile out(QDir(m_store).filePath(name));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    return out.commit();
}

bool ControllerSimulator::matchesPattern(const QString &name, const QString &pattern)
{
    const QString p = pattern.trimmed();
    if (p == QLatin1String("*.*") || p == QLatin1String("*"))
        return true;
    QString rx;
    for (const QChar c : p) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx), QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QStringList ControllerSimulator::list(const QString &pattern) const
{
    QStringList names;
    const QStringList entries = QDir(m_store).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &e : entries) {
        if (matchesPattern(e, pattern))
            names << e;
    }
    return names;
}

void ControllerSimulator::registerCommand(const QByteArray &word, Handler handler)
{
    m_handlers.insert(word, std::move(handler));
}

bool ControllerSimulator::dropThisOne()
{
    if (m_faults.failTransfer <= 0)
        return false;
    return ++m_commandCount == m_faults.failTransfer;
}

void ControllerSimulator::reply(Session &session, const QByteArray &body, bool withEndLine, bool asStored)
{
    if (m_faults.silent)
        return;
    if ((m_faults.floodBlock > 0 && !m_faults.floodDuringData) || m_faults.dripMs > 0 || m_faults.trickleMs > 0) {
        startStream(session);
        return;
    }
    QByteArray text = body;
    if (session.dropping) {
        // Half the reply, then the line goes dead.
        session.write(text.left(text.size() / 2));
        session.drop();
        return;
    }
    if (!withEndLine || m_faults.noEndLine) {
        session.write(text);
        return;
    }
    if (m_faults.glueEnd && !asStored) {
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
    } else if (!asStored && !text.isEmpty() && !text.endsWith('\n')) {
        text += "\r\n";
    }
    const QByteArray end = kEndFile + "\r\n";
    const int split = m_faults.splitEndAt;
    if (split >= 1 && split < kEndFile.size()) {
        session.write(text + end.left(split));
        session.writeLater(end.mid(split), 30);
        session.hangUpLater = true;
    } else {
        session.write(text + end);
    }
}

void ControllerSimulator::startStream(Session &session)
{
    // A reply without end: what a controller that never stops talking sends.
    const int paceMs = m_faults.trickleMs > 0 ? m_faults.trickleMs : m_faults.dripMs;
    const QByteArray block = m_faults.trickleMs > 0 ? QByteArray("x")
        : m_faults.dripMs > 0                       ? QByteArray("x\r\n")
                                                    : QByteArray(qMax(0, m_faults.floodBlock - 2), 'F') + "\r\n";
    auto *timer = new QTimer;
    timer->setInterval(qMax(0, paceMs));
    connect(timer, &QTimer::timeout, this, [this, &session, block, paceMs] {
        if (m_faults.floodBlock <= 0 && m_faults.dripMs <= 0 && m_faults.trickleMs <= 0)
            return;
        // Only as fast as the peer takes it, so the simulator holds little.
        for (int i = 0; i < 64 && session.queued() < 4 * block.size() + 65536; ++i) {
            session.write(block);
            if (paceMs > 0)
                break;
        }
    });
    timer->start();
    session.stream.reset(timer);
}

void ControllerSimulator::done(Session &session, const QString &line)
{
    emit commandHandled(line);
    if (m_faults.closeWhenDone && !session.hangUpLater && session.carrier() == QLatin1String("tcp"))
        session.drop();
    session.hangUpLater = false;
}

void ControllerSimulator::received(Session &session, const QByteArray &bytes)
{
    m_allReceived += bytes;
    session.pending += bytes;
    // The data of a transfer is logged as it arrives, so a transfer cut short shows too.
    if (session.mode != Session::Mode::Command && session.exchange >= 0) {
        m_exchanges[session.exchange].received += bytes;
        session.logged += bytes.size();
    }
    for (;;) {
        if (session.mode == Session::Mode::Bytes) {
            if (session.pending.size() < session.expectedLength)
                break;
            const QByteArray data = session.pending.left(session.expectedLength);
            consumeLogged(session, data);
            finishBinary(session, data);
            continue;
        }
        if (session.mode == Session::Mode::Text) {
            qsizetype markerEnd = 0;
            const qsizetype at = findEnd(session.pending, markerEnd);
            if (at < 0)
                break;
            const QByteArray data = session.pending.left(at);
            consumeLogged(session, session.pending.left(markerEnd));
            finishData(session, data);
            continue;
        }
        const qsizetype lf = session.pending.indexOf('\n');
        if (lf < 0)
            break;
        const QByteArray raw = session.pending.left(lf + 1);
        session.pending.remove(0, lf + 1);
        const QByteArray line = withoutLineEnd(raw);
        if (line.isEmpty() && session.exchange >= 0) {
            // The empty line behind a queue request belongs to that request.
            m_exchanges[session.exchange].received += raw;
            continue;
        }
        Exchange record;
        record.carrier = session.carrier();
        record.connection = session.connection();
        record.command = line;
        record.received = raw;
        m_exchanges.append(record);
        session.exchange = int(m_exchanges.size() - 1);
        if (line.isEmpty())
            continue;
        m_history << QString::fromLatin1(line);
        dispatch(session, line);
        if (session.mode != Session::Mode::Command && !session.pending.isEmpty()) {
            m_exchanges[session.exchange].received += session.pending;
            session.logged = session.pending.size();
        }
    }
}

// Takes consumed bytes off the front of the pending data; those not logged yet are logged
// now. Bytes logged beyond the end of a finished transfer go back to the next command.
void ControllerSimulator::consumeLogged(Session &session, const QByteArray &consumed)
{
    const qsizetype n = consumed.size();
    Exchange &record = m_exchanges[session.exchange];
    if (session.logged >= n) {
        session.logged -= n;
    } else {
        record.received += consumed.mid(session.logged);
        session.logged = 0;
    }
    session.pending.remove(0, n);
    if (session.logged > 0) {
        record.received.chop(session.logged);
        session.logged = 0;
    }
}

void ControllerSimulator::dispatch(Session &session, const QByteArray &line)
{
    // A new command ends a reply that had no end, and what of it was not sent yet.
    if (session.stream) {
        session.stream.reset();
        session.discardQueued();
    }
    session.dropping = dropThisOne();
    QByteArray word;
    QByteArray argument;
    if (line.startsWith("ZX9100")) {
        const QByteArray rest = line.mid(6);
        const qsizetype blank = rest.indexOf(' ');
        word = blank < 0 ? rest : rest.left(blank);
        argument = blank < 0 ? QByteArray() : rest.mid(blank + 1);
    } else if (line.startsWith("KEY=")) {
        word = "KEY=";
        argument = line.mid(4);
    } else {
        const qsizetype blank = line.indexOf(' ');
        word = blank < 0 ? line : line.left(blank);
        argument = blank < 0 ? QByteArray() : line.mid(blank + 1);
        // Only these go without the prefix.
        static const QList<QByteArray> bare { "JOB", "REBOOT", "REMOTEON", "REMOTEOFF" };
        if (!bare.contains(word))
            word = "?" + word;
    }
    const auto handler = m_handlers.constFind(word.toUpper());
    if (handler == m_handlers.constEnd()) {
        m_complaints << QStringLiteral("unknown command ") + QString::fromLatin1(line);
        done(session, QString::fromLatin1(line));
        return;
    }
    (*handler)(session, argument);
    if (session.mode != Session::Mode::Command && m_faults.floodDuringData && m_faults.floodBlock > 0)
        startStream(session);
    if (session.mode == Session::Mode::Command)
        done(session, QString::fromLatin1(line));
}

void ControllerSimulator::finishData(Session &session, const QByteArray &data)
{
    const QString target = session.target;
    const QByteArray word = session.dataWord;
    session.mode = Session::Mode::Command;
    const QString line = QString::fromLatin1(m_exchanges[session.exchange].command);
    if (session.dropping) {
        session.drop();
        emit commandHandled(line);
        return;
    }
    if (word == "ENQUEUE") {
        enqueue(session, data);
    } else if (storeFile(target, data)) {
        emit fileStored(target);
    }
    done(session, line);
}

void ControllerSimulator::finishBinary(Session &session, const QByteArray &data)
{
    session.mode = Session::Mode::Command;
    const QString line = QString::fromLatin1(m_exchanges[session.exchange].command);
    qint64 sum = 0;
    for (const char c : data)
        sum += static_cast<unsigned char>(c);
    if (session.dropping) {
        session.drop();
    } else if (sum != session.expectedSum) {
        m_complaints
            << QStringLiteral("byte sum %1 instead of %2 for %3").arg(sum).arg(session.expectedSum).arg(session.target);
    } else if (storeFile(session.target, data)) {
        emit fileStored(session.target);
    }
    done(session, line);
}

QByteArray ControllerSimulator::queueEntryFault(const QByteArray &line)
{
    // The controller splits at every comma, quotes or not, as it does in its replies.
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() < 11)
        return "Too few fields";
    const QByteArray count = fields.at(2).trimmed();
    qsizetype digits = 0;
    while (digits < count.size()
        && (std::isdigit(static_cast<unsigned char>(count.at(digits))) || count.at(digits) == '.'))
        ++digits;
    bool ok = false;
    const double value = count.left(digits).toDouble(&ok);
    if (!ok || value < 0.5)
        return "Invalid count";
    if (fields.at(4).isEmpty())
        return "No job";
    return {};
}

int ControllerSimulator::addQueueEntry(const QByteArray &line)
{
    QueueState &q = m_queueState;
    QueueEntry entry;
    entry.id = q.nextId++;
    entry.queued = q.stamp.isValid() ? q.stamp : QDateTime::currentDateTime();
    entry.line = line;
    q.current.append(entry);
    return entry.id;
}

bool ControllerSimulator::finishQueueEntry()
{
    QueueState &q = m_queueState;
    if (q.current.isEmpty())
        return false;
    QueueEntry done = q.current.takeFirst();
    done.remain = "0";
    q.history.append(done);
    return true;
}

// A block is queued whole or not at all: one bad line refuses every line.
void ControllerSimulator::enqueue(Session &session, const QByteArray &data)
{
    QueueState &q = m_queueState;
    q.blocks.append(data);
    if (!q.enqueueReply.isEmpty()) {
        reply(session, q.enqueueReply + "\r\n");
        return;
    }
    QList<QByteArray> lines;
    int number = 1; // the ENQUEUE line itself
    for (const QByteArray &raw : data.split('\n')) {
        ++number;
        const QByteArray entryLine = withoutLineEnd(raw);
        if (entryLine.isEmpty())
            continue;
        const QByteArray fault = queueEntryFault(entryLine);
        if (!fault.isEmpty()) {
            reply(session, "Line " + QByteArray::number(number) + ": " + fault + "\r\n");
            return;
        }
        lines << entryLine;
    }
    if (lines.isEmpty()) {
        reply(session, "No entries\r\n");
        return;
    }
    for (const QByteArray &line : std::as_const(lines))
        addQueueEntry(line);
    reply(session, "SUCCESS\r\n");
}

QByteArray ControllerSimulator::queueRow(const QueueEntry &entry) const
{
    // ID, date/time, then the entry's computer, user, remaining and queued count, fixture,
    // job and the six quoted texts.
    const QList<QByteArray> fields = entry.line.split(',');
    auto field = [&](int i) { return i < fields.size() ? fields.at(i) : QByteArray(); };
    QByteArray row
        = QByteArray::number(entry.id) + ',' + entry.queued.toString(QStringLiteral("MM/dd/yy hh:mm:ss")).toLatin1();
    row += ',' + field(0) + ',' + field(1) + ',' + (entry.remain.isEmpty() ? field(2) : entry.remain) + ',' + field(2);
    for (int i = 3; i < fields.size(); ++i)
        row += ',' + fields.at(i);
    return row + "\r\n";
}

void ControllerSimulator::registerStandardCommands()
{
    auto listing = [this](Session &s, const QStringList &names) {
        QByteArray body;
        for (const QString &n : names)
            body += n.toLatin1() + "\r\n";
        reply(s, body);
    };
    registerCommand("FILES",
        [this, listing](Session &s, const QByteArray &pattern) { listing(s, list(QString::fromLatin1(pattern))); });
    registerCommand(
        "JOBS", [this, listing](Session &s, const QByteArray &) { listing(s, list(QStringLiteral("*.JOB"))); });
    registerCommand("FILE", [this](Session &s, const QByteArray &name) {
        // Rasters are the controller's binary files.
        const bool binary = name.toUpper().endsWith(".RAS");
        reply(s, file(QString::fromLatin1(name)), true, binary);
    });
    registerCommand("UPLOAD", [this](Session &s, const QByteArray &) { reply(s, file(m_setupName)); });
    registerCommand("HISTORY", [this](Session &s, const QByteArray &) {
        QByteArray text = file(QStringLiteral("HISTORY.TXT"));
        if (text.isEmpty()) {
            for (const QString &r : std::as_const(m_runs))
                text += "RUN " + r.toLatin1() + "\r\n";
        }
        reply(s, text);
    });
    registerCommand(
        "DFILE", [](Session &s, const QByteArray &name) { s.expectText(QString::fromLatin1(name), "DFILE"); });
    registerCommand("JOB", [](Session &s, const QByteArray &name) {
        s.expectText(QString::fromLatin1(name) + QStringLiteral(".JOB"), "JOB");
    });
    registerCommand("DOWNLOAD", [this](Session &s, const QByteArray &) { s.expectText(m_setupName, "DOWNLOAD"); });
    registerCommand("ENQUEUE", [](Session &s, const QByteArray &) { s.expectText(QString(), "ENQUEUE"); });
    registerCommand("DLBIN", [this](Session &s, const QByteArray &argument) {
        const QList<QByteArray> parts = argument.split(',');
        bool okLength = false;
        bool okSum = false;
        const qint64 length = parts.size() == 3 ? parts.at(1).toLongLong(&okLength) : 0;
        const qint64 sum = parts.size() == 3 ? parts.at(2).toLongLong(&okSum) : 0;
        if (!okLength || !okSum || length < 0) {
            m_complaints << QStringLiteral("bad DLBIN header ") + QString::fromLatin1(argument);
            return;
        }
        s.expectBytes(QString::fromLatin1(parts.at(0)), length, sum);
    });
    registerCommand("DELETE", [this](Session &, const QByteArray &name) {
        if (hasFile(QString::fromLatin1(name)))
            QFile::remove(storePath(QString::fromLatin1(name)));
    });
    registerCommand("DATE", [this](Session &, const QByteArray &text) { m_clock = QString::fromLatin1(text); });
    registerCommand("GCODE", [this](Session &s, const QByteArray &text) {
        m_gcode << QString::fromLatin1(text);
        Q_UNUSED(s);
    });
    registerCommand("RUN", [this](Session &, const QByteArray &job) { m_runs << QString::fromLatin1(job); });
    registerCommand("RUNFIX", [this](Session &, const QByteArray &args) { m_runs << QString::fromLatin1(args); });
    registerCommand("REBOOT", [this](Session &, const QByteArray &) { ++m_reboots; });
    registerCommand("RUNWAIT", [this](Session &s, const QByteArray &job) {
        m_runs << QString::fromLatin1(job);
        if (m_runWaitSet)
            reply(s, m_runWaitReply);
        else if (hasFile(QString::fromLatin1(job)))
            reply(s, "SUCCESS\r\n");
        else
            reply(s, "Job not found: " + job + "\r\n");
    });
    registerCommand("QDEL", [this](Session &s, const QByteArray &idText) {
        QueueState &q = m_queueState;
        q.deleteRequests << idText;
        const int id = idText.trimmed().toInt();
        if (q.silentDeletes.contains(id))
            return;
        if (q.deleteReplies.contains(id)) {
            reply(s, q.deleteReplies.value(id) + "\r\n");
            return;
        }
        for (qsizetype i = 0; i < q.current.size(); ++i) {
            if (q.current.at(i).id != id)
                continue;
            if (i == 0 && q.running) {
                reply(s, "-2\r\n");
                return;
            }
            q.history.append(q.current.takeAt(i));
            reply(s, "0\r\n");
            return;
        }
        reply(s, "-1\r\n");
    });
    registerCommand("QSTATUS", [this](Session &s, const QByteArray &) {
        const QueueState &q = m_queueState;
        QByteArray body = !q.status.isEmpty() ? q.status
            : q.current.isEmpty()             ? QByteArray("Idle")
            : q.running                       ? QByteArray("Running")
                                              : QByteArray("Stopped");
        body += "\r\n";
        for (const QueueEntry &e : q.current)
            body += queueRow(e);
        reply(s, body);
    });
    registerCommand("QHSTATUS", [this](Session &s, const QByteArray &) {
        QByteArray body;
        for (const QueueEntry &e : std::as_const(m_queueState.history))
            body += queueRow(e);
        reply(s, body);
    });
}

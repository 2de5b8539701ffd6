// The simulator itself: listening on its carriers, the file store, the log of every exchange,
// the reply faults, and the framing of commands and their data. The commands live in
// simulatorcommands.cpp, the carriers in simulatorsessions.h.
#include "simulator/controllersimulator.h"
#include "simulator/simulatorlines.h"
#include "simulator/simulatorsessions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QByteArray kEndFile("ENDFILE");
const QByteArray kEndJob("ENDJOB");

// True for a bare file name without folder or drive parts. file(), hasFile() and storeFile() test
// this before they build a path, which keeps them inside the store folder.
bool isPlain(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

// Where data sent up to an end line stops: the first "ENDFILE" or "ENDJOB" followed by an
// optional CR and a LF, also when glued to the last data byte. -1 while none has arrived;
// markerEnd is set past the line feed.
qsizetype findEnd(const QByteArray &data, qsizetype &markerEnd)
{
    // With "G1ENDFILE\r\n" the marker is found at 2, after moves from 9 over the CR to 10, and the
    // result is 2 with markerEnd 11: two bytes of data, eleven to consume.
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
                // Both markers are searched, and the one that comes first in the data wins,
                // whichever word it is.
                if (best < 0 || at < best) {
                    best = at;
                    markerEnd = after + 1;
                }
                break;
            }
            // A marker without a line end behind it is data, or its line end has not arrived yet.
            // In that case the result is -1 and received() searches again when more bytes come.
            from = at + 1;
        }
    }
    return best;
}

} // namespace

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

// Port 0 lets the system choose a free port, which port() then tells. Another call replaces the
// server made before.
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
    // Without a path there is no usable terminal, and a session left in m_pty would be written to
    // and counted by sendToPeers().
    if (m_ptyPath.isEmpty())
        m_pty.reset();
    return m_ptyPath;
}

void ControllerSimulator::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // A pending socket is a child of the server; as a child of this object it survives a later
        // listen() that replaces the server.
        socket->setParent(this);
        // The peer sees its connection accepted and closed at once. No session is made for it, and
        // it takes no connection number.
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
                // By the time this queued call runs the session may be gone already, so the
                // pointer is looked up in the list before it is used.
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

// Returns how many sessions were written to, the open terminal included, not how many peers read
// the bytes.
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

// For the name "A" and the one line "G0" the peers get "JOB A", "G0" and "ENDFILE", each closed by
// CR LF. Without withEnd the last line is left out and the receiver is kept waiting for the end.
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
    // A session's exchange is an index into m_exchanges, which has just been emptied; -1 stands
    // for no logged command.
    for (Session *s : std::as_const(m_sessions))
        s->exchange = -1;
    if (m_pty)
        m_pty->exchange = -1;
}

// An exact match goes before one that differs in case, so with "a.job" and "A.JOB" both in the
// folder each can be reached. Without a match the result is the path a new file would have. The
// name is not checked here; callers do that with isPlain().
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
    // A missing, an unreadable and an empty file all give an empty array; hasFile() tells a
    // missing one apart.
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
    // For a new name, or one stored in the same case, storePath() ends in the name itself and
    // nothing is removed. Storing "A.JOB" over "a.job" gives the old path, whose file must go, or
    // a case-sensitive folder would hold both.
    if (QFileInfo(path).fileName() != name)
        QFile::remove(path);
    // QSaveFile writes to a temporary file and puts it in place on commit(), which fails if a
    // write failed before; a half-written file does not appear under the name.
    QSaveFile out(QDir(m_store).filePath(name));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    return out.commit();
}

bool ControllerSimulator::matchesPattern(const QString &name, const QString &pattern)
{
    const QString p = pattern.trimmed();
    // Answered before the translation below, which would make "*.*" demand a dot and so miss names
    // without an extension.
    if (p == QLatin1String("*.*") || p == QLatin1String("*"))
        return true;
    // "job?.*" becomes "job.\..*", which matches "JOB1.TXT": the pattern has to cover the whole
    // name, and case does not count.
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
    // dispatch() looks words up in upper case and without the ZX9100 prefix, so they must be
    // registered that way. Registering a word again replaces its handler.
    m_handlers.insert(word, std::move(handler));
}

bool ControllerSimulator::dropThisOne()
{
    if (m_faults.failTransfer <= 0)
        return false;
    // The count runs only while the fault is set. From a count of 0 and with failTransfer 3, the
    // third command is dropped; the fourth counts 4 and goes through, so the fault strikes once.
    return ++m_commandCount == m_faults.failTransfer;
}

// Sends a command's answer, bent by the faults that are set. Their order matters: silence beats an
// endless stream, which beats a dropped line, and only a reply that gets past these is given its
// end line. With asStored the body goes out byte for byte.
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
    // "1\r\n" goes out as "1ENDFILE\r\n", the end marker stuck to the last data byte.
    if (m_faults.glueEnd && !asStored) {
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
    } else if (!asStored && !text.isEmpty() && !text.endsWith('\n')) {
        // Makes sure the end marker starts a line of its own when the body lacks a final line
        // feed.
        text += "\r\n";
    }
    const QByteArray end = kEndFile + "\r\n";
    const int split = m_faults.splitEndAt;
    // With splitEndAt 3 the peer gets the body and "END" first and "FILE\r\n" later. hangUpLater
    // keeps done() from dropping the connection before the second piece is out.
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
    // Trickle goes before drip, and drip before flood. A floodBlock of 1000 gives 998 letters and
    // CR LF, so the block has the size asked for; below 2 only the CR LF is left.
    const QByteArray block = m_faults.trickleMs > 0 ? QByteArray("x")
        : m_faults.dripMs > 0                       ? QByteArray("x\r\n")
                                                    : QByteArray(qMax(0, m_faults.floodBlock - 2), 'F') + "\r\n";
    auto *timer = new QTimer;
    timer->setInterval(qMax(0, paceMs));
    connect(timer, &QTimer::timeout, this, [this, &session, block, paceMs] {
        // Clearing the faults only pauses the output: the timer runs on until dispatch() resets it
        // or the session ends.
        if (m_faults.floodBlock <= 0 && m_faults.dripMs <= 0 && m_faults.trickleMs <= 0)
            return;
        // Only as fast as the peer takes it, so the simulator holds little.
        for (int i = 0; i < 64 && session.queued() < 4 * block.size() + 65536; ++i) {
            // A paced stream sends one block per tick. A flood sends up to 64, but stops once the
            // queue reaches four blocks and 65536 bytes, which is 69536 for blocks of 1000.
            session.write(block);
            if (paceMs > 0)
                break;
        }
    });
    timer->start();
    // The session owns the timer, so the timer, which holds a reference to the session, goes with
    // it. A stream already running is replaced.
    session.stream.reset(timer);
}

// Closes the books on one command. Only TCP sessions are hung up by closeWhenDone, and hangUpLater
// counts for a single command, so it is cleared here.
void ControllerSimulator::done(Session &session, const QString &line)
{
    emit commandHandled(line);
    if (m_faults.closeWhenDone && !session.hangUpLater && session.carrier() == QLatin1String("tcp"))
        session.drop();
    session.hangUpLater = false;
}

// Bytes may arrive in pieces of any size, so they collect in pending and the loop takes off whole
// units: a counted block, text up to its end marker, or a command line. A handler called by
// dispatch() switches the mode to receive data; finishBinary() and finishData() switch it back.
// The loop ends when the next unit is incomplete.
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
            // An expected length of 0 passes at once and finishes the transfer with empty data.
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
            // The marker and its line end are consumed and logged with the data but are not part
            // of what finishData() gets.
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
        // Kept as an index and not as a pointer, because appending later records can move the
        // list's contents.
        session.exchange = int(m_exchanges.size() - 1);
        // An empty line before any command is logged as an exchange of its own but is neither
        // dispatched nor put in the history.
        if (line.isEmpty())
            continue;
        m_history << QString::fromLatin1(line);
        dispatch(session, line);
        // Data that came in the same piece as its command passed the logging at the top while the
        // mode was still Command, so it is logged here. session.logged remembers how much of
        // pending is in the record.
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
    // Say 14 bytes are logged and the transfer takes 10: logged falls to 4, the 10 leave pending,
    // and the last 4 are cut from the record. They stay in pending and are logged again with the
    // command they belong to.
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
    // Decided once per command, unknown ones included, and kept in the session, because the drop
    // may come only in reply() or at the end of the data.
    session.dropping = dropThisOne();
    QByteArray word;
    QByteArray argument;
    // "ZX9100ABC x y" gives the word "ABC" and the argument "x y": only the first blank separates.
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
        // The question mark keeps a word sent without its prefix from finding the handler
        // registered for the prefixed form, so it ends up as an unknown command.
        if (!bare.contains(word))
            word = "?" + word;
    }
    const auto handler = m_handlers.constFind(word.toUpper());
    if (handler == m_handlers.constEnd()) {
        // An unknown command gets no answer, only a complaint; done() still runs, so listeners
        // hear of it.
        m_complaints << QStringLiteral("unknown command ") + QString::fromLatin1(line);
        done(session, QString::fromLatin1(line));
        return;
    }
    (*handler)(session, argument);
    if (session.mode != Session::Mode::Command && m_faults.floodDuringData && m_faults.floodBlock > 0)
        startStream(session);
    // A command that now waits for data is not finished; finishData() or finishBinary() calls
    // done() for it later.
    if (session.mode == Session::Mode::Command)
        done(session, QString::fromLatin1(line));
}

void ControllerSimulator::finishData(Session &session, const QByteArray &data)
{
    const QString target = session.target;
    const QByteArray word = session.dataWord;
    // Back to commands before anything else, as received() goes on with the bytes behind the end
    // marker.
    session.mode = Session::Mode::Command;
    const QString line = QString::fromLatin1(m_exchanges[session.exchange].command);
    if (session.dropping) {
        session.drop();
        emit commandHandled(line);
        return;
    }
    // Queued data is handed to enqueue(); the data of other commands becomes a file, and
    // fileStored is emitted only if storing worked.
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
    // Bytes count as 0 to 255: 0x01 and 0xFF add up to 256, where a signed char would give 0.
    for (const char c : data)
        sum += static_cast<unsigned char>(c);
    if (session.dropping) {
        session.drop();
    } else if (sum != session.expectedSum) {
        // A wrong sum stores nothing and leaves a complaint with both figures.
        m_complaints
            << QStringLiteral("byte sum %1 instead of %2 for %3").arg(sum).arg(session.expectedSum).arg(session.target);
    } else if (storeFile(session.target, data)) {
        emit fileStored(session.target);
    }
    done(session, line);
}

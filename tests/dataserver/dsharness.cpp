/*
 * Drives a data server from the test's side: a socket client sends request lines and gathers
 * replies, and a process wrapper runs the server program itself. Most waits keep the Qt event loop
 * turning, since the client's sockets move their data there. The helpers for several lines send on
 * all connections before they read the first reply, so the server has them open together.
 * DsProcess::start() succeeds only once the port accepts, so requests may follow directly.
 */
#include "dsharness.h"
#include "support/testpaths.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTest>

DsClient::DsClient(quint16 port)
    : m_socket(std::make_unique<QTcpSocket>())
{
    // The wait ends on a refusal as well as on success, so a missing server does not cost the full
    // five seconds; isConnected() tells the two apart.
    m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    (void)QTest::qWaitFor(
        [this] {
            return m_socket->state() == QAbstractSocket::ConnectedState
                || m_socket->state() == QAbstractSocket::UnconnectedState;
        },
        5000);
}

bool DsClient::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void DsClient::send(const QByteArray &bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
}

QByteArray DsClient::received()
{
    // Bytes are appended and never removed, so each call gives everything since the connection was
    // made.
    m_received += m_socket->readAll();
    return m_received;
}

QByteArray DsClient::readReply(bool closeAtEnd, int timeoutMs)
{
    (void)QTest::qWaitFor(
        [&] {
            received();
            if (closeAtEnd && isCompleteReply(m_received))
                return true;
            return m_socket->state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    // Picks up what came in with the close or the time-out. After a time-out the result may be a
    // partial reply, which isCompleteReply() can tell.
    received();
    if (closeAtEnd)
        m_socket->close();
    return m_received;
}

bool DsClient::waitClosed(int timeoutMs)
{
    const bool closed = QTest::qWaitFor(
        [&] {
            received();
            return m_socket->state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    received();
    return closed;
}

QList<QByteArray> requestAll(quint16 port, const QList<QByteArray> &lines, bool closeAtEnd)
{
    // The clients are kept until the end because destroying one would close its connection before
    // its reply is read.
    std::vector<std::unique_ptr<DsClient>> clients;
    for (const QByteArray &line : lines) {
        clients.push_back(std::make_unique<DsClient>(port));
        clients.back()->send(line);
    }
    QList<QByteArray> replies;
    for (auto &c : clients)
        replies << c->readReply(closeAtEnd);
    return replies;
}

QList<bool> closedWithoutReply(quint16 port, const QList<QByteArray> &lines)
{
    std::vector<std::unique_ptr<DsClient>> clients;
    for (const QByteArray &line : lines) {
        clients.push_back(std::make_unique<DsClient>(port));
        clients.back()->send(line);
    }
    QList<bool> out;
    // The close is awaited first: an empty buffer proves nothing while the server may still
    // answer. A time-out counts as false.
    for (auto &c : clients)
        out << (c->waitClosed() && c->received().isEmpty());
    return out;
}

QByteArray request(quint16 port, const QByteArray &line, bool closeAtEnd)
{
    return requestAll(port, { line }, closeAtEnd).first();
}

bool isCompleteReply(const QByteArray &bytes)
{
    return bytes.startsWith("ZX9100DFILE ") && (bytes.endsWith("ENDFILE\r\n") || bytes.endsWith("ENDJOB\r\n"));
}

quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free one; the probe stops listening when it is destroyed on
    // return.
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

bool portAccepts(quint16 port, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QTcpSocket s;
        s.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        if (s.waitForConnected(200)) {
            s.disconnectFromHost();
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

DsProcess::DsProcess(const QString &home, quint16 port)
    : m_home(home)
    , m_port(port)
{ }

DsProcess::~DsProcess()
{
    kill();
}

QString DsProcess::program()
{
    return TestPaths::install("/TorvaneDS");
}

bool DsProcess::start(int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVANE_HOME"), m_home);
    env.insert(QStringLiteral("TORVANE_DS_PORT"), QString::number(m_port));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    m_process.setProgram(program());
    m_process.setWorkingDirectory(m_home);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    // Started only means that the program runs, so the port is polled too. Each of the two waits
    // may take timeoutMs.
    return portAccepts(m_port, timeoutMs);
}

void DsProcess::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waiting for the end lets the caller start again on the same folder and port.
        m_process.waitForFinished(5000);
    }
}

QByteArray variableLine(const QByteArray &text, const QByteArray &tail)
{
    // Nine columns come first, so text is the tenth, closed by "@@," and thus free to hold commas.
    return "8,1.5,2.25,0.2,1,SIMPLEX,0,0,0," + text + "@@," + tail;
}

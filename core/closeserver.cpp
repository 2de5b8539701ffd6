#include "core/closeserver.h"

#include "core/clock.h"
#include "core/installfolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

const QByteArray CloseRequest = "CLOSE\n";
const QByteArray CloseAnswer = "OK\n";

// How long a closer waits for the other program to go.
constexpr int CloseWaitMs = 5000;
constexpr int PollMs = 20;

bool someoneListens(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool up = probe.waitForConnected(500);
    probe.abort();
    return up;
}

} // namespace

CloseServer::CloseServer(const QString &title, QObject *parent)
    : QObject(parent)
    , m_title(title)
{ }

CloseServer::~CloseServer() = default;

QString CloseServer::serverName(const QString &title)
{
    const QByteArray key = QDir(InstallFolder::path()).canonicalPath().toUtf8() + '\n' + title.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("torvane-close-") + QString::fromLatin1(hash);
}

CloseServer::Request CloseServer::readRequest(const QByteArray &received)
{
    const qsizetype lf = received.indexOf('\n');
    if (lf >= 0)
        return received.left(lf + 1) == CloseRequest ? Request::Close : Request::Refused;
    return CloseRequest.startsWith(received) ? Request::Incomplete : Request::Refused;
}

bool CloseServer::listen()
{
    if (isListening())
        return true;
    const QString name = serverName(m_title);
    // Listening would quietly take the name over from a live listener, so ask first; a
    // socket left behind by a program that died answers nobody and is cleared.
    if (someoneListens(name))
        return false;
    QLocalServer::removeServer(name);
    auto *server = new QLocalServer(this);
    // Only this user's programs may close ours.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &CloseServer::onNewConnection);
    return true;
}

bool CloseServer::isListening() const
{
    return m_server && m_server->isListening();
}

void CloseServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Decided within the first few bytes, so a peer that never ends a line is not
            // kept and buffered.
            const Request request = readRequest(socket->peek(socket->bytesAvailable()));
            if (request == Request::Incomplete)
                return;
            if (request == Request::Refused) {
                socket->disconnectFromServer();
                return;
            }
            socket->readAll();
            // The closer keeps the connection open and sees it drop when this program has gone.
            socket->write(CloseAnswer);
            socket->flush();
            emit closeRequested();
        });
    }
}

namespace modMain {

CloseOutcome CloseProgramByTitle(const QString &title)
{
    QLocalSocket socket;
    socket.connectToServer(CloseServer::serverName(title));
    if (!socket.waitForConnected(1000)) {
        switch (socket.error()) {
        case QLocalSocket::ServerNotFoundError:
        case QLocalSocket::ConnectionRefusedError:
        case QLocalSocket::PeerClosedError:
            return CloseOutcome::NotRunning;
        default:
            return CloseOutcome::Failed;
        }
    }
    socket.write(CloseRequest);
    if (!socket.waitForBytesWritten(1000))
        return CloseOutcome::Failed;

    // The listener may live on this very thread, so window events run while we wait.
    Clock &clock = Clock::current();
    const qint64 start = clock.steadyMs();
    QByteArray answer;
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, PollMs);
        if (socket.state() == QLocalSocket::ConnectedState)
            socket.waitForReadyRead(0);
        answer += socket.readAll();
        if (socket.state() == QLocalSocket::UnconnectedState)
            return answer.startsWith(CloseAnswer) || answer.isEmpty() ? CloseOutcome::Closed : CloseOutcome::Failed;
        if (clock.steadyMs() - start >= CloseWaitMs)
            return answer.startsWith(CloseAnswer) ? CloseOutcome::StillRunning : CloseOutcome::Failed;
        clock.pause(PollMs);
    }
}

bool ProgramRunning(const QString &title)
{
    return someoneListens(CloseServer::serverName(title));
}

} // namespace modMain

// The downloads of the controller link: text files, single commands and byte streams.
#include "core/modcomm.h"

#include "core/modcomm_p.h"
#include "core/transport.h"
#include "core/waitloop.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace modComm::detail;

// What a download has handed to the socket and what the controller has taken of it: the file's
// share taken is its progress, and a queue that has not shrunk for kStalledSeconds ends the
// transfer.
class ControllerLink::SendQueue
{
public:
    SendQueue(ControllerLink &link, qint64 headBytes, qint64 fileBytes)
        : m_link(link)
        , m_head(headBytes)
        , m_file(fileBytes)
    { }

    void handed(qint64 bytes)
    {
        m_handed += bytes;
        look(false);
    }
    // Waits until the controller has taken everything, telling the wait window meanwhile that
    // the rest waits for the controller; false when the queue stalled first.
    bool drain()
    {
        for (;;) {
            m_link.m_socket->flush(0);
            look(true);
            if (unsent() <= 0)
                return true;
            // A controller that ended the connection takes nothing more.
            if (stalled() || m_link.m_socketLost)
                return false;
            WaitLoop::letEventsRun();
            WaitLoop::pause(100);
        }
    }
    bool stalled() const { return unsent() > 0 && m_wait.silentSeconds() >= kStalledSeconds; }
    qint64 unsent() const { return m_unsent; }

private:
    void look(bool waiting)
    {
        m_unsent = m_link.m_socket->unsentBytes();
        m_link.m_sockSendRemaining = m_unsent;
        const qint64 taken = m_handed - m_unsent;
        if (taken > m_taken || m_unsent == 0) {
            m_taken = std::max(taken, m_taken);
            m_wait.mark();
        }
        const qint64 fileTaken = std::clamp<qint64>(m_taken - m_head, 0, m_file);
        // The last step reads as waiting for the controller until it has taken the whole file.
        emit m_link.sendProgress(fileTaken, m_file, waiting && m_unsent > 0);
    }

    ControllerLink &m_link;
    qint64 m_head;
    qint64 m_file;
    qint64 m_handed = 0;
    qint64 m_taken = 0;
    qint64 m_unsent = 0;
    WaitLoop m_wait;
};

// --- Text downloads -----------------------------------------------------------------------------

bool ControllerLink::DownloadFile(const QString &command, const QString &localPath)
{
    return onChosenCarrier(
        QStringLiteral("DownloadFile-"),
        [&](const QString &address) { return downloadTcp(address, command, localPath); },
        [&] { return downloadSerial(command, localPath); });
}

bool ControllerLink::DownloadFileTcp(const QString &address, const QString &command, const QString &localPath)
{
    return exclusive(QStringLiteral("DownloadFileTcp-"), [&] { return downloadTcp(address, command, localPath); });
}

bool ControllerLink::downloadSerial(const QString &command, const QString &localPath)
{
    const QString prefix = QStringLiteral("DownloadFile-");
    // The file is read before anything is sent, so a missing file sends nothing.
    QByteArray bytes;
    if (refuseLineBreak(prefix, command) || !loadLocal(prefix, localPath, bytes))
        return false;
    if (!comCheck()) {
        if (m_abort)
            return false;
        fail(prefix, QStringLiteral("Communication check failed. Check Cable."));
        return false;
    }
    if (!openSerialOrFail(prefix))
        return false;
    const QScopedValueRollback<bool> deaf(m_discarding, true);
    QByteArray data = wire(command) + kCrLf;
    bool sent = sendSerial(data);
    qint64 total = data.size();
    const QList<QByteArray> lines = splitLines(bytes);
    qint64 fileSent = 0;
    for (qsizetype i = 0; sent && i < lines.size(); ++i) {
        data = lines.at(i) + kCrLf;
        sent = sendSerial(data);
        total += data.size();
        fileSent += data.size();
        emit sendProgress(std::min<qint64>(fileSent, bytes.size()), bytes.size());
        WaitLoop::pause(1);
    }
    if (sent) {
        data = modComm::endLineFor(localPath) + kCrLf;
        sent = sendSerial(data);
        total += data.size();
    }
    if (!sent) {
        fail(prefix, m_serial->errorString());
        return false;
    }
    // Closing the port drops what it has not passed on yet.
    if (!m_serial->flush(serialWriteMs(total))) {
        closeWait();
        showStuck(m_serial->bytesToWrite());
        m_serial->close();
        return false;
    }
    closeSerialAfterPause();
    return true;
}

bool ControllerLink::downloadTcp(const QString &address, const QString &command, const QString &localPath)
{
    const QString prefix = QStringLiteral("DownloadFileTcp-");
    QByteArray bytes;
    if (refuseLineBreak(prefix, command) || !loadLocal(prefix, localPath, bytes))
        return false;
    // An empty file still goes as the command line and the end line, so the controller
    // stores an empty file instead of waiting for one. The pause after closing lets the
    // controller store a long file before the next request.
    return sendOverTcp(prefix, address, wire(command) + kCrLf, bytes, modComm::endLineFor(localPath) + kCrLf,
        int(std::nearbyint(double(bytes.size()) * 1250.0 / 100000.0)));
}

// --- Single commands ------------------------------------------------------------------------

bool ControllerLink::DownloadString(const QString &command)
{
    return onChosenCarrier(
        QStringLiteral("Download-"), [&](const QString &address) { return stringTcp(address, command); },
        [&] { return stringSerial(command); });
}

bool ControllerLink::DownloadStringTcp(const QString &address, const QString &command)
{
    return exclusive(QStringLiteral("Download-"), [&] { return stringTcp(address, command); });
}

bool ControllerLink::stringSerial(const QString &command)
{
    const QString prefix = QStringLiteral("Download-");
    if (refuseLineBreak(prefix, command))
        return false;
    if (!openSerialOrFail(prefix))
        return false;
    const QScopedValueRollback<bool> deaf(m_discarding, true);
    if (!sendSerial(wire(command) + kCrLf)) {
        fail(prefix, m_serial->errorString());
        return false;
    }
    closeSerialAfterPause();
    return true;
}

bool ControllerLink::stringTcp(const QString &address, const QString &command)
{
    const QString prefix = QStringLiteral("Download-");
    if (refuseLineBreak(prefix, command))
        return false;
    return sendOverTcp(prefix, address, wire(command) + kCrLf, QByteArray(), QByteArray(), 0);
}

// --- What the TCP downloads share ----------------------------------------------------------------

bool ControllerLink::sendOverTcp(const QString &prefix, const QString &address, const QByteArray &head,
    const QByteArray &body, const QByteArray &tail, int settleMs)
{
    bool result = false;
    if (ConnectController(address, true)) {
        const QScopedValueRollback<bool> deaf(m_discarding, true);
        SendQueue queue(*this, head.size(), body.size());
        bool sent = sendSocket(head);
        queue.handed(head.size());
        for (qsizetype at = 0; sent && at < body.size(); at += kTcpBlock) {
            const QByteArray block = body.mid(at, kTcpBlock);
            sent = sendSocket(block);
            queue.handed(block.size());
            WaitLoop::letEventsRun();
            WaitLoop::pause(50);
            // A controller that takes nothing more is found here, not after the whole paced send.
            if (sent && queue.stalled())
                break;
        }
        if (sent && !queue.stalled() && !tail.isEmpty()) {
            sent = sendSocket(tail);
            queue.handed(tail.size());
        }
        if (!sent) {
            fail(prefix, m_socketLost ? connectionLostText() : m_socket->errorString());
            return false;
        }
        result = !queue.stalled() && queue.drain();
        if (!result && m_socketLost) {
            fail(prefix, connectionLostText());
            return false;
        }
        if (!result) {
            closeWait();
            showStuck(queue.unsent());
        }
        WaitLoop::letEventsRun();
        WaitLoop::pause(1000);
        WaitLoop::letEventsRun();
        // Every byte was written and drained. A controller that then closes its end has taken
        // the transfer; one that reset the connection (it closed without reading, or gave up)
        // has not.
        if (result && m_socket->peerEnding() == Transport::PeerEnding::Reset) {
            fail(prefix, connectionLostText());
            return false;
        }
        m_socket->close();
        // The pause lets the controller store a long file; after a failure there is none to store.
        if (result && settleMs > 0)
            WaitLoop::pause(settleMs);
    }
    closeWait();
    return result;
}

bool ControllerLink::openSerialOrFail(const QString &prefix)
{
    QString error;
    if (openSerialPort(&error))
        return true;
    fail(prefix, error);
    return false;
}

bool ControllerLink::refuseLineBreak(const QString &prefix, const QString &command)
{
    if (hasLineBreak(command)) {
        fail(prefix, lineBreakText());
        return true;
    }
    if (const Status held = Text8::check(command, QStringLiteral("The command")); !held) {
        fail(prefix, held.error() + QStringLiteral("; nothing was sent."));
        return true;
    }
    return false;
}

bool ControllerLink::loadLocal(const QString &prefix, const QString &localPath, QByteArray &bytes)
{
    QString error;
    if (readWhole(localPath, bytes, error))
        return true;
    fail(prefix, error);
    return false;
}

// --- Byte-stream download ----------------------------------------------------------------------

bool ControllerLink::DownloadBinaryFile(const QString &command, const QString &localPath)
{
    return onChosenCarrier(
        QStringLiteral("Download-"), [&](const QString &address) { return binaryTcp(address, command, localPath); },
        [&] { return binarySerial(command, localPath); });
}

bool ControllerLink::DownloadBinaryFileTcp(const QString &address, const QString &command, const QString &localPath)
{
    return exclusive(QStringLiteral("Download-"), [&] { return binaryTcp(address, command, localPath); });
}

// Reads the file and makes the header line; false, reported, for a file the controller cannot
// take (its byte sum must fit a signed 32-bit number).
bool ControllerLink::binaryLoad(
    const QString &prefix, const QString &command, const QString &localPath, QByteArray &bytes, QByteArray &header)
{
    if (refuseLineBreak(prefix, command) || !loadLocal(prefix, localPath, bytes))
        return false;
    const qint64 sum = modComm::byteSum(bytes);
    if (bytes.size() > std::numeric_limits<qint32>::max() || sum > std::numeric_limits<qint32>::max()) {
        fail(prefix, QStringLiteral("File too large for the controller (byte sum above 2147483647)"));
        return false;
    }
    header = wire(command) + ',' + QByteArray::number(qint64(bytes.size())) + ',' + QByteArray::number(sum) + kCrLf;
    return true;
}

bool ControllerLink::binarySerial(const QString &command, const QString &localPath)
{
    const QString prefix = QStringLiteral("Download-");
    QByteArray bytes;
    QByteArray header;
    if (!binaryLoad(prefix, command, localPath, bytes, header))
        return false;
    if (!openSerialOrFail(prefix))
        return false;
    const QScopedValueRollback<bool> deaf(m_discarding, true);
    bool sent = sendSerial(header);
    for (qsizetype at = 0; sent && at < bytes.size(); at += kSerialBlock) {
        sent = sendSerial(bytes.mid(at, kSerialBlock));
        emit sendProgress(std::min<qint64>(at + kSerialBlock, bytes.size()), bytes.size());
        WaitLoop::pause(100);
    }
    if (!sent) {
        fail(prefix, m_serial->errorString());
        return false;
    }
    // The line carries 3840 bytes a second: the drain wait is sized to what was sent.
    const int limitSeconds = int((header.size() + bytes.size()) / kSerialBytesPerSecond) + 2;
    WaitLoop wait;
    while (!m_serial->flush(0) && wait.silentSeconds() < limitSeconds)
        WaitLoop::pause(100);
    const qint64 stuck = m_serial->bytesToWrite();
    m_serial->close();
    if (stuck > 0) {
        closeWait();
        showStuck(stuck);
        return false;
    }
    return true;
}

bool ControllerLink::binaryTcp(const QString &address, const QString &command, const QString &localPath)
{
    const QString prefix = QStringLiteral("Download-");
    QByteArray bytes;
    QByteArray header;
    if (!binaryLoad(prefix, command, localPath, bytes, header))
        return false;
    return sendOverTcp(prefix, address, header, bytes, QByteArray(), 1000);
}

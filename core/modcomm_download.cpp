// The downloads of the controller link: text files, single commands and byte streams.
#include "core/modcomm.h"

#include "core/modcomm_p.h"
#include "core/transport.h"
#include "core/waitloop.h"

#include <cmath>
#include <limits>

using namespace modComm::detail;

// --- Text downloads -----------------------------------------------------------------------------

bool ControllerLink::DownloadFile(const QString &command, const QString &localPath)
{
    Exchange exchange(this, QStringLiteral("DownloadFile-"));
    if (!exchange)
        return false;
    const Choice choice = transportChoice();
    if (choice.network)
        return downloadTcp(choice.address, command, localPath);
    return downloadSerial(command, localPath);
}

bool ControllerLink::DownloadFileTcp(const QString &address, const QString &command, const QString &localPath)
{
    Exchange exchange(this, QStringLiteral("DownloadFileTcp-"));
    if (!exchange)
        return false;
    return downloadTcp(address, command, localPath);
}

bool ControllerLink::downloadSerial(const QString &command, const QString &localPath)
{
    const QString prefix = QStringLiteral("DownloadFile-");
    if (hasLineBreak(command)) {
        fail(prefix, lineBreakText());
        return false;
    }
    // The file is read before anything is sent, so a missing file sends nothing.
    QByteArray bytes;
    QString error;
    if (!readWhole(localPath, bytes, error)) {
        fail(prefix, error);
        return false;
    }
    if (!comCheck()) {
        if (m_abort)
            return false;
        fail(prefix, QStringLiteral("Communication check failed. Check Cable."));
        return false;
    }
    if (!openSerialPort(&error)) {
        fail(prefix, error);
        return false;
    }
    QByteArray data = wire(command) + kCrLf;
    bool sent = sendSerial(data);
    qint64 total = data.size();
    const QList<QByteArray> lines = splitLines(bytes);
    for (qsizetype i = 0; sent && i < lines.size(); ++i) {
        data = lines.at(i) + kCrLf;
        sent = sendSerial(data);
        total += data.size();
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
    if (hasLineBreak(command)) {
        fail(prefix, lineBreakText());
        return false;
    }
    QByteArray bytes;
    QString error;
    if (!readWhole(localPath, bytes, error)) {
        fail(prefix, error);
        return false;
    }
    bool result = false;
    if (ConnectController(address, true)) {
        // An empty file still goes as the command line and the end line, so the controller
        // stores an empty file instead of waiting for one.
        bool sent = sendSocket(wire(command) + kCrLf);
        for (qsizetype at = 0; sent && at < bytes.size(); at += kTcpBlock) {
            sent = sendSocket(bytes.mid(at, kTcpBlock));
            WaitLoop::letEventsRun();
            WaitLoop::pause(50);
        }
        if (sent)
            sent = sendSocket(modComm::endLineFor(localPath) + kCrLf);
        if (!sent) {
            fail(prefix, m_socket->errorString());
            return false;
        }
        result = drainSocket();
        WaitLoop::letEventsRun();
        WaitLoop::pause(1000);
        m_socket->close();
        // Lets the controller store a long file before the next request.
        WaitLoop::pause(int(std::nearbyint(double(bytes.size()) * 1250.0 / 100000.0)));
    }
    closeWait();
    return result;
}

// --- Single commands ------------------------------------------------------------------------

bool ControllerLink::DownloadString(const QString &command)
{
    Exchange exchange(this, QStringLiteral("Download-"));
    if (!exchange)
        return false;
    const Choice choice = transportChoice();
    if (choice.network)
        return stringTcp(choice.address, command);
    return stringSerial(command);
}

bool ControllerLink::DownloadStringTcp(const QString &address, const QString &command)
{
    Exchange exchange(this, QStringLiteral("Download-"));
    if (!exchange)
        return false;
    return stringTcp(address, command);
}

bool ControllerLink::stringSerial(const QString &command)
{
    const QString prefix = QStringLiteral("Download-");
    if (hasLineBreak(command)) {
        fail(prefix, lineBreakText());
        return false;
    }
    QString error;
    if (!openSerialPort(&error)) {
        fail(prefix, error);
        return false;
    }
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
    if (hasLineBreak(command)) {
        fail(prefix, lineBreakText());
        return false;
    }
    bool result = false;
    if (ConnectController(address, true)) {
        if (!sendSocket(wire(command) + kCrLf)) {
            fail(prefix, m_socket->errorString());
            return false;
        }
        result = drainSocket();
        WaitLoop::letEventsRun();
        WaitLoop::pause(1000);
        m_socket->close();
    }
    closeWait();
    return result;
}

// --- Byte-stream download ----------------------------------------------------------------------

bool ControllerLink::DownloadBinaryFile(const QString &command, const QString &localPath)
{
    Exchange exchange(this, QStringLiteral("Download-"));
    if (!exchange)
        return false;
    const Choice choice = transportChoice();
    if (choice.network)
        return binaryTcp(choice.address, command, localPath);
    return binarySerial(command, localPath);
}

bool ControllerLink::DownloadBinaryFileTcp(const QString &address, const QString &command, const QString &localPath)
{
    Exchange exchange(this, QStringLiteral("Download-"));
    if (!exchange)
        return false;
    return binaryTcp(address, command, localPath);
}

namespace {

// The header line, or an error for a file whose sum the controller cannot hold.
bool binaryHeader(const QString &command, const QByteArray &bytes, QByteArray &header, QString &error)
{
    const qint64 sum = modComm::byteSum(bytes);
    if (bytes.size() > std::numeric_limits<qint32>::max() || sum > std::numeric_limits<qint32>::max()) {
        error = QStringLiteral("File too large for the controller (byte sum above 2147483647)");
        return false;
    }
    header = wire(command) + ',' + QByteArray::number(qint64(bytes.size())) + ',' + QByteArray::number(sum) + kCrLf;
    return true;
}

} // namespace

bool ControllerLink::binarySerial(const QString &command, const QString &localPath)
{
    const QString prefix = QStringLiteral("Download-");
    if (hasLineBreak(command)) {
        fail(prefix, lineBreakText());
        return false;
    }
    QByteArray bytes;
    QByteArray header;
    QString error;
    if (!readWhole(localPath, bytes, error) || !binaryHeader(command, bytes, header, error)) {
        fail(prefix, error);
        return false;
    }
    if (!openSerialPort(&error)) {
        fail(prefix, error);
        return false;
    }
    bool sent = sendSerial(header);
    for (qsizetype at = 0; sent && at < bytes.size(); at += kSerialBlock) {
        sent = sendSerial(bytes.mid(at, kSerialBlock));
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
    if (hasLineBreak(command)) {
        fail(prefix, lineBreakText());
        return false;
    }
    QByteArray bytes;
    QByteArray header;
    QString error;
    if (!readWhole(localPath, bytes, error) || !binaryHeader(command, bytes, header, error)) {
        fail(prefix, error);
        return false;
    }
    bool result = false;
    if (ConnectController(address, true)) {
        bool sent = sendSocket(header);
        for (qsizetype at = 0; sent && at < bytes.size(); at += kTcpBlock) {
            sent = sendSocket(bytes.mid(at, kTcpBlock));
            WaitLoop::letEventsRun();
            WaitLoop::pause(50);
        }
        if (!sent) {
            fail(prefix, m_socket->errorString());
            return false;
        }
        result = drainSocket();
        WaitLoop::letEventsRun();
        WaitLoop::pause(1000);
        m_socket->close();
        WaitLoop::pause(1000);
    }
    closeWait();
    return result;
}

/*
 * Carries bytes over a serial port or a TCP socket behind one interface, by turning the signals of
 * the Qt object each transport owns into its own. Arriving bytes go out through dataReceived,
 * while send() queues them in the Qt object, from where the event loop or flush() hands them to
 * the system. The TCP side also keeps a duplicate descriptor from the moment it connects, through
 * which unsentBytes() and peerEnding() can question the connection after the socket has ended.
 * open() and close() both drop that duplicate.
 */
#include "core/transport.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QTcpSocket>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What the operating system still holds of what was written to fd: on a terminal the bytes not
// yet on the line, on a TCP connection those the peer has not acknowledged.
qint64 heldByTheSystem(qintptr fd)
{
    int held = 0;
    // A failed query counts as nothing held, so the callers' sums then show only what Qt has
    // queued.
    if (fd < 0 || ::ioctl(int(fd), TIOCOUTQ, &held) != 0)
        return 0;
    return qMax(0, held);
}

} // namespace

SerialTransport::SerialTransport(QObject *parent)
    : Transport(parent)
    , m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = m_port->readAll();
        if (!bytes.isEmpty())
            emit dataReceived(bytes);
    });
    connect(m_port, &QSerialPort::bytesWritten, this, [this] { emit sendProgress(m_port->bytesToWrite()); });
    // A wait in flush() that runs out of time raises TimeoutError, which flush() already reports
    // by its result.
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError)
            emit errorOccurred(m_port->errorString());
    });
}

SerialTransport::~SerialTransport() = default;

bool SerialTransport::open()
{
    m_error.clear();
    // QSerialPort refuses to open twice, and a device set since the last open() takes effect only
    // on a fresh one.
    if (m_port->isOpen())
        m_port->close();
    m_port->setPortName(m_device);
    m_port->setBaudRate(QSerialPort::Baud38400);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = m_port->errorString() + QStringLiteral(" (") + m_device + QLatin1Char(')');
        return false;
    }
    // Bytes that reached the line while the port was closed belong to no exchange.
    m_port->clear(QSerialPort::Input);
    return true;
}

bool SerialTransport::isOpen() const
{
    return m_port->isOpen();
}

bool SerialTransport::send(const QByteArray &bytes)
{
    if (!m_port->isOpen()) {
        m_error = QStringLiteral("Port is not open");
        return false;
    }
    if (m_port->write(bytes) != bytes.size()) {
        m_error = m_port->errorString();
        return false;
    }
    return true;
}

qint64 SerialTransport::bytesToWrite() const
{
    return m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

bool SerialTransport::flush(int msecs)
{
    if (!m_port->isOpen())
        return true;
    m_port->flush();
    const QDeadlineTimer deadline(msecs);
    // Each wait may end after only part of the data has gone, hence the loop. With flush(50), a
    // first wait of 20 ms leaves the next at most 30; with flush(0) the loop is not entered.
    while (m_port->bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return m_port->bytesToWrite() == 0;
}

qint64 SerialTransport::unsentBytes() const
{
    // Adds two queues: 100 bytes still in Qt and 40 in the driver give 140.
    return m_port->isOpen() ? m_port->bytesToWrite() + heldByTheSystem(m_port->handle()) : 0;
}

void SerialTransport::close()
{
    if (m_port->isOpen())
        m_port->close();
}

QString SerialTransport::errorString() const
{
    // A message set here wins over the port's own until the next open() clears it.
    return m_error.isEmpty() ? m_port->errorString() : m_error;
}

TcpTransport::TcpTransport(QObject *parent)
    : Transport(parent)
    , m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = m_socket->readAll();
        if (!bytes.isEmpty())
            emit dataReceived(bytes);
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] { emit sendProgress(m_socket->bytesToWrite()); });
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        releaseHold();
        // Close-on-exec keeps a started program from inheriting the duplicate, which would hold
        // the connection open beyond releaseHold().
        m_hold = ::fcntl(int(m_socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        // abort() emits disconnected before it returns, so this flag keeps open() and close() from
        // reporting a lost connection.
        if (m_closing)
            return;
        // Set before the signals below, so that a slot calling peerEnding() already finds it.
        m_lost = true;
        // What arrived before the end belongs to the exchange; a reset has closed the socket
        // and dropped it already.
        if (m_socket->isOpen()) {
            const QByteArray bytes = m_socket->readAll();
            if (!bytes.isEmpty())
                emit dataReceived(bytes);
        }
        emit connectionLost();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // A peer that closes is the normal end of a connection, not an error.
        if (e != QAbstractSocket::RemoteHostClosedError)
            emit errorOccurred(m_socket->errorString());
    });
}

TcpTransport::~TcpTransport()
{
    releaseHold();
}

bool TcpTransport::open()
{
    m_error.clear();
    m_closing = true;
    m_socket->abort();
    m_closing = false;
    releaseHold();
    m_lost = false;
    // Tested after the old connection is dropped, so a refusal here leaves nothing connected.
    if (m_host.trimmed().isEmpty()) {
        m_error = QStringLiteral("No controller address is set");
        return false;
    }
    // Returns before the connection stands; a later failure arrives through errorOccurred.
    m_socket->connectToHost(m_host, m_port);
    return true;
}

bool TcpTransport::isOpen() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool TcpTransport::send(const QByteArray &bytes)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        m_error = QStringLiteral("Socket is not connected");
        return false;
    }
    if (m_socket->write(bytes) != bytes.size()) {
        m_error = m_socket->errorString();
        return false;
    }
    // Reports the grown queue at once, without waiting for the first bytes to leave.
    emit sendProgress(m_socket->bytesToWrite());
    return true;
}

qint64 TcpTransport::bytesToWrite() const
{
    return m_socket->bytesToWrite();
}

bool TcpTransport::flush(int msecs)
{
    // Without a connection nothing more can go out, so only an empty queue counts as success.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return m_socket->bytesToWrite() == 0;
    m_socket->flush();
    const QDeadlineTimer deadline(msecs);
    while (m_socket->bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_socket->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return m_socket->bytesToWrite() == 0;
}

qint64 TcpTransport::unsentBytes() const
{
    // The held descriptor still answers after the peer ended the connection.
    return m_socket->bytesToWrite() + heldByTheSystem(m_hold >= 0 ? m_hold : m_socket->socketDescriptor());
}

void TcpTransport::close()
{
    // abort() discards what Qt has queued, so as much as the system takes now is passed on first,
    // without waiting.
    if (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() > 0)
        m_socket->flush();
    m_closing = true;
    m_socket->abort();
    m_closing = false;
    // The system keeps the connection while a descriptor refers to it, so aborting the socket
    // alone does not end it.
    releaseHold();
    m_lost = false;
}

void TcpTransport::releaseHold()
{
    if (m_hold >= 0)
        ::close(m_hold);
    // Marks the descriptor as gone: a second close could hit an unrelated file that has since been
    // given the same number.
    m_hold = -1;
}

Transport::PeerEnding TcpTransport::peerEnding() const
{
    // Without the duplicate the manner of the ending cannot be read, so a lost connection counts
    // as reset.
    if (m_hold < 0)
        return m_lost ? PeerEnding::Reset : PeerEnding::Open;
    tcp_info info {};
    socklen_t size = sizeof info;
    if (::getsockopt(m_hold, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return m_lost ? PeerEnding::Reset : PeerEnding::Open;
    switch (info.tcpi_state) {
    case TCP_ESTABLISHED:
        return PeerEnding::Open;
    // The peer has closed its end and this one has not yet, which the duplicate makes last until
    // releaseHold().
    case TCP_CLOSE_WAIT:
        return PeerEnding::Closed;
    default:
        // Only a reset ends the connection while this end still holds it open.
        return PeerEnding::Reset;
    }
}

QString TcpTransport::errorString() const
{
    return m_error.isEmpty() ? m_socket->errorString() : m_error;
}

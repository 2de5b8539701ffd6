#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;
class QTcpSocket;

// One way of carrying bytes to and from the controller: the serial line or a TCP
// connection. The controller link owns one of each; windows that hold the link open
// (remote display, remote diagnostics, jog and teach) use the same objects.
class Transport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Where the next open() goes: the serial device (port unused) or the host and port.
    virtual void setTarget(const QString &target, quint16 port) = 0;
    // Serial: opens the port at once. Network: starts connecting; isOpen() turns true once
    // the connection stands. False, with errorString() set, when the request fails at once.
    virtual bool open() = 0;
    // Serial: the port is open. Network: the socket is connected.
    virtual bool isOpen() const = 0;
    // Queues bytes for sending; false when they cannot be queued.
    virtual bool send(const QByteArray &bytes) = 0;
    // Bytes handed to send() and not yet passed on to the operating system.
    virtual qint64 bytesToWrite() const = 0;
    // Passes queued bytes on to the operating system without the event loop, waiting at
    // most msecs of real time for room (0: only what fits now); true when none is left.
    // Needed wherever the window thread does not return to the event loop.
    virtual bool flush(int msecs) = 0;
    // Bytes handed to send() that the other end has not taken yet: those still queued here and
    // those the operating system holds (on a connection, what the peer has not acknowledged).
    virtual qint64 unsentBytes() const { return bytesToWrite(); }
    virtual void close() = 0;
    virtual QString errorString() const = 0;

    // How the peer has ended the connection so far: not at all, in order (it closed its end,
    // having taken what it read), or by a reset (it closed with bytes unread, or gave up). A
    // reset is told apart from an orderly close only here: both end the socket alike.
    enum class PeerEnding { Open, Closed, Reset };
    virtual PeerEnding peerEnding() const { return PeerEnding::Open; }

signals:
    // Everything that arrived, in arrival order.
    void dataReceived(const QByteArray &bytes);
    // An error of the line or the socket (a peer that closes the connection is not one).
    void errorOccurred(const QString &description);
    // The bytes still queued after part of the data went out.
    void sendProgress(qint64 bytesRemaining);
    // The peer ended an open connection (closed or reset it); not emitted for close().
    void connectionLost();
};

// The serial line at 38400 baud, no parity, 8 data bits, 1 stop bit.
class SerialTransport : public Transport
{
    Q_OBJECT
public:
    explicit SerialTransport(QObject *parent = nullptr);
    ~SerialTransport() override;

    // The device to open, such as /dev/ttyS0; takes effect at the next open().
    void setDevice(const QString &device) { m_device = device; }
    QString device() const { return m_device; }
    void setTarget(const QString &target, quint16) override { setDevice(target); }

    bool open() override;
    bool isOpen() const override;
    bool send(const QByteArray &bytes) override;
    qint64 bytesToWrite() const override;
    bool flush(int msecs) override;
    qint64 unsentBytes() const override;
    void close() override;
    QString errorString() const override;

private:
    QSerialPort *m_port;
    QString m_device;
    QString m_error;
};

// A TCP connection to the controller.
class TcpTransport : public Transport
{
    Q_OBJECT
public:
    explicit TcpTransport(QObject *parent = nullptr);
    ~TcpTransport() override;

    // The address and port to connect to; takes effect at the next open().
    void setPeer(const QString &host, quint16 port)
    {
        m_host = host;
        m_port = port;
    }
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    void setTarget(const QString &target, quint16 port) override { setPeer(target, port); }

    bool open() override;
    bool isOpen() const override;
    bool send(const QByteArray &bytes) override;
    qint64 bytesToWrite() const override;
    bool flush(int msecs) override;
    qint64 unsentBytes() const override;
    void close() override;
    QString errorString() const override;
    PeerEnding peerEnding() const override;

private:
    void releaseHold();

    QTcpSocket *m_socket;
    // A second descriptor of the connected socket: it keeps the connection's state readable
    // after the socket has ended on a reset or a close of the peer, until close().
    int m_hold = -1;
    bool m_lost = false;
    bool m_closing = false;
    QString m_host;
    quint16 m_port = 2000;
    QString m_error;
};

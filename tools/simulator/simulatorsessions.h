#pragma once

// The two carriers a peer reaches the simulator by: a TCP connection and the pseudo-terminal of
// the serial line. Each passes what arrives to the simulator and writes its replies, honouring
// the read and reply faults that belong to the carrier. Included by the simulator alone.
#include "simulator/controllersimulator.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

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

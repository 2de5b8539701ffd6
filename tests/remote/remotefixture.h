#pragma once

// The remote windows against the simulated controller on loopback TCP, with the simulator's
// remote streams and a socket that records what the windows write and when, on the
// program's clock.

#include "core/clock.h"
#include "core/transport.h"
#include "simulator/remotestreams.h"
#include "support/simulatedcontroller.h"

#include <memory>

// Passes everything to a real transport and notes each write and close with the clock's time.
class RecordingSocket : public Transport
{
public:
    RecordingSocket() : m_inner(std::make_unique<TcpTransport>())
    {
        connect(m_inner.get(), &Transport::dataReceived, this, &Transport::dataReceived);
        connect(m_inner.get(), &Transport::errorOccurred, this, &Transport::errorOccurred);
        connect(m_inner.get(), &Transport::sendProgress, this, &Transport::sendProgress);
    }

    void setTarget(const QString &target, quint16 port) override
    {
        host = target;
        m_inner->setTarget(target, port);
    }
    bool open() override
    {
        ++opens;
        return m_inner->open();
    }
    bool isOpen() const override { return m_inner->isOpen(); }
    bool send(const QByteArray &bytes) override
    {
        writes << bytes;
        writeTimes << Clock::current().steadyMs();
        return m_inner->send(bytes);
    }
    qint64 bytesToWrite() const override { return m_inner->bytesToWrite(); }
    bool flush(int msecs) override { return m_inner->flush(msecs); }
    void close() override
    {
        if (m_inner->isOpen())
            closeTimes << Clock::current().steadyMs();
        m_inner->close();
    }
    QString errorString() const override { return m_inner->errorString(); }

    // Index of the first write equal to bytes; -1 when none.
    int indexOf(const QByteArray &bytes) const { return int(writes.indexOf(bytes)); }

    QList<QByteArray> writes;
    QList<qint64> writeTimes;
    QList<qint64> closeTimes;
    QString host;
    int opens = 0;

private:
    std::unique_ptr<TcpTransport> m_inner;
};

class RemoteTest : public SimulatedController
{
protected:
    RemoteTest() : streams(sim)
    {
        // Fake seconds, with a fiftieth of each pause passing for real so the simulator's
        // bytes get through between the windows' short ticks.
        clock.paceEveryPause = true;
        auto socket = std::make_unique<RecordingSocket>();
        rec = socket.get();
        link.setTransports(nullptr, std::move(socket));
        ControllerLink::install(&link);
    }
    ~RemoteTest() override { ControllerLink::install(nullptr); }

    // The settings point at the simulator over the network.
    void useNetwork(const QString &address = QStringLiteral("127.0.0.1")) { useTcp(address, true); }

    RemoteStreams streams;
    RecordingSocket *rec = nullptr;
};

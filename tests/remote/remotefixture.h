#pragma once

// The remote windows against the controller simulator in this process on loopback TCP: a
// fresh installation folder, scripted prompts, a fake clock, and a socket that records what
// the windows write and when, on the program's clock.

#include "core/clock.h"
#include "core/modcomm.h"
#include "core/settings.h"
#include "core/transport.h"
#include "simulator/controllersimulator.h"
#include "simulator/remotestreams.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"
#include "support/settle.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Fake seconds, with a fiftieth of each pause passing for real so the simulator's bytes get
// through: ten seconds of silence take a fifth of a real second.
class RemoteClock : public FakeClock
{
public:
    void pause(int ms) override
    {
        FakeClock::pause(ms);
        QThread::usleep(static_cast<unsigned long>(qBound(1, ms, 1000) * 20));
    }
};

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

class RemoteTest : public ::testing::Test
{
protected:
    RemoteTest() : sim(store.path()), streams(sim)
    {
        auto socket = std::make_unique<RecordingSocket>();
        rec = socket.get();
        link.setTransports(nullptr, std::move(socket));
        ControllerLink::install(&link);
    }
    ~RemoteTest() override
    {
        ControllerLink::install(nullptr);
        qunsetenv("TORVANE_CONTROLLER_PORT");
    }

    // The settings point at the simulator over the network.
    void useNetwork(const QString &address = QStringLiteral("127.0.0.1"))
    {
        ASSERT_TRUE(sim.listen(0, true));
        qputenv("TORVANE_CONTROLLER_PORT", QByteArray::number(sim.port()));
        setting(QStringLiteral("ComPort"), QStringLiteral("5"));
        setting(QStringLiteral("IP"), address);
    }
    // The settings point at a port where nothing listens.
    void useDeadPort()
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        qputenv("TORVANE_CONTROLLER_PORT", QByteArray::number(port));
        setting(QStringLiteral("ComPort"), QStringLiteral("5"));
        setting(QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
    }
    static void setting(const QString &key, const QString &value)
    {
        modMain::WriteSetting(QStringLiteral("Settings"), key, value);
    }

    static bool settle(const std::function<bool()> &done, int realMs = 30000) { return ::settle(done, realMs); }
    // Lets events run for a while of real time.
    static void idle(int realMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < realMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
    }
    int commands(const QString &line) const { return int(sim.history().count(line)); }

    TempHome home;
    ScriptedPrompts prompts;
    RemoteClock clock;
    QTemporaryDir store;
    ControllerSimulator sim;
    RemoteStreams streams;
    ControllerLink link;
    RecordingSocket *rec = nullptr;
};

#pragma once

// Shared set-up of the controller link tests: a fresh installation folder, scripted prompts,
// a fake clock, and the controller simulator running in this process on loopback TCP or on
// a pseudo-terminal (the serial line).

#include "core/modcomm.h"
#include "core/settings.h"
#include "core/transport.h"
#include "core/waitwindow.h"
#include "simulator/controllersimulator.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A fake clock whose pauses also let a fiftieth of their length pass for real, so that a
// peer in another process or behind a pseudo-terminal gets its bytes through while ten
// seconds of silence still take a fifth of a real second.
class LinkClock : public FakeClock
{
public:
    void pause(int ms) override
    {
        FakeClock::pause(ms);
        m_owed += qMax(1, ms);
        if (m_owed >= 50) {
            QThread::usleep(static_cast<unsigned long>(m_owed * 20));
            m_owed = 0;
        }
    }

private:
    int m_owed = 0;
};

// Passes everything on to a real transport and notes what the link did with it.
class RecordingTransport : public Transport
{
public:
    explicit RecordingTransport(std::unique_ptr<Transport> inner) : m_inner(std::move(inner))
    {
        connect(m_inner.get(), &Transport::dataReceived, this, [this](const QByteArray &bytes) {
            received << bytes;
            emit dataReceived(bytes);
        });
        connect(m_inner.get(), &Transport::errorOccurred, this, &Transport::errorOccurred);
        connect(m_inner.get(), &Transport::sendProgress, this, &Transport::sendProgress);
    }

    void setTarget(const QString &target, quint16 port) override { m_inner->setTarget(target, port); }
    bool open() override
    {
        events << QStringLiteral("open");
        return m_inner->open();
    }
    bool isOpen() const override { return m_inner->isOpen(); }
    bool send(const QByteArray &bytes) override
    {
        sends << bytes;
        events << QStringLiteral("send");
        return m_inner->send(bytes);
    }
    qint64 bytesToWrite() const override { return stuck >= 0 ? stuck : m_inner->bytesToWrite(); }
    bool flush(int msecs) override
    {
        const bool done = m_inner->flush(msecs);
        return stuck >= 0 ? false : done;
    }
    void close() override
    {
        if (m_inner->isOpen())
            events << QStringLiteral("close");
        m_inner->close();
    }
    QString errorString() const override { return m_inner->errorString(); }

    QList<QByteArray> sends;
    QList<QByteArray> received; // as it arrived, piece by piece
    QStringList events;
    // When 0 or more: the count of bytes that never leave.
    qint64 stuck = -1;

private:
    std::unique_ptr<Transport> m_inner;
};

class CountingWaitWindow : public WaitWindow
{
public:
    void closeWait() override { ++closed; }
    int closed = 0;
};

class LinkTest : public ::testing::Test
{
protected:
    LinkTest() : sim(store.path())
    {
        link.setWaitWindow(&wait);
    }
    ~LinkTest() override { qunsetenv("TORVANE_CONTROLLER_PORT"); }

    enum class Carrier { Tcp, Serial };

    // Points the settings at the simulator over the carrier.
    void use(Carrier carrier)
    {
        if (carrier == Carrier::Tcp) {
            ASSERT_TRUE(sim.listen(0));
            qputenv("TORVANE_CONTROLLER_PORT", QByteArray::number(sim.port()));
            modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("ComPort"), QStringLiteral("5"));
            modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
        } else {
            const QString path = sim.openPty();
            ASSERT_FALSE(path.isEmpty());
            modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("ComPort"), QStringLiteral("1"));
            modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("ComDevice1"), path);
        }
    }

    // Puts recording transports between the link and the real ones.
    void record()
    {
        auto serial = std::make_unique<RecordingTransport>(std::make_unique<SerialTransport>());
        auto socket = std::make_unique<RecordingTransport>(std::make_unique<TcpTransport>());
        serialRec = serial.get();
        socketRec = socket.get();
        link.setTransports(std::move(serial), std::move(socket));
    }

    // Lets events run until the condition holds; a guard of real time against a hang, not
    // a time-out of the code under test.
    bool settle(const std::function<bool()> &done, int realMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > realMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        return true;
    }
    // Until the simulator has handled n commands in all.
    bool settleCommands(int n)
    {
        return settle([&] { return handled >= n; });
    }

    QString local(const QString &name) const { return home.file(name); }

    TempHome home;
    ScriptedPrompts prompts;
    LinkClock clock;
    QTemporaryDir store;
    ControllerSimulator sim;
    ControllerLink link;
    CountingWaitWindow wait;
    RecordingTransport *serialRec = nullptr;
    RecordingTransport *socketRec = nullptr;
    int handled = 0;

    void SetUp() override
    {
        QObject::connect(&sim, &ControllerSimulator::commandHandled, &sim, [this] { ++handled; });
    }
};

inline const char *carrierName(bool tcp)
{
    return tcp ? "tcp" : "serial";
}

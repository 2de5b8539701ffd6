#pragma once

// The controller simulator in this process, on loopback TCP or on a pseudo-terminal (the
// serial line), with what every test of an exchange needs around it: a fresh installation
// folder, scripted prompts, a fake clock whose pauses let a little real time pass, and the
// link under test. Every test that talks to the simulator derives from it.

#include "core/modcomm.h"
#include "core/settings.h"
#include "core/transport.h"
#include "core/waitwindow.h"
#include "simulator/controllersimulator.h"
#include "support/linkclock.h"
#include "support/scriptedprompts.h"
#include "support/settle.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

// A wait window that counts how often the link closed it.
class CountingWaitWindow : public WaitWindow
{
public:
    void closeWait() override { ++closed; }
    int closed = 0;
};

class SimulatedController : public ::testing::Test
{
protected:
    SimulatedController()
        : sim(store.path())
    {
        QObject::connect(&sim, &ControllerSimulator::commandHandled, &sim, [this](const QString &line) {
            ++handled;
            if (line == QLatin1String(kSentinel))
                ++sentinels;
        });
        // Answers nothing: it only marks a place in what the simulator received.
        sim.registerCommand("SENTINEL", [](ControllerSimulator::Session &, const QByteArray &) {});
    }
    ~SimulatedController() override { qunsetenv("TORVANE_CONTROLLER_PORT"); }

    enum class Carrier { Tcp, Serial };

    // Points the settings at the simulator over the carrier.
    void use(Carrier carrier)
    {
        if (carrier == Carrier::Tcp)
            useTcp();
        else
            useSerial();
    }
    // The network, at address; everyAddress has the simulator listen on every address of this
    // machine (127.0.0.2 as well), for tests that move between machines.
    void useTcp(const QString &address = QStringLiteral("127.0.0.1"), bool everyAddress = false)
    {
        ASSERT_TRUE(sim.listen(0, everyAddress || address != QLatin1String("127.0.0.1")));
        qputenv("TORVANE_CONTROLLER_PORT", QByteArray::number(sim.port()));
        setting(QStringLiteral("ComPort"), QStringLiteral("5"));
        setting(QStringLiteral("IP"), address);
    }
    // The serial line: a pseudo-terminal of the simulator as COM1.
    void useSerial()
    {
        const QString path = sim.openPty();
        ASSERT_FALSE(path.isEmpty());
        setting(QStringLiteral("ComPort"), QStringLiteral("1"));
        setting(QStringLiteral("ComDevice1"), path);
    }
    // The network, at a port where nothing listens.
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
    // Until the simulator has handled n commands in all.
    bool settleCommands(int n)
    {
        return settle([&] { return handled >= n; });
    }
    // Lets events run for a while of real time; for pacing only, never to show that
    // something did not happen (that is what sentinel() is for).
    static void idle(int realMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < realMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
    }

    // Ends a check that something was not sent: sends a sentinel line, over the link when it
    // is open and else over a connection of its own, and lets events run until the simulator
    // has handled it. What was sent before it on the link has been handled by then.
    bool sentinel()
    {
        const int before = sentinels;
        QTcpSocket own;
        const QByteArray line = QByteArray(kSentinel) + "\r\n";
        if (link.serialPort().isOpen() || link.socket().isOpen()) {
            link.send(line);
        } else {
            own.connectToHost(QHostAddress::LocalHost, sim.port());
            if (!settle([&] { return own.state() == QAbstractSocket::ConnectedState; }))
                return false;
            own.write(line);
        }
        return settle([&] { return sentinels > before; });
    }

    int commands(const QString &line) const { return int(sim.history().count(line)); }

    static constexpr const char *kSentinel = "ZX9100SENTINEL";

    TempHome home;
    ScriptedPrompts prompts;
    LinkClock clock;
    QTemporaryDir store;
    ControllerSimulator sim;
    ControllerLink link;
    int handled = 0;
    int sentinels = 0;
};

// The name of a carrier in a parameterised test's name.
inline const char *carrierName(bool tcp)
{
    return tcp ? "tcp" : "serial";
}

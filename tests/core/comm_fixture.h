#pragma once

// Shared set-up of the controller link tests: a fresh installation folder, scripted prompts,
// a fake clock, and the controller simulator running in this process on loopback TCP or on
// a pseudo-terminal (the serial line).

#include "core/modcomm.h"
#include "core/settings.h"
#include "core/transport.h"
#include "core/waitwindow.h"
#include "simulator/controllersimulator.h"
#include "support/linkclock.h"
#include "support/settle.h"
#include "support/recordingtransport.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class CountingWaitWindow : public WaitWindow
{
public:
    void closeWait() override { ++closed; }
    int closed = 0;
};

class LinkTest : public ::testing::Test
{
protected:
    LinkTest()
        : sim(store.path())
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

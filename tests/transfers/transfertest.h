#pragma once

// Shared set-up of the transfer tests: the simulated controller on loopback TCP and screens
// without windows.

#include "core/installfolder.h"
#include "core/transfers.h"
#include "support/fakescreens.h"
#include "support/qtprinters.h"
#include "support/simulatedcontroller.h"

#include <QDir>
#include <QQueue>

#include <algorithm>
#include <functional>
#include <ostream>

class TransferTest : public SimulatedController
{
protected:
    TransferTest() { link.setWaitWindow(&screens); }

    void SetUp() override { useTcp(); }

    static void setSetting(const QString &key, const QString &value) { setting(key, value); }

    // The command lines the simulator received, without listings' link checks.
    QStringList commands() const { return sim.history(); }

    // Files of the installation folder, Temp and the settings file aside.
    QStringList localFiles() const
    {
        QStringList names = QDir(home.path()).entryList(QDir::Files, QDir::Name);
        names.removeAll(QStringLiteral("Torvane.ini"));
        return names;
    }

    // Answers "ZX9100FILES" with exactly these names, whatever the store holds.
    void listNames(const QStringList &names)
    {
        sim.registerCommand("FILES", [this, names](ControllerSimulator::Session &s, const QByteArray &) {
            QByteArray body;
            for (const QString &n : names)
                body += n.toLatin1() + "\r\n";
            sim.reply(s, body);
        });
    }

    FakeScreens screens;
};

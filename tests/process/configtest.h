#pragma once

// Shared set-up of the configuration editors' tests: the simulated controller on loopback TCP
// and transfer screens without windows that note the wait texts and pick what the test says.

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/transfers.h"
#include "support/fakescreens.h"
#include "support/qtprinters.h"
#include "support/simulatedcontroller.h"

#include <QDir>
#include <QQueue>

#include <algorithm>
#include <ostream>

using PickingScreens = FakeScreens;

class ConfigEditorTest : public SimulatedController
{
protected:
    ConfigEditorTest() { link.setWaitWindow(&screens); }
    void SetUp() override { useTcp(); }

    // Files of the installation folder, the settings file aside.
    QStringList localFiles() const
    {
        QStringList names = QDir(home.path()).entryList(QDir::Files, QDir::Name);
        names.removeAll(QStringLiteral("Torvane.ini"));
        return names;
    }
    // Answers "ZX9100FILES" with exactly these names.
    void listNames(const QStringList &names)
    {
        sim.registerCommand("FILES", [this, names](ControllerSimulator::Session &s, const QByteArray &) {
            QByteArray body;
            for (const QString &n : names)
                body += n.toLatin1() + "\r\n";
            sim.reply(s, body);
        });
    }
    // "ZX9100FILE name" is met with silence: the link gives up after its time-out.
    void silentFor(const QString &name)
    {
        sim.registerCommand("FILE", [this, name](ControllerSimulator::Session &s, const QByteArray &arg) {
            if (QString::fromLatin1(arg) != name)
                sim.reply(s, sim.file(QString::fromLatin1(arg)));
        });
    }

    PickingScreens screens;
};

#pragma once

// Shared set-up of the transfer tests: the simulated controller on loopback TCP and screens
// without windows.

#include "core/installfolder.h"
#include "core/transfers.h"
#include "support/simulatedcontroller.h"

#include <QDir>
#include <QQueue>

#include <algorithm>
#include <functional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Screens without windows: the wait texts are noted, and the picker offers what the real one
// would (the listing, sorted, less what the caller removes) and picks what the test says.
class FakeScreens : public TransferScreens
{
public:
    void showWait(const QString &action) override
    {
        waits << action;
        shown = true;
    }
    void closeWait() override { shown = false; }
    QStringList pickControllerFiles(const Picker &picker) override
    {
        QStringList names = TransferNames::readListing(ControllerLink::ControllerFileList()).valueOr({});
        std::sort(names.begin(), names.end());
        if (picker.offer)
            names.erase(std::remove_if(names.begin(), names.end(), [&](const QString &n) { return !picker.offer(n); }),
                names.end());
        offered << names;
        singles << picker.single;
        captions << (picker.caption.isEmpty() ? QStringLiteral("Select File to Upload") : picker.caption);
        const QStringList want = picks.isEmpty() ? QStringList() : picks.dequeue();
        QStringList picked;
        for (const QString &n : std::as_const(names)) {
            if (want.contains(n) || want == QStringList { QStringLiteral("*") })
                picked << n;
        }
        if (picker.single && picked.size() > 1)
            picked = QStringList { picked.first() };
        return picked;
    }
    bool openUrl(const QUrl &url) override
    {
        urls << url;
        return urlHandled;
    }

    QStringList waits;
    bool shown = false;
    QList<QStringList> offered;
    QStringList captions;
    QList<bool> singles; // whether each use allowed one name only
    QQueue<QStringList> picks; // names to pick, per use; {"*"} picks every offered name
    QList<QUrl> urls;
    bool urlHandled = true; // false: no program takes the address
};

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

/*
 * Opens the remote diagnostics window on made-up labels, line states and screen text, for a person
 * to look at; nothing is asserted, and the test runs only when disabled tests are asked for.
 */
#include "mainwindow/ui/frmremote.h"
#include "mainwindow/ui/frmremotediag.h"
#include "remotefixture.h"
#include <QTest>
namespace {
class Look : public RemoteTest {};
TEST_F(Look, DISABLED_Show)
{
    useNetwork();
    QByteArray f; for (int k = 0; k < 147; ++k) f += "Lbl" + QByteArray::number(k) + "\r\n";
    sim.putFile(QStringLiteral("RDIAG.TXT"), f);
    streams.setLine('I', "10101");
    streams.setLine('G', "1111000011110000" "0101010101010101");
    streams.setLine('P', "1.5, 2.25,3,4,5,6");
    streams.setLine('L', "100100000001");
    streams.setScreen("\x1b[1;1fTorvane Ready\x1b[2;1fJob: PART1\x1b[3;5fX 12.500\x1b[4;1fPress START\x1b[4;4t");
    Clock::install(nullptr);
    frmRemoteDiag d(&link, true);
    d.show();
    d.activateWindow();
    // LOOK_MS unset or not a number reads as 0, so the window goes at once; 5000 keeps it for five
    // seconds.
    QTest::qWait(qEnvironmentVariableIntValue("LOOK_MS"));
}
}

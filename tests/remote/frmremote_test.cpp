/*
 * Drives the remote display window against the controller simulator and checks both ends, the
 * bytes recorded on the link and the text on screen. Tests that build the window with open() run
 * its ticks by hand: one tick connects and sends REMOTEON, a later one draws the bytes that have
 * reached the link's buffer, so they wait with settle() in between. The two tests about other
 * windows build it directly and let its own timer run, since they check how activation gives up
 * the link. Settings are written before the window is built.
 */
#include "mainwindow/ui/frmrungcode.h"
#include "remote/ui/frmremote.h"
#include "remote/ui/frmremotekeypad.h"
#include "remotefixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray ESC("\x1b");

class FrmRemote : public RemoteTest
{
protected:
    // A window whose ticks the test runs itself.
    std::unique_ptr<frmRemote> open()
    {
        auto w = std::make_unique<frmRemote>(&link);
        // The timer is started, but with a period of 24 hours, so no tick comes by itself during a
        // test and the tick counts below stay exact.
        w->Timer1->setInterval(24 * 3600 * 1000);
        w->Timer1->start();
        return w;
    }
    // Runs a tick and lets the simulator answer.
    void tickAndSettle(frmRemote &w, int remoteOns)
    {
        // remoteOns is the total since the test began, not an increase: a test that connects a
        // second time passes 2.
        w.Timer1Tick();
        ASSERT_TRUE(settle([&] { return streams.remoteOnCount() >= remoteOns; }));
    }
};

TEST_F(FrmRemote, ConnectsWithRemoteOnAndDrawsTheStream)
{
    useNetwork();
    // HELLO starts at row 1, column 1 and AB at row 2, column 5, so after AB the cursor stands in
    // column 7.
    streams.setScreen(ESC + "[1;1fHELLO" + ESC + "[2;5fAB" + ESC + "[4t");
    auto w = open();
    EXPECT_TRUE(w->bRunning());
    EXPECT_FALSE(w->bConnected());
    tickAndSettle(*w, 1);
    EXPECT_TRUE(w->bConnected());
    EXPECT_EQ(5, w->iPort());
    // value(0) gives an empty array when nothing was written, so a missing REMOTEON fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(QByteArray("REMOTEON\r\n"), rec->writes.value(0));
    // The first tick only opened the link. The second one draws, and it needs bytes in the buffer
    // to do so.
    ASSERT_TRUE(settle([&] { return link.buffer().size() > 0; }));
    w->Timer1Tick();
    const QStringList rows = w->txtScreen->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(4, rows.size());
    EXPECT_EQ(QStringLiteral("HELLO               "), rows.at(0));
    EXPECT_EQ(QStringLiteral("    AB              "), rows.at(1));
    // The cursor cell is selected: row 2, column 7.
    EXPECT_EQ(QStringLiteral(" "), w->txtScreen->textCursor().selectedText());
    // A row is 20 characters plus a line break, 21 positions in the text. Row 2 starts at 21 and
    // column 7 is 6 further on, so the selection starts at 27.
    EXPECT_EQ(1 * 21 + 6, w->txtScreen->textCursor().selectionStart());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FrmRemote, PcKeysGoOutAsPressAndReleaseInOneWrite)
{
    useNetwork();
    auto w = open();
    tickAndSettle(*w, 1);
    // Dropping the recorded REMOTEON lets the whole list of writes be compared below.
    rec->writes.clear();

    QTest::keyClick(w->txtScreen, 'A');
    QTest::keyClick(w->txtScreen, Qt::Key_F1);
    QTest::keyClick(w->txtScreen, Qt::Key_F10);
    QTest::keyClick(w->txtScreen, Qt::Key_Return);
    // The letter goes out as its hexadecimal code, 41 for A, and Return as D. Press and release
    // share one write, so three keys give three writes but six KEY lines at the simulator.
    EXPECT_EQ((QList<QByteArray> { "KEY=41\r\nKEY=0\r\n", "KEY=3b00\r\nKEY=0\r\n", "KEY=D\r\nKEY=0\r\n" }), rec->writes)
        << "F10 sends nothing";
    ASSERT_TRUE(settle([&] { return streams.keys().size() >= 6; }));
    EXPECT_EQ((QStringList { "41", "0", "3b00", "0", "D", "0" }), streams.keys());
}

TEST_F(FrmRemote, KeypadCellsSendTheirCodeOnPressAndZeroOnRelease)
{
    useNetwork();
    auto w = open();
    tickAndSettle(*w, 1);
    rec->writes.clear();

    QTest::mousePress(w->picKeypad, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(0, w->picKeypad->outlined());
    QTest::mouseRelease(w->picKeypad, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(-1, w->picKeypad->outlined());
    // Cells are 80 pixels square, so this point lies 5 pixels inside column 3 of row 1, counted
    // from 0. The right button must work like the left.
    QTest::mousePress(w->picKeypad, Qt::RightButton, {}, QPoint(3 * 80 + 5, 1 * 80 + 5));
    QTest::mouseRelease(w->picKeypad, Qt::RightButton, {}, QPoint(3 * 80 + 5, 1 * 80 + 5));
    // The six function key cells share the picture's height. Taking the cell height from the
    // widget keeps the point in the third cell if the size changes.
    const int fkeyCell = w->picFKeys->height() / 6;
    QTest::mousePress(w->picFKeys, Qt::LeftButton, {}, QPoint(5, 2 * fkeyCell + 3));
    QTest::mouseRelease(w->picFKeys, Qt::LeftButton, {}, QPoint(5, 2 * fkeyCell + 3));
    // Here press and release are separate writes, unlike the PC keys, because a cell stays pressed
    // for as long as the mouse button is down.
    EXPECT_EQ(
        (QList<QByteArray> { "KEY=7F02\r\n", "KEY=0\r\n", "KEY=7F0f\r\n", "KEY=0\r\n", "KEY=3f00\r\n", "KEY=0\r\n" }),
        rec->writes);
}

TEST_F(FrmRemote, KeysWithoutALinkAreLostQuietly)
{
    // No tick has run, so the link was never opened when the key arrives.
    auto w = open();
    QTest::keyClick(w->txtScreen, 'A');
    EXPECT_TRUE(rec->writes.isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FrmRemote, AnotherWindowOfTheProgramTakesTheLinkAway)
{
    useNetwork();
    streams.setScreen("HI");
    // Built without open(), so the window's own timer connects and draws here.
    frmRemote w(&link);
    QWidget other;
    other.setWindowTitle(QStringLiteral("main"));
    other.show();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(settle([&] { return streams.remoteOnCount() == 1; })) << "the timer's first tick opens the link";
    ASSERT_TRUE(settle([&] { return w.txtScreen->toPlainText().startsWith(QStringLiteral("HI")); }));

    other.activateWindow();
    ASSERT_TRUE(settle([&] { return !w.bRunning(); }));
    const int off = rec->indexOf("REMOTEOFF\r\n");
    ASSERT_GE(off, 0);
    // Exactly one close is recorded, so closeTimes.at(0) belongs to the REMOTEOFF found above and
    // the two times can be compared.
    ASSERT_EQ(1, rec->closeTimes.size());
    EXPECT_GE(rec->closeTimes.at(0) - rec->writeTimes.at(off), 1000) << "the link closes a second after REMOTEOFF";
    ASSERT_TRUE(settle([&] { return streams.remoteOffCount() == 1; }));
    EXPECT_TRUE(w.txtScreen->toPlainText().startsWith(QStringLiteral("HI"))) << "the last screen stays";

    w.activateWindow();
    ASSERT_TRUE(settle([&] { return streams.remoteOnCount() == 2; })) << "coming back opens the link again";
    EXPECT_EQ(2, rec->opens);
}

TEST_F(FrmRemote, PickingAnotherMachineMovesTheStream)
{
    useNetwork();
    // Both machines have loopback addresses. They are stored before open() because the list is
    // already filled when the constructor returns.
    modMain::WriteSetting(QStringLiteral("Machines"), QStringLiteral("m1"), QStringLiteral("127.0.0.1"));
    modMain::WriteSetting(QStringLiteral("Machines"), QStringLiteral("m2"), QStringLiteral("127.0.0.2"));
    setting(QStringLiteral("Machine"), QStringLiteral("m1"));
    auto w = open();
    // isVisibleTo() tells whether the box would show with its window, which works although this
    // window is never shown.
    ASSERT_TRUE(w->cmbNetwork->isVisibleTo(w.get()));
    ASSERT_EQ(2, w->cmbNetwork->count());
    EXPECT_EQ(0, w->cmbNetwork->currentIndex());
    tickAndSettle(*w, 1);
    EXPECT_EQ(QStringLiteral("127.0.0.1"), rec->host);

    QSignalSpy picked(w.get(), &frmRemote::machinePicked);
    w->cmbNetwork->setCurrentIndex(1);
    // Qt emits activated() only for a choice by the user, so setCurrentIndex() alone would not
    // count as a pick.
    emit w->cmbNetwork->activated(1);
    EXPECT_EQ(1, picked.count());
    EXPECT_EQ(QStringLiteral("m2"), modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Machine")));
    EXPECT_EQ(QStringLiteral("127.0.0.2"), modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("IP")));
    // The pick drops the connection but leaves the window running, so the next tick connects to
    // the new address.
    EXPECT_TRUE(w->bRunning());
    EXPECT_FALSE(w->bConnected());
    ASSERT_TRUE(settle([&] { return streams.remoteOffCount() == 1; })) << "REMOTEOFF on the old link";

    tickAndSettle(*w, 2);
    EXPECT_EQ(QStringLiteral("127.0.0.2"), rec->host);
    EXPECT_EQ(2, rec->opens);
}

TEST_F(FrmRemote, SerialSettingsHideTheMachineList)
{
    setting(QStringLiteral("ComPort"), QStringLiteral("1"));
    // A device path that does not exist makes opening the port fail without any hardware.
    setting(QStringLiteral("ComDevice1"), home.file(QStringLiteral("no-such-port")));
    auto w = open();
    EXPECT_FALSE(w->cmbNetwork->isVisibleTo(w.get()));
    w->Timer1Tick();
    EXPECT_FALSE(w->bConnected()) << "the port cannot be opened; the next tick tries again";
    EXPECT_EQ(QStringLiteral("Connecting ...\nCOM1"), w->txtScreen->toPlainText());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FrmRemote, OnTheSerialLineConnectingStaysUntilTheFirstCharacters)
{
    const QString pty = sim.openPty();
    ASSERT_FALSE(pty.isEmpty());
    setting(QStringLiteral("ComPort"), QStringLiteral("1"));
    setting(QStringLiteral("ComDevice1"), pty);
    auto w = open();
    w->Timer1Tick();
    EXPECT_TRUE(w->bConnected());
    EXPECT_EQ(1, w->iPort());
    ASSERT_TRUE(settle([&] { return streams.remoteOnCount() == 1; }));
    // This second tick finds no characters, and the connecting text must stay although the port is
    // open.
    w->Timer1Tick();
    EXPECT_EQ(QStringLiteral("Connecting ...\nCOM1"), w->txtScreen->toPlainText());

    // The reply is set before the key is sent, since the simulator answers as soon as the key
    // arrives.
    streams.setKeyReply("41", ESC + "[1;1fOK");
    QTest::keyClick(w->txtScreen, 'A');
    ASSERT_TRUE(settle([&] { return link.buffer().size() >= 7; }));
    w->Timer1Tick();
    EXPECT_TRUE(w->txtScreen->toPlainText().startsWith(QStringLiteral("OK  ")));
    w->close();
    EXPECT_FALSE(link.serialPort().isOpen());
}

TEST_F(FrmRemote, ATickWaitingForTheConnectionBlocksTheNext)
{
    useDeadPort();
    auto w = open();
    int nested = 0;
    // Runs inside the first tick's connection wait, as the timer would.
    QTimer::singleShot(0, w.get(), [&] {
        ++nested;
        w->Timer1Tick();
    });
    w->Timer1Tick();
    EXPECT_EQ(1, nested);
    // The inner tick came back without opening anything, so just the outer attempt is counted.
    EXPECT_EQ(1, rec->opens) << "only one connection attempt at a time";
    EXPECT_FALSE(w->bConnected());
    EXPECT_TRUE(prompts.messages().isEmpty()) << "a failed connection is not reported";
    EXPECT_EQ(QStringLiteral("Connecting ...\n127.0.0.1"), w->txtScreen->toPlainText());
}

// Run G-Code is a dialog that sends lines of its own; the display lets go of the link when it
// becomes active, so the line reaches the controller and the display knows it is cut off.
TEST_F(FrmRemote, RunGcodeTakesTheLinkAway)
{
    useNetwork();
    streams.setScreen("HI");
    frmRemote w(&link);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(settle([&] { return streams.remoteOnCount() == 1; }));
    ASSERT_TRUE(w.bConnected());

    frmRunGcode run(link);
    run.show();
    run.activateWindow();
    ASSERT_TRUE(settle([&] { return !w.bRunning(); })) << "activating Run G-Code sends REMOTEOFF";
    EXPECT_FALSE(w.bConnected());
    ASSERT_TRUE(settle([&] { return streams.remoteOffCount() == 1; }));
    // The dialog's line may go out only after the display's connection has closed; sending earlier
    // would mix it with the remote stream.
    ASSERT_TRUE(settle([&] { return !link.socket().isOpen(); }));

    run.cmdGcode->setEditText(QStringLiteral("G0 X1"));
    run.send();
    ASSERT_TRUE(settle([&] { return sim.history().contains(QStringLiteral("ZX9100GCODE G0 X1")); }));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();
    run.close();
    w.close();
}

TEST_F(FrmRemote, ClosingSendsRemoteOffAndEmptiesTheDisplay)
{
    useNetwork();
    streams.setScreen("X");
    auto w = open();
    tickAndSettle(*w, 1);
    // The checks follow at once without settle(), so REMOTEOFF and the disconnect must be done by
    // the time close() returns.
    w->close();
    EXPECT_FALSE(w->bRunning());
    EXPECT_FALSE(w->bConnected());
    EXPECT_GE(rec->indexOf("REMOTEOFF\r\n"), 0);
    // Closing clears the text, while losing the link to another window keeps the last screen.
    EXPECT_TRUE(w->txtScreen->toPlainText().isEmpty());
    EXPECT_FALSE(link.socket().isOpen());
}

} // namespace

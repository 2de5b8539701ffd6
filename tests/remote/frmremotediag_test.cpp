/*
 * Drives the diagnostic window against the simulator, from fetching labels through polling,
 * switching outputs and holding keys to writing labels back. The first tick fetches RDIAG.TXT,
 * connects and sends ZX9100DIAG. Later ticks read the lines that arrived and, at a frame's closing
 * "X", send what is pending, a queued command ahead of a held key, before asking for fresh values.
 * A tick that waits for a reply or a key release keeps events running, so tests arm a timer
 * beforehand to act inside it. Recorded writes and the test clock show the order and length of
 * these waits.
 */
#include "remote/ui/frmremotediag.h"
#include "remote/ui/ucled.h"
#include "remotefixture.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using Group = DiagGroups::Group;

class FrmRemoteDiag : public RemoteTest
{
protected:
    // Network is the default for this group; a test that needs the serial line overrides the
    // settings before it opens the window.
    void SetUp() override { useNetwork(); }

    // A window whose ticks the test runs itself; developer mode shows the log.
    std::unique_ptr<frmRemoteDiag> open(bool developer = true)
    {
        // The window is not shown or activated here. Tests about activation build their own window
        // instead.
        auto w = std::make_unique<frmRemoteDiag>(&link, developer);
        w->Timer1->setInterval(24 * 3600 * 1000);
        w->Timer1->start();
        return w;
    }
    // Runs ticks until the window is connected and the first frame has come.
    void connect(frmRemoteDiag &w)
    {
        // One tick does the whole start: labels, connection and the first request. The frame is
        // left unread in the buffer, so the caller's next tick is the one that shows it and acts
        // at its end.
        w.Timer1Tick();
        ASSERT_TRUE(w.bConnected());
        ASSERT_TRUE(settle([&] { return link.buffer().contains("X\r\n"); }));
    }
    // Until a whole frame (ending "X") is waiting in the buffer.
    void waitFrame()
    {
        // Queued commands and held keys go out when a tick reads a frame's end. Without a whole
        // frame in the buffer, the tick under test could run without sending anything.
        ASSERT_TRUE(settle([&] { return link.buffer().contains("X\r\n"); }));
    }
    QStringList log(const frmRemoteDiag &w) const
    {
        QStringList entries;
        for (int i = 0; i < w.List1->count(); ++i)
            entries << w.List1->item(i)->text();
        return entries;
    }
    // Line k holds the prefix and k, counted from 0, so labelFile(147) runs from L0 to L146 and a
    // label's text tells which line it came from.
    static QByteArray labelFile(int lines, const QByteArray &prefix = "L")
    {
        QByteArray bytes;
        for (int k = 0; k < lines; ++k)
            bytes += prefix + QByteArray::number(k) + "\r\n";
        return bytes;
    }
};

TEST_F(FrmRemoteDiag, PollsWithDiagThenDiagDiffOnTheSecondTickAndEveryTenth)
{
    sim.putFile(QStringLiteral("RDIAG.TXT"), labelFile(147));
    auto w = open();
    w->Timer1Tick();
    EXPECT_EQ((QStringList { "ZX9100FILE RDIAG.TXT" }), sim.history()) << "labels first";
    ASSERT_TRUE(settle([&] { return streams.diagCount() == 1; }));
    EXPECT_EQ(0, streams.diagDiffCount());
    waitFrame();

    w->Timer1Tick();
    ASSERT_TRUE(settle([&] { return streams.diagDiffCount() == 1; }));
    // Requests come at tick 2 and then ten ticks later, at tick 12. Ticks 3 to 11 must not add
    // one, though frames arrive and are read meanwhile.
    for (int tick = 3; tick <= 11; ++tick) {
        idle(5);
        w->Timer1Tick();
    }
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(1, streams.diagDiffCount()) << "lines that arrive do not bring the next request forward";
    w->Timer1Tick();
    ASSERT_TRUE(settle([&] { return streams.diagDiffCount() == 2; })) << "tick 12";
    const QStringList entries = log(*w);
    ASSERT_GE(entries.size(), 4);
    EXPECT_EQ((QStringList { "loading labels", "connecting", "ZX9100DIAG" }), entries.mid(0, 3));
    // The two requests made by the tick count are logged with asterisks. The one that follows an
    // output command is logged without them, as the test with two clicks shows.
    EXPECT_EQ(2, entries.count(QStringLiteral("ZX9100DIAGDIFF ***")));
    EXPECT_TRUE(entries.contains(QStringLiteral("X\r\n"))) << "lines are logged as they came";
}

TEST_F(FrmRemoteDiag, StatusLinesLightTheirGroups)
{
    // With 147 numbered labels, the light's caption further down also proves which line of the
    // file it took.
    sim.putFile(QStringLiteral("RDIAG.TXT"), labelFile(147));
    // A single digit for 17 inputs: the first lights, and those without a digit must be dark.
    streams.setLine('I', "1");
    streams.setLine('P', "1.5, 2.25");
    // The first 16 digits give the direction and the last 16 the state. GPIO 3 therefore takes its
    // direction from digit 3 and its state from digit 19, counted from 0.
    streams.setLine('G',
        "1111111111111111"
        "0101010101010101");
    // Digits 0 to 7 belong to the port outputs and 8 to 15 to the port inputs, so one line fills
    // two groups.
    streams.setLine('Y',
        "11111111"
        "00000000");
    streams.setLine('L', "100000000001");
    auto w = open();
    connect(*w);
    // connect() left the first frame in the buffer; this tick reads it and sets the lights.
    w->Timer1Tick();

    EXPECT_TRUE(w->led(Group::Inputs, 0)->value());
    for (int i = 1; i < 17; ++i)
        EXPECT_FALSE(w->led(Group::Inputs, i)->value()) << i;
    EXPECT_EQ(QStringLiteral("1.5"), w->txtPosition[0]->text());
    EXPECT_EQ(QStringLiteral("2.25"), w->txtPosition[1]->text());
    // Two positions were sent, so the other four fields are empty rather than zero.
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(QString(), w->txtPosition[i]->text()) << i;
    // Without its line the origin keeps 999.000, unlike the position fields, which go blank.
    EXPECT_EQ(QStringLiteral("999.000"), w->txtOrigin[0]->text()) << "no R line came";
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(2, w->led(Group::Gpio, i)->InOut()) << i;
        EXPECT_EQ(i % 2 == 1, w->led(Group::Gpio, i)->value()) << i;
    }
    EXPECT_TRUE(w->led(Group::Gpio, 0)->caption().startsWith(QStringLiteral("100o L130")));
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(w->led(Group::POutputs, i)->value());
        EXPECT_FALSE(w->led(Group::PInputs, i)->value());
    }
    EXPECT_TRUE(w->cmdLimits[0]->styleSheet().contains(QStringLiteral("#00ff00")));
    EXPECT_FALSE(w->cmdLimits[1]->styleSheet().contains(QStringLiteral("#00ff00")));
}

TEST_F(FrmRemoteDiag, TwoClicksInOneFrameSendOnlyTheSecond)
{
    auto w = open();
    connect(*w);
    QTest::mouseClick(w->led(Group::Outputs, 0)->cmdLed, Qt::LeftButton);
    QTest::mouseClick(w->led(Group::Outputs, 1)->cmdLed, Qt::LeftButton);
    // The window keeps one pending command, not a list, so the second click replaces S1 with S2.
    // Output index 1 has number 2.
    EXPECT_EQ(QByteArray("ZX9100GCODE S2\r\n"), w->strQueuedCommand());
    // The tick reads the end of the waiting frame, sends the command and empties the slot.
    w->Timer1Tick();
    EXPECT_EQ(QByteArray(), w->strQueuedCommand());
    ASSERT_TRUE(settle([&] { return streams.diagDiffCount() >= 1; }));
    EXPECT_EQ((QStringList { "S2" }), streams.outputCommands());
    // The reply is read up to "ENDFILE" before fresh values are asked for.
    const int command = rec->indexOf("ZX9100GCODE S2\r\n");
    const int poll = rec->indexOf("ZX9100DIAGDIFF\r\n");
    ASSERT_GE(command, 0);
    ASSERT_GT(poll, command);
    // At least 100 ms on the test clock must lie between the command and the request that follows
    // its reply.
    EXPECT_GE(rec->writeTimes.at(poll) - rec->writeTimes.at(command), 100);
    // contains() compares whole entries, so the request with asterisks would not satisfy this
    // check.
    EXPECT_TRUE(log(*w).contains(QStringLiteral("ZX9100DIAGDIFF")));
}

TEST_F(FrmRemoteDiag, ALitGpioIsSwitchedOff)
{
    // These are 32 digits with the one at index 19, which is 16 directions plus 3, so only GPIO 3
    // is lit.
    streams.setLine('G', QByteArray(16, '0') + "0001" + QByteArray(12, '0'));
    auto w = open();
    connect(*w);
    w->Timer1Tick(); // shows the first frame, asks for the next
    ASSERT_TRUE(w->led(Group::Gpio, 3)->value());
    // The tick above used up the first frame. The click is sent at the end of the next one, so
    // that has to be in the buffer before the tick.
    waitFrame();
    QTest::mouseClick(w->led(Group::Gpio, 3)->cmdLed, Qt::LeftButton);
    w->Timer1Tick();
    ASSERT_TRUE(settle([&] { return streams.outputCommands().size() == 1; }));
    // A lit output gets C, a dark one S. GPIO 3 has number 100 + 3 = 103.
    EXPECT_EQ((QStringList { "C103" }), streams.outputCommands());
    // The simulator switched it off; the next frame says so.
    ASSERT_TRUE(settle([&] { return link.buffer().contains("X\r\n"); }));
    w->Timer1Tick();
    EXPECT_FALSE(w->led(Group::Gpio, 3)->value());
}

TEST_F(FrmRemoteDiag, InputsAndTheIr104InputColumnSwitchNothing)
{
    auto w = open();
    connect(*w);
    QTest::mouseClick(w->led(Group::Ir104, 5)->cmdLed, Qt::LeftButton);
    QTest::mouseClick(w->led(Group::Inputs, 0)->cmdLed, Qt::LeftButton);
    EXPECT_EQ(QByteArray(), w->strQueuedCommand());
    // Index 25 lies in the output column. The numbers of this group start at 50, so it sends S75.
    QTest::mouseClick(w->led(Group::Ir104, 25)->cmdLed, Qt::LeftButton);
    EXPECT_EQ(QByteArray("ZX9100GCODE S75\r\n"), w->strQueuedCommand());
}

TEST_F(FrmRemoteDiag, AnOutputCommandNeverAnsweredEndsAfterTenSecondsOfSilence)
{
    // The simulator takes the command but never replies, so just the bound on silence can end the
    // wait.
    streams.setOutputsSilent(true);
    auto w = open();
    connect(*w);
    QTest::mouseClick(w->led(Group::Outputs, 4)->cmdLed, Qt::LeftButton);
    // Time is read from the test clock, the same one the limit is checked against.
    const qint64 before = clock.steadyMs();
    w->Timer1Tick();
    EXPECT_GT(clock.steadyMs() - before, 10000);
    // The unanswered command is dropped and not repeated with the next frame.
    EXPECT_EQ(QByteArray(), w->strQueuedCommand());
    EXPECT_GE(rec->indexOf("ZX9100DIAGDIFF\r\n"), 0) << "the screen goes on asking for values";
    EXPECT_TRUE(w->bRunning());
}

TEST_F(FrmRemoteDiag, AHeldKeyIsSentAtTheFrameEndAndReleasedWithTheMouse)
{
    auto w = open();
    connect(*w);
    QTest::mousePress(w->cmdKey[0], Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("7F08"), w->strKey());
    // The tick does not return while the key is down, so the release must be armed beforehand and
    // run from inside its wait.
    QTimer::singleShot(30, w.get(), [&] { QTest::mouseRelease(w->cmdKey[0], Qt::LeftButton); });
    w->Timer1Tick();
    // Releasing the mouse sets the code to 0, which ends the wait and is then sent as the release.
    EXPECT_EQ(QStringLiteral("0"), w->strKey());
    ASSERT_TRUE(settle([&] { return streams.keys().size() == 2 && streams.diagDiffCount() >= 1; }));
    EXPECT_EQ((QStringList { "7F08", "0" }), streams.keys());
    const int press = rec->indexOf("KEY=7F08\r\n");
    const int release = rec->indexOf("KEY=0\r\n");
    ASSERT_GE(press, 0);
    EXPECT_GT(release, press);
    // No values are asked for while the key is down; the request comes after the release.
    EXPECT_GT(rec->indexOf("ZX9100DIAGDIFF\r\n"), release);
}

TEST_F(FrmRemoteDiag, AKeyPressedAndReleasedBetweenFramesIsNeverSent)
{
    auto w = open();
    connect(*w);
    // The press only notes the key's code. The release takes it back before a tick reaches the
    // frame's end, so there is nothing left to send.
    QTest::mousePress(w->cmdKey[12], Qt::RightButton);
    QTest::mouseRelease(w->cmdKey[12], Qt::RightButton);
    w->Timer1Tick();
    ASSERT_TRUE(sentinel());
    EXPECT_TRUE(streams.keys().isEmpty());
}

// The controller sends nothing while a key is held, so silence says nothing about the key: a
// long jog stays down until the mouse lets go.
TEST_F(FrmRemoteDiag, AKeyHeldLongerThanTenSecondsStaysDownUntilReleased)
{
    auto w = open();
    connect(*w);
    QTest::mousePress(w->cmdKey[2], Qt::LeftButton);
    const qint64 before = clock.steadyMs();
    QTimer letGo;
    // The timer looks at the test clock every time it fires instead of waiting a fixed 30 seconds,
    // so the release depends on the clock that the 10 second limit is measured with. 30000 ms is
    // three times that limit.
    QObject::connect(&letGo, &QTimer::timeout, w.get(), [&] {
        if (clock.steadyMs() - before > 30000) {
            letGo.stop();
            // This release is what lets the tick below return; without it the key would be held
            // on.
            QTest::mouseRelease(w->cmdKey[2], Qt::LeftButton);
        }
    });
    letGo.start(1);
    w->Timer1Tick();
    EXPECT_EQ(QStringLiteral("0"), w->strKey());
    ASSERT_TRUE(settle([&] { return streams.keys().size() == 2; }));
    EXPECT_EQ((QStringList { "7F06", "0" }), streams.keys());
    const int press = rec->indexOf("KEY=7F06\r\n");
    const int release = rec->indexOf("KEY=0\r\n");
    ASSERT_GE(press, 0);
    ASSERT_GT(release, press);
    EXPECT_GT(rec->writeTimes.at(release) - rec->writeTimes.at(press), 30000)
        << "released with the mouse, not by silence";
}

TEST_F(FrmRemoteDiag, ACommandGoesBeforeAHeldKey)
{
    auto w = open();
    connect(*w);
    QTest::mousePress(w->cmdKey[1], Qt::LeftButton);
    QTest::mouseClick(w->led(Group::Outputs, 0)->cmdLed, Qt::LeftButton);
    w->Timer1Tick();
    // Both are pending at the frame's end, yet this tick sends only S1. The key is still held when
    // the tick returns, so it was passed over and not released.
    EXPECT_EQ(-1, rec->indexOf("KEY=7F0A\r\n"));
    EXPECT_GE(rec->indexOf("ZX9100GCODE S1\r\n"), 0);
    QTest::mouseRelease(w->cmdKey[1], Qt::LeftButton);
}

TEST_F(FrmRemoteDiag, KeysCountOnlyWhileTheWindowIsActive)
{
    auto w = open();
    connect(*w);
    // Deactivate() is called directly, since a window that was never shown gets no such event from
    // the platform.
    w->Deactivate();
    EXPECT_FALSE(w->bActive());
    QTest::mousePress(w->cmdKey[0], Qt::LeftButton);
    EXPECT_NE(QStringLiteral("7F08"), w->strKey());
}

TEST_F(FrmRemoteDiag, LeavingTheWindowClosesTheLinkAndDropsAQueuedCommand)
{
    sim.putFile(QStringLiteral("RDIAG.TXT"), labelFile(147));
    // Built and shown directly, with its own timer running, because real activation is what starts
    // and stops the link here.
    frmRemoteDiag w(&link, false);
    QWidget other;
    other.show();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(settle([&] { return w.bConnected() && streams.diagCount() == 1; }));
    // With the timer stopped no tick can send the click's command, so it is surely still queued
    // when the window loses activation.
    w.Timer1->stop();
    QTest::mouseClick(w.led(Group::Outputs, 0)->cmdLed, Qt::LeftButton);

    other.activateWindow();
    ASSERT_TRUE(settle([&] { return !w.bRunning(); }));
    EXPECT_FALSE(w.bActive());
    EXPECT_FALSE(link.socket().isOpen());
    EXPECT_EQ(0, commands(QStringLiteral("ZX9100DFILE RDIAG.TXT"))) << "no label changed";

    w.activateWindow();
    ASSERT_TRUE(settle([&] { return w.bRunning(); }));
    // An old click must not switch an output after the operator has been away and come back.
    EXPECT_EQ(QByteArray(), w.strQueuedCommand());
    ASSERT_TRUE(settle([&] { return streams.diagCount() == 2; }));
    EXPECT_EQ(2, commands(QStringLiteral("ZX9100FILE RDIAG.TXT"))) << "the labels are fetched anew";
}

TEST_F(FrmRemoteDiag, ATickWaitingForTheReplyBlocksTheNext)
{
    auto w = open();
    connect(*w);
    QTest::mouseClick(w->led(Group::Outputs, 2)->cmdLed, Qt::LeftButton);
    int nested = 0;
    // Runs inside the wait for "ENDFILE" once the reply is in, as the timer would; were it to
    // read lines, the waiting tick would never see its end line.
    QObject::connect(
        &link, &ControllerLink::dataArrived, w.get(),
        [&] {
            ++nested;
            w->Timer1Tick();
        },
        Qt::SingleShotConnection);
    const qint64 before = clock.steadyMs();
    w->Timer1Tick();
    EXPECT_EQ(1, nested);
    EXPECT_LT(clock.steadyMs() - before, 10000) << "the reply's end line was seen by the waiting tick";
    // The output was switched once; the inner tick did not send the command again.
    EXPECT_EQ((QStringList { "S3" }), streams.outputCommands());
}

TEST_F(FrmRemoteDiag, ClosingTheWindowEndsTheWaitForTheReply)
{
    streams.setOutputsSilent(true);
    auto w = open();
    connect(*w);
    QTest::mouseClick(w->led(Group::Outputs, 4)->cmdLed, Qt::LeftButton);
    // The close comes from inside the tick's wait. The window object outlives it because the test
    // owns it, so the tick can return and be checked.
    QTimer::singleShot(20, w.get(), [&] { w->close(); });
    const qint64 before = clock.steadyMs();
    w->Timer1Tick();
    EXPECT_LT(clock.steadyMs() - before, 10000) << "the wait ended with the window, not by its bound";
    EXPECT_FALSE(w->bRunning());
    EXPECT_FALSE(link.socket().isOpen());
    // Without a reply or a timeout, the tick has to notice that the window stopped running before
    // it goes on to ask for values.
    EXPECT_EQ(-1, rec->indexOf("ZX9100DIAGDIFF\r\n")) << "nothing more is sent after the close";
}

TEST_F(FrmRemoteDiag, AbortEndsTheWaitForAKeyAndReleasesIt)
{
    auto w = open();
    connect(*w);
    QTest::mousePress(w->cmdKey[3], Qt::LeftButton);
    // The mouse button stays down in this test, so the abort flag alone must end the wait.
    QTimer::singleShot(20, w.get(), [&] { link.setAbort(true); });
    const qint64 before = clock.steadyMs();
    w->Timer1Tick();
    // The flag is cleared before anything else is expected of the link.
    link.setAbort(false);
    EXPECT_LT(clock.steadyMs() - before, 10000);
    ASSERT_TRUE(settle([&] { return streams.keys().size() == 2; }));
    EXPECT_EQ((QStringList { "7F0C", "0" }), streams.keys()) << "a key is never left down on the machine";
}

TEST_F(FrmRemoteDiag, LeavingTheWindowReleasesAHeldKey)
{
    auto w = open();
    connect(*w);
    QTest::mousePress(w->cmdKey[4], Qt::LeftButton);
    // Leaving closes the link, so the zero code must be written first; afterwards it could no
    // longer reach the controller. The two recorded times show that order.
    QTimer::singleShot(20, w.get(), [&] { w->Deactivate(); });
    w->Timer1Tick();
    EXPECT_FALSE(w->bRunning());
    const int release = rec->indexOf("KEY=0\r\n");
    ASSERT_GE(release, 0);
    EXPECT_GT(release, rec->indexOf("KEY=7F11\r\n"));
    ASSERT_FALSE(rec->closeTimes.isEmpty());
    EXPECT_LT(rec->writeTimes.at(release), rec->closeTimes.last()) << "released before the link closed";
}

// The serial line that answers the link's own exchanges but cannot be held open by a window.
class BusySerialPort : public Transport
{
public:
    explicit BusySerialPort(const ControllerLink &link)
        : m_link(link)
    {
        // Received bytes are passed on signal to signal, so the link hears this port as it would
        // hear the real one.
        connect(&m_inner, &Transport::dataReceived, this, &Transport::dataReceived);
    }
    void setTarget(const QString &target, quint16 port) override { m_inner.setTarget(target, port); }
    // While the link runs an exchange of its own the real port is opened; at other times opening
    // fails without touching it. The label fetch therefore works, but the connection the window
    // wants to keep is refused.
    bool open() override { return m_link.busy() && m_inner.open(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    bool send(const QByteArray &bytes) override { return m_inner.send(bytes); }
    qint64 bytesToWrite() const override { return m_inner.bytesToWrite(); }
    bool flush(int msecs) override { return m_inner.flush(msecs); }
    void close() override { m_inner.close(); }
    QString errorString() const override
    {
        // Outside an exchange this text explains the refusal, and it is the message the test
        // expects after the port's name.
        return m_link.busy() ? m_inner.errorString() : QStringLiteral("Device busy");
    }

private:
    // The link takes ownership of this port, so the reference stays valid for the port's whole
    // life.
    const ControllerLink &m_link;
    SerialTransport m_inner;
};

TEST_F(FrmRemoteDiag, AnErrorThatRepeatsEveryTickIsShownOnce)
{
    const QString pty = sim.openPty();
    ASSERT_FALSE(pty.isEmpty());
    setting(QStringLiteral("ComPort"), QStringLiteral("1"));
    setting(QStringLiteral("ComDevice1"), pty);
    // The port is exchanged before the window exists, so even the first fetch goes through it.
    link.setTransports(std::make_unique<BusySerialPort>(link), nullptr);
    auto w = open();
    for (int tick = 0; tick < 3; ++tick) {
        w->Timer1Tick();
        EXPECT_FALSE(w->bConnected());
        EXPECT_TRUE(w->bRunning()) << "the labels came; the next tick tries again";
    }
    // Every tick starts over with the labels, since the connection after them failed. The three
    // failures have the same text and give a single message.
    EXPECT_EQ(3, commands(QStringLiteral("ZX9100FILE RDIAG.TXT")));
    EXPECT_EQ((QStringList { "COM1: Device busy" }), prompts.messages());

    // A new connection shows the error again.
    w->Disconnect();
    w->Reconnect();
    w->Timer1Tick();
    EXPECT_EQ(2, prompts.messages().size());
}

// --- Labels ---------------------------------------------------------------------------------------

TEST_F(FrmRemoteDiag, ATenLineLabelFileLabelsTheFirstTenInputs)
{
    sim.putFile(QStringLiteral("RDIAG.TXT"), labelFile(10, "In"));
    auto w = open();
    connect(*w);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(QStringLiteral("In%1").arg(i), w->led(Group::Inputs, i)->Label()) << i;
    EXPECT_EQ(QString(), w->led(Group::Inputs, 10)->Label());
    EXPECT_EQ(QString(), w->led(Group::Gpio, 0)->Label());
    // The caption is a two-digit number, a space and the label padded to ten characters: In0 gets
    // seven spaces.
    EXPECT_EQ(QStringLiteral("01 In0       "), w->led(Group::Inputs, 0)->caption());
    // The number is 50 plus the index, so index 20 gives 70.
    EXPECT_EQ(70, w->led(Group::Ir104, 20)->Number());
    EXPECT_EQ(QStringLiteral("90"), w->led(Group::Internal, 0)->caption());
    EXPECT_EQ(w->led(Group::Internal, 0)->x(), w->led(Group::Internal, 5)->x()) << "two rows of five";
    EXPECT_GT(w->led(Group::Internal, 5)->y(), w->led(Group::Internal, 0)->y());
    // The first column holds nine inputs, so index 9 opens the second one at the height of index
    // 0.
    EXPECT_GT(w->led(Group::Inputs, 9)->x(), w->led(Group::Inputs, 8)->x()) << "second column";
    EXPECT_EQ(w->led(Group::Inputs, 0)->y(), w->led(Group::Inputs, 9)->y());

    w->close();
    EXPECT_EQ(0, commands(QStringLiteral("ZX9100DFILE RDIAG.TXT"))) << "closing without a change sends nothing";
}

TEST_F(FrmRemoteDiag, ACloseWhileTheLabelsAreFetchedFollowsTheFetch)
{
    sim.putFile(QStringLiteral("RDIAG.TXT"), labelFile(10, "In"));
    auto w = open();
    w->show();
    // Starts as true so that the check fails if the timer never runs.
    bool closedAtOnce = true;
    // The operator closes the window while the first tick fetches the labels.
    QTimer::singleShot(0, w.get(), [&] { closedAtOnce = w->close(); });
    w->Timer1Tick();

    EXPECT_FALSE(closedAtOnce) << "the close is put off while the labels are fetched";
    EXPECT_EQ(QStringLiteral("In0"), w->led(Group::Inputs, 0)->Label()) << "the fetch ran to its end";
    EXPECT_FALSE(w->bConnected()) << "a window being closed connects no more";
    EXPECT_FALSE(log(*w).contains(QStringLiteral("connecting")));
    EXPECT_TRUE(settle([&] { return !w->isVisible(); })) << "the put-off close follows";
}

TEST_F(FrmRemoteDiag, AnEditedLabelIsWrittenBackWholeOnClose)
{
    QByteArray file = labelFile(146);
    // The last line has a text of its own, which shows that lines nobody edited are written back
    // as they were fetched.
    file += "KEEP146\r\n";
    sim.putFile(QStringLiteral("RDIAG.TXT"), file);
    auto w = open();
    connect(*w);
    ucLed *light = w->led(Group::Inputs, 1);
    QTest::mouseClick(light->cmdLed, Qt::RightButton);
    ASSERT_TRUE(light->editing());
    EXPECT_EQ(QStringLiteral("L1"), light->Text1->text());
    // The old text is selected so that typing replaces it. The box opens with the bare label,
    // without number or padding.
    light->Text1->selectAll();
    QTest::keyClicks(light->Text1, QStringLiteral("Pump"));
    QTest::keyClick(light->Text1, Qt::Key_Return);
    EXPECT_FALSE(light->editing());
    EXPECT_EQ(QStringLiteral("02 Pump      "), light->caption());

    // Escape leaves a label as it was.
    ucLed *other = w->led(Group::Outputs, 0);
    QTest::mouseClick(other->cmdLed, Qt::RightButton);
    QTest::keyClicks(other->Text1, QStringLiteral("Nope"));
    QTest::keyClick(other->Text1, Qt::Key_Escape);
    EXPECT_EQ(QStringLiteral("L17"), other->Label());

    w->close();
    ASSERT_TRUE(settle([&] { return commands(QStringLiteral("ZX9100DFILE RDIAG.TXT")) == 1; }));
    ASSERT_TRUE(settle([&] { return sim.file(QStringLiteral("RDIAG.TXT")).contains("Pump"); }));
    const QList<QByteArray> lines = sim.file(QStringLiteral("RDIAG.TXT")).split('\n');
    // Splitting at the line feeds leaves an empty piece after the last one, so 147 lines give 148
    // parts, with a carriage return still at the end of the others.
    ASSERT_EQ(148, lines.size()) << "147 lines, each ended by CR LF";
    EXPECT_EQ(QByteArray("Pump\r"), lines.at(1));
    EXPECT_EQ(QByteArray("L17\r"), lines.at(17));
    EXPECT_EQ(QByteArray("KEEP146\r"), lines.at(146));
    EXPECT_EQ(QStringLiteral("Pump"), w->labels().label(1)) << "the table follows a write that worked";
}

TEST_F(FrmRemoteDiag, InternalLightsHaveNoLabelToEdit)
{
    auto w = open();
    connect(*w);
    ucLed *light = w->led(Group::Internal, 0);
    // The right click below must be ignored, as an edit here would have no line in the label file
    // to go to.
    EXPECT_FALSE(light->HasLabel());
    QTest::mouseClick(light->cmdLed, Qt::RightButton);
    EXPECT_FALSE(light->editing());
}

TEST_F(FrmRemoteDiag, AfterAFailedFetchNothingIsWrittenBack)
{
    sim.putFile(QStringLiteral("RDIAG.TXT"), labelFile(147));
    // The file arrives without its end line, so the link cannot tell that it is whole and the
    // fetch fails.
    sim.faults().noEndLine = true;
    auto w = open();
    w->Timer1Tick();
    EXPECT_FALSE(w->bRunning()) << "a failed fetch leaves the window idle";
    EXPECT_TRUE(w->bLedsBuilt()) << "the lights are built all the same";
    EXPECT_EQ(1, prompts.messages().size()) << "the link reports the failed fetch";
    EXPECT_EQ(QString(), w->led(Group::Inputs, 0)->Label());
    // The fault is removed before closing, so a write would get through if one were tried. The
    // zero count then means that the window did not try.
    sim.faults().noEndLine = false;

    // After a failed fetch the table does not hold the controller's labels. Writing it back for
    // one edit would replace the real file with blanks.
    w->led(Group::Inputs, 0)->setLabel(QStringLiteral("Edited"));
    w->close();
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands(QStringLiteral("ZX9100DFILE RDIAG.TXT")));
}

TEST_F(FrmRemoteDiag, LabelsChangeInMemoryOnlyAfterTheWriteWorked)
{
    sim.putFile(QStringLiteral("RDIAG.TXT"), labelFile(147));
    auto w = open();
    connect(*w);
    w->led(Group::Gpio, 0)->setLabel(QStringLiteral("Valve"));
    w->Disconnect();
    // The controller cannot be reached for the write.
    const QByteArray port = qgetenv("TORVANE_CONTROLLER_PORT");
    useDeadPort();
    w->SaveLabels();
    EXPECT_EQ(1, prompts.messages().size()) << "the link reports the failed write";
    // A change is found by comparing the lights with this table. If the table took the new text
    // before the write succeeded, the second SaveLabels() would see no difference and the edit
    // would be lost.
    EXPECT_EQ(QStringLiteral("L130"), w->labels().label(130));
    EXPECT_FALSE(sim.file(QStringLiteral("RDIAG.TXT")).contains("Valve"));

    qputenv("TORVANE_CONTROLLER_PORT", port);
    w->SaveLabels();
    ASSERT_TRUE(settle([&] { return sim.file(QStringLiteral("RDIAG.TXT")).contains("Valve"); }))
        << "the change is sent again";
    EXPECT_EQ(QStringLiteral("Valve"), w->labels().label(130));
}

// --- Printing -------------------------------------------------------------------------------------

TEST_F(FrmRemoteDiag, PrintsOnOneLandscapePage)
{
    auto w = open(false);
    // No tick may change the window while it is printed.
    w->Timer1->stop();
    const QString pdf = home.file(QStringLiteral("diag.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(w->printWindow(printer));
    // The caller's printer must come back as it was handed over. The orientation used for the page
    // is therefore read from the PDF itself.
    EXPECT_EQ(QPageLayout::Portrait, printer.pageLayout().orientation()) << "set back after printing";
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The media box gives the page's width and height; a width above the height means landscape.
    const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble()) << "landscape";
    // The character after the word Page is part of the pattern, so the page tree's "/Type /Pages"
    // entry is not counted.
    EXPECT_EQ(1, bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page>"));
}

TEST_F(FrmRemoteDiag, TheLogShowsOnlyInDeveloperMode)
{
    auto plain = open(false);
    EXPECT_FALSE(plain->List1->isVisibleTo(plain.get()));
    EXPECT_FALSE(plain->Check1->isVisibleTo(plain.get()));
    // Without developer mode the entry is dropped, not collected in the hidden list, which would
    // otherwise grow unseen with every poll.
    plain->AddLog(QStringLiteral("x"));
    EXPECT_EQ(0, plain->List1->count());
    auto developer = open(true);
    EXPECT_TRUE(developer->List1->isVisibleTo(developer.get()));
    developer->Check1->setChecked(true);
    developer->AddLog(QStringLiteral("a"));
    developer->AddLog(QStringLiteral("b"));
    // Two entries were added, so the last one is row 1.
    EXPECT_EQ(1, developer->List1->currentRow()) << "auto scroll selects the last entry";
}

} // namespace

namespace {

// Every frame's caption shows whole, the two column titles of the external ports too.
TEST_F(FrmRemoteDiag, FrameCaptionsAreNeverCut)
{
    auto w = open();
    for (QGroupBox *frame : w->findChildren<QGroupBox *>()) {
        // The title's width in the frame's own font must fit with 16 pixels to spare, because the
        // frame's edges take part of the width. Searching for the frames by type also covers ones
        // added later.
        EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()), frame->width() - 16)
            << frame->objectName().toStdString() << ": " << frame->title().toStdString();
    }
}

} // namespace

// The simulator's remote streams, talked to directly over a socket of the test's own.
#include "remotefixture.h"

#include <QTcpSocket>

namespace {

// Talks to the simulator as a plain TCP client, so these requests bypass the controller link and
// its recording socket.
class RemoteStreamsTest : public RemoteTest
{
protected:
    void SetUp() override
    {
        useNetwork();
        peer.connectToHost(QHostAddress::LocalHost, sim.port());
        // connectToHost() only starts connecting, so the wait is needed before a test writes.
        ASSERT_TRUE(settle([&] { return peer.state() == QAbstractSocket::ConnectedState; }));
    }
    // Sends a line and collects what comes back until it ends with end (or a while passed).
    QByteArray ask(const QByteArray &line, const QByteArray &end)
    {
        QByteArray got;
        peer.write(line + "\r\n");
        settle(
            [&] {
                // A reply may arrive in pieces, so each pass adds to what is already there. With
                // an empty end the condition stays false and the wait runs its full, shorter time.
                got += peer.readAll();
                return !end.isEmpty() && got.endsWith(end);
            },
            end.isEmpty() ? 100 : 5000);
        return got;
    }

    QTcpSocket peer;
};

TEST_F(RemoteStreamsTest, DiagnosticsFramesAndOutputCommands)
{
    streams.setLine('I', "101");
    streams.setLine('P', "1,2");
    EXPECT_EQ(QByteArray("P1,2\r\nI101\r\nX\r\n"), ask("ZX9100DIAG", "X\r\n"));
    EXPECT_EQ(QByteArray("X\r\n"), ask("ZX9100DIAGDIFF", "X\r\n")) << "nothing changed";

    EXPECT_EQ(QByteArray("OK\r\nENDFILE\r\n"), ask("ZX9100GCODE S5", "ENDFILE\r\n"));
    // Output numbers count from 1, so S5 lights the fifth flag.
    EXPECT_EQ(QByteArray("O0000100000000000000000000\r\nX\r\n"), ask("ZX9100DIAGDIFF", "X\r\n"));
    ask("ZX9100GCODE S103", "ENDFILE\r\n");
    // Sixteen direction flags come first; output 103 is then state 103 - 100 = 3, the fourth.
    EXPECT_EQ(QByteArray(16, '0') + "0001" + QByteArray(12, '0'), streams.line('G'));
    EXPECT_EQ((QStringList { "S5", "S103" }), streams.outputCommands());
}

TEST_F(RemoteStreamsTest, AGcodeLineOutsideTheDiagnosticsGetsNoReply)
{
    EXPECT_EQ(QByteArray(), ask("ZX9100GCODE G0 X1", QByteArray()));
    EXPECT_EQ((QStringList { "G0 X1" }), streams.outputCommands());
}

TEST_F(RemoteStreamsTest, RemoteDisplayAndKeys)
{
    streams.setScreen("\x1b[1;1fHELLO");
    streams.setKeyReply("41", "A!");
    EXPECT_EQ(QByteArray("\x1b[1;1fHELLO"), ask("REMOTEON", "HELLO"));
    EXPECT_EQ(QByteArray("A!"), ask("KEY=41", "A!"));
    // No reply is expected; the wait gives the simulator time to take the line.
    ask("KEY=0", QByteArray());
    ask("REMOTEOFF", QByteArray());
    EXPECT_EQ(1, streams.remoteOnCount());
    EXPECT_EQ(1, streams.remoteOffCount());
    EXPECT_EQ((QStringList { "41", "0" }), streams.keys());
    EXPECT_TRUE(sim.complaints().isEmpty()) << sim.complaints().join(QLatin1Char('\n')).toStdString();
}

} // namespace

// The simulator's own rules and its misbehaviour as the link meets it.
#include "comm_fixture.h"

// Matches names against a plain table first, then runs the link against a simulator told through
// faults() to misbehave. The link tests set faults and stored files before the exchange, because
// the simulator consults them while it answers, and afterwards compare both ends. Two tests send
// raw bytes, so they connect, wait for the simulator and close the transports themselves.
TEST(CommSimulator, DosPatternsIgnoreCase)
{
    struct Case
    {
        const char *name, *pattern;
        bool match;
    };
    // A plus stands for itself, and *.* also takes README, which has no dot. PART?.JOB takes
    // PART1.JOB but not PART12.JOB: a question mark is one character.
    const Case cases[] = {
        { "PART1.JOB", "*.*", true },
        { "README", "*.*", true },
        { "part1.job", "*.JOB", true },
        { "PART1.TJB", "*.JOB", false },
        { "PART1.JOB", "PART?.JOB", true },
        { "PART12.JOB", "PART?.JOB", false },
        { "Default.pmp", "DEFAULT.PMP", true },
        { "COMMAND.COM", "command.com", true },
        { "A+B.TXT", "A+B.*", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.match, ControllerSimulator::matchesPattern(c.name, c.pattern)) << c.name << " " << c.pattern;
}

namespace {

class CommSimulatorFaults : public LinkTest
{
};

} // namespace

TEST_F(CommSimulatorFaults, SlowReaderStillGetsEveryByte)
{
    use(Carrier::Tcp);
    sim.faults().slowReadMs = 1;
    sim.faults().slowReadBytes = 4096;
    QByteArray bytes(60000, 'q');
    home.write("SLOW.TXT", bytes);
    ASSERT_TRUE(link.DownloadFile("ZX9100DFILE SLOW.TXT", local("SLOW.TXT")));
    // The download can return while the simulator is still reading, so the comparison waits for
    // the stored file.
    ASSERT_TRUE(settle([&] { return sim.hasFile("SLOW.TXT"); }, 20000));
    EXPECT_TRUE(sim.file("SLOW.TXT") == bytes);
}

TEST_F(CommSimulatorFaults, FailedTransferInTheMiddleOfSeveral)
{
    use(Carrier::Tcp);
    // Transfers count from one: A passes, B is cut, and C passes again.
    sim.faults().failTransfer = 2;
    sim.putFile("A.TXT", "first file\r\n");
    sim.putFile("B.TXT", "second file, long enough to be cut\r\n");
    sim.putFile("C.TXT", "third file\r\n");
    home.write("B.TXT", "local B");
    EXPECT_TRUE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT")));
    EXPECT_FALSE(link.UploadFile("ZX9100FILE B.TXT", local("B.TXT")));
    EXPECT_EQ(
        "UploadFileTcp-The controller ended the connection before the transfer was complete.", prompts.lastMessage())
        << "told at once, not after the silence time-out";
    EXPECT_EQ("local B", home.read("B.TXT")) << "half a reply never replaces the local file";
    EXPECT_TRUE(link.UploadFile("ZX9100FILE C.TXT", local("C.TXT"))) << "the next exchange goes through";
    EXPECT_EQ("third file\r\n", home.read("C.TXT"));
}

TEST_F(CommSimulatorFaults, DlbinWithWrongSumIsNotStored)
{
    use(Carrier::Tcp);
    ASSERT_TRUE(link.ConnectController("127.0.0.1", true));
    // The count of 3 is right; only the sum is wrong, since 1 + 2 + 3 is 6 and not 999.
    ASSERT_TRUE(link.send("ZX9100DLBIN W.BIN,3,999\r\n\x01\x02\x03"));
    ASSERT_TRUE(settleCommands(1));
    link.closeTransports();
    EXPECT_FALSE(sim.hasFile("W.BIN"));
    ASSERT_EQ(1, sim.complaints().size());
}

TEST_F(CommSimulatorFaults, EndLineGluedToLastDataByte)
{
    use(Carrier::Tcp);
    ASSERT_TRUE(link.ConnectController("127.0.0.1", true));
    // Both commands go out in one send, so the simulator must find the marker inside BENDFILE and
    // start the next exchange right behind its line end.
    ASSERT_TRUE(link.send("ZX9100DFILE G.TXT\r\nA\r\nBENDFILE\r\nJOB P\r\nX\r\nENDJOB\r\n"));
    ASSERT_TRUE(settleCommands(2));
    link.closeTransports();
    EXPECT_EQ("A\r\nB", sim.file("G.TXT"));
    EXPECT_EQ("X\r\n", sim.file("P.JOB"));
    ASSERT_EQ(2, sim.exchanges().size());
    EXPECT_EQ("ZX9100DFILE G.TXT\r\nA\r\nBENDFILE\r\n", sim.exchanges().at(0).received);
    EXPECT_EQ("JOB P\r\nX\r\nENDJOB\r\n", sim.exchanges().at(1).received);
}

TEST_F(CommSimulatorFaults, NetworkSkipsTheSerialCheck)
{
    use(Carrier::Tcp);
    // Recording starts before the check, so an empty event list shows the serial port was left
    // alone.
    record();
    EXPECT_TRUE(link.RS232ComCheck());
    EXPECT_TRUE(serialRec->events.isEmpty());
}

// Text downloads (PC to controller) against the simulator, over TCP and the serial line.
#include "comm_fixture.h"

namespace {

// Sends text files and single commands to the simulated controller and checks the exact bytes that
// arrive, the way they were split into sends, and the prompts after a failure. TCP passes the
// file's bytes on unchanged in blocks, while the serial line first makes a link check and then
// sends line by line. The simulator handles its input separately from the call, so tests settle
// before they look at it. Pauses and time-outs are measured on the link's own clock.
class CommDownload : public LinkTest
{
};

// Notes the clock when the link closes an open connection.
class TimedRecorder : public RecordingTransport
{
public:
    using RecordingTransport::RecordingTransport;
    void close() override
    {
        // Asked before the base class closes, since isOpen() would be false afterwards. Closing a
        // second time leaves the noted time alone.
        if (isOpen())
            closedAt = Clock::current().steadyMs();
        RecordingTransport::close();
    }
    // -1 stands for "not closed yet", as 0 could be a real clock reading.
    qint64 closedAt = -1;
};

const QByteArray kJob = "G00 X1.000 Y2.000\r\nG01 Z-0.500\r\nM30\r\n";

} // namespace

TEST_F(CommDownload, TcpSendsCommandFileBytesAndEndJob)
{
    use(Carrier::Tcp);
    home.write("PART1.JOB", kJob);
    ASSERT_TRUE(link.DownloadFile("JOB PART1", local("PART1.JOB")));
    ASSERT_TRUE(settleCommands(1));
    ASSERT_EQ(1, sim.exchanges().size());
    // The end line travels after the file but is not part of it, as the stored copy below shows.
    EXPECT_EQ("JOB PART1\r\n" + kJob + "ENDJOB\r\n", sim.exchanges().at(0).received);
    EXPECT_EQ(kJob, sim.file("PART1.JOB"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
    EXPECT_EQ(1, wait.closed) << "the TCP form closes the wait window at its end";
}

TEST_F(CommDownload, BareNamesAreTheInstallationFolderFilesWhateverTheirCase)
{
    // Controller names are upper case, files on disk may not be; the test's current folder
    // is not the installation folder.
    use(Carrier::Tcp);
    // The name on disk is lower case and the one asked for below is upper case, so an exact match
    // would not find the file.
    home.write("part3.job", kJob);
    ASSERT_TRUE(link.DownloadFile("JOB PART3", "PART3.JOB")) << prompts.lastMessage().toStdString();
    ASSERT_TRUE(settleCommands(1));
    EXPECT_EQ(kJob, sim.file("PART3.JOB"));

    sim.putFile("PART3.JOB", "M30\r\n");
    ASSERT_TRUE(link.UploadFile("ZX9100FILE PART3.JOB", "PART3.JOB")) << prompts.lastMessage().toStdString();
    // QDir matches name filters without regard to case by default, so a second file called
    // PART3.JOB would show up in this list.
    EXPECT_EQ(QStringList { "part3.job" }, QDir(home.path()).entryList({ "*.job" }, QDir::Files))
        << "replaced, not doubled";
    EXPECT_EQ("M30\r\n", home.read("part3.job"));
}

TEST_F(CommDownload, TcpNonJobPathEndsWithEndFileAndLastLineWithoutEnd)
{
    use(Carrier::Tcp);
    home.write("NOTES.TXT", "A\r\nB");
    ASSERT_TRUE(link.DownloadFile("ZX9100DFILE NOTES.TXT", local("NOTES.TXT")));
    ASSERT_TRUE(settleCommands(1));
    // Over TCP the bytes go as they are, so the end line follows the last byte directly.
    EXPECT_EQ("ZX9100DFILE NOTES.TXT\r\nA\r\nBENDFILE\r\n", sim.exchanges().at(0).received);
    EXPECT_EQ("A\r\nB", sim.file("NOTES.TXT"));
}

TEST_F(CommDownload, TcpBlocksOf2900)
{
    use(Carrier::Tcp);
    record();
    // 5800 is exactly two blocks and must not be followed by an empty third one; 2901 leaves a
    // block of a single byte.
    for (const qsizetype size : { qsizetype(5800), qsizetype(2901) }) {
        socketRec->sends.clear();
        QByteArray bytes(size, 'x');
        // 2900 is not a multiple of 26, so the second block starts with 'o' and not 'a', and
        // blocks in the wrong order would be noticed.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        home.write("BIG.TXT", bytes);
        ASSERT_TRUE(link.DownloadFile("ZX9100DFILE BIG.TXT", local("BIG.TXT")));
        QList<qsizetype> sizes;
        for (const QByteArray &s : std::as_const(socketRec->sends))
            sizes << s.size();
        const qsizetype last = size - 2900;
        // The command with its line end is 21 bytes and ENDFILE with its own is 9. Both go as
        // sends of their own, apart from the data.
        EXPECT_EQ((QList<qsizetype> { 21, 2900, last, 9 }), sizes) << "file of " << size;
        // Waiting for the name alone would not do: in the second round the file of the first is
        // still there.
        ASSERT_TRUE(settle([&] { return sim.file("BIG.TXT") == bytes; }));
    }
}

TEST_F(CommDownload, TcpPauseAfterClosingGrowsWithTheFile)
{
    use(Carrier::Tcp);
    auto socket = std::make_unique<TimedRecorder>(std::make_unique<TcpTransport>());
    TimedRecorder *timed = socket.get();
    link.setTransports(nullptr, std::move(socket));
    // 1250 ms per 100,000 bytes, a half going to the even neighbour.
    const struct
    {
        qsizetype size;
        qint64 pauseMs;
    } cases[] = { { 100000, 1250 }, { 40, 0 }, { 200, 2 }, { 600, 8 }, { 0, 0 } };
    // The pause is the size divided by 80. 40 bytes give 0.5, which becomes 0; 200 give 2.5, which
    // becomes 2; 600 give 7.5, which becomes 8.
    for (const auto &c : cases) {
        home.write("S.TXT", QByteArray(c.size, 'x'));
        // A time left over from the previous round would otherwise pass the check that the
        // connection was closed.
        timed->closedAt = -1;
        ASSERT_TRUE(link.DownloadFile("ZX9100DFILE S.TXT", local("S.TXT"))) << c.size;
        ASSERT_GE(timed->closedAt, 0) << c.size;
        EXPECT_EQ(c.pauseMs, clock.steadyMs() - timed->closedAt) << "file of " << c.size << " bytes";
    }
}

TEST_F(CommDownload, TcpEmptyFileSendsCommandAndEndLine)
{
    use(Carrier::Tcp);
    // With old contents in place, a copy that was emptied can be told from one that was never
    // touched.
    sim.putFile("EMPTY.TXT", "old contents");
    home.write("EMPTY.TXT", "");
    ASSERT_TRUE(link.DownloadFile("ZX9100DFILE EMPTY.TXT", local("EMPTY.TXT")));
    ASSERT_TRUE(settleCommands(1));
    EXPECT_EQ("ZX9100DFILE EMPTY.TXT\r\nENDFILE\r\n", sim.exchanges().at(0).received);
    EXPECT_EQ("", sim.file("EMPTY.TXT")) << "the controller's copy is emptied";
}

TEST_F(CommDownload, SerialChecksLinkThenSendsLines)
{
    use(Carrier::Serial);
    record();
    home.write("PART1.JOB", "G00 X1\nG01 Z-1\r\nM30");
    ASSERT_TRUE(link.DownloadFile("JOB PART1", local("PART1.JOB")));
    // The link check counts as a command too, so two are expected for one download.
    ASSERT_TRUE(settleCommands(2));
    ASSERT_EQ(2, sim.exchanges().size());
    EXPECT_EQ("ZX9100FILES COMMAND.COM\r\n", sim.exchanges().at(0).received);
    // Every line goes with CR LF, the last one too, whatever its ends were in the file.
    EXPECT_EQ("JOB PART1\r\nG00 X1\r\nG01 Z-1\r\nM30\r\nENDJOB\r\n", sim.exchanges().at(1).received);
    // The link check is an exchange of its own: the port is closed between the two.
    EXPECT_EQ((QStringList { "open", "send", "close", "open", "send", "send", "send", "send", "send", "close" }),
        serialRec->events);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
    EXPECT_EQ(0, wait.closed) << "the caller closes the wait window after a serial success";
}

TEST_F(CommDownload, SerialWithNothingAnsweringSendsNothingOfTheFile)
{
    use(Carrier::Serial);
    sim.faults().silent = true;
    home.write("PART1.JOB", kJob);
    const qint64 start = clock.steadyMs();
    EXPECT_FALSE(link.DownloadFile("JOB PART1", local("PART1.JOB")));
    EXPECT_GT(clock.steadyMs() - start, 5000) << "the check waits out more than 5 whole seconds";
    EXPECT_EQ(QStringList { "DownloadFile-Communication check failed. Check Cable." }, prompts.messages());
    EXPECT_GE(wait.closed, 1);
    // The condition is never true, so this just gives stray bytes time to arrive before the
    // history is checked.
    settle([] { return false; }, 100);
    EXPECT_EQ(QStringList { "ZX9100FILES COMMAND.COM" }, sim.history());
    EXPECT_FALSE(sim.allReceived().contains("JOB PART1"));
}

TEST_F(CommDownload, MissingFileIsReportedBeforeAnythingIsSent)
{
    for (const Carrier carrier : { Carrier::Tcp, Carrier::Serial }) {
        use(carrier);
        // Messages add up over the rounds, and the count below is for one carrier.
        prompts.clear();
        EXPECT_FALSE(link.DownloadFile("JOB NOPE", local("NOPE.JOB")));
        ASSERT_EQ(1, prompts.messages().size());
        EXPECT_TRUE(prompts.lastMessage().startsWith(carrier == Carrier::Tcp ? "DownloadFileTcp-" : "DownloadFile-"))
            << prompts.lastMessage().toStdString();
    }
    settle([] { return false; }, 100);
    EXPECT_TRUE(sim.allReceived().isEmpty());
}

TEST_F(CommDownload, CommandWithLineBreakIsRefused)
{
    use(Carrier::Tcp);
    home.write("A.TXT", "x");
    // A line break would end the first command and let the controller take the rest as a second
    // one. A lone line feed, as in the next call, is refused as well.
    EXPECT_FALSE(link.DownloadFile("ZX9100DFILE A.TXT\r\nZX9100DELETE B.TXT", local("A.TXT")));
    EXPECT_FALSE(link.DownloadString("ZX9100DELETE A.TXT\nREBOOT"));
    ASSERT_EQ(2, prompts.messages().size());
    EXPECT_TRUE(prompts.messages().at(0).startsWith("DownloadFileTcp-"));
    EXPECT_TRUE(prompts.messages().at(1).startsWith("Download-"));
    settle([] { return false; }, 100);
    EXPECT_TRUE(sim.allReceived().isEmpty());
}

TEST_F(CommDownload, StuckOutputIsReportedAsFailure)
{
    // Bytes that never leave must not end in "Download Complete" at the caller.
    for (const Carrier carrier : { Carrier::Tcp, Carrier::Serial }) {
        use(carrier);
        // Fresh recorders are needed in each round, after the carrier is chosen, so that the stuck
        // count applies to the transport in use.
        record();
        (carrier == Carrier::Tcp ? socketRec : serialRec)->stuck = 300;
        prompts.clear();
        home.write("A.TXT", "x\r\n");
        EXPECT_FALSE(link.DownloadFile("ZX9100DFILE A.TXT", local("A.TXT")));
        // This message is the same on both carriers and has no method name in front.
        EXPECT_EQ(QStringList { "300 bytes stuck in output buffer" }, prompts.messages());
        EXPECT_FALSE(link.serialPort().isOpen());
        EXPECT_FALSE(link.socket().isOpen());
    }
}

TEST_F(CommDownload, DownloadStringOverBothCarriers)
{
    use(Carrier::Tcp);
    ASSERT_TRUE(link.DownloadString("ZX9100DATE 12/14/26 13:05:09"));
    ASSERT_TRUE(settleCommands(1));
    EXPECT_EQ("12/14/26 13:05:09", sim.clock());

    use(Carrier::Serial);
    record();
    const qint64 start = clock.steadyMs();
    ASSERT_TRUE(link.DownloadString("REBOOT"));
    EXPECT_EQ(QList<QByteArray> { "REBOOT\r\n" }, serialRec->sends);
    // A single command goes out without the link check that DownloadFile makes first.
    EXPECT_EQ((QStringList { "open", "send", "close" }), serialRec->events);
    EXPECT_GE(clock.steadyMs() - start, 1000) << "the port stays open a second before it closes";
    // The simulator's count runs on across the change of carrier: one command over TCP and one
    // over the serial line.
    ASSERT_TRUE(settleCommands(2));
    EXPECT_EQ(1, sim.reboots());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

TEST_F(CommDownload, SerialPortThatCannotOpenFailsTheCheck)
{
    modMain::WriteSetting("Settings", "ComPort", "3");
    // The device path lies inside the temporary home folder, where no such file was made, so
    // opening it has to fail. The user sees the same message as for a device that does not answer.
    modMain::WriteSetting("Settings", "ComDevice3", home.file("no-such-tty"));
    home.write("PART1.JOB", kJob);
    EXPECT_FALSE(link.DownloadFile("JOB PART1", local("PART1.JOB")));
    EXPECT_EQ(QStringList { "DownloadFile-Communication check failed. Check Cable." }, prompts.messages());
    EXPECT_FALSE(link.serialPort().isOpen());
}

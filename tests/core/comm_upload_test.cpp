// Uploads (controller to PC) against the simulator: the reply's line ends, the end marker in
// every shape the controller may send it, silence, abort and connection failures.
#include "comm_fixture.h"

#include <QTcpServer>
#include <QTimer>

namespace {

// Runs the parameterised upload tests once over TCP (true) and once over serial (false). The
// parameter picks the carrier and, where the two upload forms write different bytes, the expected
// file. A test prepares the simulator's files or faults, runs the upload, then checks its return
// value, the local file and the messages shown. Waits are measured on the fixture's clock, not in
// real time. The TCP-only class further down covers connecting, the time-out argument and the busy
// signal.
class CommUpload : public LinkTest, public ::testing::WithParamInterface<bool>
{
protected:
    Carrier carrier() const { return GetParam() ? Carrier::Tcp : Carrier::Serial; }
    bool tcp() const { return GetParam(); }
};

// One stored file and what it must become on each carrier; the two results differ only in the row
// with a CR inside a line.
struct ReplyCase
{
    const char *what;
    QByteArray stored; // the controller's file, sent as the reply
    QByteArray serialOut; // the local file after a serial upload
    QByteArray tcpOut; // after a TCP upload
};

// Line ends come out as CR LF however the controller wrote them: in the second row the bare LF
// after A gains a CR, and the doubled CR after B shrinks to one.
const ReplyCase kReplies[] = {
    { "mixed line ends", "A\r\nB\n", "A\r\nB\r\n", "A\r\nB\r\n" },
    { "CR CR LF", "A\nB\r\r\n", "A\r\nB\r\n", "A\r\nB\r\n" },
    // A CR inside a line: dropped by the serial form, kept by the TCP form.
    { "CR inside a line", "A\rB\r\n", "AB\r\n", "A\rB\r\n" },
    // An empty reply to a fetch is a file the controller does not hold (comm_missing_test.cpp).
    { "a blank line", "\r\n", "\r\n", "\r\n" },
};

} // namespace

TEST_P(CommUpload, ReplyLineEnds)
{
    use(carrier());
    for (const ReplyCase &c : kReplies) {
        // The name stays the same, so each upload must replace the previous result: the blank line
        // leaves two bytes and nothing of the longer file before it.
        sim.putFile("R.TXT", c.stored);
        ASSERT_TRUE(link.UploadFile("ZX9100FILE R.TXT", local("R.TXT"))) << c.what;
        EXPECT_TRUE(home.exists("R.TXT")) << c.what;
        EXPECT_EQ(tcp() ? c.tcpOut : c.serialOut, home.read("R.TXT")) << c.what;
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

TEST_P(CommUpload, EndMarkerSplitAtEveryOffset)
{
    use(carrier());
    record();
    sim.putFile("S.TXT", "LINE1\r\nLINE2\r\n");
    // ENDFILE has seven letters, so 1 to 6 are all the cuts inside it; at 3 the first part ends in
    // END.
    for (int offset = 1; offset <= 6; ++offset) {
        sim.faults().splitEndAt = offset;
        // Emptied each round, or the previous round's identical result could pass for this one's.
        home.write("S.TXT", "");
        RecordingTransport *rec = tcp() ? socketRec : serialRec;
        // Cleared so that the count of two parts below covers this round alone.
        rec->received.clear();
        ASSERT_TRUE(link.UploadFile("ZX9100FILE S.TXT", local("S.TXT"))) << "split after " << offset;
        EXPECT_EQ("LINE1\r\nLINE2\r\n", home.read("S.TXT")) << "split after " << offset;
        // The marker really came in two parts.
        ASSERT_EQ(2, rec->received.size()) << "split after " << offset;
        EXPECT_TRUE(rec->received.at(0).endsWith(QByteArray("ENDFILE").left(offset)));
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

TEST_P(CommUpload, EndMarkerGluedToLastLine)
{
    use(carrier());
    // The marker takes the place of the last line end, so the final line arrives as BENDFILE and
    // the marker has to be found inside it.
    sim.faults().glueEnd = true;
    sim.putFile("G.TXT", "A\r\nB\r\n");
    ASSERT_TRUE(link.UploadFile("ZX9100FILE G.TXT", local("G.TXT")));
    // The serial form writes whole lines; the TCP form keeps the bytes before the marker.
    EXPECT_EQ(tcp() ? QByteArray("A\r\nB") : QByteArray("A\r\nB\r\n"), home.read("G.TXT"));
}

TEST_P(CommUpload, FileListingIsTheControllerFileList)
{
    use(carrier());
    sim.putFile("PART1.JOB", "x");
    sim.putFile("part2.job", "x");
    sim.putFile("LOGO.TJB", "x");
    ASSERT_FALSE(home.exists("Temp")) << "the listing makes the Temp folder it needs";
    // The lower-case pattern also finds PART1.JOB, and the names come back in the case they were
    // stored in. LOGO.TJB stays out.
    ASSERT_TRUE(link.UploadFile("ZX9100FILES *.job", ControllerLink::ControllerFileList()));
    EXPECT_EQ("PART1.JOB\r\npart2.job\r\n", home.read("Temp/tmp.lst"));
    // Unlike the fetch of a file, a listing with an empty reply succeeds, and it must clear the
    // names left by the first listing.
    ASSERT_TRUE(link.UploadFile("ZX9100FILES NONE.*", ControllerLink::ControllerFileList()));
    EXPECT_EQ("", home.read("Temp/tmp.lst")) << "nothing matched: an empty list";
}

TEST_P(CommUpload, SilenceTimesOutOnTheClockAndKeepsTheLocalFile)
{
    use(carrier());
    sim.faults().silent = true;
    home.write("KEEP.TXT", "operator's copy");
    const qint64 start = clock.steadyMs();
    EXPECT_FALSE(link.UploadFile("ZX9100FILE KEEP.TXT", local("KEEP.TXT")));
    const qint64 waited = clock.steadyMs() - start;
    // Eleven is the first whole second past ten, hence 11000 and not 10000. The upper bound leaves
    // five seconds for the operation's other pauses.
    EXPECT_GT(waited, 11000) << "more than 10 whole seconds of silence";
    EXPECT_LT(waited, 16000);
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_EQ("Timeout waiting for controller\r\n\r\n" + local("KEEP.TXT"), prompts.lastMessage());
    EXPECT_EQ("Upload", prompts.shown().last().title);
    EXPECT_GE(wait.closed, 1);
    EXPECT_EQ("operator's copy", home.read("KEEP.TXT")) << "a failed upload leaves the local file unchanged";
}

TEST_P(CommUpload, LinesWithoutEndLineKeepTheWaitGoing)
{
    use(carrier());
    // Both lines arrive and only the marker is left out. Without it the reply is not complete, so
    // the lines already received must not reach the local file.
    sim.faults().noEndLine = true;
    sim.putFile("N.TXT", "A\r\nB\r\n");
    home.write("N.TXT", "before");
    EXPECT_FALSE(link.UploadFile("ZX9100FILE N.TXT", local("N.TXT")));
    EXPECT_TRUE(prompts.lastMessage().startsWith("Timeout waiting for controller"));
    EXPECT_EQ("before", home.read("N.TXT"));
}

TEST_P(CommUpload, AbortEndsTheWaitWithoutMessage)
{
    use(carrier());
    sim.faults().silent = true;
    home.write("A.TXT", "kept");
    // The zero timer fires once the upload lets events run, so the abort lands inside the wait.
    // The silent controller gives the wait no other end but the time-out.
    QTimer::singleShot(0, &sim, [this] { link.setAbort(true); });
    EXPECT_FALSE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT")));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
    // This bound tells the abort from a time-out, which takes more than ten seconds of the clock.
    EXPECT_LT(clock.steadyMs(), 2000) << "ended on the next pass";
    EXPECT_EQ("kept", home.read("A.TXT"));
}

TEST_P(CommUpload, SecondExchangeDuringAWaitIsRefused)
{
    use(carrier());
    sim.putFile("A.TXT", "A\r\n");
    // Starts as true, so a false afterwards proves both that the timer ran and that the call was
    // refused.
    bool second = true;
    QTimer::singleShot(0, &sim, [&] { second = link.DownloadString("ZX9100DELETE A.TXT"); });
    ASSERT_TRUE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT")));
    EXPECT_FALSE(second);
    EXPECT_TRUE(prompts.messages().isEmpty()) << "the refusal waits until the running exchange has ended";
    // The refusal's message is held back for the event loop, so it appears only after this call.
    QCoreApplication::processEvents();
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Download-Another exchange")) << prompts.lastMessage().toStdString();
    // The file is still there because the refused delete never reached the controller.
    EXPECT_TRUE(sim.hasFile("A.TXT"));
    EXPECT_FALSE(link.busy());
}

TEST_P(CommUpload, RefusalReadSlowlyNeverTimesOutTheRunningExchange)
{
    use(carrier());
    // The reply comes in two parts; the second part is held back until the operator has read
    // the refusal, which takes fifteen seconds of the clock.
    sim.registerCommand("FILE", [this](ControllerSimulator::Session &s, const QByteArray &) {
        // The handler supplies the whole reply itself, the marker included; without ENDFILE the
        // upload would run into its time-out.
        s.write("FIRST\r\n");
        s.writeLater("SECOND\r\nENDFILE\r\n", 50);
    });
    // Fifteen seconds is longer than the silence the link allows, so a message shown during the
    // exchange would make the upload time out.
    prompts.whileShown = [this](const QString &) { clock.advance(15000); };
    bool second = true;
    // Asking from the link's own data signal puts the second request in the middle of the reply.
    // The single-shot connection makes it happen once, which is why exactly one message is
    // expected below.
    QObject::connect(
        &link, &ControllerLink::dataArrived, &sim,
        [&] {
            if (second)
                second = link.DownloadString("ZX9100DELETE A.TXT");
        },
        Qt::SingleShotConnection);
    EXPECT_TRUE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT"))) << prompts.messages().join("|").toStdString();
    EXPECT_FALSE(second);
    EXPECT_EQ("FIRST\r\nSECOND\r\n", home.read("A.TXT"));
    QCoreApplication::processEvents();
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Download-Another exchange")) << prompts.lastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Carriers, CommUpload, ::testing::Bool(), [](const auto &info) { return std::string(carrierName(info.param)); });

// Cases that exist only on the network. Two of them skip use() and write the settings themselves,
// because they need an address or port the simulator does not serve.
class CommUploadTcp : public LinkTest
{
};

TEST_F(CommUploadTcp, RefusedConnectionGivesTheConnectTimeout)
{
    // A port that nothing listens on: bind one, note it, close it.
    quint16 port = 0;
    {
        // The inner block ends the probe's life, and with it the listening, before the upload
        // tries the port.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    // The port travels in the environment, while the settings hold the address and the ComPort
    // value 5 that selects the network.
    qputenv("TORVANE_CONTROLLER_PORT", QByteArray::number(port));
    modMain::WriteSetting("Settings", "ComPort", "5");
    modMain::WriteSetting("Settings", "IP", "127.0.0.1");
    home.write("A.TXT", "kept");
    EXPECT_FALSE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT")));
    ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join("|").toStdString();
    EXPECT_EQ("Timeout waiting for controller IP=127.0.0.1\r\nConnection refused\r\n\r\nIs the controller switched on "
              "and on the network? Is its IP address in Options right?",
        prompts.lastMessage());
    // The title tells the stage that failed: Connect here, Upload when a connected controller
    // stays silent.
    EXPECT_EQ("Connect", prompts.shown().last().title);
    EXPECT_GE(wait.closed, 1);
    EXPECT_EQ("kept", home.read("A.TXT"));
    EXPECT_LT(clock.steadyMs(), 1000) << "a refusal is told at once, not after the connect time-out";
}

TEST_F(CommUploadTcp, EmptyAddressFailsAtOnce)
{
    // No IP is written, so the message has nothing between "IP=" and the line end.
    modMain::WriteSetting("Settings", "ComPort", "5");
    EXPECT_FALSE(link.UploadFile("ZX9100UPLOAD", local("temp.set")));
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Timeout waiting for controller IP=\r\n"));
    EXPECT_LT(clock.steadyMs(), 1000);
}

TEST_F(CommUploadTcp, ConnectionClosedOnAcceptTimesOut)
{
    use(Carrier::Tcp);
    sim.faults().closeOnAccept = true;
    EXPECT_FALSE(link.UploadFile("ZX9100HISTORY", local("temp.hst")));
    // The close may be noticed before or after the connection stands, and the message differs, so
    // the test only asks that there is one.
    EXPECT_FALSE(prompts.messages().isEmpty());
    EXPECT_FALSE(home.exists("temp.hst"));
}

TEST_F(CommUploadTcp, TimeoutZeroBecomesTen)
{
    use(Carrier::Tcp);
    int timeout = 0;
    sim.putFile("A.TXT", "x\r\n");
    // The time-out is passed by reference: a zero is replaced by the default, and the caller sees
    // the value used.
    ASSERT_TRUE(link.uploadFileTcp("127.0.0.1", "ZX9100FILE A.TXT", local("A.TXT"), timeout));
    EXPECT_EQ(10, timeout);
}

TEST_F(CommUploadTcp, BusyIsSignalledAroundEachExchange)
{
    use(Carrier::Tcp);
    sim.putFile("A.TXT", "A\r\n");
    QList<bool> changes;
    QObject::connect(&link, &ControllerLink::busyChanged, &sim, [&](bool busy) { changes << busy; });
    ASSERT_TRUE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT")));
    // Exactly one pair in this order: a missing false would leave a listener believing the link is
    // still busy.
    EXPECT_EQ((QList<bool> { true, false }), changes);
}

// How the controller ends a connection or talks out of turn: a close after taking a whole
// transfer is no failure, a reset or a close before the end is; a download keeps nothing the
// controller sends meanwhile; the silence of an upload counts from its last line.
#include "comm_fixture.h"

#include <functional>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// How the controller ends the connection of a download.
enum class Peer { ClosesWhenDone, ClosesWithoutReading, Resets };

const char *peerName(Peer peer)
{
    switch (peer) {
    case Peer::ClosesWhenDone:
        return "ClosesWhenDone";
    case Peer::ClosesWithoutReading:
        return "ClosesWithoutReading";
    case Peer::Resets:
        return "Resets";
    }
    return "";
}

// One download operation: what it does, the message prefix of its failures, and the stored file
// it leaves on success ("" for a single command).
struct Download
{
    const char *name;
    std::function<bool(ControllerLink &, const QString &home)> run;
    const char *prefix;
    const char *stored;
};

const QByteArray kJob = "G00 X1.000 Y2.000\r\nM30\r\n";

const Download kDownloads[] = {
    { "Job", [](ControllerLink &l, const QString &h) { return l.DownloadFile("JOB PART1", h + "/PART1.JOB"); },
        "DownloadFileTcp-", "PART1.JOB" },
    { "TextFile",
        [](ControllerLink &l, const QString &h) { return l.DownloadFile("ZX9100DFILE NOTES.TXT", h + "/NOTES.TXT"); },
        "DownloadFileTcp-", "NOTES.TXT" },
    { "ByteStream",
        [](ControllerLink &l, const QString &h) { return l.DownloadBinaryFile("ZX9100DLBIN A.RAS", h + "/A.RAS"); },
        "Download-", "A.RAS" },
    { "Command", [](ControllerLink &l, const QString &) { return l.DownloadString("ZX9100DATE 12/14/26 13:05:09"); },
        "Download-", "" },
};

class CommPeerEnd : public LinkTest, public ::testing::WithParamInterface<std::tuple<int, Peer>>
{
protected:
    const Download &download() const { return kDownloads[std::get<0>(GetParam())]; }
    Peer peer() const { return std::get<1>(GetParam()); }
};

} // namespace

TEST_P(CommPeerEnd, OnlyAControllerThatTookEverythingMakesADownloadDone)
{
    use(Carrier::Tcp);
    home.write("PART1.JOB", kJob);
    home.write("NOTES.TXT", "A\r\nB\r\n");
    home.write("A.RAS", QByteArray(5000, '\xff'));
    sim.faults().closeWhenDone = peer() == Peer::ClosesWhenDone;
    sim.faults().closeOnAccept = peer() == Peer::ClosesWithoutReading;
    sim.faults().resetOnData = peer() == Peer::Resets;

    const bool done = download().run(link, home.path());
    if (peer() == Peer::ClosesWhenDone) {
        EXPECT_TRUE(done) << prompts.messages().join("|").toStdString();
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
        ASSERT_TRUE(settleCommands(1));
        if (QByteArray(download().stored).isEmpty())
            EXPECT_EQ("12/14/26 13:05:09", sim.clock());
        else
            EXPECT_EQ(home.read(download().stored), sim.file(download().stored));
    } else {
        EXPECT_FALSE(done) << "a controller that did not take the transfer";
        ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join("|").toStdString();
        // A close before the connection stood is the connect message; else the link's own.
        const QString message = prompts.lastMessage();
        EXPECT_TRUE(message
                == download().prefix
                    + QStringLiteral("The controller ended the connection before the transfer was complete.")
            || message.startsWith("Timeout waiting for controller IP=127.0.0.1\r\n"))
            << message.toStdString();
        EXPECT_LT(clock.steadyMs(), 10000) << "told at once";
    }
    EXPECT_GE(wait.closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Downloads, CommPeerEnd,
    ::testing::Combine(::testing::Range(0, int(std::size(kDownloads))),
        ::testing::Values(Peer::ClosesWhenDone, Peer::ClosesWithoutReading, Peer::Resets)),
    [](const auto &info) {
        return std::string(kDownloads[std::get<0>(info.param)].name) + peerName(std::get<1>(info.param));
    });

namespace {

class CommPeerUpload : public LinkTest, public ::testing::WithParamInterface<int>
{
};

} // namespace

// The end marker comes in two pieces and the controller closes right behind the second: the
// reply is whole, whatever the controller does next.
TEST_P(CommPeerUpload, AnEndMarkerInPiecesBeforeTheCloseCompletesTheUpload)
{
    use(Carrier::Tcp);
    sim.faults().closeWhenDone = true;
    sim.faults().splitEndAt = GetParam();
    sim.putFile("A.TXT", "one\r\ntwo\r\n");
    home.write("A.TXT", "old");
    EXPECT_TRUE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT"))) << prompts.messages().join("|").toStdString();
    EXPECT_EQ("one\r\ntwo\r\n", home.read("A.TXT"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(SplitAfter, CommPeerUpload, ::testing::Range(0, 7));

namespace {

class CommPeerHalfway : public LinkTest, public ::testing::WithParamInterface<bool>
{
};

} // namespace

// The controller closes (false) or resets (true) the connection half-way through its reply: the
// upload says so at once and the local file stays as it was.
TEST_P(CommPeerHalfway, AnUploadCutShortSaysSoAtOnce)
{
    use(Carrier::Tcp);
    if (GetParam())
        sim.faults().resetOnData = true;
    else
        sim.faults().failTransfer = 1;
    sim.putFile("A.TXT", QByteArray(20000, 'a') + "\r\n");
    home.write("A.TXT", "kept");
    EXPECT_FALSE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT")));
    EXPECT_EQ(QStringList { "UploadFileTcp-The controller ended the connection before the transfer was complete." },
        prompts.messages());
    EXPECT_LT(clock.steadyMs(), 5000) << "not after the silence time-out";
    EXPECT_EQ("kept", home.read("A.TXT"));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CommPeerHalfway, ::testing::Bool(), [](const auto &info) { return info.param ? "reset" : "close"; });

namespace {

class CommFlood : public LinkTest, public ::testing::WithParamInterface<bool>
{
protected:
    bool bytes() const { return GetParam(); }
};

} // namespace

// A controller that floods while a 405 KB file goes to it over TCP: the download succeeds and
// the link holds none of the flood. (The serial download lets no events run while it sends.)
TEST_P(CommFlood, ADownloadKeepsNothingTheControllerSendsMeanwhile)
{
    use(Carrier::Tcp);
    sim.faults().floodBlock = 4096;
    sim.faults().floodDuringData = true;
    QByteArray job;
    while (job.size() < 405 * 1024)
        job += "G01 X" + QByteArray::number(job.size()) + " Y2.000\r\n";
    home.write("BIG.JOB", job);
    qint64 arrived = 0;
    qsizetype held = 0;
    QObject::connect(&link.socket(), &Transport::dataReceived, &sim, [&](const QByteArray &received) {
        arrived += received.size();
        held = qMax(held, link.buffer().size());
    });
    const bool sent = bytes() ? link.DownloadBinaryFile("ZX9100DLBIN BIG.JOB", local("BIG.JOB"))
                              : link.DownloadFile("JOB BIG", local("BIG.JOB"));
    EXPECT_TRUE(sent) << prompts.messages().join("|").toStdString();
    EXPECT_GT(arrived, 64 * 1024) << "the controller flooded";
    EXPECT_EQ(0, held) << "nothing of the flood is kept";
    EXPECT_EQ(0, link.buffer().size());
    ASSERT_TRUE(settle([&] { return sim.file("BIG.JOB") == job; }));
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, CommFlood, ::testing::Bool(), [](const auto &info) { return info.param ? "bytes" : "text"; });

namespace {

struct Trickle
{
    const char *name;
    bool tcp;
    bool exact;
};

class CommTrickle : public LinkTest, public ::testing::WithParamInterface<Trickle>
{
};

} // namespace

// A controller that sends a byte now and then and never a line end: the upload times out ten
// whole seconds after the last line (here: the command), and the local file stays as it was.
TEST_P(CommTrickle, BytesWithoutALineEndDoNotKeepTheWaitGoing)
{
    use(GetParam().tcp ? Carrier::Tcp : Carrier::Serial);
    // A byte every 20 ms of real time is a byte about every second on the link's clock.
    sim.faults().trickleMs = 20;
    link.setTransferLimits({ 64 * kMegabyte, 300 });
    home.write("A.TXT", "kept");
    const bool fetched = GetParam().exact ? link.UploadFileExact("ZX9100FILE A.TXT", local("A.TXT"))
                                          : link.UploadFile("ZX9100FILE A.TXT", local("A.TXT"));
    EXPECT_FALSE(fetched);
    EXPECT_EQ(QStringList { "Timeout waiting for controller\r\n\r\n" + local("A.TXT") }, prompts.messages());
    EXPECT_GT(clock.steadyMs(), 10000);
    EXPECT_LT(clock.steadyMs(), 13000) << "about ten seconds after the last line";
    EXPECT_EQ("kept", home.read("A.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Uploads, CommTrickle,
    ::testing::Values(Trickle { "TcpText", true, false }, Trickle { "TcpExact", true, true },
        Trickle { "SerialText", false, false }, Trickle { "SerialExact", false, true }),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

class CommRefused : public LinkTest
{
};

} // namespace

// Nothing listens on the controller's port: every operation says so at once.
TEST_F(CommRefused, ARefusedConnectionIsReportedAtOnce)
{
    useDeadPort();
    home.write("PART1.JOB", kJob);
    const std::function<bool()> operations[] = {
        [&] { return link.DownloadFile("JOB PART1", local("PART1.JOB")); },
        [&] { return link.DownloadString("ZX9100DELETE A.TXT"); },
        [&] { return link.UploadFile("ZX9100FILE PART1.JOB", local("PART1.JOB")); },
    };
    for (const auto &operation : operations) {
        prompts.clear();
        const qint64 start = clock.steadyMs();
        EXPECT_FALSE(operation());
        ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join("|").toStdString();
        EXPECT_TRUE(prompts.lastMessage().startsWith("Timeout waiting for controller IP=127.0.0.1\r\n"))
            << prompts.lastMessage().toStdString();
        EXPECT_FALSE(prompts.lastMessage().endsWith("\r\n")) << "the refusal's description follows";
        EXPECT_LT(clock.steadyMs() - start, 1000) << "not after the connect time-out";
    }
    EXPECT_EQ(kJob, home.read("PART1.JOB"));
}

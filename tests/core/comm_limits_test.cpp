// What a hostile controller does to the link: replies without end, a byte now and then for
// ever, connections reset at once. Every one ends the exchange with a message.
#include "comm_fixture.h"

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

class CommLimits : public LinkTest, public ::testing::WithParamInterface<bool>
{
protected:
    bool tcp() const { return GetParam(); }
    QString uploadPrefix() const { return tcp() ? "UploadFileTcp-" : "UploadFile-"; }
};

} // namespace

TEST_P(CommLimits, AReplyWithoutEndStopsAtTheSizeLimit)
{
    use(tcp() ? Carrier::Tcp : Carrier::Serial);
    sim.faults().floodBlock = 4096;
    link.setTransferLimits({ kMegabyte, 3600 });
    sim.putFile("A.TXT", "x\r\n");
    home.write("A.TXT", "kept");
    EXPECT_FALSE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT")));
    EXPECT_EQ(uploadPrefix() + "The reply is larger than 1 MB; the transfer was stopped.", prompts.lastMessage());
    EXPECT_EQ("kept", home.read("A.TXT")) << "a stopped reply never replaces the local file";
    EXPECT_LE(link.buffer().size(), 2 * kMegabyte) << "nothing more is held once the transfer stopped";

    // The link is free again, and the next exchange goes through.
    sim.faults().floodBlock = 0;
    EXPECT_TRUE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT"))) << prompts.messages().join("|").toStdString();
    EXPECT_EQ("x\r\n", home.read("A.TXT"));
}

TEST_P(CommLimits, ALineNowAndThenForEverStopsAtTheTimeLimit)
{
    use(tcp() ? Carrier::Tcp : Carrier::Serial);
    // A line every 20 ms of real time is a line about every second on the link's clock: never
    // ten seconds of silence.
    sim.faults().dripMs = 20;
    link.setTransferLimits({ 64 * kMegabyte, 30 });
    home.write("A.TXT", "kept");
    EXPECT_FALSE(link.UploadFile("ZX9100FILE A.TXT", local("A.TXT")));
    EXPECT_EQ(
        uploadPrefix() + "The reply took longer than 30 seconds; the transfer was stopped.", prompts.lastMessage());
    EXPECT_EQ("kept", home.read("A.TXT"));
    EXPECT_GE(clock.steadyMs(), 30000);
    EXPECT_LT(clock.steadyMs(), 60000) << "the limit counts from the command, plus the silence limit";
}

INSTANTIATE_TEST_SUITE_P(
    Carriers, CommLimits, ::testing::Bool(), [](const auto &info) { return std::string(carrierName(info.param)); });

TEST(CommLimitsDefaults, FarAboveAnyControllerFile)
{
    ControllerLink link;
    EXPECT_EQ(64 * kMegabyte, link.transferLimits().bytes);
    EXPECT_EQ(3600, link.transferLimits().seconds);
}

class CommReset : public LinkTest
{
};

// The controller resets the connection as soon as bytes arrive, unread: the exchange ends
// with its message, on the one connection it had, and a failed download waits no pause.
TEST_F(CommReset, AResetEndsTheExchangeWithItsMessage)
{
    use(Carrier::Tcp);
    sim.faults().resetOnData = true;
    EXPECT_FALSE(link.DownloadString("ZX9100DELETE OLD.TXT"));
    EXPECT_EQ("Download-The controller ended the connection before the transfer was complete.", prompts.lastMessage());
    EXPECT_EQ(1, sim.connectionCount()) << "one exchange is one connection";

    prompts.clear();
    const qint64 before = clock.steadyMs();
    // Over two megabytes: a stored download would pause 25 s for the controller to store it.
    home.write("BIG.TXT", QByteArray(2 * kMegabyte, 'a'));
    EXPECT_FALSE(link.DownloadFile("ZX9100DFILE BIG.TXT", local("BIG.TXT")));
    ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join("|").toStdString();
    EXPECT_EQ(
        "DownloadFileTcp-The controller ended the connection before the transfer was complete.", prompts.lastMessage());
    EXPECT_EQ(2, sim.connectionCount());
    EXPECT_LT(clock.steadyMs() - before, 20000) << "a failed download reports without the storing pause";
    EXPECT_FALSE(sim.hasFile("BIG.TXT"));

    // The link still works with a controller that behaves.
    sim.faults().resetOnData = false;
    prompts.clear();
    EXPECT_TRUE(link.DownloadString("ZX9100DELETE OLD.TXT")) << prompts.messages().join("|").toStdString();
}

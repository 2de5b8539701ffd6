// The serial link check before a download, against the simulator on a pseudo-terminal: its
// reply is a listing of one name at most, so a device that answers with line after line, or
// with nothing, fails the check within a few seconds of the link's clock.
#include "comm_fixture.h"

namespace {

struct CheckCase
{
    const char *name;
    std::function<void(ControllerSimulator &)> peer;
    bool passes;
    qint64 atLeastMs; // of the link's clock, from the command
    qint64 atMostMs;
};

void PrintTo(const CheckCase &c, std::ostream *out)
{
    *out << c.name;
}

class CommCheck : public LinkTest, public ::testing::WithParamInterface<CheckCase>
{
};

class CommCheckDownload : public LinkTest
{
};

} // namespace

TEST_P(CommCheck, EndsWithinAFewSeconds)
{
    use(Carrier::Serial);
    GetParam().peer(sim);
    const qint64 start = clock.steadyMs();
    EXPECT_EQ(GetParam().passes, link.RS232ComCheck());
    const qint64 took = clock.steadyMs() - start;
    EXPECT_GE(took, GetParam().atLeastMs);
    EXPECT_LE(took, GetParam().atMostMs);
    EXPECT_FALSE(link.serialPort().isOpen());
    EXPECT_TRUE(prompts.messages().isEmpty()) << "the check reports nothing itself";
}

INSTANTIATE_TEST_SUITE_P(Replies, CommCheck,
    ::testing::Values(CheckCase { "EndAtOnce", [](ControllerSimulator &) {}, true, 0, 2000 },
        CheckCase { "OneNameThenEnd", [](ControllerSimulator &s) { s.putFile("COMMAND.COM", "x"); }, true, 0, 2000 },
        CheckCase { "Nothing", [](ControllerSimulator &s) { s.faults().silent = true; }, false, 5000, 7000 },
        // A line about every second of the link's clock, for ever: never five seconds of silence.
        CheckCase { "LinesForEver", [](ControllerSimulator &s) { s.faults().dripMs = 20; }, false, 0, 7000 },
        CheckCase { "Flood", [](ControllerSimulator &s) { s.faults().floodBlock = 64; }, false, 0, 7000 }),
    [](const auto &info) { return std::string(info.param.name); });

// A failed check stops the download before any of the file goes out, with the link's message.
TEST_F(CommCheckDownload, ADeviceThatStreamsLinesFailsTheDownload)
{
    use(Carrier::Serial);
    sim.faults().dripMs = 20;
    home.write("PART1.JOB", "G00 X1\r\n");
    const qint64 start = clock.steadyMs();
    EXPECT_FALSE(link.DownloadFile("JOB PART1", local("PART1.JOB")));
    EXPECT_LE(clock.steadyMs() - start, 9000);
    EXPECT_EQ(QStringList { "DownloadFile-Communication check failed. Check Cable." }, prompts.messages());
    EXPECT_FALSE(sim.allReceived().contains("JOB PART1"));
}

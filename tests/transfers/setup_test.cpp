// The Setup menu's controller commands against the simulator.
#include "transfertest.h"

#include "mainwindow/setupcommands.h"

namespace {

// Runs the controller commands of the Setup menu directly on SetupCommands, without a main window.
// Each test prepares the simulator's files or faults, calls one command, and compares three
// records: the command lines received, the messages shown and the wait texts. Auto test goes
// through upload, download and run in numbered cycles, so its tests differ in the step at which a
// cycle stops. The last test needs no simulator and checks how typed G-code is upper-cased and
// refused.
class Setup : public TransferTest
{
protected:
    SetupCommands setup { link, screens };
};

TEST_F(Setup, DateTimeSendsTheLocalClockWithTwoDigitFields)
{
    struct Case
    {
        QDateTime when;
        const char *command;
    };
    // Covers the end of a year, midnight and single-digit fields: 5 March 2012, 14:07:09 has to
    // arrive as 03/05/12 14:07:09, with zeros filled in.
    const Case cases[] = {
        { QDateTime(QDate(2012, 12, 31), QTime(23, 59, 58)), "ZX9100DATE 12/31/12 23:59:58" },
        { QDateTime(QDate(2013, 1, 1), QTime(0, 0, 0)), "ZX9100DATE 01/01/13 00:00:00" },
        { QDateTime(QDate(2012, 3, 5), QTime(14, 7, 9)), "ZX9100DATE 03/05/12 14:07:09" },
    };
    for (const Case &c : cases) {
        clock.setNow(c.when);
        // Commands and messages are cleared for each case, so the exact comparisons hold one
        // entry.
        sim.clearLog();
        prompts.clear();
        setup.downloadDateTime();
        // The command travels over TCP, so the test waits until the simulator has recorded it.
        ASSERT_TRUE(settle([&] { return !sim.history().isEmpty(); }));
        EXPECT_EQ(QStringList { c.command }, commands());
        EXPECT_EQ(QStringList { "Download Date/Time Complete" }, prompts.messages());
        EXPECT_EQ("Downloading Date/Time", screens.waits.last());
    }
}

TEST_F(Setup, DateTimeFailureIsTheLinksAlone)
{
    qputenv("TORVANE_CONTROLLER_PORT", "1"); // nothing listens there
    setup.downloadDateTime();
    EXPECT_FALSE(prompts.messages().contains("Download Date/Time Complete"));
    // One message means the link reported the failure and the command added none of its own.
    EXPECT_EQ(1, prompts.messages().size());
}

TEST_F(Setup, RebootGoesWithoutPrefixOrMessage)
{
    setup.rebootMachine();
    ASSERT_TRUE(settle([&] { return sim.reboots() == 1; }));
    EXPECT_EQ(QStringList { "REBOOT" }, commands());
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(screens.waits.isEmpty());
}

TEST_F(Setup, AutoTestWithoutTheJobStopsAtTheRunOfCycleOne)
{
    // The setup file exists but TRAYMARK.TJB does not, so cycle 1 gets through upload and download
    // and fails at the run.
    sim.putFile("DEFAULT.SET", "setup\r\n");
    setup.autoTest();
    EXPECT_EQ((QStringList { "ZX9100UPLOAD", "ZX9100DOWNLOAD", "ZX9100RUNWAIT TRAYMARK.TJB" }), commands());
    EXPECT_EQ(QStringList { "Auto Test Error Running cycle=1" }, prompts.messages());
    EXPECT_EQ((QStringList { "Uploading Setup cycle=1", "Downloading Setup cycle=1", "Running TRAYMARK.TJB cycle=1" }),
        screens.waits);
    EXPECT_FALSE(screens.shown);
}

TEST_F(Setup, AutoTestWithTheControllerOffStopsAtTheUpload)
{
    // The simulator stops answering, so the very first step runs into the link's time-out.
    sim.faults().silent = true;
    setup.autoTest();
    EXPECT_EQ(QStringList { "ZX9100UPLOAD" }, commands());
    ASSERT_EQ(2, prompts.messages().size()) << "the link's time-out, then the test's own";
    EXPECT_EQ("Auto Test Error Uploading cycle=1", prompts.lastMessage());
}

TEST_F(Setup, AutoTestEndsQuietlyOnceAbortIsSet)
{
    sim.putFile("TRAYMARK.TJB", "job\r\n");
    sim.putFile("DEFAULT.SET", "setup\r\n");
    // The hook sets the abort flag when the third run is handled, from within autoTest(), which
    // would otherwise go on to further cycles. The count of three runs shows that no fourth one
    // started.
    QObject::connect(&sim, &ControllerSimulator::commandHandled, &sim, [this](const QString &line) {
        if (line.startsWith("ZX9100RUNWAIT") && sim.runs().size() == 3)
            link.setAbort(true);
    });
    setup.autoTest();
    EXPECT_EQ(3, sim.runs().size());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
    EXPECT_FALSE(screens.shown);
    EXPECT_TRUE(screens.waits.contains("Running TRAYMARK.TJB cycle=3"));
    EXPECT_EQ("setup\r\n", sim.file("DEFAULT.SET")) << "the setup goes back unchanged";
}

// A controller that holds no setup stops the test at its first upload: an empty setup is never
// sent back to it.
TEST_F(Setup, AutoTestWithoutASetupStopsAtTheFirstUpload)
{
    // No DEFAULT.SET was stored. The missing download in the command list is the point of this
    // test.
    setup.autoTest();
    EXPECT_EQ(QStringList { "ZX9100UPLOAD" }, commands());
    EXPECT_EQ((QStringList { "UploadFileTcp-The controller does not hold a machine setup file (its reply was empty).",
                  "Auto Test Error Uploading cycle=1" }),
        prompts.messages());
}

TEST_F(Setup, AutoTestCycleCountEndsAtItsSixteenBitLimit)
{
    sim.putFile("DEFAULT.SET", "setup\r\n");
    sim.putFile("TRAYMARK.TJB", "job\r\n");
    // Starts at 32767, the largest signed 16-bit value. That cycle still runs, and counting on to
    // the next one overflows, hence one run and one message.
    setup.autoTest(32767);
    EXPECT_EQ(1, sim.runs().size());
    EXPECT_EQ(QStringList { "Auto Test Error -Overflow cycle=32767" }, prompts.messages());
}

TEST(GcodeLineTest, TypedLettersAndRefusedLines)
{
    QString typed;
    // Converted one character at a time, as when typing. The Ä shows that a character outside
    // ASCII comes through unchanged.
    for (const QChar c : QStringLiteral("g01x1.5 z-0.2;Ä"))
        typed += SingleGcode::typed(c);
    EXPECT_EQ("G01X1.5 Z-0.2;Ä", typed);

    ControllerLink link;
    EXPECT_EQ(SingleGcode::Outcome::Nothing, SingleGcode::send(link, ""));
    // CR LF, LF alone and CR alone are each refused, even at the very end of the line, because a
    // line break could start a second command such as REBOOT.
    for (const char *line : { "G01X1\r\nM30", "G01X1\nREBOOT", "G00\r" })
        EXPECT_EQ(SingleGcode::Outcome::Refused, SingleGcode::send(link, line)) << line;
}

} // namespace

// A long transfer shows how far it is: the link tells how much of the file went out, and the
// wait window's line appears after the first second.
#include "comm_fixture.h"
#include "core/waitprogress.h"
#include "support/fakeclock.h"

#include <QSignalSpy>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// One row of the table: two byte counts as WaitProgress::text gets them, and the exact line it
// must give.
struct ProgressTextCase
{
    qint64 done;
    qint64 total;
    const char *text;
};

class ProgressText : public ::testing::TestWithParam<ProgressTextCase>
{
};

TEST_P(ProgressText, FiguresInTheUnitOfTheTotal)
{
    EXPECT_EQ(QString::fromLatin1(GetParam().text), WaitProgress::text(GetParam().done, GetParam().total));
}

// The total picks the unit for both figures: 5800 stays in bytes, 1700 * 1024 is shown in KB, and
// MB get one decimal. Percentages are cut, not rounded: 300 / 1700 is 17.6 and shows 17. A total
// of 0 counts as 100%, and done is held between 0 and the total, so 9000 becomes 5800 and -5
// becomes 0.
INSTANTIATE_TEST_SUITE_P(WaitProgress, ProgressText,
    ::testing::Values(ProgressTextCase { 0, 0, "0 of 0 bytes sent (100%)" },
        ProgressTextCase { 2900, 5800, "2900 of 5800 bytes sent (50%)" },
        ProgressTextCase { 300 * 1024, 1700 * 1024, "300 of 1700 KB sent (17%)" },
        ProgressTextCase { 12 * 1024 * 1024, 24 * 1024 * 1024, "12.0 of 24.0 MB sent (50%)" },
        ProgressTextCase { 9000, 5800, "5800 of 5800 bytes sent (100%)" },
        ProgressTextCase { -5, 100, "0 of 100 bytes sent (0%)" }));

TEST(WaitProgress, TheLastStepWaitsForTheController)
{
    EXPECT_EQ(
        "5700 of 5800 bytes sent (98%), waiting for the controller to take it", WaitProgress::text(5700, 5800, true));
}

TEST(WaitProgress, NothingDuringTheFirstSecondThenEachNewLine)
{
    // The test moves the time itself, so 999 ms and then 1 ms more land exactly on the two sides
    // of the one-second limit.
    FakeClock clock;
    WaitProgress progress(&clock);
    progress.start();
    EXPECT_FALSE(progress.update(100, 5800)) << "a short transfer only flashes its wait";
    clock.advance(999);
    EXPECT_FALSE(progress.update(200, 5800));
    clock.advance(1);
    EXPECT_EQ(std::optional<QString>("300 of 5800 bytes sent (5%)"), progress.update(300, 5800));
    EXPECT_FALSE(progress.update(300, 5800)) << "the same line is not painted again";
    // No time has passed since the last line; a changed text is enough once the first second is
    // over.
    EXPECT_TRUE(progress.update(5800, 5800));

    progress.start(); // the next wait starts its second anew
    // The text differs from the last one painted, so only the restarted second can hold it back.
    EXPECT_FALSE(progress.update(1, 10));
}

class DownloadProgress : public LinkTest
{
};

TEST_F(DownloadProgress, ATcpDownloadIsReportedUpToTheWholeFile)
{
    use(Carrier::Tcp);
    // The spy has to be there before DownloadFile, which sends its reports while it runs. The
    // arguments are the bytes done, the total and whether the last step still waits.
    QSignalSpy spy(&link, &ControllerLink::sendProgress);
    home.write("BIG.TXT", QByteArray(7000, 'x'));
    ASSERT_TRUE(link.DownloadFile("ZX9100DFILE BIG.TXT", local("BIG.TXT"))) << prompts.lastMessage().toStdString();
    // Without a report the loop below would check nothing and spy.last() would have no element to
    // return.
    ASSERT_FALSE(spy.isEmpty());
    qint64 last = 0;
    for (const QList<QVariant> &args : std::as_const(spy)) {
        EXPECT_EQ(7000, args.at(1).toLongLong());
        EXPECT_GE(args.at(0).toLongLong(), last) << "the count never goes back";
        last = args.at(0).toLongLong();
    }
    EXPECT_EQ(7000, last);
    EXPECT_FALSE(spy.last().at(2).toBool()) << "the whole file taken: nothing waits any more";
}

// A controller that reads slowly: what is handed to the socket is not yet the controller's.
// The whole file counts as sent only once the send queue is empty; until then the last step
// says it waits for the controller.
TEST_F(DownloadProgress, TheWholeFileCountsOnlyOnceTheControllerHasTakenIt)
{
    use(Carrier::Tcp);
    sim.faults().slowReadMs = 1;
    // The megabyte takes 1024 reads of this size, so the send queue stays filled long enough for
    // the waiting step to show.
    sim.faults().slowReadBytes = 1024;
    const qint64 size = 1024 * 1024;
    struct Step
    {
        qint64 done;
        bool waiting;
        // What the socket still held at the moment of this report.
        qint64 unsent;
    };
    QList<Step> steps;
    // The lambda runs while the signal is being emitted, so unsentBytes() is the queue as it was
    // at that report. A QSignalSpy would keep only the arguments.
    QObject::connect(&link, &ControllerLink::sendProgress, &link, [&](qint64 done, qint64 total, bool waiting) {
        EXPECT_EQ(size, total);
        steps.append({ done, waiting, link.socket().unsentBytes() });
    });
    // Once set it stays set: a single full count with bytes still queued fails the test, whatever
    // is reported later.
    bool completeWhileHeld = false;
    QObject::connect(&link, &ControllerLink::sendProgress, &link, [&](qint64 done, qint64 total, bool) {
        completeWhileHeld = completeWhileHeld || (done == total && link.socket().unsentBytes() > 0);
    });
    home.write("BIG.TXT", QByteArray(size, 'x'));
    ASSERT_TRUE(link.DownloadFile("ZX9100DFILE BIG.TXT", local("BIG.TXT"))) << prompts.lastMessage().toStdString();
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_FALSE(completeWhileHeld) << "100 % only once the controller has taken every byte";
    // The waiting step must also report less than the size; a full count marked as waiting would
    // not do.
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [&](const Step &s) { return s.waiting && s.done < size; }))
        << "the last step waits for the controller";
    EXPECT_EQ(size, steps.last().done);
    EXPECT_FALSE(steps.last().waiting);
    EXPECT_EQ(0, steps.last().unsent);
    // An empty send queue does not mean that the simulator has already stored the file, so the
    // test waits for it.
    ASSERT_TRUE(settle([&] { return sim.hasFile("BIG.TXT"); }));
    EXPECT_EQ(size, sim.file("BIG.TXT").size());
}

// A controller that accepts the connection and never reads: the queue stops shrinking, and the
// transfer fails ten seconds later instead of after the whole paced send (4 MB in blocks of
// 2900 bytes 50 ms apart: 72 seconds).
TEST_F(DownloadProgress, AControllerThatTakesNothingFailsTheTransferSoon)
{
    use(Carrier::Tcp);
    // One byte an hour: within the test the controller takes practically nothing.
    sim.faults().slowReadMs = 3600 * 1000;
    sim.faults().slowReadBytes = 1;
    home.write("BIG.TXT", QByteArray(4 * 1024 * 1024, 'x'));
    const qint64 start = clock.steadyMs();
    EXPECT_FALSE(link.DownloadFile("ZX9100DFILE BIG.TXT", local("BIG.TXT")));
    // The limit lies between the failure after about ten seconds and the 72 seconds that the whole
    // paced send would take.
    EXPECT_LT(clock.steadyMs() - start, 40000);
    ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join("|").toStdString();
    EXPECT_TRUE(prompts.lastMessage().endsWith(" bytes stuck in output buffer")) << prompts.lastMessage().toStdString();
    EXPECT_FALSE(link.socket().isOpen());
    EXPECT_GE(wait.closed, 1);
}

TEST_F(DownloadProgress, ASerialDownloadReportsItsLines)
{
    use(Carrier::Serial);
    QSignalSpy spy(&link, &ControllerLink::sendProgress);
    home.write("PART.JOB", "G00X1\r\nG00X2\r\n");
    ASSERT_TRUE(link.DownloadFile("JOB PART", local("PART.JOB"))) << prompts.lastMessage().toStdString();
    ASSERT_EQ(2, spy.size());
    // Each line counts with its CR and LF: "G00X1\r\n" is 7 bytes, so the two reports are 7 and
    // 14.
    EXPECT_EQ(7, spy.at(0).at(0).toLongLong());
    EXPECT_EQ(14, spy.at(1).at(0).toLongLong());
    EXPECT_EQ(14, spy.at(1).at(1).toLongLong());
}

TEST(WaitProgress, AnUploadShowsWhatHasComeInOnceASecondHasPassed)
{
    // An upload has no total, so the received count itself picks the unit; a negative count shows
    // as 0.
    EXPECT_EQ("0 bytes received", WaitProgress::receivedText(-3));
    EXPECT_EQ("9000 bytes received", WaitProgress::receivedText(9000));
    EXPECT_EQ("850 KB received", WaitProgress::receivedText(850 * 1024));
    EXPECT_EQ("12.5 MB received", WaitProgress::receivedText(12 * 1024 * 1024 + 512 * 1024));

    FakeClock clock;
    WaitProgress progress(&clock);
    progress.start();
    EXPECT_FALSE(progress.updateReceived(100));
    clock.advance(1000);
    EXPECT_EQ(std::optional<QString>("200 bytes received"), progress.updateReceived(200));
    EXPECT_FALSE(progress.updateReceived(200));
}

// LinkTest is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class UploadProgress : public LinkTest, public ::testing::WithParamInterface<bool>
{
};

// Whatever way the reply comes, the counts grow and end at what was written to the file.
TEST_P(UploadProgress, TheReplyIsCountedAsItComesIn)
{
    use(GetParam() ? Carrier::Tcp : Carrier::Serial);
    QByteArray lines;
    // The lines are 9 to 12 bytes long, 22890 bytes in all, which the last count must reach.
    for (int i = 0; i < 2000; ++i)
        lines += "G01X" + QByteArray::number(i) + "Y1\r\n";
    sim.putFile("BIG.JOB", lines);
    QSignalSpy spy(&link, &ControllerLink::receiveProgress);
    ASSERT_TRUE(link.UploadFile("ZX9100FILE BIG.JOB", local("BIG.JOB"))) << prompts.lastMessage().toStdString();
    ASSERT_FALSE(spy.isEmpty());
    qint64 last = 0;
    for (const QList<QVariant> &args : std::as_const(spy)) {
        // Stricter than for downloads: every report must raise the count, and the first must be
        // above 0.
        EXPECT_GT(args.at(0).toLongLong(), last);
        last = args.at(0).toLongLong();
    }
    EXPECT_GE(last, qint64(lines.size()));
    EXPECT_EQ(lines, home.read("BIG.JOB"));
}

INSTANTIATE_TEST_SUITE_P(Link, UploadProgress, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Tcp" : "Serial"; });

} // namespace

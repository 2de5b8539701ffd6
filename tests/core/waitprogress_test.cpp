// A long transfer shows how far it is: the link tells how much of the file went out, and the
// wait window's line appears after the first second.
#include "comm_fixture.h"
#include "core/waitprogress.h"
#include "support/fakeclock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    qint64 done;
    qint64 total;
    const char *text;
};

class ProgressText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ProgressText, FiguresInTheUnitOfTheTotal)
{
    EXPECT_EQ(QString::fromLatin1(GetParam().text), WaitProgress::text(GetParam().done, GetParam().total));
}

INSTANTIATE_TEST_SUITE_P(WaitProgress, ProgressText,
    ::testing::Values(TextCase { 0, 0, "0 of 0 bytes sent (100%)" },
        TextCase { 2900, 5800, "2900 of 5800 bytes sent (50%)" },
        TextCase { 300 * 1024, 1700 * 1024, "300 of 1700 KB sent (17%)" },
        TextCase { 12 * 1024 * 1024, 24 * 1024 * 1024, "12.0 of 24.0 MB sent (50%)" },
        TextCase { 9000, 5800, "5800 of 5800 bytes sent (100%)" }, TextCase { -5, 100, "0 of 100 bytes sent (0%)" }));

TEST(WaitProgress, NothingDuringTheFirstSecondThenEachNewLine)
{
    FakeClock clock;
    WaitProgress progress(&clock);
    progress.start();
    EXPECT_FALSE(progress.update(100, 5800)) << "a short transfer only flashes its wait";
    clock.advance(999);
    EXPECT_FALSE(progress.update(200, 5800));
    clock.advance(1);
    EXPECT_EQ(std::optional<QString>("300 of 5800 bytes sent (5%)"), progress.update(300, 5800));
    EXPECT_FALSE(progress.update(300, 5800)) << "the same line is not painted again";
    EXPECT_TRUE(progress.update(5800, 5800));

    progress.start(); // the next wait starts its second anew
    EXPECT_FALSE(progress.update(1, 10));
}

class DownloadProgress : public LinkTest
{
};

TEST_F(DownloadProgress, EveryBlockOfATcpDownloadIsReportedUpToTheWholeFile)
{
    use(Carrier::Tcp);
    QSignalSpy spy(&link, &ControllerLink::sendProgress);
    home.write("BIG.TXT", QByteArray(7000, 'x'));
    ASSERT_TRUE(link.DownloadFile("ZX9100DFILE BIG.TXT", local("BIG.TXT"))) << prompts.lastMessage().toStdString();
    QList<qint64> done;
    for (const QList<QVariant> &args : std::as_const(spy)) {
        EXPECT_EQ(7000, args.at(1).toLongLong());
        done << args.at(0).toLongLong();
    }
    EXPECT_EQ((QList<qint64> { 2900, 5800, 7000 }), done);
}

TEST_F(DownloadProgress, ASerialDownloadReportsItsLines)
{
    use(Carrier::Serial);
    QSignalSpy spy(&link, &ControllerLink::sendProgress);
    home.write("PART.JOB", "G00X1\r\nG00X2\r\n");
    ASSERT_TRUE(link.DownloadFile("JOB PART", local("PART.JOB"))) << prompts.lastMessage().toStdString();
    ASSERT_EQ(2, spy.size());
    EXPECT_EQ(7, spy.at(0).at(0).toLongLong());
    EXPECT_EQ(14, spy.at(1).at(0).toLongLong());
    EXPECT_EQ(14, spy.at(1).at(1).toLongLong());
}

TEST(WaitProgress, AnUploadShowsWhatHasComeInOnceASecondHasPassed)
{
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

class UploadProgress : public LinkTest, public ::testing::WithParamInterface<bool>
{
};

// Whatever way the reply comes, the counts grow and end at what was written to the file.
TEST_P(UploadProgress, TheReplyIsCountedAsItComesIn)
{
    use(GetParam() ? Carrier::Tcp : Carrier::Serial);
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += "G01X" + QByteArray::number(i) + "Y1\r\n";
    sim.putFile("BIG.JOB", lines);
    QSignalSpy spy(&link, &ControllerLink::receiveProgress);
    ASSERT_TRUE(link.UploadFile("ZX9100FILE BIG.JOB", local("BIG.JOB"))) << prompts.lastMessage().toStdString();
    ASSERT_FALSE(spy.isEmpty());
    qint64 last = 0;
    for (const QList<QVariant> &args : std::as_const(spy)) {
        EXPECT_GT(args.at(0).toLongLong(), last);
        last = args.at(0).toLongLong();
    }
    EXPECT_GE(last, qint64(lines.size()));
    EXPECT_EQ(lines, home.read("BIG.JOB"));
}

INSTANTIATE_TEST_SUITE_P(Link, UploadProgress, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Tcp" : "Serial"; });

} // namespace

// The pace of the job editor's play, on a clock the test moves: each line is due its delay after
// the one before, whatever the drawing cost, and the picture is shown once a frame, not once a
// line.
#include "gcode/playpace.h"
#include "support/fakeclock.h"

#include <gtest/gtest.h>

namespace {

struct PaceRow
{
    const char *name;
    int delay; // milliseconds a line, as asked
    int drawMs; // what drawing each line costs
    int lines;
    qint64 total; // milliseconds the play lasts
    int shown; // pictures shown
    int eventTurns; // turns of the window's events (a picture is one)
};

std::ostream &operator<<(std::ostream &out, const PaceRow &row)
{
    return out << row.name;
}

class PlayPaceTable : public ::testing::TestWithParam<PaceRow>
{
};

TEST_P(PlayPaceTable, LinesComeAtTheDelayAndPicturesOnceAFrame)
{
    const PaceRow row = GetParam();
    FakeClock clock;
    PlayPace pace(clock, row.delay);
    int shown = 0;
    int turns = 0;
    for (int line = 0; line < row.lines; ++line) {
        clock.advance(row.drawMs);
        const PlayPace::Step step = pace.lineDrawn();
        shown += step.show;
        turns += step.events;
        EXPECT_TRUE(!step.show || step.events) << "a picture lets the events run";
        if (step.waitMs > 0)
            clock.pause(step.waitMs);
        EXPECT_EQ(pace.remainingMs(), 0) << "after its wait, line " << line + 1 << " is due";
    }
    EXPECT_EQ(clock.steadyMs(), row.total);
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(turns, row.eventTurns);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlayPaceTable,
    ::testing::Values(
        // No delay and a drawing that takes no time: no wait, no picture until a frame has
        // passed, the events every 64 lines.
        PaceRow { "NoDelayInstantDrawing", 0, 0, 1000, 0, 0, 15 },
        // No delay, 1 ms a line: a picture every 20 lines, never a wait.
        PaceRow { "NoDelaySlowDrawing", 0, 1, 1000, 1000, 50, 50 },
        // 10 ms asked, drawing free: every line waits its 10 ms and is shown.
        PaceRow { "DelayInstantDrawing", 10, 0, 100, 1000, 100, 100 },
        // 10 ms asked, 4 ms of drawing: the wait is what is left, 6 ms.
        PaceRow { "DelayCountsTheDrawing", 10, 4, 100, 1000, 100, 100 },
        // 10 ms asked but 25 ms of drawing: no wait, the play goes at the drawing's pace.
        PaceRow { "DrawingSlowerThanAsked", 10, 25, 100, 2500, 100, 100 }),
    [](const ::testing::TestParamInfo<PaceRow> &info) { return std::string(info.param.name); });

TEST(PlayPace, TheDelayBoxReadsItsLeadingNumberFromNoneToAnHour)
{
    const std::pair<const char *, int> rows[] = {
        { "", 0 },
        { "abc", 0 },
        { "-5", 0 },
        { "12.6", 13 },
        { " 40ms", 40 },
        { "99999999", 3600000 },
    };
    for (const auto &[text, delay] : rows)
        EXPECT_EQ(PlayPace::delayOf(QString::fromLatin1(text)), delay) << '"' << text << '"';
}

} // namespace

/*
 * Feeds bytes to the display stream and checks the grid of four rows by twenty columns that
 * results. Text fills cells from the write position, escapes move that position or switch the
 * cursor, and an unfinished escape waits for the next chunk. The result of feed tells whether
 * there is something to draw.
 */
#include "remote/remotedisplaystream.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Esc("\x1b");

// One case: the bytes fed and where the next character would go. Positions count from 1 as in the
// escapes, while row() and column() count from 0.
struct Place
{
    const char *name;
    QByteArray stream;
    int row; // write position afterwards, from 1
    int column; // from 1
};

class StreamPosition : public ::testing::TestWithParam<Place>
{
};

TEST_P(StreamPosition, LeavesTheWritePositionInsideTheScreen)
{
    RemoteDisplayStream s;
    ASSERT_TRUE(s.feed(GetParam().stream));
    EXPECT_EQ(GetParam().row, s.row() + 1);
    EXPECT_EQ(GetParam().column, s.column() + 1);
}

// In the wrap cases, 20 characters fill row 1, so the 21st lands in row 2, column 1 and leaves
// column 2 next. After 80 the screen is full, so the 81st lands in the first cell.
INSTANTIATE_TEST_SUITE_P(Escapes, StreamPosition,
    ::testing::Values(Place { "MoveThenWrite", Esc + "[2;5fAB", 2, 7 },
        Place { "BeyondTheScreenIsHeldAtTheLastCell", Esc + "[9;30f", 4, 20 },
        Place { "TwentyOneCharactersWrap", QByteArray(21, 'x'), 2, 2 },
        Place { "EightyOneCharactersComeBackToTheTop", QByteArray(81, 'x'), 1, 2 },
        Place { "ZeroIsHeldAtTheFirstCell", Esc + "[3;3f" + Esc + "[0;0f", 1, 1 },
        Place { "EmptyNumbersAreIgnored", Esc + "[3;3f" + Esc + "[;f", 3, 3 },
        Place { "ANonNumberIsIgnored", Esc + "[3;3f" + Esc + "[a;2f", 3, 3 },
        Place { "AMissingColumnIsIgnored", Esc + "[3;3f" + Esc + "[2f", 3, 3 },
        Place { "BracketsAnywhereAreSkipped", Esc + "[2;[4f", 2, 4 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RemoteDisplayStream, WritesAtTheMovedPosition)
{
    RemoteDisplayStream s;
    s.feed(Esc + "[2;5fAB");
    EXPECT_EQ(QStringLiteral("A"), s.cell(1, 4));
    EXPECT_EQ(QStringLiteral("B"), s.cell(1, 5));
    EXPECT_EQ(QString(), s.cell(0, 0)) << "a cell never written stays empty";
    // Each row is twenty cells and CR LF; empty cells show a blank.
    const QString screen = s.screenText();
    // Four rows of 20 cells plus CR LF make 4 * 22 = 88 characters, so the second row starts at
    // offset 22.
    ASSERT_EQ(88, screen.size());
    EXPECT_EQ(QStringLiteral("    AB              \r\n"), screen.mid(22, 22));
}

TEST(RemoteDisplayStream, TheEightyFirstCharacterOverwritesTheFirstCell)
{
    RemoteDisplayStream s;
    s.feed(QByteArray(80, 'a') + "b");
    EXPECT_EQ(QStringLiteral("b"), s.cell(0, 0));
    EXPECT_EQ(QStringLiteral("a"), s.cell(3, 19));
}

TEST(RemoteDisplayStream, CursorEscapeSelectsTheWritePosition)
{
    RemoteDisplayStream s;
    s.feed(Esc + "[2;3f" + Esc + "[4t");
    EXPECT_TRUE(s.cursorOn());
    // An offset into screenText(), line ends included: row 1, column 2 counted from 0 gives 24.
    EXPECT_EQ(1 * 22 + 2, s.cursorPosition());
    s.feed(Esc + "[0t");
    EXPECT_FALSE(s.cursorOn());
    EXPECT_EQ(-1, s.cursorPosition());
}

TEST(RemoteDisplayStream, AnEscapeSplitAcrossChunksIsDrawnOnceComplete)
{
    RemoteDisplayStream s;
    EXPECT_FALSE(s.feed("AB" + Esc + "[3;1")) << "nothing is drawn while the escape is open";
    EXPECT_EQ(QStringLiteral("A"), s.cell(0, 0)) << "text before the escape is kept for the next draw";
    EXPECT_EQ(Esc + "[3;1", s.pending().toLatin1());
    // The new chunk completes the move to row 3, column 1, so C lands in cell (2, 0).
    EXPECT_TRUE(s.feed("fC"));
    EXPECT_EQ(QStringLiteral("C"), s.cell(2, 0));
    EXPECT_TRUE(s.pending().isEmpty());
}

TEST(RemoteDisplayStream, AnEscapeThatNeverEndsBecomesText)
{
    RemoteDisplayStream s;
    const QByteArray noEnd = Esc + "[123456789012345678901234";
    EXPECT_TRUE(s.feed(noEnd)) << "a broken escape must not hold the display back";
    EXPECT_EQ(QString(QLatin1Char('\x1b')), s.cell(0, 0));
    EXPECT_EQ(QStringLiteral("["), s.cell(0, 1));
    EXPECT_TRUE(s.pending().isEmpty());
}

TEST(RemoteDisplayStream, ControlCharactersAreWrittenLikeAnyOther)
{
    RemoteDisplayStream s;
    // CR and LF take cells 1 and 2, which puts B in cell 3.
    s.feed("A\r\nB");
    EXPECT_EQ(QStringLiteral("\r"), s.cell(0, 1));
    EXPECT_EQ(QStringLiteral("B"), s.cell(0, 3));
}

TEST(RemoteDisplayStream, HomeKeepsTheCells)
{
    RemoteDisplayStream s;
    s.feed(Esc + "[2;2fQ" + Esc + "[4t");
    // Only the write position and the cursor are reset; Q stays where it was written.
    s.home();
    EXPECT_EQ(0, s.row());
    EXPECT_EQ(0, s.column());
    EXPECT_FALSE(s.cursorOn());
    EXPECT_EQ(QStringLiteral("Q"), s.cell(1, 1));
}

TEST(RemoteDisplayStream, NothingToReadDrawsNothing)
{
    RemoteDisplayStream s;
    EXPECT_FALSE(s.feed(QByteArray()));
}

} // namespace

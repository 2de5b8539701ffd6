// The optimiser's reading and writing of job lines and its distances.
#include "gcode/pathsegments.h"

#include <gtest/gtest.h>

#include "printers.h"

namespace {

using namespace PathSegments;
using Kind = ParsedLine::Kind;

// Tests the functions that the optimiser rests on, from single lines up to a whole job. A table
// drives parseLine() through its three outcomes: a line that is read, one that is passed over as
// NotRead, and one that fails. The rest check the text written by the line writers and the
// distances, where whole jobs bring reading and measuring together.
struct ReadCase
{
    const char *line;
    bool ok;
    Kind kind;
    float x, y, i, j;
    bool clockwise;
    qint16 tool;
};

class ParseLineTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ParseLineTest, Reads)
{
    const ReadCase c = GetParam();
    const Result<ParsedLine> p = parseLine(c.line);
    // Has to stop the test on a mismatch, because the value is used below and a failed result
    // holds none.
    ASSERT_EQ(p.ok(), c.ok) << c.line;
    if (!c.ok)
        return;
    EXPECT_EQ(p->kind, c.kind) << c.line;
    EXPECT_FLOAT_EQ(p->x, c.x) << c.line;
    EXPECT_FLOAT_EQ(p->y, c.y) << c.line;
    // The centre and direction are compared for arcs alone, and the tool for tool changes alone;
    // the zeros in the other rows are fillers.
    if (c.kind == Kind::Arc) {
        EXPECT_FLOAT_EQ(p->i, c.i) << c.line;
        EXPECT_FLOAT_EQ(p->j, c.j) << c.line;
        EXPECT_EQ(p->clockwise, c.clockwise) << c.line;
    }
    if (c.kind == Kind::ToolChange) {
        EXPECT_EQ(p->tool, c.tool) << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ParseLineTest,
    ::testing::Values(ReadCase { "G01X1.500Y2.500Z-0.100", true, Kind::Feed, 1.5f, 2.5f, 0, 0, false, 0 },
        ReadCase { "G00X-3Y4", true, Kind::Rapid, -3, 4, 0, 0, false, 0 },
        ReadCase { "G02X1.000Y2.000I1.500J2.000", true, Kind::Arc, 1, 2, 1.5f, 2, true, 0 },
        ReadCase { "G03X1Y2I-1J-1", true, Kind::Arc, 1, 2, -1, -1, false, 0 },
        ReadCase { "M06T3", true, Kind::ToolChange, 0, 0, 0, 0, false, 3 },
        ReadCase { "M06T0", true, Kind::ToolChange, 0, 0, 0, 0, false, 0 },
        ReadCase { "G01Y2.000", true, Kind::NotRead, 0, 0, 0, 0, false, 0 },
        ReadCase { "g01x1y1", true, Kind::NotRead, 0, 0, 0, 0, false, 0 },
        ReadCase { "G90", true, Kind::NotRead, 0, 0, 0, 0, false, 0 },
        ReadCase { "", true, Kind::NotRead, 0, 0, 0, 0, false, 0 },
        ReadCase { "G01X1.000", false, Kind::NotRead, 0, 0, 0, 0, false, 0 },
        ReadCase { "G02X1Y2J3", false, Kind::NotRead, 0, 0, 0, 0, false, 0 },
        ReadCase { "G02X1Y2I3", false, Kind::NotRead, 0, 0, 0, 0, false, 0 },
        ReadCase { "M06T40000", false, Kind::NotRead, 0, 0, 0, 0, false, 0 }));

TEST(WriteSegment, LinesInTheUnitsPattern)
{
    const QString u = QStringLiteral("0.000");
    EXPECT_EQ(toolLine(2), "M06T2\r\n");
    // The first argument picks the command: true writes the feed G01, false the rapid G00. In
    // arcLine below, true means clockwise, G02.
    EXPECT_EQ(moveLine(true, 1.25f, -0.5f, u), "G01X1.250Y-0.500\r\n");
    EXPECT_EQ(moveLine(false, 1, 2, u), "G00X1.000Y2.000\r\n");
    EXPECT_EQ(arcLine(false, 1, 0, 0, 0, u), "G03X1.000Y0.000I0.000J0.000\r\n");
    EXPECT_EQ(arcLine(true, 1, 0, -1, 5, u), "G02X1.000Y0.000I-1.000J5.000\r\n") << "a centre at -1 is a centre";
}

TEST(Distances, PointAndArc)
{
    EXPECT_EQ(PointDistance(1, 1, 1, 4), 3.0f);
    EXPECT_EQ(PointDistance(0, 0, 3, 4), 5.0f);
    // (1, 0) to (0, -1) about the origin: 90 degrees one way round, 270 the other.
    EXPECT_NEAR(ArcLength(1, 0, 0, -1, 0, 0, false), 1.570795, 1e-5);
    // The two ways round add up to a full turn: 1.570795 + 4.712385 = 6.28318.
    EXPECT_NEAR(ArcLength(1, 0, 0, -1, 0, 0, true), 4.712385, 1e-5);
    // Equal ends mean a full circle, not a length of 0. The tolerance of 1e-6 holds the result to
    // 6.28318, since 2 pi in full precision is about 5e-6 larger.
    EXPECT_NEAR(ArcLength(1, 0, 1, 0, 0, 0, true), 6.28318, 1e-6);
    EXPECT_NEAR(ArcLength(1, 0, 1, 0, 0, 0, false), 6.28318, 1e-6);
}

TEST(Distances, CircleDirectionFollowsTravel)
{
    // Entered at (cx + r, cy) and at (cx, cy - r) of a circle about the origin.
    EXPECT_FALSE(CircleDirection('E', 1, 0, 0, 0));
    // The results fit a Y axis that grows downwards: (1, 0) is the right side, where going up is
    // counter-clockwise, and (0, -1) is the top, where going east is clockwise.
    EXPECT_FALSE(CircleDirection('N', 1, 0, 0, 0));
    EXPECT_TRUE(CircleDirection('W', 1, 0, 0, 0));
    EXPECT_TRUE(CircleDirection('S', 1, 0, 0, 0));
    EXPECT_TRUE(CircleDirection('E', 0, -1, 0, 0));
    EXPECT_TRUE(CircleDirection('S', 0, -1, 0, 0));
    EXPECT_FALSE(CircleDirection('W', 0, -1, 0, 0));
    EXPECT_FALSE(CircleDirection('N', 0, -1, 0, 0));
}

struct JobCase
{
    const char *text;
    double rapid, feed;
};

TEST(Distances, WholeJob)
{
    // Measuring starts at (0, 0), so G00X3Y4 alone is 5. With M06T0 the way back adds another 5 of
    // rapid travel and the feed to (0, 2) is 2; M06T5 leaves the tool at (3, 4), from where (3, 6)
    // is also 2.
    const JobCase cases[] = {
        { "G00X0Y0\r\nG01X3Y0\r\nG01X3Y4\r\n", 0, 7 },
        { "G00X3Y4\r\n", 5, 0 },
        { "G00X1Y0\r\nG02X1.000Y0.000I0.000J0.000\r\n", 1, 6.28318 },
        { "G00X1Y0\r\nG03X1.000Y0.000I0.000J0.000\r\n", 1, 6.28318 },
        { "G00X3Y4\r\nM06T0\r\nG01X0Y2\r\n", 10, 2 }, // a tool change to 0 goes home
        { "G00X3Y4\r\nM06T5\r\nG01X3Y6\r\n", 5, 2 },
    };
    for (const JobCase &c : cases) {
        const Result<Distances> d = TotalDistance(c.text);
        ASSERT_TRUE(d.ok()) << c.text;
        EXPECT_NEAR(d->rapid, c.rapid, 1e-5) << c.text;
        EXPECT_NEAR(d->feed, c.feed, 1e-5) << c.text;
    }
    // One bad line fails the whole measurement and is quoted in the error; no partial sum is
    // returned for the good line before it.
    const Result<Distances> bad = TotalDistance("G00X1Y1\r\nG01X2\r\n");
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains(QStringLiteral("G01X2"))) << bad.error().toStdString();
}

} // namespace

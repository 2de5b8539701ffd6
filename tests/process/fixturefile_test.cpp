/*
 * Checks the fixture format: fifteen lines of settings, two of them with several parts, followed
 * by one point to a line up to an empty line. Most tests build a file from a common thirteen-line
 * start, add or change lines, and look at the record and status that come back. A failed read
 * still returns a record, with defaults from the failing field on. The writing tests read their
 * output again or expect a refusal, and one test goes through real files.
 */
#include "process/fixturefile.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

QByteArray lines(const QStringList &l)
{
    QByteArray out;
    for (const QString &s : l)
        out += s.toLatin1() + "\r\n";
    return out;
}

QStringList thirteen()
{
    return { "0", "1", "2", "0.5", "3", "0.25", "1", "1", "0", "0", "1,1;2,2", "START", "END" };
}

} // namespace

TEST(FixtureFile, ThirteenLinesKeepTheLaterDefaultsWithoutError)
{
    const FixtureLoad r = ReadFixture(lines(thirteen()));
    ASSERT_TRUE(r.status.ok());
    EXPECT_EQ(2, r.record.Rows);
    EXPECT_EQ(3, r.record.Cols);
    EXPECT_EQ(0.25f, r.record.ColDist);
    EXPECT_EQ("1,1;2,2", r.record.SkipPositions);
    EXPECT_EQ(0, r.record.Length);
    EXPECT_FALSE(r.record.RotaryY);
    EXPECT_FALSE(r.record.Template);
    EXPECT_TRUE(r.record.Points.isEmpty());
}

struct Line15Case
{
    const char *line;
    qint16 counter;
    bool templ;
    const char *start;
    const char *end;
};

// Empty because the fixture needs no set-up; it only carries the parameter type for TEST_P.
class FixtureLine15 : public ::testing::TestWithParam<Line15Case>
{
};

TEST_P(FixtureLine15, SplitsAtCommaAndAts)
{
    const Line15Case c = GetParam();
    const FixtureLoad r = ReadFixture(lines(thirteen() << "0,False" << c.line));
    ASSERT_TRUE(r.status.ok()) << c.line;
    EXPECT_EQ(c.counter, r.record.CustomCounter);
    EXPECT_EQ(c.templ, r.record.Template);
    EXPECT_EQ(QString(c.start), r.record.StartPosition);
    EXPECT_EQ(QString(c.end), r.record.EndPosition);
}

// In "0,1@A@B,C" the comma after the counter splits off the flag, the first "@" starts the start
// position and the second the end, which keeps its own comma. Parts left out, as in "4", stay
// False or empty.
INSTANTIATE_TEST_SUITE_P(Cases, FixtureLine15,
    ::testing::Values(Line15Case { "0,1@A@B,C", 0, true, "A", "B,C" }, Line15Case { "7,@@", 7, false, "", "" },
        Line15Case { "3,True@X", 3, true, "X", "" }, Line15Case { "4", 4, false, "", "" }));

TEST(FixtureFile, Line15RoundTrips)
{
    FixtureLoad r = ReadFixture(lines(thirteen() << "0,False"
                                                 << "0,1@A@B,C"));
    const Result<QByteArray> out = WriteFixture(r.record);
    ASSERT_TRUE(out.ok());
    // The template flag is written as 1, although reading accepts True as well.
    EXPECT_TRUE(out->contains("\r\n0,1@A@B,C\r\n"));
}

TEST(FixtureFile, BadTemplateFlagIsAnErrorKeepingLaterDefaults)
{
    const FixtureLoad r = ReadFixture(lines(thirteen() << "2.5,yes"
                                                       << "5,x@A@B"
                                                       << "1,2"));
    EXPECT_FALSE(r.status.ok());
    EXPECT_EQ(2.5f, r.record.Length) << "line 14 was read before the failure";
    EXPECT_FALSE(r.record.RotaryY) << "yes is no Boolean";
    EXPECT_EQ("", r.record.StartPosition);
    EXPECT_TRUE(r.record.Points.isEmpty());
}

TEST(FixtureFile, IntegersRoundHalvesToEvenAndOverflowFails)
{
    QStringList l = thirteen();
    l[2] = "2.5";
    l[4] = "3.5";
    FixtureLoad r = ReadFixture(lines(l));
    EXPECT_EQ(2, r.record.Rows);
    EXPECT_EQ(4, r.record.Cols);
    // 40000 does not fit the column count, so the read fails there instead of wrapping round to
    // some other number.
    l[4] = "40000";
    r = ReadFixture(lines(l));
    EXPECT_FALSE(r.status.ok());
    EXPECT_EQ(1, r.record.Cols) << "the failing field keeps its default";
}

TEST(FixtureFile, PointsEndAtAnEmptyLineAndAtTheLimit)
{
    QStringList l = thirteen() << "0,False"
                               << "0,0@@"
                               << "1,1"
                               << "2,2"
                               << ""
                               << "3,3";
    EXPECT_EQ(QStringList({ "1,1", "2,2" }), ReadFixture(lines(l)).record.Points);

    QStringList many = thirteen() << "0,False"
                                  << "0,0@@";
    // One point more than the limit is supplied, and the surplus one must be dropped.
    for (int i = 0; i < FixtureRecord::MaxPoints + 1; ++i)
        many << QString("%1,0").arg(i);
    const FixtureLoad r = ReadFixture(lines(many));
    EXPECT_EQ(FixtureRecord::MaxPoints, r.record.Points.size());
}

TEST(FixtureFile, WriteStopsAtFirstEmptyPointAndRoundTrips)
{
    FixtureRecord f;
    f.FixtureType = FixtureRecord::Index;
    f.Sides = 6;
    f.Flat = 0.75f;
    f.Length = 5;
    f.RotaryY = true;
    f.StartFixture = "G90";
    // The gap at the fourth place ends the output, so "7,8" is not written either; the expected
    // record is shortened to match before the comparison.
    f.Points = { "1,2", "3,4", "5,6", "", "7,8" };
    const Result<QByteArray> out = WriteFixture(f);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(18, out->count("\r\n")) << "15 lines and three points";
    const FixtureLoad back = ReadFixture(*out);
    f.Points = { "1,2", "3,4", "5,6" };
    EXPECT_EQ(f, back.record);
}

TEST(FixtureFile, TextsThatWouldShiftTheLinesAreRefused)
{
    FixtureRecord f;
    // An "@" in the start position would be read back as the beginning of the end position.
    f.StartPosition = "A@B";
    EXPECT_FALSE(WriteFixture(f).ok());
    // Cleared so that the second refusal can only be due to the line break, which would push the
    // later lines down by one.
    f.StartPosition.clear();
    f.EndFixture = "M1\r\nM2";
    EXPECT_FALSE(WriteFixture(f).ok());
}

TEST(FixtureFile, LoadMessagesNameTheFile)
{
    TempHome home;
    FixtureLoad r = LoadFixtureFile("GONE.FIX");
    ASSERT_FALSE(r.status.ok());
    EXPECT_TRUE(r.status.error().startsWith("Error loading fixture [GONE.FIX]\r\n"));
    // A failed load hands back a default record, not a half-filled one.
    EXPECT_EQ(FixtureRecord(), r.record);
    r = LoadFixtureFile("");
    EXPECT_TRUE(r.status.error().startsWith("Fixture filename is blank\r\n"));

    FixtureRecord f;
    f.FixtureType = FixtureRecord::Rotary;
    f.Diameter = 2;
    ASSERT_TRUE(SaveFixtureFile("ROT.FIX", f).ok());
    EXPECT_EQ(f, LoadFixtureFile("ROT.FIX").record);
}

TEST(FixtureFile, TextToBool)
{
    // Numbers count as True when they are not zero, so -1 and 2 both pass. Other text gives False,
    // with no way to tell it from a real False.
    EXPECT_TRUE(TextToBool("True"));
    EXPECT_TRUE(TextToBool("-1"));
    EXPECT_TRUE(TextToBool("2"));
    EXPECT_FALSE(TextToBool("0"));
    EXPECT_FALSE(TextToBool("yes"));
    EXPECT_FALSE(TextToBool(""));
}

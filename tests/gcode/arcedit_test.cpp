// Changing an arc's radius: the signed radius shown, the minimum, and the line written.
#include "gcode/arcedit.h"

#include <gtest/gtest.h>

#include "printers.h"

namespace {

const QString Units = QStringLiteral("0.000");

// Takes the coordinates in pairs, in the order they are assigned, and a G02 command unless another
// is given. It only fills the fields; the tests call showData before asking for texts or applying
// a radius.
ArcEdit arcOf(float sa, float sb, float ea, float eb, float ca, float cb, const char *cmd = "G02X")
{
    ArcEdit arc;
    arc.sa = sa;
    arc.sb = sb;
    arc.ea = ea;
    arc.eb = eb;
    arc.ca = ca;
    arc.cb = cb;
    arc.strCmd = QString::fromLatin1(cmd);
    return arc;
}

struct ShownCase
{
    float ca, cb;
    const char *radius;
};

class ArcShownTest : public ::testing::TestWithParam<ShownCase>
{
};

TEST_P(ArcShownTest, RadiusCarriesTheSideOfTheCentre)
{
    const ShownCase c = GetParam();
    ArcEdit arc = arcOf(0, 0, 2, 0, c.ca, c.cb);
    ASSERT_TRUE(arc.showData().ok());
    EXPECT_EQ(arc.radiusText(Units), QString::fromLatin1(c.radius));
    EXPECT_EQ(arc.minText(Units), QStringLiteral("Min 1.000"));
    EXPECT_FALSE(arc.bCircle);
}

// The arc spans 2 units along X, so its minimum radius is half of that, 1.000. A centre at (1, 1)
// lies the square root of 2, or 1.414, from both ends; at (1, -1) the distance is the same and the
// minus tells the side.
INSTANTIATE_TEST_SUITE_P(Table, ArcShownTest,
    ::testing::Values(ShownCase { 1, 0, "1.000" }, ShownCase { 1, 1, "1.414" }, ShownCase { 1, -1, "-1.414" }));

struct ApplyCase
{
    const char *typed;
    bool changed;
    const char *line; // when changed
    const char *message; // when not
};

class ArcApplyTest : public ::testing::TestWithParam<ApplyCase>
{
};

// A changed radius yields a whole new line ending in CR LF; a refused one yields a message and
// must leave the centre as it was.
TEST_P(ArcApplyTest, ArcFromOriginToTwo)
{
    const ApplyCase c = GetParam();
    ArcEdit arc = arcOf(0, 0, 2, 0, 1, 0);
    ASSERT_TRUE(arc.showData().ok());
    const ArcEdit::Applied a = arc.apply(QString::fromLatin1(c.typed), Units);
    EXPECT_EQ(a.changed, c.changed) << c.typed;
    if (c.changed) {
        EXPECT_EQ(a.line, QString::fromLatin1(c.line)) << c.typed;
    } else {
        EXPECT_EQ(a.message, QString::fromLatin1(c.message)) << c.typed;
        EXPECT_EQ(arc.ca, 1.0f) << "a refused radius leaves the centre";
        EXPECT_EQ(arc.cb, 0.0f);
    }
}

// For a radius of 2 the centre sits above the middle of the span at sqrt(4 - 1) = 1.732, and -2
// puts it at -1.732. -1.0004 would work out to about -0.028 but is expected to give J0.000, as it
// equals the minimum at the three decimals shown. Zero gets the centre error and not the minimum
// message.
INSTANTIATE_TEST_SUITE_P(Table, ArcApplyTest,
    ::testing::Values(ApplyCase { "1", true, "G02X2.000Y0.000I1.000J0.000\r\n", "" },
        ApplyCase { "1.000", true, "G02X2.000Y0.000I1.000J0.000\r\n", "" },
        ApplyCase { "-1.0004", true, "G02X2.000Y0.000I1.000J0.000\r\n", "" },
        ApplyCase { "-2", true, "G02X2.000Y0.000I1.000J-1.732\r\n", "" },
        ApplyCase { "2", true, "G02X2.000Y0.000I1.000J1.732\r\n", "" },
        ApplyCase { "0.5", false, "", "The minimum radius is 1.000" },
        ApplyCase { "-0.9", false, "", "The minimum radius is 1.000" },
        ApplyCase { "0", false, "", "Error calculating center point!" }));

TEST(ArcEdit, TextThatIsNoNumberIsRefusedAndKeepsTheArc)
{
    // "2x" starts with a valid number, so it shows that the whole text has to parse.
    for (const char *typed : { "2x", "abc", "" }) {
        ArcEdit arc = arcOf(0, 0, 2, 0, 1, 1, "G03X");
        ASSERT_TRUE(arc.showData().ok());
        const float radius = arc.r;
        const ArcEdit::Applied a = arc.apply(QString::fromLatin1(typed), Units);
        EXPECT_FALSE(a.changed) << typed;
        // An empty string begins with its terminating zero, which selects the message for an empty
        // box.
        EXPECT_EQ(*typed ? QStringLiteral("Radius must be a number; \"%1\" is not.").arg(QLatin1String(typed))
                         : QStringLiteral("Radius must be a number; the box is empty."),
            a.message);
        EXPECT_EQ(radius, arc.r) << "the radius stays";
        EXPECT_EQ(1.0f, arc.ca);
        EXPECT_EQ(1.0f, arc.cb);
    }
}

TEST(ArcEdit, FullCircleTakesAnyRadiusAndANegativeOneFlipsTheCentre)
{
    ArcEdit arc = arcOf(1, 0, 1, 0, 0, 0);
    ASSERT_TRUE(arc.showData().ok());
    EXPECT_TRUE(arc.bCircle);
    EXPECT_EQ(arc.minText(Units), QString());
    EXPECT_EQ(arc.radiusText(Units), QStringLiteral("1.000"));

    ArcEdit::Applied a = arc.apply(QStringLiteral("-1"), Units);
    ASSERT_TRUE(a.changed);
    EXPECT_EQ(a.line, QStringLiteral("G02X1.000Y0.000I2.000J0.000\r\n"));
    a = arc.apply(QStringLiteral("-1"), Units);
    ASSERT_TRUE(a.changed);
    EXPECT_EQ(a.line, QStringLiteral("G02X1.000Y0.000I0.000J0.000\r\n"));
    a = arc.apply(QStringLiteral("0.25"), Units);
    ASSERT_TRUE(a.changed) << "a full circle has no minimum";
    // The centre stays on its side of the start: 1 - 0.25 = 0.75.
    EXPECT_EQ(a.line, QStringLiteral("G02X1.000Y0.000I0.750J0.000\r\n"));
}

TEST(ArcEdit, EveryOpeningSetsMinimumAndCircleAfresh)
{
    ArcEdit arc = arcOf(1, 0, 1, 0, 0, 0);
    ASSERT_TRUE(arc.showData().ok());
    ASSERT_TRUE(arc.bCircle);
    // An arc whose centre cannot be reached: the opening fails, but the minimum and the
    // circle flag belong to it and not to the circle opened before.
    arc.sa = 0;
    arc.sb = 0;
    arc.ea = 4;
    arc.eb = 0;
    arc.ca = 0;
    arc.cb = 1;
    // The ends are 4 apart, giving a minimum of 2, but the centre (0, 1) is 1 from the start and
    // about 4.123 from the end, so no single radius fits both.
    const Status shown = arc.showData();
    ASSERT_FALSE(shown.ok());
    EXPECT_EQ(shown.error(), ArcEdit::centreError());
    EXPECT_FALSE(arc.bCircle);
    EXPECT_EQ(arc.Min, 2.0f);
    EXPECT_EQ(arc.radiusText(Units), QString());
    // The new minimum is enforced even after the failed opening.
    EXPECT_EQ(arc.apply(QStringLiteral("1"), Units).message, QStringLiteral("The minimum radius is 2.000"));
}

} // namespace

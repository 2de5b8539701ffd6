// The pattern generator's jobs, byte for byte, and its boxes' computed values.
#include "gcode/patterns.h"

#include <QStringList>
#include <gtest/gtest.h>

#include "printers.h"

namespace {

// Number format handed to every generator below: three decimals, so 5 comes out as 5.000. The
// opening and closing G00X0Y0 are fixed text and stay outside it.
const QString U = QStringLiteral("0.000");

// Joins the expected lines as the job's bytes: CR LF between them and after the last one too, so a
// missing final line end fails the comparison.
QByteArray lines(const QStringList &l)
{
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

TEST(Patterns, FillSerpentineAndLinesWithTheStartValues)
{
    // Six strokes at spacing 1 lie at Y 0 to 5, every second one running back. With true the step
    // to the next stroke is a G01 feed, with false a G00 rapid.
    EXPECT_EQ(*Patterns::fill(5, 1, 6, true, U),
        lines({ "G90", "G00X0Y0", "G01X5.000Y0.000", "G01X5.000Y1.000", "G01X0.000Y1.000", "G01X0.000Y2.000",
            "G01X5.000Y2.000", "G01X5.000Y3.000", "G01X0.000Y3.000", "G01X0.000Y4.000", "G01X5.000Y4.000",
            "G01X5.000Y5.000", "G01X0.000Y5.000", "G00X0Y0" }));
    EXPECT_EQ(*Patterns::fill(5, 1, 6, false, U),
        lines({ "G90", "G00X0Y0", "G01X5.000Y0.000", "G00X5.000Y1.000", "G01X0.000Y1.000", "G00X0.000Y2.000",
            "G01X5.000Y2.000", "G00X5.000Y3.000", "G01X0.000Y3.000", "G00X0.000Y4.000", "G01X5.000Y4.000",
            "G00X5.000Y5.000", "G01X0.000Y5.000", "G00X0Y0" }));
    EXPECT_EQ(*Patterns::serpentine(5, 1, 6, U),
        lines({ "G90", "G00X0Y0", "G01X4.500Y0.000", "G02X4.500Y1.000I4.500J0.500", "G01X0.500Y1.000",
            "G03X0.500Y2.000I0.500J1.500", "G01X4.500Y2.000", "G02X4.500Y3.000I4.500J2.500", "G01X0.500Y3.000",
            "G03X0.500Y4.000I0.500J3.500", "G01X4.500Y4.000", "G02X4.500Y5.000I4.500J4.500", "G01X0.000Y5.000",
            "G00X0Y0" }));
}

TEST(Patterns, StrokeCounts)
{
    EXPECT_EQ(*Patterns::fill(5, 1, 1, true, U), lines({ "G90", "G00X0Y0", "G01X5.000Y0.000", "G00X0Y0" }));
    EXPECT_EQ(*Patterns::serpentine(5, 1, 1, U), lines({ "G90", "G00X0Y0", "G01X5.000Y0.000", "G00X0Y0" }));
    // 0.4 of a stroke gives none, and only the three framing lines remain.
    EXPECT_EQ(*Patterns::fill(5, 1, 0.4f, true, U), lines({ "G90", "G00X0Y0", "G00X0Y0" }));
    // 2.5 strokes round to three; the last one (2, not below 1.5) reaches the full end.
    EXPECT_EQ(*Patterns::serpentine(5, 1, 2.5f, U),
        lines({ "G90", "G00X0Y0", "G01X4.500Y0.000", "G02X4.500Y1.000I4.500J0.500", "G01X0.500Y1.000",
            "G03X0.500Y2.000I0.500J1.500", "G01X5.000Y2.000", "G00X0Y0" }));
    // 5.5: five strokes, the last (4, below 4.5) still inset.
    const QByteArray five = *Patterns::serpentine(5, 1, 5.5f, U);
    EXPECT_TRUE(five.endsWith("G01X4.500Y4.000\r\nG00X0Y0\r\n")) << five.constData();
}

TEST(Patterns, Dots)
{
    // Two rows of three, rows 1 apart and columns 2 apart. Each dot is a rapid followed by a feed
    // to the same point, and the second row is walked backwards.
    EXPECT_EQ(*Patterns::dots(2, 3, 1, 2, U),
        lines({ "G90", "G00X0Y0", "G00X0.000Y0.000", "G01X0.000Y0.000", "G00X2.000Y0.000", "G01X2.000Y0.000",
            "G00X4.000Y0.000", "G01X4.000Y0.000", "G00X4.000Y1.000", "G01X4.000Y1.000", "G00X2.000Y1.000",
            "G01X2.000Y1.000", "G00X0.000Y1.000", "G01X0.000Y1.000", "G00X0Y0" }));
}

TEST(Patterns, Radial)
{
    const QByteArray job = *Patterns::radial(2, 2, 2, 1, 0, 360, 10, U);
    const QList<QByteArray> l = job.split('\n');
    // Two opening lines, two for each of 36 spokes, the closing move, and the empty piece that
    // split leaves after the last line end. 360 adds no second spoke on top of 0.
    ASSERT_EQ(l.size(), 2 + 36 * 2 + 1 + 1);
    EXPECT_EQ(l[2], "G00X3.000Y2.000\r");
    EXPECT_EQ(l[3], "G01X4.000Y2.000\r");
    // At 10 degrees the inner end is 2 + cos 10 = 2.985 and 2 - sin 10 = 1.826: angles grow
    // towards smaller Y.
    EXPECT_EQ(l[4], "G00X2.985Y1.826\r");
    EXPECT_EQ(l[5], "G01X3.970Y1.653\r");
    EXPECT_EQ(l[20], "G00X2.000Y1.000\r");
    EXPECT_EQ(l[21], "G01X2.000Y0.000\r");
    EXPECT_EQ(l[72], "G00X2.985Y2.174\r");
    EXPECT_EQ(l[73], "G01X3.970Y2.347\r");
    EXPECT_EQ(l[74], "G00X0Y0\r");

    const auto spokes = [](float a0, float a1, float skip) {
        // Takes off the three framing lines, then counts two lines a spoke.
        return (Patterns::radial(2, 2, 2, skip, a0, a1, 10, U)->count('\n') - 3) / 2;
    };
    // The end angle is included when it is not the start again: 0 to 350 gives 36 spokes, as 0 to
    // 360 does.
    EXPECT_EQ(spokes(0, 350, 1), 36);
    EXPECT_EQ(spokes(90, 0, 1), 10) << "start and end swapped";
    EXPECT_TRUE(Patterns::radial(2, 2, 2, 0, 0, 360, 10, U)->contains("G00X0Y0\r\nG00X2.000Y2.000\r\nG01X4.000Y2.000"))
        << "no skip: each spoke starts at the centre";
}

TEST(Patterns, RefusesHugeCounts)
{
    EXPECT_FALSE(Patterns::fill(5, 1e-9f, 5e9f, true, U).ok());
    // A million dots are refused and the hundred thousand below accepted, so the limit lies
    // between.
    EXPECT_FALSE(Patterns::dots(1000, 1000, 1, 1, U).ok());
    EXPECT_TRUE(Patterns::dots(100, 1000, 1, 1, U).ok());
    EXPECT_FALSE(Patterns::radial(0, 0, 1, 0, 0, 360, 0.0001f, U).ok());
    // A step too small to change the float angle must not loop for ever.
    EXPECT_FALSE(Patterns::radial(0, 0, 1, 0, 100000, 100001, 0.0001f, U).ok());
}

TEST(Patterns, ComputedBoxesAndChecks)
{
    EXPECT_EQ(Patterns::countText(5, 1), "6");
    // 5 / 1.5 is 3.33, rounded up to 4 gaps, plus the first line: 5.
    EXPECT_EQ(Patterns::countText(5, 1.5f), "5");
    EXPECT_EQ(Patterns::countText(5, 0), "0");
    EXPECT_EQ(Patterns::heightText(6, 1, U), "6.000");
    // Divides by the six lines, not by the five gaps between them. A zero count gives a plain 0
    // without the number format.
    EXPECT_EQ(Patterns::spacingText(5, 6, U), "0.833");
    EXPECT_EQ(Patterns::spacingText(5, 0, U), "0");
    EXPECT_EQ(Patterns::radialCountText(10), "36");
    EXPECT_EQ(Patterns::radialCountText(0), "0");

    Patterns::Values v;
    EXPECT_TRUE(Patterns::check(v).ok());
    v.rows = 0;
    v.spacing = 0;
    // Both boxes are wrong here, and rows is reported first. The double space belongs to the
    // message.
    EXPECT_EQ(Patterns::check(v).error(), "Please enter a value > 0  for rows") << "every box, whatever the tab";
    v.rows = 1;
    EXPECT_EQ(Patterns::check(v).error(), "Please enter a value > 0  for line spacing");
    v.spacing = 1;
    v.step = -1;
    EXPECT_EQ(Patterns::check(v).error(), "Please enter a value > 0  for Degrees");
}

} // namespace

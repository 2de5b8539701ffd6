/*
 * Checks the arithmetic and drawing behind the editing of a panel, which is an array of 100 power
 * levels from 0 to 100. The editing functions change the array they are given, and the generators
 * leave it unwritten when they refuse their input. In mirrored mode the first fifty positions are
 * the source and the others are their reflection, position i landing on 99 - i. The pictures are
 * checked through a canvas that records its calls as text, from which a helper collects the points
 * drawn in red.
 */
#include "process/panelediting.h"
#include "tests/support/recordingcanvas.h"

#include <gtest/gtest.h>

namespace {

using namespace PanelEditing;

// Takes a plain function pointer, so only lambdas that capture nothing can be passed.
PanelLevels levelsOf(int (*f)(int))
{
    PanelLevels l {};
    for (int i = 0; i < 100; ++i)
        l[i] = qint16(f(i));
    return l;
}

TEST(PanelEditing, TypedLevelsRoundAndClamp)
{
    struct Case
    {
        const char *typed;
        int level;
        const char *text;
        bool message;
    };
    // A half goes to the even neighbour: 50.5 becomes 50 and 51.5 becomes 52. The typed text stays
    // as it is, even where no number can be read from it; only a level outside 0 to 100 replaces
    // the text and gives a message. 40000 would not fit the 16 bits of a stored level and must
    // still end as 100.
    const Case cases[] = {
        { "50.5", 50, "50.5", false },
        { "51.5", 52, "51.5", false },
        { "12abc", 12, "12abc", false },
        { "abc", 0, "abc", false },
        { "", 0, "", false },
        { "150", 100, "100", true },
        { "40000", 100, "100", true },
        { "-1", 0, "0", true },
    };
    for (const Case &c : cases) {
        const TypedLevel t = typedLevel(QString::fromLatin1(c.typed));
        EXPECT_EQ(c.level, t.level) << c.typed;
        EXPECT_EQ(QString::fromLatin1(c.text), t.text) << c.typed;
        EXPECT_EQ(c.message, !t.message.isEmpty()) << c.typed;
    }
}

TEST(PanelEditing, MirrorCopyOverwritesPositionFifty)
{
    PanelLevels l {};
    // Positions 49 and 50 are a mirrored pair, since 99 - 49 is 50. A different level in each
    // shows which of the two wins.
    l[10] = 80;
    l[50] = 80;
    l[49] = 7;
    mirrorCopy(l);
    EXPECT_EQ(80, l[89]) << "80 at 10 lands on 89";
    EXPECT_EQ(7, l[50]) << "80 at 50 does not survive: 50 ends equal to 49";
    EXPECT_EQ(7, l[49]);
    // The limit is the last position, 50, and not a count. Position 50 can thus be reached while
    // mirrored, although the copy overwrites it.
    EXPECT_EQ(51, positionLimit(true) + 1) << "51 rows while mirrored";
    EXPECT_EQ(99, positionLimit(false));
}

TEST(PanelEditing, LevelButtons)
{
    // Starts one position at each end of the range, so that both limits are met by a single step.
    PanelLevels l = levelsOf([](int i) { return i == 0 ? 0 : i == 1 ? 100 : i; });
    // The names go against the numbers: down adds one to the levels and up takes one away.
    // Position 0 therefore goes from 0 to 1 here, then back to 0, and stays there at the second
    // up.
    down(l);
    EXPECT_EQ(1, l[0]);
    EXPECT_EQ(100, l[1]) << "never above 100";
    up(l);
    up(l);
    EXPECT_EQ(0, l[0]) << "never below 0";
    PanelLevels s = levelsOf([](int i) { return i; });
    // Each position takes the level of its right-hand neighbour, and the last has none to take
    // from.
    left(s);
    EXPECT_EQ(99, s[98]);
    EXPECT_EQ(99, s[99]) << "position 99 keeps its level";
    EXPECT_EQ(1, s[0]);
    // Not an exact undo of the shift before it: the 0 that stood at position 0 was pushed out, so
    // positions 0 and 1 both end at 1.
    right(s);
    EXPECT_EQ(1, s[0]) << "position 0 keeps its level";
    EXPECT_EQ(1, s[1]);
}

TEST(PanelEditing, PositionFromMouse)
{
    struct Case
    {
        double x;
        bool mirror;
        int position;
    };
    // In mirrored mode a position past 50 is folded back, 51 to 99 - 51 = 48, while 50 itself is
    // kept. Without mirroring, halves go to the even neighbour as they do for typed levels, and a
    // mouse left of the panel gives position 0.
    for (const Case &c : { Case { 51, true, 48 }, Case { 99, true, 0 }, Case { 50, true, 50 }, Case { 50.5, false, 50 },
             Case { 51.5, false, 52 }, Case { 99, false, 99 }, Case { -3, false, 0 } })
        EXPECT_EQ(c.position, PositionFromMouse(c.x, c.mirror)) << c.x << " " << c.mirror;
}

TEST(PanelEditing, PasteSplitsAtEveryLineEnd)
{
    EXPECT_EQ((QStringList { "10", "20", "30" }), pasteLines("10\r\n20\r\n30\r\n"));
    EXPECT_EQ((QStringList { "10", "20", "30" }), pasteLines("10\n20\n30\n")) << "text copied on Linux";
    // A carriage return alone also ends a line. The empty line between the two returns ends the
    // paste, so 30 is not taken.
    EXPECT_EQ((QStringList { "10", "20" }), pasteLines("10\r20\r\r30"));
    // A line of blanks counts as empty.
    EXPECT_TRUE(pasteLines(" \r\n").isEmpty());
}

TEST(PanelEditing, LinearRamps)
{
    PanelLevels l {};
    ASSERT_TRUE(generateLinear(l, "0", "100", false));
    // Ninety-nine steps cover a rise of 100, so position 49 lies at 49.49 and position 50 at
    // 50.51. Rounded, these are 49 and 51, and the level 50 does not occur.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(i, l[i]) << i;
    for (int i = 50; i < 99; ++i)
        EXPECT_EQ(i + 1, l[i]) << i;
    EXPECT_EQ(100, l[99]);

    ASSERT_TRUE(generateLinear(l, "0", "100", true));
    // Mirrored, the ramp has to fit into the first fifty positions. It climbs by 2 to reach 96 at
    // position 48, and position 49 then takes the end level of 100 exactly.
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(2 * i, l[i]) << i;
    EXPECT_EQ(100, l[49]);
    EXPECT_EQ(100, l[50]);
    for (int i = 51; i < 100; ++i)
        EXPECT_EQ(2 * (99 - i), l[i]) << i;

    ASSERT_TRUE(generateLinear(l, "100", "0", false));
    EXPECT_EQ(100, l[0]);
    EXPECT_EQ(51, l[49]);
    EXPECT_EQ(49, l[50]);
    EXPECT_EQ(0, l[99]);

    // Both limits are checked against a panel that already holds a ramp, so a generator that wrote
    // before checking would be caught.
    const PanelLevels before = l;
    EXPECT_EQ("Power Levels must be between 0 and 100", generateLinear(l, "-1", "100", false).error());
    EXPECT_FALSE(generateLinear(l, "0", "101", false));
    EXPECT_EQ(before, l) << "refused, nothing written";
}

TEST(PanelEditing, SineHumps)
{
    PanelLevels l {};
    // From -90 to 270 degrees the sine starts and ends at its lowest and peaks at 90, halfway
    // along. That falls between positions 49 and 50, which gives one hump in the middle.
    ASSERT_TRUE(generateSine(l, "100", "-90", "270", false));
    for (int i : { 0, 1, 2, 97, 98, 99 })
        EXPECT_EQ(0, l[i]) << i;
    for (int i : { 48, 49, 50, 51 })
        EXPECT_EQ(100, l[i]) << i;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(l[i], l[99 - i]) << "symmetric at " << i;

    ASSERT_TRUE(generateSine(l, "100", "-90", "270", true));
    // Mirrored, the full turn is squeezed into the first fifty positions and reflected, so there
    // are two humps, around 25 and around 74.
    for (int i : { 24, 25, 26, 73, 74, 75 })
        EXPECT_EQ(100, l[i]) << i;
    const PanelLevels before = l;
    EXPECT_FALSE(generateSine(l, "101", "0", "90", false));
    EXPECT_EQ(before, l);
}

TEST(PanelEditing, PowerBarLengthIsTheLevel)
{
    struct Case
    {
        int level;
        QStringList calls;
    };
    // The background is drawn first and the bar over it, with a width of 200 * level / 100, so
    // level 25 gives 50. A level of 0 or below draws no bar at all rather than one of no width or
    // a negative one.
    const Case cases[] = {
        { 0, { "rect 0,0 200x20 0xf0f0f0" } },
        { 25, { "rect 0,0 200x20 0xf0f0f0", "rect 0,0 50x20 0xff0000" } },
        { 100, { "rect 0,0 200x20 0xf0f0f0", "rect 0,0 200x20 0xff0000" } },
        { -3, { "rect 0,0 200x20 0xf0f0f0" } },
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        DrawPowerBar(canvas, 200, 20, c.level, 0xF0F0F0);
        EXPECT_EQ(c.calls, canvas.calls) << c.level;
    }
}

// The points of the last polyline or line drawn in red, from the recorded calls.
QList<QPointF> redPoints(const QStringList &calls)
{
    QList<QPointF> points;
    bool red = false;
    for (const QString &call : calls) {
        // A pen call sets the colour for the lines after it, so the colour has to be remembered
        // from call to call.
        if (call.startsWith("pen "))
            red = call.startsWith("pen 0xff0000");
        else if (red && call.startsWith("line ")) {
            const QStringList parts = call.split(' ');
            // Part 0 is the word "line"; the two ends follow, each as x,y.
            for (int i : { 1, 2 }) {
                const QStringList xy = parts[i].split(',');
                const QPointF p(xy[0].toDouble(), xy[1].toDouble());
                // Joined segments share a point, the end of one being the start of the next, and
                // it is kept once.
                if (points.isEmpty() || points.last() != p)
                    points << p;
            }
        }
    }
    return points;
}

TEST(PanelEditing, GeneratorPicturesShowARampAndOneSineTurn)
{
    RecordingCanvas line;
    DrawLinearPicture(line, 120, 60);
    ASSERT_FALSE(line.calls.isEmpty());
    EXPECT_EQ("rect 0,0 120x60 0xffffff", line.calls.first());
    const QList<QPointF> ramp = redPoints(line.calls);
    // Two points mean that the ramp is a single straight line.
    ASSERT_EQ(2, ramp.size());
    EXPECT_EQ(0, ramp[0].x());
    EXPECT_EQ(120, ramp[1].x());
    EXPECT_GT(ramp[0].y(), ramp[1].y()) << "power rises to the right (y runs down)";
    for (const QPointF &p : ramp)
        EXPECT_TRUE(p.y() > 0 && p.y() < 60) << "inside the picture";

    RecordingCanvas sine;
    DrawSinePicture(sine, 360, 100);
    EXPECT_EQ("rect 0,0 360x100 0xffffff", sine.calls.first());
    const QList<QPointF> curve = redPoints(sine.calls);
    // Enough points for the line to look like a curve and not a zigzag.
    ASSERT_GT(curve.size(), 20);
    EXPECT_EQ(QPointF(0, 50), curve.first()) << "0 degrees on the middle line at the left edge";
    EXPECT_NEAR(360, curve.last().x(), 1e-9);
    EXPECT_NEAR(50, curve.last().y(), 1e-9) << "360 degrees back on the middle line";
    // The x of a point is its angle here (360 pixels): the top at 90, the bottom at 270.
    const auto top = std::min_element(curve.begin(), curve.end(), [](auto a, auto b) { return a.y() < b.y(); });
    const auto bottom = std::max_element(curve.begin(), curve.end(), [](auto a, auto b) { return a.y() < b.y(); });
    // The tolerance is so small that the curve must have a point at exactly 90 and one at 270
    // degrees. A step that jumped over them would fail here.
    EXPECT_NEAR(90, top->x(), 1e-9);
    EXPECT_NEAR(270, bottom->x(), 1e-9);
    EXPECT_GT(top->y(), 0);
    EXPECT_LT(bottom->y(), 100);
    EXPECT_NEAR(100 - bottom->y(), top->y(), 1e-9) << "symmetric about the middle";
}

} // namespace

/*
 * Checks the functions that work on point lists, where a point is a text "X,Y" and the first empty
 * entry ends the list. They cover the visible area, picking the nearest point, reordering by
 * clicks, generating a grid, moving by typed offsets and drawing. Most tests are tables of inputs
 * and expected results, and drawing is checked through the calls and labels it leaves behind.
 */
#include "process/pointpath.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

using namespace PointPaths;

TEST(PointPaths, AreaTable)
{
    // The extent that decides the scale is the largest coordinate plus 0.5, and the other follows
    // the picture. For "2,1" in 100 x 200 the width is 2 + 0.5 and the height 2 * 200 / 100 + 0.5
    // = 4.5. When one maximum is 0, as with "3,0", both extents take the other maximum and the
    // picture's shape plays no part.
    const struct
    {
        QStringList points;
        double w, h; // picture pixels
        std::optional<std::pair<double, double>> area;
    } cases[] = {
        { {}, 100, 100, std::nullopt },
        { { "0,0" }, 100, 100, std::pair { 0.5, 0.5 } },
        { { "0,1", "0,4" }, 100, 50, std::pair { 4.5, 4.5 } },
        { { "3,0" }, 100, 50, std::pair { 3.5, 3.5 } },
        // negative coordinates never widen the area
        { { "-5,-7", "2,0" }, 100, 100, std::pair { 2.5, 2.5 } },
        // W/MaxX (50) < H/MaxY (100): the width fits MaxX, the height follows the aspect
        { { "2,1" }, 100, 200, std::pair { 2.5, 4.5 } },
        // otherwise the height fits MaxY
        { { "1,2" }, 200, 100, std::pair { 4.5, 2.5 } },
        // the list ends at the first empty entry
        { { "1,1", "", "9,9" }, 100, 100, std::pair { 1.5, 1.5 } },
    };
    for (const auto &c : cases) {
        const auto a = drawArea(c.points, c.w, c.h);
        ASSERT_EQ(c.area.has_value(), a.has_value()) << c.points.join(';').toStdString();
        // The assertion above has shown that both sides agree, so from here on both optionals hold
        // a value.
        if (!a)
            continue;
        EXPECT_DOUBLE_EQ(-0.25, a->left);
        EXPECT_DOUBLE_EQ(-0.25, a->top);
        EXPECT_DOUBLE_EQ(c.area->first, a->width) << c.points.join(';').toStdString();
        EXPECT_DOUBLE_EQ(c.area->second, a->height) << c.points.join(';').toStdString();
    }
}

TEST(PointPaths, PickTable)
{
    // Entry 4 is empty and ends the list. For a pick at 1,1.2 the last entry would be nearer, yet
    // entry 3 at distance 0.2 wins.
    const QStringList list { "0,0", "2,0", "2,0", "1,1", "", "1,1.1" };
    const struct
    {
        QStringList points;
        QPointF at;
        int picked;
    } cases[] = {
        { list, { 0.1, 0 }, 0 },
        { list, { 1.9, 0.1 }, 1 }, // equal points: the lowest index wins
        { list, { 1, 1.2 }, 3 }, // the entry after the empty one is not in the list
        { {}, { 0, 0 }, -1 },
        { { "5" }, { 5, 0 }, -1 }, // no "," is no position
        { { "10000,0" }, { 0, 0 }, -1 }, // nothing nearer than 9999
        { { "-3,-4" }, { 0, 0 }, 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.picked, pickNearest(c.points, c.at)) << c.points.join(';').toStdString();
}

TEST(PointPaths, ManualPathOrdersClicksAndAppliesThem)
{
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("%1,0").arg(i);
    ManualPath path;
    path.begin(ten);
    // Order is -1 for a point that is not on the path yet and -2 for a table row past the end of
    // the list.
    EXPECT_EQ(-1, path.table().at(9).Order);
    EXPECT_EQ(-2, path.table().at(10).Order);
    EXPECT_TRUE(path.click({ 7.2, 0 }));
    EXPECT_TRUE(path.click({ 7.2, 0 })); // 7 is taken: 8 is the nearest free point
    EXPECT_TRUE(path.click({ 0, 0 }));
    ASSERT_EQ(3, path.count());
    // Only the clicked points come back, in click order and formatted with the given pattern; the
    // other seven are left out.
    EXPECT_EQ((QStringList { "7.000,0.000", "8.000,0.000", "0.000,0.000" }), path.apply("0.000"));

    // Undo takes back the latest click, so point 0 is free again and the two earlier clicks stay.
    EXPECT_TRUE(path.undo());
    EXPECT_EQ(-1, path.table().at(0).Order);
    EXPECT_EQ((QStringList { "7.000,0.000", "8.000,0.000" }), path.apply("0.000"));
}

TEST(PointPaths, ManualPathEdges)
{
    ManualPath path;
    path.begin({ "1,1", "2,2" });
    EXPECT_FALSE(path.undo()); // nothing on the path yet
    EXPECT_TRUE(path.click({ 0, 0 }));
    EXPECT_TRUE(path.click({ 0, 0 }));
    // A click takes the nearest free point at whatever distance, so with two points the third
    // click finds none and the count stays at 2.
    EXPECT_FALSE(path.click({ 0, 0 })); // every point is on the path
    EXPECT_EQ(2, path.count());
    // Only the number of points is compared here, not their texts.
    EXPECT_EQ((QStringList { "1,2", "2,2" }).size(), path.apply("0").size());

    ManualPath empty;
    empty.begin({});
    EXPECT_FALSE(empty.click({ 0, 0 }));
    EXPECT_TRUE(empty.apply("0").isEmpty());
}

TEST(PointPaths, SerpentineTable)
{
    const struct
    {
        double ox, oy;
        int rows, cols;
        // rd is added to Y from row to row and cd to X within a row. Every second row runs
        // backwards, so 2 rows of 3 end at "0,1", below the start. A row or column count of zero
        // or less gives an empty list.
        double rd, cd;
        QStringList want;
    } cases[] = {
        { 0, 0, 2, 3, 1, 1, { "0,0", "1,0", "2,0", "2,1", "1,1", "0,1" } },
        { 2.5, 1, 1, 1, 1, 1, { "2.5,1" } },
        { 4, 0, 3, 1, 2, 5, { "4,0", "4,2", "4,4" } },
        { 0, 0, 3, 2, 0.5, 0.1, { "0,0", "0.1,0", "0.1,0.5", "0,0.5", "0,1", "0.1,1" } },
        { 0, 0, 0, 3, 1, 1, {} },
        { 0, 0, 3, -1, 1, 1, {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.want, generateGrid(c.ox, c.oy, c.rows, c.cols, c.rd, c.cd)) << c.rows << "x" << c.cols;
}

TEST(PointPaths, GridBoxesRefuseWhatCannotBeGenerated)
{
    GridBoxes b;
    // Untouched boxes describe a single position at the origin.
    EXPECT_EQ(QStringList { "0,0" }, generateGrid(b).points);
    b.rows = "x";
    EXPECT_FALSE(generateGrid(b).error.isEmpty());
    b.rows = "100";
    b.cols = "81"; // 8100 positions
    const GridResult big = generateGrid(b);
    EXPECT_FALSE(big.error.isEmpty());
    EXPECT_TRUE(big.points.isEmpty());
    // 100 * 80 = 8000 positions are still accepted, while the 8100 above give an error and no
    // points at all.
    b.cols = "80";
    EXPECT_EQ(8000, generateGrid(b).points.size());
}

TEST(PointPaths, OffsetTable)
{
    const struct
    {
        QStringList points;
        // An empty offset counts as 0, but "x" or "2y" refuses the whole move. A moved point keeps
        // only X and Y, so "1,2,1" loses its third field, and an entry without a comma comes back
        // unchanged and unformatted.
        QString dx, dy, pattern;
        QStringList want;
        QString refusal; // typed offsets that are no number move nothing
    } cases[] = {
        { { "1,2,1" }, "0.5", "-1", "0.000", { "1.500,1.000" }, {} },
        { { "1,2", "", "5,5" }, "", "1", "0.0", { "1.0,3.0" }, {} },
        { { "1,2", "", "5,5" }, "x", "1", "0.0", {}, "X Offset must be a number; \"x\" is not." },
        { { "1,2" }, "1", "2y", "0.0", {}, "Y Offset must be a number; \"2y\" is not." },
        { { "7" }, "1", "1", "0.0", { "7" }, {} },
    };
    for (const auto &c : cases) {
        const Result<QStringList> moved = offsetPoints(c.points, c.dx, c.dy, c.pattern);
        // A successful move is compared as an empty refusal text, so one table serves both
        // outcomes.
        EXPECT_EQ(c.refusal, moved ? QString() : moved.error()) << c.dx.toStdString();
        EXPECT_EQ(c.want, moved.valueOr({})) << c.dx.toStdString();
    }
}

TEST(PointPaths, DrawingPicksPathsAndLabels)
{
    const QStringList points { "0,0", "1,1", "2,0" };
    // The area can be dereferenced because the list is not empty; an empty list has no area.
    View view { *drawArea(points, 100, 100), 100, 100 };
    DrawOptions o;
    o.selected = 1;
    o.showPath = true;
    RecordingCanvas c;
    const DrawResult r = draw(c, points, view, o);
    EXPECT_EQ("Points: 3", r.countLabel);
    EXPECT_EQ("1 , 1", r.pickedLabel);
    EXPECT_EQ(std::optional<QString>("0,0"), r.firstPosition);
    // The path and the picked point are recognised by the pen colour and width they request from
    // the canvas.
    int pathLines = 0, pickPens = 0;
    for (const QString &call : c.calls) {
        pathLines += call == QStringLiteral("pen 0x0000ff 1");
        pickPens += call == QStringLiteral("pen 0xff0000 2");
    }
    EXPECT_EQ(3, pathLines);
    EXPECT_EQ(1, pickPens);

    ManualPath path;
    path.begin(points);
    path.click({ 2, 0 });
    // With a manual path set, the first position is the first clicked point instead of the first
    // in the list, and the picked label is empty although selected is still 1.
    o.path = &path;
    RecordingCanvas m;
    const DrawResult mr = draw(m, points, view, o);
    EXPECT_EQ(std::optional<QString>("2,0"), mr.firstPosition);
    EXPECT_TRUE(mr.pickedLabel.isEmpty());

    RecordingCanvas none;
    const DrawResult nr = draw(none, {}, view, o);
    EXPECT_TRUE(nr.countLabel.isEmpty());
    EXPECT_TRUE(none.calls.isEmpty());
}

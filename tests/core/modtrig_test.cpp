/*
 * Checks the angle and distance helpers against points worked out by hand. Apart from the arc
 * text, y grows down the screen while angles in degrees grow counter-clockwise as seen, so 90
 * points towards smaller y. Results come back through reference arguments and are compared within
 * one shared tolerance.
 */
#include "core/modtrig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace modTrig;

namespace {

// Near 360 neighbouring floats lie about 0.00003 apart, so this allows roughly three such steps.
constexpr float Near = 1e-4f;

TEST(ModTrig, PointAngleDistance)
{
    // In the last row the target lies 3 right and 4 down: distance 5, and 53.13 degrees below the
    // x axis, which counts as 306.87. Two equal points have no direction and give angle 0.
    const struct
    {
        float x1, y1, x2, y2, angle, distance;
    } cases[] = {
        { 0, 0, 1, 0, 0, 1 },
        { 0, 0, 0, -1, 90, 1 },
        { 0, 0, -1, 0, 180, 1 },
        { 0, 0, 0, 1, 270, 1 },
        { 0, 0, 1, 1, 315, std::sqrt(2.0f) },
        { 0, 0, -1, -1, 135, std::sqrt(2.0f) },
        { 2, 3, 2, 3, 0, 0 },
        { 0, 0, 1, -1, 45, std::sqrt(2.0f) },
        { 0, 0, -1, 1, 225, std::sqrt(2.0f) },
        { 1, 1, 4, 5, 360 - 53.130102f, 5 },
    };
    for (const auto &c : cases) {
        // Neither result can be -1, so an output left unwritten fails.
        float angle = -1, distance = -1;
        PointAngleDistance(c.x1, c.y1, c.x2, c.y2, angle, distance);
        EXPECT_NEAR(c.angle, angle, Near) << c.x2 << "," << c.y2;
        EXPECT_NEAR(c.distance, distance, Near) << c.x2 << "," << c.y2;
        EXPECT_GE(angle, 0.0f);
        // A full turn must come back as 0, not as 360.
        EXPECT_LT(angle, 360.0f);
    }
}

TEST(ModTrig, PolarPointsGoUpTheScreenAtNinety)
{
    float x = 0, y = 0;
    // Two units up from y 1 gives -1; the opposite point goes down to 3.
    PolarPoint(1, 1, 90, 2, x, y);
    EXPECT_NEAR(1, x, Near);
    EXPECT_NEAR(-1, y, Near);
    PolarPointOpposite(1, 1, 90, 2, x, y);
    EXPECT_NEAR(1, x, Near);
    EXPECT_NEAR(3, y, Near);
    PolarPoint(1, 1, 0, 2, x, y);
    EXPECT_NEAR(3, x, Near);
    EXPECT_NEAR(1, y, Near);
}

TEST(ModTrig, PolarPointUndoesPointAngleDistance)
{
    for (const auto &p : { std::pair { 3.0f, -4.0f }, { -2.5f, 7.0f }, { 0.0f, 5.0f }, { -1.0f, -1.0f } }) {
        float angle = 0, distance = 0, x = 0, y = 0;
        // For the first point, 2 right and 6 up from (1, 2) gives about 71.57 degrees and 6.32,
        // which must lead back to (3, -4).
        PointAngleDistance(1, 2, p.first, p.second, angle, distance);
        PolarPoint(1, 2, angle, distance, x, y);
        EXPECT_NEAR(p.first, x, Near);
        EXPECT_NEAR(p.second, y, Near);
    }
}

TEST(ModTrig, RotatePoint)
{
    const struct
    {
        float cx, cy, x, y, angle, toX, toY;
    } cases[] = {
        { 0, 0, 1, 0, 90, 0, -1 },
        { 0, 0, 1, 0, -90, 0, 1 },
        { 0, 0, 1, 0, 180, -1, 0 },
        { 0, 0, 0, 0, 45, 0, 0 },
        { 5, 5, 5, 5, 30, 5, 5 },
        { 1, 1, 2, 1, 90, 1, 0 },
        { 0, 0, -1, 0, 90, 0, 1 },
        { 0, 0, 0, 2, 90, 2, 0 },
        { 0, 0, 0, -2, 90, -2, 0 },
    };
    for (const auto &c : cases) {
        // RotatePoint overwrites the point it is given, so it works on copies.
        float x = c.x, y = c.y;
        RotatePoint(c.cx, c.cy, x, y, c.angle);
        EXPECT_NEAR(c.toX, x, Near) << c.x << "," << c.y << " by " << c.angle;
        EXPECT_NEAR(c.toY, y, Near) << c.x << "," << c.y << " by " << c.angle;
    }
}

TEST(ModTrig, ArcCharPlacement)
{
    float x = -1, y = -1, turn = -1;
    // Here y is positive at 90, unlike in PolarPoint. The turn is the character's angle less 90,
    // so it stands upright at the top.
    ArcCharPlacement(90, 10, 0, x, y, turn);
    EXPECT_NEAR(0, x, Near);
    EXPECT_NEAR(10, y, Near);
    EXPECT_NEAR(0, turn, Near);

    // The offset is a length along the arc: 15.70796 is a quarter of the circle of radius 10,
    // taking the angle from 90 to 0.
    ArcCharPlacement(90, 10, 15.70796f, x, y, turn);
    EXPECT_NEAR(10, x, Near);
    EXPECT_NEAR(0, y, Near);
    EXPECT_NEAR(-90, turn, Near);

    // With radius 0 an offset can't become an angle, so it is ignored: 37 gives a turn of 37 - 90
    // = -53.
    ArcCharPlacement(90, 0, 5, x, y, turn);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    EXPECT_NEAR(0, turn, Near);
    ArcCharPlacement(37, 0, 5, x, y, turn);
    EXPECT_NEAR(-53, turn, Near);

    // Characters before the middle of the text (negative offset) sit at larger angles.
    ArcCharPlacement(90, 10, -15.70796f, x, y, turn);
    EXPECT_NEAR(-10, x, Near);
    EXPECT_NEAR(0, y, Near);
    EXPECT_NEAR(90, turn, Near);
}

} // namespace

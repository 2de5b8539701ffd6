/*
 * Points come and go in single precision while the trigonometry runs in double. Screen points have
 * y growing downwards and angles growing counter-clockwise, so their functions negate the slope,
 * the sine or the turn; ArcCharPlacement() returns offsets with y upwards instead.
 */
#include "core/modtrig.h"

#include <cmath>

namespace modTrig {
namespace {

// The values the drawings were made with; kept so that results match older files.
constexpr double Pi = 3.14159265358979;
constexpr double TwoPi = 6.28318530717958;

double radians(double degrees)
{
    return degrees * Pi / 180.0;
}

double degrees(double radians)
{
    return radians * 180.0 / Pi;
}

} // namespace

void PointAngleDistance(float x1, float y1, float x2, float y2, float &angle, float &distance)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    distance = float(std::sqrt(double(dx) * dx + double(dy) * dy));
    // The minus turns the y-down slope into a counter-clockwise angle, and a vertical line skips
    // the division. atan() covers only half a turn: from (0, 0) to (-1, -1) a is -45, and the 180
    // added below gives 135, up to the left.
    const double a = dx != 0 ? -degrees(std::atan(double(dy) / dx)) : 0.0;
    if (dx == 0 && dy < 0)
        angle = 90;
    else if (dx == 0 && dy > 0)
        angle = 270;
    else if (dx < 0)
        angle = float(a + 180);
    else if (dx > 0 && dy > 0)
        angle = float(a + 360);
    else
        angle = float(a);
    // -0 from a horizontal line to the right reads as 0.
    if (angle == 0)
        angle = 0;
}

void PolarPoint(float x, float y, float angle, float distance, float &outX, float &outY)
{
    outX = float(x + distance * std::cos(radians(angle)));
    outY = float(y - distance * std::sin(radians(angle)));
}

void PolarPointOpposite(float x, float y, float angle, float distance, float &outX, float &outY)
{
    outX = float(x - distance * std::cos(radians(angle)));
    outY = float(y + distance * std::sin(radians(angle)));
}

void RotatePoint(float cx, float cy, float &x, float &y, float angle)
{
    const float dx = x - cx;
    const float dy = y - cy;
    const float r = float(std::sqrt(double(dx) * dx + double(dy) * dy));
    double t;
    if (dx != 0) {
        t = degrees(std::atan(double(dy) / dx));
        if (dx < 0)
            t += 180;
    } else if (dy > 0) {
        t = 90;
    } else if (dy < 0) {
        t = 270;
    } else {
        t = 0;
    }
    // t is measured with y downwards, so subtracting angle turns counter-clockwise: (1, 0) turned
    // by 90 about the origin becomes (0, -1).
    x = float(cx + r * std::cos(radians(t - angle)));
    y = float(cy + r * std::sin(radians(t - angle)));
}

void ArcCharPlacement(float angle, float radius, float arcOffset, float &outX, float &outY, float &outAngle)
{
    double sweep = 0;
    // The share of the circumference as degrees: radius 100 and offset 50 give about 28.65. A zero
    // radius or offset would divide by zero and leaves sweep at 0.
    if (radius != 0 && arcOffset != 0)
        sweep = 360.0 / (TwoPi * radius / arcOffset);
    const double b = angle - sweep;
    outX = float(radius * std::cos(radians(b)));
    outY = float(radius * std::sin(radians(b)));
    outAngle = float(b - 90);
}

} // namespace modTrig

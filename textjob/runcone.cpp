#include "textjob/runcone.h"

#include <algorithm>
#include <cmath>

namespace {

// std::remainder(x, Turn) for the difference of two angles from atan2 (within one and a half turns
// of 0), as exact: the nearest whole number of turns is -1, 0 or 1, ties to 0, and taking a turn
// off a number between a half and two turns loses no bit.
constexpr double Turn = 2 * 3.14159265358979;
double turnRemainder(double x)
{
    if (x > Turn / 2)
        return x - Turn;
    if (x < -Turn / 2)
        return x + Turn;
    return x;
}

// A point within this of an edge of the cone, as the sine of the angle between them, is looked
// at with the angles themselves. The directions are good to a few units in the last place: far
// finer than this, and far coarser than the angles' own rounding.
double coneMargin = 1e-9;

} // namespace

void RunCone::setMarginForTest(double margin)
{
    coneMargin = margin;
}

bool RunCone::extends(double dx, double dy, double d2)
{
    const Point p { dx, dy, d2 };
    // Where the point's direction must lie: the angles from atan2, narrowed at each point by the
    // half-angle asin(0.5 / d) the half pixel takes at its distance. The same cone is kept as
    // directions, which need neither an angle nor a division; they decide wherever a point is
    // clearly in or out, and the angles are worked out only for a point near an edge.
    // A direction is kept at its length, which the margins take in.
    const auto narrow = [&] {
        // The point turned by the half-angle one way and the other, at d times its length:
        // cos = k / d, sin = 0.5 / d.
        const double k = std::sqrt(p.d2 - 0.25);
        const double lx = p.dx * k + 0.5 * p.dy;
        const double ly = p.dy * k - 0.5 * p.dx;
        const double hx = p.dx * k - 0.5 * p.dy;
        const double hy = p.dy * k + 0.5 * p.dx;
        const double length = p.d2;
        Sector &c = m_sector;
        if (!m_set) {
            c = { p.dx, p.dy, p.d2, lx, ly, length, hx, hy, length };
            return;
        }
        // Each edge turns inwards only.
        if (c.lx * ly - c.ly * lx > 0) {
            c.lx = lx;
            c.ly = ly;
            c.lLength = length;
        }
        if (hx * c.hy - hy * c.hx > 0) {
            c.hx = hx;
            c.hy = hy;
            c.hLength = length;
        }
    };
    if (!m_set) {
        // The first point is the cone's middle: in it whatever its width.
        narrow();
        m_set = true;
        m_byAngles = false;
        m_points.clear();
        m_points.push_back(p);
        return true;
    }
    if (!m_byAngles) {
        const Sector &c = m_sector;
        // The cone is never wider than a twelfth of a turn each way (the half-angle at a pixel):
        // a point past a sixth of a turn from its middle is out.
        const double along = p.dx * c.ux + p.dy * c.uy;
        if (along <= 0 || along * along <= 0.25 * c.uLength * p.d2)
            return false;
        // The sines of the angles past the low edge and short of the high one, times the lengths;
        // the margins take the point's length as its square, which is no less (it is a pixel or
        // more away).
        const double pastLo = c.lx * p.dy - c.ly * p.dx;
        const double beforeHi = p.dx * c.hy - p.dy * c.hx;
        const double loMargin = coneMargin * c.lLength * p.d2;
        const double hiMargin = coneMargin * c.hLength * p.d2;
        if (pastLo < -loMargin || beforeHi < -hiMargin)
            return false;
        if (pastLo > loMargin && beforeHi > hiMargin) {
            narrow();
            m_points.push_back(p);
            return true;
        }
        // Near an edge: the angles of the points so far, and from here on for this run.
        angles(m_theta, m_lo, m_hi);
        m_byAngles = true;
    }
    const double rel = turnRemainder(std::atan2(p.dy, p.dx) - m_theta);
    if (!(rel >= m_lo && rel <= m_hi))
        return false;
    narrowAngles(p, rel, m_lo, m_hi);
    return true;
}

void RunCone::narrowAngles(const Point &p, double rel, double &lo, double &hi)
{
    const double half = std::asin(std::min(1.0, 0.5 / std::sqrt(p.d2)));
    lo = std::max(lo, rel - half);
    hi = std::min(hi, rel + half);
}

void RunCone::angles(double &theta, double &lo, double &hi) const
{
    if (m_byAngles) {
        theta = m_theta;
        lo = m_lo;
        hi = m_hi;
        return;
    }
    theta = std::atan2(m_points.front().dy, m_points.front().dx);
    lo = -10;
    hi = 10;
    for (const Point &p : m_points)
        narrowAngles(p, turnRemainder(std::atan2(p.dy, p.dx) - theta), lo, hi);
}

void RunCone::setAngles(bool set, double theta, double lo, double hi)
{
    m_set = set;
    m_byAngles = true;
    m_theta = theta;
    m_lo = lo;
    m_hi = hi;
}

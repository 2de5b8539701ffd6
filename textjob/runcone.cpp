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

} // namespace

void RunCone::setMarginForTest(double margin)
{
    s_margin = margin;
}

bool RunCone::startsOrExtendsByAngles(const Point &p)
{
    // Where the point's direction must lie: the angles from atan2, narrowed at each point by the
    // half-angle asin(0.5 / d) the half pixel takes at its distance. The same cone is kept as
    // directions, which need neither an angle nor a division; they decide wherever a point is
    // clearly in or out, and the angles are worked out only for a point near an edge.
    if (!m_set) {
        // The first point is the cone's middle: in it whatever its width.
        narrow(p);
        m_set = true;
        m_byAngles = false;
        m_points.clear();
        m_points.push_back(p);
        return true;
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

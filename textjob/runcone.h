#pragma once

#include <cmath>
#include <vector>

// The directions from the start of a run of short strokes that keep every point of the run
// within half a pixel of the line from its start to its end: the preview pen joins such a run
// into one line. Each point narrows the cone by the half-angle its half pixel takes at its
// distance.
//
// The cone is kept as directions, which need neither an angle nor a division and decide
// wherever a point is clearly in or out; only a point near an edge turns it into angles (the
// middle, and the edges about it), which decide for the rest of the run.
class RunCone
{
public:
    // No run: the next point starts one.
    void clear() { m_set = false; }
    bool isSet() const { return m_set; }
    // Whether the point (dx, dy from the run's start, in pixels, d2 its distance squared, at
    // least a pixel) lies in the cone, which it then narrows; the first point starts it. A point
    // clearly in the cone kept as directions, which is most of them, is taken here, inline: a
    // placed job walks it for every one of its moves.
    bool extends(double dx, double dy, double d2)
    {
        const Point p { dx, dy, d2 };
        if (m_set && !m_byAngles) {
            const Direction where = directions(p);
            if (where == Direction::Out)
                return false;
            if (where == Direction::In) {
                narrow(p);
                m_points.push_back(p);
                return true;
            }
            // Near an edge: the angles of the points so far, and from here on for this run.
            angles(m_theta, m_lo, m_hi);
            m_byAngles = true;
        }
        return startsOrExtendsByAngles(p);
    }
    // The cone as angles: its middle, and the low and high edges about it.
    void angles(double &theta, double &lo, double &hi) const;
    // A cone as angles gave it (or none, when set is false).
    void setAngles(bool set, double theta, double lo, double hi);

    // How near an edge a point must come for the angles to be worked out: for tests, which set
    // it wide to see the angles decide everywhere.
    static void setMarginForTest(double margin);

private:
    struct Point
    {
        double dx; // from the run's start, in pixels
        double dy;
        double d2; // the distance, squared
    };
    // The edges narrowed by a point at the angle rel from the middle and its half pixel.
    static void narrowAngles(const Point &p, double rel, double &lo, double &hi);
    // The first point of a run, or a point against the cone kept as angles.
    bool startsOrExtendsByAngles(const Point &p);

    // Where a point lies against the cone kept as directions.
    enum class Direction { In, Out, NearEdge };
    Direction directions(const Point &p) const
    {
        const Sector &c = m_sector;
        // The cone is never wider than a twelfth of a turn each way (the half-angle at a pixel):
        // a point past a sixth of a turn from its middle is out.
        const double along = p.dx * c.ux + p.dy * c.uy;
        if (along <= 0 || along * along <= 0.25 * c.uLength * p.d2)
            return Direction::Out;
        // The sines of the angles past the low edge and short of the high one, times the lengths;
        // the margins take the point's length as its square, which is no less (it is a pixel or
        // more away).
        const double pastLo = c.lx * p.dy - c.ly * p.dx;
        const double beforeHi = p.dx * c.hy - p.dy * c.hx;
        const double loMargin = s_margin * c.lLength * p.d2;
        const double hiMargin = s_margin * c.hLength * p.d2;
        if (pastLo < -loMargin || beforeHi < -hiMargin)
            return Direction::Out;
        if (pastLo > loMargin && beforeHi > hiMargin)
            return Direction::In;
        return Direction::NearEdge;
    }
    // Narrows the directions by the point's half pixel (the first point sets them).
    void narrow(const Point &p)
    {
        // The point turned by the half-angle one way and the other, at d times its length:
        // cos = k / d, sin = 0.5 / d. A direction is kept at its length, which the margins take in.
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
    }
    // A point within this of an edge of the cone, as the sine of the angle between them, is looked
    // at with the angles themselves. The directions are good to a few units in the last place: far
    // finer than this, and far coarser than the angles' own rounding.
    static inline double s_margin = 1e-9;

    bool m_set = false;
    bool m_byAngles = true;
    double m_theta = 0;
    double m_lo = 0;
    double m_hi = 0;
    // The points so far, while the cone is kept as directions.
    std::vector<Point> m_points;
    struct Sector
    {
        double ux, uy, uLength; // the middle, and its length squared
        double lx, ly, lLength; // the low edge, and its length
        double hx, hy, hLength; // the high edge, and its length
    } m_sector {};
};

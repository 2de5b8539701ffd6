#pragma once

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
    // least a pixel) lies in the cone, which it then narrows; the first point starts it.
    bool extends(double dx, double dy, double d2);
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

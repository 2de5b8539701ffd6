#pragma once

#include <QPointF>
#include <QRect>
#include <QtGlobal>

#include <cmath>
#include <vector>

// Strokes of an opaque pen more than one and at most two pixels wide, with square ends and miter
// joins, painted straight onto 32-bit pixels without antialiasing: every pixel whose centre lies
// inside the stroke takes the pen's colour. The stroke of a polyline is the union of one
// rectangle a segment (half the width to each side; the ends reach half the width past the
// first and last points) and, on the outer side of each turn, the miter out to where the edges
// meet, cut off miterLimit widths along each edge where they meet farther out, as Qt's painter
// cuts it. Each pixel is decided on its own, so the pixels inside a limit are the same whatever
// the limit: bands of one picture painted apart give the picture painted whole.
class StrokeRaster
{
public:
    // Pixels of the rows of bits (stride bytes apart); only those inside limit are painted.
    StrokeRaster(uchar *bits, qsizetype stride, QRect limit)
        : m_bits(bits)
        , m_stride(stride)
        , m_limit(limit)
    { }

    void setLimit(QRect limit) { m_limit = limit; }
    void setPen(quint32 pixel, double width, double miterLimit);
    // False, painting nothing, for what this does not paint: points not finite, a pen it does
    // not stroke.
    bool line(QPointF from, QPointF to);
    // A point the same as the last one kept (samePoint) is left out; a polyline ending where it
    // began is closed by a join in place of its two ends; one of no length paints nothing (a line
    // of none paints a square of the width). Only the parts that can reach the limit
    // are worked out, so that a band painting a long polyline whole costs little.
    bool polyline(const QPointF *points, int count);

    // Whether a pen of that width is one this strokes.
    static bool strokes(double width) { return width > 1 && width <= 2; }
    // Points nearer than a thousandth of a pixel or so on both axes are one: a direction between
    // them would be noise, and a miter on it a spike.
    static bool samePoint(QPointF a, QPointF b)
    {
        constexpr double Same = 1.0 / 1024;
        return std::fabs(a.x() - b.x()) <= Same && std::fabs(a.y() - b.y()) <= Same;
    }
    // The points of a polyline that count, in kept.
    static void keptPoints(const QPointF *points, int count, std::vector<QPointF> &kept);
    // How far from its vertex the join of the pen's stroke reaches, for the way in and the way
    // out of it (of any length but none).
    double joinReach(QPointF in, QPointF out) const;

private:
    struct Dir
    {
        double x;
        double y;
    };
    void segment(QPointF from, QPointF to, Dir d, double before, double after);
    void join(QPointF at, Dir in, Dir out);
    void miter(QPointF at, Dir in, Dir out, double side);
    // How far beyond the ends of the outer edges those edges meet (infinite for a turn right back).
    double beyond(Dir in, Dir out) const;
    void square(QPointF at);
    // Paints the pixels whose centres lie inside a convex polygon of count points (in order; the
    // pieces of a stroke have four or five, and more than eight paint nothing).
    void convex(const QPointF *p, int count);

    // Whether a piece within reach of p1 and p2 can reach the limit.
    bool nearLimit(QPointF p1, QPointF p2) const;

    std::vector<QPointF> m_kept;
    std::vector<Dir> m_dirs;
    uchar *m_bits;
    qsizetype m_stride;
    QRect m_limit;
    quint32 m_pixel = 0;
    double m_half = 1;
    double m_miterLength = 4;
    double m_reach = 6; // how far from its points a piece can reach, and a margin
    bool m_pen = false;
};

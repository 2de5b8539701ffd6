#pragma once

#include <QLineF>
#include <QPointF>

#include <vector>

// The outline that Qt's raster painter fills when it strokes an open polyline with a solid pen
// wider than one pixel, square ends and miter joins: the same points in the same order, worked
// out without the painter's general stroker. Filled by the winding rule, it gives the pixels of
// QPainter::drawPolyline with that pen, in a fraction of the time: the turns are told apart
// without angles, and the lengths are taken once where both sides of a segment share them.
class MiterOutline
{
public:
    // Builds the outline of points[0..count) for a pen of width (more than 1) and miterLimit;
    // false for a polyline the painter must stroke itself: fewer than two distinct points, its
    // ends together (a closed path has two outlines), points so near one another that Qt's own
    // tolerances decide, or coordinates beyond 100,000 pixels or not finite.
    bool build(const QPointF *points, int count, double width, double miterLimit);

    const QPointF *data() const { return m_out.data(); }
    int size() const { return int(m_out.size()); }

private:
    // One side: the polyline walked forward (step 1) or back (step -1), offset to its left.
    QLineF offsetLine(QPointF from, QPointF to, bool forward, size_t segment);
    bool side(const QPointF *points, int count, int step, bool capFirst, QLineF *startTangent);
    void join(QPointF focal, const QLineF &next);
    void cap(const QLineF &next);
    void put(QPointF p)
    {
        m_back2 = m_back1;
        m_back1 = p;
        m_out.push_back(p);
    }

    struct Normal
    {
        double x;
        double y;
        double length;
    };

    std::vector<QPointF> m_out;
    std::vector<Normal> m_normals; // of each segment, as the forward side found them
    QPointF m_back1; // the last point put, and the one before it
    QPointF m_back2;
    double m_offset = 1;
    double m_miterLength = 4; // the width times the miter limit
};

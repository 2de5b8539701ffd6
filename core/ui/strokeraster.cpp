#include "core/ui/strokeraster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool usable(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

void StrokeRaster::setPen(quint32 pixel, double width, double miterLimit)
{
    m_pixel = pixel;
    m_pen = strokes(width) && std::isfinite(miterLimit) && miterLimit >= 0;
    m_half = width / 2;
    m_miterLength = width * miterLimit;
    m_reach = std::sqrt(m_half * m_half + m_miterLength * m_miterLength) + 1;
}

bool StrokeRaster::line(QPointF from, QPointF to)
{
    if (!m_pen || !usable(from) || !usable(to))
        return false;
    if (samePoint(from, to)) {
        square(from);
        return true;
    }
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    segment(from, to, { dx / length, dy / length }, m_half, m_half);
    return true;
}

void StrokeRaster::keptPoints(const QPointF *points, int count, std::vector<QPointF> &kept)
{
    kept.clear();
    if (count < 1)
        return;
    kept.push_back(points[0]);
    for (int i = 1; i < count; ++i) {
        if (!samePoint(kept.back(), points[i]))
            kept.push_back(points[i]);
    }
}

bool StrokeRaster::nearLimit(QPointF p1, QPointF p2) const
{
    return std::max(p1.y(), p2.y()) + m_reach >= m_limit.top()
        && std::min(p1.y(), p2.y()) - m_reach <= m_limit.bottom() + 1
        && std::max(p1.x(), p2.x()) + m_reach >= m_limit.left()
        && std::min(p1.x(), p2.x()) - m_reach <= m_limit.right() + 1;
}

bool StrokeRaster::polyline(const QPointF *points, int count)
{
    if (!m_pen || count < 1)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!usable(points[i]))
            return false;
    }
    keptPoints(points, count, m_kept);
    const int n = int(m_kept.size());
    if (n == 1)
        return true; // no length: Qt's painter strokes nothing either (a line of none is a square)
    const bool closed = n > 2 && samePoint(m_kept.front(), m_kept.back());
    // The direction of each segment that can reach the limit: a vertex that can reach it lies on
    // two such segments.
    const auto direction = [this](int k) {
        const QPointF from = m_kept[size_t(k)];
        const QPointF to = m_kept[size_t(k) + 1];
        const double dx = to.x() - from.x();
        const double dy = to.y() - from.y();
        const double length = std::hypot(dx, dy);
        return Dir { dx / length, dy / length };
    };
    m_dirs.resize(size_t(n - 1));
    for (int k = 0; k + 1 < n; ++k) {
        const QPointF from = m_kept[size_t(k)];
        const QPointF to = m_kept[size_t(k) + 1];
        if (!nearLimit(from, to))
            continue;
        const Dir d = direction(k);
        m_dirs[size_t(k)] = d;
        segment(from, to, d, k == 0 && !closed ? m_half : 0, k == n - 2 && !closed ? m_half : 0);
        if (k > 0 && nearLimit(from, from))
            join(from, m_dirs[size_t(k) - 1], d);
    }
    if (closed && nearLimit(m_kept[0], m_kept[0]))
        join(m_kept[0], direction(n - 2), direction(0));
    return true;
}

void StrokeRaster::segment(QPointF from, QPointF to, Dir d, double before, double after)
{
    const double nx = -d.y * m_half;
    const double ny = d.x * m_half;
    const QPointF a(from.x() - d.x * before, from.y() - d.y * before);
    const QPointF b(to.x() + d.x * after, to.y() + d.y * after);
    const QPointF corners[4] = { { a.x() + nx, a.y() + ny }, { b.x() + nx, b.y() + ny }, { b.x() - nx, b.y() - ny },
        { a.x() - nx, a.y() - ny } };
    convex(corners, 4);
}

void StrokeRaster::join(QPointF at, Dir in, Dir out)
{
    const double cross = in.x * out.y - in.y * out.x;
    const double dot = in.x * out.x + in.y * out.y;
    if (cross == 0 && dot > 0)
        return; // straight on: the rectangles meet edge to edge
    // The outer side of the turn: to the right of the way in when it turns left, and so on.
    miter(at, in, out, cross > 0 ? -1 : 1);
}

double StrokeRaster::beyond(Dir in, Dir out) const
{
    // Half the width times the tangent of half the turn. A turn right back, or as near it as the
    // rounding of the directions tells, has no meeting point.
    const double cross = std::fabs(in.x * out.y - in.y * out.x);
    const double dot = in.x * out.x + in.y * out.y;
    return 1 + dot > 1e-9 ? m_half * cross / (1 + dot) : std::numeric_limits<double>::infinity();
}

double StrokeRaster::joinReach(QPointF in, QPointF out) const
{
    const double inLength = std::hypot(in.x(), in.y());
    const double outLength = std::hypot(out.x(), out.y());
    // The miter's tip where the edges meet, or the corners of one cut off at the limit.
    const double meet = beyond({ in.x() / inLength, in.y() / inLength }, { out.x() / outLength, out.y() / outLength });
    return std::hypot(m_half, std::min(meet, m_miterLength));
}

void StrokeRaster::miter(QPointF at, Dir in, Dir out, double side)
{
    // The corners where the outer edges of the two rectangles end at the vertex.
    const QPointF p1(at.x() - side * in.y * m_half, at.y() + side * in.x * m_half);
    const QPointF p2(at.x() - side * out.y * m_half, at.y() + side * out.x * m_half);
    const double meet = beyond(in, out);
    if (meet <= m_miterLength) {
        const QPointF quad[4] = { at, p1, { p1.x() + in.x * meet, p1.y() + in.y * meet }, p2 };
        convex(quad, 4);
        return;
    }
    // Too long a miter is cut off at the limit's length along each edge (a turn right back has
    // the two edges on either side: the cut-off miter is then a rectangle beyond the vertex).
    const QPointF cut[5] = { at, p1, { p1.x() + in.x * m_miterLength, p1.y() + in.y * m_miterLength },
        { p2.x() - out.x * m_miterLength, p2.y() - out.y * m_miterLength }, p2 };
    convex(cut, 5);
}

void StrokeRaster::square(QPointF at)
{
    const QPointF corners[4] = { { at.x() - m_half, at.y() - m_half }, { at.x() + m_half, at.y() - m_half },
        { at.x() + m_half, at.y() + m_half }, { at.x() - m_half, at.y() + m_half } };
    convex(corners, 4);
}

void StrokeRaster::convex(const QPointF *p, int count)
{
    // The edges that cross rows, with what the row loop needs of each worked out once. A level
    // edge crosses no row centre (nor does one with a point not a number).
    struct Edge
    {
        double ax, ay, dx, dy, low, high;
    };
    constexpr int MostPoints = 8;
    if (count > MostPoints)
        return;
    Edge edges[MostPoints];
    int crossing = 0;
    double top = p[0].y();
    double bottom = top;
    for (int i = 0; i < count; ++i) {
        const QPointF a = p[i];
        const QPointF b = p[i + 1 < count ? i + 1 : 0];
        top = std::min(top, a.y());
        bottom = std::max(bottom, a.y());
        if (a.y() != b.y())
            edges[crossing++]
                = { a.x(), a.y(), b.x() - a.x(), b.y() - a.y(), std::min(a.y(), b.y()), std::max(a.y(), b.y()) };
    }
    // The rows whose centres lie in [top, bottom), and in each the pixels whose centres lie in
    // [left, right) of where the row's centre line crosses the edges.
    // (Held to the limit before they are whole numbers: a point may lie very far out.)
    const double firstRow = std::max(double(m_limit.top()), std::ceil(top - 0.5));
    const double lastRow = std::min(double(m_limit.bottom()), std::ceil(bottom - 0.5) - 1);
    if (!(firstRow <= lastRow))
        return;
    for (int y = int(firstRow); y <= int(lastRow); ++y) {
        const double centre = y + 0.5;
        double left = std::numeric_limits<double>::infinity();
        double right = -left;
        for (int i = 0; i < crossing; ++i) {
            const Edge &e = edges[i];
            if (e.low <= centre && centre < e.high) {
                const double x = e.ax + (centre - e.ay) * e.dx / e.dy;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (!(left < right))
            continue;
        const double from = std::max(double(m_limit.left()), std::ceil(left - 0.5));
        const double to = std::min(double(m_limit.right()), std::ceil(right - 0.5) - 1);
        if (!(from <= to))
            continue;
        auto *row = reinterpret_cast<quint32 *>(m_bits + y * m_stride);
        std::fill(row + int(from), row + int(to) + 1, m_pixel);
    }
}

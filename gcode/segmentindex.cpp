#include "gcode/segmentindex.h"

#include <algorithm>
#include <cmath>

namespace {

// PickState's start distance: nothing at or beyond it is picked.
const float NoneNearer = PickState().nearest;

// The distance exactly as PickState works it out (float differences, double root, float result).
float distance(EditPoint at, float x, float y)
{
    const float dx = x - at.x;
    const float dy = y - at.y;
    return float(std::sqrt(double(dx) * dx + double(dy) * dy));
}

} // namespace

void SegmentIndex::clear()
{
    m_points.clear();
    m_cellStart.clear();
    m_finished = false;
    m_bucketed = false;
    m_hasLast = false;
    m_text = {};
    m_hasSource = false;
}

void SegmentIndex::begin(const QByteArray &text, const PlotStyle &style)
{
    clear();
    m_text = text;
    m_lineWidth = style.lineWidth;
    m_vpLineWidth = style.vpLineWidth;
    m_widthBox = style.widthBox;
    m_hasSource = true;
    // A move takes at least "G01X0Y0" and a line end: room for every end point at once.
    m_points.reserve(size_t(text.size()) / 9 + 16);
}

void SegmentIndex::add(QPointF from, QPointF to, qint32 line)
{
    const auto keep = [&](QPointF p) {
        const float x = float(p.x());
        const float y = float(p.y());
        // A point at no finite place is at no finite distance: it is never picked.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (m_points.empty()) {
            m_minX = m_maxX = x;
            m_minY = m_maxY = y;
        } else {
            m_minX = std::min(m_minX, x);
            m_maxX = std::max(m_maxX, x);
            m_minY = std::min(m_minY, y);
            m_maxY = std::max(m_maxY, y);
        }
        m_points.push_back({ x, y, line });
    };
    // A move that starts where the last one ended adds no point: the earlier end wins a tie.
    if (!m_hasLast || float(from.x()) != float(m_last.x()) || float(from.y()) != float(m_last.y()))
        keep(from);
    keep(to);
    m_last = to;
    m_hasLast = true;
    m_finished = false;
    m_bucketed = false;
}

void SegmentIndex::finish()
{
    m_finished = true;
    m_bucketed = false;
}

void SegmentIndex::bucket()
{
    if (!m_finished || m_bucketed)
        return;
    m_bucketed = true;
    m_nx = m_ny = 1;
    m_x0 = m_y0 = 0;
    m_cellW = m_cellH = 1;
    m_perX = m_perY = 1;
    if (m_points.empty()) {
        m_cellStart.assign(2, 0);
        return;
    }
    m_x0 = m_minX;
    m_y0 = m_minY;
    // About two points a cell, the cells as square as the extents allow.
    const double w = std::max(double(m_maxX) - m_x0, 1e-9);
    const double h = std::max(double(m_maxY) - m_y0, 1e-9);
    const double cells = std::max(1.0, double(m_points.size()) / 2);
    m_nx = int(std::clamp(std::round(std::sqrt(cells * w / h)), 1.0, 2048.0));
    m_ny = int(std::clamp(std::round(cells / m_nx), 1.0, 2048.0));
    m_cellW = w / m_nx;
    m_cellH = h / m_ny;
    m_perX = m_nx / w;
    m_perY = m_ny / h;

    // A stable counting sort by cell: within a cell the points stay in walk order.
    m_cellOf.resize(m_points.size());
    m_cellStart.assign(size_t(m_nx) * m_ny + 1, 0);
    for (size_t k = 0; k < m_points.size(); ++k) {
        m_cellOf[k] = quint32(cellY(m_points[k].y) * m_nx + cellX(m_points[k].x));
        ++m_cellStart[m_cellOf[k] + 1];
    }
    for (size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_next.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    m_spare.resize(m_points.size());
    for (size_t k = 0; k < m_points.size(); ++k)
        m_spare[m_next[m_cellOf[k]]++] = m_points[k];
    m_points.swap(m_spare);
}

qint32 SegmentIndex::nearestLine(EditPoint at)
{
    bucket();
    if (!m_finished || m_points.empty() || !std::isfinite(at.x) || !std::isfinite(at.y))
        return 0;
    float best = NoneNearer;
    bool found = false;
    qint32 bestLine = 0;
    const auto visit = [&](int cx, int cy) {
        const size_t c = size_t(cy) * m_nx + cx;
        for (quint32 k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k) {
            const Point &p = m_points[k];
            const float d = distance(at, p.x, p.y);
            if (d < best || (found && d == best && p.line < bestLine)) {
                best = d;
                bestLine = p.line;
                found = true;
            }
        }
    };
    const int cx = cellX(at.x);
    const int cy = cellY(at.y);
    const int rings = std::max({ cx, m_nx - 1 - cx, cy, m_ny - 1 - cy });
    const double cell = std::min(m_cellW, m_cellH);
    for (int r = 0; r <= rings; ++r) {
        // Every point of ring r lies at least (r - 1) cells away; one ring more covers the
        // rounding of the cell a point was put in and of the distance.
        if (r >= 2 && (r - 2) * cell > double(best) * (1 + 1e-5))
            break;
        const int left = cx - r;
        const int right = cx + r;
        const int top = cy - r;
        const int bottom = cy + r;
        for (int x = std::max(left, 0); x <= std::min(right, m_nx - 1); ++x) {
            if (top >= 0)
                visit(x, top);
            if (r > 0 && bottom < m_ny)
                visit(x, bottom);
        }
        for (int y = std::max(top + 1, 0); y <= std::min(bottom - 1, m_ny - 1); ++y) {
            if (r > 0 && left >= 0)
                visit(left, y);
            if (r > 0 && right < m_nx)
                visit(right, y);
        }
    }
    return bestLine;
}

bool SegmentIndex::isFor(const QByteArray &text, const PlotStyle &style) const
{
    return m_hasSource && m_finished && m_lineWidth == style.lineWidth && m_vpLineWidth == style.vpLineWidth
        && m_widthBox == style.widthBox && m_text == text;
}

#include "core/ui/miteroutline.h"

#include <cmath>

// Every point is worked out with the same operations, in the same order, as the painter's
// stroker does them through QLineF, so that the outline agrees to the last bit: the tests hold
// it against QPainterPathStroker's. Contracting a multiply and an add into one instruction would
// change the bits, so this file is built without it.

namespace {

// Polylines reaching farther out are left to the painter, whose handling of far coordinates is
// its own; drawings stay far within it.
constexpr double CoordinateLimit = 1e5;

// Qt's test of two points for "the same": each coordinate the same to 12 digits.
bool fuzzySame(QPointF a, QPointF b)
{
    return qFuzzyCompare(a.x(), b.x()) && qFuzzyCompare(a.y(), b.y());
}

} // namespace

bool MiterOutline::build(const QPointF *points, int count, double width, double miterLimit)
{
    m_out.clear();
    m_normals.clear();
    if (count < 2 || !(width > 1))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!(std::fabs(points[i].x()) <= CoordinateLimit && std::fabs(points[i].y()) <= CoordinateLimit))
            return false;
    }
    m_offset = width / 2;
    m_miterLength = width * miterLimit;
    m_out.reserve(size_t(count) * 4 + 8);
    QLineF forwardStart;
    QLineF backStart;
    if (!side(points, count, 1, false, &forwardStart) || !side(points, count, -1, true, &backStart))
        return false;
    cap(forwardStart);
    return true;
}

QLineF MiterOutline::offsetLine(QPointF from, QPointF to, bool forward, size_t segment)
{
    // As QLineF::normalVector, QLineF::setLength and QLineF::translate give it. The other side
    // of the segment has the opposite normal, of the same length when both came out exact.
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double nx = (from.x() + dy) - from.x();
    const double ny = (from.y() + -dx) - from.y();
    double length = 0;
    if (forward) {
        length = std::hypot(nx, ny);
        m_normals.push_back({ nx, ny, length });
    } else {
        const Normal &other = m_normals[segment];
        length = nx == -other.x && ny == -other.y ? other.length : std::hypot(nx, ny);
    }
    const double ox = (from.x() + m_offset * (nx / length)) - from.x();
    const double oy = (from.y() + m_offset * (ny / length)) - from.y();
    return QLineF(from.x() + ox, from.y() + oy, to.x() + ox, to.y() + oy);
}

bool MiterOutline::side(const QPointF *points, int count, int step, bool capFirst, QLineF *startTangent)
{
    int i = step > 0 ? 0 : count - 1;
    const QPointF start = points[i];
    QPointF prev = start;
    bool first = true;
    const bool forward = step > 0;
    size_t segment = forward ? 0 : m_normals.size();
    for (int k = 1; k < count; ++k) {
        i += step;
        const QPointF e = points[i];
        if (prev == e) {
            // A repeated point adds nothing; one only nearly repeated is Qt's to judge.
            if (prev.x() != e.x() || prev.y() != e.y())
                return false;
            continue;
        }
        const QLineF line = offsetLine(prev, e, forward, forward ? segment++ : --segment);
        if (first) {
            if (capFirst)
                cap(line);
            else
                put(line.p1());
            *startTangent = line;
            first = false;
        } else {
            join(prev, line);
        }
        put(line.p2());
        prev = e;
    }
    // No segment at all, or a closed path, which the stroker outlines twice.
    if (first || start == prev || fuzzySame(start, prev))
        return false;
    return true;
}

void MiterOutline::cap(const QLineF &next)
{
    if (fuzzySame(m_back1, next.p1()))
        return;
    const QLineF prevLine(m_back2, m_back1);
    QLineF l1(prevLine);
    l1.translate(l1.dx(), l1.dy());
    l1.setLength(m_offset);
    QLineF l2(next.p2(), next.p1());
    l2.translate(l2.dx(), l2.dy());
    l2.setLength(m_offset);
    put(l1.p2());
    put(l2.p2());
    put(l2.p1());
}

void MiterOutline::join(QPointF focal, const QLineF &next)
{
    if (fuzzySame(m_back1, next.p1()))
        return;
    const QLineF prevLine(m_back2, m_back1);
    QPointF isect;
    const QLineF::IntersectionType type = prevLine.intersects(next, &isect);
    bool inside = type == QLineF::BoundedIntersection;
    if (!inside) {
        // The inside of the turn: the angle from the short cut between the two offset lines to
        // the line before it more than a right angle. Told by the signs of the cross and dot
        // products where they are clear; near a boundary by Qt's angles themselves.
        const double sx = next.x1() - m_back1.x();
        const double sy = next.y1() - m_back1.y();
        const double px = prevLine.dx();
        const double py = prevLine.dy();
        const double cross = sy * px - sx * py;
        const double dot = sx * px + sy * py;
        const double margin = 1e-9 * (std::fabs(sx) + std::fabs(sy)) * (std::fabs(px) + std::fabs(py));
        if (prevLine.isNull() || std::fabs(cross) <= margin || std::fabs(dot) <= margin) {
            const double angle = QLineF(m_back1, next.p1()).angleTo(prevLine);
            inside = angle > 90 && !qFuzzyCompare(angle, 90.0);
        } else {
            inside = cross < 0 || dot < 0;
        }
    }
    if (inside) {
        put(focal);
        put(next.p1());
        return;
    }
    bool clipped = type == QLineF::NoIntersection;
    if (!clipped) {
        // The miter's length against the limit, squared where that is clear.
        const double mx = isect.x() - m_back1.x();
        const double my = isect.y() - m_back1.y();
        const double squared = mx * mx + my * my;
        const double limit = m_miterLength * m_miterLength;
        if (squared > limit * (1 + 1e-9))
            clipped = true;
        else if (squared >= limit * (1 - 1e-9))
            clipped = QLineF(m_back1, isect).length() > m_miterLength;
    }
    if (clipped) {
        QLineF l1(prevLine);
        l1.setLength(m_miterLength);
        l1.translate(prevLine.dx(), prevLine.dy());
        QLineF l2(next);
        l2.setLength(m_miterLength);
        put(l1.p2());
        put(next.p1() - QPointF(l2.dx(), l2.dy()));
    } else {
        put(isect);
    }
    put(next.p1());
}

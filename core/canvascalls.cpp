#include "core/canvascalls.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <unordered_set>

QRectF strokeBox(const QPointF *points, int count, double reach)
{
    double x0 = points[0].x();
    double x1 = x0;
    double y0 = points[0].y();
    double y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x());
        x1 = std::max(x1, points[i].x());
        y0 = std::min(y0, points[i].y());
        y1 = std::max(y1, points[i].y());
    }
    return QRectF(QPointF(x0 - reach, y0 - reach), QPointF(x1 + reach, y1 + reach));
}

void CanvasCalls::drawOnto(Canvas &canvas, CanvasPen &pen) const
{
    const QPointF *p = points.data();
    for (const Op &op : ops) {
        const double *v = op.values;
        switch (op.kind) {
        case Pen:
            if (!pen.set || pen.rgb != op.rgb || pen.width != v[0]) {
                canvas.setPen(op.rgb, v[0]);
                pen = { true, op.rgb, v[0] };
            }
            break;
        case Line:
            canvas.line(p[op.first], p[op.first + 1]);
            break;
        case Polyline:
            canvas.polyline(p + op.first, op.count);
            break;
        case Arc:
            canvas.arc(p[op.first], v[0], v[1], v[2]);
            break;
        case Circle:
            canvas.circle(p[op.first], v[0]);
            break;
        case Cross:
            canvas.cross(p[op.first], v[0]);
            break;
        case Fill:
            canvas.fillRect(QRectF(v[0], v[1], v[2], v[3]), op.rgb);
            break;
        case Text:
            canvas.text(p[op.first], texts[size_t(op.count)], op.rgb);
            break;
        case Image:
            canvas.image(QRectF(v[0], v[1], v[2], v[3]), images[size_t(op.count)]);
            break;
        }
    }
}

void CallsCanvas::line(QPointF from, QPointF to)
{
    add(CanvasCalls::Line, 0);
    m_calls->points.push_back(from);
    m_calls->points.push_back(to);
}

void CallsCanvas::polyline(const QPointF *points, int count)
{
    add(CanvasCalls::Polyline, 0).count = count;
    m_calls->points.insert(m_calls->points.end(), points, points + std::max(count, 0));
}

void CallsCanvas::arc(QPointF centre, double radius, double startDeg, double sweepDeg)
{
    add(CanvasCalls::Arc, 0, radius, startDeg, sweepDeg);
    m_calls->points.push_back(centre);
}

void CallsCanvas::circle(QPointF centre, double radius)
{
    add(CanvasCalls::Circle, 0, radius);
    m_calls->points.push_back(centre);
}

void CallsCanvas::cross(QPointF at, double half)
{
    add(CanvasCalls::Cross, 0, half);
    m_calls->points.push_back(at);
}

void CallsCanvas::fillRect(const QRectF &rect, quint32 rgb)
{
    add(CanvasCalls::Fill, rgb, rect.x(), rect.y(), rect.width(), rect.height());
}

void CallsCanvas::text(QPointF topLeft, const QString &text, quint32 rgb)
{
    add(CanvasCalls::Text, rgb).count = int(m_calls->texts.size());
    m_calls->points.push_back(topLeft);
    m_calls->texts.push_back(text);
}

void CallsCanvas::image(const QRectF &target, const QImage &img)
{
    add(CanvasCalls::Image, 0, target.x(), target.y(), target.width(), target.height()).count
        = int(m_calls->images.size());
    m_calls->images.push_back(img);
}

namespace {

// The most differences sorted out; past them the whole picture is painted again.
constexpr int MaxDifferences = 1000;
// Changed areas this close together are painted as one when that adds few pixels.
constexpr int JoinGap = 16;
// The pixels a joining of two areas may add to what they hold between them.
constexpr qint64 JoinSlack = 1024;
// Past this many separate pieces, the nearest are joined.
constexpr size_t MaxPieces = 16;
// A line or polyline whose box holds more pixels than this is taken as boxes along its path, each
// of a stretch of about ChunkPixels: the box of a long slanting line holds far more than its stroke.
constexpr qint64 SplitPixels = 4096;
constexpr double ChunkPixels = 48;
// The most boxes one shape is taken as, and the most pieces sorted out before joining.
constexpr int MaxChunks = 64;
constexpr size_t MaxRawPieces = 1024;

// One shape of a list of calls with the pen it is drawn with.
struct CallShape
{
    const CanvasCalls::Op *op = nullptr;
    quint32 rgb = 0;
    double width = 1;
    size_t hash = 0;
};

int pointsOf(const CanvasCalls::Op &op)
{
    switch (op.kind) {
    case CanvasCalls::Line:
        return 2;
    case CanvasCalls::Polyline:
        return std::max(op.count, 0);
    case CanvasCalls::Circle:
    case CanvasCalls::Cross:
        return 1;
    default:
        return 0;
    }
}

// The shapes of the calls, or nothing when a call is painted whole or a pen is not one the bands
// of a picture keep pixel for pixel.
std::optional<std::vector<CallShape>> shapesOf(const CanvasCalls &calls)
{
    std::vector<CallShape> shapes;
    shapes.reserve(calls.ops.size());
    quint32 rgb = 0;
    double width = 1;
    for (const CanvasCalls::Op &op : calls.ops) {
        switch (op.kind) {
        case CanvasCalls::Pen:
            rgb = op.rgb;
            width = op.values[0];
            if (!(width >= 1 && width <= 1e5 && width == std::floor(width)))
                return std::nullopt;
            continue;
        case CanvasCalls::Arc:
        case CanvasCalls::Text:
        case CanvasCalls::Image:
            return std::nullopt;
        default:
            break;
        }
        size_t h = qHashMulti(
            0, int(op.kind), op.rgb, rgb, width, op.values[0], op.values[1], op.values[2], op.values[3], op.count);
        const int n = pointsOf(op);
        h = qHashBits(calls.points.data() + op.first, size_t(n) * sizeof(QPointF), h);
        shapes.push_back({ &op, rgb, width, h });
    }
    return shapes;
}

bool sameShape(const CanvasCalls &a, const CallShape &x, const CanvasCalls &b, const CallShape &y)
{
    if (x.hash != y.hash || x.rgb != y.rgb || x.width != y.width)
        return false;
    const CanvasCalls::Op &p = *x.op;
    const CanvasCalls::Op &q = *y.op;
    if (p.kind != q.kind || p.rgb != q.rgb || p.count != q.count || !std::equal(p.values, p.values + 4, q.values))
        return false;
    const int n = pointsOf(p);
    return std::equal(a.points.begin() + p.first, a.points.begin() + p.first + n, b.points.begin() + q.first);
}

PixelArea pixelsAround(const QRectF &box)
{
    const auto low = [](double v) { return int(std::clamp(std::floor(v), -1.0, 1e9)); };
    const auto high = [](double v) { return int(std::clamp(std::ceil(v) + 1, -1.0, 1e9)); };
    return PixelArea { low(box.top()), high(box.bottom()), low(box.left()), high(box.right()) };
}

// The pixels a shape drawn with a pen of the width can paint (right and bottom past them).
std::optional<PixelArea> areaOf(const CanvasCalls &calls, const CanvasCalls::Op &op, double width)
{
    const double reach = strokeReach(width);
    QRectF box;
    if (op.kind == CanvasCalls::Fill) {
        box = QRectF(op.values[0], op.values[1], op.values[2], op.values[3]).normalized().adjusted(-2, -2, 2, 2);
    } else {
        const int n = pointsOf(op);
        if (n == 0)
            return PixelArea { 0, 0, 0, 0 };
        const double extra
            = op.kind == CanvasCalls::Circle || op.kind == CanvasCalls::Cross ? std::fabs(op.values[0]) : 0;
        box = strokeBox(calls.points.data() + op.first, n, reach + extra);
    }
    if (!std::isfinite(box.left()) || !std::isfinite(box.right()) || !std::isfinite(box.top())
        || !std::isfinite(box.bottom()))
        return std::nullopt;
    return pixelsAround(box);
}

qint64 pixelsOf(const PixelArea &a)
{
    return qint64(a.bottom - a.top) * (a.right - a.left);
}

// The areas a shape can paint: its box, or for a long line or polyline boxes along its path,
// each a stretch of it with the reach of its stroke (its joins lie within the reach of their
// vertex, so that the boxes hold every pixel the stroke paints). Nothing when it cannot be told.
bool areasOf(const CanvasCalls &calls, const CanvasCalls::Op &op, double width, std::vector<PixelArea> &out)
{
    const std::optional<PixelArea> whole = areaOf(calls, op, width);
    if (!whole)
        return false;
    const int n = pointsOf(op);
    if ((op.kind != CanvasCalls::Line && op.kind != CanvasCalls::Polyline) || n < 2
        || pixelsOf(*whole) <= SplitPixels) {
        out.push_back(*whole);
        return true;
    }
    const QPointF *p = calls.points.data() + op.first;
    double length = 0;
    for (int i = 1; i < n; ++i)
        length += std::hypot(p[i].x() - p[i - 1].x(), p[i].y() - p[i - 1].y());
    const double chunk = std::max(ChunkPixels, length / MaxChunks);
    const double reach = strokeReach(width);
    // Each stretch gathers segments (and pieces of long ones) until it is chunk long.
    QPointF stretch[2];
    double gathered = 0;
    bool open = false;
    const auto add = [&](QPointF a, QPointF b) {
        if (!open) {
            stretch[0] = stretch[1] = a;
            open = true;
        }
        stretch[0] = QPointF(std::min({ stretch[0].x(), a.x(), b.x() }), std::min({ stretch[0].y(), a.y(), b.y() }));
        stretch[1] = QPointF(std::max({ stretch[1].x(), a.x(), b.x() }), std::max({ stretch[1].y(), a.y(), b.y() }));
        gathered += std::hypot(b.x() - a.x(), b.y() - a.y());
        if (gathered >= chunk) {
            out.push_back(pixelsAround(strokeBox(stretch, 2, reach)));
            open = false;
            gathered = 0;
        }
    };
    for (int i = 1; i < n; ++i) {
        const QPointF a = p[i - 1];
        const QPointF b = p[i];
        const double d = std::hypot(b.x() - a.x(), b.y() - a.y());
        const int pieces = std::clamp(int(std::ceil(d / chunk)), 1, MaxChunks);
        for (int k = 0; k < pieces; ++k)
            add(a + (b - a) * (double(k) / pieces), k + 1 == pieces ? b : a + (b - a) * (double(k + 1) / pieces));
    }
    if (open)
        out.push_back(pixelsAround(strokeBox(stretch, 2, reach)));
    return true;
}

bool apart(const PixelArea &a, const PixelArea &b, int gap)
{
    return a.bottom + gap < b.top || b.bottom + gap < a.top || a.right + gap < b.left || b.right + gap < a.left;
}

PixelArea joinedWith(const PixelArea &a, const PixelArea &b)
{
    return { std::min(a.top, b.top), std::max(a.bottom, b.bottom), std::min(a.left, b.left),
        std::max(a.right, b.right) };
}

// The pixels the box of both areas holds besides theirs.
qint64 joinCost(const PixelArea &a, const PixelArea &b)
{
    const PixelArea both { std::max(a.top, b.top), std::min(a.bottom, b.bottom), std::max(a.left, b.left),
        std::min(a.right, b.right) };
    const qint64 shared = both.top < both.bottom && both.left < both.right ? pixelsOf(both) : 0;
    return pixelsOf(joinedWith(a, b)) - pixelsOf(a) - pixelsOf(b) + shared;
}

// The shapes of a that b does not draw, and of b that a does not, by the shortest way of making
// one list of the other (the greedy search of the fewest insertions and deletions): their
// positions, or nothing past MaxDifferences.
bool differences(const CanvasCalls &ca, const std::vector<CallShape> &a, const CanvasCalls &cb,
    const std::vector<CallShape> &b, std::vector<size_t> &onlyA, std::vector<size_t> &onlyB)
{
    size_t head = 0;
    while (head < a.size() && head < b.size() && sameShape(ca, a[head], cb, b[head]))
        ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head
        && sameShape(ca, a[a.size() - 1 - tail], cb, b[b.size() - 1 - tail]))
        ++tail;
    const int n = int(a.size() - head - tail);
    const int m = int(b.size() - head - tail);
    // Lists that differ in most of their shapes (an offset moves every one) are told apart at
    // once: each shape of b whose hash no shape of a has is one more difference, and past
    // MaxDifferences of them the search below would end without an answer after its costliest
    // rounds.
    if (std::min(n, m) > MaxDifferences) {
        std::unordered_set<size_t> hashes;
        hashes.reserve(size_t(n));
        for (int x = 0; x < n; ++x)
            hashes.insert(a[head + size_t(x)].hash);
        int unmatched = 0;
        for (int y = 0; y < m && unmatched <= MaxDifferences; ++y)
            unmatched += int(!hashes.contains(b[head + size_t(y)].hash));
        if (unmatched > MaxDifferences)
            return false;
    }
    const auto same = [&](int x, int y) { return sameShape(ca, a[head + size_t(x)], cb, b[head + size_t(y)]); };
    const int limit = std::min(n + m, MaxDifferences);
    std::vector<int> v(size_t(2 * limit + 3), 0);
    const int offset = limit + 1;
    std::vector<std::vector<int>> trace; // v[-d..d] after each round d
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x = k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)])
                ? v[size_t(offset + k + 1)]
                : v[size_t(offset + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    }
    if (found < 0)
        return false;
    int x = n;
    int y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int> &prev = trace[size_t(d - 1)];
        const auto at = [&](int k) { return prev[size_t(k + d - 1)]; };
        const int k = x - y;
        const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = at(prevK);
        const int prevY = prevX - prevK;
        if (down)
            onlyB.push_back(head + size_t(prevY));
        else
            onlyA.push_back(head + size_t(prevX));
        x = prevX;
        y = prevY;
    }
    return true;
}

} // namespace

std::vector<CanvasCalls> CanvasCalls::reachingEach(const std::vector<PixelArea> &areas) const
{
    std::vector<CanvasCalls> out(areas.size());
    // The pen each list was given last (an index into ops), so that a pen goes only to the lists
    // that draw with it.
    std::vector<qsizetype> given(areas.size(), -1);
    qsizetype pen = -1;
    double width = 1;
    const auto append = [&](CanvasCalls &to, const Op &op) {
        Op copy = op;
        const int n = op.kind == Text || op.kind == Arc || op.kind == Image ? 1 : pointsOf(op);
        copy.first = qsizetype(to.points.size());
        if (op.kind != Image && op.kind != Fill && op.kind != Pen)
            to.points.insert(to.points.end(), points.begin() + op.first, points.begin() + op.first + n);
        if (op.kind == Text) {
            copy.count = int(to.texts.size());
            to.texts.push_back(texts[size_t(op.count)]);
        } else if (op.kind == Image) {
            copy.count = int(to.images.size());
            to.images.push_back(images[size_t(op.count)]);
        }
        to.ops.push_back(copy);
    };
    for (qsizetype i = 0; i < qsizetype(ops.size()); ++i) {
        const Op &op = ops[size_t(i)];
        if (op.kind == Pen) {
            pen = i;
            width = op.values[0];
            continue;
        }
        // Text, images and arcs are painted whole: every area takes them.
        const std::optional<PixelArea> r
            = op.kind == Text || op.kind == Image || op.kind == Arc ? std::nullopt : areaOf(*this, op, width);
        for (size_t a = 0; a < areas.size(); ++a) {
            const PixelArea &area = areas[a];
            if (r
                && (r->bottom <= area.top || r->top >= area.bottom || r->right <= area.left
                    || (area.right >= 0 && r->left >= area.right)))
                continue;
            if (pen >= 0 && given[a] != pen) {
                append(out[a], ops[size_t(pen)]);
                given[a] = pen;
            }
            append(out[a], op);
        }
    }
    return out;
}

std::optional<std::vector<PixelArea>> changedAreas(const CanvasCalls &before, const CanvasCalls &after, QSize size)
{
    const std::optional<std::vector<CallShape>> a = shapesOf(before);
    const std::optional<std::vector<CallShape>> b = shapesOf(after);
    if (!a || !b)
        return std::nullopt;
    std::vector<size_t> onlyA;
    std::vector<size_t> onlyB;
    if (!differences(before, *a, after, *b, onlyA, onlyB))
        return std::nullopt;
    // Each shape along its path first; one box a shape when that makes too many pieces.
    std::vector<PixelArea> pieces;
    const auto gather = [&](bool split) {
        pieces.clear();
        std::vector<PixelArea> found;
        const auto take = [&](const CanvasCalls &calls, const CallShape &shape) {
            found.clear();
            if (split) {
                if (!areasOf(calls, *shape.op, shape.width, found))
                    return false;
            } else if (const std::optional<PixelArea> r = areaOf(calls, *shape.op, shape.width)) {
                found.push_back(*r);
            } else {
                return false;
            }
            for (const PixelArea &r : found) {
                const PixelArea clipped { std::max(r.top, 0), std::min(r.bottom, size.height()), std::max(r.left, 0),
                    std::min(r.right, size.width()) };
                if (clipped.top < clipped.bottom && clipped.left < clipped.right)
                    pieces.push_back(clipped);
            }
            return true;
        };
        for (const size_t i : onlyA) {
            if (!take(before, (*a)[i]))
                return false;
        }
        for (const size_t i : onlyB) {
            if (!take(after, (*b)[i]))
                return false;
        }
        return true;
    };
    if (!gather(true))
        return std::nullopt;
    if (pieces.size() > MaxRawPieces)
        gather(false);
    // Pieces that overlap or nearly touch are one where that adds few pixels, until no two are;
    // past MaxPieces the two whose joining adds the fewest pixels are joined.
    std::vector<PixelArea> joined;
    for (PixelArea p : pieces) {
        for (size_t i = 0; i < joined.size();) {
            if (apart(joined[i], p, JoinGap) || joinCost(joined[i], p) > JoinSlack) {
                ++i;
                continue;
            }
            p = joinedWith(joined[i], p);
            joined.erase(joined.begin() + qsizetype(i));
            i = 0;
        }
        joined.push_back(p);
    }
    while (joined.size() > MaxPieces) {
        size_t bestI = 0;
        size_t bestJ = 1;
        qint64 bestCost = -1;
        for (size_t i = 0; i < joined.size(); ++i) {
            for (size_t j = i + 1; j < joined.size(); ++j) {
                const qint64 cost = joinCost(joined[i], joined[j]);
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        joined[bestI] = joinedWith(joined[bestI], joined[bestJ]);
        joined.erase(joined.begin() + qsizetype(bestJ));
    }
    qint64 covered = 0;
    for (const PixelArea &p : joined)
        covered += pixelsOf(p);
    if (covered * 4 >= qint64(size.width()) * size.height() * 3)
        return std::nullopt;
    return joined;
}

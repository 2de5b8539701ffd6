/*
 * Reorders a job's feed moves and arcs to cut rapid travel, by a greedy choice of the nearest next
 * path rather than a best overall tour. optimize() measures the source, readSegments() turns it
 * into a list of paths, linkPlain() or linkFast() marks touching ends, and Writer then picks the
 * nearest entry until the tool has no path left. It finds that entry by a scan of the list or
 * through Grid, and Best settles ties so that both agree. The path list is shared state: the marks
 * must be complete before Writer starts, and Writer sets visited and moves circle ends in it.
 */
#include "gcode/optimizer.h"

#include "core/modtrig.h"
#include "core/numbers.h"
#include "core/wholefile.h"
#include "gcode/jobfile.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Optimizer {

namespace {

using PathSegments::PointDistance;
constexpr float Infinity = std::numeric_limits<float>::infinity();

// One point at which a path can be entered: a straight move's or arc's start (sub 0) or end
// (sub 1), or one of a full circle's four quarter points (sub 0 to 3).
struct Entry
{
    float x = 0;
    float y = 0;
    qint32 seg = 0;
    qint8 sub = 0;
    bool circle = false;

    // Ranks entries as the plain scan meets them. Four slots per path leave room for a circle's
    // quarter points, so path 2 entered at its end gives 2 * 4 + 1 = 9.
    qint64 order() const { return qint64(seg) * 4 + sub; }
};

// The best entry of one search. Equal distances are settled as the plain scan settles them:
// a straight move or arc found first stays (an earlier path, a start before an end), while a
// circle's quarter point takes over on an equal distance, so the last one found wins; at
// distance 0 the scan stops at the first circle point.
struct Best
{
    float d = Infinity;
    Entry entry;
    bool found = false;

    // Compares by distance, then by kind, then by order, so the winner does not depend on the
    // sequence in which entries are offered. Grid relies on this, as it visits entries cell by
    // cell and not in path order.
    bool beats(float dist, const Entry &e) const
    {
        // Infinite and NaN distances fail this test, so found stays false when nothing measurable
        // was offered.
        if (!found)
            return dist < Infinity;
        if (dist != d)
            return dist < d;
        if (e.circle != entry.circle)
            return e.circle;
        if (!e.circle)
            return e.order() < entry.order();
        return d == 0 ? e.order() < entry.order() : e.order() > entry.order();
    }
    void offer(float dist, const Entry &e)
    {
        if (beats(dist, e)) {
            d = dist;
            entry = e;
            found = true;
        }
    }
};

// Rounds a circle's distance the way the units pattern writes it, so that a circle point and
// a path end that look equal in the job count as equal.
class Rounding
{
public:
    explicit Rounding(const QString &pattern)
        : m_pattern(pattern)
    {
        // Counts the 0 and # places straight after the point. "0.000" gives 3 decimals and a slack
        // of 0.0005, half a unit of the last place; a pattern without a point gives 0.5.
        const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
        int decimals = 0;
        if (dot >= 0)
            for (qsizetype k = dot + 1;
                 k < pattern.size() && (pattern[k] == QLatin1Char('0') || pattern[k] == QLatin1Char('#')); ++k)
                ++decimals;
        m_slack = 0.5 * std::pow(10.0, -decimals);
        // A pattern that scales or writes exponents does not round to nearby values.
        m_plain = pattern.isEmpty() || pattern.contains(QLatin1Char('%')) || pattern.contains(QLatin1Char('E'))
            || pattern.contains(QLatin1Char('e'));
    }
    // Rounds by writing the number and reading it back, so the result follows the job's own number
    // format. Infinity and NaN skip the text step and come back unchanged.
    float operator()(float d) const
    {
        if (!std::isfinite(d))
            return d;
        return float(Numbers::leadingNumber(Numbers::format(d, m_pattern)));
    }
    // The furthest a rounded distance may lie from the raw one. Grid::search adds it to its
    // stopping limit.
    double slack() const { return m_slack; }
    // True when only the plain scan is sure to be right.
    bool needsPlainScan() const { return m_plain; }

private:
    QString m_pattern;
    double m_slack = 0.5;
    bool m_plain = false;
};

// The numbering decides ties, so it must not be reordered. With the tool at the centre (0, 0) of a
// circle of radius 5 all four points are 5 away, the last one offered wins, and the circle is
// entered at sub 3, (0, 5).
void circlePoint(const PathSegment &s, int k, float &x, float &y)
{
    const float r = s.radius;
    switch (k) {
    case 0:
        x = s.i + r;
        y = s.j;
        break;
    case 1:
        x = s.i - r;
        y = s.j;
        break;
    case 2:
        x = s.i;
        y = s.j - r;
        break;
    default:
        x = s.i;
        y = s.j + r;
        break;
    }
}

// The entries of one path that a pass takes: all of them in the plain pass (group -1), else
// those whose end carries the wanted shared flag (a circle: all four when either end does).
int entriesOf(const PathSegment &s, qint32 index, int group, Entry *out)
{
    // The caller's array must have room for four entries. The return value is how many were
    // filled, and 0 means that the path takes no part in this pass.
    int n = 0;
    if (s.isFullCircle()) {
        if (group >= 0 && s.startShared != bool(group) && s.endShared != bool(group))
            return 0;
        for (int k = 0; k < 4; ++k) {
            Entry e;
            circlePoint(s, k, e.x, e.y);
            e.seg = index;
            e.sub = qint8(k);
            e.circle = true;
            out[n++] = e;
        }
        return n;
    }
    // The two ends are tested separately, so a path with a shared start and a free end gives its
    // start to group 1 and its end to group 0.
    if (group < 0 || s.startShared == bool(group))
        out[n++] = Entry { s.startX, s.startY, index, 0, false };
    if (group < 0 || s.endShared == bool(group))
        out[n++] = Entry { s.endX, s.endY, index, 1, false };
    return n;
}

// Rounds circle points alone; other ends keep their raw distance. With "0.000", a circle point and
// a line end both 1.2344 away compare as 1.234 against 1.2344, and the circle wins.
float entryDistance(float cx, float cy, const Entry &e, const Rounding &round)
{
    const float d = PointDistance(cx, cy, e.x, e.y);
    return e.circle ? round(d) : d;
}

// A uniform grid over the entries of one tool and pass, searched in rings about the current
// point. Entries of written paths are skipped and the grid is rebuilt over what is left when
// most of it has gone, so that late searches do not walk empty cells.
class Grid
{
public:
    // Sorts the entries into one flat array by cell, with a table of where each cell begins. It
    // replaces all earlier contents, so it also serves for rebuilding.
    void build(std::vector<Entry> entries)
    {
        m_cells.clear();
        m_start.clear();
        m_odd.clear();
        std::vector<Entry> finite;
        finite.reserve(entries.size());
        // An infinite or NaN coordinate would spoil the bounds and has no cell, so such entries go
        // to a list of their own.
        for (const Entry &e : entries)
            (std::isfinite(e.x) && std::isfinite(e.y) ? finite : m_odd).push_back(e);
        m_built = qsizetype(entries.size());
        m_live = m_built;
        // Zero columns tell search() that there are no cells to walk.
        m_nx = m_ny = 0;
        if (finite.empty())
            return;
        double minX = finite[0].x, maxX = minX, minY = finite[0].y, maxY = minY;
        for (const Entry &e : finite) {
            minX = std::min(minX, double(e.x));
            maxX = std::max(maxX, double(e.x));
            minY = std::min(minY, double(e.y));
            maxY = std::max(maxY, double(e.y));
        }
        const double w = maxX - minX;
        const double h = maxY - minY;
        const double n = double(finite.size());
        // Aims at about one entry per cell. The second term covers entries lying on a line, where
        // the area is 0: 100 entries along a length of 200 give max(0, 200 / 100) = 2. It also
        // keeps the number of cells in proportion to the number of entries.
        double cell = std::max(std::sqrt(w * h / n), std::max(w, h) / n);
        // The size is 0 when all entries share one point, and dividing by it later would fail; any
        // positive size will do then.
        if (!(cell > 0) || !std::isfinite(cell))
            cell = 1;
        m_minX = minX;
        m_minY = minY;
        m_cell = cell;
        // The extra column takes the entry on the far edge: width 200 with cell size 2 gives 101
        // columns, and the entry at maxX falls in column 100.
        m_nx = int(std::min(w / cell, 4.0 * n)) + 1;
        m_ny = int(std::min(h / cell, 4.0 * n)) + 1;
        // A counting sort. Counts are stored one place further on, so that the running sum turns
        // them into start positions: cells holding 2, 0 and 1 entries give 0, 2, 2, 3, where the
        // last value is the end of the last cell.
        std::vector<qint32> counts(size_t(m_nx) * m_ny + 1, 0);
        std::vector<qint32> at(finite.size());
        for (size_t k = 0; k < finite.size(); ++k) {
            at[k] = cellOf(finite[k].x, finite[k].y);
            ++counts[size_t(at[k]) + 1];
        }
        for (size_t c = 1; c < counts.size(); ++c)
            counts[c] += counts[c - 1];
        // Must be copied before the entries are placed, because placing them moves the positions
        // in counts forward.
        m_start = counts;
        m_cells.resize(finite.size());
        for (size_t k = 0; k < finite.size(); ++k)
            m_cells[size_t(counts[size_t(at[k])]++)] = finite[k];
    }

    // Lowers the count without touching the cells. The entries stay where they are and are passed
    // over through the visited flag of their path.
    void removed(int count) { m_live -= count; }
    qsizetype live() const { return m_live; }
    // With 1000 entries built, this turns true at 249 live ones, since 249 * 4 < 1000. Grids of
    // 256 entries or fewer are never rebuilt, as walking them costs little.
    bool worthRebuilding() const { return m_built > 256 && m_live * 4 < m_built; }

    std::vector<Entry> liveEntries(const std::vector<PathSegment> &segs) const
    {
        std::vector<Entry> out;
        out.reserve(size_t(m_live));
        for (const Entry &e : m_cells)
            if (!segs[size_t(e.seg)].visited)
                out.push_back(e);
        for (const Entry &e : m_odd)
            if (!segs[size_t(e.seg)].visited)
                out.push_back(e);
        return out;
    }

    // Offers unvisited entries to best, first those without a cell, then the cells ring by ring
    // around the current point until no further ring can hold a nearer or equally near entry.
    void search(float cx, float cy, const std::vector<PathSegment> &segs, const Rounding &round, Best &best) const
    {
        for (const Entry &e : m_odd)
            if (!segs[size_t(e.seg)].visited)
                best.offer(entryDistance(cx, cy, e, round), e);
        if (m_nx == 0)
            return;
        // Such a point has no cell to start from, so every live entry is offered.
        if (!std::isfinite(cx) || !std::isfinite(cy)) {
            for (const Entry &e : m_cells)
                if (!segs[size_t(e.seg)].visited)
                    best.offer(entryDistance(cx, cy, e, round), e);
            return;
        }
        // A point outside the grid starts from the nearest edge cell. The ring bound below still
        // holds, because clamping can only make the entries look closer than they are.
        const int ci = clampIndex((double(cx) - m_minX) / m_cell, m_nx);
        const int cj = clampIndex((double(cy) - m_minY) / m_cell, m_ny);
        // Reaches the furthest edge of the grid, so that all cells are visited when nothing near
        // is found.
        const int maxRing = std::max({ ci, m_nx - 1 - ci, cj, m_ny - 1 - cj });
        for (int k = 0; k <= maxRing; ++k) {
            // The point may lie anywhere in its own cell, so an entry in ring k is at least k - 1
            // cells away. With cell size 2, best distance 5 and slack 0.0005, ring 3 (lower bound
            // 4) is searched and ring 4 (6) ends the search. The margins cover float error and
            // rounded circle distances; without them an entry that ties or rounds to a smaller
            // distance could be missed, and the result would differ from the plain scan.
            if (best.found && k >= 1) {
                const double lower = (k - 1) * m_cell;
                if (lower > double(best.d) * (1 + 1e-5) + round.slack() + 1e-9)
                    break;
            }
            // Walks the outline of the ring: the two rows with their corners, then the two columns
            // without them, so no cell is scanned twice. The k > 0 tests do the same for ring 0,
            // where both sides are the same cell.
            const int i0 = ci - k, i1 = ci + k, j0 = cj - k, j1 = cj + k;
            for (int i = std::max(i0, 0); i <= std::min(i1, m_nx - 1); ++i) {
                if (j0 >= 0)
                    scanCell(i, j0, cx, cy, segs, round, best);
                if (k > 0 && j1 < m_ny)
                    scanCell(i, j1, cx, cy, segs, round, best);
            }
            for (int j = std::max(j0 + 1, 0); j <= std::min(j1 - 1, m_ny - 1); ++j) {
                if (i0 >= 0)
                    scanCell(i0, j, cx, cy, segs, round, best);
                if (k > 0 && i1 < m_nx)
                    scanCell(i1, j, cx, cy, segs, round, best);
            }
        }
    }

private:
    static int clampIndex(double v, int n)
    {
        // Written as a negation so that NaN also ends up at 0 and is not converted to int.
        if (!(v >= 0))
            return 0;
        if (v >= n - 1)
            return n - 1;
        return int(v);
    }
    // Numbers cells row by row. It must use the same clamping as search(), or entries would be
    // looked for in the wrong cell.
    qint32 cellOf(float x, float y) const
    {
        const int i = clampIndex((double(x) - m_minX) / m_cell, m_nx);
        const int j = clampIndex((double(y) - m_minY) / m_cell, m_ny);
        return qint32(j) * m_nx + i;
    }
    void scanCell(
        int i, int j, float cx, float cy, const std::vector<PathSegment> &segs, const Rounding &round, Best &best) const
    {
        const size_t c = size_t(j) * size_t(m_nx) + size_t(i);
        for (qint32 k = m_start[c]; k < m_start[c + 1]; ++k) {
            const Entry &e = m_cells[size_t(k)];
            if (!segs[size_t(e.seg)].visited)
                best.offer(entryDistance(cx, cy, e, round), e);
        }
    }

    std::vector<Entry> m_cells;
    // One element longer than the number of cells, so that the end of cell c can be read as
    // m_start[c + 1].
    std::vector<qint32> m_start;
    std::vector<Entry> m_odd; // entries with coordinates beyond a float's range, always looked at
    double m_minX = 0, m_minY = 0, m_cell = 1;
    int m_nx = 0, m_ny = 0;
    // Entries at the last build and those still unwritten; their ratio triggers a rebuild.
    qsizetype m_built = 0;
    qsizetype m_live = 0;
};

struct Reading
{
    std::vector<PathSegment> segs;
};

// Follows the tool position through the job, so that each path starts where the move before it
// ended. The first failure text stops the reading and becomes the result's error.
Result<Reading> readSegments(QByteArrayView source, const Options &options)
{
    Reading r;
    float x = 0;
    float y = 0;
    // Paths before the first tool change count as tool 1.
    qint16 tool = 1;
    QString failure;
    if (options.progress)
        options.progress(QStringLiteral(" Reading File"));
    JobFile::forEachCrLine(source, [&](QByteArrayView line) {
        if (qsizetype(r.segs.size()) >= MaxSegments) {
            failure
                = QStringLiteral("The job holds more than %1 paths, the most that can be optimised.").arg(MaxSegments);
            return false;
        }
        const Result<PathSegments::ParsedLine> parsed = PathSegments::parseLine(line);
        if (!parsed) {
            failure = parsed.error();
            return false;
        }
        using K = PathSegments::ParsedLine::Kind;
        switch (parsed->kind) {
        case K::NotRead:
            return true;
        case K::ToolChange:
            if (parsed->tool > 0) {
                tool = parsed->tool;
            } else {
                // A change to tool 0 or below moves the position home and keeps the current tool
                // number for the paths that follow.
                x = 0;
                y = 0;
            }
            return true;
        // A rapid makes no path but still moves the position, which sets the start of the next
        // one.
        case K::Rapid:
            break;
        case K::Feed:
        case K::Arc: {
            // Tested when a path is found and not at the tool change, so a higher tool number
            // without paths does no harm.
            if (tool > MaxTool) {
                failure = QStringLiteral("Tool %1 has paths, but only tools 1 to %2 can be optimised; nothing was "
                                         "written.")
                              .arg(tool)
                              .arg(MaxTool);
                return false;
            }
            PathSegment s;
            s.tool = tool;
            s.kind = parsed->kind == K::Arc ? PathSegment::Kind::Arc : PathSegment::Kind::Line;
            s.startX = x;
            s.startY = y;
            s.endX = parsed->x;
            s.endY = parsed->y;
            if (s.isArc()) {
                s.i = parsed->i;
                s.j = parsed->j;
                s.clockwise = parsed->clockwise;
                // The radius is needed for the quarter points in circlePoint(), hence for full
                // circles alone.
                if (s.isFullCircle()) {
                    float angle = 0;
                    modTrig::PointAngleDistance(s.i, s.j, s.startX, s.startY, angle, s.radius);
                }
            }
            r.segs.push_back(s);
            break;
        }
        }
        x = parsed->x;
        y = parsed->y;
        return true;
    });
    if (!failure.isEmpty())
        return Result<Reading>::failure(failure, ErrorKind::Format);
    return r;
}

// Two ends touch when their floats are equal; -0 and 0 are the same point.
struct PointKey
{
    qint16 tool;
    float x;
    float y;
    bool operator==(const PointKey &o) const { return tool == o.tool && x == o.x && y == o.y; }
};

size_t qHash(const PointKey &k, size_t seed = 0)
{
    // Keys that compare equal must hash equally. 0 and -0 are equal but differ in their bits, so
    // both are hashed as 0.
    const float x = k.x == 0 ? 0.0f : k.x;
    const float y = k.y == 0 ? 0.0f : k.y;
    return ::qHash(qint64(k.tool), seed) ^ ::qHash(x, seed * 31 + 7) ^ ::qHash(y, seed * 131 + 3);
}

// Compares the paths pair by pair, so the time grows with the square of their number. A match
// marks both ends and stops the search; a third path at the same point finds a partner in its own
// turn.
void linkPlain(std::vector<PathSegment> &segs, const Options &options)
{
    const qsizetype n = qsizetype(segs.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (options.progress && i % 50 == 0)
            options.progress(QStringLiteral(" Finding Endpoints %1/%2").arg(i).arg(n));
        PathSegment &a = segs[size_t(i)];
        if (!a.startShared) {
            for (qsizetype j = 0; j < n; ++j) {
                PathSegment &b = segs[size_t(j)];
                // A path does not count as its own neighbour, so a lone closed circle stays
                // unshared.
                if (j == i || b.tool != a.tool)
                    continue;
                if (a.startX == b.startX && a.startY == b.startY) {
                    a.startShared = b.startShared = true;
                    break;
                }
                if (a.startX == b.endX && a.startY == b.endY) {
                    a.startShared = b.endShared = true;
                    break;
                }
            }
        }
        if (!a.endShared) {
            for (qsizetype j = 0; j < n; ++j) {
                PathSegment &b = segs[size_t(j)];
                if (j == i || b.tool != a.tool)
                    continue;
                if (a.endX == b.startX && a.endY == b.startY) {
                    a.endShared = b.startShared = true;
                    break;
                }
                if (a.endX == b.endX && a.endY == b.endY) {
                    a.endShared = b.endShared = true;
                    break;
                }
            }
        }
    }
}

// The same marks as linkPlain: an end is shared when another path of the same tool has an end
// at that very point.
void linkFast(std::vector<PathSegment> &segs, const Options &options)
{
    if (options.progress)
        options.progress(QStringLiteral(" Finding Endpoints 0/%1").arg(segs.size()));
    struct Owners
    {
        qint32 first = -1;
        bool several = false;
    };
    QHash<PointKey, Owners> owners;
    owners.reserve(qsizetype(segs.size()) * 2);
    // Records whether more than one path has an end at a point. A circle with index 3 notes its
    // point twice, but first is already 3, so several stays false until another path, say 7, notes
    // the same point.
    const auto note = [&](const PointKey &k, qint32 seg) {
        Owners &o = owners[k];
        if (o.first < 0)
            o.first = seg;
        else if (o.first != seg)
            o.several = true;
    };
    for (size_t s = 0; s < segs.size(); ++s) {
        note(PointKey { segs[s].tool, segs[s].startX, segs[s].startY }, qint32(s));
        note(PointKey { segs[s].tool, segs[s].endX, segs[s].endY }, qint32(s));
    }
    for (PathSegment &s : segs) {
        const auto start = owners.constFind(PointKey { s.tool, s.startX, s.startY });
        const auto end = owners.constFind(PointKey { s.tool, s.endX, s.endY });
        // A point holding NaN equals nothing, not even itself, so the lookup misses it and the end
        // stays unshared, as in linkPlain().
        s.startShared = start != owners.constEnd() && start->several;
        s.endShared = end != owners.constEnd() && end->several;
    }
}

// Tests the cheap float comparison first and formats text just for unequal values.
bool sameAsText(float a, float b)
{
    return a == b || Numbers::general(a) == Numbers::general(b);
}

// Builds the new job one path at a time. The state carried between steps is the tool position, the
// last path with the end it was left at, and the heading letter for circles. It changes the path
// list it is given, so an object is good for one run.
class Writer
{
public:
    Writer(std::vector<PathSegment> &segs, const Options &options)
        : m_segs(segs)
        , m_options(options)
        , m_round(options.unitsFormat)
        , m_plain(options.plainScan || m_round.needsPlainScan())
    { }

    Result<QByteArray> run()
    {
        const QString &units = m_options.unitsFormat;
        m_out = "G90\r\n" + PathSegments::moveLine(false, 0, 0, units);
        if (!(m_options.startX == -9999 && m_options.startY == -9999)) {
            m_x = m_options.startX;
            m_y = m_options.startY;
        }
        progress();
        for (qint16 t = 1; t <= MaxTool; ++t) {
            // The heading starts anew for each tool, while the position and the last path carry
            // over from the tool before.
            m_letter = 'E';
            bool toolWritten = false;
            if (!m_plain)
                prepareTool(t);
            for (;;) {
                Best best;
                bool seen = false;
                search(t, best, seen);
                // Nothing seen means that the tool has no unwritten path. Seen but not found means
                // that paths remain without a finite distance; this has to fail, as the loop could
                // never finish them.
                if (!seen)
                    break;
                if (!best.found)
                    return Result<QByteArray>::failure(
                        QStringLiteral("A path of tool %1 lies where no distance can be measured.").arg(t),
                        ErrorKind::Format);
                // Written with the tool's first path, so tools without paths leave no tool change
                // in the job.
                if (!toolWritten) {
                    m_out += PathSegments::toolLine(t);
                    toolWritten = true;
                }
                write(best.entry);
            }
        }
        m_out += PathSegments::moveLine(false, 0, 0, units);
        return m_out;
    }

private:
    // Which shared flag the next entry should carry: that of the end the last path was left at.
    bool wanted() const
    {
        // Before the first path there is no end to follow, so the search begins among the free
        // ends.
        if (m_last < 0)
            return false;
        const PathSegment &s = m_segs[size_t(m_last)];
        return m_lastReversed ? s.startShared : s.endShared;
    }

    // Tries the ends with the wanted flag first and turns to all ends when no path offers one. The
    // seen flag reports that paths remain, even if none could be measured.
    void search(qint16 t, Best &best, bool &seen)
    {
        if (m_plain) {
            if (m_options.useEndpoints)
                scanPlain(t, int(wanted()), best, seen);
            if (!seen)
                scanPlain(t, -1, best, seen);
            return;
        }
        if (m_options.useEndpoints) {
            const int g = int(wanted());
            if (m_count[g] > 0) {
                seen = true;
                searchGrid(m_group[g], best);
                return;
            }
        }
        if (m_countAll > 0) {
            seen = true;
            searchGrid(m_all, best);
        }
    }

    void scanPlain(qint16 t, int group, Best &best, bool &seen)
    {
        Entry entries[4];
        for (size_t s = 0; s < m_segs.size(); ++s) {
            const PathSegment &seg = m_segs[s];
            if (seg.tool != t || seg.visited)
                continue;
            const int n = entriesOf(seg, qint32(s), group, entries);
            if (n == 0)
                continue;
            seen = true;
            for (int k = 0; k < n; ++k) {
                best.offer(entryDistance(m_x, m_y, entries[k], m_round), entries[k]);
                // The order test makes sure that it is this very point which became the best, and
                // not an earlier end at distance 0. Stopping here keeps the first such circle
                // point, as Best expects.
                if (entries[k].circle && best.found && best.d == 0 && best.entry.order() == entries[k].order())
                    return;
            }
        }
    }

    void searchGrid(Grid &grid, Best &best)
    {
        if (grid.worthRebuilding())
            grid.build(grid.liveEntries(m_segs));
        grid.search(m_x, m_y, m_segs, m_round, best);
    }

    // Sorts the tool's paths into one grid of all entries and, with end points on, one for each
    // flag value. The counters hold paths, not entries, and a path with one shared end counts in
    // both groups.
    void prepareTool(qint16 t)
    {
        m_countAll = 0;
        m_count[0] = m_count[1] = 0;
        std::vector<Entry> all;
        std::vector<Entry> group[2];
        Entry entries[4];
        for (size_t s = 0; s < m_segs.size(); ++s) {
            const PathSegment &seg = m_segs[s];
            if (seg.tool != t || seg.visited)
                continue;
            ++m_countAll;
            int n = entriesOf(seg, qint32(s), -1, entries);
            all.insert(all.end(), entries, entries + n);
            if (!m_options.useEndpoints)
                continue;
            for (int g = 0; g < 2; ++g) {
                n = entriesOf(seg, qint32(s), g, entries);
                if (n > 0)
                    ++m_count[g];
                group[g].insert(group[g].end(), entries, entries + n);
            }
        }
        m_all.build(std::move(all));
        for (int g = 0; g < 2; ++g)
            m_group[g].build(std::move(group[g]));
    }

    // Takes out just what prepareTool() put in. It calls entriesOf() again to learn how many
    // entries that was, so the shared flags must not change between the two.
    void written(const PathSegment &seg, qint32 index)
    {
        if (m_plain)
            return;
        Entry entries[4];
        --m_countAll;
        m_all.removed(entriesOf(seg, index, -1, entries));
        if (!m_options.useEndpoints)
            return;
        for (int g = 0; g < 2; ++g) {
            const int n = entriesOf(seg, index, g, entries);
            if (n > 0)
                --m_count[g];
            m_group[g].removed(n);
        }
    }

    void write(const Entry &entry)
    {
        PathSegment &s = m_segs[size_t(entry.seg)];
        const QString &units = m_options.unitsFormat;
        // Counted out of the grids before the circle's entry point moves.
        written(s, entry.seg);
        s.visited = true;
        m_last = entry.seg;
        const bool atStart = entry.circle || entry.sub == 0;
        // The circle is opened at the chosen quarter point, which becomes both its start and its
        // end, so the tool leaves it where it entered.
        if (entry.circle) {
            s.startX = s.endX = entry.x;
            s.startY = s.endY = entry.y;
            s.clockwise = PathSegments::CircleDirection(m_letter, entry.x, entry.y, s.i, s.j);
        }
        m_lastReversed = !atStart;
        const float inX = atStart ? s.startX : s.endX;
        const float inY = atStart ? s.startY : s.endY;
        const float outX = atStart ? s.endX : s.startX;
        const float outY = atStart ? s.endY : s.startY;
        // The rapid move is left out when the tool already stands at the entry point.
        if (!sameAsText(inX, m_x) || !sameAsText(inY, m_y))
            m_out += PathSegments::moveLine(false, inX, inY, units);
        if (s.isArc()) {
            // An arc cut from its end back to its start turns the other way round the same centre.
            m_out += PathSegments::arcLine(atStart ? s.clockwise : !s.clockwise, outX, outY, s.i, s.j, units);
        } else {
            m_out += PathSegments::moveLine(true, outX, outY, units);
            // Must come before the position is updated. The heading runs from where the last path
            // ended: from (0, 0) to a line that ends at (10, 4) gives dx 10, dy 4 and letter E.
            // Equal amounts count as E or W, and arcs leave the letter as it was.
            const float dx = outX - m_x;
            const float dy = outY - m_y;
            if (std::fabs(dy) > std::fabs(dx))
                m_letter = dy >= 0 ? 'S' : 'N';
            else
                m_letter = dx >= 0 ? 'E' : 'W';
        }
        m_x = outX;
        m_y = outY;
        ++m_written;
        if (m_written % 10 == 0)
            progress();
    }

    void progress()
    {
        if (m_options.progress)
            m_options.progress(QStringLiteral(" Optimizing %1/%2").arg(m_written).arg(m_segs.size()));
    }

    std::vector<PathSegment> &m_segs;
    const Options &m_options;
    Rounding m_round;
    // Depends on m_round in the constructor, so it has to stay declared after it.
    bool m_plain;
    QByteArray m_out;
    float m_x = 0;
    float m_y = 0;
    char m_letter = 'E';
    qint32 m_last = -1;
    bool m_lastReversed = true;
    qint64 m_written = 0;
    Grid m_all;
    Grid m_group[2];
    qsizetype m_countAll = 0;
    qsizetype m_count[2] = { 0, 0 };
};

} // namespace

// The percentage is the share of rapid travel saved: 200 before and 50 after give 100 - 25 = 75.
// It turns negative when the new order travels further, as 100 to 120 gives -20.
QString Outcome::report(const QString &unitsFormat) const
{
    const auto u = [&](double v) { return Numbers::format(float(v), unitsFormat); };
    // Without rapid travel before there is nothing to save.
    const double percent = before.rapid > 0 ? 100 - (after.rapid * 100 / before.rapid) : 0;
    const QStringList lines {
        QStringLiteral("Optimize Complete"),
        QString(),
        QStringLiteral("Move Before ") + u(before.rapid) + QStringLiteral(" After ") + u(after.rapid),
        QStringLiteral("Feed Before ") + u(before.feed) + QStringLiteral(" After ") + u(after.feed),
        QStringLiteral("Total Before ") + u(before.rapid + before.feed) + QStringLiteral(" After ")
            + u(after.rapid + after.feed),
        QString(),
        QStringLiteral(" Optimize Percent ") + Numbers::format(percent, QStringLiteral("0.00")) + QStringLiteral("%"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

// Passes on the first error of any step, so a result holds a complete job. Both lengths come from
// TotalDistance(), the second one from the finished text, so they include its rounding and the
// final move home.
Result<Outcome> optimize(QByteArrayView source, const Options &options)
{
    Outcome outcome;
    const Result<PathSegments::Distances> before = PathSegments::TotalDistance(source);
    if (!before)
        return Result<Outcome>::failure(before.error(), before.kind());
    outcome.before = *before;
    Result<Reading> reading = readSegments(source, options);
    if (!reading)
        return Result<Outcome>::failure(reading.error(), reading.kind());
    std::vector<PathSegment> &segs = reading.value().segs;
    outcome.segments = int(segs.size());
    if (options.useEndpoints) {
        if (options.plainScan)
            linkPlain(segs, options);
        else
            linkFast(segs, options);
    }
    // Keeps references to the path list and the options, so both must outlive it.
    Writer writer(segs, options);
    Result<QByteArray> target = writer.run();
    if (!target)
        return Result<Outcome>::failure(target.error(), target.kind());
    outcome.target = *target;
    const Result<PathSegments::Distances> after = PathSegments::TotalDistance(outcome.target);
    if (!after)
        return Result<Outcome>::failure(after.error(), after.kind());
    outcome.after = *after;
    return outcome;
}

// The source is read in full and the new job finished before the target is touched.
Result<Outcome> optimizeFile(const QString &source, const QString &target, const Options &options)
{
    const Result<QByteArray> bytes = JobFile::readAll(source);
    if (!bytes)
        return Result<Outcome>::failure(bytes.error(), bytes.kind());
    Result<Outcome> outcome = optimize(*bytes, options);
    if (!outcome)
        return outcome;
    const Status written = WriteWholeFile(target, outcome->target);
    if (!written)
        return Result<Outcome>::failure(written.error(), written.kind());
    return outcome;
}

} // namespace Optimizer

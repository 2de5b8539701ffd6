#include "gcode/importpasses.h"

#include "core/numbers.h"
#include "core/plainnumbers.h"
#include "gcode/jobfile.h"
#include "gcode/pathsegments.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace ImportPasses {

namespace {

QByteArray num(double v, const QString &units)
{
    return Numbers::format(float(v), units).toLatin1();
}

double lead(QByteArrayView text)
{
    return Numbers::leadingNumberLatin1(text);
}

void mirror(ImportLine &l, const ImportSettings &s)
{
    if (s.mirrorX) {
        l.x = -l.x;
        l.i = -l.i;
    }
    if (s.mirrorY) {
        l.y = -l.y;
        l.j = -l.j;
    }
    if (l.kind == ImportLine::Kind::Arc && s.mirrorX != s.mirrorY)
        l.clockwise = !l.clockwise;
}

struct Extents
{
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();

    void add(double x, double y)
    {
        if (x < minX)
            minX = x;
        if (y < minY)
            minY = y;
    }
    // The points the drawing traces for an arc: its ends and every whole degree between,
    // in double precision so that a drawing far from the origin keeps its decimals.
    void addArc(double sx, double sy, double ex, double ey, double cx, double cy, bool clockwise)
    {
        add(sx, sy);
        // Angles as the screen shows them: Y down, counter-clockwise growing.
        const auto angleOf = [&](double x, double y) {
            double a = std::atan2(-(y - cy), x - cx) * 180 / M_PI;
            return a < 0 ? a + 360 : a;
        };
        const double a1 = angleOf(sx, sy), a2 = angleOf(ex, ey);
        const double r = std::hypot(ex - cx, ey - cy);
        double sweep = 360;
        if (!(sx == ex && sy == ey)) {
            sweep = clockwise ? a1 - a2 : a2 - a1;
            if (sweep <= 0)
                sweep += 360;
        }
        // Of the whole degrees 1 to last, only those that can hold the smallest X or Y are worked
        // out: the two ends of the run and those around the angle where the circle's X is least
        // (180) or its Y (90). Elsewhere the circle's X and Y change by far more from one degree
        // to the next than the rounding of sin and cos, so no other degree can hold a smaller
        // value than these.
        if (sweep > 1 && std::isfinite(a1)) {
            const int last = sweep > 360 ? 359 : int(std::ceil(sweep)) - 1;
            const auto at = [&](int d) { return (clockwise ? a1 - d : a1 + d) * M_PI / 180; };
            const auto nearest = [&](double angle, const auto &value) {
                double best = std::numeric_limits<double>::infinity();
                const auto take = [&](int d) {
                    if (d >= 1 && d <= last)
                        if (const double v = value(at(d)); v < best)
                            best = v;
                };
                take(1);
                take(2);
                take(last - 1);
                take(last);
                // The degree d where the angle is angle, one turn before and after.
                const double d0 = clockwise ? a1 - angle : angle - a1;
                for (const double turn : { -360.0, 0.0, 360.0, 720.0 }) {
                    const double d = d0 + turn;
                    if (d < -3 || d > last + 3)
                        continue;
                    for (int k = int(std::floor(d)) - 2; k <= int(std::floor(d)) + 3; ++k)
                        take(k);
                }
                return best;
            };
            const double x = nearest(180, [&](double a) { return cx + r * std::cos(a); });
            const double y = nearest(90, [&](double a) { return cy - r * std::sin(a); });
            if (x < minX)
                minX = x;
            if (y < minY)
                minY = y;
        }
        add(ex, ey);
    }
    double dx() const { return std::isfinite(minX) ? minX : 0; }
    double dy() const { return std::isfinite(minY) ? minY : 0; }
};

} // namespace

Result<int> stepsFromText(const QString &text)
{
    const double v = Numbers::leadingNumber(text);
    const double rounded = std::nearbyint(v);
    if (!(v > 0 && v <= 32767 && rounded >= 1))
        return Result<int>::failure(
            QStringLiteral("Plotter Steps/In must be greater than 0 and less than 32768"), ErrorKind::Refused);
    return int(rounded);
}

namespace {

// The lines mirrored and moved, in place: mirrored, and every coordinate moved by the
// extents, but for the pen-up moves home that no stroke starts at.
template <typename Lines> void refactorLines(Lines &lines, const ImportSettings &settings)
{
    for (size_t k = 0; k < lines.size(); ++k)
        mirror(lines[k], settings);
    // A pen-up move counts as drawing only where a stroke starts; the others (a pen change's
    // move home, the closing move) neither widen the extents nor move, when they go home.
    std::vector<bool> strokeStart(lines.size(), false);
    bool nextDraws = false;
    for (size_t k = lines.size(); k-- > 0;) {
        const ImportLine &l = lines[k];
        if (l.kind == ImportLine::Kind::Arc || (l.kind == ImportLine::Kind::Move && l.penDown))
            nextDraws = true;
        else if (l.kind == ImportLine::Kind::Tool)
            nextDraws = false; // a stroke under the next tool starts from its own move
        else if (l.kind == ImportLine::Kind::Move) {
            strokeStart[k] = nextDraws;
            nextDraws = false;
        }
    }
    Extents e;
    double sx = 0, sy = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const ImportLine &l = lines[k];
        if (l.kind == ImportLine::Kind::Arc) {
            e.addArc(sx, sy, l.x, l.y, l.i, l.j, l.clockwise);
        } else if (l.kind == ImportLine::Kind::Move) {
            if (l.penDown || strokeStart[k])
                e.add(l.x, l.y);
        } else {
            continue;
        }
        sx = l.x;
        sy = l.y;
    }
    const double mx = e.dx(), my = e.dy();
    for (size_t k = 0; k < lines.size(); ++k) {
        ImportLine &l = lines[k];
        if (l.kind == ImportLine::Kind::Arc) {
            l.x -= mx;
            l.y -= my;
            l.i -= mx;
            l.j -= my;
        } else if (l.kind == ImportLine::Kind::Move) {
            if (!l.penDown && !strokeStart[k] && l.x == 0 && l.y == 0) {
                l.x = 0;
                l.y = 0;
            } else {
                l.x -= mx;
                l.y -= my;
            }
        }
    }
}

// The one writer of an import's lines: "M06T" n, "G00X…Y…" (pen up) or "G01X…Y…", "G02X…Y…I…J…"
// (clockwise) or "G03X…", each ended by CR LF; nothing for an Other line. The lines are written
// in place into one buffer.
class JobText
{
public:
    JobText(const QString &units, size_t lines)
        : m_pattern(units)
        , m_plain(Numbers::plainPattern(units))
    {
        m_out.resize(qsizetype(lines) * 24 + LineRoom);
    }

    void add(const ImportLine &l)
    {
        if (m_out.size() - m_used < LineRoom)
            m_out.resize(m_out.size() * 2);
        char *const start = m_out.data() + m_used;
        char *p = start;
        switch (l.kind) {
        case ImportLine::Kind::Move:
            std::memcpy(p, l.penDown ? "G01X" : "G00X", 4);
            p += 4;
            if (!(number(p, l.x) && letter(p, 'Y') && number(p, l.y)))
                return addSlowly(l);
            break;
        case ImportLine::Kind::Arc:
            std::memcpy(p, l.clockwise ? "G02X" : "G03X", 4);
            p += 4;
            if (!(number(p, l.x) && letter(p, 'Y') && number(p, l.y) && letter(p, 'I') && number(p, l.i)
                    && letter(p, 'J') && number(p, l.j)))
                return addSlowly(l);
            break;
        case ImportLine::Kind::Tool:
            std::memcpy(p, "M06T", 4);
            p = std::to_chars(p + 4, p + 16, l.tool).ptr;
            break;
        case ImportLine::Kind::Other:
            return;
        }
        *p++ = '\r';
        *p++ = '\n';
        m_used += p - start;
    }
    void addTool(int tool)
    {
        ImportLine l;
        l.kind = ImportLine::Kind::Tool;
        l.tool = tool;
        add(l);
    }
    QByteArray take()
    {
        m_out.truncate(m_used);
        return std::move(m_out);
    }

private:
    bool number(char *&p, double v) const
    {
        const int n = Numbers::writePlain(float(v), m_plain, p);
        if (n < 0)
            return false;
        p += n;
        return true;
    }
    static bool letter(char *&p, char c)
    {
        *p++ = c;
        return true;
    }
    // A line with a number of a pattern that is not plain, or too long for the line's room.
    void addSlowly(const ImportLine &l)
    {
        QByteArray line;
        const auto xy = [&](const char *code) {
            line += code;
            m_pattern.append(line, float(l.x));
            line += 'Y';
            m_pattern.append(line, float(l.y));
        };
        if (l.kind == ImportLine::Kind::Move) {
            xy(l.penDown ? "G01X" : "G00X");
        } else {
            xy(l.clockwise ? "G02X" : "G03X");
            line += 'I';
            m_pattern.append(line, float(l.i));
            line += 'J';
            m_pattern.append(line, float(l.j));
        }
        line += "\r\n";
        if (m_out.size() - m_used < line.size())
            m_out.resize(m_out.size() * 2 + line.size());
        std::memcpy(m_out.data() + m_used, line.constData(), size_t(line.size()));
        m_used += line.size();
    }

    Numbers::Pattern m_pattern;
    Numbers::Pattern::Plain m_plain;
    // Room for a line of four plain numbers.
    static constexpr qsizetype LineRoom = 4 * Numbers::PlainRoom + 32;
    QByteArray m_out; // the text up to m_used, room after it
    qsizetype m_used = 0;
};

ImportLine homeMove()
{
    ImportLine l;
    l.kind = ImportLine::Kind::Move;
    return l;
}

// The grouping by tool: a move home first, going with tool 1; the lines of each tool from 1 to
// 16 under its "M06T" line, lines before the first tool change belonging to tool 1; then the
// move home.
template <typename Lines> QByteArray sortByTool(const Lines &lines, const QString &units, QStringList *dropped)
{
    std::vector<int> toolOf(lines.size(), 0);
    int running = 1;
    std::map<int, int> outside;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].kind == ImportLine::Kind::Tool) {
            running = lines[k].tool;
            toolOf[k] = -1;
            continue;
        }
        toolOf[k] = running;
        if (running < 1 || running > 16)
            ++outside[running];
    }
    JobText out(units, lines.size() + 4);
    out.addTool(1);
    out.add(homeMove());
    for (int n = 1; n <= 16; ++n) {
        bool first = n != 1;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (toolOf[k] != n)
                continue;
            if (first)
                out.addTool(n);
            first = false;
            out.add(lines[k]);
        }
    }
    out.add(homeMove());
    if (dropped)
        for (const auto &[tool, count] : outside)
            *dropped << QStringLiteral("tool %1 (%2 lines)").arg(tool).arg(count);
    return out.take();
}

} // namespace

ImportLines::ImportLines(const QString &units)
    : m_units(units)
{ }

void ImportLines::toolChange(int tool)
{
    ImportLine l;
    l.kind = ImportLine::Kind::Tool;
    l.tool = tool;
    m_lines.push_back(l);
    m_started = false;
}

// A stroke's start is a drawn point: the first line that draws after the start or after a tool
// change gets a pen-up move to where the tool stands, so that the passes move it with the rest
// and the regrouping by tool keeps it.
void ImportLines::startStroke()
{
    if (m_started)
        return;
    ImportLine l;
    l.kind = ImportLine::Kind::Move;
    l.x = m_x;
    l.y = m_y;
    m_lines.push_back(l);
    m_started = true;
}

void ImportLines::move(bool penDown, double x, double y)
{
    if (penDown)
        startStroke();
    ImportLine l;
    l.kind = ImportLine::Kind::Move;
    l.penDown = penDown;
    l.x = x;
    l.y = y;
    m_lines.push_back(l);
    m_started = true;
    m_x = x;
    m_y = y;
}

void ImportLines::arc(bool clockwise, double x, double y, double i, double j)
{
    startStroke();
    ImportLine l;
    l.kind = ImportLine::Kind::Arc;
    l.penDown = true;
    l.clockwise = clockwise;
    l.x = x;
    l.y = y;
    l.i = i;
    l.j = j;
    m_lines.push_back(l);
    m_x = x;
    m_y = y;
}

QByteArray ImportLines::text() const
{
    JobText out(m_units, m_lines.size());
    for (size_t k = 0; k < m_lines.size(); ++k)
        out.add(m_lines[k]);
    return out.take();
}

Result<QByteArray> ImportLines::refactorAndSort(const ImportSettings &settings, QStringList *dropped)
{
    // The coordinates stay in double precision until they are moved to the origin, so a drawing
    // far from it keeps the decimals its format writes.
    refactorLines(m_lines, settings);
    const QByteArray out = sortByTool(m_lines, settings.unitsFormat, dropped);
    m_lines = {};
    return out;
}

Result<QByteArray> RefactorPoints(QByteArrayView list, const ImportSettings &settings, QStringList *dropped)
{
    struct Point
    {
        double x, y;
        int tool;
        bool taken = false;
    };
    std::vector<Point> points;
    QString failure;
    JobFile::forEachCrLine(list, [&](QByteArrayView line) {
        const qsizetype c1 = line.indexOf(',');
        const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(',', c1 + 1);
        if (c2 < 0) {
            failure
                = QStringLiteral("The point \"%1\" has no tool.").arg(QString::fromLatin1(line.data(), line.size()));
            return false;
        }
        if (points.size() >= 10001) {
            failure = QStringLiteral("More than 10001 points.");
            return false;
        }
        Point p { lead(line.first(c1)), lead(line.sliced(c1 + 1, c2 - c1 - 1)), 0 };
        p.tool = int(std::nearbyint(lead(line.sliced(c2 + 1))));
        if (settings.mirrorX)
            p.x = -p.x;
        if (settings.mirrorY)
            p.y = -p.y;
        points.push_back(p);
        return true;
    });
    if (!failure.isEmpty())
        return Result<QByteArray>::failure(QStringLiteral("RefactorPoints-") + failure, ErrorKind::Format);
    Extents e;
    for (const Point &p : points)
        e.add(p.x, p.y);
    for (Point &p : points) {
        p.x -= e.dx();
        p.y -= e.dy();
    }
    QByteArray out;
    float cx = 0, cy = 0;
    for (int n = 1; n <= 16; ++n) {
        for (;;) {
            float best = 9999;
            Point *chosen = nullptr;
            for (Point &p : points) {
                if (p.taken || p.tool != n)
                    continue;
                const float d = PathSegments::PointDistance(cx, cy, float(p.x), float(p.y));
                if (d < best) {
                    best = d;
                    chosen = &p;
                }
            }
            if (!chosen)
                break;
            chosen->taken = true;
            out += num(chosen->x, settings.unitsFormat) + ',' + num(chosen->y, settings.unitsFormat) + "\r\n";
            cx = float(chosen->x);
            cy = float(chosen->y);
        }
    }
    if (dropped) {
        std::map<int, int> left;
        for (const Point &p : points)
            if (!p.taken)
                ++left[p.tool];
        for (const auto &[tool, count] : left)
            *dropped << QStringLiteral("tool %1 (%2 %3)").arg(tool).arg(count).arg(count == 1 ? "point" : "points");
    }
    return out;
}

QByteArray UnixToWindowsText(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 2);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype lf = text.indexOf('\n', start);
        if (lf < 0)
            lf = text.size();
        for (qsizetype k = start; k < lf; ++k)
            if (text[k] != '\r')
                out += text[k];
        out += "\r\n";
        start = lf + 1;
    }
    return out + "\r\n";
}

} // namespace ImportPasses

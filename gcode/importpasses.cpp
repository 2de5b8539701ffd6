#include "gcode/importpasses.h"

#include "core/numbers.h"
#include "gcode/jobfile.h"
#include "gcode/pathsegments.h"

#include <QList>

#include <cmath>
#include <deque>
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
        for (int d = 1; d < sweep && d < 360; ++d) {
            const double a = (clockwise ? a1 - d : a1 + d) * M_PI / 180;
            add(cx + r * std::cos(a), cy - r * std::sin(a));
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
    for (ImportLine &l : lines)
        mirror(l, settings);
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

void appendTool(QByteArray &out, int tool)
{
    out += "M06T";
    out += QByteArray::number(tool);
    out += "\r\n";
}

// The one writer of an import's lines: "M06T" n, "G00X…Y…" (pen up) or "G01X…Y…", "G02X…Y…I…J…"
// (clockwise) or "G03X…", each ended by CR LF; nothing for an Other line.
void appendLine(QByteArray &out, const ImportLine &l, const Numbers::Pattern &p)
{
    switch (l.kind) {
    case ImportLine::Kind::Move:
        out += l.penDown ? "G01X" : "G00X";
        p.append(out, float(l.x));
        out += 'Y';
        p.append(out, float(l.y));
        out += "\r\n";
        break;
    case ImportLine::Kind::Arc:
        out += l.clockwise ? "G02X" : "G03X";
        p.append(out, float(l.x));
        out += 'Y';
        p.append(out, float(l.y));
        out += 'I';
        p.append(out, float(l.i));
        out += 'J';
        p.append(out, float(l.j));
        out += "\r\n";
        break;
    case ImportLine::Kind::Tool:
        appendTool(out, l.tool);
        break;
    case ImportLine::Kind::Other:
        break;
    }
}

ImportLine homeMove()
{
    ImportLine l;
    l.kind = ImportLine::Kind::Move;
    return l;
}

// The grouping by tool: the lines of each tool from 1 to 16 under its "M06T" line, lines
// before the first tool change belonging to tool 1, then the move home.
template <typename Lines>
QByteArray sortByTool(const Lines &lines, const Numbers::Pattern &pattern, QStringList *dropped)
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
    QByteArray out;
    out.reserve(qsizetype(lines.size()) * 24 + 32);
    for (int n = 1; n <= 16; ++n) {
        bool first = true;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (toolOf[k] != n)
                continue;
            if (first)
                appendTool(out, n);
            first = false;
            appendLine(out, lines[k], pattern);
        }
    }
    appendLine(out, homeMove(), pattern);
    if (dropped)
        for (const auto &[tool, count] : outside)
            *dropped << QStringLiteral("tool %1 (%2 lines)").arg(tool).arg(count);
    return out;
}

} // namespace

ImportLines::ImportLines(const QString &units)
    : m_pattern(units)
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
    QByteArray out;
    for (const ImportLine &l : m_lines)
        appendLine(out, l, m_pattern);
    return out;
}

Result<QByteArray> ImportLines::refactorAndSort(const ImportSettings &settings, QStringList *dropped)
{
    // The coordinates stay in double precision until they are moved to the origin, so a drawing
    // far from it keeps the decimals its format writes.
    refactorLines(m_lines, settings);
    // The job starts with a move home, which goes with tool 1.
    m_lines.insert(m_lines.begin(), homeMove());
    const QByteArray out = sortByTool(m_lines, Numbers::Pattern(settings.unitsFormat), dropped);
    m_lines = {};
    return out;
}

Result<QByteArray> RefactorPoints(QByteArrayView list, const ImportSettings &settings)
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

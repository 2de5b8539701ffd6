#include "gcode/importpasses.h"

#include "core/modtrig.h"
#include "core/numbers.h"
#include "gcode/jobfile.h"
#include "gcode/pathsegments.h"

#include <QList>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace ImportPasses {

namespace {

QByteArray num(double v, const QString &units)
{
    return Numbers::format(float(v), units).toLatin1();
}

// One line of an import's own output.
struct ImportLine
{
    enum class Kind { Other, Move, Arc, Tool };
    Kind kind = Kind::Other;
    double x = 0, y = 0, i = 0, j = 0;
    bool penDown = false;
    bool clockwise = false;
    int tool = 0;
};

double lead(QByteArrayView text)
{
    return Numbers::leadingNumberLatin1(text);
}

Result<ImportLine> parseImportLine(QByteArrayView line)
{
    ImportLine l;
    const auto missing = [&](char letter) {
        return Result<ImportLine>::failure(QStringLiteral("The line \"%1\" has no %2.")
                                               .arg(QString::fromLatin1(line.data(), line.size()))
                                               .arg(QLatin1Char(letter)),
            ErrorKind::Format);
    };
    if (line.startsWith("G00X") || line.startsWith("G01X")) {
        const QByteArrayView rest = line.sliced(4);
        const qsizetype y = rest.indexOf('Y');
        if (y < 0)
            return missing('Y');
        l.kind = ImportLine::Kind::Move;
        l.penDown = line[2] == '1';
        l.x = lead(rest.first(y));
        l.y = lead(rest.sliced(y + 1));
    } else if (line.startsWith("G02X") || line.startsWith("G03X")) {
        const QByteArrayView rest = line.sliced(4);
        const qsizetype y = rest.indexOf('Y');
        if (y < 0)
            return missing('Y');
        const qsizetype i = rest.indexOf('I', y + 1);
        if (i < 0)
            return missing('I');
        const qsizetype j = rest.indexOf('J', i + 1);
        if (j < 0)
            return missing('J');
        l.kind = ImportLine::Kind::Arc;
        l.penDown = true;
        l.clockwise = line[2] == '2';
        l.x = lead(rest.first(y));
        l.y = lead(rest.sliced(y + 1, i - y - 1));
        l.i = lead(rest.sliced(i + 1, j - i - 1));
        l.j = lead(rest.sliced(j + 1));
    } else if (line.startsWith("M06T")) {
        const Result<qint32> tool = Numbers::toInt32(lead(line.sliced(4)));
        if (!tool)
            return Result<ImportLine>::failure(tool.error(), ErrorKind::Format);
        l.kind = ImportLine::Kind::Tool;
        l.tool = *tool;
    }
    return l;
}

Result<QList<ImportLine>> parseAll(QByteArrayView job, QList<QByteArray> *texts = nullptr)
{
    QList<ImportLine> lines;
    lines.reserve(job.count('\n') + 1);
    if (texts)
        texts->reserve(job.count('\n') + 1);
    QString failure;
    JobFile::forEachCrLine(job, [&](QByteArrayView line) {
        const Result<ImportLine> l = parseImportLine(line);
        if (!l) {
            failure = l.error();
            return false;
        }
        lines << *l;
        if (texts)
            *texts << line.toByteArray();
        return true;
    });
    if (!failure.isEmpty())
        return Result<QList<ImportLine>>::failure(failure, ErrorKind::Format);
    return lines;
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
    // The points the drawing traces for an arc: its ends and every whole degree between.
    void addArc(double sx, double sy, double ex, double ey, double cx, double cy, bool clockwise)
    {
        add(sx, sy);
        float a1 = 0, a2 = 0, r = 0, ignored = 0;
        modTrig::PointAngleDistance(float(cx), float(cy), float(sx), float(sy), a1, ignored);
        modTrig::PointAngleDistance(float(cx), float(cy), float(ex), float(ey), a2, r);
        double sweep = 360;
        if (!(sx == ex && sy == ey)) {
            sweep = clockwise ? a1 - a2 : a2 - a1;
            if (sweep <= 0)
                sweep += 360;
        }
        for (int d = 1; d < sweep && d < 360; ++d) {
            float px = 0, py = 0;
            modTrig::PolarPoint(float(cx), float(cy), clockwise ? a1 - d : a1 + d, r, px, py);
            add(px, py);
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

QByteArray toolChange(int tool)
{
    return "M06T" + QByteArray::number(tool) + "\r\n";
}

QByteArray move(bool penDown, double x, double y, const QString &units)
{
    return (penDown ? "G01X" : "G00X") + num(x, units) + 'Y' + num(y, units) + "\r\n";
}

QByteArray arc(bool clockwise, double x, double y, double i, double j, const QString &units)
{
    return (clockwise ? "G02X" : "G03X") + num(x, units) + 'Y' + num(y, units) + 'I' + num(i, units) + 'J'
        + num(j, units) + "\r\n";
}

Result<QByteArray> RefactorGcode(QByteArrayView job, const ImportSettings &settings)
{
    Result<QList<ImportLine>> parsed = parseAll(job);
    if (!parsed)
        return Result<QByteArray>::failure(QStringLiteral("RefactorGcode-") + parsed.error(), parsed.kind());
    QList<ImportLine> &lines = parsed.value();
    for (ImportLine &l : lines)
        mirror(l, settings);
    // A pen-up move counts as drawing only where a stroke starts; the others (a pen change's
    // move home, the closing move) neither widen the extents nor move, when they go home.
    std::vector<bool> strokeStart(size_t(lines.size()), false);
    bool nextDraws = false;
    for (qsizetype k = lines.size() - 1; k >= 0; --k) {
        const ImportLine &l = lines[k];
        if (l.kind == ImportLine::Kind::Arc || (l.kind == ImportLine::Kind::Move && l.penDown))
            nextDraws = true;
        else if (l.kind == ImportLine::Kind::Move) {
            strokeStart[size_t(k)] = nextDraws;
            nextDraws = false;
        }
    }
    Extents e;
    double sx = 0, sy = 0;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const ImportLine &l = lines[k];
        if (l.kind == ImportLine::Kind::Arc) {
            e.addArc(sx, sy, l.x, l.y, l.i, l.j, l.clockwise);
        } else if (l.kind == ImportLine::Kind::Move) {
            if (l.penDown || strokeStart[size_t(k)])
                e.add(l.x, l.y);
        } else {
            continue;
        }
        sx = l.x;
        sy = l.y;
    }
    const double mx = e.dx(), my = e.dy();
    const QString &u = settings.unitsFormat;
    QByteArray out = move(false, 0, 0, u);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const ImportLine &l = lines[k];
        switch (l.kind) {
        case ImportLine::Kind::Arc:
            out += arc(l.clockwise, l.x - mx, l.y - my, l.i - mx, l.j - my, u);
            break;
        case ImportLine::Kind::Move:
            if (!l.penDown && !strokeStart[size_t(k)] && l.x == 0 && l.y == 0)
                out += move(false, 0, 0, u);
            else
                out += move(l.penDown, l.x - mx, l.y - my, u);
            break;
        case ImportLine::Kind::Tool:
            out += toolChange(l.tool);
            break;
        case ImportLine::Kind::Other:
            break;
        }
    }
    return out;
}

Result<QByteArray> SortTools(QByteArrayView job, const QString &units, QStringList *dropped)
{
    QList<QByteArray> texts;
    Result<QList<ImportLine>> parsed = parseAll(job, &texts);
    if (!parsed)
        return Result<QByteArray>::failure(QStringLiteral("SortTools-") + parsed.error(), parsed.kind());
    std::vector<int> toolOf(size_t(texts.size()), 0);
    int running = 1;
    std::map<int, int> outside;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        if (parsed->at(k).kind == ImportLine::Kind::Tool) {
            running = parsed->at(k).tool;
            toolOf[size_t(k)] = -1;
            continue;
        }
        toolOf[size_t(k)] = running;
        if (running < 1 || running > 16)
            ++outside[running];
    }
    QByteArray out;
    for (int n = 1; n <= 16; ++n) {
        bool first = true;
        for (qsizetype k = 0; k < texts.size(); ++k) {
            if (toolOf[size_t(k)] != n)
                continue;
            if (first)
                out += toolChange(n);
            first = false;
            out += texts[k] + "\r\n";
        }
    }
    out += move(false, 0, 0, units);
    if (dropped)
        for (const auto &[tool, count] : outside)
            *dropped << QStringLiteral("tool %1 (%2 lines)").arg(tool).arg(count);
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

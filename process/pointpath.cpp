/*
 * Works on point lists kept as "X,Y" texts: it parses, picks, generates, shifts and draws them.
 * drawArea() chooses the units to show, View converts between those units and pixels, and draw()
 * paints through the View. ManualPath keeps its own copy of the points and numbers them as they
 * are clicked; begin() has to run before click(), and apply() turns the numbered points back into
 * a list. The list functions stop at the first empty entry, as countPoints() defines it.
 */
#include "process/pointpath.h"

#include <iterator>

#include "core/canvas.h"
#include "core/fieldtable.h"
#include "core/modtrig.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/typednumber.h"

#include <cmath>

namespace PointPaths {

namespace {

// Starting distance of both searches. The comparison is strict, so a point 9999 units away or
// farther is not picked.
constexpr float NoneNearer = 9999;
// This and CrossHalf are in drawing units, not pixels, so the marks grow and shrink with the view.
constexpr double DotLength = 0.01;
constexpr double CrossHalf = 0.075;

float distance(QPointF a, QPointF b)
{
    float angle = 0, d = 0;
    modTrig::PointAngleDistance(float(a.x()), float(a.y()), float(b.x()), float(b.y()), angle, d);
    return d;
}

bool isNumber(const QString &text)
{
    return Numbers::isNumeric(text);
}

} // namespace

std::optional<QPointF> parsePoint(const QString &entry)
{
    // Without a comma the entry is no point. Callers skip it but still count its index, so indices
    // keep matching the list.
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    return QPointF(Numbers::leadingNumber(entry.left(comma)), Numbers::leadingNumber(entry.mid(comma + 1)));
}

int countPoints(const QStringList &points)
{
    int n = 0;
    // An empty entry ends the list even when more follow: "1,1", "", "2,2" counts as 1.
    while (n < points.size() && n < MaxPoints && !points.at(n).isEmpty())
        ++n;
    return n;
}

std::optional<Area> drawArea(const QStringList &points, double pictureWidth, double pictureHeight)
{
    const int n = countPoints(points);
    if (n == 0)
        return std::nullopt;
    // Starting from 0 means negative coordinates do not enlarge the area.
    double maxX = 0, maxY = 0;
    for (int i = 0; i < n; ++i) {
        if (const auto p = parsePoint(points.at(i))) {
            maxX = std::max(maxX, p->x());
            maxY = std::max(maxY, p->y());
        }
    }
    Area a;
    if (maxX <= 0 && maxY <= 0) {
        a.width = a.height = 0.5;
    } else if (maxX <= 0) {
        a.width = a.height = maxY + 0.5;
    } else if (maxY <= 0) {
        a.width = a.height = maxX + 0.5;
    } else if (pictureWidth / maxX < pictureHeight / maxY) {
        a.width = maxX + 0.5;
        a.height = (pictureHeight / pictureWidth) * maxX + 0.5;
    } else {
        a.height = maxY + 0.5;
        a.width = (pictureWidth / pictureHeight) * maxY + 0.5;
    }
    return a;
}

QPointF View::toPixels(QPointF p) const
{
    // Divides by the area's size, which must not be zero. With left 0 and width 10 on 200 pixels,
    // x = 5 lands on pixel 100; toUnits() is the exact reverse.
    return { (p.x() - area.left) * pixelsWide / area.width, (p.y() - area.top) * pixelsHigh / area.height };
}

QPointF View::toUnits(QPointF pixel) const
{
    return { area.left + pixel.x() * area.width / pixelsWide, area.top + pixel.y() * area.height / pixelsHigh };
}

int pickNearest(const QStringList &points, QPointF at)
{
    const int n = countPoints(points);
    int best = -1;
    float bestDistance = NoneNearer;
    for (int i = 0; i < n; ++i) {
        const auto p = parsePoint(points.at(i));
        if (!p)
            continue;
        const float d = distance(at, *p);
        // Of two points equally far away, the earlier in the list wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void ManualPath::begin(const QStringList &points)
{
    m_points = QVector<PathPoint>(MaxPoints);
    m_count = 0;
    const int n = std::min<int>(points.size(), MaxPoints);
    for (int i = 0; i < n; ++i) {
        // Unlike countPoints(), an empty entry is passed over here and later points are still
        // taken. Each point keeps its list index as its slot, and Order -1 marks it as free for
        // click().
        if (points.at(i).isEmpty())
            continue;
        if (const auto p = parsePoint(points.at(i)))
            m_points[i] = { float(p->x()), float(p->y()), -1 };
    }
}

bool ManualPath::click(QPointF at)
{
    int best = -1;
    float bestDistance = NoneNearer;
    for (int i = 0; i < m_points.size(); ++i) {
        const PathPoint &p = m_points.at(i);
        // A point already in the path is passed over, so a second click on the same spot takes the
        // next nearest free one.
        if (p.Order != -1)
            continue;
        const float d = distance(at, QPointF(p.X, p.Y));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (best < 0)
        return false;
    // The count is both the next order number and the path's length: the first click gives 0 and
    // leaves 1. Orders therefore run from 0 to m_count - 1, which undo() and ordered() rely on.
    m_points[best].Order = qint16(m_count++);
    return true;
}

bool ManualPath::undo()
{
    if (m_count <= 0)
        return false;
    // Lowered first, so that m_count equals the last order given: after three clicks it becomes 2,
    // and the point with Order 2 is freed.
    --m_count;
    for (PathPoint &p : m_points) {
        if (p.Order == m_count) {
            p.Order = -1;
            break;
        }
    }
    return true;
}

QVector<QPointF> ManualPath::ordered() const
{
    // The order number serves directly as the index, so no sorting is needed.
    QVector<QPointF> out(m_count);
    QVector<bool> seen(m_count, false);
    for (const PathPoint &p : m_points) {
        if (p.Order >= 0 && p.Order < m_count && !seen.at(p.Order)) {
            seen[p.Order] = true;
            out[p.Order] = QPointF(p.X, p.Y);
        }
    }
    return out;
}

// Points that were not clicked are left out of the result.
QStringList ManualPath::apply(const QString &unitsPattern) const
{
    QStringList out;
    for (const QPointF &p : ordered())
        out << Numbers::format(float(p.x()), unitsPattern) + QLatin1Char(',')
                + Numbers::format(float(p.y()), unitsPattern);
    return out;
}

QStringList generateGrid(double offsetX, double offsetY, int rows, int cols, double rowDist, double colDist)
{
    QStringList out;
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < cols; ++k) {
            if (out.size() >= MaxPoints)
                return out;
            // Odd rows run backwards, so the path snakes instead of returning to the first column.
            // With 3 columns, row 0 visits 0, 1, 2 and row 1 visits 2, 1, 0.
            const int c = r % 2 == 0 ? k : cols - 1 - k;
            out << Numbers::general(offsetX + colDist * c) + QLatin1Char(',') + Numbers::general(offsetY + rowDist * r);
        }
    }
    return out;
}

GridResult generateGrid(const GridBoxes &b)
{
    GridResult out;
    // The order fixes the index reported in out.box, so RowsBox and ColumnsBox below must follow
    // it.
    const struct
    {
        const QString &text;
        const char *label;
    } boxes[] = { { b.offsetX, "Offset X" }, { b.offsetY, "Offset Y" }, { b.rows, "Rows" }, { b.cols, "Columns" },
        { b.rowDist, "Row Distance" }, { b.colDist, "Column Distance" } };
    for (int i = 0; i < int(std::size(boxes)); ++i) {
        if (!isNumber(boxes[i].text)) {
            out.error = QStringLiteral("%1 must be a number").arg(QLatin1String(boxes[i].label));
            out.box = i;
            return out;
        }
    }
    constexpr int RowsBox = 2;
    constexpr int ColumnsBox = 3;
    const auto rows = Numbers::toInt32(b.rows);
    const auto cols = Numbers::toInt32(b.cols);
    if (!rows || !cols) {
        out.error = QStringLiteral("Rows and Columns are too large");
        out.box = rows ? ColumnsBox : RowsBox;
        return out;
    }
    // The product is formed in 64 bits, as 100000 * 100000 overflows 32. Both signs are tested
    // because two negative counts would also give a positive product; zero or negative counts pass
    // and yield an empty list.
    if (*rows > 0 && *cols > 0 && qint64(*rows) * *cols > MaxPoints) {
        out.error = QStringLiteral("At most %1 positions can be generated").arg(MaxPoints);
        out.box = RowsBox;
        return out;
    }
    out.points = generateGrid(Numbers::leadingNumber(b.offsetX), Numbers::leadingNumber(b.offsetY), *rows, *cols,
        Numbers::leadingNumber(b.rowDist), Numbers::leadingNumber(b.colDist));
    return out;
}

Result<QStringList> offsetPoints(
    const QStringList &points, const QString &dx, const QString &dy, const QString &unitsPattern)
{
    const Result<float> ox = TypedNumber::value(QStringLiteral("X Offset"), dx);
    if (!ox)
        return Result<QStringList>::failure(ox.error(), ox.kind());
    const Result<float> oy = TypedNumber::value(QStringLiteral("Y Offset"), dy);
    if (!oy)
        return Result<QStringList>::failure(oy.error(), oy.kind());
    // Entries from the first empty one on are dropped from the result.
    QStringList out = points.mid(0, countPoints(points));
    for (QString &entry : out) {
        const qsizetype comma = entry.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue; // no position to move
        const float x = Numbers::leadingFloat(entry.left(comma)) + *ox;
        const float y = Numbers::leadingFloat(entry.mid(comma + 1)) + *oy;
        entry = Numbers::format(x, unitsPattern) + QLatin1Char(',') + Numbers::format(y, unitsPattern);
    }
    return out;
}

Colors Colors::fromSettings()
{
    auto stored = [](int i) {
        const QString text = modMain::ReadSetting(QLatin1String(SettingKeys::Settings),
            QLatin1String(SettingKeys::ColourKeys[i]), QLatin1String(SettingKeys::ColourDefaults[i]));
        // The mask removes the alpha byte that rgb() carries, leaving red, green and blue.
        return quint32(FieldTable::colour(text).rgb() & 0xffffff);
    };
    Colors c;
    c.points = stored(0);
    c.path = stored(2);
    c.background = stored(4);
    c.pick = stored(5);
    return c;
}

DrawResult draw(Canvas &canvas, const QStringList &points, const View &view, const DrawOptions &o)
{
    DrawResult out;
    const int n = countPoints(points);
    // Returns before the background is filled, so an empty list leaves the canvas untouched and
    // the labels empty.
    if (n == 0)
        return out;
    out.countLabel = QStringLiteral("Points: %1").arg(n);
    canvas.fillRect(QRectF(0, 0, view.pixelsWide, view.pixelsHigh), o.colors.background);

    auto dot = [&](QPointF p) {
        canvas.setPen(o.colors.points, o.lineWidth);
        canvas.line(view.toPixels(p), view.toPixels(p + QPointF(DotLength, DotLength)));
    };
    auto pathLine = [&](QPointF from, QPointF to) {
        canvas.setPen(o.colors.path, 1);
        canvas.line(view.toPixels(from), view.toPixels(to));
    };

    if (const auto first = parsePoint(points.at(0)))
        out.firstPosition = Numbers::general(first->x()) + QLatin1Char(',') + Numbers::general(first->y());

    // While a manual path is being made, showPath and the selection have no effect. The dots come
    // first and those on the path are drawn again, so that its lines do not cover them.
    if (o.path) {
        for (int i = 0; i < n; ++i)
            if (const auto p = parsePoint(points.at(i)))
                dot(*p);
        // The path starts at the origin, so its first line runs from 0,0 to the first clicked
        // point.
        QPointF previous(0, 0);
        const QVector<QPointF> path = o.path->ordered();
        for (const QPointF &p : path) {
            pathLine(previous, p);
            dot(p);
            previous = p;
        }
        // The first clicked point replaces the list's first entry as the position shown.
        if (!path.isEmpty())
            out.firstPosition = Numbers::general(float(path.first().x())) + QLatin1Char(',')
                + Numbers::general(float(path.first().y()));
        return out;
    }

    QPointF previous(0, 0);
    for (int i = 0; i < n; ++i) {
        const auto p = parsePoint(points.at(i));
        if (!p)
            continue;
        if (o.showPath)
            pathLine(previous, *p);
        previous = *p;
        // The selected index counts list entries, as pickNearest() returns it, including those
        // that cannot be parsed.
        if (o.pickCross && i == o.selected) {
            canvas.setPen(o.colors.pick, o.lineWidth);
            canvas.line(view.toPixels(*p - QPointF(CrossHalf, 0)), view.toPixels(*p + QPointF(CrossHalf, 0)));
            canvas.line(view.toPixels(*p - QPointF(0, CrossHalf)), view.toPixels(*p + QPointF(0, CrossHalf)));
            out.pickedLabel = Numbers::general(p->x()) + QStringLiteral(" , ") + Numbers::general(p->y());
        } else {
            dot(*p);
        }
    }
    return out;
}

} // namespace PointPaths

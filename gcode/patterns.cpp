/*
 * Writes pattern jobs as G-code text and works out the figures for their settings. generate()
 * picks a writer by kind; a writer first bounds its item count, then appends moves to a copy of
 * Opening and ends with Closing, so a refused pattern yields a failure and no partial job.
 * Positions come from an index or an angle, and nothing is kept between calls. check() stands
 * apart: generate() does not call it, so the caller has to run it first.
 */
#include "gcode/patterns.h"

#include "core/modtrig.h"
#include "core/numbers.h"

#include <cmath>
#include <utility>

namespace Patterns {

namespace {

const QByteArray Opening = "G90\r\nG00X0Y0\r\n";
const QByteArray Closing = "G00X0Y0\r\n";

QByteArray num(double v, const QString &units)
{
    return Numbers::format(float(v), units).toLatin1();
}

QByteArray move(bool down, float x, float y, const QString &units)
{
    return (down ? "G01X" : "G00X") + num(x, units) + 'Y' + num(y, units) + "\r\n";
}

// C - 1 rounded halves to even: the last index of strokes, rows or columns; -1 for none.
Result<qint64> lastIndex(float count, const char *what)
{
    // In the default rounding mode, count 3.5 gives 2.5, which rounds to 2 and makes three
    // strokes, while 4.5 gives 3.5, which rounds to 4 and makes five. A count of 0 gives -1, so
    // the callers' loops, which run up to and including the index, write nothing.
    const double n = std::nearbyint(double(count) - 1);
    if (!std::isfinite(n) || n + 1 > double(MaxItems))
        return Result<qint64>::failure(
            QStringLiteral("Too many %1: at most %2 can be written.").arg(QLatin1String(what)).arg(MaxItems),
            ErrorKind::Refused);
    return qint64(n);
}

float product(qint64 i, float f)
{
    // Taking a position from its index, in double and rounded once to float, keeps rounding errors
    // from adding up along the pattern.
    return float(double(i) * double(f));
}

} // namespace

// Length 5, spacing 1 and count 3 with end caps feed to (5, 0), (5, 1), (0, 1), (0, 2) and (5, 2);
// without end caps the moves to (5, 1) and (0, 2) are rapid.
Result<QByteArray> fill(float length, float spacing, float count, bool endCaps, const QString &units)
{
    const Result<qint64> n = lastIndex(count, "strokes");
    if (!n)
        return Result<QByteArray>::failure(n.error(), n.kind());
    QByteArray out = Opening;
    float endX = 0;
    for (qint64 i = 0; i <= *n; ++i) {
        const float y = product(i, spacing);
        // The joining move keeps the X where the previous stroke ended, so it must come before
        // endX is changed. The first stroke needs none, as Opening has already gone to (0, 0).
        if (i > 0)
            out += move(endCaps, endX, y, units);
        endX = i % 2 == 0 ? length : 0;
        out += move(true, endX, y, units);
    }
    return out + Closing;
}

Result<QByteArray> serpentine(float length, float spacing, float count, const QString &units)
{
    const Result<qint64> n = lastIndex(count, "strokes");
    if (!n)
        return Result<QByteArray>::failure(n.error(), n.kind());
    QByteArray out = Opening;
    const float half = spacing / 2;
    float endX = 0;
    for (qint64 i = 0; i <= *n; ++i) {
        const float y = product(i, spacing);
        if (i > 0) {
            const double j = double(y) - double(half);
            out += (i % 2 == 1 ? "G02X" : "G03X") + num(endX, units) + 'Y' + num(y, units) + 'I' + num(endX, units)
                + 'J' + Numbers::format(j, units).toLatin1() + "\r\n";
        }
        // A stroke followed by a turn stops half a spacing short to leave room for it. The test
        // uses the count as typed: for length 5 and spacing 1, count 3 ends its strokes at 4.5,
        // 0.5 and 5, while 3.5 also gives three strokes but insets the last.
        const bool inset = double(i) < double(count) - 1;
        if (i % 2 == 0)
            endX = inset ? length - half : length;
        else
            endX = inset ? half : 0;
        out += move(true, endX, y, units);
    }
    return out + Closing;
}

Result<QByteArray> dots(float rows, float cols, float rowDistance, float colDistance, const QString &units)
{
    const Result<qint64> nr = lastIndex(rows, "rows");
    const Result<qint64> nc = lastIndex(cols, "columns");
    if (!nr || !nc)
        return Result<QByteArray>::failure(!nr ? nr.error() : nc.error(), ErrorKind::Refused);
    // Rows and columns can each be within the limit while their product is not, as with 1000 by
    // 1000.
    if (double(*nr + 1) * double(*nc + 1) > double(MaxItems))
        return Result<QByteArray>::failure(
            QStringLiteral("Too many dots: at most %1 can be written.").arg(MaxItems), ErrorKind::Refused);
    QByteArray out = Opening;
    for (qint64 i = 0; i <= *nr; ++i) {
        const float y = product(i, rowDistance);
        for (qint64 k = 0; k <= *nc; ++k) {
            // Odd rows run backwards so that the next row starts at the near end: two rows of
            // three visit columns 0, 1, 2 and then 2, 1, 0.
            const qint64 j = i % 2 == 0 ? k : *nc - k;
            const float x = product(j, colDistance);
            out += move(false, x, y, units);
            // The feed goes to the point the rapid has just reached, so a dot is marked without
            // travel.
            out += move(true, x, y, units);
        }
    }
    return out + Closing;
}

Result<QByteArray> radial(
    float cx, float cy, float radius, float skip, float startAngle, float endAngle, float step, const QString &units)
{
    if (startAngle > endAngle)
        std::swap(startAngle, endAngle);
    // A step of 0 makes this infinite or NaN, which the test below refuses. The 1 counts the spoke
    // at the start angle: 0 to 360 by 10 gives 37, of which the loop leaves out the last.
    const double spokes = (double(endAngle) - double(startAngle)) / double(step) + 1;
    if (!(step > 0) || !std::isfinite(spokes) || spokes > double(MaxItems))
        return Result<QByteArray>::failure(
            QStringLiteral("Too many spokes: at most %1 can be written.").arg(MaxItems), ErrorKind::Refused);
    QByteArray out = Opening;
    const bool wholeTurn = float(startAngle + 360.0f) == endAngle;
    qint64 written = 0;
    for (float a = startAngle; a <= endAngle; a += step) {
        // The end of a whole turn points the same way as its start, so that spoke would be drawn
        // twice.
        if (wholeTurn && a == endAngle)
            break;
        // The float sum can stall on a step too small for the angle; never loop for ever.
        if (++written > MaxItems)
            return Result<QByteArray>::failure(
                QStringLiteral("Too many spokes: at most %1 can be written.").arg(MaxItems), ErrorKind::Refused);
        // A skip of 0 or less starts the spoke at the centre itself.
        float x = cx, y = cy;
        if (skip > 0)
            modTrig::PolarPoint(cx, cy, a, skip, x, y);
        out += move(false, x, y, units);
        modTrig::PolarPoint(cx, cy, a, radius, x, y);
        out += move(true, x, y, units);
    }
    return out + Closing;
}

QString heightText(float count, float spacing, const QString &units)
{
    return Numbers::format(float(double(count) * double(spacing)), units);
}

QString spacingText(float height, float count, const QString &units)
{
    if (count == 0)
        return QStringLiteral("0");
    return Numbers::format(height / count, units);
}

QString countText(float height, float spacing)
{
    if (spacing == 0)
        return QStringLiteral("0");
    // The 1 is for the line at height 0, and a part line counts as a whole one. Height 5 at
    // spacing 1 gives 6; height 5.5 gives 6.5, shown as 7.
    const double count = double(height) / double(spacing) + 1;
    if (count == std::trunc(count) || !std::isfinite(count))
        return Numbers::general(count);
    return Numbers::general(std::trunc(count) + 1);
}

QString radialCountText(float step)
{
    if (step == 0 || !std::isfinite(step))
        return QStringLiteral("0");
    // Counts the spokes of a full turn, whatever the start and end angles are; step 10 gives 36.
    return Numbers::general(360.0 / double(step));
}

Status check(const Values &v)
{
    // The whole table is tested for any kind, so a zero radius stops a job of dots too. Centre,
    // skip and angles are left out because zero and negative values have a meaning there.
    const std::pair<float, const char *> boxes[] = {
        { v.rows, "rows" },
        { v.cols, "columns" },
        { v.rowDistance, "row distance" },
        { v.colDistance, "column distance" },
        { v.length, "length" },
        { v.height, "height" },
        { v.spacing, "line spacing" },
        { v.count, "line count" },
        { v.radius, "Radius" },
        { v.step, "Degrees" },
    };
    // The comparison is negated so that NaN is refused as well.
    for (const auto &[value, name] : boxes)
        if (!(value > 0))
            return Status::failure(
                QStringLiteral("Please enter a value > 0  for ") + QLatin1String(name), ErrorKind::Refused);
    return {};
}

Result<QByteArray> generate(Kind kind, const Values &v, const QString &units)
{
    switch (kind) {
    case Kind::Fill:
        return fill(v.length, v.spacing, v.count, true, units);
    case Kind::Lines:
        return fill(v.length, v.spacing, v.count, false, units);
    case Kind::Serpentine:
        return serpentine(v.length, v.spacing, v.count, units);
    case Kind::Dots:
        return dots(v.rows, v.cols, v.rowDistance, v.colDistance, units);
    case Kind::Radial:
        return radial(v.cx, v.cy, v.radius, v.skip, v.startAngle, v.endAngle, v.step, units);
    }
    return Result<QByteArray>::failure(QStringLiteral("Unknown pattern"));
}

QString writerName(Kind kind)
{
    switch (kind) {
    case Kind::Fill:
    case Kind::Lines:
        return QStringLiteral("GenerateFill");
    case Kind::Serpentine:
        return QStringLiteral("GenerateSerp");
    case Kind::Dots:
        return QStringLiteral("GenerateDots");
    case Kind::Radial:
        return QStringLiteral("GenerateRadial");
    }
    return {};
}

} // namespace Patterns

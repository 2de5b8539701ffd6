#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

// Machine-made G-code jobs: parallel strokes joined at their ends ("Fill"), joined by
// half-circle turns ("Serpentine"), joined by pen-up moves ("Lines"), a grid of dots, and
// spokes about a centre. Each job opens with "G90" and "G00X0Y0" and closes with "G00X0Y0";
// every other number is written in the units pattern.
namespace Patterns {

// The most strokes, dots or spokes one job may hold; a tiny step must not write for ever.
inline constexpr qint64 MaxItems = 100000;

// Lengths as typed: L the stroke length, S the spacing, C the line count (not rounded).
Result<QByteArray> fill(float length, float spacing, float count, bool endCaps, const QString &units);
Result<QByteArray> serpentine(float length, float spacing, float count, const QString &units);
Result<QByteArray> dots(float rows, float cols, float rowDistance, float colDistance, const QString &units);
Result<QByteArray> radial(
    float cx, float cy, float radius, float skip, float startAngle, float endAngle, float step, const QString &units);

// The computed box of the fill settings, as shown.
QString heightText(float count, float spacing, const QString &units);
QString spacingText(float height, float count, const QString &units);
QString countText(float height, float spacing);
QString radialCountText(float step);

// What Generate checks before it asks for a file: the first value not above 0 gives its
// message ("Please enter a value > 0  for rows", …), in the fixed order rows, columns, row
// distance, column distance, length, height, line spacing, line count, radius, degrees.
struct Values
{
    float rows = 1, cols = 1, rowDistance = 1, colDistance = 1;
    float length = 5, height = 5, spacing = 1, count = 6;
    float cx = 2, cy = 2, radius = 2, skip = 1, startAngle = 0, endAngle = 360, step = 10;
};
Status check(const Values &v);

enum class Kind { Fill, Serpentine, Lines, Dots, Radial };
// The job of a kind from the values (after check()).
Result<QByteArray> generate(Kind kind, const Values &v, const QString &units);
// The name a failure is reported under: "GenerateFill" (also for Lines), "GenerateSerp", …
QString writerName(Kind kind);

} // namespace Patterns

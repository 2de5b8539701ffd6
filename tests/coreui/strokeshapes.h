#pragma once

// The polylines the tests of the strokes draw: a table of shapes, and random ones.
#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>

#include <cmath>
#include <ostream>
#include <vector>

struct StrokeShape
{
    const char *name;
    std::vector<QPointF> points;
};

inline std::ostream &operator<<(std::ostream &os, const StrokeShape &s)
{
    return os << s.name;
}

// Open polylines: turns either way and of every size, the miter cut off at its limit, a
// reversal, points repeated, segments in line, steps on a quarter-pixel grid.
inline std::vector<StrokeShape> openStrokeShapes()
{
    return {
        { "one_segment", { { 0, 0 }, { 10, 0 } } },
        { "slanting", { { 0, 0 }, { 10, 3.3 } } },
        { "turn_left", { { 0, 0 }, { 10, 0 }, { 10, -10 } } },
        { "turn_right", { { 0, 0 }, { 10, 0 }, { 10, 10 } } },
        { "in_line", { { 0, 0 }, { 10, 0 }, { 20, 0 } } },
        { "shallow", { { 0, 0 }, { 10, 0 }, { 20, 1 } } },
        { "sharp_cut_off", { { 0, 0 }, { 10, 0 }, { 0, 1 } } },
        { "just_inside_the_limit", { { 0, 0 }, { 10, 0 }, { 10 - 10 * std::cos(0.52), 10 * std::sin(0.52) } } },
        { "just_past_the_limit", { { 0, 0 }, { 10, 0 }, { 10 - 10 * std::cos(0.50), 10 * std::sin(0.50) } } },
        { "back_over_itself", { { 0, 0 }, { 10, 0 }, { 3, 0 } } },
        { "repeated_point", { { 0, 0 }, { 10, 0 }, { 10, 0 }, { 20, 5 } } },
        { "short_steps", { { 5, 5 }, { 5.3, 5.1 }, { 5.2, 5.6 }, { 4.9, 5.5 }, { 5.6, 5.2 } } },
        { "quarter_grid", { { 2.25, 2.5 }, { 3.5, 2.5 }, { 3.5, 3.75 }, { 2.25, 3.75 }, { 2.25, 5 } } },
        { "zigzag", { { 0, 0 }, { 4, 1 }, { 0, 2 }, { 4, 3 }, { 0, 4 }, { 4, 5 } } },
        { "at_the_origin", { { 0, 0 }, { 0, 7 }, { 7, 7 }, { 7, 0.5 } } },
    };
}

// Random polylines as drawings make them, for the tests of the strokes: steps from a tenth of a
// pixel to largestStep pixels, along an axis, turned right back, repeated, on a quarter-pixel
// grid, one-degree chords of an arc (in single precision, about the middle of area), and, when
// asked, loops closed where they began.
inline std::vector<QPointF> randomPolyline(
    QRandomGenerator &g, const QRectF &area, double largestStep, double largestRadius, bool closedLoops = false)
{
    const int count = 2 + int(g.bounded(12));
    const int shape = int(g.bounded(closedLoops ? 5 : 4));
    const double scale = std::pow(10.0, g.generateDouble() * std::log10(largestStep * 10)) / 10;
    std::vector<QPointF> points;
    double x = area.left() + g.bounded(area.width());
    double y = area.top() + g.bounded(area.height());
    double angle = g.bounded(360.0);
    const double radius = 1 + g.bounded(largestRadius - 1);
    for (int i = 0; i < count; ++i) {
        points.emplace_back(x, y);
        if (shape == 3) {
            angle += 1;
            x = float(area.center().x() + radius * std::cos(angle * M_PI / 180));
            y = float(area.center().y() + radius * std::sin(angle * M_PI / 180));
            continue;
        }
        x += (g.generateDouble() * 2 - 1) * scale;
        y += (g.generateDouble() * 2 - 1) * scale;
        switch (g.bounded(12)) {
        case 0:
            y = points.back().y();
            break;
        case 1:
            x = points.back().x();
            break;
        case 2:
            if (points.size() > 1) {
                x = 2 * points.back().x() - points[points.size() - 2].x();
                y = 2 * points.back().y() - points[points.size() - 2].y();
            }
            break;
        case 3:
            x = points.back().x();
            y = points.back().y();
            break;
        }
        if (shape == 1) {
            x = std::round(x * 4) / 4;
            y = std::round(y * 4) / 4;
        }
    }
    if (shape == 4 && points.size() > 2)
        points.push_back(points.front());
    return points;
}

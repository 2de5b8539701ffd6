#include "process/fixtureillustration.h"

#include "core/canvas.h"
#include "process/fixturefile.h"

#include <QtMath>

#include <algorithm>

namespace FixtureIllustration {

namespace {

constexpr quint32 Background = 0xE0E0E0;
constexpr quint32 Metal = 0x808080;
constexpr quint32 Outline = 0x202020;
constexpr quint32 Part = 0x2060C0;
constexpr quint32 Turn = 0xC03020;

// The drawing is laid out on a 100 by 100 grid and scaled to the surface, kept square.
struct Grid
{
    double scale;
    QPointF origin;
    QPointF at(double x, double y) const { return origin + QPointF(x * scale, y * scale); }
    QRectF rect(double x, double y, double w, double h) const { return QRectF(at(x, y), QSizeF(w * scale, h * scale)); }
};

void box(Canvas &c, const Grid &g, double x, double y, double w, double h, quint32 fill)
{
    c.fillRect(g.rect(x, y, w, h), fill);
    c.setPen(Outline, 1);
    const QPointF corners[] = { g.at(x, y), g.at(x + w, y), g.at(x + w, y + h), g.at(x, y + h), g.at(x, y) };
    c.polyline(corners, 5);
}

// A curved arrow around centre: the way the axis turns.
void turning(Canvas &c, const Grid &g, QPointF centre, double radius)
{
    c.setPen(Turn, 2);
    const double r = radius * g.scale;
    const QPointF m = g.at(centre.x(), centre.y());
    c.arc(m, r, 30, 240);
    // The head at the arc's end (270 degrees, counter-clockwise with y down: straight down).
    const QPointF tip(m.x() + r * qCos(qDegreesToRadians(270.0)), m.y() - r * qSin(qDegreesToRadians(270.0)));
    const double head = 4 * g.scale;
    c.line(tip, tip + QPointF(head, -head));
    c.line(tip, tip + QPointF(head, head));
}

// A cylinder lying along X from x0 to x1 seen from the side, its axis at height y, radius r,
// with the axis drawn through it and the chuck's centre marked at its end.
void cylinder(Canvas &c, const Grid &g, double x0, double x1, double y, double r)
{
    box(c, g, x0, y - r, x1 - x0, 2 * r, Metal);
    c.setPen(Outline, 1);
    c.circle(g.at(x0, y), r * 0.5 * g.scale);
    c.line(g.at(x0 - 6, y), g.at(x1 + 6, y));
}

void clone(Canvas &c, const Grid &g)
{
    box(c, g, 8, 20, 84, 60, Metal);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            box(c, g, 16 + col * 26, 30 + row * 26, 16, 14, Part);
}

void rotary(Canvas &c, const Grid &g)
{
    cylinder(c, g, 30, 92, 56, 18);
    box(c, g, 52, 38, 18, 10, Part);
    turning(c, g, QPointF(30, 56), 24);
}

void index(Canvas &c, const Grid &g)
{
    // A six-sided block seen along its axis, one flat carrying the part.
    const QPointF centre(50, 58);
    const double r = 28;
    QPointF corners[7];
    for (int i = 0; i <= 6; ++i) {
        const double a = qDegreesToRadians(60.0 * i);
        corners[i] = g.at(centre.x() + r * qCos(a), centre.y() + r * qSin(a));
    }
    c.setPen(Outline, 1);
    c.polyline(corners, 7);
    c.setPen(Part, 3);
    c.line(corners[4], corners[5]);
    c.setPen(Outline, 1);
    c.cross(g.at(centre.x(), centre.y()), 3 * g.scale);
    turning(c, g, centre, 38);
}

void rotaryClone(Canvas &c, const Grid &g)
{
    cylinder(c, g, 26, 92, 56, 16);
    for (int i = 0; i < 4; ++i)
        box(c, g, 32 + i * 15, 42, 10, 8, Part);
    turning(c, g, QPointF(26, 56), 22);
}

} // namespace

bool draw(Canvas &canvas, int fixtureType, double width, double height)
{
    void (*picture)(Canvas &, const Grid &) = nullptr;
    switch (fixtureType) {
    case FixtureRecord::Clone:
        picture = clone;
        break;
    case FixtureRecord::Rotary:
        picture = rotary;
        break;
    case FixtureRecord::Index:
        picture = index;
        break;
    case FixtureRecord::RotaryClone:
        picture = rotaryClone;
        break;
    default:
        return false;
    }
    canvas.fillRect(QRectF(0, 0, width, height), Background);
    const double side = std::min(width, height);
    const Grid g { side / 100.0, QPointF((width - side) / 2, (height - side) / 2) };
    picture(canvas, g);
    return true;
}

} // namespace FixtureIllustration

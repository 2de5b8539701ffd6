#pragma once

#include <QPointF>
#include <QSizeF>

// What a drawing has visited. Largest values start at 0 and smallest at 99999, so the origin
// always stays in view of a fit.
struct Extents
{
    float maxX = 0;
    float maxY = 0;
    float minX = 99999;
    float minY = 99999;

    void add(float x, float y)
    {
        if (x > maxX)
            maxX = x;
        if (y > maxY)
            maxY = y;
        if (x < minX)
            minX = x;
        if (y < minY)
            minY = y;
    }
    bool contains(float x, float y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    bool operator==(const Extents &) const = default;
};

// The user scale of a drawing surface: the job-unit rectangle (left, top, width, height) shown
// on a surface of pixels, with Y growing downwards.
struct PlotScale
{
    double left = 0;
    double top = 0;
    double width = 6;
    double height = 6;
    QSizeF pixels { 1, 1 };

    QPointF toPixels(QPointF p) const
    {
        return { (p.x() - left) * pixels.width() / width, (p.y() - top) * pixels.height() / height };
    }
    double xPixels(double length) const { return length * pixels.width() / width; }
    double yPixels(double length) const { return length * pixels.height() / height; }
    bool operator==(const PlotScale &) const = default;
};

namespace PlotFit {

// The fit to extents: a largest X or Y of 0 becomes 1, a smallest of 99999 becomes 0, 0.25 is
// added to the largest and 0.05 taken from the smallest values, and the limiting direction is
// filled while the drawing keeps its proportions. Works on its own copy of the extents, so
// fitting twice gives the same view.
PlotScale toExtents(Extents extents, QSizeF pixels);

// The job editor's zoom (0.5 and 1: the work area stretched onto the surface; above 1: a
// window of the work area whose top-left corner is the scroll bars' values).
PlotScale zoomed(float zoom, QSizeF pixels, double editorLeft, double editorTop, double editorWidth,
    double editorHeight, int hScroll, int vScroll);

} // namespace PlotFit

/*
 * Works out which rectangle of job units a surface of pixels shows, either fitted around what was
 * drawn or taken from the editor's work area, zoom and scroll values.
 */
#include "gcode/plotscale.h"

namespace PlotFit {

PlotScale toExtents(Extents e, QSizeF pixels)
{
    if (e.maxY == 0)
        e.maxY = 1;
    if (e.maxX == 0)
        e.maxX = 1;
    if (e.minY == 99999)
        e.minY = 0;
    if (e.minX == 99999)
        e.minX = 0;
    e.maxX += 0.25f;
    e.maxY += 0.25f;
    e.minX -= 0.05f;
    e.minY -= 0.05f;

    PlotScale s;
    s.pixels = pixels;
    s.left = e.minX;
    s.top = e.minY;
    const double w = double(e.maxX) - e.minX;
    const double h = double(e.maxY) - e.minY;
    const double wp = pixels.width() > 0 ? pixels.width() : 1;
    const double hp = pixels.height() > 0 ? pixels.height() : 1;
    // The smaller pixels-per-unit ratio limits the fit: 4 by 2 units on 200 by 200 pixels gives 50
    // against 100, so the width stays 4 and the height grows to 4.
    if (wp / w < hp / h) {
        s.width = w;
        s.height = w * hp / wp;
    } else {
        s.height = h;
        s.width = h * wp / hp;
    }
    return s;
}

PlotScale zoomed(float zoom, QSizeF pixels, double editorLeft, double editorTop, double editorWidth,
    double editorHeight, int hScroll, int vScroll)
{
    PlotScale s;
    s.pixels = pixels;
    if (zoom <= 1) {
        s.left = editorLeft;
        s.top = editorTop;
    } else {
        s.left = hScroll;
        s.top = vScroll;
    }
    s.width = editorWidth / zoom;
    s.height = editorHeight / zoom;
    return s;
}

} // namespace PlotFit

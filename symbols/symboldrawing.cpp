#include "symbols/symboldrawing.h"

#include "core/canvas.h"

#include <cmath>

namespace SymbolDrawing {

QSize moduleCount(const QStringList &rows)
{
    return { rows.isEmpty() ? 0 : int(rows.last().size()), int(rows.size()) };
}

QSize pictureTwips(const QStringList &rows)
{
    const QSize n = moduleCount(rows);
    return { n.width() * TwipsPerModule, n.height() * TwipsPerModule };
}

namespace {

int edge(int unit, int units, int pixels)
{
    return int(std::lround(double(unit) * pixels / units));
}

} // namespace

QRect moduleRect(int r, int c, QSize grid, QSize pixels)
{
    const int units_x = grid.width() + 2;
    const int units_y = grid.height() + 2;
    const int left = edge(c, units_x, pixels.width());
    const int right = edge(c + 1, units_x, pixels.width());
    const int top = edge(r, units_y, pixels.height());
    const int bottom = edge(r + 1, units_y, pixels.height());
    return { left, top, right - left, bottom - top };
}

void draw(Canvas &canvas, const QStringList &rows, bool reverse, QSize pixels)
{
    canvas.fillRect(QRectF(0, 0, pixels.width(), pixels.height()), 0xFFFFFF);
    const QSize grid = moduleCount(rows);
    if (grid.isEmpty())
        return;
    const QChar dark = reverse ? QLatin1Char(' ') : QLatin1Char('*');
    for (int r = 1; r <= rows.size(); ++r) {
        const QString &row = rows.at(r - 1);
        for (int c = 1; c <= row.size(); ++c)
            canvas.fillRect(QRectF(moduleRect(r, c, grid, pixels)), row.at(c - 1) == dark ? 0x000000 : 0xFFFFFF);
    }
}

} // namespace SymbolDrawing

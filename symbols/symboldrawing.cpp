/*
 * Turns the text rows of a module map into a black and white picture. Callers size the picture
 * with modulePixels and picturePixels first; draw then works out the same module side again from
 * the pixels it is given, so nothing is stored between calls.
 */
#include "symbols/symboldrawing.h"

#include "core/canvas.h"

#include <algorithm>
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

int modulePixels(QSize grid, QSize pixels)
{
    if (grid.isEmpty())
        return 1;
    // A 16 by 16 grid on 53 pixels gives 53 / 18 = 2.94, so 3; picturePixels then returns 54, and
    // 54 / 18 is 3 again.
    const long across = std::lround(double(pixels.width()) / (grid.width() + 2));
    const long down = std::lround(double(pixels.height()) / (grid.height() + 2));
    return int(std::max(1L, std::min(across, down)));
}

QSize picturePixels(QSize grid, int modulePixels)
{
    return { (grid.width() + 2) * modulePixels, (grid.height() + 2) * modulePixels };
}

QRect moduleRect(int r, int c, QSize grid, QSize pixels)
{
    const int m = modulePixels(grid, pixels);
    // Counting from 1 leaves the margin free: module (1, 1) starts at pixel (m, m).
    return { c * m, r * m, m, m };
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

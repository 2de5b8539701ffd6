#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

class Canvas;

// The editor's picture of a module map: about 50 twips per module each way, drawn on a grid of
// columns + 2 by rows + 2 units whose outer ring stays white, a one-module margin.
namespace SymbolDrawing {

inline constexpr int TwipsPerModule = 50;

// Rows of the map and its columns, the length of its last line.
QSize moduleCount(const QStringList &rows);
// The picture's size in twips: columns x 50 by rows x 50.
QSize pictureTwips(const QStringList &rows);

// The whole number of pixels of each module's side on a picture of pixels: the symbol and its
// one-module margin share the picture's width and height, rounded to whole pixels (at least 1),
// so that every module is drawn the same size and the picture reads back at its own size.
int modulePixels(QSize grid, QSize pixels);
// The picture that holds the grid and its margin in modules of modulePixels each.
QSize picturePixels(QSize grid, int modulePixels);

// The pixels that the module in row r and column c (both from 1) fills on a picture of
// pixels: a square of modulePixels, the margin's ring of one module left white.
QRect moduleRect(int r, int c, QSize grid, QSize pixels);

// The whole picture: white, then every module of every row as far as its line goes, black
// where it holds the dark character ("*", or " " when reversed) and white elsewhere.
void draw(Canvas &canvas, const QStringList &rows, bool reverse, QSize pixels);

} // namespace SymbolDrawing

#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

class Canvas;

// The editor's picture of a module map: 50 twips per module each way, drawn on a grid of
// columns + 2 by rows + 2 units whose outer ring stays white, a one-module margin.
namespace SymbolDrawing {

inline constexpr int TwipsPerModule = 50;

// Rows of the map and its columns, the length of its last line.
QSize moduleCount(const QStringList &rows);
// The picture's size in twips: columns x 50 by rows x 50.
QSize pictureTwips(const QStringList &rows);

// The pixels that the module in row r and column c (both from 1) fills on a picture of
// pixels, the grid's edges rounded to whole pixels so that neighbours meet without gap or
// overlap.
QRect moduleRect(int r, int c, QSize grid, QSize pixels);

// The whole picture: white, then every module of every row as far as its line goes, black
// where it holds the dark character ("*", or " " when reversed) and white elsewhere.
void draw(Canvas &canvas, const QStringList &rows, bool reverse, QSize pixels);

} // namespace SymbolDrawing

#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

class QImage;

// The grey methods of the raster import, in the order of its option buttons.
enum class GreyMethod { Grayscale = 0, Desaturation = 1, HSV = 2, HSB = 3 };

namespace GrayBitmap {

// The largest sizes the import reads; a larger image fails with "Overflow".
inline constexpr int MaxWidth = 8191;
inline constexpr int MaxHeight = 32767;
// File header, information header and palette: the pixel rows start here.
inline constexpr int PixelOffset = 1078;

int Max(int r, int g, int b);
int Min(int r, int g, int b);

// The grey level (0 black to 255 white) of one pixel; halves round to the even neighbour.
int GreyValue(int r, int g, int b, GreyMethod method, bool negative);

// The 8-bit bitmap with a grey palette of an image given as 32-bit pixels (blue, green, red,
// unused), top row first, bytesPerLine apart: rows padded to a multiple of 4 bytes, the
// bottom row stored first.
Result<QByteArray> Write(
    const uchar *bgrx, int width, int height, qsizetype bytesPerLine, GreyMethod method, bool negative);
// The same for an image of any format.
Result<QByteArray> Write(const QImage &image, GreyMethod method, bool negative);

// Where the import keeps the grey bitmap: the installation folder's Temp\temp.bmp.
QString path();

} // namespace GrayBitmap

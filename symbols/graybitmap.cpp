/*
 * Builds an 8-bit grey BMP file in memory from a colour image. The QImage form of Write refuses a
 * null or oversized image, flattens the rest onto white and passes the pixels to the raw form,
 * which fills in headers, palette and rows and gets each pixel byte from GreyValue. Nothing is
 * stored on disk here; path only names the place.
 */
#include "symbols/graybitmap.h"

#include "core/flatpicture.h"
#include "core/installfolder.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace GrayBitmap {

namespace {

// Halves to the even neighbour, as every rounding of the import.
int roundEven(double v)
{
    // nearbyint follows the current rounding mode, by default to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(v));
}

void put16(char *at, quint16 v)
{
    at[0] = char(v & 0xff);
    at[1] = char(v >> 8);
}

// Writes the low byte first whatever the machine's own byte order, as the BMP header needs it.
void put32(char *at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xff);
}

} // namespace

int Max(int r, int g, int b)
{
    return std::max({ r, g, b });
}

int Min(int r, int g, int b)
{
    return std::min({ r, g, b });
}

int GreyValue(int r, int g, int b, GreyMethod method, bool negative)
{
    int v = 0;
    switch (method) {
    case GreyMethod::Grayscale:
        // The weights add up to 1, so a pixel that is already grey keeps its level.
        v = roundEven(0.222 * r + 0.707 * g + 0.071 * b);
        break;
    case GreyMethod::Desaturation:
        // Pure red (255, 0, 0) gives 127.5, which rounds to 128.
        v = roundEven((Max(r, g, b) + Min(r, g, b)) / 2.0);
        break;
    case GreyMethod::HSV:
        v = Max(r, g, b);
        break;
    case GreyMethod::HSB:
        v = roundEven((r + g + b) / 3.0);
        break;
    }
    // Clamping comes before the negation, so 255 - v stays within 0 to 255 too.
    v = std::clamp(v, 0, 255);
    return negative ? 255 - v : v;
}

Result<QByteArray> Write(
    const uchar *bgrx, int width, int height, qsizetype bytesPerLine, GreyMethod method, bool negative)
{
    if (width < 0 || height < 0 || width > MaxWidth || height > MaxHeight)
        return Result<QByteArray>::failure(QStringLiteral("Overflow"));
    // Rounds the width up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    const qsizetype stride = (qsizetype(width) + 3) & ~qsizetype(3);
    const qsizetype pixelBytes = stride * height;
    // The zero fill also supplies the row padding, the fourth byte of each palette entry and the
    // header fields not set below.
    QByteArray out(PixelOffset + pixelBytes, '\0');
    char *d = out.data();
    d[0] = 'B';
    d[1] = 'M';
    put32(d + 2, quint32(PixelOffset + pixelBytes));
    put32(d + 10, PixelOffset);
    put32(d + 14, 40);
    put32(d + 18, quint32(width));
    // A positive height tells readers of the format that the rows run from bottom to top, so it
    // must agree with the row order below.
    put32(d + 22, quint32(height));
    put16(d + 26, 1);
    put16(d + 28, 8);
    put32(d + 34, quint32(pixelBytes));
    for (int i = 0; i < 256; ++i) {
        // The palette starts behind the 14-byte file header and the 40-byte information header.
        // Its 256 entries of 4 bytes end at 54 + 1024 = 1078, which is PixelOffset.
        char *entry = d + 54 + 4 * i;
        entry[0] = entry[1] = entry[2] = char(i);
    }
    for (int y = 0; y < height; ++y) {
        const uchar *src = bgrx + qsizetype(y) * bytesPerLine;
        // The bottom image row is stored first.
        uchar *row = reinterpret_cast<uchar *>(d + PixelOffset + qsizetype(height - 1 - y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = uchar(GreyValue(src[4 * x + 2], src[4 * x + 1], src[4 * x], method, negative));
    }
    return out;
}

Result<QByteArray> Write(const QImage &image, GreyMethod method, bool negative)
{
    if (image.isNull())
        return Result<QByteArray>::failure(QStringLiteral("Invalid picture"));
    if (image.width() > MaxWidth || image.height() > MaxHeight)
        return Result<QByteArray>::failure(QStringLiteral("Overflow"));
    // RGB32 holds each pixel as blue, green, red and an unused byte on every platform we build
    // for; transparent pixels are laid onto white, so that a transparent ground is not marked.
    const QImage rgb = FlatOnWhite(image);
    return Write(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(), method, negative);
}

QString path()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("temp.bmp"));
}

} // namespace GrayBitmap

#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

// Picture helpers shared by the job preview, the property grid and the raster objects.
namespace modImage {

// The pixel width and height of a bitmap file, read from its header (the values at offsets
// 18 and 22, little-endian). A value that cannot be read, or that does not fit 16 bits,
// leaves its output at 0; a missing file gives 0 and 0. The signature is not checked, so a
// raster file that carries a bitmap header reads the same. A bare name is looked up in the
// installation folder.
void ReadBitmapSize(const QString &path, qint16 &width, qint16 &height);
// The same from the first bytes of such a file.
void BitmapSizeFromHeader(const QByteArray &head, qint16 &width, qint16 &height);

// Limits value to 0..255 in place.
void ClampByte(qint16 &value);
// The 256 bytes that brighten a picture by level (0 to 100): entry i is i + level * 256 / 100,
// rounded and limited to 0..255. Level 0 is the identity, 100 makes every entry 255. A level
// above 100 counts as 100; a negative level gives the identity (the picture stays unadjusted).
QByteArray BrightnessTable(qint16 level);

// The pixels of a picture as a buffer of 4 * W * H + 1 bytes: rows from the top down, W pixels
// a row, each pixel blue, green, red and a reserved byte (0); the last byte is spare.
QByteArray GetPictureBits(const QImage &image);
// The picture of W by H pixels that such a buffer holds; the reserved bytes are not used. A
// buffer that is too short gives a null image.
QImage SetPictureBits(const QByteArray &bytes, int width, int height);

// The picture brightened by level: every byte of the buffer (blue, green, red and reserved
// alike) replaced by its table entry. A negative level returns the picture as it is.
QImage AdjustBrightness(const QImage &image, qint16 level);

// The brightness level of the job preview's background picture, set by the contrast window
// and kept for the program's run only (0 at start).
qint16 backgroundContrast();
void setBackgroundContrast(qint16 level);

} // namespace modImage

#pragma once

#include <QByteArray>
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

} // namespace modImage

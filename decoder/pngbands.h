#pragma once

#include "core/result.h"

#include <QImage>

class QIODevice;

// A PNG picture read row by row and scaled down as it comes, for pictures too large to be held
// whole: what is kept is the scaled picture and one row, whatever size the file has. (Qt's own
// reader decodes grey, palette and 16-bit pictures whole before it scales them: a
// 10,000 x 10,000 grey scan would take 600 MB.)
namespace PngBands {

// Whether the device's next bytes are a PNG file's signature (nothing is consumed).
bool isPng(QIODevice *device);

// The picture scaled down by a whole factor (each pixel the mean of a factor x factor block of
// the file's pixels, the blocks at the right and bottom edges as large as the file leaves them),
// as opaque 32-bit pixels with transparent parts laid onto white. An interlaced picture, whose
// rows come in seven passes, is refused with the reason, as is a file that breaks off.
Result<QImage> readScaled(QIODevice *device, int factor);

} // namespace PngBands

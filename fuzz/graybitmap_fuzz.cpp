// The raster import's reading of an image file and its grey bitmap, by every method.
#include "symbols/graybitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Keep a hostile header from asking for gigabytes.
    QImageReader::setAllocationLimit(64);
    const QImage image = reader.read();
    if (image.isNull())
        return 0;
    for (int m = 0; m < 4; ++m)
        GrayBitmap::Write(image, GreyMethod(m), m % 2 == 1);
    return 0;
}

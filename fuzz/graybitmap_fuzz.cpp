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
    // A picture of millions of pixels is sound but takes the decoders and the converter longer
    // than the fuzzer gives one input; the arithmetic is the same on small ones.
    // Qt's own decoders only: libpng's inflating of a hostile chunk is libpng's to fuzz.
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "gif")
        return 0;
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > 512 * 512)
        return 0;
    const QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > 512 * 512)
        return 0;
    for (int m = 0; m < 4; ++m)
        GrayBitmap::Write(image, GreyMethod(m), m % 2 == 1);
    return 0;
}

// The decoder's band reader of large PNG pictures on any bytes: every kind of PNG, interlaced
// and broken ones, read scaled as Orlidex reads a picture above its scan size.
#include "decoder/pngbands.h"
#include "fuzz/support/fuzzhome.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(FuzzHome::bytes(data, size));
    buffer.open(QIODevice::ReadOnly);
    if (PngBands::isPng(&buffer))
        PngBands::readScaled(&buffer, 3);
    return 0;
}

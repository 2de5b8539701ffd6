// The bitmap header reader: any bytes give a size or zeros, never a read past them.
#include "textjob/modimage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qint16 w = 1, h = 1;
    modImage::BitmapSizeFromHeader(bytes, w, h);
    if (bytes.size() < 22 && w != 0)
        __builtin_trap();
    return 0;
}

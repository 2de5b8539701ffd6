// The outside bytes the property grid reads: a picture file's header (raster sizes) and the
// cap and scale tables (entry names).
#include "textjob/modimage.h"
#include "textjob/propertyrows.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qint16 w = 0, h = 0;
    modImage::BitmapSizeFromHeader(bytes, w, h);
    const QStringList names = TableEntryNames(bytes);
    for (const QString &n : names)
        if (n.contains(QLatin1Char(',')) || n.contains(QLatin1Char('\n')))
            __builtin_trap();
    return 0;
}

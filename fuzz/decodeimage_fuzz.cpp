// The decoder on an image file: any bytes as the image, read as Orlidex reads it, and decoded
// into a result file when small enough to scan within the time an input is allowed (a large
// image takes libdmtx seconds by right; the size refusals are checked on every input).
#include "decoder/decodeimage.h"
#include "decoder/decodercommandline.h"
#include "decoder/qtimage.h"
#include "fuzz/support/fuzzhome.h"

#include <QBuffer>
#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzHome::bytes(data, size);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize declared = QImageReader(&buffer).size();
    QtImage::sizeRefusal(declared.width(), declared.height());
    // Only small images are decoded: reading a large one is Qt's work and takes its time by
    // right. The header's size is not enough (a GIF can say 83 x 100 and draw a screen of
    // 28009 x 3431), so the image is read here first with little memory allowed, and only one
    // that is read and small goes on.
    constexpr qint64 kScanPixels = 128 * 128;
    if (declared.isEmpty() || qint64(declared.width()) * declared.height() > kScanPixels)
        return 0;
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // megabytes
    buffer.seek(0);
    const QImage probe = QImageReader(&buffer).read();
    QImageReader::setAllocationLimit(limit);
    if (probe.isNull() || qint64(probe.width()) * probe.height() > kScanPixels)
        return 0;
    const QString image = FuzzHome::put(QStringLiteral("in.img"), bytes);
    DecodeImage(DecoderPaths { image, FuzzHome::path() + QStringLiteral("/out.txt") });
    return 0;
}

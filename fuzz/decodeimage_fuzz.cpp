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
    // Only images whose header states a small size are read: reading a large one is Qt's work
    // and takes its time by right. A header size with a 0 in it states nothing (a GIF of 83 x 0
    // can hold a screen of 28009 x 3431).
    constexpr qint64 kScanPixels = 128 * 128;
    if (declared.isEmpty() || qint64(declared.width()) * declared.height() > kScanPixels)
        return 0;
    const QString image = FuzzHome::put(QStringLiteral("in.img"), bytes);
    DecodeImage(DecoderPaths { image, FuzzHome::path() + QStringLiteral("/out.txt") });
    return 0;
}

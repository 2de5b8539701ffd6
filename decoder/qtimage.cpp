#include "decoder/qtimage.h"

#include "core/flatpicture.h"

#include <QImageReader>

namespace QtImage {

std::optional<QString> sizeRefusal(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    if (width * height > kMaxPixels)
        return QStringLiteral("The image is larger than 100 megapixels.");
    if (width > height * kMaxAspect || height > width * kMaxAspect)
        return QStringLiteral("The image is more than 50 times longer than wide.");
    return std::nullopt;
}

Result<QImage> load(const QString &path)
{
    // Qt's default of 128 MB refuses a page scanned at 600 dpi; nothing is scaled down before
    // the scan, so the bound only guards against headers that claim absurd sizes. The limit is
    // process-wide, and the decoder reads one image per run.
    constexpr int kMaxImageMegabytes = 1024;
    if (QImageReader::allocationLimit() < kMaxImageMegabytes)
        QImageReader::setAllocationLimit(kMaxImageMegabytes);
    QImageReader reader(path);
    // Corners are reported in the file's own pixel grid, so no EXIF turn is applied.
    reader.setAutoTransform(false);
    const QSize declared = reader.size();
    if (const auto refusal = sizeRefusal(declared.width(), declared.height()))
        return Result<QImage>::failure(*refusal);
    QImage image = reader.read();
    if (image.isNull())
        return Result<QImage>::failure(reader.errorString());
    // Some formats tell their size only once read.
    if (const auto refusal = sizeRefusal(image.width(), image.height()))
        return Result<QImage>::failure(*refusal);
    return toScannable(image);
}

QImage toScannable(const QImage &image)
{
    return FlatOnWhite(image);
}

PixelView view(const QImage &scannable)
{
    Q_ASSERT(scannable.isNull() || scannable.format() == QImage::Format_RGB32);
    if (scannable.isNull())
        return {};
    return { scannable.constBits(), scannable.width(), scannable.height(), int(scannable.bytesPerLine()) };
}

} // namespace QtImage

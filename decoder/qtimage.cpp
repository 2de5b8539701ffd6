#include "decoder/qtimage.h"

#include "core/flatpicture.h"

namespace QtImage {

std::optional<QString> sizeRefusal(qint64 width, qint64 height)
{
    return PictureFile::sizeRefusal(width, height);
}

Result<QImage> load(const QString &path, double *scale)
{
    PictureFile::Options options;
    // Corners are reported in the file's own pixel grid, so no EXIF turn is applied.
    options.autoTransform = false;
    if (scale)
        options.scaleAbovePixels = kScanPixels;
    const Result<PictureFile::Picture> picture = PictureFile::load(path, options);
    if (!picture)
        return Result<QImage>::failure(picture.error());
    if (scale)
        *scale = picture->scale;
    return toScannable(picture->image);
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

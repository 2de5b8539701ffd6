#include "decoder/qtimage.h"

#include "core/flatpicture.h"
#include "decoder/pngbands.h"

#include <QFile>
#include <QImageReader>

#include <cmath>

namespace QtImage {

std::optional<QString> sizeRefusal(qint64 width, qint64 height)
{
    return PictureFile::sizeRefusal(width, height);
}

namespace {

// A PNG above the scan size, read in bands: Qt's reader would decode many kinds of PNG whole
// before scaling them. nullopt for any other picture, which Qt reads.
std::optional<Result<QImage>> loadLargePng(const QString &path, double *scale)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !PngBands::isPng(&file))
        return std::nullopt;
    const QSize size = QImageReader(path).size();
    if (const auto refusal = sizeRefusal(size.width(), size.height()))
        return Result<QImage>::failure(*refusal);
    const qint64 pixels = qint64(size.width()) * size.height();
    if (!size.isValid() || pixels <= kScanPixels)
        return std::nullopt;
    const int factor = int(std::ceil(std::sqrt(double(pixels) / double(kScanPixels))));
    Result<QImage> image = PngBands::readScaled(&file, factor);
    if (image)
        *scale = 1.0 / factor;
    return image;
}

} // namespace

Result<QImage> load(const QString &path, double *scale)
{
    if (scale) {
        if (std::optional<Result<QImage>> banded = loadLargePng(path, scale))
            return *banded;
    }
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

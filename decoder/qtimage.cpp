#include "decoder/qtimage.h"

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
    if (image.isNull())
        return {};
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);

    // A transparent pixel keeps whatever colour lies under it, often black; read as it is, a dark
    // symbol on a transparent ground would vanish. Over white, each premultiplied channel c
    // with opacity a becomes c + (255 - a).
    QImage flat = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < flat.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const QRgb p = row[x];
            const int white = 255 - qAlpha(p);
            row[x] = qRgb(qRed(p) + white, qGreen(p) + white, qBlue(p) + white);
        }
    }
    // Every pixel is opaque now, so the bytes already are in the opaque form.
    flat.reinterpretAsFormat(QImage::Format_RGB32);
    return flat;
}

PixelView view(const QImage &scannable)
{
    Q_ASSERT(scannable.isNull() || scannable.format() == QImage::Format_RGB32);
    if (scannable.isNull())
        return {};
    return { scannable.constBits(), scannable.width(), scannable.height(), int(scannable.bytesPerLine()) };
}

} // namespace QtImage

#include "core/picturefile.h"

#include <QImageIOHandler>
#include <QImageReader>

#include <cmath>

namespace PictureFile {

namespace {

Result<Picture> read(QImageReader &reader, const Options &options)
{
    // Qt's own limit of 128 MB would refuse a page scanned at 600 dpi; the bounds here are the
    // picture's size. The limit is process-wide and only ever raised.
    constexpr int kAllocationMegabytes = 512;
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < kAllocationMegabytes)
        QImageReader::setAllocationLimit(kAllocationMegabytes);
    reader.setAutoTransform(options.autoTransform);
    Picture p;
    const QSize declared = reader.size();
    if (const auto refusal = sizeRefusal(declared.width(), declared.height()))
        return Result<Picture>::failure(*refusal);
    // A format whose reader tells no size before decoding (MNG, ICNS) escapes the bounds until it
    // is read: 70 bytes of MNG can make a picture of 60 megapixels, a second's work before they
    // can refuse it. None of the machine's pictures is of such a kind.
    if (!declared.isValid() && !reader.format().isEmpty() && !reader.supportsOption(QImageIOHandler::Size))
        return Result<Picture>::failure(QStringLiteral("%1 pictures are not read: their size is not known before.")
                                            .arg(QString::fromLatin1(reader.format()).toUpper()));
    const qint64 pixels = qint64(declared.width()) * declared.height();
    // Formats that cannot decode smaller are scaled once read.
    if (options.scaleAbovePixels > 0 && pixels > options.scaleAbovePixels) {
        p.scale = std::sqrt(double(options.scaleAbovePixels) / double(pixels));
        reader.setScaledSize(
            QSize(qMax(1, int(declared.width() * p.scale)), qMax(1, int(declared.height() * p.scale))));
    }
    p.image = reader.read();
    if (p.image.isNull())
        return Result<Picture>::failure(reader.errorString());
    // The bounds hold for the picture as read too: some formats tell their size only once read,
    // and a GIF's header can give another size than the screen it is drawn on.
    if (p.scale == 1) {
        if (const auto refusal = sizeRefusal(p.image.width(), p.image.height()))
            return Result<Picture>::failure(*refusal);
    }
    p.fileSize = declared.isEmpty() ? p.image.size() : declared;
    if (p.scale != 1)
        p.scale = double(p.image.width()) / double(p.fileSize.width());
    return p;
}

} // namespace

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

Result<Picture> load(const QString &path, const Options &options)
{
    QImageReader reader(path);
    return read(reader, options);
}

Result<Picture> load(QIODevice *device, const Options &options)
{
    QImageReader reader(device);
    return read(reader, options);
}

} // namespace PictureFile

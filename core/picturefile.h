#pragma once

#include "core/result.h"

#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The one way a picture file from outside is read (the decoder's image, the raster import, the
// font editor's picture, image objects and the job preview): a header that claims an absurd
// size is refused before any pixel is decoded, and what is decoded stays within a memory bound.
namespace PictureFile {

// The largest picture: 100 megapixels, at most 50 times longer one way than the other.
constexpr qint64 kMaxPixels = 100'000'000;
constexpr int kMaxAspect = 50;
// Why a picture of that size is not read, or nullopt when it may be.
std::optional<QString> sizeRefusal(qint64 width, qint64 height);

struct Options
{
    // Pictures with more pixels are decoded scaled down to about this many (0: never; such a
    // picture is then read whole up to kMaxPixels). Formats such as JPEG decode smaller
    // directly, so neither time nor memory grows with the size the file claims.
    qint64 scaleAbovePixels = 0;
    // Applies the orientation the file states (EXIF).
    bool autoTransform = false;
};

struct Picture
{
    QImage image;
    QSize fileSize; // the size in the file
    double scale = 1; // image pixels per file pixel (1 unless scaled down)
};

// Reads the picture at path, or says why it cannot be had.
Result<Picture> load(const QString &path, const Options &options = {});
// The same from a device (the bytes of a picture in memory).
Result<Picture> load(QIODevice *device, const Options &options = {});

} // namespace PictureFile

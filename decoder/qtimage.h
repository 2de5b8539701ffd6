#pragma once

#include "core/picturefile.h"
#include "core/result.h"
#include "decoder/pixelview.h"

#include <QImage>
#include <QString>

#include <optional>

// Maps Qt images onto the scanner's plain pixel view.
namespace QtImage {

// The largest image read: the bounds of every picture file (PictureFile). Larger ones come
// from headers that claim absurd sizes and would cost minutes and gigabytes.
constexpr qint64 kMaxPixels = PictureFile::kMaxPixels;
constexpr int kMaxAspect = PictureFile::kMaxAspect;
// Why an image of that size is not read, or nullopt when it may be.
std::optional<QString> sizeRefusal(qint64 width, qint64 height);

// Images with more pixels than this are scanned scaled down to about this size (a page scanned
// at 600 dpi keeps its symbols' modules several pixels wide), so that a scan stays within
// seconds and a few hundred megabytes whatever size the file claims.
constexpr qint64 kScanPixels = 8'000'000;

// Loads an image file by its path (any format Qt reads: BMP, JPEG, GIF, PNG, ...) in the form
// the scanner reads: opaque 32-bit pixels, with transparent parts laid onto white. An image
// that sizeRefusal() refuses is a failure, found from the header where the format gives it.
// With scale given, an image above kScanPixels is read scaled down and *scale tells by how
// much (image pixels per file pixel); a PNG that large is read in bands (PngBands), so that
// neither its kind nor its size makes it be held whole. Without scale, the image is read whole.
Result<QImage> load(const QString &path, double *scale = nullptr);

// The same form for an image already in memory.
QImage toScannable(const QImage &image);

// A view onto a scannable image's pixels; the image must outlive the view.
PixelView view(const QImage &scannable);

} // namespace QtImage

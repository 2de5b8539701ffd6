#pragma once

#include "core/result.h"
#include "decoder/pixelview.h"

#include <QImage>
#include <QString>

#include <optional>

// Maps Qt images onto the scanner's plain pixel view.
namespace QtImage {

// The largest image read: 100 megapixels, at most 50 times longer one way than the other.
// Larger ones come from headers that claim absurd sizes and would cost minutes and gigabytes.
constexpr qint64 kMaxPixels = 100'000'000;
constexpr int kMaxAspect = 50;
// Why an image of that size is not read, or nullopt when it may be.
std::optional<QString> sizeRefusal(qint64 width, qint64 height);

// Loads an image file by its path (any format Qt reads: BMP, JPEG, GIF, PNG, ...) in the form
// the scanner reads: opaque 32-bit pixels, with transparent parts laid onto white. An image
// that sizeRefusal() refuses is a failure, found from the header where the format gives it.
Result<QImage> load(const QString &path);

// The same form for an image already in memory.
QImage toScannable(const QImage &image);

// A view onto a scannable image's pixels; the image must outlive the view.
PixelView view(const QImage &scannable);

} // namespace QtImage

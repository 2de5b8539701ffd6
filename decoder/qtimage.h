#pragma once

#include "core/result.h"
#include "decoder/pixelview.h"

#include <QImage>
#include <QString>

// Maps Qt images onto the scanner's plain pixel view.
namespace QtImage {

// Loads an image file by its path (any format Qt reads: BMP, JPEG, GIF, PNG, ...) in the form
// the scanner reads: opaque 32-bit pixels, with transparent parts laid onto white.
Result<QImage> load(const QString &path);

// The same form for an image already in memory.
QImage toScannable(const QImage &image);

// A view onto a scannable image's pixels; the image must outlive the view.
PixelView view(const QImage &scannable);

} // namespace QtImage

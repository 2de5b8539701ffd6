#include "core/flatpicture.h"

QImage FlatOnWhite(const QImage &image)
{
    if (image.isNull())
        return {};
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);

    // Over white, each premultiplied channel c with opacity a becomes c + (255 - a).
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

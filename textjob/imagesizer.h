#pragma once

#include "core/result.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

// What the background image sizer does besides showing the picture: the selection the mouse
// makes on it, the name the cropped picture gets and the writing of that picture.
namespace ImageSizer {

// The selection on a picture, in the picture's own pixels.
struct Selection
{
    enum Mode : qint16 { None = 0, Dragging = 1, Done = 2 };
    QPointF first;
    QPointF second;
    qint16 mode = Done;
    bool pressed = false; // the mouse has been pressed on the picture once

    // The whole picture, as the sizer starts.
    static Selection whole(QSizeF picture);
    // The mouse at p (picture pixels) with the left button alone held (left) or no button
    // (none); other button states change nothing. Nothing changes before the first press.
    void mouse(QPointF p, bool left, bool none);
    // Each corner limited to the picture.
    void clampTo(QSizeF picture);
    // The corners ordered: left, top, width and height.
    QRectF ordered() const;
    // The crosshair shows in modes None and Done, not while dragging.
    bool crosshairVisible() const { return mode != Dragging; }
};

// The first name in folder not taken by a file: the picture's own file name, then its base
// name (before the first ".") with "(1)", "(2)" ... and the rest of the name after the first
// ".". "logo.bmp" with logo.bmp and logo(1).bmp present gives "logo(2).bmp"; "a.b.jpg" gives
// "a(1).b.jpg".
QString freeName(const QString &folder, const QString &picturePath);

// The region of the picture (pixels, rounded to whole pixels and limited to the picture) as
// Windows bitmap bytes, whatever name it will be saved under. Fails for an empty region.
Result<QByteArray> cropAsBitmap(const QImage &picture, const QRectF &region);

// Crops and writes the region to path whole or not at all; the old file stays on failure.
Status saveCrop(const QImage &picture, const QRectF &region, const QString &path);

} // namespace ImageSizer

/*
 * Follows the mouse to keep a rectangular selection on a picture, and turns a region of a picture
 * into a bitmap file. The corners stay as the mouse gave them, in either order and perhaps outside
 * the picture, until clampTo and ordered are called. A crop is encoded in memory first, so one
 * that fails never reaches the file.
 */
#include "textjob/imagesizer.h"

#include "core/textutil.h"
#include "core/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <utility>

namespace ImageSizer {

Selection Selection::whole(QSizeF picture)
{
    Selection s;
    s.first = QPointF(0, 0);
    s.second = QPointF(picture.width(), picture.height());
    s.mode = Done;
    return s;
}

void Selection::mouse(QPointF p, bool left, bool none)
{
    // This method only reads pressed; its caller has to set it at the first press.
    if (!pressed)
        return;
    if (left) {
        if (mode == None || mode == Done) {
            // A new drag drops the old selection. Released where it began, it leaves an empty one,
            // which cropAsBitmap refuses.
            first = second = p;
            mode = Dragging;
        } else {
            second = p;
        }
    } else if (none && mode == Dragging) {
        second = p;
        mode = Done;
    }
}

void Selection::clampTo(QSizeF picture)
{
    for (QPointF *c : { &first, &second }) {
        // A corner may lie at the full width or height, because it marks an edge and not a pixel.
        c->setX(qBound(0.0, c->x(), picture.width()));
        c->setY(qBound(0.0, c->y(), picture.height()));
    }
}

QRectF Selection::ordered() const
{
    double x1 = first.x(), x2 = second.x(), y1 = first.y(), y2 = second.y();
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    // Corners (30, 40) and (10, 90) give left 10, top 40, width 20 and height 50.
    return QRectF(x1, y1, x2 - x1, y2 - y1);
}

QString freeName(const QString &folder, const QString &picturePath)
{
    const QString n = modMain::FileNamePart(picturePath);
    const QDir dir(folder);
    QString candidate = n;
    // A name without a "." gets no dot of its own after the count.
    const qsizetype dot = n.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? n : n.left(dot);
    const QString rest = dot < 0 ? QString() : n.mid(dot);
    // A folder with the candidate's name counts as taken too. The name is only looked up, not
    // reserved.
    for (int k = 1; QFileInfo::exists(dir.filePath(candidate)); ++k)
        candidate = base + QLatin1Char('(') + QString::number(k) + QLatin1Char(')') + rest;
    return candidate;
}

Result<QByteArray> cropAsBitmap(const QImage &picture, const QRectF &region)
{
    // QRect takes its last pixel as the corner, hence the - 1: edges 2.4 and 10.6 round to 2 and
    // 11, giving pixels 2 to 10.
    const QRect px = QRect(QPoint(int(std::lround(region.left())), int(std::lround(region.top()))),
        QPoint(int(std::lround(region.right())) - 1, int(std::lround(region.bottom())) - 1))
                         .intersected(picture.rect());
    if (picture.isNull() || px.width() <= 0 || px.height() <= 0)
        return Result<QByteArray>::failure(
            QStringLiteral("The selection is empty: select an area of the picture."), ErrorKind::Refused);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB32 has no alpha channel, so transparency is not kept.
    if (!picture.copy(px).convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"))
        return Result<QByteArray>::failure(QStringLiteral("The picture could not be written as a bitmap."));
    return bytes;
}

Status saveCrop(const QImage &picture, const QRectF &region, const QString &path)
{
    const Result<QByteArray> bytes = cropAsBitmap(picture, region);
    if (!bytes)
        return Status::of(bytes);
    return WriteWholeFile(path, *bytes);
}

} // namespace ImageSizer

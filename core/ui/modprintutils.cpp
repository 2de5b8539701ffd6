/*
 * Grabs widgets as pixmaps and draws a pixmap scaled onto a print device. CaptureForm goes through
 * CaptureWindow, and the QPrinter overload lends its own painter to the QPainter one, so grabbing
 * and scaling each have a single path.
 */
#include "core/ui/modprintutils.h"

#include "core/printfit.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace modPrintUtils {

QPixmap CaptureForm(QWidget *form)
{
    return form ? CaptureWindow(form->window(), false) : QPixmap();
}

QPixmap CaptureWindow(QWidget *window, bool client, const QRect &rect)
{
    if (!window)
        return {};
    QWidget *source = client ? window : window->window();
    // QWidget::grab takes a size of -1 by -1 as everything down to the widget's bottom right
    // corner.
    return source->grab(rect.isEmpty() ? QRect(QPoint(0, 0), QSize(-1, -1)) : rect);
}

QPixmap CreateBitmapPicture(const QImage &image)
{
    return QPixmap::fromImage(image);
}

bool PrintPictureFitPage(QPainter &painter, const QPixmap &picture)
{
    QPaintDevice *device = painter.device();
    if (!painter.isActive() || !device || picture.isNull())
        return false;
    // Both sides in inches, so that a printer with different horizontal and vertical
    // resolutions still keeps the picture's proportions.
    const QSizeF page(
        double(device->width()) / device->logicalDpiX(), double(device->height()) / device->logicalDpiY());
    const QSizeF size = FitPictureToPage(picture.deviceIndependentSize(), page);
    // Inches back to device dots, each axis by its own resolution: 8 inches at 600 dpi are 4800
    // dots.
    const QRectF target(0, 0, size.width() * device->logicalDpiX(), size.height() * device->logicalDpiY());
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
    return true;
}

bool PrintPictureFitPage(QPrinter &printer, const QPixmap &picture)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool ok = PrintPictureFitPage(painter, picture);
    painter.end();
    return ok;
}

} // namespace modPrintUtils

#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;
class QPrinter;
class QWidget;

// Windows print themselves as pictures: capture the window, print the picture as large as the
// page allows. A window's frame and title bar belong to the window manager, not to us, so
// captures hold what the window itself draws.
namespace modPrintUtils {

// The image of the whole window of form, at its size.
QPixmap CaptureForm(QWidget *form);

// The rectangle (pixels) of window: client true takes the widget itself, false its whole
// window. An empty rect takes everything.
QPixmap CaptureWindow(QWidget *window, bool client, const QRect &rect = QRect());

// A picture made from an image; the picture keeps its own copy.
QPixmap CreateBitmapPicture(const QImage &image);

// Paints picture at the top left of the printable area of the device that painter is active
// on (a QPrinter), as large as it fits with its aspect ratio kept. The caller ends the document
// (QPainter::end). False when the painter is not active.
bool PrintPictureFitPage(QPainter &painter, const QPixmap &picture);

// One page with picture fitted to it: begins the printer's document, paints, ends it.
// False when the printer cannot start (the caller reports it).
bool PrintPictureFitPage(QPrinter &printer, const QPixmap &picture);

} // namespace modPrintUtils

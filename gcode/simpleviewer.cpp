/*
 * Draws the straight moves of a job on a canvas through a view rectangle that the zoom and pan
 * methods change. draw() clears the picture and hands each accepted line to moveAbsolute(), which
 * draws from the stored current point and then replaces it, so the outcome depends on the order of
 * the moves. Zooming or panning only alters the rectangle; the picture follows at the next draw().
 */
#include "gcode/simpleviewer.h"

#include "core/canvas.h"
#include "core/numbers.h"
#include "gcode/jobfile.h"

#include <QPointF>
#include <QRectF>

void SimpleViewerDrawing::zoomIn()
{
    width /= 2;
    height /= 2;
}

void SimpleViewerDrawing::zoomOut()
{
    width *= 2;
    height *= 2;
}

void SimpleViewerDrawing::panLeft()
{
    left -= width;
}

void SimpleViewerDrawing::panRight()
{
    left += width;
}

Status SimpleViewerDrawing::draw(QByteArrayView job, Canvas &canvas, QSize pixels)
{
    m_x = 0;
    m_y = 0;
    canvas.fillRect(QRectF(0, 0, pixels.width(), pixels.height()), 0xffffff);
    Status failure;
    JobFile::forEachCrLine(job, [&](QByteArrayView line) {
        const bool up = line.startsWith("G00X");
        const bool down = line.startsWith("G01X");
        if (!up && !down)
            return true;
        // Four characters go, so the X number starts the rest: "G01X12Y5" leaves "12Y5", split at
        // the Y into 12 and 5.
        const QByteArrayView rest = line.sliced(4);
        const qsizetype y = rest.indexOf('Y');
        if (y < 0) {
            failure = Status::failure(
                QStringLiteral("The line \"%1\" has no Y.").arg(QString::fromLatin1(line.data(), line.size())),
                ErrorKind::Format);
            return false;
        }
        moveAbsolute(Numbers::leadingNumberLatin1(rest.first(y)), Numbers::leadingNumberLatin1(rest.sliced(y + 1)),
            down, canvas, pixels);
        return true;
    });
    return failure;
}

void SimpleViewerDrawing::moveAbsolute(double x, double y, bool penDown, Canvas &canvas, QSize pixels)
{
    if (penDown || showPenUp) {
        // With left 0, width 6 and 600 pixels across, x 3 lands at 300.
        const auto device = [&](double px, double py) {
            // The end points go to the drawing as 32-bit values.
            return QPointF((float(px) - left) * pixels.width() / width, (float(py) - top) * pixels.height() / height);
        };
        canvas.setPen(penDown ? 0x000000 : 0xff0000, 1);
        canvas.line(device(m_x, m_y), device(x, y));
    }
    m_x = x;
    m_y = y;
}

void SimpleViewerDrawing::moveRelative(double dx, double dy, bool penDown, Canvas &canvas, QSize pixels)
{
    moveAbsolute(m_x + dx, m_y + dy, penDown, canvas, pixels);
}

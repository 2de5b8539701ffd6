#pragma once

#include "core/result.h"

#include <QByteArrayView>
#include <QSize>

class Canvas;

// The plain job viewer's drawing: only the straight moves of a job ("G00X…Y…" pen up,
// "G01X…Y…" pen down, upper case as written), on a scale of its own that the whole picture
// spans (left, top, width, height in job units; y down), so X and Y scales differ on a picture
// that is not square. No fit, arcs or tool colours.
class SimpleViewerDrawing
{
public:
    double left = 0;
    double top = 0;
    double width = 6;
    double height = 6;
    bool showPenUp = true;

    // The view grows twice as large about the top-left corner, or half as large.
    void zoomIn();
    void zoomOut();
    // One picture width toward smaller or larger X.
    void panLeft();
    void panRight();

    // Clears the picture and draws the job's moves from (0, 0). A move line without "Y" stops
    // the drawing there with the failure; what was drawn before stays.
    Status draw(QByteArrayView job, Canvas &canvas, QSize pixels);

    // One move from the current point: black when the pen is down, red when it is up and pen-up
    // moves are shown, nothing otherwise; the current point moves in every case.
    void moveAbsolute(double x, double y, bool penDown, Canvas &canvas, QSize pixels);
    void moveRelative(double dx, double dy, bool penDown, Canvas &canvas, QSize pixels);

private:
    double m_x = 0;
    double m_y = 0;
};

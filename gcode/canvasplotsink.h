#pragma once

#include "core/canvas.h"
#include "gcode/plotscale.h"
#include "gcode/plotsink.h"

#include <vector>

// Draws the walk of a job onto a canvas through a user scale. Consecutive moves of one pen are
// drawn as one polyline, and moves that stay within a pixel of the last point drawn are gathered
// into the next vertex, so a job of a million short moves costs about as many vertices as the
// picture has pixels along its path; nothing drawn strays more than a pixel from the job's path.
class CanvasPlotSink : public PlotSink
{
public:
    CanvasPlotSink(Canvas &canvas, const PlotScale &scale);
    ~CanvasPlotSink() override;

    // Clears the surface to the colour (the surface is scale.pixels large).
    void clear(quint32 rgb);

    void line(QPointF from, QPointF to, const PlotPen &pen) override;
    void cross(QPointF at, double half, const PlotPen &pen) override;
    void circle(QPointF centre, double radius, const PlotPen &pen) override;
    void arc(QPointF from, const ArcSteps &steps, const PlotPen &pen) override;

    // Draws what is gathered; the destructor does it too.
    void flush();

private:
    void usePen(const PlotPen &pen);
    // One vertex more for the run, which continues at its last vertex or the pending one.
    void extend(QPointF b);

    Canvas &m_canvas;
    PlotScale m_scale;
    PlotPen m_pen;
    bool m_hasPen = false;
    std::vector<QPointF> m_run; // the polyline being gathered, in pixels
    bool m_pending = false; // m_pendingEnd lies within a pixel of the run's last vertex
    QPointF m_pendingEnd;
};

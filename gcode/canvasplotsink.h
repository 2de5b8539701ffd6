#pragma once

#include "core/canvas.h"
#include "gcode/plotscale.h"
#include "gcode/plotsink.h"

#include <vector>

class PlotRecording;
struct PlotCall;
struct PlotTrail;

// How CanvasPlotSink::replay shares a recording out among threads.
struct ReplaySplit
{
    int threads = 0; // 0: one for every two processors
    size_t fromBytes = size_t(1) << 20; // a smaller recording is replayed on the calling thread
    size_t blockPoints = 4096; // the vertices a thread gathers before it hands them on
    size_t aheadPoints = size_t(1) << 16; // the vertices waiting at most, besides the piece being drawn
};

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

    // Draws the recording as replaying it into this sink and a flush do, the canvas getting the
    // same calls in the same order, and leaves the recording empty. A large recording is cut at
    // its chunks and the pieces are worked out on several threads, the canvas getting their
    // calls in order on this thread.
    void replay(PlotRecording &recording, const ReplaySplit &split = {});

    // Whether what the sink draws from the call on does not depend on the calls before it (they
    // drew what trail tells): the call starts a new run.
    static bool startsAfresh(const PlotScale &scale, const PlotCall &call, const PlotTrail &trail);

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

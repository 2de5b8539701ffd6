#pragma once

#include "gcode/plotsink.h"

#include <memory>
#include <vector>

// Keeps what a walk hands its sink, compactly, to hand it on later to another sink exactly as it
// came: every call in order, every coordinate bit for bit. The drawing of a job that is measured
// before it is drawn reads the file once: the measuring walk records, the drawing after the fit
// replays. A move that continues from the last point costs 9 bytes, an arc stepped a degree at a
// time about 30 whatever its sweep, so a recording stays below the size of the job's text.
class PlotRecording : public PlotSink
{
public:
    PlotRecording();
    ~PlotRecording() override;
    PlotRecording(const PlotRecording &) = delete;
    PlotRecording &operator=(const PlotRecording &) = delete;

    void line(QPointF from, QPointF to, const PlotPen &pen) override;
    void cross(QPointF at, double half, const PlotPen &pen) override;
    void circle(QPointF centre, double radius, const PlotPen &pen) override;
    void arc(QPointF from, const ArcSteps &steps, const PlotPen &pen) override;

    // Hands every call recorded on to sink, in order, and leaves the recording empty; the memory
    // of what was handed on is given back as the replay goes.
    void replayInto(PlotSink &sink);

    // The bytes the recording holds.
    size_t bytes() const;

private:
    struct Chunk;
    char *room(size_t size);
    void usePen(const PlotPen &pen);
    // Writes the point as floats when they hold it exactly, else as doubles; marks continuation.
    void point(QPointF p);

    std::vector<std::unique_ptr<Chunk>> m_chunks;
    PlotPen m_pen;
    bool m_hasPen = false;
    QPointF m_last; // where the last line recorded ended
    bool m_hasLast = false;
};

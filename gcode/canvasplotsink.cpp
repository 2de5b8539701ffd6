#include "gcode/canvasplotsink.h"

#include <cmath>

namespace {

// Below this length (in pixels) a continuing move is gathered instead of drawn.
constexpr double GatherBelow = 1.0;
// A run is drawn once it has this many vertices, so it never grows with the job.
constexpr size_t MaxRun = 4096;

} // namespace

CanvasPlotSink::CanvasPlotSink(Canvas &canvas, const PlotScale &scale)
    : m_canvas(canvas)
    , m_scale(scale)
{
    m_run.reserve(MaxRun);
}

CanvasPlotSink::~CanvasPlotSink()
{
    flush();
}

void CanvasPlotSink::clear(quint32 rgb)
{
    m_run.clear();
    m_pending = false;
    m_canvas.fillRect(QRectF(QPointF(0, 0), m_scale.pixels), rgb);
}

void CanvasPlotSink::usePen(const PlotPen &pen)
{
    if (m_hasPen && pen == m_pen)
        return;
    flush();
    m_pen = pen;
    m_hasPen = true;
    m_canvas.setPen(pen.rgb, pen.width);
}

void CanvasPlotSink::flush()
{
    if (m_pending) {
        m_run.push_back(m_pendingEnd);
        m_pending = false;
    }
    if (m_run.size() >= 2)
        m_canvas.polyline(m_run.data(), int(m_run.size()));
    m_run.clear();
}

void CanvasPlotSink::line(QPointF from, QPointF to, const PlotPen &pen)
{
    usePen(pen);
    const QPointF a = m_scale.toPixels(from);
    const QPointF b = m_scale.toPixels(to);
    const bool continues = !m_run.empty() && a == (m_pending ? m_pendingEnd : m_run.back());
    if (!continues) {
        flush();
        m_run.push_back(a);
        m_run.push_back(b);
        return;
    }
    const QPointF &last = m_run.back();
    if (std::hypot(b.x() - last.x(), b.y() - last.y()) < GatherBelow) {
        m_pendingEnd = b;
        m_pending = true;
        return;
    }
    m_pending = false;
    m_run.push_back(b);
    if (m_run.size() >= MaxRun) {
        const QPointF end = m_run.back();
        flush();
        m_run.push_back(end);
    }
}

void CanvasPlotSink::cross(QPointF at, double half, const PlotPen &pen)
{
    usePen(pen);
    flush();
    const QPointF c = m_scale.toPixels(at);
    const double hx = m_scale.xPixels(half);
    const double hy = m_scale.yPixels(half);
    m_canvas.line(QPointF(c.x() - hx, c.y()), QPointF(c.x() + hx, c.y()));
    m_canvas.line(QPointF(c.x(), c.y() - hy), QPointF(c.x(), c.y() + hy));
}

void CanvasPlotSink::circle(QPointF centre, double radius, const PlotPen &pen)
{
    usePen(pen);
    flush();
    m_canvas.circle(m_scale.toPixels(centre), m_scale.xPixels(radius));
}

#include "gcode/canvasplotsink.h"

#include <cmath>

namespace {

// Below this length (in pixels) a continuing move is gathered instead of drawn.
constexpr double GatherBelow = 1.0;

} // namespace

CanvasPlotSink::CanvasPlotSink(Canvas &canvas, const PlotScale &scale)
    : m_canvas(canvas)
    , m_scale(scale)
{ }

CanvasPlotSink::~CanvasPlotSink()
{
    flush();
}

void CanvasPlotSink::clear(quint32 rgb)
{
    m_pending = false;
    m_hasLast = false;
    m_canvas.fillRect(QRectF(QPointF(0, 0), m_scale.pixels), rgb);
}

void CanvasPlotSink::usePen(const PlotPen &pen)
{
    if (m_hasPen && pen == m_pen)
        return;
    flush();
    m_hasLast = false;
    m_pen = pen;
    m_hasPen = true;
    m_canvas.setPen(pen.rgb, pen.width);
}

void CanvasPlotSink::flush()
{
    if (!m_pending)
        return;
    m_canvas.line(m_last, m_pendingEnd);
    m_last = m_pendingEnd;
    m_pending = false;
}

void CanvasPlotSink::line(QPointF from, QPointF to, const PlotPen &pen)
{
    usePen(pen);
    const QPointF a = m_scale.toPixels(from);
    const QPointF b = m_scale.toPixels(to);
    const bool continues = m_hasLast && a == (m_pending ? m_pendingEnd : m_last);
    if (!continues) {
        flush();
        m_canvas.line(a, b);
        m_last = b;
        m_hasLast = true;
        return;
    }
    if (std::hypot(b.x() - m_last.x(), b.y() - m_last.y()) < GatherBelow) {
        m_pendingEnd = b;
        m_pending = true;
        return;
    }
    m_canvas.line(m_last, b);
    m_last = b;
    m_pending = false;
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
    m_hasLast = false;
}

void CanvasPlotSink::circle(QPointF centre, double radius, const PlotPen &pen)
{
    usePen(pen);
    flush();
    m_canvas.circle(m_scale.toPixels(centre), m_scale.xPixels(radius));
    m_hasLast = false;
}

#include "gcode/canvasplotsink.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this length (in pixels) a continuing move is gathered instead of drawn.
constexpr double GatherBelow = 1.0;
// A run is drawn once it has this many vertices, so it never grows with the job.
constexpr size_t MaxRun = 4096;

// Whether b lies less than a pixel from a: the squared length settles all but the lengths
// within rounding of a pixel, which the exact length decides.
bool withinPixel(QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double squared = dx * dx + dy * dy;
    if (squared < 0.999999)
        return true;
    if (squared > 1.000001)
        return false;
    return std::hypot(dx, dy) < GatherBelow;
}

// The length from a to b for the count of arc vertices passed over: a square root instead of
// std::hypot, which is several times slower; the two differ by rounding, far less than the slack
// that count keeps.
double distance(QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    return std::sqrt(dx * dx + dy * dy);
}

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
    extend(b);
}

void CanvasPlotSink::extend(QPointF b)
{
    if (withinPixel(m_run.back(), b)) {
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

void CanvasPlotSink::arc(QPointF from, const ArcSteps &steps, const PlotPen &pen)
{
    if (steps.count == 0)
        return;
    line(from, steps.vertex(0), pen);
    // Each chord after the first continues the run, so a vertex only matters when it lies a
    // pixel or more from the run's last vertex, or when it is the arc's last. One degree moves a
    // vertex at most perDegree pixels (and rounding at most slack), so the vertices that cannot
    // reach a pixel are passed over without being worked out.
    const double s = std::max(
        std::fabs(m_scale.pixels.width() / m_scale.width), std::fabs(m_scale.pixels.height() / m_scale.height));
    const double perDegree = s * double(steps.r) * (M_PI / 180) * 1.0001;
    const double slack
        = 2 * s * 1e-6 * (std::fabs(double(steps.cx)) + std::fabs(double(steps.cy)) + double(steps.r) + 1) + 1e-6;
    const int last = steps.count - 1;
    if (!(perDegree > 0) || !std::isfinite(perDegree) || !std::isfinite(slack)) {
        for (int k = 1; k <= last; ++k)
            line(steps.vertex(k - 1), steps.vertex(k), pen);
        return;
    }
    const QPointF start = m_pending ? m_pendingEnd : m_run.back();
    double ahead = distance(start, m_run.back());
    for (int j = 0; j < last;) {
        // The most vertices after j certain to stay within the pixel.
        const double room = (GatherBelow - slack - ahead) / perDegree;
        const int skip = room > 1 ? int(std::min(std::ceil(room) - 1, double(last))) : 0;
        const int k = std::min(j + skip + 1, last);
        const QPointF b = m_scale.toPixels(steps.vertex(k));
        extend(b);
        ahead = m_pending ? distance(b, m_run.back()) : 0;
        j = k;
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

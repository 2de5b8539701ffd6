#include "textjob/previewpen.h"

#include "core/modtrig.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

float distance(QPointF a, QPointF b)
{
    const float dx = float(a.x()) - float(b.x());
    const float dy = float(a.y()) - float(b.y());
    return std::sqrt(dx * dx + dy * dy);
}

// Strokes shorter than this many pixels are joined into one.
constexpr double JoinPixels = 1.0;

} // namespace

void PreviewPen::begin(Canvas *canvas, QPointF topLeft, double scale, QSizeF pixels)
{
    m_canvas = canvas;
    m_topLeft = topLeft;
    m_scale = scale > 0 && std::isfinite(scale) ? scale : 1;
    m_pixels = pixels;
    m_runKind = Kind::None;
    m_penSet = false;
    m_lastDrawnEnd = m_pos;
}

void PreviewPen::end()
{
    flush();
    m_canvas = nullptr;
}

void PreviewPen::usePen(quint32 rgb, int width)
{
    if (m_penSet && m_penRgb == rgb && m_penWidth == width)
        return;
    m_canvas->setPen(rgb, width);
    m_penSet = true;
    m_penRgb = rgb;
    m_penWidth = width;
}

void PreviewPen::flush()
{
    if (m_runKind != Kind::None && m_runStart != m_runEnd)
        emitLine(m_runKind, m_runStart, m_runEnd, m_runRgb);
    m_runKind = Kind::None;
}

void PreviewPen::segment(Kind kind, QPointF from, QPointF to, quint32 rgb)
{
    if (!m_canvas)
        return;
    const QPointF a = toPixel(from);
    const QPointF b = toPixel(to);
    if (m_runKind != kind || m_runRgb != rgb || m_runEnd != a) {
        flush();
        m_runKind = kind;
        m_runRgb = rgb;
        m_runStart = a;
    }
    m_runEnd = b;
    const double dx = b.x() - m_runStart.x();
    const double dy = b.y() - m_runStart.y();
    if (dx * dx + dy * dy >= JoinPixels * JoinPixels) {
        emitLine(kind, m_runStart, b, rgb);
        m_runStart = b;
    }
}

void PreviewPen::emitLine(Kind kind, QPointF a, QPointF b, quint32 rgb)
{
    if (kind == Kind::Travel) {
        usePen(rgb, 1);
        m_canvas->line(a, b);
        return;
    }
    usePen(rgb, m_lineWidth);
    m_canvas->line(a, b);
    m_lastDrawnEnd = b;
    if (m_clone.cols <= 0 || m_clone.rows <= 0 || (m_clone.cols == 1 && m_clone.rows == 1))
        return;
    // Only the cells whose copy can reach the canvas are drawn: a fixture of thousands of
    // cells must not stall the preview, and copies off the picture show nothing.
    const double dx = m_clone.colDist * m_scale;
    const double dy = m_clone.rowDist * m_scale;
    const double margin = m_lineWidth + 1;
    auto range = [margin](double lo, double hi, double step, double extent, int count, int &first, int &last) {
        first = 0;
        last = count - 1;
        if (step > 0) {
            first = std::max(0, int(std::ceil((-margin - hi) / step)));
            last = std::min(count - 1, int(std::floor((extent + margin - lo) / step)));
        } else if (step < 0) {
            first = std::max(0, int(std::ceil((extent + margin - lo) / step)));
            last = std::min(count - 1, int(std::floor((-margin - hi) / step)));
        } else {
            last = std::min(last, 0); // every copy lies on the first
        }
    };
    int i0, i1, j0, j1;
    range(std::min(a.x(), b.x()), std::max(a.x(), b.x()), dx, m_pixels.width(), m_clone.cols, i0, i1);
    range(std::min(a.y(), b.y()), std::max(a.y(), b.y()), dy, m_pixels.height(), m_clone.rows, j0, j1);
    bool any = false;
    for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) {
            if (i == 0 && j == 0)
                continue;
            if (!any) {
                usePen(m_clone.rgb, m_lineWidth);
                any = true;
            }
            const QPointF shift(i * dx, j * dy);
            m_canvas->line(a + shift, b + shift);
            m_lastDrawnEnd = b + shift;
        }
    }
}

void PreviewPen::MovePen(float x, float y, quint32 rgb, bool penDown)
{
    const QPointF to(x, y);
    if (penDown) {
        TrackNearestPoint(float(m_pos.x()), float(m_pos.y()), x, y);
        segment(Kind::Stroke, m_pos, to, rgb);
    } else if (m_travelShown) {
        segment(Kind::Travel, m_pos, to, m_travelRgb);
    }
    m_pos = to;
}

void PreviewPen::moveArc(float endX, float endY, float centreX, float centreY, quint32 rgb, bool clockwise)
{
    TrackNearestPoint(float(m_pos.x()), float(m_pos.y()), endX, endY);
    float start = 0, finish = 0, radius = 0, ignored = 0;
    modTrig::PointAngleDistance(centreX, centreY, float(m_pos.x()), float(m_pos.y()), start, ignored);
    modTrig::PointAngleDistance(centreX, centreY, endX, endY, finish, radius);
    auto stepTo = [&](float a) {
        float px = 0, py = 0;
        modTrig::PolarPoint(centreX, centreY, a, radius, px, py);
        const QPointF p(px, py);
        segment(Kind::Stroke, m_pos, p, rgb);
        m_pos = p;
    };
    if (std::isfinite(start) && std::isfinite(finish) && std::isfinite(radius)) {
        if (clockwise) {
            if (start <= finish)
                finish -= 360;
            for (float a = start; a >= finish; a -= 1)
                stepTo(a);
        } else {
            if (start >= finish)
                start -= 360;
            for (float a = start; a <= finish; a += 1)
                stepTo(a);
        }
    }
    const QPointF end(endX, endY);
    segment(Kind::Stroke, m_pos, end, rgb);
    m_pos = end;
}

void PreviewPen::DrawReferenceMark(quint32 rgb, float x, float y, float halfLength)
{
    flush();
    usePen(rgb, 1);
    m_canvas->cross(toPixel(QPointF(x, y)), halfLength * m_scale);
}

void PreviewPen::TrackNearestPoint(float x1, float y1, float x2, float y2)
{
    if (!m_picking)
        return;
    for (const QPointF p : {QPointF(x1, y1), QPointF(x2, y2)}) {
        const float d = distance(m_click, p);
        if (d < m_bestDistance) {
            m_bestDistance = d;
            m_bestLine = m_currentLine;
        }
    }
}

void PreviewPen::startPick(QPointF click)
{
    m_picking = true;
    m_click = click;
    m_bestDistance = 9999;
    m_bestLine = 0;
}

void PreviewPen::plainLine(QPointF a, QPointF b, quint32 rgb, int width)
{
    flush();
    usePen(rgb, width);
    m_canvas->line(toPixel(a), toPixel(b));
}

void PreviewPen::circle(QPointF centre, float radius, quint32 rgb, int width)
{
    flush();
    usePen(rgb, width);
    m_canvas->circle(toPixel(centre), std::fabs(radius) * m_scale);
}

void PreviewPen::fillRect(QPointF a, QPointF b, quint32 rgb)
{
    flush();
    m_canvas->fillRect(QRectF(toPixel(a), toPixel(b)).normalized(), rgb);
}

void PreviewPen::fillPixels(const QRectF &pixelRect, quint32 rgb)
{
    flush();
    m_canvas->fillRect(pixelRect, rgb);
}

void PreviewPen::image(const QRectF &jobRect, const QImage &img)
{
    flush();
    m_canvas->image(QRectF(toPixel(jobRect.topLeft()), toPixel(jobRect.bottomRight())), img);
}

void PreviewPen::textAtLastLine(const QString &text, quint32 rgb)
{
    flush();
    m_canvas->text(m_lastDrawnEnd, text, rgb);
}

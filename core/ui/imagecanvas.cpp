#include "core/ui/imagecanvas.h"

#include "core/ui/bandedimagecanvas.h"

#include <QFontMetricsF>

#include <algorithm>

ImageCanvas::ImageCanvas(QImage &image, bool antialias)
    : m_painter(&image)
{
    m_painter.setRenderHint(QPainter::Antialiasing, antialias);
}

ImageCanvas::~ImageCanvas()
{
    sendLines();
}

std::unique_ptr<Canvas> ImageCanvas::onThreads()
{
    if (m_handedOut || m_painter.testRenderHint(QPainter::Antialiasing) || !m_painter.isActive()
        || m_painter.device()->devType() != QInternal::Image)
        return nullptr;
    sendLines();
    return BandedImageCanvas::overPixelsOf(*static_cast<QImage *>(m_painter.device()));
}

void ImageCanvas::paintLines()
{
    stroking();
    m_painter.drawLines(m_lines.data(), int(m_lines.size()));
    m_lines.clear();
}

void ImageCanvas::restorePen()
{
    m_painter.setPen(m_pen);
    // The painter holds no brush unless an outline was filled or the caller had it: a brush of
    // none set for every pen shares one counter with every other painter, on every thread.
    if (m_filling || m_handedOut)
        m_painter.setBrush(Qt::NoBrush);
    m_filling = false;
}

void ImageCanvas::setPen(quint32 rgb, double width)
{
    sendLines();
    const bool thin = width <= 2;
    // A drawing goes back and forth between a few pens (a job's and its clone copies'): each is
    // made once. Making a pen touches a counter every painter shares, on every thread.
    const auto kept = std::find_if(
        m_pens.begin(), m_pens.end(), [&](const KeptPen &k) { return k.used && k.rgb == rgb && k.width == width; });
    if (kept != m_pens.end()) {
        m_pen = kept->pen;
    } else {
        QPen pen { QColor(QRgb(rgb)) };
        pen.setWidthF(width);
        // Round ends show only on wide pens; on thin ones they look like square ends and make every
        // line a curved outline, many times slower to fill.
        pen.setCapStyle(thin ? Qt::SquareCap : Qt::RoundCap);
        pen.setJoinStyle(thin ? Qt::MiterJoin : Qt::RoundJoin);
        m_pen = pen;
        m_pens[m_nextPen] = { true, rgb, width, pen };
        m_nextPen = (m_nextPen + 1) % m_pens.size();
    }
    restorePen();
    // A pen of one pixel or less takes the painter's thin-line path, which no outline matches.
    m_outlines = thin && width > 1 && !m_painter.testRenderHint(QPainter::Antialiasing);
    m_batchLines = thin && !m_painter.testRenderHint(QPainter::Antialiasing);
}

void ImageCanvas::line(QPointF from, QPointF to)
{
    if (m_batchLines) {
        m_lines.emplace_back(from, to);
        if (m_lines.size() >= 1024)
            paintLines();
        return;
    }
    stroking();
    m_painter.drawLine(from, to);
}

void ImageCanvas::polyline(const QPointF *points, int count)
{
    sendLines();
    if (m_outlines && m_painter.worldTransform().type() == QTransform::TxNone
        && m_outline.build(points, count, m_pen.widthF(), m_pen.miterLimit())) {
        if (!m_filling) {
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(m_pen.color());
            m_filling = true;
        }
        m_painter.drawPolygon(m_outline.data(), m_outline.size(), Qt::WindingFill);
        return;
    }
    stroking();
    // One stroke for a whole run: a wide pen costs a path per call, not per segment.
    m_painter.drawPolyline(points, count);
}

void ImageCanvas::arc(QPointF centre, double radius, double startDeg, double sweepDeg)
{
    sendLines();
    stroking();
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    m_painter.drawArc(box, qRound(startDeg * 16), qRound(sweepDeg * 16));
}

void ImageCanvas::circle(QPointF centre, double radius)
{
    sendLines();
    stroking();
    m_painter.drawEllipse(centre, radius, radius);
}

void ImageCanvas::cross(QPointF at, double half)
{
    sendLines();
    stroking();
    m_painter.drawLine(QPointF(at.x() - half, at.y()), QPointF(at.x() + half, at.y()));
    m_painter.drawLine(QPointF(at.x(), at.y() - half), QPointF(at.x(), at.y() + half));
}

void ImageCanvas::fillRect(const QRectF &rect, quint32 rgb)
{
    sendLines();
    m_painter.fillRect(rect, QColor(QRgb(rgb)));
}

void ImageCanvas::text(QPointF topLeft, const QString &text, quint32 rgb)
{
    sendLines();
    stroking();
    const QPen old = m_painter.pen();
    m_painter.setPen(QColor(QRgb(rgb)));
    const QFontMetricsF fm(m_painter.font());
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), text);
    m_painter.setPen(old);
}

void ImageCanvas::image(const QRectF &target, const QImage &img)
{
    sendLines();
    m_painter.drawImage(target, img);
}

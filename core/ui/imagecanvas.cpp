#include "core/ui/imagecanvas.h"

#include "core/ui/bandedimagecanvas.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// Whole pixels of coordinates held near the image first, without the library's slower rounding.
int floorWithin(double v, int hi)
{
    v = std::clamp(v, -1.0, double(hi));
    const int i = int(v);
    return i - int(v < i);
}

int ceilWithin(double v, int hi)
{
    v = std::clamp(v, -1.0, double(hi));
    const int i = int(v);
    return i + int(v > i);
}

} // namespace

ImageCanvas::ImageCanvas(QImage &image, bool antialias)
    : m_painter(&image)
{
    m_painter.setRenderHint(QPainter::Antialiasing, antialias);
    if (m_painter.isActive()) {
        m_changedRowsEnd = image.height();
        m_changed = ChangedPixels(image.height());
    }
    if (m_painter.isActive() && strokesItself(image.format(), 2)) {
        m_bits = image.constBits();
        m_stride = image.bytesPerLine();
        m_width = image.width();
        m_height = image.height();
        m_limit = QRect(0, 0, m_width, m_height);
        // The painter has the image to itself (detached) since it began on it.
        m_raster.emplace(const_cast<uchar *>(m_bits), m_stride, m_limit);
    }
}

void ImageCanvas::limitTo(const QRect &area)
{
    sendLines();
    m_painter.setClipRect(area);
    m_limit = m_limit.intersected(area);
    if (m_raster)
        m_raster->setLimit(m_limit);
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

std::optional<ChangedPixels> ImageCanvas::changedPixels() const
{
    // The caller's painting through the painter is not counted.
    if (m_changedAnywhere || m_handedOut)
        return std::nullopt;
    ChangedPixels changed = m_changed;
    const QPaintDevice *device = m_painter.device();
    if (!device || !(m_changedLeft <= m_changedRight) || !(m_changedTop <= m_changedBottom))
        return changed;
    const auto within = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
    const int left = within(std::floor(m_changedLeft), device->width());
    const int right = within(std::ceil(m_changedRight), device->width());
    const int top = within(std::floor(m_changedTop), device->height());
    const int bottom = within(std::ceil(m_changedBottom), device->height());
    changed.box = QRect(left, top, right - left, bottom - top);
    return changed;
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
    m_penStale = false;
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
    m_penStale = true;
    // A pen of one pixel or less takes the painter's thin-line path, which no outline matches.
    m_outlines = thin && width > 1 && !m_painter.testRenderHint(QPainter::Antialiasing);
    m_penPixel = 0xff000000u | (rgb & 0xffffffu);
    m_lineReach = std::max(width, 1.0) + 2;
    m_joinReach = std::max(width, 1.0) * std::max(m_pen.miterLimit(), 1.0) + 2;
    m_ownStrokes
        = m_raster && !m_handedOut && StrokeRaster::strokes(width) && !m_painter.testRenderHint(QPainter::Antialiasing);
    if (m_ownStrokes)
        m_raster->setPen(m_penPixel, width, m_pen.miterLimit());
    m_batchLines = thin && !m_ownStrokes && !m_painter.testRenderHint(QPainter::Antialiasing);
    // The pen is opaque (a colour of 24 bits), so a pixel it paints holds exactly this.
    m_skipCovered = (m_batchLines || m_ownStrokes) && m_bits && !m_handedOut && std::isfinite(width);
}

bool ImageCanvas::covered(QPointF from, QPointF to) const
{
    // The pixels a line can paint: those whose centres lie within its stroke, a rectangle of its
    // width from end to end and half its width past each (square ends), the painter's rounding of
    // the ends a little beyond it. Thin pens (a pixel or less) paint the pixels along the line,
    // its ends rounded to whole pixels: up to a pixel and a half past them, and a pixel beside.
    const double width = m_pen.widthF();
    const bool thin = width <= 1;
    const double half = thin ? 0.5 : width / 2;
    const double pastEnds = half + (thin ? 1.25 : 0.125);
    const double beside = half + (thin ? 0.625 : 0.125);
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double lengthSquared = dx * dx + dy * dy;
    // Long lines are seldom covered whole: they are not worth the looking.
    if (!(lengthSquared <= 64 * 64) || !std::isfinite(from.x()) || !std::isfinite(from.y()))
        return false;
    const auto pixel = [this](int x, int y) { return reinterpret_cast<const quint32 *>(m_bits + y * m_stride)[x]; };
    // The pixel where the line ends is the likeliest to be new (looked at before the root is
    // taken, which most lines then need not).
    const int endX = floorWithin(to.x(), m_width);
    const int endY = floorWithin(to.y(), m_height);
    if (m_limit.contains(endX, endY) && pixel(endX, endY) != m_penPixel)
        return false;
    const double length = std::sqrt(lengthSquared);
    // A line of no length paints a square about its point. The stroke lies within the box of its
    // corners: every pixel whose centre the box holds must be the pen's already.
    const double over = length > 0 ? 1 / length : 0;
    const double ux = length > 0 ? std::fabs(dx) * over : 1;
    const double uy = std::fabs(dy) * over;
    const double side = length > 0 ? beside : std::max(beside, pastEnds);
    const double spreadX = ux * pastEnds + uy * side;
    const double spreadY = uy * pastEnds + ux * side;
    return boxHoldsPen(ceilWithin(std::min(from.x(), to.x()) - spreadX - 0.5, m_width),
        floorWithin(std::max(from.x(), to.x()) + spreadX - 0.5, m_width),
        ceilWithin(std::min(from.y(), to.y()) - spreadY - 0.5, m_height),
        floorWithin(std::max(from.y(), to.y()) + spreadY - 0.5, m_height));
}

bool ImageCanvas::boxHoldsPen(int x0, int x1, int y0, int y1) const
{
    // Only the pixels the painter may change: the others stay as they are whatever they hold.
    x0 = std::max(x0, m_limit.left());
    x1 = std::min(x1, m_limit.right());
    y0 = std::max(y0, m_limit.top());
    y1 = std::min(y1, m_limit.bottom());
    // Wholly off the image (no pixel to change), or every pixel it can reach already the pen's.
    if (x0 > x1 || y0 > y1)
        return true;
    for (int y = y0; y <= y1; ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(m_bits + y * m_stride);
        bool same = true;
        for (int x = x0; x <= x1; ++x)
            same &= row[x] == m_penPixel;
        if (!same)
            return false;
    }
    return true;
}

bool ImageCanvas::coveredPolyline(const QPointF *points, int count)
{
    // The points the stroke is made of, as the stroke takes them.
    StrokeRaster::keptPoints(points, count, m_kept);
    const int n = int(m_kept.size());
    if (n == 1)
        return true; // a polyline of no length paints nothing
    for (int k = 0; k + 1 < n; ++k) {
        if (!covered(m_kept[size_t(k)], m_kept[size_t(k) + 1]))
            return false;
    }
    // The joins reach past the segments, as far as the stroke takes them.
    const auto holds = [&](QPointF at, QPointF in, QPointF out) {
        // A margin for the rounding of the stroke's points.
        const double reach = m_raster->joinReach(in, out) + 0.25;
        return boxHoldsPen(ceilWithin(at.x() - reach - 0.5, m_width), floorWithin(at.x() + reach - 0.5, m_width),
            ceilWithin(at.y() - reach - 0.5, m_height), floorWithin(at.y() + reach - 0.5, m_height));
    };
    for (int k = 1; k + 1 < n; ++k) {
        const QPointF at = m_kept[size_t(k)];
        if (!holds(at, at - m_kept[size_t(k) - 1], m_kept[size_t(k) + 1] - at))
            return false;
    }
    // A closed polyline joins its last segment to its first.
    if (n > 2 && StrokeRaster::samePoint(m_kept.front(), m_kept.back())
        && !holds(m_kept[0], m_kept[size_t(n) - 1] - m_kept[size_t(n) - 2], m_kept[1] - m_kept[0]))
        return false;
    return true;
}

void ImageCanvas::line(QPointF from, QPointF to)
{
    if (m_ownStrokes) {
        // Not looked at first: a stroke of its own costs about what the looking would.
        changes(from, to, m_lineReach);
        if (m_raster->line(from, to))
            return;
    }
    if (m_batchLines) {
        // The lines waiting are of the same pen: painted, they only set more pixels to its colour.
        if (m_skipCovered && covered(from, to))
            return;
        changes(from, to, m_lineReach);
        m_lines.emplace_back(from, to);
        if (m_lines.size() >= 1024)
            paintLines();
        return;
    }
    changes(from, to, m_lineReach);
    stroking();
    m_painter.drawLine(from, to);
}

void ImageCanvas::polyline(const QPointF *points, int count)
{
    sendLines();
    // Each segment, with the joins at its ends.
    for (int i = 0; i < count; ++i)
        changes(points[i > 0 ? i - 1 : 0], points[i], m_joinReach);
    if (m_ownStrokes) {
        // As single lines: a run drawn over the pixels its pen has painted already changes none.
        if (m_skipCovered && coveredPolyline(points, count))
            return;
        if (m_raster->polyline(points, count))
            return;
    }
    if (m_outlines && m_painter.worldTransform().type() == QTransform::TxNone
        && m_outline.build(points, count, m_pen.widthF(), m_pen.miterLimit())) {
        const QRgb colour = m_pen.color().rgba();
        if (!m_filling) {
            m_painter.setPen(Qt::NoPen);
            m_filling = true;
            m_brush = ~colour;
        }
        if (m_brush != colour) {
            m_painter.setBrush(m_pen.color());
            m_brush = colour;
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
    changes(centre, centre, radius + m_lineReach);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    m_painter.drawArc(box, qRound(startDeg * 16), qRound(sweepDeg * 16));
}

void ImageCanvas::circle(QPointF centre, double radius)
{
    sendLines();
    changes(centre, centre, radius + m_lineReach);
    stroking();
    m_painter.drawEllipse(centre, radius, radius);
}

void ImageCanvas::cross(QPointF at, double half)
{
    sendLines();
    changes(at, at, half + m_lineReach);
    stroking();
    m_painter.drawLine(QPointF(at.x() - half, at.y()), QPointF(at.x() + half, at.y()));
    m_painter.drawLine(QPointF(at.x(), at.y() - half), QPointF(at.x(), at.y() + half));
}

void ImageCanvas::fillRect(const QRectF &rect, quint32 rgb)
{
    sendLines();
    changes(rect.topLeft(), rect.bottomRight(), 1);
    m_painter.fillRect(rect, QColor(QRgb(rgb)));
}

void ImageCanvas::text(QPointF topLeft, const QString &text, quint32 rgb)
{
    sendLines();
    m_changedAnywhere = true; // as far as the font reaches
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
    changes(target.topLeft(), target.bottomRight(), 1);
    m_painter.drawImage(target, img);
}

/*
 * Draws the job into an off-screen image on a single scale from job units to pixels.
 * RedrawJobPreview() works out m_scale afresh before drawing and toJobUnits() divides by it, so a
 * click maps back onto the picture on view. Picking changes just the selection; the caller has to
 * redraw to show it.
 */
#include "textjob/ui/plainjobpreview.h"

#include "core/ui/imagecanvas.h"
#include "textjob/jobediting.h"
#include "textjob/textjob.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr quint32 Grey = 0xE0E0E0;
constexpr quint32 Draw = 0x000000;
constexpr quint32 Selected = 0xFF0000;
} // namespace

PlainJobPreview::PlainJobPreview(TextJob &job, QWidget *parent)
    : QWidget(parent)
    , m_job(job)
{
    setObjectName(QStringLiteral("preview"));
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
}

void PlainJobPreview::SetPreviewExtents()
{
    // One unit is added beyond the furthest position to leave room for its cross. With 7 as the
    // largest coordinate extent is 8, and a 400 by 300 pane gives 300 / 8 = 37.5 pixels per unit.
    // An empty job keeps 4.
    double extent = 4;
    for (int i = 0; i < m_job.iJobLineCount(); ++i) {
        const JobObject o = m_job.GetJobObject(i);
        // An infinite coordinate would push extent up to the cap below and squeeze the other lines
        // into the corner.
        if (std::isfinite(o.XPos))
            extent = std::max(extent, double(o.XPos) + 1);
        if (std::isfinite(o.YPos))
            extent = std::max(extent, double(o.YPos) + 1);
    }
    // With extent at most 1e6 and side at least 1, m_scale cannot reach zero, which toJobUnits()
    // divides by.
    extent = std::min(extent, 1e6);
    const int side = std::max(1, std::min(width(), height()));
    m_scale = side / extent;
}

void PlainJobPreview::RedrawJobPreview()
{
    SetPreviewExtents();
    m_image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    ImageCanvas canvas(m_image, true);
    canvas.fillRect(QRectF(0, 0, m_image.width(), m_image.height()), Grey);
    const LineSelection &sel = m_job.selection();
    for (int i = 0; i < m_job.iJobLineCount(); ++i) {
        const JobObject o = m_job.GetJobObject(i);
        const quint32 colour = sel.IsLineSelected(i) ? Selected : Draw;
        const QPointF at(o.XPos * m_scale, o.YPos * m_scale);
        canvas.setPen(colour, 1);
        canvas.cross(at, 5);
        canvas.text(at + QPointF(6, 2), JobEditing::JobLineLabel(o), colour);
    }
    update();
}

void PlainJobPreview::PickNearestObject(double x, double y, bool toggle)
{
    int nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < m_job.iJobLineCount(); ++i) {
        const JobObject o = m_job.GetJobObject(i);
        const double d = std::hypot(o.XPos - x, o.YPos - y);
        // The strict comparison keeps the earlier of two equally near lines and passes over a NaN
        // or infinite distance. If no line qualifies, nearest stays -1 and the selection is
        // untouched.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (nearest >= 0)
        m_job.selection().ToggleLineSelection(nearest, toggle);
}

QPointF PlainJobPreview::toJobUnits(QPointF pixel) const
{
    return pixel / m_scale;
}

void PlainJobPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_image.isNull())
        p.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
    else
        p.drawImage(0, 0, m_image);
}

void PlainJobPreview::resizeEvent(QResizeEvent *)
{
    // The scale depends on the widget's size, so the picture is drawn anew rather than stretched.
    RedrawJobPreview();
}

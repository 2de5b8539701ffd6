/*
 * Draws the preview into an off-screen image and copies that image to the screen on paint. Both
 * redraw() and pick() fill a fresh image, store it in m_image and end in finish(), which repaints,
 * signals and queues a further redraw if one is due. While m_drawing is set, a redraw() just
 * leaves a note in m_again and a pick() is dropped with -1.
 */
#include "textjob/ui/jobpreviewwidget.h"

#include "core/ui/bandedimagecanvas.h"
#include "core/ui/imagecanvas.h"
#include "textjob/jobpreview.h"
#include "textjob/textjob.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

JobPreviewWidget::JobPreviewWidget(JobPreview &preview, QWidget *parent)
    : QWidget(parent)
    , m_preview(preview)
{
    // Qt no longer clears the background before a paint, so paintEvent() has to fill the area
    // itself even when there is no image yet.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 80);
    // The preview keeps the picture it draws, so that a redraw that changes nothing (a splitter
    // moved back, View > Refresh) costs no drawing; it paints that picture in bands on several
    // threads, pixel for pixel as one canvas would.
    m_preview.pictureCanvas
        = [](QImage &image, int bands) { return std::make_unique<BandedImageCanvas>(image, bands); };
}

void JobPreviewWidget::setJob(TextJob *job)
{
    m_job = job;
    m_preview.setJob(job);
}

void JobPreviewWidget::redraw()
{
    if (m_drawing) {
        m_again = true;
        return;
    }
    m_drawing = true;
    // A local image, so a paint event arriving in the middle of the drawing still shows the last
    // complete picture. The minimum of 1 by 1 avoids a null image for a widget without area.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    {
        ImageCanvas canvas(image);
        m_preview.RedrawJobPreview(canvas, QSizeF(image.size()));
    }
    m_image = image;
    finish();
}

void JobPreviewWidget::finish()
{
    // Cleared before the signal, so a slot of redrawn() can itself ask for a redraw or a pick.
    m_drawing = false;
    update();
    emit redrawn();
    // However many requests came in meanwhile, one redraw answers them. The zero timer starts it
    // from the event loop rather than nested in the current call.
    if (m_again || m_preview.redrawPending()) {
        m_again = false;
        QTimer::singleShot(0, this, &JobPreviewWidget::redraw);
    }
}

void JobPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_image.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(0, 0, m_image);
}

void JobPreviewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redraw();
}

void JobPreviewWidget::mousePressEvent(QMouseEvent *event)
{
    if (!m_clickPicks || event->button() != Qt::LeftButton)
        return;
    const bool toggle = event->modifiers().testFlag(Qt::ControlModifier);
    const int line = pick(m_preview.toJob(event->position()), toggle);
    // pick() has been through finish() by now, so redrawn() reaches listeners before picked().
    if (line >= 0)
        emit picked(line, toggle);
}

int JobPreviewWidget::pick(QPointF jobPoint, bool toggle)
{
    if (!m_job || m_drawing)
        return -1;
    m_drawing = true;
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    int line = -1;
    {
        ImageCanvas canvas(image);
        line = m_preview.PickNearestObject(canvas, QSizeF(image.size()), jobPoint, toggle, *m_job);
    }
    m_image = image;
    finish();
    return line;
}

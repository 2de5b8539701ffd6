/*
 * Keeps a widget's picture in m_image, so that a paint event only copies it out. show() compares
 * the new calls with m_shown, repaints the areas that differ and keeps the new calls for the next
 * comparison. This holds only while m_shown matches the pixels, so fitImage() and clear() reset it
 * when they refill the image, and the next show() paints everything.
 */
#include "gcode/ui/plotview.h"

#include "core/ui/bandedimagecanvas.h"

#include <QPainter>
#include <QResizeEvent>

PlotView::PlotView(QWidget *parent)
    : QWidget(parent)
{
    // Qt does not erase the widget before a paint event; the image covers it entirely.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    m_image = QImage(QSize(1, 1), QImage::Format_RGB32);
    m_image.fill(QColor(QRgb(m_background)));
}

QImage &PlotView::image()
{
    fitImage();
    return m_image;
}

void PlotView::fitImage()
{
    // A widget of size 0 x 0 still gets a 1 x 1 image, because an empty QImage cannot be painted
    // on.
    const QSize want = size().expandedTo(QSize(1, 1));
    if (want != m_image.size()) {
        m_shown.reset();
        m_image = QImage(want, QImage::Format_RGB32);
        m_image.fill(QColor(QRgb(m_background)));
    }
}

void PlotView::clear(quint32 rgb)
{
    m_background = rgb;
    m_shown.reset();
    fitImage();
    m_image.fill(QColor(QRgb(rgb)));
    update();
}

void PlotView::show(std::unique_ptr<CanvasCalls> calls, const PlotScale &scale)
{
    fitImage();
    std::optional<std::vector<PixelArea>> areas;
    if (m_shown && scale == m_shownScale)
        areas = changedAreas(*m_shown, *calls, m_image.size());
    // No value means a full repaint; an empty list means nothing differs, and nothing is painted.
    if (!areas) {
        BandedImageCanvas canvas(m_image);
        calls->drawOnto(canvas);
        canvas.finish();
        m_shownAreas = { PixelArea { 0, m_image.height(), 0, m_image.width() } };
        update();
    } else {
        const std::vector<CanvasCalls> reaching = calls->reachingEach(*areas);
        for (size_t i = 0; i < areas->size(); ++i) {
            const PixelArea &a = (*areas)[i];
            BandedImageCanvas canvas(m_image, a);
            reaching[i].drawOnto(canvas);
            canvas.finish();
            update(QRect(a.left, a.top, a.right - a.left, a.bottom - a.top));
        }
        m_shownAreas = std::move(*areas);
    }
    m_shown = std::move(calls);
    m_shownScale = scale;
}

void PlotView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void PlotView::resizeEvent(QResizeEvent *)
{
    fitImage();
    emit resized();
}

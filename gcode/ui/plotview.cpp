#include "gcode/ui/plotview.h"

#include "core/ui/bandedimagecanvas.h"

#include <QPainter>
#include <QResizeEvent>

PlotView::PlotView(QWidget *parent)
    : QWidget(parent)
{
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

void PlotView::show(std::unique_ptr<CanvasCalls> calls)
{
    fitImage();
    const int height = m_image.height();
    std::optional<std::vector<PixelRows>> rows;
    if (m_shown)
        rows = changedRows(*m_shown, *calls, height);
    if (!rows) {
        BandedImageCanvas canvas(m_image);
        calls->drawOnto(canvas);
        canvas.finish();
        m_shownRows = { PixelRows { 0, height } };
        update();
    } else {
        for (const PixelRows &r : *rows) {
            BandedImageCanvas canvas(m_image, r);
            calls->drawRowsOnto(canvas, r);
            canvas.finish();
            update(QRect(0, r.top, m_image.width(), r.bottom - r.top));
        }
        m_shownRows = std::move(*rows);
    }
    m_shown = std::move(calls);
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

#include "gcode/ui/plotview.h"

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
        m_image = QImage(want, QImage::Format_RGB32);
        m_image.fill(QColor(QRgb(m_background)));
    }
}

void PlotView::clear(quint32 rgb)
{
    m_background = rgb;
    fitImage();
    m_image.fill(QColor(QRgb(rgb)));
    update();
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

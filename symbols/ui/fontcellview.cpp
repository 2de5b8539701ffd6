/*
 * Shows an image that its owner draws into through surface(). Fetching or changing the image does
 * not repaint the widget, so the owner calls update() after drawing.
 */
#include "symbols/ui/fontcellview.h"

#include <QMouseEvent>
#include <QPainter>

FontCellView::FontCellView(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    // Qt no longer erases the background, so paintEvent has to fill the widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage &FontCellView::surface()
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    // A new image starts with undefined pixels, so the caller must redraw all of it.
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_RGB32);
    return m_image;
}

void FontCellView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_image.isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawImage(0, 0, m_image);
}

void FontCellView::mousePressEvent(QMouseEvent *event)
{
    emit pressed(event->position(), event->modifiers());
}

void FontCellView::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(event->position(), event->modifiers());
}

QFont designFont()
{
    QFont f;
    f.setPixelSize(11);
    return f;
}

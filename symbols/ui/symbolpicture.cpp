/*
 * Keeps a drawing in an image and paints that image on the widget.
 */
#include "symbols/ui/symbolpicture.h"

#include <QPainter>

SymbolPicture::SymbolPicture(QWidget *parent)
    : QWidget(parent)
{ }

void SymbolPicture::setPictureSize(QSize pixels)
{
    resize(pixels);
    // An empty size still gives a 1 by 1 image, since a null one cannot be drawn on.
    m_image = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    clear();
}

void SymbolPicture::clear()
{
    m_image.fill(Qt::white);
    update();
}

void SymbolPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, m_image);
}

/*
 * Paints the icon with QPainter at a requested pixel size and gathers six sizes into one QIcon.
 * Positions are fractions of the size, so one drawing serves them all, and each size is drawn
 * afresh instead of being scaled from another.
 */
#include "mainwindow/ui/programicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ProgramIcon {

QPixmap pixmap(int size)
{
    QPixmap pm(size, size);
    // A new QPixmap has undefined contents; the fill also keeps the corners outside the rounded
    // body see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Floating point keeps thin pens exact: at 16 the outline is 16 / 32 = 0.5 wide, where integer
    // division would give 0.
    const qreal s = size;
    QLinearGradient body(0, 0, 0, s);
    body.setColorAt(0, QColor(0x2f, 0x6d, 0xb5));
    body.setColorAt(1, QColor(0x12, 0x34, 0x66));
    p.setPen(QPen(QColor(0x0b, 0x22, 0x44), s / 32));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.16, s * 0.16);
    // A tool head over a cross-hair: the machine marking a part.
    p.setPen(QPen(QColor(0xff, 0xd0, 0x40), s / 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.22, s * 0.66), QPointF(s * 0.78, s * 0.66));
    p.drawLine(QPointF(s * 0.5, s * 0.44), QPointF(s * 0.5, s * 0.86));
    QPainterPath head;
    head.moveTo(s * 0.34, s * 0.16);
    head.lineTo(s * 0.66, s * 0.16);
    head.lineTo(s * 0.56, s * 0.36);
    head.lineTo(s * 0.44, s * 0.36);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
    return pm;
}

QIcon icon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64, 128 })
        icon.addPixmap(pixmap(size));
    return icon;
}

} // namespace ProgramIcon

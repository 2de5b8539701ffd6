#pragma once

#include "core/canvas.h"

#include <QImage>
#include <QPainter>

// A canvas that paints onto an image kept by its owner (a widget shows the image in its
// paintEvent; a command-line tool saves it).
class ImageCanvas : public Canvas
{
public:
    // Paints onto image, which must outlive the canvas; antialias smooths lines and arcs.
    explicit ImageCanvas(QImage &image, bool antialias = false);

    void setPen(quint32 rgb, double width) override;
    void line(QPointF from, QPointF to) override;
    void polyline(const QPointF *points, int count) override;
    void arc(QPointF centre, double radius, double startDeg, double sweepDeg) override;
    void circle(QPointF centre, double radius) override;
    void cross(QPointF at, double half) override;
    void fillRect(const QRectF &rect, quint32 rgb) override;
    void text(QPointF topLeft, const QString &text, quint32 rgb) override;
    void image(const QRectF &target, const QImage &img) override;

    QPainter &painter() { return m_painter; }

private:
    QPainter m_painter;
};

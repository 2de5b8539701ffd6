#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>

class QImage;

// The small drawing surface every view of a job draws on: the tool viewer, the job editor,
// the text-job preview, the symbol and font editors. Coordinates are the caller's device
// pixels (y down); the caller maps job units onto them. Colours are 0xRRGGBB.
class Canvas
{
public:
    virtual ~Canvas() = default;

    // The pen of every following line, arc, circle and cross.
    virtual void setPen(quint32 rgb, double width) = 0;

    virtual void line(QPointF from, QPointF to) = 0;
    // Lines joining count points in turn; surfaces that can stroke a path at once override it.
    virtual void polyline(const QPointF *points, int count)
    {
        for (int i = 1; i < count; ++i)
            line(points[i - 1], points[i]);
    }
    // An arc around centre from startDeg sweeping sweepDeg (counter-clockwise positive, in
    // device space with y down, as QPainter::drawArc); radius in pixels.
    virtual void arc(QPointF centre, double radius, double startDeg, double sweepDeg) = 0;
    virtual void circle(QPointF centre, double radius) = 0;
    // A "+" of half-size half around at.
    virtual void cross(QPointF at, double half) = 0;
    virtual void fillRect(const QRectF &rect, quint32 rgb) = 0;
    // Text with its top-left corner at topLeft, in the surface's font.
    virtual void text(QPointF topLeft, const QString &text, quint32 rgb) = 0;
    // An image scaled into target.
    virtual void image(const QRectF &target, const QImage &img) = 0;
    // Waits until everything drawn so far is on the surface, for a surface that paints on other
    // threads. The caller may then change the surface's pixels itself before drawing on.
    virtual void finish() { }
    // Hands everything drawn so far on to the threads painting it, without waiting for them, for
    // a surface that paints on other threads.
    virtual void flush() { }
    // A canvas that paints onto this surface what this one would, pixel for pixel, but on several
    // threads, for a big drawing; null where there is none. This canvas is not drawn on while the
    // other lives; once it is gone, drawing goes on here with a pen set anew.
    virtual std::unique_ptr<Canvas> onThreads() { return nullptr; }
    // For a surface of pixels: its size, and a canvas onto another image of that size (a layer, to
    // be laid on this surface) that paints what this one would, pixel for pixel, on at most bands
    // threads (0: as many as it likes). An empty size and null elsewhere.
    virtual QSize layerSize() const { return QSize(); }
    virtual std::unique_ptr<Canvas> layerCanvas(QImage &layer, int bands)
    {
        Q_UNUSED(layer);
        Q_UNUSED(bands);
        return nullptr;
    }
};

// A canvas that paints nothing: for a drawing walked only for what it asks or measures.
class NullCanvas : public Canvas
{
public:
    void setPen(quint32, double) override { }
    void line(QPointF, QPointF) override { }
    void arc(QPointF, double, double, double) override { }
    void circle(QPointF, double) override { }
    void cross(QPointF, double) override { }
    void fillRect(const QRectF &, quint32) override { }
    void text(QPointF, const QString &, quint32) override { }
    void image(const QRectF &, const QImage &) override { }
};

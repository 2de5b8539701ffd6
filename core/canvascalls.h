#pragma once

#include "core/canvas.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// How far a stroke of the width reaches past its path: a miter join ends within twice the width
// of its vertex (Qt's default miter limit, which ImageCanvas's pens keep), square ends and round
// joins nearer; one pixel more for the pixels whose centres the stroke only just covers.
inline double strokeReach(double width)
{
    return 2 * width + 1;
}
// The box of count points (at least one), reach wider on every side.
QRectF strokeBox(const QPointF *points, int count, double reach);

// The pen a canvas was last given.
struct CanvasPen
{
    bool set = false;
    quint32 rgb = 0;
    double width = 1;
};

// The rows [top, bottom) of a picture, and of them the columns [left, right) (right -1: to the
// picture's right edge).
struct PixelArea
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = -1;
    bool operator==(const PixelArea &) const = default;
};

// Calls to a canvas, kept to be handed to another canvas later in the same order.
struct CanvasCalls
{
    enum Kind : quint8 { Pen, Line, Polyline, Arc, Circle, Cross, Fill, Text, Image };
    struct Op
    {
        Kind kind;
        quint32 rgb = 0;
        qsizetype first = 0; // into points, texts or images
        int count = 0;
        double values[4] = {};
    };

    size_t weight() const { return ops.size() + points.size(); }
    void clear()
    {
        ops.clear();
        points.clear();
        texts.clear();
        images.clear();
    }
    // Hands the calls on; a pen the canvas has already is not given again.
    void drawOnto(Canvas &canvas, CanvasPen &pen) const;
    void drawOnto(Canvas &canvas) const
    {
        CanvasPen pen;
        drawOnto(canvas, pen);
    }
    // For each area, the calls that can paint within it, in order, with the pens they are drawn
    // with: handed on, they paint the area as all the calls do.
    std::vector<CanvasCalls> reachingEach(const std::vector<PixelArea> &areas) const;

    std::vector<Op> ops;
    std::vector<QPointF> points;
    std::vector<QString> texts;
    std::vector<QImage> images;
};

// The areas of a picture of that size in which the calls `after` paint other pixels than the
// calls `before` do, both painted onto the same background in order: every shape only one of
// them draws (a shape drawn by both, with the same pen, in the same order among the shapes both
// draw, paints the same pixels) lies within them, with the reach of its stroke. Areas that touch
// or nearly do are joined. Nothing when the answer would be most of the picture or cannot be told
// (text, images and arcs, which are painted whole; more changes than are worth sorting out).
std::optional<std::vector<PixelArea>> changedAreas(const CanvasCalls &before, const CanvasCalls &after, QSize size);

// A canvas that keeps its calls, onto the calls it is given.
class CallsCanvas : public Canvas
{
public:
    explicit CallsCanvas(std::unique_ptr<CanvasCalls> calls = std::make_unique<CanvasCalls>())
        : m_calls(std::move(calls))
    { }

    void setPen(quint32 rgb, double width) override { add(CanvasCalls::Pen, rgb, width); }
    void line(QPointF from, QPointF to) override;
    void polyline(const QPointF *points, int count) override;
    void arc(QPointF centre, double radius, double startDeg, double sweepDeg) override;
    void circle(QPointF centre, double radius) override;
    void cross(QPointF at, double half) override;
    void fillRect(const QRectF &rect, quint32 rgb) override;
    void text(QPointF topLeft, const QString &text, quint32 rgb) override;
    void image(const QRectF &target, const QImage &img) override;

    size_t weight() const { return m_calls->weight(); }
    const CanvasCalls &calls() const { return *m_calls; }
    // The calls kept so far; the canvas goes on with the empty calls given.
    std::unique_ptr<CanvasCalls> take(std::unique_ptr<CanvasCalls> next)
    {
        return std::exchange(m_calls, std::move(next));
    }

private:
    CanvasCalls::Op &add(CanvasCalls::Kind kind, quint32 rgb, double a = 0, double b = 0, double c = 0, double d = 0)
    {
        return m_calls->ops.emplace_back(
            CanvasCalls::Op { kind, rgb, qsizetype(m_calls->points.size()), 0, { a, b, c, d } });
    }

    std::unique_ptr<CanvasCalls> m_calls;
};

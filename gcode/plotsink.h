#pragma once

#include <QPointF>
#include <QtGlobal>

#include <vector>

// The pen of one primitive: colour 0xRRGGBB and width in pixels.
struct PlotPen
{
    quint32 rgb = 0;
    int width = 1;
    bool operator==(const PlotPen &) const = default;
};

// The vertices of an arc as the walk cuts it: one at each angle (degrees, counter-clockwise as
// seen with Y up), all on the radius of the arc's end point about the centre.
struct ArcSteps
{
    float cx = 0;
    float cy = 0;
    float r = 0;
    const float *angles = nullptr;
    int count = 0;
    // 1 or -1 when each angle is the one before it plus this, as a float sum gives it (the walk
    // steps its arcs so); 0 when that is not known.
    float step = 0;

    QPointF vertex(int k) const;
};

// Where the walk of a job puts what it draws, in job units (Y grows downwards on the screen).
class PlotSink
{
public:
    virtual ~PlotSink() = default;
    virtual void line(QPointF from, QPointF to, const PlotPen &pen) = 0;
    // A "+" with arms of half length half.
    virtual void cross(QPointF at, double half, const PlotPen &pen) = 0;
    virtual void circle(QPointF centre, double radius, const PlotPen &pen) = 0;
    // The chords from `from` through every vertex of the arc in turn, as lines; a sink may leave
    // out vertices that cannot change what it draws.
    virtual void arc(QPointF from, const ArcSteps &steps, const PlotPen &pen)
    {
        for (int k = 0; k < steps.count; ++k) {
            const QPointF v = steps.vertex(k);
            line(from, v, pen);
            from = v;
        }
    }
};

// Draws nothing: the walk only measures.
class NullPlotSink : public PlotSink
{
public:
    void line(QPointF, QPointF, const PlotPen &) override { }
    void cross(QPointF, double, const PlotPen &) override { }
    void circle(QPointF, double, const PlotPen &) override { }
    void arc(QPointF, const ArcSteps &, const PlotPen &) override { }
};

// Keeps every primitive, for tests and measurements.
class RecordingPlotSink : public PlotSink
{
public:
    enum class Shape : quint8 { Line, Cross, Circle };
    struct Primitive
    {
        Shape shape;
        QPointF a;
        QPointF b; // a line's end; (size, 0) for a cross or circle
        PlotPen pen;
        bool operator==(const Primitive &) const = default;
    };

    void line(QPointF from, QPointF to, const PlotPen &pen) override
    {
        items.push_back({ Shape::Line, from, to, pen });
    }
    void cross(QPointF at, double half, const PlotPen &pen) override
    {
        items.push_back({ Shape::Cross, at, QPointF(half, 0), pen });
    }
    void circle(QPointF centre, double radius, const PlotPen &pen) override
    {
        items.push_back({ Shape::Circle, centre, QPointF(radius, 0), pen });
    }

    std::vector<Primitive> items;
};

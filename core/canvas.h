#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class QImage;

// Where a drawing may have changed the pixels of a surface: within box (empty when nowhere), and
// there only in the blocks of RowBlock rows, counted from the surface's top, whose bits are set.
struct ChangedPixels
{
    static constexpr int RowBlock = 8;
    QRect box;
    std::vector<quint64> rowBlocks; // a bit a block
    // Room for the blocks of a surface of that height, none changed.
    explicit ChangedPixels(int height = 0)
        : rowBlocks(size_t(std::max(height, 0)) / RowBlock / 64 + 1, 0)
    { }
    // The blocks that hold the rows [top, bottom] (within the surface's height: beyond it, the last).
    void markRows(int top, int bottom)
    {
        const int last = bottom / RowBlock;
        for (int first = top / RowBlock; first <= last;) {
            // The blocks of one word at once, written only when some are new: a drawing marks the
            // same few over and over.
            const int end = std::min(last, first | 63);
            const quint64 bits = (~quint64(0) >> (63 - (end - first))) << (first & 63);
            quint64 &word = rowBlocks[size_t(first) >> 6];
            if ((word & bits) != bits)
                word |= bits;
            first = end + 1;
        }
    }
    // Whether a pixel of the rows [top, bottom) may have changed.
    bool meetsRows(int top, int bottom) const
    {
        top = std::max(top, box.top());
        bottom = std::min(bottom, box.bottom() + 1);
        for (int block = top / RowBlock; top < bottom && block <= (bottom - 1) / RowBlock; ++block) {
            if (size_t(block >> 6) < rowBlocks.size() && (rowBlocks[size_t(block) >> 6] >> (block & 63)) & 1)
                return true;
        }
        return false;
    }
    void add(const ChangedPixels &other)
    {
        box |= other.box;
        rowBlocks.resize(std::max(rowBlocks.size(), other.rowBlocks.size()), 0);
        for (size_t i = 0; i < other.rowBlocks.size(); ++i)
            rowBlocks[i] |= other.rowBlocks[i];
    }
};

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
    // For a surface of pixels that keeps count: where the drawing may have changed pixels since
    // the canvas began, once finish() has returned. Nothing where it cannot tell: anywhere.
    virtual std::optional<ChangedPixels> changedPixels() const { return std::nullopt; }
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

#pragma once

#include "core/canvas.h"
#include "core/canvascalls.h"

#include <QImage>

#include <memory>

// A canvas that paints onto an image as ImageCanvas does without antialiasing, pixel for pixel,
// but strokes lines and polylines on several threads at once: the image is cut into horizontal
// bands, each painted by its own thread through a clip of its rows, in the order of the calls.
// A polyline reaches a band only by its vertices near that band (with whole joins around them),
// so a long job costs each thread about its share of the vertices. What cannot be split that way
// (text, images, arcs, fractional widths) is painted whole, in order, after the bands have
// caught up. Single lines of width 2, whose pixels a clip
// changes, make each band paint onto a full copy of the image instead, unclipped, from which
// its rows are put back on the image. Small drawings, and areas a single band paints, are painted on
// the calling thread alone.
// The image is complete once finish() has returned or the canvas is gone.
class BandedImageCanvas : public Canvas
{
public:
    // Paints onto image, which must outlive the canvas and not be touched while it paints;
    // bands 0: one per processor. The bands start once a drawing has more than blockPoints
    // vertices (0: a default of several thousand), and get them in blocks of that many.
    explicit BandedImageCanvas(QImage &image, int bands = 0, int blockPoints = 0);
    // Paints only the area of image, each pixel there as painting the whole image would; the
    // other pixels stay as they are. Bands 0: a few, by the area's height.
    BandedImageCanvas(QImage &image, PixelArea area, int bands = 0);
    // Paints onto image's pixels while another painter holds image open, through an image of
    // its own over the same pixels; that painter must not paint until this canvas is gone.
    static std::unique_ptr<BandedImageCanvas> overPixelsOf(const QImage &image, int bands = 0, int blockPoints = 0);
    ~BandedImageCanvas() override;

    void setPen(quint32 rgb, double width) override;
    void line(QPointF from, QPointF to) override;
    void polyline(const QPointF *points, int count) override;
    void arc(QPointF centre, double radius, double startDeg, double sweepDeg) override;
    void circle(QPointF centre, double radius) override;
    void cross(QPointF at, double half) override;
    void fillRect(const QRectF &rect, quint32 rgb) override;
    void text(QPointF topLeft, const QString &text, quint32 rgb) override;
    void image(const QRectF &target, const QImage &img) override;

    // Waits until everything drawn so far is on the image; the caller may then change the image
    // before drawing on, and the bands take it as it is then.
    void finish() override;
    void flush() override;
    std::optional<ChangedPixels> changedPixels() const override;
    QSize layerSize() const override;
    std::unique_ptr<Canvas> layerCanvas(QImage &layer, int bands) override;

    class Work;

private:
    BandedImageCanvas(uchar *bits, const QImage &like, int bands, int blockPoints);
    // The image painted on, when the canvas keeps one of its own.
    QImage m_view;
    std::unique_ptr<Work> m_work;
};

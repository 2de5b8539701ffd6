// The image canvas leaves out a line or polyline whose pixels all hold its pen's colour already:
// dense scenes of short lines and zigzags (fills drawn small, lines on top of each other, lines of
// no length, sharp miters, on whole and half pixels, upright and level, off the edges), painted
// through the canvas and one by one straight onto the pixels (the canvas's own strokes for pens
// of one to two pixels, a painter for the others), the whole picture or a band of it, must give
// the same pixels.
#include "core/ui/imagecanvas.h"
#include "core/ui/strokeraster.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Call
{
    quint32 rgb;
    double width;
    std::vector<QPointF> points; // two for a line
    bool polyline = false;
};

// A run of lines in one pen, then another pen, and back: the lines crowd a small picture, so
// that most fall on pixels their pen has painted.
std::vector<Call> denseScene(quint32 seed, QSize size)
{
    QRandomGenerator g(seed);
    const quint32 colours[] = { 0xff0000, 0x0000ff, 0x00a000 };
    const double widths[] = { 2, 2, 2, 1, 0, 1.5 };
    std::vector<Call> calls;
    const int runs = 20 + int(g.bounded(40));
    for (int r = 0; r < runs; ++r) {
        const quint32 rgb = colours[g.bounded(int(std::size(colours)))];
        const double width = widths[g.bounded(int(std::size(widths)))];
        const int count = 1 + int(g.bounded(200));
        // The runs keep to a corner of the picture, or to all of it.
        const double spanX = g.bounded(2) ? size.width() / 3.0 : size.width() + 8.0;
        const double spanY = g.bounded(2) ? size.height() / 3.0 : size.height() + 8.0;
        for (int k = 0; k < count; ++k) {
            QPointF a(g.generateDouble() * spanX - 4, g.generateDouble() * spanY - 4);
            switch (g.bounded(6)) {
            case 0: // on whole pixels
                a = QPointF(std::round(a.x()), std::round(a.y()));
                break;
            case 1: // on half pixels
                a = QPointF(std::round(a.x()) + 0.5, std::round(a.y()) + 0.5);
                break;
            default:
                break;
            }
            const double length = g.bounded(8) == 0 ? 0 : g.generateDouble() * (g.bounded(4) == 0 ? 40 : 5);
            double angle = g.generateDouble() * 2 * M_PI;
            if (g.bounded(3) == 0)
                angle = std::round(angle / (M_PI / 4)) * (M_PI / 4); // level, upright, diagonal
            const QPointF b = a + QPointF(std::cos(angle) * length, std::sin(angle) * length);
            if (g.bounded(3) > 0) {
                calls.push_back({ rgb, width, { a, b } });
                continue;
            }
            // A zigzag on from the line, turning sharply now and then.
            std::vector<QPointF> points { a, b };
            const int more = int(g.bounded(8));
            for (int i = 0; i < more; ++i) {
                angle += (g.bounded(4) == 0 ? 2.8 : 1.2) * (i % 2 ? 1 : -1);
                const double step = g.generateDouble() * 4;
                points.push_back(points.back() + QPointF(std::cos(angle) * step, std::sin(angle) * step));
            }
            calls.push_back({ rgb, width, points, true });
        }
    }
    return calls;
}

// Each call alone, straight onto the pixels as the canvas would paint it (its own strokes for
// pens of one to two pixels; the painter, with the canvas's square ends and miter joins, for the
// others), within limit.
void paintAlone(QImage &image, const std::vector<Call> &calls, QRect limit)
{
    StrokeRaster raster(image.bits(), image.bytesPerLine(), limit);
    QPainter p(&image);
    p.setClipRect(limit);
    for (const Call &c : calls) {
        if (StrokeRaster::strokes(c.width)) {
            raster.setPen(0xff000000u | c.rgb, c.width, 2);
            if (c.polyline)
                raster.polyline(c.points.data(), int(c.points.size()));
            else
                raster.line(c.points[0], c.points[1]);
            continue;
        }
        QPen pen { QColor(QRgb(c.rgb)) };
        pen.setWidthF(c.width);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        if (c.polyline)
            p.drawPolyline(c.points.data(), int(c.points.size()));
        else
            p.drawLine(c.points[0], c.points[1]);
    }
}

void paintThroughCanvas(QImage &image, const std::vector<Call> &calls, QRect limit)
{
    ImageCanvas canvas(image);
    if (limit != image.rect())
        canvas.limitTo(limit);
    quint32 rgb = 0;
    double width = -1;
    for (const Call &c : calls) {
        if (c.rgb != rgb || c.width != width) {
            canvas.setPen(c.rgb, c.width);
            rgb = c.rgb;
            width = c.width;
        }
        if (c.polyline)
            canvas.polyline(c.points.data(), int(c.points.size()));
        else
            canvas.line(c.points[0], c.points[1]);
    }
}

} // namespace

TEST(ImageCanvasCoveredLines, SamePixelsAsEveryLinePainted)
{
    // A picture of the preview's own (opaque) and a layer (transparent where nothing is painted).
    for (const QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
        for (quint32 seed = 1; seed <= 300; ++seed) {
            const QSize size(24 + int(seed % 5) * 9, 18 + int(seed % 7) * 5);
            const std::vector<Call> calls = denseScene(seed, size);
            QImage alone(size, format);
            alone.fill(format == QImage::Format_RGB32 ? 0xffffffff : 0);
            // The whole picture, and a band of it as the canvas's threads paint it.
            const int top = int(seed % 3) * size.height() / 4;
            for (const QRect limit : { alone.rect(), QRect(0, top, size.width(), size.height() / 3) }) {
                QImage want = alone.copy();
                QImage through = alone.copy();
                paintAlone(want, calls, limit);
                paintThroughCanvas(through, calls, limit);
                ASSERT_EQ(through, want) << "format " << format << ", seed " << seed << ", rows " << limit.top()
                                         << " to " << limit.bottom();
            }
        }
    }
}

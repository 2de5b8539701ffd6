// The image canvas leaves out a line or polyline whose pixels all hold its pen's colour already:
// dense scenes of short lines and zigzags (fills drawn small, lines on top of each other, lines of
// no length, sharp miters, on whole and half pixels, upright and level, off the edges), painted
// through the canvas and one by one straight onto the pixels (the canvas's own strokes for pens
// of one to two pixels, a painter for the others), the whole picture or a band of it, must give
// the same pixels.
#include "core/ui/bandedimagecanvas.h"
#include "core/ui/imagecanvas.h"
#include "core/ui/strokeraster.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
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

void drawCall(Canvas &canvas, const Call &c)
{
    if (c.polyline)
        canvas.polyline(c.points.data(), int(c.points.size()));
    else
        canvas.line(c.points[0], c.points[1]);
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
        drawCall(canvas, c);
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

namespace {

// Every pixel of a layer (clear where nothing was painted) that is not clear lies where the
// canvas says pixels may have changed.
::testing::AssertionResult withinChanged(const QImage &layer, const std::optional<ChangedPixels> &changed)
{
    if (!changed)
        return ::testing::AssertionFailure() << "the canvas could not tell";
    for (int y = 0; y < layer.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            if (row[x] != 0 && (!changed->box.contains(x, y) || !changed->meetsRows(y, y + 1)))
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " changed outside";
        }
    }
    return ::testing::AssertionSuccess();
}

void drawEachInItsPen(Canvas &canvas, const std::vector<Call> &calls, size_t first, size_t end)
{
    for (size_t k = first; k < end; ++k) {
        canvas.setPen(calls[k].rgb, calls[k].width);
        drawCall(canvas, calls[k]);
    }
}

} // namespace

TEST(ImageCanvasChangedPixels, HoldEveryPixelPainted)
{
    for (quint32 seed = 1; seed <= 200; ++seed) {
        const QSize size(40 + int(seed % 5) * 23, 30 + int(seed % 7) * 19);
        const std::vector<Call> calls = denseScene(seed, size);
        QImage layer(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(0);
        ImageCanvas canvas(layer);
        // A few calls at a time, so that the rows marked are still few.
        const size_t first = seed % 7 * calls.size() / 8;
        const size_t end = std::min(calls.size(), first + 1 + seed % 13);
        drawEachInItsPen(canvas, calls, first, end);
        // The painter's other shapes, with the last pen, near and over the edges.
        QRandomGenerator g(seed);
        const auto somewhere = [&] {
            return QPointF(
                g.generateDouble() * (size.width() + 20) - 10, g.generateDouble() * (size.height() + 20) - 10);
        };
        switch (seed % 6) {
        case 0:
            canvas.arc(somewhere(), g.generateDouble() * 12, g.generateDouble() * 360, g.generateDouble() * 360 - 180);
            break;
        case 1:
            canvas.circle(somewhere(), g.generateDouble() * 12);
            break;
        case 2:
            canvas.cross(somewhere(), g.generateDouble() * 6);
            break;
        case 3:
            canvas.fillRect(
                QRectF(somewhere(), QSizeF(g.generateDouble() * 9 - 3, g.generateDouble() * 9 - 3)), 0x808080);
            break;
        case 4: {
            QImage picture(5, 4, QImage::Format_RGB32);
            picture.fill(0xff102030);
            canvas.image(QRectF(somewhere(), QSizeF(7.5, 3.3)), picture);
            break;
        }
        default:
            break;
        }
        canvas.finish();
        const std::optional<ChangedPixels> changed = canvas.changedPixels();
        ASSERT_TRUE(withinChanged(layer, changed)) << "seed " << seed;
    }
}

TEST(ImageCanvasChangedPixels, BandsTellWhatEachPainted)
{
    for (quint32 seed = 1; seed <= 40; ++seed) {
        const QSize size(90, 200);
        const std::vector<Call> calls = denseScene(seed, size);
        QImage layer(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(0);
        BandedImageCanvas canvas(layer, 3, 64);
        drawEachInItsPen(canvas, calls, 0, std::min<size_t>(calls.size(), 30));
        canvas.finish();
        ASSERT_TRUE(withinChanged(layer, canvas.changedPixels())) << "seed " << seed;
    }
}

TEST(ImageCanvasChangedPixels, NothingDrawnIsNowhereAndTextOrTheCallersPainterAnywhere)
{
    QImage layer(40, 30, QImage::Format_ARGB32_Premultiplied);
    layer.fill(0);
    {
        ImageCanvas canvas(layer);
        canvas.setPen(0xff0000, 2);
        const std::optional<ChangedPixels> nothing = canvas.changedPixels();
        ASSERT_TRUE(nothing.has_value());
        EXPECT_TRUE(nothing->box.isEmpty());
        EXPECT_FALSE(nothing->meetsRows(0, 30));
        canvas.text(QPointF(2, 2), QStringLiteral("A"), 0x000000);
        EXPECT_FALSE(canvas.changedPixels().has_value());
    }
    {
        ImageCanvas canvas(layer);
        canvas.painter().drawPoint(5, 5);
        EXPECT_FALSE(canvas.changedPixels().has_value());
    }
    {
        // A point not a number: the painter may paint anything.
        ImageCanvas canvas(layer);
        canvas.setPen(0xff0000, 1);
        canvas.line(QPointF(std::nan(""), 3), QPointF(4, 4));
        EXPECT_FALSE(canvas.changedPixels().has_value());
    }
}

// The image canvas leaves out a line whose pixels all hold its pen's colour already: dense scenes
// of short lines (fills drawn small, lines on top of each other, lines of no length, on whole and
// half pixels, upright and level, off the edges), painted through the canvas and line by line
// straight onto a painter, must give the same pixels.
#include "core/ui/imagecanvas.h"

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
    QLineF line;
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
            calls.push_back({ rgb, width, QLineF(a, b) });
        }
    }
    return calls;
}

// What the canvas's pens are: square ends and miter joins on the thin pens it batches.
void paintAlone(QImage &image, const std::vector<Call> &calls)
{
    QPainter p(&image);
    for (const Call &c : calls) {
        QPen pen { QColor(QRgb(c.rgb)) };
        pen.setWidthF(c.width);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.drawLine(c.line);
    }
}

void paintThroughCanvas(QImage &image, const std::vector<Call> &calls)
{
    ImageCanvas canvas(image);
    quint32 rgb = 0;
    double width = -1;
    for (const Call &c : calls) {
        if (c.rgb != rgb || c.width != width) {
            canvas.setPen(c.rgb, c.width);
            rgb = c.rgb;
            width = c.width;
        }
        canvas.line(c.line.p1(), c.line.p2());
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
            QImage through = alone.copy();
            paintAlone(alone, calls);
            paintThroughCanvas(through, calls);
            ASSERT_EQ(through, alone) << "format " << format << ", seed " << seed;
        }
    }
}

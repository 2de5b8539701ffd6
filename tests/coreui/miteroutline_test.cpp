// The outline of a thin miter stroke, worked out without the painter's stroker, must be the
// stroker's own to the last bit: QPainterPathStroker, which shares the painter's stroker, gives
// the reference. And the image canvas, which fills that outline in place of stroking, must paint
// the pixels QPainter::drawPolyline paints with the same pen.
#include "core/ui/imagecanvas.h"
#include "core/ui/miteroutline.h"
#include "tests/coreui/strokeshapes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Points = std::vector<QPointF>;

bool sameBits(QPointF a, QPointF b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Qt's stroker on the polyline, point for point. A painter path drops a point that repeats the
// one before it, which the painter's own stroke keeps; such repeats are dropped from ours
// before the comparison.
::testing::AssertionResult sameAsQt(const Points &points, double width)
{
    MiterOutline outline;
    if (!outline.build(points.data(), int(points.size()), width, 2))
        return ::testing::AssertionFailure() << "not taken";
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(2);
    QPainterPath path(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    const QPainterPath qt = stroker.createStroke(path);
    Points ours;
    for (int i = 0; i < outline.size(); ++i) {
        if (ours.empty() || !(ours.back() == outline.data()[i]))
            ours.push_back(outline.data()[i]);
    }
    if (qt.elementCount() != int(ours.size()))
        return ::testing::AssertionFailure() << ours.size() << " points against Qt's " << qt.elementCount();
    for (int i = 0; i < qt.elementCount(); ++i) {
        const QPainterPath::Element e = qt.elementAt(i);
        if (e.type != (i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement))
            return ::testing::AssertionFailure() << "Qt's outline has more than one part";
        if (!sameBits(QPointF(e.x, e.y), ours[size_t(i)]))
            return ::testing::AssertionFailure()
                << "point " << i << ": (" << ours[size_t(i)].x() << ", " << ours[size_t(i)].y() << ") against Qt's ("
                << e.x << ", " << e.y << ")";
    }
    return ::testing::AssertionSuccess();
}

class MiterOutlineCases : public ::testing::TestWithParam<StrokeShape>
{
};

TEST_P(MiterOutlineCases, IsTheStrokersOwn)
{
    for (const double width : { 2.0, 1.5 })
        EXPECT_TRUE(sameAsQt(GetParam().points, width)) << "width " << width;
}

INSTANTIATE_TEST_SUITE_P(Shapes, MiterOutlineCases, ::testing::ValuesIn(openStrokeShapes()),
    [](const ::testing::TestParamInfo<StrokeShape> &info) { return std::string(info.param.name); });

Points randomPolyline(QRandomGenerator &g)
{
    return randomPolyline(g, QRectF(0, 0, 1200, 900), 100, 51);
}

TEST(MiterOutline, RandomPolylinesAreTheStrokersOwn)
{
    QRandomGenerator g(4711);
    int taken = 0;
    for (int i = 0; i < 20000; ++i) {
        const Points points = randomPolyline(g);
        const double width = i % 3 == 0 ? 1.5 : 2;
        MiterOutline outline;
        if (!outline.build(points.data(), int(points.size()), width, 2))
            continue;
        ++taken;
        ASSERT_TRUE(sameAsQt(points, width)) << "polyline " << i;
    }
    // Only the odd closed or degenerate one is left to the painter.
    EXPECT_GT(taken, 19000);
}

TEST(MiterOutline, LeavesToThePainterWhatItDoesNotTake)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *why;
        Points points;
    } cases[] = {
        { "one point", { { 1, 1 } } },
        { "every point the same", { { 1, 1 }, { 1, 1 }, { 1, 1 } } },
        { "closed", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 0 } } },
        { "there and back", { { 0, 0 }, { 10, 0 }, { 0, 0 } } },
        { "a point repeated only nearly", { { 100, 100 }, { 110, 100 }, { 110 + 1e-11, 100 }, { 120, 105 } } },
        { "not a number", { { 0, 0 }, { nan, 5 } } },
        { "far out", { { 0, 0 }, { 2e5, 5 } } },
    };
    MiterOutline outline;
    for (const auto &c : cases)
        EXPECT_FALSE(outline.build(c.points.data(), int(c.points.size()), 2, 2)) << c.why;
    const Points fine { { 0, 0 }, { 10, 0 } };
    EXPECT_FALSE(outline.build(fine.data(), 2, 1, 2)) << "a pen of one pixel takes the thin-line path";
}

// The canvas fills outlines in place of stroking, sends single lines of a thin pen to the painter
// together, and gives the painter its pen back for what comes after: the same scene through
// ImageCanvas and through a painter stroking every polyline and drawing every line alone, clipped
// as a band clips, must give the same pixels.
TEST(ImageCanvasOutlines, PaintTheStrokesPixels)
{
    QRandomGenerator g(77);
    const QSize size(300, 200);
    for (int scene = 0; scene < 40; ++scene) {
        QImage ours(size, QImage::Format_RGB32);
        QImage theirs(size, QImage::Format_RGB32);
        ours.fill(Qt::white);
        theirs.fill(Qt::white);
        const QRect clip(0, int(g.bounded(60)), size.width(), 60 + int(g.bounded(100)));
        ImageCanvas canvas(ours);
        canvas.painter().setClipRect(clip);
        QPainter painter(&theirs);
        painter.setClipRect(clip);
        for (int shape = 0; shape < 30; ++shape) {
            const double widths[] = { 2, 2, 1.5, 1, 3 };
            const double width = widths[g.bounded(5)];
            const quint32 rgb = g.bounded(0x1000000);
            canvas.setPen(rgb, width);
            QPen pen { QColor(QRgb(rgb)) };
            pen.setWidthF(width);
            pen.setCapStyle(width <= 2 ? Qt::SquareCap : Qt::RoundCap);
            pen.setJoinStyle(width <= 2 ? Qt::MiterJoin : Qt::RoundJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            Points points = randomPolyline(g);
            for (QPointF &p : points)
                p = QPointF(std::fmod(p.x(), size.width()), std::fmod(p.y(), size.height()));
            canvas.polyline(points.data(), int(points.size()));
            painter.drawPolyline(points.data(), int(points.size()));
            // Lines: short, of no length, far out and at no place.
            const int lines = int(g.bounded(3)) == 0 ? int(g.bounded(1500)) : 0;
            for (int k = 0; k < lines; ++k) {
                const QPointF a(g.bounded(320.0) - 10, g.bounded(220.0) - 10);
                QPointF b = a + QPointF(g.bounded(6.0) - 3, g.bounded(6.0) - 3);
                const int odd = int(g.bounded(40));
                if (odd == 0)
                    b = a;
                else if (odd == 1)
                    b = QPointF(g.bounded(4e4) - 2e4, g.bounded(4e4) - 2e4);
                else if (odd == 2)
                    b = QPointF(std::nan(""), a.y());
                canvas.line(a, b);
                painter.drawLine(a, b);
            }
            // A circle after a filled outline is still only its ring.
            if (g.bounded(4) == 0) {
                const QPointF centre(g.bounded(300.0), g.bounded(200.0));
                canvas.circle(centre, 12);
                painter.drawEllipse(centre, 12.0, 12.0);
            }
        }
        painter.end();
        canvas.painter().end();
        ASSERT_EQ(ours, theirs) << "scene " << scene;
    }
}

} // namespace

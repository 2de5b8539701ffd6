// The canvas's own strokes for pens of one to two pixels paint the pixels whose centres lie inside
// the outline Qt's stroker gives the same polyline with the same pen (square ends, miter joins,
// limit 2), and no others, but for centres on the outline's very edge (Qt's painter itself rounds
// the outline to 1/64 of a pixel, and its single lines and closed polylines take paths of their
// own, a few tenths of a pixel apart); and a picture painted within limits (bands, areas) is
// the picture painted whole.
#include "core/ui/strokeraster.h"
#include "tests/coreui/strokeshapes.h"

#include <QImage>
#include <QPainterPathStroker>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Points = std::vector<QPointF>;

constexpr quint32 White = 0xffffffff;
constexpr quint32 Ink = 0xff2040c0;
// How near to the edge of Qt's outline a pixel centre lies where the two may differ: Qt's
// painter rounds the outline to 1/64 of a pixel before filling it.
constexpr double EdgeTolerance = 1.0 / 32;

QPen penOf(double width)
{
    QPen pen { QColor(QRgb(Ink)) };
    pen.setWidthF(width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(2);
    return pen;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

// Every pixel painted where its centre lies inside the outline, none outside, but on its edge.
::testing::AssertionResult insideTheOutline(const QImage &ours, const QPainterPath &stroke)
{
    const QList<QPolygonF> outline = stroke.toSubpathPolygons();
    int onTheEdge = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            const bool painted = ours.pixel(x, y) == Ink;
            if (painted == stroke.contains(centre))
                continue;
            double nearest = std::numeric_limits<double>::infinity();
            for (const QPolygonF &part : outline) {
                for (qsizetype i = 0; i + 1 < part.size(); ++i)
                    nearest = std::min(nearest, distanceToSegment(centre, part[i], part[i + 1]));
                if (!part.isEmpty())
                    nearest = std::min(nearest, distanceToSegment(centre, part.last(), part.first()));
            }
            if (nearest > EdgeTolerance)
                return ::testing::AssertionFailure()
                    << "pixel (" << x << ", " << y << ") is " << (painted ? "painted" : "not painted")
                    << ", its centre " << nearest << " pixels " << (painted ? "outside" : "inside") << " the stroke";
            ++onTheEdge;
        }
    }
    return ::testing::AssertionSuccess() << onTheEdge << " pixels on the edge differ";
}

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

::testing::AssertionResult likeQts(const Points &points, double width, bool asLine = false)
{
    QImage ours = blank(QSize(64, 48));
    StrokeRaster raster(ours.bits(), ours.bytesPerLine(), ours.rect());
    raster.setPen(Ink, width, 2);
    const bool painted
        = asLine ? raster.line(points[0], points[1]) : raster.polyline(points.data(), int(points.size()));
    if (!painted)
        return ::testing::AssertionFailure() << "not stroked";
    QPainterPath path(points[0]);
    for (size_t i = 1; i < (asLine ? 2 : points.size()); ++i)
        path.lineTo(points[i]);
    QPainterPathStroker stroker(penOf(width));
    return insideTheOutline(ours, stroker.createStroke(path));
}

// The open shapes, and closed ones.
std::vector<StrokeShape> shapes()
{
    std::vector<StrokeShape> all = openStrokeShapes();
    all.push_back({ "closed_square", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } } });
    all.push_back({ "closed_triangle", { { 0, 0 }, { 12, 2 }, { 3, 9 }, { 0, 0 } } });
    return all;
}

class StrokeRasterCases : public ::testing::TestWithParam<StrokeShape>
{
};

TEST_P(StrokeRasterCases, PaintsQtsStrokeUpToItsEdge)
{
    // Placed in the picture on whole, half and odd fractions of pixels.
    for (const QPointF shift : { QPointF(20, 20), QPointF(20.5, 20.5), QPointF(21.3, 19.71) }) {
        Points points = GetParam().points;
        for (QPointF &p : points)
            p += shift;
        for (const double width : { 2.0, 1.5 })
            EXPECT_TRUE(likeQts(points, width))
                << "width " << width << ", shifted by " << shift.x() << ", " << shift.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StrokeRasterCases, ::testing::ValuesIn(shapes()),
    [](const ::testing::TestParamInfo<StrokeShape> &info) { return std::string(info.param.name); });

// Random polylines in the middle of a picture of within's size, some of them closed.
Points randomPolyline(QRandomGenerator &g, QSizeF within)
{
    const QPointF centre(within.width() / 2, within.height() / 2);
    return randomPolyline(g, QRectF(centre - QPointF(4, 4), QSizeF(8, 8)), 10, 16, true);
}

TEST(StrokeRaster, RandomPolylinesAndLinesPaintQtsStrokeUpToItsEdge)
{
    QRandomGenerator g(4711);
    for (int i = 0; i < 3000; ++i) {
        const Points points = randomPolyline(g, QSizeF(64, 48));
        const double width = i % 3 == 0 ? 1.5 : 2;
        // A step of a few ten-thousandths of a pixel turns Qt's stroke its own way (a miter on the
        // noise of its direction); the canvas takes such points as one (below).
        bool nearRepeat = false;
        for (size_t k = 1; k < points.size(); ++k)
            nearRepeat |= points[k] != points[k - 1] && std::fabs(points[k].x() - points[k - 1].x()) < 0.01
                && std::fabs(points[k].y() - points[k - 1].y()) < 0.01;
        if (nearRepeat)
            continue;
        ASSERT_TRUE(likeQts(points, width)) << "polyline " << i << ", width " << width;
        if (!(points[0] == points[1])) {
            ASSERT_TRUE(likeQts(points, width, true)) << "line " << i << ", width " << width;
        }
    }
}

// A point off the one before it by less than a thousandth of a pixel (an arc's chord rounded,
// a closed loop's end) is that point: no spike of a miter on the direction between them.
TEST(StrokeRaster, APointRepeatedNearlyTurnsNothing)
{
    const Points nearly[] = {
        { { 10, 10 }, { 30, 12 }, { 30 + 2e-5, 12 }, { 12, 30 } },
        { { 10, 10 }, { 10 - 1e-5, 10 }, { 30, 12 }, { 12, 30 }, { 10, 10 } },
        { { 10, 10 }, { 30, 12 }, { 30.0004, 12 }, { 30.0008, 12 }, { 12, 30 } },
    };
    const Points plainly[] = {
        { { 10, 10 }, { 30, 12 }, { 12, 30 } },
        { { 10, 10 }, { 30, 12 }, { 12, 30 }, { 10, 10 } },
        { { 10, 10 }, { 30, 12 }, { 12, 30 } },
    };
    for (size_t k = 0; k < std::size(nearly); ++k) {
        QImage got = blank(QSize(40, 40));
        QImage want = got.copy();
        for (auto [image, points] : { std::pair { &got, &nearly[k] }, std::pair { &want, &plainly[k] } }) {
            StrokeRaster raster(image->bits(), image->bytesPerLine(), image->rect());
            raster.setPen(Ink, 2, 2);
            raster.polyline(points->data(), int(points->size()));
        }
        EXPECT_EQ(want, got) << "case " << k;
    }
}

TEST(StrokeRaster, WithinLimitsPaintsWhatTheWholePictureHas)
{
    QRandomGenerator g(99);
    const QSize size(160, 120);
    for (int scene = 0; scene < 40; ++scene) {
        std::vector<Points> shapes;
        for (int k = 0; k < 30; ++k) {
            Points points = randomPolyline(g, QSizeF(40, 30));
            const QPointF at(g.bounded(140.0) - 10, g.bounded(110.0) - 10);
            for (QPointF &p : points)
                p = at + (p - QPointF(20, 15)) * (1 + g.bounded(4));
            shapes.push_back(points);
        }
        const auto paint = [&](QImage &image, QRect limit) {
            StrokeRaster raster(image.bits(), image.bytesPerLine(), limit);
            for (size_t k = 0; k < shapes.size(); ++k) {
                raster.setPen(0xff000000u | quint32(k * 0x070503), k % 2 ? 2 : 1.5, 2);
                raster.polyline(shapes[k].data(), int(shapes[k].size()));
            }
        };
        QImage whole = blank(size);
        paint(whole, whole.rect());
        QImage parts = blank(size);
        const int split = 1 + int(g.bounded(size.height() - 2));
        const int column = 1 + int(g.bounded(size.width() - 2));
        for (const QRect limit : { QRect(0, 0, size.width(), split), QRect(0, split, column, size.height() - split),
                 QRect(column, split, size.width() - column, size.height() - split) })
            paint(parts, limit);
        ASSERT_TRUE(parts == whole) << "scene " << scene << ", rows split at " << split << ", columns at " << column;
    }
}

TEST(StrokeRaster, LeavesToThePainterWhatItDoesNotStroke)
{
    QImage image = blank(QSize(8, 8));
    StrokeRaster raster(image.bits(), image.bytesPerLine(), image.rect());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Points notANumber { { 0, 0 }, { nan, 5 } };
    const double infinite = std::numeric_limits<double>::infinity();
    raster.setPen(Ink, 2, 2);
    EXPECT_FALSE(raster.polyline(notANumber.data(), 2));
    EXPECT_FALSE(raster.line(QPointF(0, 0), QPointF(infinite, 5)));
    for (const double width : { 1.0, 0.0, 2.5, nan }) {
        raster.setPen(Ink, width, 2);
        EXPECT_FALSE(raster.line(QPointF(1, 1), QPointF(5, 5))) << "width " << width;
    }
    EXPECT_EQ(blank(QSize(8, 8)), image) << "nothing painted";
}

} // namespace

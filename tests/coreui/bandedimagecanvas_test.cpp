// The banded canvas paints exactly the pixels of the plain image canvas: random scenes of
// polylines (zigzags with sharp miters and the longest miters, sub-pixel steps, far outside the
// image, very far out),
// lines, crosses and circles of many widths, fills, and calls it paints whole (text, arcs,
// images, fractional widths), against ImageCanvas, pixel for pixel. Single lines of width 2 have
// the bands paint onto copies of the image, with the image painted whole in between.
#include "core/canvascalls.h"
#include "core/ui/bandedimagecanvas.h"
#include "core/ui/imagecanvas.h"

#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Scene
{
    const char *name;
    double minScale; // steps between vertices: 10^minScale .. 10^maxScale pixels
    double maxScale;
    bool oddCalls; // text, arcs, images, widths 2 and fractions between the strokes
    bool lines = false; // mostly single lines of width 2 (the text-job preview's strokes)
    bool miters = false; // zigzags turning just wide enough for the longest miter joins
};

std::ostream &operator<<(std::ostream &os, const Scene &s)
{
    return os << s.name;
}

// Plays one random scene onto a canvas; the same seed gives the same calls.
void play(Canvas &canvas, const Scene &scene, quint32 seed, QSize size)
{
    QRandomGenerator g(seed);
    canvas.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), 0xffffff);
    const int shapes = 1 + int(g.bounded(40));
    const double widths[] = { 1, 1, 1, 2, 2, 2, 3, 4, 5, 8, 13, 40 };
    const double odd[] = { 2, 0.5, 1.5, 2.7, 0 };
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(0x00ff00);
    for (int i = 0; i < shapes; ++i) {
        double width = widths[g.bounded(int(std::size(widths)))];
        if (scene.oddCalls && g.bounded(5) == 0)
            width = odd[g.bounded(int(std::size(odd)))];
        canvas.setPen(g.bounded(0x1000000), width);
        const double scale = std::pow(10.0, scene.minScale + g.generateDouble() * (scene.maxScale - scene.minScale));
        QPointF p(g.generateDouble() * (size.width() + 100) - 50, g.generateDouble() * (size.height() + 100) - 50);
        int kind = int(g.bounded(12));
        if (scene.lines && g.bounded(10) < 7) {
            canvas.setPen(g.bounded(0x1000000), g.bounded(4) == 0 ? 1 : 2);
            kind = 8;
        }
        if (kind < 8) {
            std::vector<QPointF> points;
            const int count = 2 + int(g.bounded(kind < 2 ? 3000 : 300));
            const bool zigzag = kind == 3;
            // Segments meeting at 29 to 40 degrees: miters up to twice the width long, pointing
            // every way, so that their tips cross the bands' edges.
            const double heading = g.generateDouble() * 2 * M_PI;
            const double turn = M_PI - (29 + g.generateDouble() * 11) * M_PI / 180;
            for (int k = 0; k < count; ++k) {
                points.push_back(p);
                if (scene.miters) {
                    const double a = heading + (k % 2 ? turn : 0);
                    const double length = 3 + g.generateDouble() * 30;
                    p += QPointF(std::cos(a) * length, std::sin(a) * length);
                } else if (zigzag)
                    p += QPointF(k % 2 ? 30 * scale : -30 * scale, 0.3 * scale);
                else
                    p += QPointF((g.generateDouble() - 0.5) * 10 * scale, (g.generateDouble() - 0.5) * 10 * scale);
                if (k % 97 == 5)
                    points.push_back(p); // a repeated vertex
            }
            canvas.polyline(points.data(), int(points.size()));
        } else if (kind == 8) {
            const QPointF q
                = p + QPointF((g.generateDouble() - 0.5) * 20 * scale, (g.generateDouble() - 0.5) * 20 * scale);
            canvas.line(p, q);
        } else if (kind == 9) {
            canvas.circle(p, g.generateDouble() * 20 * std::min(scale, 10.0));
        } else if (kind == 10) {
            canvas.cross(p, g.generateDouble() * 10);
        } else {
            canvas.fillRect(QRectF(p, QSizeF(g.generateDouble() * 50, g.generateDouble() * 30)), g.bounded(0x1000000));
        }
        if (scene.oddCalls && g.bounded(6) == 0) {
            switch (g.bounded(3)) {
            case 0:
                canvas.arc(p, 5 + g.generateDouble() * 40, g.generateDouble() * 360, g.generateDouble() * 300 - 150);
                break;
            case 1:
                canvas.text(p, QStringLiteral("T12"), 0x000080);
                break;
            default:
                canvas.image(QRectF(p, QSizeF(13.5, 9.25)), picture);
                break;
            }
        }
    }
}

class BandedPixels : public ::testing::TestWithParam<Scene>
{
};

TEST_P(BandedPixels, SameAsOneCanvasPaintingWhole)
{
    const Scene &scene = GetParam();
    const QSize sizes[] = { QSize(300, 200), QSize(257, 263), QSize(120, 50) };
    int scenes = 0;
    for (quint32 seed = 1; seed <= 30; ++seed) {
        const QSize size = sizes[seed % std::size(sizes)];
        QImage want(size, QImage::Format_RGB32);
        {
            ImageCanvas canvas(want);
            play(canvas, scene, seed, size);
        }
        for (const int bands : { 2, 3, 7 }) {
            QImage got(size, QImage::Format_RGB32);
            got.fill(0x123456);
            {
                // Small blocks: every scene goes through the bands, many blocks each.
                BandedImageCanvas canvas(got, bands, 97 + int(seed % 5) * 500);
                play(canvas, scene, seed, size);
            }
            ++scenes;
            ASSERT_TRUE(got == want) << "seed " << seed << ", " << bands << " bands";
        }
    }
    EXPECT_EQ(90, scenes);
}

// A canvas limited to an area paints it as the whole picture has it and leaves the rest.
TEST_P(BandedPixels, AreaAsInTheWholePicture)
{
    const Scene &scene = GetParam();
    const QSize size(257, 263);
    const PixelArea areasTried[] = { { 0, 30 }, { 100, 101 }, { 120, 250 }, { 240, 263 }, { 20, 200, 30, 150 },
        { 0, 263, 100, 101 }, { 250, 263, 200, 257 } };
    for (quint32 seed = 1; seed <= 12; ++seed) {
        QImage want(size, QImage::Format_RGB32);
        {
            ImageCanvas canvas(want);
            play(canvas, scene, seed, size);
        }
        for (const PixelArea area : areasTried) {
            QImage got(size, QImage::Format_RGB32);
            got.fill(0x123456);
            {
                BandedImageCanvas canvas(got, area, 1 + int(seed % 3));
                play(canvas, scene, seed, size);
            }
            for (int y = 0; y < size.height(); ++y) {
                const bool rowInside = y >= area.top && y < area.bottom;
                for (int x = 0; x < size.width(); ++x) {
                    const bool inside = rowInside && x >= area.left && (area.right < 0 || x < area.right);
                    const QRgb expected = inside ? want.pixel(x, y) : QRgb(0xff123456);
                    ASSERT_EQ(got.pixel(x, y), expected)
                        << "seed " << seed << ", area rows " << area.top << "-" << area.bottom << " columns "
                        << area.left << "-" << area.right << ", pixel " << x << ", " << y;
                }
            }
        }
    }
}

// The calls of a picture with one edit: a long slanting line of the width put in before the
// shape at, or (width 0) the shape at taken out.
CanvasCalls editedCalls(const CanvasCalls &calls, size_t at, double width, QPointF from, QPointF to)
{
    CanvasCalls edited = calls;
    const auto where = edited.ops.begin() + qsizetype(at);
    if (width == 0) {
        edited.ops.erase(where);
        return edited;
    }
    quint32 rgb = 0;
    double was = 1;
    for (size_t k = 0; k < at; ++k) {
        if (calls.ops[k].kind == CanvasCalls::Pen) {
            rgb = calls.ops[k].rgb;
            was = calls.ops[k].values[0];
        }
    }
    const qsizetype first = qsizetype(edited.points.size());
    edited.points.push_back(from);
    edited.points.push_back(to);
    // The pen of the shapes after it is given again.
    edited.ops.insert(where,
        { CanvasCalls::Op { CanvasCalls::Pen, 0x00a0ff, 0, 0, { width } },
            CanvasCalls::Op { CanvasCalls::Line, 0, first, 0, {} },
            CanvasCalls::Op { CanvasCalls::Pen, rgb, 0, 0, { was } } });
    return edited;
}

// Painting only the changed areas of the edited calls over the picture of the calls before gives
// the picture of the edited calls, pixel for pixel.
TEST_P(BandedPixels, ChangedAreasGiveTheEditedPicture)
{
    const Scene &scene = GetParam();
    const QSize size(257, 263);
    int painted = 0;
    for (quint32 seed = 1; seed <= 12; ++seed) {
        CallsCanvas recorder;
        play(recorder, scene, seed, size);
        const CanvasCalls &before = recorder.calls();
        const size_t middle = before.ops.size() / 2;
        const struct
        {
            double width;
            QPointF from;
            QPointF to;
        } edits[] = { { 2, { 5.5, 7.25 }, { 250, 240 } }, { 1, { 240, 3 }, { 10, 200.5 } },
            { 5, { -40, 100 }, { 300, 130 } }, { 0, {}, {} } };
        for (const auto &e : edits) {
            const CanvasCalls after = editedCalls(before, middle, e.width, e.from, e.to);
            const auto areas = changedAreas(before, after, size);
            if (!areas)
                continue;
            QImage want(size, QImage::Format_RGB32);
            QImage got(size, QImage::Format_RGB32);
            {
                ImageCanvas whole(want);
                after.drawOnto(whole);
                ImageCanvas old(got);
                before.drawOnto(old);
            }
            const std::vector<CanvasCalls> reaching = after.reachingEach(*areas);
            for (size_t i = 0; i < areas->size(); ++i) {
                BandedImageCanvas canvas(got, (*areas)[i]);
                reaching[i].drawOnto(canvas);
            }
            ++painted;
            ASSERT_TRUE(got == want) << "seed " << seed << ", edit of width " << e.width << ", " << areas->size()
                                     << " areas";
        }
    }
    // The scenes with text, arcs or images are painted whole; the others by their areas.
    if (!scene.oddCalls) {
        EXPECT_GT(painted, 0);
    }
}

// A long slanting line is painted again as boxes along it, far fewer pixels than its box holds.
TEST(ChangedAreas, FollowALongSlantingLine)
{
    const QSize size(400, 300);
    CallsCanvas recorder;
    recorder.fillRect(QRectF(0, 0, 400, 300), 0xffffff);
    recorder.setPen(0, 2);
    for (int k = 0; k < 50; ++k)
        recorder.line(QPointF(8 * k, 20), QPointF(8 * k + 5, 24));
    const CanvasCalls &before = recorder.calls();
    const QPointF from(10, 10);
    const QPointF to(390, 290);
    const CanvasCalls after = editedCalls(before, before.ops.size(), 2, from, to);
    const auto areas = changedAreas(before, after, size);
    ASSERT_TRUE(areas);
    qint64 pixels = 0;
    for (const PixelArea &a : *areas)
        pixels += qint64(a.bottom - a.top) * (a.right - a.left);
    EXPECT_LT(pixels, 380 * 280 / 3) << areas->size() << " areas";
}

// Among thousands of shapes one put in is still found; when every shape moved, the whole
// picture is painted again.
TEST(ChangedAreas, FindOneAmongThousandsAndGiveUpWhenAllMoved)
{
    const QSize size(400, 300);
    const auto many = [](double shift) {
        CallsCanvas recorder;
        recorder.fillRect(QRectF(0, 0, 400, 300), 0xffffff);
        for (int k = 0; k < 3000; ++k) {
            recorder.setPen(k % 7 ? 0 : 0xff0000, 2);
            const QPointF at((k % 100) * 4 + shift, (k / 100) * 10 + shift);
            recorder.line(at, at + QPointF(3, 2));
        }
        return *recorder.take(nullptr);
    };
    const CanvasCalls before = many(0);
    const CanvasCalls inserted = editedCalls(before, before.ops.size() / 2, 1, { 100, 100 }, { 120, 110 });
    const auto found = changedAreas(before, inserted, size);
    ASSERT_TRUE(found);
    ASSERT_EQ(1u, found->size());
    EXPECT_LE((*found)[0].left, 100);
    EXPECT_GE((*found)[0].bottom, 110);
    EXPECT_FALSE(changedAreas(before, many(0.5), size));
}

const Scene Scenes[] = {
    { "pixels", -1.5, 1.5, false },
    { "subpixel", -3, -0.5, false },
    { "far-out", 1, 4, false },
    { "very-far-out", 4, 7, false },
    { "odd-calls", -1.5, 2, true },
    { "width-2-lines", -1, 3, true, true },
    { "miters", 0, 0, false, false, true },
};

INSTANTIATE_TEST_SUITE_P(
    Scenes, BandedPixels, ::testing::ValuesIn(Scenes), [](const ::testing::TestParamInfo<Scene> &info) {
        return QString::fromLatin1(info.param.name).replace('-', '_').toStdString();
    });

// What is drawn before finish() is on the image when it returns; the canvas goes on after it.
TEST(BandedCanvas, FinishPutsEverythingOnTheImage)
{
    QImage want(200, 150, QImage::Format_RGB32);
    QImage got(200, 150, QImage::Format_RGB32);
    std::vector<QPointF> zigzag;
    for (int k = 0; k < 4000; ++k)
        zigzag.emplace_back(10 + (k % 2) * 180, 5 + k * 0.035);
    ImageCanvas whole(want);
    BandedImageCanvas banded(got, 4, 100);
    for (Canvas *c : { static_cast<Canvas *>(&whole), static_cast<Canvas *>(&banded) }) {
        c->fillRect(QRectF(0, 0, 200, 150), 0xffffff);
        c->setPen(0xff0000, 3);
        c->polyline(zigzag.data(), int(zigzag.size()));
    }
    banded.finish();
    EXPECT_TRUE(got == want);
    for (Canvas *c : { static_cast<Canvas *>(&whole), static_cast<Canvas *>(&banded) }) {
        c->setPen(0x0000ff, 1);
        c->polyline(zigzag.data() + 10, 3000);
    }
    banded.finish();
    EXPECT_TRUE(got == want);
}

// Between finish() and the next drawing the caller may change the image itself (the preview takes
// each layer's pixels off and clears it): the bands go on from the image as it is then, also
// those painting onto copies of it (lines of width 2).
TEST(BandedCanvas, GoesOnFromTheImageAsTheCallerLeftIt)
{
    const QSize size(240, 180);
    const Scene lines { "lines", -1, 2, false, true };
    for (const int clearing : { 0, 1, 2 }) {
        QImage want(size, QImage::Format_ARGB32_Premultiplied);
        QImage got(size, QImage::Format_ARGB32_Premultiplied);
        ImageCanvas whole(want);
        BandedImageCanvas banded(got, 4, 50);
        for (quint32 seed = 1; seed <= 6; ++seed) {
            for (Canvas *c : { static_cast<Canvas *>(&whole), static_cast<Canvas *>(&banded) }) {
                // Only lines after the first scene, so that the copies go on from the last one.
                if (seed == 1)
                    play(*c, lines, seed, size);
                for (int k = 0; k < 300; ++k) {
                    c->setPen(0x10000 * seed + quint32(k), 2);
                    const double x = (k * 37 + seed * 11) % size.width();
                    const double y = (k * 53 + seed * 7) % size.height();
                    c->line(QPointF(x, y), QPointF(x + 2.5, y + 1.25));
                }
            }
            whole.finish();
            banded.finish();
            ASSERT_TRUE(got == want) << "scene " << seed << ", clearing " << clearing;
            // The caller's own change: all of it, a part, or nothing.
            if (clearing == 1) {
                want.fill(0);
                got.fill(0);
            } else if (clearing == 2) {
                for (QImage *image : { &want, &got }) {
                    for (int y = 40; y < 130; ++y)
                        std::fill_n(reinterpret_cast<quint32 *>(image->scanLine(y)) + 30, 150, 0xff00ff00u);
                }
            }
        }
    }
}

// A plain canvas hands a big drawing to bands over its own image and goes on after them: the
// lines it still held go first, the bands paint what it would, and it paints on over them.
TEST(ImageCanvasOnThreads, PaintsAsTheCanvasItself)
{
    const QSize size(320, 240);
    // Enough short lines (widths 1 and 2, many pens, crosses and fills between) for the bands
    // to start.
    const auto many = [&size](Canvas &c, quint32 seed) {
        QRandomGenerator g(seed);
        for (int k = 0; k < 60000; ++k) {
            if (k % 500 == 0)
                c.setPen(g.bounded(0x1000000), 1 + g.bounded(2));
            const QPointF p(g.generateDouble() * size.width(), g.generateDouble() * size.height());
            if (k % 997 == 0)
                c.fillRect(QRectF(p, QSizeF(9, 7)), g.bounded(0x1000000));
            else if (k % 331 == 0)
                c.cross(p, 4);
            else
                c.line(p, p + QPointF(g.generateDouble() * 6 - 3, g.generateDouble() * 6 - 3));
        }
    };
    const auto few = [](Canvas &c, quint32 rgb, double x) {
        c.setPen(rgb, 1);
        for (int k = 0; k < 40; ++k)
            c.line(QPointF(x + k * 7, 3), QPointF(x + k * 7 + 5, 200));
    };
    for (const QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
        QImage want(size, format);
        QImage got(size, format);
        {
            ImageCanvas canvas(want);
            canvas.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), 0xffffff);
            few(canvas, 0xff0000, 0);
            many(canvas, 7);
            few(canvas, 0x0000ff, 3);
        }
        {
            ImageCanvas canvas(got);
            canvas.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), 0xffffff);
            // These lines still wait in the canvas when the bands take over.
            few(canvas, 0xff0000, 0);
            {
                const std::unique_ptr<Canvas> bands = canvas.onThreads();
                ASSERT_TRUE(bands);
                many(*bands, 7);
            }
            few(canvas, 0x0000ff, 3);
        }
        EXPECT_TRUE(got == want) << format;
    }
}

// Where the bands could not paint what the canvas would, there are none.
TEST(ImageCanvasOnThreads, NoneForAnAntialiasedCanvasOrAPainterHandedOut)
{
    QImage image(64, 64, QImage::Format_RGB32);
    ImageCanvas smooth(image, true);
    EXPECT_FALSE(smooth.onThreads());
    smooth.painter().end();
    ImageCanvas plain(image);
    plain.painter().setClipRect(0, 0, 10, 10);
    EXPECT_FALSE(plain.onThreads());
}

} // namespace

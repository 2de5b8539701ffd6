// A recording replayed on several threads gives the canvas exactly the calls the replay on one
// thread gives: the same polylines, lines and circles with the same pens, every coordinate bit
// for bit. The recordings here are cut into chunks of a few calls, so that every piece boundary
// meets pens, breaks, arcs and marks next to it.
#include "gcode/canvasplotsink.h"
#include "gcode/plotrecording.h"
#include "support/recordingcanvas.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <vector>

namespace {

// The calls as RecordingCanvas writes them, each followed by the bits of its numbers, with a
// polyline as one call.
class ExactCanvas : public RecordingCanvas
{
public:
    void setPen(quint32 rgb, double width) override
    {
        RecordingCanvas::setPen(rgb, width);
        bits({ width });
    }
    void line(QPointF a, QPointF b) override
    {
        RecordingCanvas::line(a, b);
        bits({ a.x(), a.y(), b.x(), b.y() });
    }
    void polyline(const QPointF *points, int count) override
    {
        calls << QStringLiteral("polyline %1").arg(count);
        for (int i = 0; i < count; ++i)
            bits({ points[i].x(), points[i].y() });
    }
    void circle(QPointF c, double r) override
    {
        RecordingCanvas::circle(c, r);
        bits({ c.x(), c.y(), r });
    }
    void fillRect(const QRectF &r, quint32 rgb) override
    {
        RecordingCanvas::fillRect(r, rgb);
        bits({ r.x(), r.y(), r.width(), r.height() });
    }

private:
    void bits(std::initializer_list<double> values)
    {
        QString &call = calls.last();
        for (const double v : values)
            call += QLatin1Char(' ') + QString::number(std::bit_cast<quint64>(v), 16);
    }
};

void expectSameCalls(const QStringList &want, const QStringList &got, const std::string &how)
{
    const qsizetype n = std::min(want.size(), got.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (want[i] != got[i]) {
            ADD_FAILURE() << how << ": call " << i << " of " << want.size() << "\n  want "
                          << want[i].left(160).toStdString() << "\n  got  " << got[i].left(160).toStdString();
            return;
        }
    }
    EXPECT_EQ(want.size(), got.size()) << how;
}

// 12 pixels to the unit.
const PlotScale Scale { 0, 0, 100, 75, QSizeF(1200, 900) };

const PlotPen Pens[] = { { 0x000000, 2 }, { 0x0000ff, 1 }, { 0xff0000, 2 }, { 0x000000, 1 } };

// Writes a walk into a sink: the walks below, each the same every time for the same seed.
struct Walker
{
    explicit Walker(PlotSink &to, quint32 seed)
        : sink(to)
        , rng(seed)
    { }

    PlotSink &sink;
    QRandomGenerator rng;
    QPointF at { 50, 40 };
    PlotPen pen = Pens[0];

    double between(double low, double high) { return low + rng.bounded(high - low); }
    bool chance(double p) { return rng.bounded(1.0) < p; }
    void pickPen() { pen = Pens[rng.bounded(4)]; }

    void lineTo(QPointF to)
    {
        sink.line(at, to, pen);
        at = to;
    }
    // A short move from the last point, from a tenth of a pixel to a few pixels.
    void step()
    {
        const double a = between(0, 2 * M_PI);
        const double len = between(0.008, 0.3);
        lineTo(QPointF(
            std::clamp(at.x() + len * std::cos(a), 1.0, 99.0), std::clamp(at.y() + len * std::sin(a), 1.0, 74.0)));
    }
    void jump() { at = QPointF(between(1, 99), between(1, 74)); }
    // An arc about a centre beside the last point: count angles a degree apart, or listed
    // (uneven); its last vertex is where the walk goes on from.
    void arc(int count, double radius, bool listed)
    {
        std::vector<float> angles(size_t(std::max(count, 1)));
        const float step = chance(0.5) ? 1.0f : -1.0f;
        float a = float(between(0, 360));
        for (float &angle : angles) {
            angle = a;
            a = listed ? a + step * float(between(0.2, 3)) : a + step;
        }
        ArcSteps steps;
        steps.cx = float(at.x() - radius);
        steps.cy = float(at.y());
        steps.r = float(radius);
        steps.angles = angles.data();
        steps.count = count;
        sink.arc(at, steps, pen);
        if (count > 0)
            at = steps.vertex(count - 1);
    }
};

using Walk = std::function<void(Walker &)>;

struct SinkCase
{
    const char *name;
    Walk walk;
};

void PrintTo(const SinkCase &c, std::ostream *out)
{
    *out << c.name;
}

const SinkCase SinkCases[] = {
    // One pen, every move from the last point: no piece but the first has a call that starts
    // afresh, and runs pass the longest polyline many times.
    { "one_continuous_path",
        [](Walker &w) {
            for (int k = 0; k < 9000; ++k)
                w.step();
        } },
    { "pen_changes",
        [](Walker &w) {
            for (int k = 0; k < 4000; ++k) {
                if (w.chance(0.3))
                    w.pickPen();
                w.step();
            }
        } },
    { "rapids",
        [](Walker &w) {
            for (int k = 0; k < 4000; ++k) {
                if (w.chance(0.08))
                    w.jump();
                w.step();
            }
        } },
    // An arc without vertices draws nothing, whatever its pen and start: the run goes on across
    // it.
    { "zero_count_arcs",
        [](Walker &w) {
            for (int k = 0; k < 4000; ++k) {
                if (w.chance(0.3)) {
                    const PlotPen keep = w.pen;
                    const QPointF from = w.at;
                    w.pickPen();
                    if (w.chance(0.5))
                        w.at = QPointF(w.between(1, 99), w.between(1, 74));
                    w.arc(0, 1, false);
                    w.pen = keep;
                    w.at = from;
                }
                if (w.chance(0.1))
                    w.arc(int(w.between(1, 30)), w.between(0.01, 2), w.chance(0.3));
                else
                    w.step();
            }
        } },
    { "long_arcs",
        [](Walker &w) {
            for (int k = 0; k < 300; ++k) {
                if (w.chance(0.1))
                    w.pickPen();
                if (w.chance(0.1))
                    w.jump();
                w.arc(int(w.between(100, 2500)), w.between(0.05, 30), w.chance(0.3));
                w.step();
            }
        } },
    { "crosses_and_circles",
        [](Walker &w) {
            for (int k = 0; k < 4000; ++k) {
                if (w.chance(0.1))
                    w.sink.cross(w.at, w.between(0.1, 2), w.pen);
                if (w.chance(0.1)) {
                    w.pickPen();
                    w.sink.circle(w.at, w.between(0.1, 2), w.pen);
                }
                w.step();
            }
        } },
    // Starts whose pixels Qt's comparison takes for the last point's without being equal, and
    // starts just beyond that, also about pixel 0, where the comparison is another.
    { "fuzzy_equal_starts",
        [](Walker &w) {
            for (int k = 0; k < 4000; ++k) {
                const int pick = int(w.rng.bounded(6));
                if (pick == 0)
                    w.at = QPointF(w.at.x() * (1 + w.between(-8e-14, 8e-14)), w.at.y());
                else if (pick == 1)
                    w.at = QPointF(w.at.x(), w.at.y() * (1 + w.between(-2e-12, 2e-12)));
                else if (pick == 2)
                    w.at = QPointF(w.between(-1.5e-13, 1.5e-13), w.at.y());
                if (w.chance(0.05))
                    w.lineTo(QPointF(0, w.at.y()));
                w.step();
            }
        } },
    { "not_finite",
        [](Walker &w) {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            const double inf = std::numeric_limits<double>::infinity();
            for (int k = 0; k < 3000; ++k) {
                const int pick = int(w.rng.bounded(12));
                if (pick == 0)
                    w.lineTo(QPointF(nan, w.at.y()));
                else if (pick == 1)
                    w.lineTo(QPointF(w.between(1, 99), -inf));
                else if (pick == 2)
                    w.at = QPointF(inf, nan);
                else if (pick == 3)
                    w.arc(int(w.between(1, 40)), inf, false);
                else if (pick == 4)
                    w.arc(int(w.between(1, 40)), nan, w.chance(0.5));
                else if (pick == 5)
                    w.sink.cross(QPointF(nan, 3), 1, w.pen);
                if (!std::isfinite(w.at.x()) || !std::isfinite(w.at.y()))
                    w.lineTo(QPointF(w.between(1, 99), w.between(1, 74)));
                w.step();
            }
        } },
    // Coordinates a float cannot hold, and pixels beyond any a double holds.
    { "huge_coordinates",
        [](Walker &w) {
            for (int k = 0; k < 3000; ++k) {
                const int pick = int(w.rng.bounded(8));
                if (pick == 0)
                    w.lineTo(QPointF(w.between(-1e300, 1e300), 1e306));
                else if (pick == 1)
                    w.lineTo(QPointF(1e30 + w.between(0, 1e16), w.at.y()));
                else if (pick == 2)
                    w.arc(int(w.between(1, 200)), w.between(1e20, 1e37), w.chance(0.5));
                else if (pick == 3)
                    w.lineTo(QPointF(50 + 1e-9 * w.between(-1, 1), 40.1));
                if (std::fabs(w.at.x()) > 1e6 || std::fabs(w.at.y()) > 1e6)
                    w.lineTo(QPointF(w.between(1, 99), w.between(1, 74)));
                w.step();
            }
        } },
    { "everything_mixed",
        [](Walker &w) {
            for (int k = 0; k < 6000; ++k) {
                const int pick = int(w.rng.bounded(40));
                if (pick == 0)
                    w.pickPen();
                else if (pick == 1)
                    w.jump();
                else if (pick == 2)
                    w.arc(0, 1, false);
                else if (pick == 3)
                    w.arc(int(w.between(1, 700)), w.between(0.01, 10), w.chance(0.3));
                else if (pick == 4)
                    w.sink.cross(w.at, 0.5, w.pen);
                else if (pick == 5)
                    w.sink.circle(w.at, 0.5, w.pen);
                else if (pick == 6)
                    w.at = QPointF(w.at.x() * (1 + 5e-14), w.at.y());
                w.step();
            }
        } },
};

// Pieces of a few calls each, handed on in blocks of a few vertices with little room ahead,
// so that workers wait on each other; and pieces taken by fewer threads in larger blocks.
const ReplaySplit Splits[] = {
    { 3, 0, 7, 40 },
    { 2, 0, 1000, size_t(1) << 20 },
    { 8, 0, 64, 256 },
};

// A chunk for every call and its pen apart, and chunks of a few calls to a few hundred.
const size_t ChunkBytes[] = { 1, 40, 333, 4096 };

class ThreadedReplay : public ::testing::TestWithParam<std::tuple<SinkCase, size_t>>
{
};

// What the sink draws from a recording of the walk, replayed, then a move on from the last point
// with the last pen, which must follow on as after a replay on one thread.
QStringList drawn(const SinkCase &c, size_t chunkBytes, const ReplaySplit *split)
{
    ExactCanvas canvas;
    PlotRecording recording(chunkBytes);
    Walker w(recording, 47);
    c.walk(w);
    w.lineTo(QPointF(30, 30));
    CanvasPlotSink sink(canvas, Scale);
    sink.clear(0xffffff);
    if (split) {
        EXPECT_GT(recording.chunks(), 2u);
        sink.replay(recording, *split);
    } else {
        recording.replayInto(sink);
        sink.flush();
    }
    EXPECT_EQ(recording.bytes(), 0u);
    EXPECT_EQ(recording.chunks(), 0u);
    sink.line(QPointF(30, 30), QPointF(31, 31), w.pen);
    sink.flush();
    return canvas.calls;
}

TEST_P(ThreadedReplay, TheCanvasGetsTheCallsOfTheReplayOnOneThread)
{
    const auto &[c, chunkBytes] = GetParam();
    const QStringList want = drawn(c, chunkBytes, nullptr);
    ASSERT_GT(want.size(), 3);
    for (const ReplaySplit &split : Splits)
        expectSameCalls(want, drawn(c, chunkBytes, &split),
            std::to_string(split.threads) + " threads, blocks of " + std::to_string(split.blockPoints));
}

INSTANTIATE_TEST_SUITE_P(Walks, ThreadedReplay,
    ::testing::Combine(::testing::ValuesIn(SinkCases), ::testing::ValuesIn(ChunkBytes)),
    [](const ::testing::TestParamInfo<std::tuple<SinkCase, size_t>> &info) {
        return std::string(std::get<0>(info.param).name) + "_chunks_of_" + std::to_string(std::get<1>(info.param));
    });

// A small recording, or a sink in the middle of a run, is replayed on the calling thread: the
// same calls again.
TEST(ThreadedReplaySmall, ASinkInTheMiddleOfARunGoesOnWithIt)
{
    const SinkCase &c = SinkCases[0];
    const QStringList want = [&] {
        ExactCanvas canvas;
        CanvasPlotSink sink(canvas, Scale);
        sink.line(QPointF(49.5, 40), QPointF(50, 40), Pens[0]);
        PlotRecording recording(64);
        Walker w(recording, 47);
        c.walk(w);
        recording.replayInto(sink);
        sink.flush();
        return canvas.calls;
    }();
    ExactCanvas canvas;
    {
        CanvasPlotSink sink(canvas, Scale);
        sink.line(QPointF(49.5, 40), QPointF(50, 40), Pens[0]);
        PlotRecording recording(64);
        Walker w(recording, 47);
        c.walk(w);
        sink.replay(recording, { 3, 0, 7, 40 });
    }
    expectSameCalls(want, canvas.calls, "after a line");
}

} // namespace

// A recording of a walk hands a sink the calls the walk made, bit for bit: the fitted drawing
// reads its file once and draws what the measuring walk recorded.
#include "gcode/plotrecording.h"
#include "gcode/toolpathplot.h"
#include "support/joblines.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using JobWriting::add;
using JobWriting::num;

// Every call a sink gets, with the bits of every number in it (an arc with all its angles).
class CallLog : public PlotSink
{
public:
    void line(QPointF from, QPointF to, const PlotPen &pen) override
    {
        calls.push_back({ 'L', pen, { bits(from.x()), bits(from.y()), bits(to.x()), bits(to.y()) } });
    }
    void cross(QPointF at, double half, const PlotPen &pen) override
    {
        calls.push_back({ '+', pen, { bits(at.x()), bits(at.y()), bits(half) } });
    }
    void circle(QPointF centre, double radius, const PlotPen &pen) override
    {
        calls.push_back({ 'O', pen, { bits(centre.x()), bits(centre.y()), bits(radius) } });
    }
    void arc(QPointF from, const ArcSteps &steps, const PlotPen &pen) override
    {
        Call c { 'A', pen,
            { bits(from.x()), bits(from.y()), std::bit_cast<quint32>(steps.cx), std::bit_cast<quint32>(steps.cy),
                std::bit_cast<quint32>(steps.r), quint64(steps.count) } };
        for (int k = 0; k < steps.count; ++k)
            c.numbers.push_back(std::bit_cast<quint32>(steps.angles[k]));
        calls.push_back(std::move(c));
    }

    struct Call
    {
        char shape;
        PlotPen pen;
        std::vector<quint64> numbers;
        bool operator==(const Call &) const = default;
    };
    std::vector<Call> calls;

private:
    static quint64 bits(double v) { return std::bit_cast<quint64>(v); }
};

void expectSameCalls(const CallLog &want, const CallLog &got)
{
    ASSERT_EQ(want.calls.size(), got.calls.size());
    for (size_t i = 0; i < want.calls.size(); ++i)
        ASSERT_TRUE(want.calls[i] == got.calls[i]) << "call " << i << " (" << want.calls[i].shape << ")";
}

// Runs of short moves, rapids, arcs of many sizes and sweeps, turns, waits, dwells, tool and
// width changes, a line without Y and one off the last point.
QByteArray mixedJob(quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray job;
    add(job, "G90");
    double x = 10;
    double y = 10;
    for (int k = 0; k < 3000; ++k) {
        const int pick = int(rng.bounded(100));
        if (pick < 60) {
            x += rng.bounded(1.0) - 0.5;
            y += rng.bounded(1.0) - 0.5;
            add(job, "G01X" + num(x) + "Y" + num(y));
        } else if (pick < 75) {
            const double r = std::pow(10.0, -3 + rng.bounded(5.0));
            const double a0 = rng.bounded(2 * M_PI);
            const double cx = x - r * std::cos(a0);
            const double cy = y - r * std::sin(a0);
            const double a1 = a0 + rng.bounded(4 * M_PI) - 2 * M_PI;
            x = cx + r * std::cos(a1);
            y = cy + r * std::sin(a1);
            add(job, (rng.bounded(2) ? "G02X" : "G03X") + num(x) + "Y" + num(y) + "I" + num(cx) + "J" + num(cy));
        } else if (pick < 80) {
            add(job, "G05T" + num(rng.bounded(6.0) - 3) + "I" + num(x + 1) + "J" + num(y) + "P1");
        } else if (pick < 86) {
            x = rng.bounded(100.0);
            y = rng.bounded(100.0);
            add(job, "G00X" + num(x) + "Y" + num(y));
        } else if (pick < 89) {
            add(job, "M06T" + QByteArray::number(rng.bounded(20) - 1));
        } else if (pick < 92) {
            add(job, rng.bounded(2) ? "W1" : "G04P1");
        } else if (pick < 94) {
            add(job, "VP" + QByteArray::number(20 + rng.bounded(300)));
        } else if (pick < 97) {
            y += 0.3;
            add(job, "G01Y" + num(y));
        } else {
            x = -x;
            add(job, "G00X" + num(x));
        }
    }
    add(job, "END");
    return job;
}

struct WalkCase
{
    const char *name;
    GcodeReader reader;
    std::function<void(PlotStyle &)> style;
};

void PrintTo(const WalkCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecordedWalk : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(RecordedWalk, ReplaysTheCallsOfTheWalk)
{
    PlotStyle style;
    style.reader = GetParam().reader;
    style.drawColour = 0x102030;
    style.selectedColour = 0xff0000;
    style.moveColour = 0x0000ff;
    if (GetParam().style)
        GetParam().style(style);
    for (const quint32 seed : { 1u, 2u, 3u }) {
        const QByteArray job = mixedJob(seed);
        CallLog direct;
        ToolpathPlot walk(style);
        const Status walked = walk.draw(job, direct);
        PlotRecording recording;
        ToolpathPlot recorded(style);
        EXPECT_EQ(bool(recorded.draw(job, recording)), bool(walked)) << "seed " << seed;
        EXPECT_GT(recording.bytes(), 0u);
        CallLog replayed;
        recording.replayInto(replayed);
        expectSameCalls(direct, replayed);
        EXPECT_EQ(recording.bytes(), 0u) << "a replay leaves the recording empty";
        CallLog again;
        recording.replayInto(again);
        EXPECT_TRUE(again.calls.empty());
    }
}

const WalkCase WalkCases[] = {
    { "viewer", GcodeReader::ToolViewer, {} },
    { "viewer_one_tool_no_moves", GcodeReader::ToolViewer,
        [](PlotStyle &s) {
            s.showAllTools = false;
            s.selectedTool = 3;
            s.showMoves = false;
        } },
    { "editor_selected_vp_widths", GcodeReader::Editor,
        [](PlotStyle &s) {
            s.currentLine = 77;
            s.vpLineWidth = true;
            s.widthBox = QStringLiteral("4");
        } },
    { "preview_pane", GcodeReader::PreviewPane, {} },
};

INSTANTIATE_TEST_SUITE_P(Readers, RecordedWalk, ::testing::ValuesIn(WalkCases),
    [](const ::testing::TestParamInfo<WalkCase> &info) { return std::string(info.param.name); });

// What a sink was handed before a call, as far as what it draws next goes: the pen and the last
// end point, bit for bit.
std::vector<quint64> trailOf(const PlotTrail &t)
{
    std::vector<quint64> v { quint64(t.hasPen), t.pen.rgb, quint64(t.pen.width), quint64(t.ending) };
    if (t.ending != PlotTrail::Nowhere) {
        v.push_back(std::bit_cast<quint64>(t.end().x()));
        v.push_back(std::bit_cast<quint64>(t.end().y()));
    }
    return v;
}

// A replay can start at any chunk of a recording: reading from there gives the walk's calls from
// the first one in that chunk on, and the recording knows what was drawn before it. Chunks of a
// single byte put every call and every pen change in a chunk of its own; the moves after the job
// have coordinates only doubles hold.
TEST(PlotRecording, EveryChunkIsReadFromItsStart)
{
    PlotStyle style;
    style.drawColour = 0x102030;
    style.moveColour = 0x0000ff;
    const auto play = [&](PlotSink &sink) {
        ToolpathPlot walk(style);
        walk.draw(mixedJob(7), sink);
        QPointF at(0.1, 0.3);
        for (int k = 0; k < 300; ++k) {
            const QPointF to(at.x() + 0.1, at.y() * 1.0001);
            sink.line(at, to, PlotPen { quint32(k % 7 == 0 ? 0xff : 0), 1 });
            at = to;
        }
    };
    CallLog direct;
    play(direct);
    for (const size_t chunkBytes : { size_t(1), size_t(50), size_t(700) }) {
        PlotRecording recording(chunkBytes);
        play(recording);
        ASSERT_GT(recording.chunks(), 10u);
        std::vector<size_t> chunkOf;
        std::vector<std::vector<quint64>> trailBefore;
        PlotTrail trail;
        PlotRecording::Reader reader(recording, 0);
        PlotCall call;
        while (reader.next(call)) {
            chunkOf.push_back(reader.chunk());
            trailBefore.push_back(trailOf(trail));
            trail.after(call);
        }
        ASSERT_EQ(direct.calls.size(), chunkOf.size());
        for (size_t c = 0; c < recording.chunks(); ++c) {
            const size_t first = size_t(std::lower_bound(chunkOf.begin(), chunkOf.end(), c) - chunkOf.begin());
            CallLog tail;
            PlotRecording::Reader from(recording, c);
            while (from.next(call))
                call.sendTo(tail);
            ASSERT_EQ(direct.calls.size() - first, tail.calls.size()) << "chunk " << c << " of " << chunkBytes;
            for (size_t i = first; i < direct.calls.size(); ++i)
                ASSERT_TRUE(direct.calls[i] == tail.calls[i - first]) << "chunk " << c << ", call " << i;
            if (first < chunkOf.size()) {
                EXPECT_EQ(trailBefore[first], trailOf(recording.trailBefore(c))) << "chunk " << c;
            }
        }
    }
}

// Numbers no job line gives, handed to the recording directly: doubles that floats do not hold,
// signed zeros, infinities and NaNs, angles that are not one-degree steps, empty arcs and an arc
// larger than the recording's blocks.
TEST(PlotRecording, KeepsEveryNumberBitForBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const PlotPen a { 0x112233, 2 };
    const PlotPen b { 0x445566, 7 };
    std::vector<float> stepsDown;
    for (float v = 10.5f; v > -700; v -= 1)
        stepsDown.push_back(v);
    std::vector<float> stepsUp;
    for (float v = 3e7f; stepsUp.size() < 50; v += 1)
        stepsUp.push_back(v); // a step of 1 rounds to the even neighbour here
    std::vector<float> uneven { 0.5f, 1.25f, 1.5f, -3.0f };
    std::vector<float> huge(400000);
    for (size_t k = 0; k < huge.size(); ++k)
        huge[k] = float(k) * 0.37f;
    const std::vector<float> nanAngle { std::numeric_limits<float>::quiet_NaN(), 2.0f };

    const auto play = [&](PlotSink &s) {
        s.line(QPointF(1, 2), QPointF(3, 4), a);
        s.line(QPointF(3, 4), QPointF(0.1, 0.2), a); // continues; 0.1 is no float
        s.line(QPointF(0.1, 0.2), QPointF(-0.0, 0.0), b);
        s.line(QPointF(0.0, 0.0), QPointF(5, 5), b); // +0 after -0 is no continuation
        s.line(QPointF(5, 5), QPointF(nan, inf), a);
        s.line(QPointF(nan, inf), QPointF(-inf, 1e300), a);
        s.cross(QPointF(0.3, -0.0), 0.02, b);
        s.circle(QPointF(1e-310, 7), 0.01, a);
        s.arc(QPointF(-inf, 1e300), ArcSteps { 1, 2, 3, stepsDown.data(), int(stepsDown.size()) }, a);
        s.arc(QPointF(4, 4), ArcSteps { 1, 2, 0.5f, stepsUp.data(), int(stepsUp.size()) }, b);
        s.arc(QPointF(4, 4), ArcSteps { -1, 2, 0.5f, uneven.data(), int(uneven.size()) }, b);
        s.arc(QPointF(0.1, 4), ArcSteps { -1, 2, 0.5f, nanAngle.data(), int(nanAngle.size()) }, b);
        // The same steps, marked as stepped (as the walk marks its arcs), which the recording
        // then takes without checking.
        s.arc(QPointF(2, 2), ArcSteps { 1, 2, 3, stepsDown.data(), int(stepsDown.size()), -1 }, b);
        s.arc(QPointF(2, 2), ArcSteps { 1, 2, 0.5f, stepsUp.data(), int(stepsUp.size()), 1 }, a);
        s.arc(QPointF(2, 2), ArcSteps { 1, 2, 0.5f, stepsUp.data(), 1, 1 }, a);
        s.arc(QPointF(4, 4), ArcSteps { 0, 0, 0, nullptr, 0 }, a);
        s.arc(QPointF(4, 4), ArcSteps { 0, 0, 0, stepsDown.data(), 1 }, a);
        s.line(QPointF(4, 4), QPointF(6, 6), a);
        s.arc(QPointF(6, 6), ArcSteps { 9, 9, 99, huge.data(), int(huge.size()) }, a);
        s.line(QPointF(6, 6), QPointF(7, 7), a);
    };
    CallLog direct;
    play(direct);
    PlotRecording recording;
    play(recording);
    CallLog replayed;
    recording.replayInto(replayed);
    expectSameCalls(direct, replayed);
}

} // namespace

#include "core/canvas.h"
#include "textjob/previewpen.h"

#include <gtest/gtest.h>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// How the pen maps and replicates: what the steps of a line depend on besides the line.
struct Setting
{
    int width = 2;
    PreviewPen::Clone clone { 3, 2, 1.5f, 1.0f, 0x0000ff };
    double scale = 100;
    QSizeF pixels { 400, 300 };
};

struct PenCase
{
    const char *name;
    std::function<void(Setting &)> change;
};

std::ostream &operator<<(std::ostream &os, const PenCase &c)
{
    return os << c.name;
}

void begin(PreviewPen &pen, Canvas &canvas, const Setting &s)
{
    pen.begin(&canvas, QPointF(0, 0), s.scale, s.pixels);
    pen.setLineWidth(s.width);
    pen.setClone(s.clone);
}

// Strokes of two colours and travel, in pixels: some whose copies all reach the picture, some
// whose copies fall off it at one setting or another.
QList<PreviewPen::Recorded> lines()
{
    return {
        { false, 0xff0000, QPointF(10, 10), QPointF(12, 11) },
        { false, 0xff0000, QPointF(12, 11), QPointF(90, 40) },
        { true, 0x00ff00, QPointF(90, 40), QPointF(250, 20) },
        { false, 0x00aa00, QPointF(250, 20), QPointF(260, 25) },
        { false, 0xff0000, QPointF(380, 290), QPointF(395, 299) },
        { true, 0x00ff00, QPointF(395, 299), QPointF(30, 200) },
    };
}

// The steps with the kept lines they share written out, as sending them sends them.
std::vector<PreviewPen::Steps::Step> writtenOut(const PreviewPen::Steps &steps)
{
    std::vector<PreviewPen::Steps::Step> out;
    for (const PreviewPen::Steps::Step &step : steps.steps) {
        if (step.kind != PreviewPen::Steps::KeptStep) {
            out.push_back(step);
            continue;
        }
        for (const PreviewPen::Recorded &r : steps.kept[step.rgb])
            out.push_back({ r.a, r.b, r.rgb, quint32(r.travel ? PreviewPen::Kind::Travel : PreviewPen::Kind::Stroke) });
    }
    return out;
}

class PreviewPenTally : public ::testing::TestWithParam<PenCase>
{
};

// Lines sent into a layer's steps again with the tally found the first time add what sending them
// line by line adds (the steps, the questions, the pens in their order, where the last line ended),
// also once the width, the clone fixture or the mapping is no longer the one the tally was found at.
TEST_P(PreviewPenTally, AddsWhatSendingEachLineAdds)
{
    NullCanvas canvas;
    Setting s;
    const QList<PreviewPen::Recorded> recorded = lines();
    // Line by line; with the tally the pen found the round before; with one a pen that only
    // tallies found apart, as the threads that record lines do.
    enum Way { LineByLine, KeptTally, FoundApart };
    PreviewPen pens[3];
    PreviewPen::Tally kept;
    PreviewPen tallier;
    const auto send = [&](Way way, PreviewPen::Steps &steps) {
        PreviewPen &pen = pens[way];
        begin(pen, canvas, s);
        pen.startSteps(&steps);
        // A pen of its own first, so that the order the pens are met in counts.
        pen.plainLine(QPointF(0, 0), QPointF(1, 1), 0x123456, 1);
        pen.MovePen(0.5f, 0.5f, 0x654321, true);
        pen.flush();
        PreviewPen::Tally apart;
        if (way == FoundApart) {
            tallier.beginTallyingLike(pen);
            apart = tallier.tally(recorded);
        }
        pen.replay(recorded, way == LineByLine ? nullptr : way == KeptTally ? &kept : &apart);
        pen.stopSteps();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the first round" : "after the change");
        if (round == 1)
            GetParam().change(s);
        PreviewPen::Steps expected;
        send(LineByLine, expected);
        for (const Way way : { KeptTally, FoundApart }) {
            SCOPED_TRACE(way == KeptTally ? "the tally kept" : "the tally found apart");
            PreviewPen::Steps steps;
            send(way, steps);
            const std::vector<PreviewPen::Steps::Step> got = writtenOut(steps);
            const std::vector<PreviewPen::Steps::Step> want = writtenOut(expected);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); ++i) {
                const PreviewPen::Steps::Step &a = got[i];
                const PreviewPen::Steps::Step &b = want[i];
                EXPECT_TRUE(a.a == b.a && a.b == b.b && a.rgb == b.rgb && a.kind == b.kind) << "step " << i;
            }
            EXPECT_EQ(steps.questions, expected.questions);
            EXPECT_EQ(pens[way].pens(), pens[LineByLine].pens());
            EXPECT_EQ(pens[way].stretch().lastDrawnEnd, pens[LineByLine].stretch().lastDrawnEnd);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, PreviewPenTally,
    ::testing::Values(PenCase { "nothing", [](Setting &) {} },
        PenCase { "line_width", [](Setting &s) { s.width = 3; } },
        PenCase { "clone_columns", [](Setting &s) { s.clone.cols = 1; } },
        PenCase { "clone_distance", [](Setting &s) { s.clone.colDist = 3.5f; } },
        PenCase { "clone_colour", [](Setting &s) { s.clone.rgb = 0x00ffff; } },
        PenCase { "scale", [](Setting &s) { s.scale = 40; } },
        PenCase { "picture_size", [](Setting &s) { s.pixels = QSizeF(120, 90); } }),
    [](const ::testing::TestParamInfo<PenCase> &info) { return std::string(info.param.name); });

// The run test as angles decide it: every short stroke from a run's start worked out with atan2
// and asin. The pen decides most strokes without them; it must join and break the runs here, and
// give the same cone when asked for its state.
class AnglesRun
{
public:
    struct Cone
    {
        bool set = false;
        double theta = 0;
        double lo = 0;
        double hi = 0;
    };
    void move(QPointF a, QPointF b)
    {
        const auto length2 = [](QPointF p, QPointF q) {
            const double x = q.x() - p.x();
            const double y = q.y() - p.y();
            return x * x + y * y;
        };
        if (!m_on || m_end != a) {
            flush();
            m_on = true;
            m_start = a;
            m_end = a;
        }
        if (length2(a, b) >= 4) {
            if (m_start != m_end)
                lines.append(QLineF(m_start, m_end));
            lines.append(QLineF(a, b));
            m_start = b;
            m_end = b;
            cone.set = false;
            return;
        }
        const QPointF s = m_start;
        const QPointF e = m_end;
        const double d2 = length2(s, b);
        if (d2 < 1) {
            m_end = b;
            return;
        }
        const double d = std::sqrt(d2);
        const double theta = std::atan2(b.y() - s.y(), b.x() - s.x());
        if (!cone.set)
            cone = { true, theta, -10, 10 };
        double rel = theta - cone.theta;
        const double turn = 2 * 3.14159265358979;
        rel = rel > turn / 2 ? rel - turn : rel < -turn / 2 ? rel + turn : rel;
        const bool forward = (e.x() - s.x()) * (b.x() - e.x()) + (e.y() - s.y()) * (b.y() - e.y()) >= 0;
        if (rel >= cone.lo && rel <= cone.hi && forward && d <= 16) {
            const double half = std::asin(std::min(1.0, 0.5 / d));
            cone.lo = std::max(cone.lo, rel - half);
            cone.hi = std::min(cone.hi, rel + half);
            m_end = b;
            return;
        }
        lines.append(QLineF(s, e));
        m_start = e;
        m_end = b;
        cone.set = false;
    }
    void flush()
    {
        cone.set = false;
        if (m_on && m_start != m_end)
            lines.append(QLineF(m_start, m_end));
        m_on = false;
    }
    QList<QLineF> lines;
    Cone cone;

private:
    bool m_on = false;
    QPointF m_start;
    QPointF m_end;
};

// Short strokes as jobs make them: runs that wander a little (a fill's rows, arcs, hand-drawn
// paths), sharp turns, strokes along the cone's edges, back-tracking and the odd long stroke.
std::vector<QPointF> strokes(std::mt19937 &random)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<QPointF> points;
    double x = 300 + 200 * unit(random);
    double y = 300 + 200 * unit(random);
    double heading = 2 * M_PI * unit(random);
    const double wander = std::pow(10, -6 + 6 * unit(random)); // from a straight line to a scribble
    const double step = 0.02 + 0.6 * unit(random);
    const double bend = 0.05 * unit(random) * (unit(random) < 0.5 ? -1 : 1);
    for (int k = 0; k < 400; ++k) {
        const double pick = unit(random);
        if (pick < 0.01)
            heading += M_PI * (unit(random) - 0.5); // a sharp turn
        else if (pick < 0.015)
            heading += M_PI; // back the way it came
        heading += bend + wander * std::normal_distribution<double>(0, 1)(random);
        const double length = pick > 0.995 ? 3 : step * (0.5 + unit(random));
        x += length * std::cos(heading);
        y += length * std::sin(heading);
        points.emplace_back(x, y);
    }
    return points;
}

// Points that lie on an edge of the cone of the run before them, as near as floats come.
std::vector<QPointF> alongTheEdges(std::mt19937 &random)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const QPointF start(100 + 100 * unit(random), 100 + 100 * unit(random));
    const double heading = 2 * M_PI * unit(random);
    std::vector<QPointF> points { start };
    double lo = -10;
    double hi = 10;
    for (double d = 1.0 + unit(random); d < 17; d += 0.1 + 0.3 * unit(random)) {
        const double half = std::asin(0.5 / d);
        // On the low edge, the high one, or the line, each turned by what its own half pixel allows.
        const double pick = unit(random);
        double rel = pick < 0.4 ? lo : pick < 0.8 ? hi : 0;
        if (lo > 9)
            rel = 0;
        lo = std::max(lo, rel - half);
        hi = std::min(hi, rel + half);
        points.emplace_back(start.x() + d * std::cos(heading + rel), start.y() + d * std::sin(heading + rel));
    }
    return points;
}

// On the picture's float grid, as a job's points are. Out of line: GCC 12's vectorizer drops
// the rounding of a pair of coordinates converted together (QPointF(float(x), float(y))).
[[gnu::noinline]] double onFloatGrid(double v)
{
    return float(v);
}

class ConeMargin : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override { PreviewPen::setConeMarginForTest(GetParam()); }
    void TearDown() override { PreviewPen::setConeMarginForTest(1e-9); }
};

TEST_P(ConeMargin, RunsBreakWhereTheAnglesBreakThem)
{
    std::mt19937 random(20261217);
    NullCanvas canvas;
    for (int round = 0; round < 3000; ++round) {
        std::vector<QPointF> points = round % 3 == 2 ? alongTheEdges(random) : strokes(random);
        for (QPointF &p : points)
            p = QPointF(onFloatGrid(p.x()), onFloatGrid(p.y()));
        PreviewPen pen;
        pen.begin(&canvas, QPointF(0, 0), 1, QSizeF(1000, 1000));
        pen.setTravel(false, 0);
        QList<PreviewPen::Recorded> recorded;
        pen.startRecording(&recorded);
        AnglesRun angles;
        pen.MovePen(float(points.front().x()), float(points.front().y()), 0xff0000, false);
        for (size_t k = 1; k < points.size(); ++k) {
            pen.MovePen(float(points[k].x()), float(points[k].y()), 0xff0000, true);
            angles.move(points[k - 1], points[k]);
            // The cone as the angles give it, also where the pen has not worked them out.
            const PreviewPen::State state = pen.state();
            ASSERT_EQ(state.coneSet, angles.cone.set) << "round " << round << ", point " << k;
            if (state.coneSet) {
                ASSERT_EQ(state.coneTheta, angles.cone.theta) << "round " << round << ", point " << k;
                ASSERT_EQ(state.coneLo, angles.cone.lo) << "round " << round << ", point " << k;
                ASSERT_EQ(state.coneHi, angles.cone.hi) << "round " << round << ", point " << k;
            }
        }
        pen.flush();
        angles.flush();
        QList<QLineF> lines;
        for (const PreviewPen::Recorded &r : std::as_const(recorded))
            lines.append(QLineF(r.a, r.b));
        ASSERT_EQ(lines, angles.lines) << "round " << round;
    }
}

// The margin the pen works with, none, and one so wide that the angles decide every point.
INSTANTIATE_TEST_SUITE_P(
    Margins, ConeMargin, ::testing::Values(1e-9, 0.0, 10.0), [](const ::testing::TestParamInfo<double> &info) {
        return std::string(info.param == 0 ? "none" : info.param > 1 ? "angles_everywhere" : "the_pens");
    });

} // namespace

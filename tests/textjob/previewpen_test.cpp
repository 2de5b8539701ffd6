#include "core/canvas.h"
#include "textjob/previewpen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// How the pen maps and replicates: what the steps of a line depend on besides the line.
struct Setting
{
    int width = 2;
    PreviewPen::Clone clone { 3, 2, 1.5f, 1.0f, 0x0000ff };
    double scale = 100;
    QSizeF pixels { 400, 300 };
};

struct Case
{
    const char *name;
    std::function<void(Setting &)> change;
};

std::ostream &operator<<(std::ostream &os, const Case &c)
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

class PreviewPenTally : public ::testing::TestWithParam<Case>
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
    ::testing::Values(Case { "nothing", [](Setting &) {} }, Case { "line_width", [](Setting &s) { s.width = 3; } },
        Case { "clone_columns", [](Setting &s) { s.clone.cols = 1; } },
        Case { "clone_distance", [](Setting &s) { s.clone.colDist = 3.5f; } },
        Case { "clone_colour", [](Setting &s) { s.clone.rgb = 0x00ffff; } },
        Case { "scale", [](Setting &s) { s.scale = 40; } },
        Case { "picture_size", [](Setting &s) { s.pixels = QSizeF(120, 90); } }),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace

// The pick index of the job editor: the same line as the pass that measures every move.
#include "gcode/segmentindex.h"
#include "gcode/toolpathplot.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A job of moves and arcs on a coarse grid (shared end points, ties) in a spread of `size`.
QByteArray randomJob(QRandomGenerator &random, int lines, double size, double step)
{
    // Rounding to multiples of step makes end points coincide. With size 10 and step 1, a draw of
    // 7.3 becomes 7 - 2.5 = 4.5. The job spans -size/4 to 3/4 of size, so it is not centred on the
    // origin.
    const auto coord
        = [&] { return QByteArray::number(std::round(random.bounded(size) / step) * step - size / 4, 'f', 4); };
    QByteArray text;
    for (int n = 0; n < lines; ++n) {
        const int kind = random.bounded(12);
        if (kind < 5)
            text += "G01X" + coord() + "Y" + coord();
        else if (kind < 7)
            text += "G00X" + coord() + "Y" + coord();
        else if (kind == 7)
            text += "G02X" + coord() + "Y" + coord() + "I" + coord() + "J" + coord();
        else if (kind == 8)
            text += "G03X" + coord() + "Y" + coord() + "I" + coord() + "J" + coord();
        else if (kind == 9)
            text += "W" + QByteArray::number(random.bounded(100));
        else if (kind == 10)
            text += "G01X" + coord();
        else
            text += "VP" + QByteArray::number(1 + random.bounded(200));
        text += "\r\n";
    }
    return text;
}

struct IndexWalked
{
    std::vector<std::tuple<QPointF, QPointF, int>> moves;
    SegmentIndex index;
};

void walk(const QByteArray &text, IndexWalked &w)
{
    PlotStyle style;
    style.reader = GcodeReader::Editor;
    style.vpLineWidth = true;
    ToolpathPlot plot(style);
    // Each move goes to the list and to the index in one call, so both hold the same moves in the
    // same order. A difference between their answers then comes from the search and not from the
    // walk.
    plot.checkDistance = [&](QPointF from, QPointF to, int line) {
        w.moves.emplace_back(from, to, line);
        w.index.add(from, to, line);
    };
    NullPlotSink sink;
    plot.draw(text, sink);
    // This comes after the last add and before the first query.
    w.index.finish();
}

qint32 bruteForce(const IndexWalked &w, EditPoint at)
{
    PickState state(at);
    for (const auto &[from, to, line] : w.moves)
        state.CheckDistance({ float(from.x()), float(from.y()) }, { float(to.x()), float(to.y()) }, line);
    return state.line;
}

struct IndexCase
{
    int lines;
    double size;
    double step;
};

class PickIndexJobs : public testing::TestWithParam<IndexCase>
{
};

TEST_P(PickIndexJobs, SameLineAsTheFullPass)
{
    const IndexCase c = GetParam();
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QRandomGenerator random(seed);
        IndexWalked w;
        walk(randomJob(random, c.lines, c.size, c.step), w);
        // An empty list would leave nothing to draw an end point from below.
        ASSERT_FALSE(w.moves.empty());
        // Of the 400 points, 100 lie on an end point, 100 are spread over twenty times the size
        // and 200 over one and a half times. For size 10 that is -100 to 100 and -7.5 to 7.5,
        // around a job from -2.5 to 7.5.
        for (int q = 0; q < 400; ++q) {
            EditPoint at;
            if (q % 4 == 0) {
                // Exactly on an end point: ties between lines that share it.
                const auto &[from, to, line] = w.moves[random.bounded(int(w.moves.size()))];
                at = { float(to.x()), float(to.y()) };
            } else {
                // In the job and well outside it.
                const double spread = q % 4 == 1 ? c.size * 20 : c.size * 1.5;
                at = { float(random.bounded(spread) - spread / 2), float(random.bounded(spread) - spread / 2) };
            }
            ASSERT_EQ(w.index.nearestLine(at), bruteForce(w, at)) << "seed " << seed << " at " << at.x << ", " << at.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, PickIndexJobs,
    testing::Values(IndexCase { 5, 10, 1 }, IndexCase { 300, 10, 0.5 }, IndexCase { 3000, 100, 0.01 },
        IndexCase { 3000, 0.01, 0.001 }, IndexCase { 2000, 50000, 1 }));

TEST(PickIndex, NothingNearerThanTheStartDistanceIsLineZero)
{
    IndexWalked w;
    walk("G01X1Y1\r\nG01X2Y2\r\n", w);
    EXPECT_EQ(w.index.nearestLine({ 1.1f, 1.1f }), 1);
    EXPECT_EQ(w.index.nearestLine({ 20000, 0 }), 0);
    EXPECT_EQ(w.index.nearestLine({ 20000, 0 }), bruteForce(w, { 20000, 0 }));

    // An index without moves can still be finished and asked.
    SegmentIndex empty;
    empty.finish();
    EXPECT_EQ(empty.nearestLine({ 0, 0 }), 0);
}

TEST(PickIndex, AllPointsInOnePlaceAndAPointAtInfinity)
{
    IndexWalked w;
    walk("G01X0Y0\r\nG01X0Y0\r\nG01X0Y0\r\n", w);
    EXPECT_EQ(w.index.nearestLine({ 3, 4 }), 1) << "the earliest of equal distances";
    SegmentIndex far;
    far.add({ 0, 0 }, { qInf(), 1 }, 1);
    far.add({ qInf(), 1 }, { 2, 2 }, 2);
    far.finish();
    // The expected line comes from PickState, fed the same two moves in the same order, so the
    // test ties the index to the full pass and fixes no number of its own.
    for (const EditPoint at : { EditPoint { 5, 5 }, EditPoint { -1, 0 } }) {
        PickState state(at);
        state.CheckDistance({ 0, 0 }, { float(qInf()), 1 }, 1);
        state.CheckDistance({ float(qInf()), 1 }, { 2, 2 }, 2);
        EXPECT_EQ(far.nearestLine(at), state.line);
    }
}

TEST(PickIndex, KeptForItsJobAndWidthsOnly)
{
    SegmentIndex index;
    PlotStyle style;
    const QByteArray text = "G01X1Y1\r\n";
    // The index answers for a job only between finish and clear, and only for the text and style
    // given here.
    index.begin(text, style);
    EXPECT_FALSE(index.isFor(text, style)) << "not before it is finished";
    index.finish();
    EXPECT_TRUE(index.isFor(text, style));
    EXPECT_FALSE(index.isFor("G01X1Y2\r\n", style));
    PlotStyle vp = style;
    vp.vpLineWidth = true;
    EXPECT_FALSE(index.isFor(text, vp)) << "a width that fails ends the walk elsewhere";
    PlotStyle box = style;
    box.widthBox = QStringLiteral("x");
    EXPECT_FALSE(index.isFor(text, box));
    index.clear();
    EXPECT_FALSE(index.isFor(text, style));
}

} // namespace

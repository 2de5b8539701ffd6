// The walk that turns a job into lines: arcs, extents, the fit, line widths and tool colours.
#include "gcode/canvasplotsink.h"
#include "gcode/jobfile.h"
#include "gcode/toolpathplot.h"
#include "support/recordingcanvas.h"
#include "support/temphome.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Shape = RecordingPlotSink::Shape;

// Runs one job through a fresh plot and returns what the sink was given, in drawing order. The
// style is a copy, so setting the reader leaves the caller's style alone. A caller that passes no
// status does not learn of a failure, and the extents are handed out even after one.
std::vector<RecordingPlotSink::Primitive> walk(GcodeReader reader, const QByteArray &text, PlotStyle style = {},
    Status *status = nullptr, Extents *extents = nullptr)
{
    style.reader = reader;
    ToolpathPlot plot(style);
    RecordingPlotSink sink;
    const Status s = plot.draw(text, sink);
    if (status)
        *status = s;
    if (extents)
        *extents = plot.extents();
    return sink.items;
}

// Plot y grows downwards, so it is negated to get the usual angle, counterclockwise from the x
// axis: (0, -1) gives 90 degrees. The result lies between -180 and 180.
double angleOf(QPointF p)
{
    return std::atan2(-p.y(), p.x()) * 180 / M_PI;
}

TEST(ToolpathArcs, FullCircleIs361VerticesAndAChord)
{
    for (const bool clockwise : { true, false }) {
        const QByteArray line = clockwise ? "G02X1Y0I0J0" : "G03X1Y0I0J0";
        const auto items = walk(GcodeReader::ToolViewer, "G00X1Y0\r\n" + line + "\r\n");
        // An arc that ends where it starts is a full turn, not an empty one. The G00 gives one
        // item, the vertices from 0 to 360 degrees in steps of one give 361, and the closing chord
        // gives the last.
        ASSERT_EQ(1u + 361u + 1u, items.size()) << line.constData();
        // The first vertex lies at the start angle, on the radius; the second one step along.
        EXPECT_NEAR(1, items[1].b.x(), 1e-6);
        EXPECT_NEAR(0, items[1].b.y(), 1e-6);
        EXPECT_NEAR(clockwise ? -1 : 1, angleOf(items[2].b), 1e-3) << "direction as drawn, Y down";
        EXPECT_EQ(QPointF(1, 0), items.back().b) << "the last chord ends at the end point";
        for (size_t i = 1; i < items.size(); ++i)
            ASSERT_EQ(items[i - 1].b, items[i].a) << "a polyline, joined at " << i;
    }
}

TEST(ToolpathArcs, RadiusIsTheEndPointsWithARadialFirstSegment)
{
    // From (1, 0) about the origin to (0, -2): start at distance 1, end at distance 2.
    const auto items = walk(GcodeReader::ToolViewer, "G00X1Y0\r\nG03X0Y-2I0J0\r\n");
    // The checks below index the second item, so a walk that drew too little has to stop here.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(QPointF(1, 0), items[1].a);
    EXPECT_NEAR(2, items[1].b.x(), 1e-6) << "radially out to radius 2";
    EXPECT_NEAR(0, items[1].b.y(), 1e-6);
    // Checking the end points is enough, and the closing chord needs no exception: its end (0, -2)
    // is also 2 away from the origin.
    for (size_t i = 2; i < items.size(); ++i)
        EXPECT_NEAR(2, std::hypot(items[i].b.x(), items[i].b.y()), 1e-5);
}

// The left and top edges are matched exactly, while the right and bottom ones are lower bounds,
// because the spare room of a surface goes to those two sides.
struct FitCase
{
    const char *name;
    QByteArray job;
    double left, top, right, bottom; // the least the view must show
};

TEST(ToolpathFit, EmptyTwoToFourAndNegativeJobs)
{
    // The edges are the smallest coordinate less 0.05 and the largest plus 0.25, with the largest
    // counted as at least 1. X from -3 to -1 therefore gives -3.05 and 1.25, not -0.75, and the
    // empty job still gets a view of some size.
    const FitCase cases[] = {
        { "empty", "", -0.05, -0.05, 1.25, 1.25 },
        { "2 to 4", "G00X2Y2\r\nG01X4Y4\r\nG01X2Y4\r\n", 1.95, 1.95, 4.25, 4.25 },
        { "negative X", "G00X-3Y1\r\nG01X-1Y2\r\n", -3.05, 0.95, 1.25, 2.25 },
    };
    // A wide, a tall and a square surface, so that both directions get their turn at being the one
    // that limits the scale.
    const QSizeF surfaces[] = { { 400, 300 }, { 300, 400 }, { 500, 500 } };
    for (const FitCase &c : cases) {
        Extents e;
        walk(GcodeReader::ToolViewer, c.job, {}, nullptr, &e);
        for (const QSizeF px : surfaces) {
            const PlotScale s = PlotFit::toExtents(e, px);
            EXPECT_NEAR(c.left, s.left, 1e-5) << c.name;
            EXPECT_NEAR(c.top, s.top, 1e-5) << c.name;
            EXPECT_GE(s.left + s.width, c.right - 1e-5) << c.name;
            EXPECT_GE(s.top + s.height, c.bottom - 1e-5) << c.name;
            // One direction is filled exactly, and the drawing keeps its proportions.
            const bool widthFilled = std::abs(s.left + s.width - c.right) < 1e-5;
            const bool heightFilled = std::abs(s.top + s.height - c.bottom) < 1e-5;
            EXPECT_TRUE(widthFilled || heightFilled) << c.name;
            // Pixels per unit must agree in both directions. The job from 2 to 4 needs 2.3 by 2.3
            // units: on 400 by 300 pixels the height is filled, and the width becomes 400 / (300 /
            // 2.3), about 3.07 units.
            EXPECT_NEAR(px.width() / s.width, px.height() / s.height, 1e-6) << c.name;
        }
    }
}

TEST(ToolpathFit, FittingAgainDoesNotWidenTheView)
{
    Extents e;
    walk(GcodeReader::ToolViewer, "G01X2Y3\r\n", {}, nullptr, &e);
    // The margins must not be stored back into the extents, or each redraw would add 0.3 units and
    // the drawing would shrink step by step. The copy shows that fitting leaves them as they were.
    const Extents before = e;
    const PlotScale first = PlotFit::toExtents(e, { 400, 300 });
    const PlotScale again = PlotFit::toExtents(e, { 400, 300 });
    EXPECT_EQ(first, again);
    EXPECT_EQ(before, e);
}

TEST(ToolpathFit, EditorZoom)
{
    // Zoomed in, the view starts at the last two arguments and spans 6 / 2 by 4 / 2 units.
    const PlotScale z200 = PlotFit::zoomed(2, { 600, 400 }, 0, 0, 6, 4, 2, 1);
    EXPECT_EQ(2, z200.left);
    EXPECT_EQ(1, z200.top);
    EXPECT_EQ(3, z200.width);
    EXPECT_EQ(2, z200.height);
    // Zoomed out, the view keeps the corner of the base view, here 1 and 2, and the 9s are
    // ignored; the width is 6 / 0.5 = 12.
    const PlotScale z50 = PlotFit::zoomed(0.5, { 600, 400 }, 1, 2, 6, 4, 9, 9);
    EXPECT_EQ(1, z50.left);
    EXPECT_EQ(2, z50.top);
    EXPECT_EQ(12, z50.width);
    EXPECT_EQ(8, z50.height);
}

TEST(ToolpathExtents, ToolUpMovesWidenEvenWhenHidden)
{
    PlotStyle style;
    style.showMoves = false;
    Extents e;
    const auto items = walk(GcodeReader::PreviewPane, "G01X1Y1\r\nG00X5Y6\r\nG01X5Y5\r\n", style, nullptr, &e);
    EXPECT_EQ(2u, items.size()) << "the tool-up move is not drawn";
    EXPECT_EQ(5, e.maxX);
    // Only the hidden G00 reaches Y 6, so this maximum proves that it was measured; X 5 is also
    // reached by the last drawn move.
    EXPECT_EQ(6, e.maxY);
}

struct WidthCase
{
    const char *vp;
    int width;
};

TEST(ToolpathWidths, VpLineWidth)
{
    PlotStyle style;
    style.vpLineWidth = true;
    style.widthBox = "10";
    // The width is the box value times 100 over the VP number, and never less than 1. VP50 gives
    // 10 * 100 / 50 = 20 and VP400 gives 2.5, drawn as 2; VP2000 comes to 0.5 and VP-5 to -200,
    // and both are raised to 1.
    const WidthCase cases[] = { { "VP100", 10 }, { "VP50", 20 }, { "VP400", 2 }, { "VP2000", 1 }, { "VP-5", 1 } };
    for (const WidthCase &c : cases) {
        const auto items = walk(GcodeReader::Editor, QByteArray(c.vp) + "\r\nG01X1Y1\r\n", style);
        ASSERT_EQ(1u, items.size()) << c.vp;
        EXPECT_EQ(c.width, items[0].pen.width) << c.vp;
    }
    Status status;
    walk(GcodeReader::Editor, "G01X1Y1\r\nVP0\r\nG01X2Y2\r\n", style, &status);
    EXPECT_FALSE(status.ok()) << "VP0 divides by zero";
    EXPECT_EQ("Division by zero", status.error());

    style.vpLineWidth = false;
    style.lineWidth = 3;
    const auto plain = walk(GcodeReader::Editor, "VP50\r\nG01X1Y1\r\nG00X2Y2\r\n", style);
    ASSERT_EQ(2u, plain.size());
    EXPECT_EQ(3, plain[0].pen.width) << "without VP widths the setting holds";
    EXPECT_EQ(1, plain[1].pen.width) << "tool-up moves are always 1 wide";

    style.vpLineWidth = true;
    // The box text must be a number as soon as VP widths are on: this job has no VP line and fails
    // all the same.
    style.widthBox = "abc";
    walk(GcodeReader::Editor, "G01X1Y1\r\n", style, &status);
    EXPECT_FALSE(status.ok());
}

TEST(ToolpathTools, ColoursByToolAndOutOfRangeToolsInTheDrawColour)
{
    // Tool 1 is in force until the first M06, so a job without one is drawn in its red.
    const auto red = walk(GcodeReader::ToolViewer, "G01X1Y1\r\n");
    EXPECT_EQ(0xff0000u, red.at(0).pen.rgb);
    const auto green = walk(GcodeReader::ToolViewer, "M06T3\r\nG01X1Y1\r\n");
    EXPECT_EQ(0x00ff00u, green.at(0).pen.rgb);

    Status status;
    PlotStyle drawn;
    drawn.drawColour = 0x0000aa;
    const auto all
        = walk(GcodeReader::ToolViewer, "G01X1Y1\r\nM06T17\r\nG01X2Y2\r\nM06T1\r\nG01X3Y3\r\n", drawn, &status);
    EXPECT_TRUE(status.ok()) << status.error().toStdString();
    ASSERT_EQ(3u, all.size()) << "the drawing goes on past a tool without a colour";
    EXPECT_EQ(0x0000aau, all.at(1).pen.rgb) << "tool 17 is drawn in the draw colour";
    EXPECT_EQ(0xff0000u, all.at(2).pen.rgb) << "tool 1 has its colour again";

    // Not shown, the tool needs no colour: its moves cover in the background colour.
    PlotStyle style;
    style.showAllTools = false;
    style.selectedTool = 1;
    style.background = 0x123456;
    // Tool 0 is not the selected tool, so it is hidden. Each of the three lines after the tool
    // change still leaves one item, because a hidden move is painted over in the background colour
    // rather than left out.
    const auto hidden = walk(GcodeReader::ToolViewer, "M06T0\r\nG01X2Y2\r\nW1\r\nG02X0Y0I1J1\r\n", style, &status);
    EXPECT_TRUE(status.ok()) << status.error().toStdString();
    ASSERT_EQ(3u, hidden.size()) << "a hidden arc is its chord only";
    for (const auto &p : hidden)
        EXPECT_EQ(0x123456u, p.pen.rgb);
}

TEST(ToolpathEditor, CurrentLineIsSelectedWithCrosses)
{
    PlotStyle style;
    style.drawColour = 0x0000ff;
    style.selectedColour = 0xff0000;
    style.currentLine = 2;
    style.referenceLength = 0.5f;
    const auto items = walk(GcodeReader::Editor, "G01X1Y0\r\nG01X2Y0\r\nG01X3Y0\r\n", style);
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ(0x0000ffu, items[0].pen.rgb);
    EXPECT_EQ(0xff0000u, items[1].pen.rgb);
    EXPECT_EQ(Shape::Cross, items[2].shape);
    EXPECT_EQ(QPointF(2, 0), items[2].a);
    EXPECT_EQ(0x0000ffu, items[3].pen.rgb);
}

// The pieces of a job and which of them are read: the windows that split a text need CR LF
// and never read the piece after the last one; the file readers end lines at CR.
TEST(JobLines, SplittingAsEachReaderDoes)
{
    const QByteArray text = "A\r\nB\rC\nD\r\nE";
    QStringList crlf, cr;
    JobFile::forEachCrLfLine(text, [&](QByteArrayView l) {
        // The view points into the text being split, so each piece is copied into a string to be
        // kept. Returning true asks for the next line.
        crlf << QString::fromLatin1(l);
        return true;
    });
    JobFile::forEachCrLine(text, [&](QByteArrayView l) {
        cr << QString::fromLatin1(l);
        return true;
    });
    EXPECT_EQ(QStringList({ "A", "B\rC\nD" }), crlf);
    // After a CR a following LF is dropped, but an LF on its own ends no line and stays inside
    // "C\nD".
    EXPECT_EQ(QStringList({ "A", "B", "C\nD", "E" }), cr);

    const QByteArray job = "G01X1Y1\r\nG01X2Y2";
    EXPECT_EQ(1u, walk(GcodeReader::PreviewPane, job).size()) << "the last line without CR LF is not drawn";
    EXPECT_EQ(1u, walk(GcodeReader::Editor, job).size());
    EXPECT_EQ(2u, walk(GcodeReader::ToolViewer, job).size()) << "the file readers read it";
}

TEST(JobLines, FileReaderAcrossBlocksMatchesTheTextSplit)
{
    TempHome home;
    // Line ends that fall on the block borders of the reader (a small first block, then blocks of
    // a megabyte), CR in one block and LF in the next; and a line longer than two blocks, which
    // the reader's buffer must grow for.
    QByteArray big;
    // A fixed seed gives the same job in each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    const auto addLines = [&](qsizetype until) {
        while (big.size() < until) {
            big += "G01X" + QByteArray::number(rng.bounded(100)) + "Y" + QByteArray::number(rng.bounded(100));
            // The four endings include an empty line between two CR LF pairs, and an LF that comes
            // before its CR and so belongs to the line it follows.
            const int end = rng.bounded(4);
            big += end == 0 ? "\r\n" : end == 1 ? "\r" : end == 2 ? "\r\n\r\n" : "\n\r";
        }
    };
    addLines(3 * (1 << 20) + 100);
    for (const qsizetype border : { 1 << 16, (1 << 16) + (1 << 20), 1 << 20 }) {
        // The CR is the last byte before the border and the LF the first one after it. The reader
        // has to remember the CR across the read, or the LF would begin the next line.
        big[border - 1] = '\r';
        big[border] = '\n';
    }
    // 2.5 MiB without a line end. The ordinary lines added after it check that reading goes on
    // properly once the buffer has grown.
    big += "(" + QByteArray(5 * (1 << 20) / 2, 'x') + ")\r\n";
    addLines(big.size() + (1 << 20));
    // Text after the last line end is still a line for this reader.
    big += "TAIL";
    home.write("BIG.JOB", big);

    QList<QByteArray> expected;
    JobFile::forEachCrLine(big, [&](QByteArrayView l) {
        expected << l.toByteArray();
        return true;
    });
    JobFile::LineReader reader(home.file("BIG.JOB"));
    ASSERT_TRUE(reader.open());
    QList<QByteArray> got;
    QByteArrayView line;
    // The view is only good until the next call, so each line is copied at once. A false result
    // may mean the end or a failure, which is why error() is checked after the loop.
    while (reader.next(line))
        got << line.toByteArray();
    EXPECT_TRUE(reader.error().isEmpty());
    ASSERT_EQ(expected.size(), got.size());
    EXPECT_EQ(expected, got);
    EXPECT_EQ("TAIL", got.last());

    JobFile::LineReader missing(home.file("NONE.JOB"));
    EXPECT_FALSE(missing.open());
    EXPECT_EQ("File not found", missing.error());
}

// Random jobs: whatever the walk draws lies inside the extents it measured, and a walk that
// only measures gives the same extents as one that draws with tool-up moves hidden.
TEST(ToolpathExtents, RandomJobsHoldEveryDrawnVertex)
{
    QRandomGenerator rng(20261214);
    // Values run from -10.00 to 9.99 in steps of 0.01, so jobs lie on both sides of each axis.
    const auto coord = [&] { return QByteArray::number(rng.bounded(2000) / 100.0 - 10.0); };
    for (int job = 0; job < 40; ++job) {
        QByteArray text;
        for (int i = 0; i < 60; ++i) {
            switch (rng.bounded(6)) {
            case 0:
                text += "G00X" + coord() + "Y" + coord();
                break;
            case 1:
                text += "G01X" + coord() + "Y" + coord();
                break;
            case 2:
                text += "G02X" + coord() + "Y" + coord() + "I" + coord() + "J" + coord();
                break;
            case 3:
                text += "G03X" + coord() + "Y" + coord() + "I" + coord() + "J" + coord();
                break;
            case 4:
                text
                    += "G05T" + QByteArray::number(rng.bounded(400) / 100.0 - 2) + "I" + coord() + "J" + coord() + "P1";
                break;
            default:
                text += "G01Y" + coord();
                break;
            }
            text += "\r\n";
        }
        PlotStyle hidden;
        hidden.showMoves = false;
        Extents measured, drawn;
        ToolpathPlot measure;
        measure.style().reader = GcodeReader::PreviewPane;
        // This sink throws the lines away; only the extents of the walk are wanted.
        NullPlotSink none;
        ASSERT_TRUE(measure.draw(text, none).ok());
        measured = measure.extents();
        const auto items = walk(GcodeReader::PreviewPane, text, hidden, nullptr, &drawn);
        EXPECT_EQ(measured, drawn) << "job " << job;
        for (const auto &p : items) {
            // The outermost vertices lie on the edges of the extents, so contains has to count the
            // edges as inside.
            ASSERT_TRUE(measured.contains(float(p.a.x()), float(p.a.y()))) << "job " << job;
            ASSERT_TRUE(measured.contains(float(p.b.x()), float(p.b.y()))) << "job " << job;
        }
    }
}

// The canvas gets pixels: a job of moves much shorter than a pixel is drawn as a few lines
// that stay within a pixel of the path.
TEST(CanvasSink, GathersMovesShorterThanAPixel)
{
    RecordingCanvas canvas;
    PlotScale scale;
    scale.left = 0;
    scale.top = 0;
    scale.width = 10;
    scale.height = 10;
    scale.pixels = QSizeF(100, 100);
    {
        // The sink gathers short moves, so it may still hold the last piece when the loop ends.
        // The inner block ends its life before the recorded calls are looked at.
        CanvasPlotSink sink(canvas, scale);
        QPointF at(0, 0);
        for (int i = 1; i <= 1000; ++i) {
            // 10 units on 100 pixels make 10 pixels a unit, so one step is 0.05 pixel and the 1000
            // steps together cover 50 pixels.
            const QPointF next(i * 0.005, 0);
            sink.line(at, next, { 0xff0000, 2 });
            at = next;
        }
    }
    ASSERT_FALSE(canvas.calls.isEmpty());
    EXPECT_EQ("pen 0xff0000 2", canvas.calls.first());
    EXPECT_LE(canvas.calls.size(), 60) << "1000 moves of half a pixel are about 50 one-pixel lines";
    // The path ends at 5 units, which is pixel 50. Dropping what was gathered last would leave the
    // drawing short of it.
    EXPECT_TRUE(canvas.calls.last().endsWith(" 50,0")) << canvas.calls.last().toStdString();
}

} // namespace

// The pixels of the G-code drawing, pinned: every view that draws a job (tool viewer, file
// preview, job editor, jobtool) goes through the walk and the canvas sink, and the pictures they
// give for a set of jobs must stay exactly those in tests/data/plot/. The jobs are made here;
// the pictures were made once from them (TORVANE_PLOT_PICTURES_OUT=folder writes them afresh).
#include "core/ui/bandedimagecanvas.h"
#include "core/ui/imagecanvas.h"
#include "gcode/canvasplotsink.h"
#include "gcode/plotrecording.h"
#include "gcode/toolpathplot.h"
#include "gcode/toolviewdrawing.h"
#include "support/joblines.h"
#include "support/pinnedpicture.h"
#include "support/temphome.h"
#include "support/testpaths.h"

#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

using JobWriting::add;
using JobWriting::num;

// Short feed moves in a 100 x 100 area with rapids between runs, a few long lines and arcs.
QByteArray linesJob()
{
    QByteArray job;
    QRandomGenerator rng(47);
    double x = 50;
    double y = 50;
    add(job, "G90");
    for (int run = 0; run < 60; ++run) {
        x = 1 + rng.bounded(98.0);
        y = 1 + rng.bounded(98.0);
        add(job, "G00X" + num(x) + "Y" + num(y));
        const int n = 20 + int(rng.bounded(80));
        for (int k = 0; k < n; ++k) {
            const double a = rng.bounded(2 * M_PI);
            const double len = 0.05 + rng.bounded(0.45);
            x = std::clamp(x + len * std::cos(a), 0.0, 100.0);
            y = std::clamp(y + len * std::sin(a), 0.0, 100.0);
            add(job, "G01X" + num(x) + "Y" + num(y));
            if (k % 13 == 12) {
                // A small arc from here about a centre to the side.
                const double r = 0.1 + rng.bounded(0.9);
                const double cx = x + r;
                const double cy = y;
                const double b = rng.bounded(2 * M_PI);
                x = cx + r * std::cos(b);
                y = cy + r * std::sin(b);
                add(job, (rng.bounded(2) ? "G02X" : "G03X") + num(x) + "Y" + num(y) + "I" + num(cx) + "J" + num(cy));
            }
        }
        if (run % 10 == 9)
            add(job, "G01X" + num(100 - x) + "Y" + num(100 - y));
        if (run % 7 == 6)
            add(job, "G01Y" + num(y + 3));
    }
    add(job, "END");
    return job;
}

// Arcs of every size from a few thousandths to a hundred units: partial, half, almost whole and
// whole, both ways, from a point on the circle and from one off it, and turns.
QByteArray arcsJob()
{
    QByteArray job;
    add(job, "G90");
    const double radii[] = { 0.0005, 0.003, 0.02, 0.1, 0.35, 1, 2.5, 7, 20, 45, 100 };
    const double sweeps[] = { 0.4, 1, 5, 33, 90, 179.5, 180, 270, 359.3, 360 };
    double ox = 0;
    for (const double r : radii) {
        int k = 0;
        for (const double sweep : sweeps) {
            for (const bool cw : { false, true }) {
                const double cx = ox + r * 1.2;
                const double cy = 3 + (k++) * std::min(2.5 * r, 3.0);
                const double a0 = 0.3 + k * 0.7;
                const double a1 = a0 + (cw ? -1 : 1) * sweep * M_PI / 180;
                add(job, "G00X" + num(cx + r * std::cos(a0)) + "Y" + num(cy + r * std::sin(a0)));
                add(job,
                    (cw ? "G02X" : "G03X") + num(cx + r * std::cos(a1)) + "Y" + num(cy + r * std::sin(a1)) + "I"
                        + num(cx) + "J" + num(cy));
            }
        }
        // Off the circle at the start: the first chord runs out to the end's radius.
        add(job, "G00X" + num(ox) + "Y" + num(1));
        add(job, "G02X" + num(ox + 2 * r) + "Y" + num(1 + r) + "I" + num(ox + r) + "J" + num(1));
        // Turns: a part, a whole and more than one, each way.
        for (const double t : { 0.25, 1.0, 2.5, -0.6, -1.0 })
            add(job, "G05T" + num(t) + "I" + num(ox + r * 0.5) + "J" + num(2) + "P1");
        ox += 2.6 * r + 0.5;
    }
    add(job, "END");
    return job;
}

// Every tool number the viewer knows a colour for, some it does not, waits and dwells, and
// tool-up moves between.
QByteArray toolsJob()
{
    QByteArray job;
    add(job, "G90");
    for (int t = -1; t <= 18; ++t) {
        add(job, "M06T" + QByteArray::number(t));
        const double y = 1 + (t + 1) * 0.5;
        add(job, "G00X1Y" + num(y));
        add(job, "G01X6Y" + num(y + 0.2));
        add(job, "G03X7Y" + num(y + 0.2) + "I6.5J" + num(y + 0.2));
        add(job, "W1");
        add(job, "G04P1");
        add(job, "G01X9Y" + num(y));
        add(job, "G05T0.75I9.2J" + num(y) + "P1");
    }
    add(job, "VP50");
    add(job, "G01X2Y12");
    add(job, "VP300");
    add(job, "G01X8Y11");
    add(job, "G02X6Y12I7J12");
    add(job, "END");
    return job;
}

struct PixelCase
{
    PixelCase(const char *name, QByteArray (*job)(), GcodeReader reader, std::function<void(PlotStyle &)> style,
        QSize size = QSize(1200, 900), std::optional<QRectF> view = std::nullopt)
        : name(name)
        , job(job)
        , reader(reader)
        , style(std::move(style))
        , size(size)
        , view(view)
    { }
    const char *name;
    QByteArray (*job)();
    GcodeReader reader;
    std::function<void(PlotStyle &)> style;
    QSize size;
    // A fixed view instead of the fit: left, top, width, height in job units.
    std::optional<QRectF> view;
};

void printTo(std::ostream *os, const PixelCase &c)
{
    *os << c.name;
}

std::ostream &operator<<(std::ostream &os, const PixelCase &c)
{
    printTo(&os, c);
    return os;
}

PlotStyle baseStyle(GcodeReader reader)
{
    PlotStyle s;
    s.reader = reader;
    s.drawColour = 0x000000;
    s.selectedColour = 0xff0000;
    s.moveColour = 0x0000ff;
    s.background = 0xffffff;
    s.lineWidth = 2;
    s.referenceLength = 0.3f;
    return s;
}

// The canvas a view paints with: the plain one, or the banded one of the windows and jobtool.
using CanvasMaker = std::function<std::unique_ptr<Canvas>(QImage &)>;

std::unique_ptr<Canvas> plainCanvas(QImage &image)
{
    return std::make_unique<ImageCanvas>(image);
}

// The case's reader's style with the case's changes.
PlotStyle styleOf(const PixelCase &c)
{
    PlotStyle style = baseStyle(c.reader);
    if (c.style)
        c.style(style);
    return style;
}

QImage draw(const PixelCase &c, const QString &file, const CanvasMaker &makeCanvas = plainCanvas)
{
    const PlotStyle style = styleOf(c);
    QImage image(c.size, QImage::Format_RGB32);
    if (c.reader == GcodeReader::ToolViewer && !c.view) {
        // The viewer and jobtool: the file read twice, measured and then drawn fitted.
        ToolViewDrawing drawing(style);
        const std::unique_ptr<Canvas> canvas = makeCanvas(image);
        EXPECT_TRUE(drawing.drawFitted(file, *canvas, QSizeF(c.size)));
        return image;
    }
    const QByteArray text = c.job();
    PlotScale scale;
    if (c.view) {
        scale = { c.view->left(), c.view->top(), c.view->width(), c.view->height(), QSizeF(c.size) };
    } else {
        ToolpathPlot measure(style);
        NullPlotSink none;
        measure.draw(text, none);
        scale = PlotFit::toExtents(measure.extents(), QSizeF(c.size));
    }
    ToolpathPlot plot(style);
    std::unique_ptr<Canvas> canvas = makeCanvas(image);
    {
        CanvasPlotSink sink(*canvas, scale);
        sink.clear(style.background);
        EXPECT_TRUE(plot.draw(text, sink));
    }
    canvas.reset();
    return image;
}

class PlotPixels : public ::testing::TestWithParam<PixelCase>
{
};

// The case's job as a file in home.
QString jobFile(TempHome &home, const PixelCase &c)
{
    home.write(QStringLiteral("JOB.JOB"), c.job());
    return home.file(QStringLiteral("JOB.JOB"));
}

TEST_P(PlotPixels, SameAsThePinnedPicture)
{
    const PixelCase &c = GetParam();
    TempHome home;
    const QImage got = draw(c, jobFile(home, c));
    const QString name = QStringLiteral("%1.png").arg(QLatin1String(c.name));
    if (const QByteArray out = qgetenv("TORVANE_PLOT_PICTURES_OUT"); !out.isEmpty()) {
        ASSERT_TRUE(got.save(QDir(QString::fromLocal8Bit(out)).filePath(name)));
        return;
    }
    EXPECT_TRUE(PinnedPicture::same(got, TestPaths::data("/plot/") + name, home.file(name)));
}

// The windows and jobtool paint on the banded canvas: the same pixels as the plain canvas,
// which the test above pins. Small blocks, so that every job goes through the bands.
TEST_P(PlotPixels, BandedCanvasPaintsTheSamePixels)
{
    const PixelCase &c = GetParam();
    TempHome home;
    const QString file = jobFile(home, c);
    const QImage want = draw(c, file);
    for (const int bands : { 2, 5, 0 }) {
        for (const int block : { 3, 64, 0 }) {
            const QImage got = draw(c, file, [&](QImage &image) {
                image.fill(0x123456);
                return std::make_unique<BandedImageCanvas>(image, bands, block);
            });
            EXPECT_TRUE(got == want) << bands << " bands, blocks of " << block;
        }
    }
}

// The case's job drawn from its file, the way every view draws it.
QImage drawnFromFile(const PixelCase &c)
{
    TempHome home;
    return draw(c, jobFile(home, c));
}

// The case's job walked in its style into recording, and the scale it is drawn at: the case's
// view, or the fit of what the walk measured.
PlotScale measure(const PixelCase &c, const PlotStyle &style, PlotRecording &recording)
{
    ToolpathPlot walk(style);
    EXPECT_TRUE(walk.draw(c.job(), recording));
    return c.view ? PlotScale { c.view->left(), c.view->top(), c.view->width(), c.view->height(), QSizeF(c.size) }
                  : PlotFit::toExtents(walk.extents(), QSizeF(c.size));
}

// The file preview draws what its measuring walk recorded, at the fitted or given scale: the
// same pixels as a second walk, for every reader and style.
TEST_P(PlotPixels, RecordedWalkPaintsTheSamePixels)
{
    const PixelCase &c = GetParam();
    const QImage want = drawnFromFile(c);
    const PlotStyle style = styleOf(c);
    PlotRecording recording;
    const PlotScale scale = measure(c, style, recording);
    QImage got(c.size, QImage::Format_RGB32);
    got.fill(0x123456);
    {
        BandedImageCanvas canvas(got, 3, 64);
        CanvasPlotSink sink(canvas, scale);
        sink.clear(style.background);
        recording.replayInto(sink);
    }
    EXPECT_TRUE(got == want);
}

// The same replayed on several threads, in pieces of a few hundred bytes of the recording, onto
// the banded and the plain canvas: the same pixels again.
TEST_P(PlotPixels, ThreadedReplayPaintsTheSamePixels)
{
    const PixelCase &c = GetParam();
    const QImage want = drawnFromFile(c);
    const PlotStyle style = styleOf(c);
    for (const bool banded : { true, false }) {
        PlotRecording recording(300);
        const PlotScale scale = measure(c, style, recording);
        QImage got(c.size, QImage::Format_RGB32);
        got.fill(0x123456);
        {
            const std::unique_ptr<Canvas> canvas = banded
                ? std::unique_ptr<Canvas>(std::make_unique<BandedImageCanvas>(got, 3, 64))
                : std::make_unique<ImageCanvas>(got);
            CanvasPlotSink sink(*canvas, scale);
            sink.clear(style.background);
            sink.replay(recording, { 4, 0, 50, 200 });
        }
        EXPECT_TRUE(got == want) << (banded ? "banded" : "plain") << " canvas";
    }
}

// The viewer's measuring walk shares a large job out among threads, a batch of lines each, and
// adds up their recordings: in batches of a few lines, replayed whole and on several threads,
// the same pixels again.
TEST_P(PlotPixels, WalkSharedOutPaintsTheSamePixels)
{
    const PixelCase &c = GetParam();
    TempHome home;
    const QString file = jobFile(home, c);
    const QImage want = draw(c, file);
    const PlotStyle style = styleOf(c);
    for (const bool threaded : { false, true }) {
        PlotRecording recording(300);
        ToolpathPlot walk(style);
        walk.setReadAhead(0, 7);
        ASSERT_TRUE(walk.recordFile(file, recording));
        const PlotScale scale = c.view
            ? PlotScale { c.view->left(), c.view->top(), c.view->width(), c.view->height(), QSizeF(c.size) }
            : PlotFit::toExtents(walk.extents(), QSizeF(c.size));
        QImage got(c.size, QImage::Format_RGB32);
        got.fill(0x123456);
        {
            BandedImageCanvas canvas(got, 3, 64);
            CanvasPlotSink sink(canvas, scale);
            sink.clear(style.background);
            if (threaded)
                sink.replay(recording, { 4, 0, 50, 200 });
            else
                recording.replayInto(sink);
        }
        EXPECT_TRUE(got == want) << (threaded ? "replayed on threads" : "replayed whole");
    }
}

const PixelCase PixelCases[] = {
    { "lines-viewer-w2", linesJob, GcodeReader::ToolViewer, {} },
    { "lines-viewer-w1", linesJob, GcodeReader::ToolViewer, [](PlotStyle &s) { s.lineWidth = 1; } },
    { "lines-viewer-w4", linesJob, GcodeReader::ToolViewer, [](PlotStyle &s) { s.lineWidth = 4; } },
    { "lines-viewer-small", linesJob, GcodeReader::ToolViewer, {}, QSize(300, 170) },
    { "lines-preview-moves", linesJob, GcodeReader::PreviewPane, [](PlotStyle &s) { s.lineWidth = 1; },
        QSize(400, 300) },
    { "lines-preview-nomoves", linesJob, GcodeReader::PreviewPane,
        [](PlotStyle &s) {
            s.lineWidth = 1;
            s.showMoves = false;
        },
        QSize(400, 300) },
    { "lines-editor-zoomed", linesJob, GcodeReader::Editor,
        [](PlotStyle &s) {
            s.currentLine = 40;
            s.showMoves = true;
        },
        QSize(800, 600), QRectF(30, 30, 12, 9) },
    { "arcs-viewer-w2", arcsJob, GcodeReader::ToolViewer, {} },
    { "arcs-viewer-w1", arcsJob, GcodeReader::ToolViewer, [](PlotStyle &s) { s.lineWidth = 1; } },
    { "arcs-viewer-w3", arcsJob, GcodeReader::ToolViewer, [](PlotStyle &s) { s.lineWidth = 3; } },
    { "arcs-small-zoomed", arcsJob, GcodeReader::ToolViewer, [](PlotStyle &s) { s.lineWidth = 1; }, QSize(1200, 900),
        QRectF(-0.02, 2.9, 1.2, 0.9) },
    { "arcs-mid-zoomed", arcsJob, GcodeReader::ToolViewer, {}, QSize(1200, 900), QRectF(0, 0, 24, 18) },
    { "arcs-large-zoomed", arcsJob, GcodeReader::ToolViewer, {}, QSize(1000, 1000), QRectF(60, 0, 120, 120) },
    { "arcs-preview-nomoves", arcsJob, GcodeReader::PreviewPane,
        [](PlotStyle &s) {
            s.lineWidth = 1;
            s.showMoves = false;
        },
        QSize(600, 400) },
    { "arcs-editor-selected", arcsJob, GcodeReader::Editor, [](PlotStyle &s) { s.currentLine = 200; }, QSize(1200, 900),
        QRectF(0, 0, 24, 18) },
    { "tools-viewer-all", toolsJob, GcodeReader::ToolViewer, [](PlotStyle &s) { s.background = 0x808080; },
        QSize(600, 500) },
    { "tools-viewer-tool3", toolsJob, GcodeReader::ToolViewer,
        [](PlotStyle &s) {
            s.background = 0x808080;
            s.showAllTools = false;
            s.selectedTool = 3;
        },
        QSize(600, 500) },
    { "tools-viewer-nomoves", toolsJob, GcodeReader::ToolViewer, [](PlotStyle &s) { s.showMoves = false; },
        QSize(600, 500) },
    { "tools-editor-vp", toolsJob, GcodeReader::Editor,
        [](PlotStyle &s) {
            s.vpLineWidth = true;
            s.widthBox = QStringLiteral("3");
            s.currentLine = 5;
        },
        QSize(600, 500) },
};

INSTANTIATE_TEST_SUITE_P(
    Jobs, PlotPixels, ::testing::ValuesIn(PixelCases), [](const ::testing::TestParamInfo<PixelCase> &info) {
        return QString::fromLatin1(info.param.name).replace('-', '_').toStdString();
    });

// The canvas calls exactly as made: every vertex of every polyline and line, bit for bit.
class PixelExactCanvas : public Canvas
{
public:
    void setPen(quint32 rgb, double width) override { pens.push_back({ rgb, width }); }
    void line(QPointF a, QPointF b) override { strokes.push_back({ a, b }); }
    void polyline(const QPointF *points, int count) override { strokes.emplace_back(points, points + count); }
    void arc(QPointF, double, double, double) override { }
    void circle(QPointF c, double r) override { strokes.push_back({ c, QPointF(r, -1) }); }
    void cross(QPointF, double) override { }
    void fillRect(const QRectF &, quint32) override { }
    void text(QPointF, const QString &, quint32) override { }
    void image(const QRectF &, const QImage &) override { }

    std::vector<std::pair<quint32, double>> pens;
    std::vector<std::vector<QPointF>> strokes;
};

// The sink as it was: every one-degree vertex of an arc handed on as a line of its own.
class EveryVertexSink : public CanvasPlotSink
{
public:
    using CanvasPlotSink::CanvasPlotSink;
    void arc(QPointF from, const ArcSteps &steps, const PlotPen &pen) override { PlotSink::arc(from, steps, pen); }
};

// Short moves and arcs of radii from a hundredth of a pixel to hundreds of pixels, at scales
// that put many of them about a pixel across, where passing over vertices matters most.
TEST(PlotArcVertices, TheCanvasGetsTheVerticesEveryDegreeGave)
{
    QRandomGenerator rng(4747);
    for (int round = 0; round < 40; ++round) {
        QByteArray job;
        double x = 5;
        double y = 5;
        for (int k = 0; k < 400; ++k) {
            if (rng.bounded(3) == 0) {
                const double r = std::pow(10.0, -3 + rng.bounded(4.0));
                const double a0 = rng.bounded(2 * M_PI);
                const double cx = x - r * std::cos(a0);
                const double cy = y - r * std::sin(a0);
                const double a1 = a0 + rng.bounded(4 * M_PI) - 2 * M_PI;
                // Now and then an end off the start's circle.
                const double rEnd = rng.bounded(5) == 0 ? r * (0.5 + rng.bounded(1.0)) : r;
                x = cx + rEnd * std::cos(a1);
                y = cy + rEnd * std::sin(a1);
                add(job, (rng.bounded(2) ? "G02X" : "G03X") + num(x) + "Y" + num(y) + "I" + num(cx) + "J" + num(cy));
            } else {
                x += rng.bounded(0.2) - 0.1;
                y += rng.bounded(0.2) - 0.1;
                add(job, (rng.bounded(20) == 0 ? "G00X" : "G01X") + num(x) + "Y" + num(y));
            }
        }
        const double unitsAcross = std::pow(10.0, -1 + rng.bounded(3.5));
        const PlotScale scale { 5 - unitsAcross / 2, 5 - unitsAcross / 3, unitsAcross, unitsAcross * 0.7,
            QSizeF(900 + rng.bounded(400), 700) };
        PlotStyle style = baseStyle(GcodeReader::ToolViewer);
        PixelExactCanvas fast;
        PixelExactCanvas every;
        {
            ToolpathPlot plot(style);
            CanvasPlotSink sink(fast, scale);
            ASSERT_TRUE(plot.draw(job, sink));
        }
        {
            ToolpathPlot plot(style);
            EveryVertexSink sink(every, scale);
            ASSERT_TRUE(plot.draw(job, sink));
        }
        ASSERT_EQ(every.pens, fast.pens) << "round " << round;
        ASSERT_EQ(every.strokes.size(), fast.strokes.size()) << "round " << round;
        for (size_t i = 0; i < every.strokes.size(); ++i) {
            ASSERT_EQ(every.strokes[i].size(), fast.strokes[i].size()) << "round " << round << ", stroke " << i;
            for (size_t j = 0; j < every.strokes[i].size(); ++j) {
                const QPointF a = every.strokes[i][j];
                const QPointF b = fast.strokes[i][j];
                ASSERT_TRUE(a.x() == b.x() && a.y() == b.y())
                    << "round " << round << ", stroke " << i << ", vertex " << j;
            }
        }
    }
}

} // namespace

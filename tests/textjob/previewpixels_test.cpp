// The pixels of the text-job preview, pinned: for a set of jobs (texts in two fonts at several
// sizes, angles and styles, G-code objects at fractional places, scaled, mirrored and turned, clone
// fixtures, several pens and line widths) the picture must stay exactly the one in
// tests/data/preview/, on the first redraw, on the redraws after it (which reuse what the first
// one prepared) and after a pick. The jobs are made here; the pictures were made once from them
// (TORVANE_PREVIEW_PICTURES_OUT=folder writes them afresh).
#include "core/ui/bandedimagecanvas.h"
#include "core/ui/imagecanvas.h"
#include "previewharness.h"
#include "support/joblines.h"
#include "support/pinnedpicture.h"
#include "support/testpaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace {

using JobWriting::add;
using JobWriting::num;

// Lines, arcs both ways, turns, a dot and rapids in a unit square.
QByteArray shapesJob()
{
    QByteArray job;
    add(job, "G90");
    add(job, "G00X0Y0");
    add(job, "G01X0.6Y0.05");
    add(job, "G01X0.9Y0.4");
    add(job, "G02X0.5Y0.8I0.55J0.45");
    add(job, "G03X0.1Y0.5I0.3J0.6");
    add(job, "G00X0.2Y0.2");
    add(job, "W1");
    for (int k = 0; k < 40; ++k)
        add(job, "G01X" + num(0.2 + 0.01 * k) + "Y" + num(0.2 + 0.004 * (k % 3)));
    add(job, "G05T0.6I0.5J0.35P1");
    add(job, "G00X0.05Y0.95");
    add(job, "G01X0.95Y0.95");
    add(job, "G05T1.5I0.7J0.7P1");
    add(job, "END");
    return job;
}

// A serpentine fill of many tiny moves, the way a pattern job looks.
QByteArray fillJob()
{
    QByteArray job;
    add(job, "G90");
    for (int r = 0; r < 60; ++r) {
        const double y = 0.4 * r / 60;
        add(job, "G00X0Y" + num(y));
        for (int k = 1; k <= 80; ++k) {
            const double x = 0.4 * (r % 2 ? 80 - k : k) / 80;
            add(job, "G01X" + num(x) + "Y" + num(y + 0.0005 * (k % 2)));
        }
    }
    return job;
}

JobObject text(const QString &t, float x, float y, float height, const QString &font)
{
    JobObject o;
    o.Type = JobNormal;
    o.XPos = x;
    o.YPos = y;
    o.Height = height;
    o.Font = font;
    o.Text = t;
    return o;
}

JobObject graphic(int type, const QString &file, float x, float y)
{
    JobObject o;
    o.Type = type;
    o.XPos = x;
    o.YPos = y;
    o.Text = file;
    return o;
}

// Texts of both fonts: sizes, compress, angles, justification, fixed width, arc and radius text.
QList<JobObject> texts()
{
    QList<JobObject> out;
    out << text("SN001-ABC", 0.13f, 0.21f, 0.25f, "SEG16.fnt");
    JobObject o = text("Hershey 123", 0.37f, 0.83f, 0.31f, "FONT1.fnt");
    o.Compress = 0.8f;
    out << o;
    o = text("TURNED", 2.71f, 1.37f, 0.2f, "FONT1.fnt");
    o.Angle = 30;
    out << o;
    o = text("DOWN", 4.05f, 0.33f, 0.17f, "SEG16.fnt");
    o.Angle = -90;
    out << o;
    o = text("CENTRED", 3.01f, 2.2f, 0.12f, "SEG16.fnt");
    o.Justify = 1;
    o.Angle = 200;
    out << o;
    o = text("RIGHT FIXED", 5.9f, 0.21f, 0.15f, "FONT1.fnt");
    o.Justify = 2;
    o.Width = 0.11f;
    o.Spacing = 0.02f;
    out << o;
    o = text("ON AN ARC", 1.5f, 3.1f, 0.14f, "SEG16.fnt");
    o.Style = 1;
    o.Radius = 0.9f;
    o.Angle = 15;
    out << o;
    o = text("Radius inside", 4.3f, 2.9f, 0.11f, "FONT1.fnt");
    o.Style = 3;
    o.Radius = 0.7f;
    o.Location = 1;
    o.Angle = 250;
    out << o;
    for (int k = 0; k < 12; ++k) {
        o = text(QStringLiteral("tiny %1 WXYZ").arg(k), 0.07f + 0.0131f * float(k), 1.7f + 0.021f * float(k), 0.03f,
            k % 2 ? "FONT1.fnt" : "SEG16.fnt");
        out << o;
    }
    return out;
}

// G-code objects at fractional places: plain, compressed, scaled and turned, mirrored, parked.
QList<JobObject> graphics()
{
    QList<JobObject> out;
    JobObject o = graphic(JobGraphic, "SHAPES.JOB", 0.513f, 1.127f);
    out << o;
    o = graphic(JobGraphic, "SHAPES.JOB", 1.7071f, 0.3033f);
    o.Compress = 0.37f;
    out << o;
    o = graphic(JobImage, "SHAPES.JOB", 2.333f, 1.111f);
    o.ScaleX = 1.3f;
    o.ScaleY = 0.6f;
    o.Rotate = 33;
    out << o;
    o = graphic(JobClosedPath, "SHAPES.JOB", 4.9f, 2.05f);
    o.ScaleX = -0.8f; // mirrored left to right
    o.ScaleY = 0.8f;
    out << o;
    o = graphic(JobClosedPath, "SHAPES.JOB", 3.25f, 3.9f);
    o.ScaleX = 0.7f;
    o.ScaleY = -0.7f; // mirrored top to bottom
    o.Rotate = 90;
    out << o;
    o = graphic(JobParkPath, "SHAPES.JOB", 0, 0);
    out << o;
    for (int k = 0; k < 6; ++k) {
        o = graphic(JobGraphic, "FILL.JOB", 0.31f + 0.173f * float(k), 2.41f + 0.0377f * float(k));
        o.Compress = 0.5f + 0.11f * float(k);
        out << o;
    }
    JobObject move;
    move.Type = JobMove;
    move.XPos = 5.5f;
    move.YPos = 3.5f;
    out << move;
    return out;
}

struct PreviewCase
{
    const char *name;
    std::function<QList<JobObject>()> objects;
    QSize pixels;
    // Settings lines of the case, beyond the work area of 6 by 4.
    QStringList settings;
    PreviewView view;
    // The lines drawn selected.
    QList<int> selected;
    // Where a pick clicks, in job units, once the first pictures are checked.
    QPointF click;
};

void printTo(std::ostream *os, const PreviewCase &c)
{
    *os << c.name;
}

std::ostream &operator<<(std::ostream &os, const PreviewCase &c)
{
    printTo(&os, c);
    return os;
}

QList<JobObject> both()
{
    return texts() + graphics();
}

// A clone fixture of 3 rows 1.3 apart and 3 columns 1.7 apart, so that the replicas fall on
// other objects and between pixels.
const QByteArray CloneFixture
    = "0\r\n1\r\n3\r\n1.3\r\n3\r\n1.7\r\n1\r\n1\r\n0\r\n0\r\n\r\n\r\n\r\n0,False\r\n0,0@@\r\n";
// An index fixture of four sides 0.9 high.
const QByteArray IndexFixture = "2\r\n1\r\n1\r\n1\r\n1\r\n1\r\n4\r\n0.9\r\n0\r\n0\r\n\r\n\r\n\r\n0,False\r\n0,0@@\r\n";

PreviewView view(bool toolPath, bool grid, bool marks, bool fixture)
{
    PreviewView v;
    v.toolPath = toolPath;
    v.gridLines = grid;
    v.referenceMarks = marks;
    v.backgroundImage = false;
    v.fixture = fixture;
    return v;
}

const PreviewCase Cases[] = {
    { "texts", texts, QSize(600, 400), {}, view(true, true, true, false), { 2, 6 }, QPointF(0.4, 0.9) },
    { "texts-small-nopath", texts, QSize(373, 251), {}, view(false, false, false, false), {}, QPointF(3, 2.2) },
    { "graphics", graphics, QSize(600, 400), {}, view(true, false, true, false), { 1 }, QPointF(4.5, 2.4) },
    { "graphics-width1", graphics, QSize(811, 533), { "LineWidth=1" }, view(false, true, false, false), { 0, 7 },
        QPointF(2.5, 1.4) },
    { "clones", both, QSize(900, 600), { "Fixture=CLONE.FIX" }, view(true, false, false, true), { 3, 21 },
        QPointF(1.7, 2.5) },
    { "clones-wide", both, QSize(700, 467), { "Fixture=CLONE.FIX", "LineWidth=3" }, view(false, true, true, true),
        { 10 }, QPointF(5, 1) },
    { "clones-colours", both, QSize(640, 480),
        { "Fixture=CLONE.FIX", "Color0=255", "Color1=65280", "Color2=16711935", "Color3=8421504", "Color4=16777215" },
        view(true, true, true, true), { 0, 8, 25 }, QPointF(0.5, 3.5) },
    { "index", both, QSize(600, 400), { "Fixture=INDEX.FIX" }, view(true, true, false, true), {}, QPointF(2, 2) },
};

class PreviewPixels : public ::testing::TestWithParam<PreviewCase>
{
};

// The window's canvas, whose big drawings go to bands over its image: here in blocks small enough
// that even these small jobs go through the bands.
class SmallBlocksCanvas : public ImageCanvas
{
public:
    explicit SmallBlocksCanvas(QImage &image)
        : ImageCanvas(image)
        , m_image(image)
    { }
    std::unique_ptr<Canvas> onThreads() override
    {
        return ImageCanvas::onThreads() ? BandedImageCanvas::overPixelsOf(m_image, 3, 97) : nullptr;
    }

private:
    QImage &m_image;
};

enum class Picture { None, Kept, KeptBanded, DrawnInBands };

QImage redraw(PreviewHarness &h, Picture picture = Picture::None)
{
    QImage image(h.pixels.toSize(), QImage::Format_RGB32);
    if (picture == Picture::DrawnInBands) {
        SmallBlocksCanvas canvas(image);
        h.preview.RedrawJobPreview(canvas, h.pixels);
    } else {
        ImageCanvas canvas(image);
        h.preview.RedrawJobPreview(canvas, h.pixels);
    }
    return image;
}

QImage pick(PreviewHarness &h, QPointF click, Picture picture)
{
    QImage image(h.pixels.toSize(), QImage::Format_RGB32);
    if (picture == Picture::DrawnInBands) {
        SmallBlocksCanvas canvas(image);
        h.preview.PickNearestObject(canvas, h.pixels, click, true, h.job);
    } else {
        ImageCanvas canvas(image);
        h.preview.PickNearestObject(canvas, h.pixels, click, true, h.job);
    }
    return image;
}

// The preview as the editor's window sets it up: it keeps its picture, drawn with the window's kind
// of canvas, and hands it on when nothing changed.
void keepPicture(JobPreview &preview)
{
    preview.pictureCanvas = [](QImage &image, int) { return std::make_unique<ImageCanvas>(image); };
}

// The same with the picture painted in bands on several threads, in blocks small enough that
// even these small jobs go through the bands.
void keepBandedPicture(JobPreview &preview)
{
    preview.pictureCanvas
        = [](QImage &image, int bands) { return std::make_unique<BandedImageCanvas>(image, bands == 1 ? 1 : 3, 97); };
}

// The job files every case draws from.
void writeFiles(PreviewHarness &h)
{
    h.home.write("SEG16.fnt", [] {
        QFile f(TestPaths::data("/fonts/SEG16.fnt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    h.home.write("FONT1.fnt", [] {
        QFile f(TestPaths::data("/../../gcode/font/FONT1.fnt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    h.home.write("SHAPES.JOB", shapesJob());
    h.home.write("FILL.JOB", fillJob());
    h.home.write("CLONE.FIX", CloneFixture);
    h.home.write("INDEX.FIX", IndexFixture);
}

// Draws the case's job through the redraws and the pick, each picture against the pinned one.
void checkCase(const PreviewCase &c, Picture picture)
{
    PreviewHarness h;
    if (picture == Picture::Kept)
        keepPicture(h.preview);
    if (picture == Picture::KeptBanded) {
        keepBandedPicture(h.preview);
        // Layers of a few objects, painted side by side.
        h.preview.layerObjects = 3;
    }
    if (picture == Picture::DrawnInBands) {
        // The same over the window's canvas, though none is kept.
        h.preview.layerObjects = 3;
    }
    writeFiles(h);
    ASSERT_FALSE(h.home.read("SEG16.fnt").isEmpty());
    ASSERT_FALSE(h.home.read("FONT1.fnt").isEmpty());
    for (const QString &s : c.settings)
        h.setting(s.section('=', 0, 0), s.section('=', 1));
    QStringList lines;
    const QList<JobObject> objects = c.objects();
    for (int k = 0; k < objects.size(); ++k) {
        JobObject o = objects.at(k);
        // Index fixture sides in turn, so that the side offset shows.
        o.Side = qint16(1 + k % 4);
        lines << PreviewHarness::line(o);
    }
    h.lines(lines);
    for (const int n : c.selected)
        h.job.selection().ToggleLineSelection(n, true);
    h.pixels = QSizeF(c.pixels);
    h.preview.setView(c.view);

    const QByteArray out = qgetenv("TORVANE_PREVIEW_PICTURES_OUT");
    const auto check = [&](const QImage &got, const char *stage) {
        const QString name = QStringLiteral("%1-%2.png").arg(QLatin1String(c.name), QLatin1String(stage));
        if (!out.isEmpty()) {
            ASSERT_TRUE(got.save(QDir(QString::fromLocal8Bit(out)).filePath(name)));
            return;
        }
        EXPECT_TRUE(PinnedPicture::same(got, TestPaths::data("/preview/") + name, h.home.file(name)));
    };

    const QImage first = redraw(h, picture);
    check(first, "drawn");
    // The next redraw reuses what the first one prepared; it starts from where the first one left
    // the pen, which is home only while the travel is shown.
    const QImage second = redraw(h, picture);
    check(second, "redrawn");
    EXPECT_EQ(second, redraw(h, picture)) << "a third redraw differs from the second";
    if (c.view.toolPath) {
        EXPECT_EQ(first, second) << "the pen goes home, so every redraw is the same";
    }
    // A pick redraws twice: once measuring, once with the picked line toggled.
    check(pick(h, c.click, picture), "picked");
    check(redraw(h, picture), "picked");
}

TEST_P(PreviewPixels, SameAsThePinnedPicture)
{
    checkCase(GetParam(), Picture::None);
}

// A preview that keeps its picture shows the same pixels: its redraw without a change hands on the
// kept picture, the pick and the one after it draw afresh.
TEST_P(PreviewPixels, SameThroughTheKeptPicture)
{
    checkCase(GetParam(), Picture::Kept);
}

TEST_P(PreviewPixels, SameThroughABandedPicture)
{
    checkCase(GetParam(), Picture::KeptBanded);
}

// Without a picture of its own, the preview paints its layers side by side and lays them on the window's
// canvas, which paints in bands.
TEST_P(PreviewPixels, SameInBandsOverTheCanvas)
{
    checkCase(GetParam(), Picture::DrawnInBands);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, PreviewPixels, ::testing::ValuesIn(Cases), [](const ::testing::TestParamInfo<PreviewCase> &info) {
        return QString::fromLatin1(info.param.name).replace('-', '_').toStdString();
    });

// A canvas that counts the lines it strokes (several of them may paint at once).
class CountingCanvas : public ImageCanvas
{
public:
    CountingCanvas(QImage &image, std::atomic<int> &lines)
        : ImageCanvas(image)
        , m_lines(lines)
    { }
    void line(QPointF from, QPointF to) override
    {
        ++m_lines;
        ImageCanvas::line(from, to);
    }

private:
    std::atomic<int> &m_lines;
};

// Something that happens between two redraws of a preview that keeps its picture.
struct Change
{
    const char *name;
    std::function<void(PreviewHarness &)> make;
    // Nothing the picture depends on changed, so the kept picture is handed on without a line.
    bool handedOn = false;
};

std::ostream &operator<<(std::ostream &os, const Change &c)
{
    return os << c.name;
}

// A file written anew with a date a minute later, as an operator's copy would give it.
void rewrite(PreviewHarness &h, const QString &name, const QByteArray &bytes)
{
    h.home.write(name, bytes);
    QFile f(h.home.file(name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
}

void moveLine(PreviewHarness &h, int line, float dx)
{
    JobObject o = h.job.GetJobObject(line);
    o.XPos += dx;
    h.job.setLine(line, PreviewHarness::line(o));
}

const Change Changes[] = {
    { "nothing", [](PreviewHarness &) {}, true },
    { "selection", [](PreviewHarness &h) { h.job.selection().ToggleLineSelection(3, true); } },
    { "text_moved", [](PreviewHarness &h) { moveLine(h, 1, 0.01f); } },
    { "gcode_object_moved", [](PreviewHarness &h) { moveLine(h, 20, 0.003f); } },
    { "colour_setting", [](PreviewHarness &h) { h.setting("Color0", "255"); } },
    { "line_width_setting", [](PreviewHarness &h) { h.setting("LineWidth", "3"); } },
    { "grid_switched_on",
        [](PreviewHarness &h) {
            PreviewView v = h.preview.view();
            v.gridLines = true;
            h.preview.setView(v);
        } },
    { "picture_size", [](PreviewHarness &h) { h.pixels = QSizeF(640, 400); } },
    { "pen_position", [](PreviewHarness &h) { h.preview.setPenPosition(QPointF(1.25, 0.75)); } },
    { "font_file_rewritten", [](PreviewHarness &h) { rewrite(h, "FONT1.fnt", h.home.read("SEG16.fnt")); } },
    { "gcode_job_rewritten", [](PreviewHarness &h) { rewrite(h, "FILL.JOB", shapesJob()); } },
    { "fixture_rewritten",
        [](PreviewHarness &h) {
            QByteArray f = CloneFixture;
            f.replace("1.7\r\n", "1.6\r\n");
            rewrite(h, "CLONE.FIX", f);
        } },
};

// The change, and the most objects a layer of the kept picture holds: the preview's own choice
// (the whole job on one layer), or one object a layer, so that after a change the layers before
// and after it are laid again as they were.
class KeptPicture : public ::testing::TestWithParam<std::tuple<Change, int>>
{
};

// The picture a preview that keeps none draws of the job as it stands.
QImage drawnAfresh(PreviewHarness &h, QPointF penStart, JobPreview *shown = nullptr)
{
    JobPreview fresh(h.prompts, h.gcode, h.symbols, h.run);
    fresh.setJob(&h.job);
    fresh.setView(h.preview.view());
    fresh.setPenPosition(penStart);
    QImage drawn(h.pixels.toSize(), QImage::Format_RGB32);
    {
        ImageCanvas canvas(drawn);
        fresh.RedrawJobPreview(canvas, h.pixels);
    }
    if (shown) {
        EXPECT_EQ(shown->penPosition(), fresh.penPosition());
        EXPECT_EQ(shown->lineItems(), fresh.lineItems());
        EXPECT_EQ(shown->currentItem(), fresh.currentItem());
    }
    return drawn;
}

// After any change the kept picture gives way to a new one, pixel for pixel the one a preview that
// keeps no picture draws; without one the same picture is handed on, drawing nothing.
TEST_P(KeptPicture, FollowsEveryChange)
{
    const auto &[change, layerObjects] = GetParam();
    PreviewHarness h;
    // The preview draws its picture with this canvas.
    std::atomic<int> lineCalls = 0;
    h.preview.pictureCanvas
        = [&lineCalls](QImage &image, int) { return std::make_unique<CountingCanvas>(image, lineCalls); };
    if (layerObjects > 0)
        h.preview.layerObjects = layerObjects;
    writeFiles(h);
    h.setting("Fixture", "CLONE.FIX");
    QStringList lines;
    for (const JobObject &o : both())
        lines << PreviewHarness::line(o);
    h.lines(lines);
    h.job.selection().ToggleLineSelection(6, true);
    h.preview.setView(view(true, false, true, true));
    redraw(h);
    redraw(h);

    change.make(h);
    const QPointF penStart = h.preview.penPosition();
    lineCalls = 0;
    const QImage kept = redraw(h);
    EXPECT_EQ(kept, drawnAfresh(h, penStart, &h.preview)) << "the picture after the change is not the one drawn afresh";
    if (change.handedOn)
        EXPECT_EQ(lineCalls.load(), 0) << "nothing changed, yet the preview drew again";
    else
        EXPECT_GT(lineCalls.load(), 0) << "the kept picture was handed on after a change";
    // And once more, the change taken back where it can be: the layers kept from before it fit.
    if (QByteArray(change.name) == "selection") {
        h.job.selection().ToggleLineSelection(3, true);
        EXPECT_EQ(redraw(h), drawnAfresh(h, h.preview.penPosition()));
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptPicture,
    ::testing::Combine(::testing::ValuesIn(Changes), ::testing::Values(0, 1)),
    [](const ::testing::TestParamInfo<std::tuple<Change, int>> &info) {
        const int layerObjects = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + (layerObjects ? "_layer_each" : "");
    });

// The travel from A to B goes twice, across a text: the second time it is left out, as drawn
// already, and the text stays on top. Once the first goes elsewhere, the second's layer, kept from
// before, lacks a line it must now draw: it is drawn again, though its object and the pen's state
// where it begins are as they were. The text, whose lines nothing before it answers otherwise, is
// laid as it was. And a layer laid again leaves its lines drawn for the layers after it.
TEST(KeptLayers, DrawnAgainOnlyWhenTheLinesBeforeThemAnswerOtherwise)
{
    PreviewHarness h;
    std::atomic<int> lineCalls = 0;
    h.preview.pictureCanvas
        = [&lineCalls](QImage &image, int) { return std::make_unique<CountingCanvas>(image, lineCalls); };
    h.preview.layerObjects = 1;
    writeFiles(h);
    const auto move = [](float x, float y) {
        JobObject o;
        o.Type = JobMove;
        o.XPos = x;
        o.YPos = y;
        return PreviewHarness::line(o);
    };
    JobObject text;
    text.Type = JobNormal;
    text.Font = "SEG16.fnt";
    text.Height = 0.4f;
    text.Compress = 1;
    text.XPos = 1.03f;
    text.YPos = 1.57f;
    text.Text = "A8W";
    h.lines({ move(0.5f, 1.77f), move(3.5f, 1.77f), move(5.5f, 3.5f), PreviewHarness::line(text), move(0.5f, 1.77f),
        move(3.5f, 1.77f) });
    h.preview.setView(view(true, false, false, false));
    redraw(h);
    redraw(h);

    lineCalls = 0;
    h.job.setLine(1, move(3.3f, 0.7f));
    EXPECT_EQ(redraw(h), drawnAfresh(h, h.preview.penPosition()))
        << "the travel left out as drawn already is missing now that the first goes elsewhere";
    // The changed move, the one after it (from another place), the last (its line no longer drawn
    // before it) and the way home; not the text.
    EXPECT_EQ(lineCalls.load(), 4);

    h.job.setLine(1, move(3.5f, 1.77f));
    EXPECT_EQ(redraw(h), drawnAfresh(h, h.preview.penPosition()));
    // The first travel laid again from its layer: the last still finds it drawn, and the text stays
    // on top.
    h.job.setLine(2, move(5.4f, 3.5f));
    EXPECT_EQ(redraw(h), drawnAfresh(h, h.preview.penPosition()))
        << "the travel laid again was drawn again over the text";
}

} // namespace

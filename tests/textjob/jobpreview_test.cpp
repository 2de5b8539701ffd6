/*
 * Runs the job preview in a harness and checks what it draws, lists and picks. A test first puts
 * settings, fixture files and job lines into the harness; draw() then performs a redraw and
 * returns the recorded canvas calls as text, which is compared as a whole or filtered by kind.
 * Extents, pen position and the line list are read from the preview afterwards, since the redraw
 * sets them. Most expected pixels follow from the work area of 6 by 4 units on 600 by 400 pixels:
 * one unit is 100 pixels, so the point 2,1 appears at 200,100.
 */
#include "previewharness.h"

#include "core/ui/imagecanvas.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

JobObject object(qint32 type, float x, float y, const QString &text = {})
{
    JobObject o;
    o.Type = type;
    o.XPos = x;
    o.YPos = y;
    o.Text = text;
    return o;
}

QString L(const JobObject &o)
{
    return PreviewHarness::line(o);
}

} // namespace

struct ExtentsCase
{
    const char *name;
    // Entries of the form key=value, split at the first equals sign; the value may contain more of
    // them.
    QStringList settings;
    QByteArray fixture; // written as F.FIX and named by the setting when not empty
    float width;
    float height;
};

class PreviewExtentsTable : public ::testing::TestWithParam<ExtentsCase>
{
};

TEST_P(PreviewExtentsTable, WorkArea)
{
    const ExtentsCase c = GetParam();
    PreviewHarness h;
    for (const QString &kv : c.settings)
        h.setting(kv.section('=', 0, 0), kv.section('=', 1));
    if (!c.fixture.isEmpty()) {
        h.home.write("F.FIX", c.fixture);
        h.setting("Fixture", "F.FIX");
    }
    // Both switches are on for every row, so the first row also shows that they change nothing
    // while neither a fixture nor a picture is set up.
    h.v.fixture = true;
    h.v.backgroundImage = true;
    h.draw();
    EXPECT_FLOAT_EQ(c.width, h.preview.extents().width) << c.name;
    EXPECT_FLOAT_EQ(c.height, h.preview.extents().height) << c.name;
}

// The rotary height is 2π, the index height is 4 sides of 0.5, and the picture width is its offset
// 1 plus its width 3. The names may hold spaces because they appear only in failure messages, not
// in test names.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewExtentsTable,
    ::testing::Values(ExtentsCase { "editor size", {}, {}, 6, 4 },
        ExtentsCase { "zero width", { "EditorTop=0" }, {}, 6, 4 },
        ExtentsCase {
            "rotary", {}, "1\r\n2\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n\r\n\r\n\r\n5,False\r\n", 5, 6.28318f },
        ExtentsCase { "index", {}, "2\r\n1\r\n1\r\n1\r\n1\r\n1\r\n4\r\n0.5\r\n", 6, 2 },
        ExtentsCase {
            "picture size", { "UseImageSize=1", "BackgroundImageX=1", "BackgroundImageWidth=3" }, {}, 4, 2 }));

TEST(PreviewExtents, NonPositiveSizeBecomesOne)
{
    PreviewHarness h;
    // The settings file is written directly, with one zero and one negative size; each becomes 1,
    // so there is still an area to scale to pixels.
    h.home.write("Torvane.ini", "[Settings]\r\nEditorWidth=0\r\nEditorHeight=-2\r\n");
    h.draw();
    EXPECT_EQ(1, h.preview.extents().width);
    EXPECT_EQ(1, h.preview.extents().height);
}

TEST(JobPreviewDraw, EmptyJobDrawsAreaGridAndTravelHome)
{
    PreviewHarness h;
    h.setting("GridSpacing", "2");
    h.v.gridLines = true;
    h.v.toolPath = true;
    h.preview.setPenPosition(QPointF(1, 1));
    const QStringList calls = h.draw();
    const QStringList want = {
        "rect 0,0 600x400 0xc0c0c0",
        "rect 0,0 600x400 0x000000",
        "pen 0xffffff 1",
        "line 200,0 200,400",
        "line 400,0 400,400",
        "line 0,200 600,200",
        "pen 0x00ff00 1",
        "line 100,100 0,0",
    };
    EXPECT_EQ(want, calls);
    EXPECT_TRUE(h.preview.lineItems().isEmpty());
    EXPECT_EQ(QPointF(0, 0), h.preview.penPosition());
}

TEST(JobPreviewDraw, ToolPathOffLeavesThePenWhereItWas)
{
    PreviewHarness h;
    // The move still takes the pen to 2,1, although no travel is drawn; only the trip home at the
    // end is left out.
    h.lines({ L(object(JobMove, 2, 1)) });
    h.draw();
    EXPECT_EQ(QPointF(2, 1), h.preview.penPosition()) << "not brought back to 0,0";
    EXPECT_TRUE(PreviewHarness::only(h.draw(), "line").isEmpty()) << "travel is not drawn";
}

TEST(JobPreviewDraw, LineListLabels)
{
    PreviewHarness h;
    h.lines({ L(object(JobNormal, 0, 0, "ABC")), L(object(JobMove, 1, 1, "x")), L(object(JobStartPosition, 0, 0, "y")),
        L(object(JobGraphic, 0, 0, "NONE.JOB")) });
    h.job.selection().ToggleLineSelection(1, false);
    h.job.selection().ToggleLineSelection(3, true);
    QList<int> filled;
    // Called during the redraw for each selected line, in job order; the line current at the end
    // is the last of them.
    h.preview.onSelectedLine = [&](int line, const JobObject &) { filled << line; };
    h.draw();
    EXPECT_EQ(
        QStringList({ "Line 1: ABC", "Line 2: MOVE", "Line 3: START", "Line 4: NONE.JOB" }), h.preview.lineItems());
    EXPECT_EQ(3, h.preview.currentItem()) << "the last selected line ends current";
    EXPECT_EQ(QList<int>({ 1, 3 }), filled);
}

// A job of many lines is read a run of lines at a time, side by side: every line is read, and in
// its place, whether the preview draws through a picture of its own or not.
TEST(JobPreviewDraw, EveryLineOfABigJobInItsPlace)
{
    for (const bool ownPicture : { false, true }) {
        PreviewHarness h;
        // Installing this factory makes the preview draw into an image of its own first, the other
        // route the lines can take.
        if (ownPicture)
            h.preview.pictureCanvas = [](QImage &image, int) { return std::make_unique<ImageCanvas>(image); };
        QStringList lines;
        QStringList want;
        for (int n = 0; n < 1000; ++n) {
            const bool move = n % 7 == 3;
            const QString text = QStringLiteral("T%1").arg(n);
            lines << L(object(move ? JobMove : JobNormal, float(n % 5), float(n % 3), text));
            want << QStringLiteral("Line %1: %2").arg(n + 1).arg(move ? QStringLiteral("MOVE") : text);
        }
        h.lines(lines);
        h.draw();
        EXPECT_EQ(want, h.preview.lineItems()) << (ownPicture ? "through its own picture" : "straight");
    }
}

TEST(JobPreviewDraw, CrossesByViewAndSelection)
{
    PreviewHarness h;
    // At 100 pixels to the unit, a length of 0.1 gives the size 10 at the end of each cross.
    h.setting("ReferenceLength", "0.1");
    h.lines({ L(object(JobMove, 1, 1)), L(object(JobMove, 2, 1)), L(object(JobStartPosition, 3, 1)) });
    h.job.selection().ToggleLineSelection(1, false);
    EXPECT_EQ(QStringList({ "pen 0xff0000 1", "cross 200,100 10" }),
        PreviewHarness::only(h.draw(), "").filter(QRegularExpression("^(cross|pen)")))
        << "marks off: only the selected line";
    h.v.referenceMarks = true;
    EXPECT_EQ(QStringList({ "pen 0xffff00 1", "cross 100,100 10", "pen 0xff0000 1", "cross 200,100 10" }),
        h.draw().filter(QRegularExpression("^(cross|pen)")))
        << "marks on: every line but the start position";
}

TEST(JobPreviewDraw, IndexFixtureSideMovesTheLineDown)
{
    PreviewHarness h;
    h.home.write("I.FIX", "2\r\n1\r\n1\r\n1\r\n1\r\n1\r\n4\r\n0.5\r\n");
    h.setting("Fixture", "I.FIX");
    h.setting("ReferenceLength", "0.1");
    h.v.fixture = true;
    h.v.referenceMarks = true;
    JobObject o = object(JobMove, 1, 0.25f);
    // Side 3 lies two sides of 0.5 below the first, so y becomes 0.25 + 2 × 0.5 = 1.25, drawn at
    // 125.
    o.Side = 3;
    h.lines({ L(o) });
    const QStringList calls = h.draw();
    EXPECT_TRUE(calls.contains("cross 100,125 10")) << calls.join('\n').toStdString();
    // Outline of the sides: horizontal lines at 0.5, 1 and 1.5 across the work area (2 high, scale 100).
    EXPECT_TRUE(calls.contains("line 0,50 600,50"));
    EXPECT_TRUE(calls.contains("line 0,150 600,150"));
}

TEST(JobPreviewPick, NearestLineWinsAndTiesKeepTheFirst)
{
    PreviewHarness h;
    h.lines({ L(object(JobMove, 1, 1)), L(object(JobMove, 3, 1)), L(object(JobMove, 2, 3)) });
    RecordingCanvas canvas;
    EXPECT_EQ(2, h.preview.PickNearestObject(canvas, h.pixels, QPointF(2.1f, 2.8f), false, h.job));
    EXPECT_EQ(0, h.preview.PickNearestObject(canvas, h.pixels, QPointF(2, 1), false, h.job))
        << "equally far from lines 1 and 2: the one drawn first";
    EXPECT_EQ("0", h.job.selection().strSelectedLines());
    EXPECT_EQ(1, h.preview.PickNearestObject(canvas, h.pixels, QPointF(3, 1), true, h.job));
    EXPECT_EQ("0,1", h.job.selection().strSelectedLines()) << "Ctrl adds to the selection";
}

TEST(JobPreviewPick, OnlyStartPositionPicksLineZero)
{
    PreviewHarness h;
    h.lines({ L(object(JobStartPosition, 5, 3)) });
    RecordingCanvas canvas;
    // No line takes part in the search, as the start position is not a candidate, and the answer
    // is still 0 rather than -1.
    EXPECT_EQ(0, h.preview.PickNearestObject(canvas, h.pixels, QPointF(1, 1), false, h.job));
}

TEST(JobPreviewDraw, CloneReplicasInTheFixtureColour)
{
    PreviewHarness h;
    // Two copies, 1.5 units apart: the stroke from 100 to 150 is repeated from 250 to 300.
    h.home.write("C.FIX", "0\r\n1\r\n1\r\n1\r\n2\r\n1.5\r\n");
    h.setting("Fixture", "C.FIX");
    h.home.write("L.JOB", "G00X0Y0\r\nG01X0.5Y0\r\n");
    h.v.fixture = true;
    h.lines({ L(object(JobGraphic, 1, 1, "L.JOB")) });
    const QStringList calls = h.draw();
    const QStringList want = { "pen 0xffffff 1", "line 150,0 150,100", "pen 0x00ffff 2", "line 100,100 150,100",
        "pen 0xffffff 2", "line 250,100 300,100" };
    // The first two calls fill and frame the work area and are skipped.
    EXPECT_EQ(want, calls.mid(2)) << calls.join('\n').toStdString();
}

TEST(JobPreviewDraw, RedrawAskedForDuringARedrawIsDeferred)
{
    PreviewHarness h;
    h.home.write("S.DM", "14x14\r\n0\r\n0.1\r\n\r\n\r\n\r\n\r\n\r\n\r\nHELLO@ENDDM@");
    h.lines({ L(object(JobDataMatrix, 1, 1, "S.DM")) });
    QList<JobPreview::Outcome> inner;
    RecordingCanvas other;
    // The data matrix line is what makes the harness call this in the middle of a redraw. It fires
    // once, although two redraws take place.
    h.duringRun = [&] {
        inner << h.preview.RedrawJobPreview(other, h.pixels);
        EXPECT_TRUE(h.preview.bRedrawing());
    };
    h.draw();
    ASSERT_EQ(1, inner.size());
    EXPECT_EQ(JobPreview::Outcome::Deferred, inner.first());
    EXPECT_TRUE(other.calls.isEmpty()) << "nothing drawn inside the running redraw";
    EXPECT_EQ(2, h.preview.redraws()) << "the deferred redraw ran after the first";
    EXPECT_FALSE(h.preview.bRedrawing());
}

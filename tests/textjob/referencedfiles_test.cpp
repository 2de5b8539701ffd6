/*
 * Draws preview jobs whose objects name other files (G-code, panels, data matrices, rasters) and
 * compares the recorded canvas calls, which come back as text. A test writes the files into the
 * harness's home, hands over job lines and draws; the harness also counts reads and helper program
 * runs and collects messages, so drawing again shows whether a result was kept or a message
 * repeated. Positions are in pixels, 100 to a job unit, with y growing down the screen.
 */
#include "previewharness.h"

#include "process/panelfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QLineF>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace {

JobObject object(qint32 type, float x, float y, const QString &text)
{
    JobObject o;
    o.Type = type;
    o.XPos = x;
    o.YPos = y;
    o.Text = text;
    return o;
}

// The harness keeps its caches and messages from call to call, so a second drawOne on the same h
// tests a redraw, not a fresh start.
QStringList drawOne(PreviewHarness &h, const JobObject &o)
{
    h.lines({ PreviewHarness::line(o) });
    return h.draw().mid(2); // past the back colour and the work area
}

// Dates the file relative to now; negative seconds put it in the past. A wide gap leaves no doubt
// which of two files is newer. The asserts end only this helper, so the calling test runs on after
// a failure.
void touchLater(const QString &path, int seconds)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

// Builds a matrix file: size, reverse flag and module size on the first three lines, a run of
// empty lines, then the data closed directly by @ENDDM@.
QByteArray dmFile(const QByteArray &size, const QByteArray &reverse, const QByteArray &module, const QByteArray &data)
{
    return size + "\r\n" + reverse + "\r\n" + module + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + data + "@ENDDM@";
}

} // namespace

struct GcodeCase
{
    const char *name;
    QByteArray job;
    qint32 type;
    float compress;
    float rotate;
    QStringList want;
};

class GcodePlacement : public ::testing::TestWithParam<GcodeCase>
{
};

TEST_P(GcodePlacement, Strokes)
{
    const GcodeCase c = GetParam();
    PreviewHarness h;
    h.home.write("G.JOB", c.job);
    JobObject o = object(c.type, 1, 1, "G.JOB");
    o.Compress = c.compress;
    o.Rotate = c.rotate;
    EXPECT_EQ(c.want, drawOne(h, o)) << c.name;
}

// The object stands at (1, 1), pixel 100,100. Compress 2 stretches X0.5 to one unit, so the line
// ends at x 200; rotated by 90, X0.5 points down the screen and ends at y 150. A Z after Y2 leaves
// the start at (1 + 1, 1 + 2), pixel 200,300. Once G01X2 has come without a Y, the following
// G01X0Y1 is not drawn. In the last case the stroke back is left out but the position still moves,
// so the next line starts from 100,100.
INSTANTIATE_TEST_SUITE_P(Cases, GcodePlacement,
    ::testing::Values(GcodeCase { "compress 2", "G90\r\nG00X0Y0\r\nG01X0.5Y0\r\n", JobGraphic, 2, 0,
                          { "pen 0x00ffff 2", "line 100,100 200,100" } },
        GcodeCase { "rotate 90 turns clockwise as seen", "G00X0Y0\r\nG01X0.5Y0\r\n", JobImage, 1, 90,
            { "pen 0x00ffff 2", "line 100,100 100,150" } },
        GcodeCase { "Z after Y and lower case", "G00X1Y2Z0.5\r\ng01x1y1\r\nG01Y3\r\nG01X1Y1\r\n", JobGraphic, 1, 0,
            { "pen 0x00ffff 2", "line 200,300 200,200" } },
        GcodeCase { "a move without Y ends the drawing", "G00X0Y0\r\nG01X1Y0\r\nG01X2\r\nG01X0Y1\r\n", JobGraphic, 1, 0,
            { "pen 0x00ffff 2", "line 100,100 200,100" } },
        GcodeCase { "W is a dot", "G00X1Y0\r\nW1\r\n", JobGraphic, 1, 0, { "pen 0x00ffff 2", "circle 200,100 r1" } },
        GcodeCase { "a stroke back over the last one ends on the same pixels: left out",
            "G00X0Y0\r\nG01X1Y0\r\nG01X0Y0\r\nG01X0Y1\r\n", JobGraphic, 1, 0,
            { "pen 0x00ffff 2", "line 100,100 200,100", "line 100,100 100,200" } }));

TEST(GcodeOnPreview, ParkPathDrawsAtTheOriginAndTravelShows)
{
    PreviewHarness h;
    h.v.toolPath = true;
    h.home.write("P.JOB", "G00X1Y1\r\nG01X2Y1\r\n");
    JobObject o = object(JobParkPath, 3, 3, "P.JOB");
    const QStringList calls = drawOne(h, o);
    // The object's place (3, 3) has no part in the result: X1Y1 lands on pixel 100,100. Travel
    // leads in from 0,0 and returns there after the last stroke.
    EXPECT_EQ(QStringList({ "pen 0x00ff00 1", "line 0,0 100,100", "pen 0x00ffff 2", "line 100,100 200,100",
                  "pen 0x00ff00 1", "line 200,100 0,0" }),
        calls);
}

struct TurnsCase
{
    const char *t;
    float endX;
    float endY;
    int minLines;
    int maxLines;
};

class GcodeTurns : public ::testing::TestWithParam<TurnsCase>
{
};

TEST_P(GcodeTurns, CircleAboutThePlacedCentre)
{
    const TurnsCase c = GetParam();
    PreviewHarness h;
    h.home.write("T.JOB", QByteArray("G00X1Y0\r\nG05T") + c.t + "I0J0P0\r\n");
    const QStringList lines = PreviewHarness::only(drawOne(h, object(JobGraphic, 2, 2, "T.JOB")), "line");
    EXPECT_GE(lines.size(), c.minLines) << c.t;
    EXPECT_LE(lines.size(), c.maxLines) << c.t;
    EXPECT_NEAR(c.endX, h.preview.penPosition().x(), 1e-4) << c.t;
    EXPECT_NEAR(c.endY, h.preview.penPosition().y(), 1e-4) << c.t;
    // Every point lies on the circle of radius 1 (100 pixels) about the placed centre (2, 2).
    for (const QString &l : lines) {
        const QStringList p = l.mid(5).split(' ').value(1).split(',');
        EXPECT_NEAR(100, std::hypot(p[0].toDouble() - 200, p[1].toDouble() - 200), 0.5) << l.toStdString();
    }
}

// A full circle of radius 100 is about 628 pixels long, so chords of 16 make about 39 lines: 30 is
// a loose lower bound against arcs drawn too coarsely, and 361 leaves room for one line a degree.
// A quarter turn, 157 pixels, needs about 10 chords.
INSTANTIATE_TEST_SUITE_P(Cases, GcodeTurns,
    // The one-degree steps of 1.7 pixels are joined into chords of up to 16 pixels.
    ::testing::Values(TurnsCase { "1", 3, 2, 30, 361 }, // full circle, back at the start
        TurnsCase { "0.5", 1, 2, 15, 181 }, // half clockwise, opposite point
        TurnsCase { "-0.25", 2, 1, 7, 91 }, // quarter counter-clockwise, up
        TurnsCase { "3", 3, 2, 30, 361 })); // more turns: one circle drawn

// A half turn ends at the same point (1, 2) in either direction, so only its first stroke can show
// which way it went.
TEST(GcodeOnPreview, HalfTurnRunsClockwiseAsSeen)
{
    PreviewHarness h;
    h.home.write("T.JOB", "G00X1Y0\r\nG05T0.5I0J0P0\r\n");
    const QStringList lines = PreviewHarness::only(drawOne(h, object(JobGraphic, 2, 2, "T.JOB")), "line");
    ASSERT_FALSE(lines.isEmpty());
    // Clockwise as seen from (3, 2): the first steps go down the screen (y grows).
    const QStringList p = lines.first().mid(5).split(' ').value(1).split(',');
    EXPECT_GT(p[1].toDouble(), 200);
}

// Keeps the lines drawn, as they are.
class LinesCanvas : public RecordingCanvas
{
public:
    void line(QPointF a, QPointF b) override
    {
        RecordingCanvas::line(a, b);
        lines.append(QLineF(a, b));
    }
    QList<QLineF> lines;
};

// A job placed at several places (positions no float holds exactly) draws the same lines at
// each, moved by the difference of the places in pixels: the short moves joined the same way,
// the arcs stepped the same way.
TEST(GcodeOnPreview, EveryPlaceOfAJobDrawsTheSameLinesMoved)
{
    QByteArray job = "G90\r\nG00X0Y0\r\n";
    for (int k = 1; k <= 60; ++k) // a zigzag of moves shorter than a pixel, then a turn
        job += "G01X" + QByteArray::number(0.0037 * k, 'f', 4) + "Y" + QByteArray::number(0.0011 * (k % 3), 'f', 4)
            + "\r\n";
    job += "G01X0.3Y0.2\r\nG02X0.5Y0.2I0.4J0.2\r\nG01X0.1Y0.45\r\n";
    PreviewHarness h;
    h.home.write("Z.JOB", job);
    // The float literals widen to double unchanged, so the cast back to float below gives the job
    // line exactly the value that toPixel gets later.
    const QList<QPointF> places { { 0.1f, 0.2f }, { 2.35f, 1.7f }, { 4.07f, 0.33f } };
    QStringList lines;
    for (const QPointF &at : places)
        lines << PreviewHarness::line(object(JobGraphic, float(at.x()), float(at.y()), "Z.JOB"));
    h.lines(lines);
    LinesCanvas canvas;
    h.preview.setView(h.v);
    h.preview.RedrawJobPreview(canvas, h.pixels);
    // Three copies, the first move of each only a travel (not shown).
    ASSERT_EQ(0, canvas.lines.size() % 3);
    const qsizetype each = canvas.lines.size() / 3;
    ASSERT_GT(each, 5);
    const QPointF first = h.preview.toPixel(places.at(0));
    for (qsizetype copy = 1; copy < 3; ++copy) {
        const QPointF shift = h.preview.toPixel(places.at(copy)) - first;
        for (qsizetype k = 0; k < each; ++k) {
            const QLineF a = canvas.lines.at(k);
            const QLineF b = canvas.lines.at(copy * each + k);
            for (const QPointF d : { b.p1() - a.p1() - shift, b.p2() - a.p2() - shift })
                ASSERT_LT(std::hypot(d.x(), d.y()), 1e-9) << "copy " << copy << ", line " << k;
        }
    }
}

TEST(GcodeOnPreview, EachJobIsReadOncePerChange)
{
    PreviewHarness h;
    h.home.write("R.JOB", "G00X0Y0\r\nG01X1Y0\r\n");
    h.lines({ PreviewHarness::line(object(JobGraphic, 0, 0, "R.JOB")),
        PreviewHarness::line(object(JobGraphic, 1, 1, "R.JOB")) });
    const QStringList first = h.draw();
    EXPECT_EQ(first, h.draw()) << "the kept lines draw what the walk drew";
    EXPECT_EQ(1, h.gcode.reads());
    h.home.write("R.JOB", "G00X0Y0\r\nG01X2Y0\r\n");
    // The new content is as long as the old, and a rewrite may fall within the same clock tick, so
    // the date is moved on to make the change certain to be seen.
    touchLater(h.home.file("R.JOB"), 5);
    h.draw();
    EXPECT_EQ(2, h.gcode.reads());
}

TEST(PanelOnPreview, OutlineAndNameAtTheFirstCorner)
{
    PreviewHarness h;
    PanelRecord p;
    p.Width = 2;
    p.Height = 1;
    ASSERT_TRUE(SavePanelFile("P.PAN", p).ok());
    EXPECT_EQ(QStringList({ "pen 0x00ffff 2", "line 100,100 300,100", "line 300,100 300,200", "line 300,200 100,200",
                  "line 100,200 100,100", "text 100,100 \"P.PAN\" 0x00ffff" }),
        drawOne(h, object(JobPanel, 1, 1, "P.PAN")));
}

TEST(PanelOnPreview, MissingPanelIsReportedOnceAndDrawnWithDefaults)
{
    PreviewHarness h;
    const QStringList calls = drawOne(h, object(JobPanel, 0, 0, "NONE.PAN"));
    EXPECT_TRUE(calls.contains("line 0,0 4800,0")) << "the default 48 by 96 panel";
    h.draw();
    EXPECT_EQ(1, h.prompts.messages().size());
}

TEST(MatrixOnPreview, ModulesFromGemlarAndTheCacheUntilTheFileChanges)
{
    PreviewHarness h;
    h.home.write("S.DM", dmFile("10x10", "0", "0.1", "AB"));
    // Dated a minute back, the source is older than the output about to be made, so the second
    // draw can use that output.
    touchLater(h.home.file("S.DM"), -60);
    const QStringList first = drawOne(h, object(JobDataMatrix, 1, 1, "S.DM"));
    EXPECT_EQ(1, h.runs);
    EXPECT_EQ(QStringList { "Gemlar 10x10" }, h.commands);
    EXPECT_TRUE(h.home.exists("Temp/S.DM.out"));
    EXPECT_FALSE(h.home.exists("in.txt"));
    EXPECT_FALSE(h.home.exists("out.txt"));
    // A module of 0.1 is 10 pixels, so the last of ten starts at 100 + 9 * 10 = 190.
    EXPECT_TRUE(first.contains("rect 100,100 10x10 0x00ffff")) << "top-left module is dark";
    EXPECT_TRUE(first.contains("rect 190,190 10x10 0x00ffff")) << "bottom-right module is dark";

    EXPECT_EQ(first, h.draw().mid(2));
    EXPECT_EQ(1, h.runs) << "second redraw from the cache";

    touchLater(h.home.file("S.DM"), 60);
    h.draw();
    EXPECT_EQ(2, h.runs) << "a later date makes it again";
}

// The top row of a data matrix alternates from a dark module at the left, so its tenth, at x 190,
// is light and gets filled here.
TEST(MatrixOnPreview, ReverseDrawsTheLightModules)
{
    PreviewHarness h;
    h.home.write("S.DM", dmFile("10x10", "True", "0.1", "AB"));
    const QStringList calls = drawOne(h, object(JobDataMatrix, 1, 1, "S.DM"));
    EXPECT_FALSE(calls.contains("rect 100,100 10x10 0x00ffff"));
    EXPECT_TRUE(calls.contains("rect 190,100 10x10 0x00ffff")) << "the light top-right module";
}

// In 16x20 the rows come first: 20 columns of 0.1 make 200 pixels across, 16 rows make 160 down.
// The outline with the file name takes the place of the modules, without a message.
TEST(MatrixOnPreview, FailedGeneratorDrawsTheOutline)
{
    PreviewHarness h;
    QFile::remove(h.home.file("Gemlar"));
    h.home.write("S.DM", dmFile("16x20", "0", "0.1", "AB"));
    EXPECT_EQ(QStringList({ "pen 0x00ffff 2", "line 0,0 200,0", "line 200,0 200,160", "line 200,160 0,160",
                  "line 0,160 0,0", "text 0,0 \"S.DM\" 0x00ffff" }),
        drawOne(h, object(JobDataMatrix, 0, 0, "S.DM")));
    EXPECT_TRUE(h.prompts.messages().isEmpty());
    h.home.write("A.DM", dmFile("Automatic", "0", "0.1", "AB"));
    EXPECT_TRUE(drawOne(h, object(JobDataMatrix, 0, 0, "A.DM")).contains("text 0,0 \"A.DM (AutoSize)\" 0x00ffff"));
}

TEST(MatrixOnPreview, BadFilesAreReportedOnceAndNeverRunTheGenerator)
{
    PreviewHarness h;
    h.home.write("B.DM", dmFile("16x16 --output /tmp/x", "0", "0.1", "AB"));
    h.home.write("C.DM", "10x10\r\n0\r\n");
    h.lines({ PreviewHarness::line(object(JobDataMatrix, 0, 0, "B.DM")),
        PreviewHarness::line(object(JobDataMatrix, 0, 0, "C.DM")) });
    h.draw();
    h.draw();
    EXPECT_EQ(0, h.runs);
    const QStringList m = h.prompts.messages();
    ASSERT_EQ(2, m.size());
    EXPECT_TRUE(m[0].startsWith("AddMatrix-"));
    EXPECT_TRUE(m[1].startsWith("AddMatrix-"));
}

TEST(RasterOnPreview, ConvertedByFenwoldAndPaintedIntoItsRectangle)
{
    PreviewHarness h;
    QImage grey(4, 2, QImage::Format_Grayscale8);
    grey.fill(128);
    ASSERT_TRUE(grey.save(h.home.file("src.png")));
    QProcess fenwold;
    fenwold.setWorkingDirectory(h.home.path());
    fenwold.start(h.home.file("Fenwold"), { "src.png", ".\\LOGO.RAS" });
    ASSERT_TRUE(fenwold.waitForFinished(30000));
    ASSERT_EQ(0, fenwold.exitCode());

    // The folder and everything after the first dot are dropped: this name is looked up as
    // LOGO.RAS and converted to LOGO.BMP in Temp.
    JobObject o = object(JobRaster, 1, 1, "C:\\Jobs\\LOGO.V2.RAS");
    o.Width = 2;
    o.Height = 1;
    const QStringList calls = drawOne(h, o);
    EXPECT_EQ(QStringList { "Fenwold /R .\\LOGO.RAS .\\Temp\\LOGO.BMP" }, h.commands);
    EXPECT_TRUE(calls.contains("image 100,100 200x100 4x2")) << calls.join('\n').toStdString();
    h.draw();
    EXPECT_EQ(1, h.runs) << "the display copy is current";

    o.Width = 0;
    // The newer source puts the display copy out of date, so the run count can show that a zero
    // width does not stop the conversion.
    touchLater(h.home.file("LOGO.RAS"), 60);
    EXPECT_TRUE(PreviewHarness::only(drawOne(h, o), "image").isEmpty()) << "width 0 paints nothing";
    EXPECT_EQ(2, h.runs) << "but still converts";
}

TEST(RasterOnPreview, MissingConverterIsReportedOnce)
{
    PreviewHarness h;
    QFile::remove(h.home.file("Fenwold"));
    h.home.write("LOGO.RAS", "RS");
    JobObject o = object(JobRaster, 1, 1, "LOGO.RAS");
    o.Width = 1;
    o.Height = 1;
    drawOne(h, o);
    h.draw();
    EXPECT_EQ(QStringList { QCoreApplication::applicationDirPath() + "/Fenwold not found" }, h.prompts.messages())
        << "named as it is called here, where it belongs: beside the program";
}

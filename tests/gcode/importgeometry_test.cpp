// The imports keep the drawing's geometry: drawings made by ezdxf and plotutils, each job's feed
// length and size against the drawing's own (ezdxf's reading, or the pic source's shapes).
#include "gcode/dxfimport.h"
#include "gcode/hpglimport.h"
#include "gcode/strokefont.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "printers.h"
#include "support/testpaths.h"

namespace {

// A job's drawn geometry: the length of its feeds and arcs and the box around them.
struct JobGeometry
{
    double length = 0;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    int lines = 0;

    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    void add(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

double value(const QByteArray &line, char letter)
{
    qsizetype k = line.indexOf(letter, 3);
    if (k < 0)
        return NAN;
    qsizetype e = k + 1;
    while (e < line.size() && (std::isdigit(uchar(line[e])) || line[e] == '.' || line[e] == '-'))
        ++e;
    return line.mid(k + 1, e - k - 1).toDouble();
}

// G02 turns counter-clockwise in the job's numbers (clockwise on the screen, Y down).
JobGeometry measure(const QByteArray &job)
{
    JobGeometry g;
    double x = 0, y = 0;
    for (QByteArray line : job.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        ++g.lines;
        const bool rapid = line.startsWith("G00X"), feed = line.startsWith("G01X");
        const bool ccw = line.startsWith("G02X"), cw = line.startsWith("G03X");
        if (!rapid && !feed && !ccw && !cw)
            continue;
        const double nx = value(line, 'X'), ny = value(line, 'Y');
        if (feed) {
            g.length += std::hypot(nx - x, ny - y);
            g.add(x, y);
            g.add(nx, ny);
        } else if (ccw || cw) {
            const double cx = value(line, 'I'), cy = value(line, 'J');
            const double r = std::hypot(x - cx, y - cy);
            const double a0 = std::atan2(y - cy, x - cx);
            double sweep = std::atan2(ny - cy, nx - cx) - a0;
            if (ccw)
                sweep = nx == x && ny == y ? 2 * M_PI : std::fmod(sweep + 4 * M_PI, 2 * M_PI);
            else
                sweep = nx == x && ny == y ? -2 * M_PI : -std::fmod(-sweep + 4 * M_PI, 2 * M_PI);
            g.length += r * std::fabs(sweep);
            for (int k = 0; k <= 3600; ++k) {
                const double a = a0 + sweep * k / 3600;
                g.add(cx + r * std::cos(a), cy + r * std::sin(a));
            }
        }
        x = nx;
        y = ny;
    }
    return g;
}

void expectNear(double got, double want, const char *what, const std::string &name)
{
    EXPECT_NEAR(got, want, std::max(1e-9, std::fabs(want) * 0.001)) << name << ": " << what;
}

// Drawings written by ezdxf with ezdxf's own length and size beside them.
class DxfGeometry : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), { TestPaths::data("/dxf/make_geometry.py"), folder->path() });
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return;
        QFile tsv(QDir(folder->path()).filePath(QStringLiteral("geometry.tsv")));
        if (!tsv.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &row : tsv.readAll().split('\n')) {
            const QList<QByteArray> f = row.split('\t');
            if (f.size() == 4)
                expected[f[0]] = { f[1].toDouble(), f[2].toDouble(), f[3].toDouble() };
        }
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static QByteArray drawing(const char *name)
    {
        QFile f(QDir(folder->path()).filePath(QLatin1String(name) + QStringLiteral(".dxf")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    struct Own
    {
        double length, width, height;
    };
    static inline QTemporaryDir *folder = nullptr;
    static inline std::map<QByteArray, Own> expected;
};

TEST_P(DxfGeometry, FeedLengthAndSizeAreTheDrawingsOwn)
{
    const char *name = GetParam();
    if (expected.empty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_TRUE(expected.count(name)) << name;
    const Own own = expected[name];
    // The Import window's defaults: Y mirrored.
    ImportSettings s;
    s.mirrorY = true;
    const Result<DxfImport::Outcome> job = DxfImport::importText(drawing(name), s, false);
    ASSERT_TRUE(job.ok()) << job.error().toStdString();
    EXPECT_TRUE(job->dropped.isEmpty()) << job->dropped.join(QStringLiteral(", ")).toStdString();
    const JobGeometry g = measure(job->bytes);
    expectNear(g.length, own.length, "feed length", name);
    expectNear(g.width(), own.width, "width", name);
    expectNear(g.height(), own.height, "height", name);
    EXPECT_NEAR(g.minX, 0, 1e-9) << name << ": moved to the origin";
    EXPECT_NEAR(g.minY, 0, 1e-9) << name;
}

INSTANTIATE_TEST_SUITE_P(Ezdxf, DxfGeometry,
    ::testing::Values("origin_plate", "tool_sort", "bulge_lwpolyline", "bulge_polyline", "spline_control",
        "spline_rational", "spline_fit", "extrusion_down", "far_away", "ellipse_part", "mixed_r12",
        // A whole ellipse ends where it began; entities in a tilted plane are their projection.
        "ellipse_full", "polyline_tilted", "curves_tilted"));

// Texts stand where the drawing has them: the strokes lie in the box the text occupies as
// ezdxf reads it (baseline through the insertion point, capitals one height tall, turned and
// aligned), and fill most of it. The import window's defaults for DXF: Y and Y Text mirrored.
class DxfTextPlacement : public DxfGeometry
{
protected:
    static std::map<QByteArray, std::array<double, 5>> boxes()
    {
        std::map<QByteArray, std::array<double, 5>> out;
        QFile tsv(QDir(folder->path()).filePath(QStringLiteral("texts.tsv")));
        if (!tsv.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &row : tsv.readAll().split('\n')) {
            const QList<QByteArray> f = row.split('\t');
            if (f.size() == 6)
                out[f[0]] = { f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), f[5].toDouble() };
        }
        return out;
    }
};

TEST_P(DxfTextPlacement, StrokesFillTheTextsBox)
{
    const char *name = GetParam();
    const auto all = boxes();
    if (all.empty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_TRUE(all.count(name)) << name;
    const auto [minX, minY, maxX, maxY, h] = all.at(name);
    StrokeFont font;
    ASSERT_TRUE(font.LoadFont(TestPaths::install("/FONT1.fnt"))) << "the installation ships FONT1.fnt";
    ImportSettings s;
    s.mirrorY = s.mirrorYText = true;
    QStringList dropped;
    // Before the passes the job is in the drawing's own coordinates.
    const Result<QByteArray> raw = DxfImport::ImportDXF(drawing(name), s, false, &font, &dropped);
    ASSERT_TRUE(raw.ok()) << raw.error().toStdString();
    EXPECT_TRUE(dropped.isEmpty()) << dropped.join(QStringLiteral(", ")).toStdString();
    const JobGeometry g = measure(*raw);
    const double tolerance = 0.01 * h;
    EXPECT_GE(g.minX, minX - tolerance) << name;
    EXPECT_GE(g.minY, minY - tolerance) << name;
    EXPECT_LE(g.maxX, maxX + tolerance) << name;
    EXPECT_LE(g.maxY, maxY + tolerance) << name;
    EXPECT_GE(g.width(), 0.6 * (maxX - minX)) << name;
    EXPECT_GE(g.height(), 0.6 * (maxY - minY)) << name;
}

INSTANTIATE_TEST_SUITE_P(Ezdxf, DxfTextPlacement, ::testing::Values("text_plain", "text_rotated", "text_centred"));

// Entities copied out of a drawing without their section are no drawing: the import says so
// rather than giving an empty job without a word.
TEST_F(DxfGeometry, AFragmentWithoutEntitiesSectionIsNamed)
{
    if (expected.empty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const QByteArray fragment = drawing("fragment");
    ASSERT_TRUE(fragment.contains("LINE"));
    const Result<DxfImport::Outcome> job = DxfImport::importText(fragment, {}, false);
    ASSERT_TRUE(job.ok()) << job.error().toStdString();
    EXPECT_EQ(job->dropped, QStringList { "no ENTITIES section" });
    EXPECT_EQ(measure(job->bytes).length, 0);
}

QByteArray entities(const QByteArray &body)
{
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

// Faults found in use, each on a drawing of its own.
struct FileCase
{
    const char *name;
    QByteArray dxf;
    double length; // of the job's feeds; < 0: not checked
    int maxLines; // the job stays this small
};

class DxfFaults : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(DxfFaults, BoundedAndAsDrawn)
{
    const FileCase &c = GetParam();
    const Result<DxfImport::Outcome> job = DxfImport::importText(c.dxf, {}, false);
    ASSERT_TRUE(job.ok()) << c.name << ": " << job.error().toStdString();
    const JobGeometry g = measure(job->bytes);
    EXPECT_LE(g.lines, c.maxLines) << c.name;
    if (c.length >= 0)
        expectNear(g.length, c.length, "feed length", c.name);
}

INSTANTIATE_TEST_SUITE_P(Files, DxfFaults,
    ::testing::Values(
        // An ellipse's parameters are reduced to one turn: 0 to 1e6 is a part of one turn.
        FileCase { "ellipse_end_1e6",
            entities("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n0\n40\n1\n41\n0\n42\n1000000\n"), -1, 400 },
        FileCase { "ellipse_start_1e15",
            entities("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n41\n1e15\n42\n1e15\n"), -1, 400 },
        FileCase { "ellipse_not_finite",
            entities("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n1e308\n21\n1e308\n40\n1e308\n41\n0\n42\n3\n"), -1, 400 },
        // A DIMENSION's group 70 of 5 does not close the open polyline after it.
        FileCase { "polyline_after_dimension",
            entities("0\nDIMENSION\n8\n0\n70\n5\n0\nPOLYLINE\n8\n0\n66\n1\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8"
                     "\n0\n10\n"
                     "3\n20\n0\n0\nVERTEX\n8\n0\n10\n3\n20\n4\n0\nSEQEND\n"),
            7, 10 },
        // Lines ending in CR alone.
        FileCase { "cr_only",
            QByteArray("0\rSECTION\r2\rENTITIES\r0\rLINE\r8\r0\r10\r1\r20\r1\r11\r4\r21\r5\r0\rENDSEC\r0\rEOF\r"), 5,
            10 }));

TEST(DxfTexts, TheShippedFontIsFoundWhateverTheTypesSpelling)
{
    TempHome home;
    QFile font(TestPaths::install("/FONT1.fnt"));
    ASSERT_TRUE(font.open(QIODevice::ReadOnly)) << "the installation ships FONT1.fnt";
    home.write("FONT1.fnt", font.readAll());
    QByteArray reference;
    for (const char *type : { "TEXT", "Text", " TEXT", "text" }) {
        const QByteArray dxf = entities(QByteArray("0\n") + type + "\n8\n0\n10\n10\n20\n5\n40\n2\n1\nAB\n");
        const Result<DxfImport::Outcome> job = DxfImport::importText(dxf, {}, false);
        ASSERT_TRUE(job.ok()) << type;
        EXPECT_TRUE(job->dropped.isEmpty()) << type;
        const JobGeometry g = measure(job->bytes);
        EXPECT_GT(g.length, 8) << type << ": both letters are drawn";
        EXPECT_NEAR(g.height(), 2, 0.01) << type << ": capitals as tall as the text";
        if (reference.isEmpty())
            reference = job->bytes;
        EXPECT_EQ(job->bytes, reference) << type;
    }
    // Without the font the texts are named as left out.
    QFile::remove(home.file("FONT1.fnt"));
    const Result<DxfImport::Outcome> job
        = DxfImport::importText(entities("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2\n1\nAB\n"), {}, false);
    ASSERT_TRUE(job.ok());
    EXPECT_EQ(job->dropped, (QStringList { "1 TEXT (no stroke font FONT1.fnt)" }));
}

// HPGL of pic2plot: a box 2 x 1, a circle of radius 0.5, a quarter arc of radius 1 and a line
// of 2, spanning 6 x 2 inches; the job is the same drawing as plotted, in inches.
TEST(HpglGeometry, Pic2plotShapesKeepTheirLengthsAndSize)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pic2plot")).isEmpty())
        GTEST_SKIP() << "plotutils is not installed";
    QProcess p;
    p.start(QStringLiteral("pic2plot"), { QStringLiteral("-T"), QStringLiteral("hpgl") });
    p.write(".PS\nbox wid 2 ht 1\ncircle rad 0.5 at (3,0.5)\narc from (5,0) to (6,1)\nline from (0,-1) to (2,-1)\n"
            ".PE\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray plt = p.readAllStandardOutput();
    ASSERT_TRUE(plt.contains("CI") && plt.contains("AA") && plt.contains("EA")) << plt.constData();
    ImportSettings s;
    s.mirrorY = true;
    s.stepsPerUnit = 1016; // the plotter's steps an inch
    const Result<HpglImport::Outcome> job = HpglImport::importText(plt, s, false);
    ASSERT_TRUE(job.ok()) << job.error().toStdString();
    EXPECT_TRUE(job->dropped.isEmpty()) << job->dropped.join(QStringLiteral(", ")).toStdString();
    const JobGeometry g = measure(job->bytes);
    const double unit = 1; // a pic inch is plotted an inch
    expectNear(g.width(), 6 * unit, "width", "pic2plot");
    expectNear(g.height(), 2 * unit, "height", "pic2plot");
    expectNear(g.length, (6 + M_PI + M_PI / 2 + 2) * unit, "feed length", "pic2plot");
}

struct HpglCase
{
    const char *plt;
    double length;
    int dots; // zero-length feeds
    const char *dropped; // "" when nothing is left out
};

class HpglStatements : public ::testing::TestWithParam<HpglCase>
{
};

TEST_P(HpglStatements, DrawnOrNamed)
{
    const HpglCase &c = GetParam();
    ImportSettings s;
    s.mirrorY = true; // as the Import window has it
    const Result<HpglImport::Outcome> job = HpglImport::importText(c.plt, s, false);
    ASSERT_TRUE(job.ok()) << c.plt;
    const JobGeometry g = measure(job->bytes);
    expectNear(g.length, c.length, "feed length", c.plt);
    int dots = 0;
    double x = 0, y = 0;
    for (const QByteArray &l : job->bytes.split('\n')) {
        const QByteArray t = l.trimmed();
        if (!t.startsWith("G0"))
            continue;
        const double nx = value(t, 'X'), ny = value(t, 'Y');
        if (t.startsWith("G01X") && nx == x && ny == y)
            ++dots;
        x = nx;
        y = ny;
    }
    EXPECT_EQ(dots, c.dots) << c.plt;
    EXPECT_EQ(HpglImport::droppedMessage(job->dropped), QString::fromLatin1(c.dropped)) << c.plt;
}

INSTANTIATE_TEST_SUITE_P(Statements, HpglStatements,
    ::testing::Values(
        // The first stroke starts at the origin: no line back down X = 0.
        HpglCase { "IN;SP1;PD1000,0;PD1000,1000;", 2, 0, "" },
        HpglCase { "SP1;PU1000,1000;PR;PD1000,0,0,1000;PU;PA0,0;PD;PA1000,0;", 3, 0, "" },
        HpglCase { "SP1;PU0,0;PD;AA0,1000,180;", M_PI, 0, "" },
        HpglCase { "SP1;PU0,0;PD;AR1000,0,-90;", M_PI / 2, 0, "" },
        HpglCase { "SP1;PU2000,2000;CI1000;", 2 * M_PI, 0, "" },
        HpglCase { "SP1;PU0,0;EA2000,1000;PU3000,0;ER1000,1000;", 10, 0, "" },
        HpglCase {
            "SP1;PU0,0;RA2000,1000;", 6, 0, "Left out of the import: 1 RA/RR (rectangle fills, drawn as outlines)" },
        // A bare PD that the pen leaves in place is a dot, for a dispenser the whole job.
        HpglCase { "SP1;PU1000,1000;PD;PU;PU2000,1000;PD;PU;", 0, 2, "" },
        HpglCase { "SP1;PA1000,1000;PD;PA2000,1000;PU;", 1, 0, "" },
        // PE data that stops inside a number draws nothing and is named.
        HpglCase { "IN;SP1;PU0,0;PE<=_p;LBtext\x03;", 0, 0,
            "Left out of the import: 1 LB (labels), 1 PE (unfinished encoded data)" }));

// Scaling and turning place the drawing as the plotter draws it: IP's points in plotter steps,
// SC's user units onto them, RO's quarter turns. Sizes are the plotted ones (1000 steps a unit).
struct PlacementCase
{
    const char *plt;
    double width, height, length;
    const char *dropped;
};

void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << c.plt;
}

class HpglPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(HpglPlacement, PlottedSize)
{
    const PlacementCase &c = GetParam();
    ImportSettings s;
    s.mirrorY = true;
    const Result<HpglImport::Outcome> job = HpglImport::importText(c.plt, s, false);
    ASSERT_TRUE(job.ok()) << c.plt << ": " << job.error().toStdString();
    const JobGeometry g = measure(job->bytes);
    expectNear(g.width(), c.width, "width", c.plt);
    expectNear(g.height(), c.height, "height", c.plt);
    expectNear(g.length, c.length, "feed length", c.plt);
    EXPECT_EQ(HpglImport::droppedMessage(job->dropped), QString::fromLatin1(c.dropped)) << c.plt;
}

#define SQUARE "SP1;PU0,0;PD100,0,100,100,0,100,0,0;PU;"
INSTANTIATE_TEST_SUITE_P(Scaling, HpglPlacement,
    ::testing::Values(PlacementCase { "IN;IP0,0,4000,4000;SC0,100,0,100;" SQUARE, 4, 4, 16, "" },
        // One scale for both axes, the smaller.
        PlacementCase { "IN;IP0,0,4000,2000;SC0,100,0,100,1;" SQUARE, 2, 2, 8, "" },
        // Point factor: two plotter steps a user unit, from P1.
        PlacementCase { "IN;SC0,2,0,2,2;" SQUARE, 0.2, 0.2, 0.8, "" },
        // P1 moved alone keeps P2 as far from it.
        PlacementCase { "IN;IP0,0,4000,4000;IP1000,1000;SC0,100,0,100;" SQUARE, 4, 4, 16, "" },
        // Turned a quarter: a 2 x 1 rectangle stands 1 wide and 2 tall; a circle stays round.
        PlacementCase { "IN;RO90;SP1;PU0,0;PD2000,0,2000,1000,0,1000,0,0;", 1, 2, 6, "" },
        PlacementCase { "IN;RO180;SP1;PU0,0;PD2000,0,2000,1000,0,1000,0,0;", 2, 1, 6, "" },
        PlacementCase { "IN;IP0,0,4000,4000;SC0,100,0,100;SP1;PU50,50;CI25;", 2, 2, 2 * M_PI, "" },
        // Scaled unevenly, a circle is an ellipse: drawn as feeds.
        PlacementCase { "IN;IP0,0,4000,2000;SC0,100,0,100;SP1;PU50,50;CI25;", 2, 1, 4.8442, "" },
        // Without the scaling points, the scale is not known: said, and drawn unscaled.
        PlacementCase { "IN;SC0,100,0,100;" SQUARE, 0.1, 0.1, 0.4,
            "Left out of the import: 1 SC (scaling without IP points; drawn one user unit a plotter step)" },
        // Set and ended before anything is drawn, it is no matter.
        PlacementCase { "IN;SC0,100,0,100;SC;SP1;PU0,0;PD1000,0,1000,1000;", 1, 1, 2, "" }));
#undef SQUARE

// plotutils scales its HPGL with IP and SC: the job has the size the pic source gives, in
// inches at the plotter's 1016 steps an inch, turned on the page when HPGL_ROTATE asks.
TEST(HpglGeometry, PlotutilsBoxHasItsPlottedSize)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pic2plot")).isEmpty())
        GTEST_SKIP() << "plotutils is not installed";
    for (const char *rotate : { "0", "90", "180" }) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HPGL_ROTATE"), QLatin1String(rotate));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("pic2plot"), { QStringLiteral("-T"), QStringLiteral("hpgl") });
        p.write(".PS\nbox wid 2 ht 1\n.PE\n");
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(60000));
        const QByteArray plt = p.readAllStandardOutput();
        ASSERT_TRUE(plt.contains("IP") && plt.contains("SC")) << plt.constData();
        ImportSettings s;
        s.mirrorY = true;
        s.stepsPerUnit = 1016;
        const Result<HpglImport::Outcome> job = HpglImport::importText(plt, s, false);
        ASSERT_TRUE(job.ok()) << job.error().toStdString();
        EXPECT_TRUE(job->dropped.isEmpty()) << job->dropped.join(QStringLiteral(", ")).toStdString();
        const JobGeometry g = measure(job->bytes);
        const bool turned = QByteArray(rotate) == "90";
        expectNear(g.width(), turned ? 1 : 2, "width", rotate);
        expectNear(g.height(), turned ? 2 : 1, "height", rotate);
        expectNear(g.length, 6, "feed length", rotate);
    }
}

TEST(HpglPoints, PointsBeforeTheFirstPenBelongToToolOne)
{
    const Result<HpglImport::Outcome> out = HpglImport::importText("PU0,0;PD1000,0;PD1000,1000;", {}, true);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->bytes, QByteArray("0.000,0.000\r\n0.000,1.000\r\n")) << "moved to the origin";
}

} // namespace

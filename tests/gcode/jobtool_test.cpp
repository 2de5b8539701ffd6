// jobtool optimize and generate run the windows' code on files.
#include "support/temphome.h"
#include "support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the installed jobtool as a separate process and judges it by its exit code, its stderr and
// the files it leaves. jobtool() starts the program and packs the outcome into a ToolRun, golden()
// supplies expected bytes, and a TempHome in each test holds the input and output. In these tests
// 0 means the work was done, 1 a job or value refused with a message, and 2 a command line that
// lacks an argument or names an unknown pattern. Runs within one test share the folder, so a later
// check can depend on what an earlier run wrote.
struct ToolRun
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends, for at most 60 seconds. A crash is turned into -1, which no test
// expects, so it cannot pass for a refusal.
ToolRun jobtool(const QStringList &args)
{
    QProcess p;
    p.start(QDir(TestPaths::install()).filePath(QStringLiteral("jobtool")), args);
    p.waitForFinished(60000);
    ToolRun r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The expectation does not stop the test: a file that cannot be opened is recorded as a failure
// and an empty array is returned.
QByteArray golden(const char *name)
{
    QFile f(TestPaths::data("/optimize/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(JobtoolOptimize, WritesTheTargetAndPrintsTheReport)
{
    TempHome home;
    home.write("E.JOB", golden("endpoints.job"));
    ToolRun r = jobtool({ "optimize", home.file("E.JOB"), home.file("OUT.JOB"), "--endpoints" });
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_EQ(home.read("OUT.JOB"), golden("endpoints_on.out"));
    EXPECT_TRUE(r.out.startsWith("Optimize Complete\n")) << r.out.constData();

    // This run replaces OUT.JOB. No rapid stands between M06T1 and the first feed because the
    // entry is (12, 0) itself, so that path is cut from 12 back to 11.
    r = jobtool({ "optimize", home.file("E.JOB"), home.file("OUT.JOB"), "--start", "12,0" });
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(home.read("OUT.JOB").startsWith("G90\r\nG00X0.000Y0.000\r\nM06T1\r\nG01X11.000Y0.000\r\n"))
        << "from (12, 0) the nearest end is the last path's end";

    // OUT.JOB still holds the result of the run before, which is what shows that a refusal does
    // not touch the target.
    home.write("T20.JOB", "M06T20\r\nG01X1Y1\r\n");
    r = jobtool({ "optimize", home.file("T20.JOB"), home.file("OUT.JOB") });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Tool 20")) << r.err.constData();
    EXPECT_TRUE(home.read("OUT.JOB").startsWith("G90")) << "the earlier target stays whole";
    EXPECT_EQ(jobtool({ "optimize", home.file("E.JOB") }).code, 2);
}

TEST(JobtoolGenerate, WritesThePatternsAndRefusesBadValues)
{
    TempHome home;
    // Two rows of three columns give six dots, each a rapid to the point and a feed to the same
    // point. The second row runs back from X4 to X0, and its Y1.000 is the row distance used when
    // none is given.
    ToolRun r
        = jobtool({ "generate", "dots", "--rows", "2", "--cols", "3", "--col-distance", "2", home.file("D.JOB") });
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_EQ(home.read("D.JOB"),
        "G90\r\nG00X0Y0\r\nG00X0.000Y0.000\r\nG01X0.000Y0.000\r\nG00X2.000Y0.000\r\nG01X2.000Y0.000\r\n"
        "G00X4.000Y0.000\r\nG01X4.000Y0.000\r\nG00X4.000Y1.000\r\nG01X4.000Y1.000\r\nG00X2.000Y1.000\r\n"
        "G01X2.000Y1.000\r\nG00X0.000Y1.000\r\nG01X0.000Y1.000\r\nG00X0Y0\r\n");
    r = jobtool({ "generate", "fill", "--spacing", "0", home.file("F.JOB") });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Please enter a value > 0  for line spacing")) << r.err.constData();
    EXPECT_FALSE(home.exists("F.JOB"));
    // The spacing is above 0 here, so passing that rule is not enough: the pair of values is
    // refused as well, and again no file appears.
    r = jobtool({ "generate", "fill", "--spacing", "0.00001", "--count", "1e9", home.file("F.JOB") });
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(home.exists("F.JOB"));
    EXPECT_EQ(jobtool({ "generate", "spiral", home.file("F.JOB") }).code, 2);
}

} // namespace

namespace {

TEST(JobtoolImport, RunsTheImportOfTheFilesType)
{
    TempHome home;
    // At 1000 steps the corners are (2,2), (3,2), (3,3). Moved to the origin they are (0,0),
    // (1,0), (1,1), and mirroring Y in a height of 1 gives (0,1), (1,1), (1,0). The stroke drawn
    // after SP20 is dropped and named on stderr, yet the run still succeeds.
    home.write("SQ.plt", "IN;SP1;PU2000,2000;PD3000,2000,3000,3000;SP20;PD2500,2500;");
    ToolRun r = jobtool({ "import", home.file("SQ.plt"), home.file("SQ.JOB"), "--steps", "1000", "--mirror-y" });
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_EQ(home.read("SQ.JOB"),
        "M06T1\r\nG00X0.000Y0.000\r\nG00X0.000Y1.000\r\nG01X1.000Y1.000\r\nG01X1.000Y0.000\r\nG00X0.000Y0.000\r\n");
    EXPECT_TRUE(r.err.contains("tool 20")) << "what was left out is named";

    // The line from (5,5) to (6,5) is moved so that it starts at the origin. Its own rapid then
    // equals the opening one, which is why G00X0.000Y0.000 is expected twice in a row.
    home.write("L.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n5\n20\n5\n11\n6\n21\n5\n0\nENDSEC\n0\nEOF\n");
    r = jobtool({ "import", home.file("L.dxf"), home.file("L.JOB") });
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_EQ(
        home.read("L.JOB"), "M06T1\r\nG00X0.000Y0.000\r\nG00X0.000Y0.000\r\nG01X1.000Y0.000\r\nG00X0.000Y0.000\r\n");

    // A second dot in the name: the type is what follows the last one.
    home.write("my.part.dxf", "0\nEOF\n");
    r = jobtool({ "import", home.file("my.part.dxf"), home.file("D.JOB") });
    EXPECT_EQ(r.code, 0) << r.err.constData();
    // The content is the same as in the file accepted just before, so the refusal rests on the
    // file's ending alone.
    home.write("D.V2", "0\nEOF\n");
    r = jobtool({ "import", home.file("D.V2"), home.file("D2.JOB") });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Unknown File Format"));
    // 0.4 is greater than 0 and still gets the range message, so a fraction of a step does not
    // count as a positive value.
    r = jobtool({ "import", home.file("SQ.plt"), home.file("X.JOB"), "--steps", "0.4" });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Plotter Steps/In must be greater than 0 and less than 32768"));
    EXPECT_FALSE(home.exists("X.JOB"));
}

} // namespace

namespace {

// A job none of whose lines the machine's dialect reads is named, not drawn as an empty
// picture with success.
class JobtoolRenderForeign : public ::testing::TestWithParam<std::pair<const char *, int>>
{
};

TEST_P(JobtoolRenderForeign, SaysSoInsteadOfAnEmptyPicture)
{
    const auto &[job, code] = GetParam();
    TempHome home;
    home.write("F.JOB", job);
    const ToolRun r = jobtool({ "render", home.file("F.JOB"), home.file("F.png"), "200x100" });
    EXPECT_EQ(r.code, code) << job << r.err.constData();
    // Ties the message to the exit code in both directions: it must be there on a refusal and must
    // not appear on success.
    EXPECT_EQ(r.err.contains("No line of this job is in the job format"), code != 0) << r.err.constData();
}

// The refused jobs have spaces between words, G1 for G01, or line numbers in front. One line that
// is read is enough for success, even a lone G90, and an empty job has no foreign line to complain
// about.
INSTANTIATE_TEST_SUITE_P(Jobs, JobtoolRenderForeign,
    ::testing::Values(std::make_pair("G01 X10 Y10\r\nG01 X20 Y10\r\n", 1), std::make_pair("G1X10\r\nG1Y10\r\n", 1),
        std::make_pair("N10G01X10Y10\r\nN20G01X0Y0\r\n", 1), std::make_pair("G90\r\nG01X1Y1\r\n", 0),
        std::make_pair("G90\r\n", 0), std::make_pair("", 0)));

} // namespace

namespace {

// A fresh installation ships its stroke font: a DXF text imports as its letters.
TEST(JobtoolImport, TheShippedFontDrawsTheTexts)
{
    TempHome home;
    home.write("T.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n1\nAB\n0\nENDSEC\n0\nEOF\n");
    QProcess p;
    // jobtool() would hand on this process's environment unchanged, so the process is set up here
    // by hand.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TORVANE_HOME")); // the installation folder of the program itself
    p.setProcessEnvironment(env);
    p.start(QDir(TestPaths::install()).filePath(QStringLiteral("jobtool")),
        { QStringLiteral("import"), home.file("T.dxf"), home.file("T.JOB") });
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    // The text streamed into the check above is evaluated only when that check fails, so after a
    // pass stderr has not been read yet and this sees the whole of it.
    EXPECT_TRUE(p.readAllStandardError().isEmpty()) << "nothing was left out";
    const QByteArray job = home.read("T.JOB");
    // "A" is three strokes, "B" two; the letters stand 10 apart.
    EXPECT_GE(job.count("G00X"), 2 + 5) << job.constData();
    bool secondLetter = false;
    // Takes the number between "G01X" and "Y": in "G01X12.000Y3.000" the Y is at 10, so 6
    // characters from 4 give 12.000. A feed beyond 11 lies past the first letter's place.
    for (const QByteArray &line : job.split('\n'))
        if (line.startsWith("G01X") && line.mid(4, line.indexOf('Y') - 4).toDouble() > 11)
            secondLetter = true;
    EXPECT_TRUE(secondLetter) << "B is drawn beside A";
}

} // namespace

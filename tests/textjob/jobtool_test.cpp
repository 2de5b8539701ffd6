// jobtool render, read back by outside tools: Debian's dmtxread for a drawn symbol.

#include "support/temphome.h"
#include "support/testpaths.h"
#include "textjob/jobline.h"
#include "textjob/textjob.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString installed(const char *name)
{
    return QDir(TestPaths::install()).filePath(name);
}

// Returns the exit code, or -1 after a crash, which no test here accepts as one of the codes 0, 1
// and 2. Only standard output reaches out; folder is the working directory against which relative
// arguments are resolved.
int run(const QString &program, const QStringList &args, QByteArray *out = nullptr, const QString &folder = {})
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    p.waitForFinished(60000);
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(JobtoolRender, DrawnSymbolReadsBackWithDmtxread)
{
    if (QStandardPaths::findExecutable("dmtxread").isEmpty())
        GTEST_SKIP() << "dmtx-utils is not installed";
    TempHome home;
    QFile::copy(installed("Gemlar"), home.file("Gemlar"));
    // White strokes on a white work area: the symbol is dark on light for the reader.
    home.write("Torvane.ini",
        "[Settings]\r\nEditorWidth=3\r\nEditorHeight=2\r\nColor0=0\r\nColor4=16777215\r\n"
        "Color3=16777215\r\nColor5=16777215\r\n");
    // The file holds \x1D as four visible characters; the symbol must carry the single byte 0x1D,
    // which is what the reader returns.
    home.write("LOT.DM", "Automatic\r\n0\r\n0.06\r\n\r\n\r\n\r\n\r\n\r\n\r\nLOT 4711\\x1DSN 0815@ENDDM@");
    JobObject o;
    o.Type = JobDataMatrix;
    o.XPos = 0.5f;
    o.YPos = 0.5f;
    o.Text = "LOT.DM";
    home.write("J.TJB", WriteTjb("preview", { FormatJobLine(o, "0.000").value() }));

    ASSERT_EQ(0, run(installed("jobtool"), { "render", home.file("J.TJB"), home.file("j.png"), "600x400" }));
    const QImage png(home.file("j.png"));
    ASSERT_EQ(QSize(600, 400), png.size());
    QByteArray text;
    // -N1 ends the scan after the first symbol found, so the output holds one text.
    ASSERT_EQ(0, run("dmtxread", { "-N1", home.file("j.png") }, &text));
    EXPECT_EQ(QByteArray("LOT 4711\x1dSN 0815"), text.trimmed()) << text.constData();
}

TEST(JobtoolRender, BadArgumentsAndMissingJobs)
{
    TempHome home;
    // 2: wrong arguments; 1: the job could not be drawn.
    EXPECT_EQ(2, run(installed("jobtool"), { "render", "only-one" }));
    // "big" is not a size of the form 600x400.
    EXPECT_EQ(2, run(installed("jobtool"), { "render", "a.tjb", "b.png", "big" }));
    EXPECT_EQ(1, run(installed("jobtool"), { "render", home.file("NONE.TJB"), home.file("n.png") }));
    // A render that fails must not leave a picture behind.
    EXPECT_FALSE(home.exists("n.png"));
}

TEST(Fenwold, RasterRoundTripKeepsTheGreyBitmap)
{
    TempHome home;
    // The raster import's grey bitmap, made by ImageMagick: 5 pixels wide, so rows are padded.
    const QString convert = QStandardPaths::findExecutable("convert");
    // The version text is checked because another program may go by the name convert.
    QByteArray version;
    if (convert.isEmpty() || run(convert, { "-version" }, &version) != 0 || !version.contains("ImageMagick"))
        GTEST_SKIP() << "ImageMagick is not installed";
    ASSERT_EQ(0,
        run(convert,
            { "-size", "5x3", "gradient:white-black", "-colorspace", "Gray", "-type", "Grayscale", "-depth", "8",
                "BMP3:" + home.file("temp.bmp") }));
    // The arguments are relative and use backslashes, so the program has to run inside the home
    // folder.
    ASSERT_EQ(0, run(installed("Fenwold"), { ".\\temp.bmp", ".\\LOGO.RAS" }, nullptr, home.path()));
    const QByteArray ras = home.read("LOGO.RAS");
    // A header of 54 bytes and 5 × 3 pixels without padding.
    ASSERT_EQ(54 + 15, ras.size());
    EXPECT_EQ(QByteArray("RS"), ras.left(2));
    // Width and height sit at the offsets a BMP header uses, and 5 and 3 each fit in the low byte.
    EXPECT_EQ(5, ras[18]);
    EXPECT_EQ(3, ras[22]);
    QDir(home.path()).mkdir("Temp");
    ASSERT_EQ(0, run(installed("Fenwold"), { "/R", ".\\LOGO.RAS", ".\\Temp\\LOGO.BMP" }, nullptr, home.path()));
    const QImage back(home.file("Temp/LOGO.BMP"));
    const QImage src(home.file("temp.bmp"));
    ASSERT_EQ(src.size(), back.size());
    // Grey values are compared rather than whole pixels or file bytes, because the two bitmaps may
    // store the same grey in different formats.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(qGray(src.pixel(x, y)), qGray(back.pixel(x, y))) << x << "," << y;
    // 1078 is 14 + 40 header bytes and a palette of 256 × 4; each row of 5 pixels takes 8 bytes.
    EXPECT_EQ(1078 + 8 * 3, home.read("Temp/LOGO.BMP").size()) << "8-bit rows padded to 4 bytes, grey palette";
    EXPECT_NE(0, run(installed("Fenwold"), { "/R", "missing.RAS", "x.BMP" }, nullptr, home.path()));
}

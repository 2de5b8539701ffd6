// The installed program as the main program runs it: a separate process, no display.
#include "support/testpaths.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kData = TestPaths::data("/dm");
// A well-formed result that the tests put at the output path before a run, so that afterwards a
// file left alone (the same bytes) can be told from one that was removed.
const QByteArray kOld = "REGION1=1,2,3,4,5,6,7,8\r\nDATA1=\"from an earlier run\"\r\n";

// Each test gets a fixture of its own and with it an empty temporary directory, removed with its
// contents when the fixture goes. A test lays out its files there, calls run(), and then looks at
// the output file and at what run() left in lastExit and lastError.
class Orlidex : public testing::Test
{
protected:
    // Runs the program to its end with no window system at hand.
    void run(const QStringList &arguments, const QString &workDir = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The rest of the environment still reaches the program. QT_QPA_PLATFORM goes along with
        // the display variables because a value such as offscreen, set for the test run, would
        // hide that the program needs a display.
        for (const char *name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
            env.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(env);
        // By default a file written under a relative name lands in the temporary directory and
        // goes with it.
        process.setWorkingDirectory(workDir.isEmpty() ? m_dir.path() : workDir);
        process.start(TestPaths::install("/Orlidex"), arguments);
        ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
        // A guard against a hung program, not a time-out the test relies on.
        ASSERT_TRUE(process.waitForFinished(120000));
        // The exit code read below means something only after a normal exit, so a crash is
        // reported here first.
        EXPECT_EQ(QProcess::NormalExit, process.exitStatus());
        lastError = process.readAllStandardError();
        lastExit = process.exitCode();
    }

    // What the latest run() left behind, overwritten by the next one. These are members because
    // ASSERT_* can only stand in a function that returns void, so run() cannot return them.
    QByteArray lastError;
    int lastExit = 0;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString copyData(const QString &image, const QString &as)
    {
        const QString target = path(as);
        // QFile::copy makes no folders and refuses to overwrite, so the folder is made first and
        // the name in "as" must not have been used before in the same test.
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_TRUE(QFile::copy(QDir(kData).filePath(image), target));
        return target;
    }

    void write(const QString &file, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        // WriteOnly empties an existing file, so a test can put the old result back before every
        // run. The destructor of f closes the file, which puts the bytes on disk before a program
        // is started.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        // A missing file and an empty one both give an empty array; tests that need the difference
        // ask QFile::exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(Orlidex, BothCommandLineFormsWithBlanksInThePaths)
{
    const QString image = copyData(QStringLiteral("text-linefeed.png"), QStringLiteral("my images/line feed.png"));
    const QString out = path(QStringLiteral("out dir/result file.txt"));
    QDir().mkpath(QFileInfo(out).path());

    run({ image, out });
    const QByteArray twoArguments = read(out);
    EXPECT_TRUE(twoArguments.startsWith("REGION1="));
    // Every LF of the symbol is written as CR LF. The second line of the symbol already ends in CR
    // LF, so it comes out as CR CR LF, while the single LF after "third" becomes CR LF.
    EXPECT_TRUE(twoArguments.endsWith("\r\nDATA1=\"first line\r\nsecond line\r\r\nthird\r\n\"\r\n"))
        << twoArguments.toStdString();

    // Without this, the comparison below would also hold if the second run wrote nothing at all.
    QFile::remove(out);
    // The second form is one single argument that holds both paths, each in double quotes, with
    // one blank between them.
    run({ QStringLiteral("\"%1\" \"%2\"").arg(image, out) });
    EXPECT_EQ(twoArguments, read(out));
}

TEST_F(Orlidex, NothingDecodedLeavesNoResultFile)
{
    const QString out = path(QStringLiteral("out.txt"));
    write(path(QStringLiteral("empty.bmp")), {});
    write(path(QStringLiteral("text.png")), "not an image at all\n");
    const QString cases[] = {
        copyData(QStringLiteral("no-symbol.png"), QStringLiteral("no-symbol.png")),
        path(QStringLiteral("empty.bmp")),
        path(QStringLiteral("text.png")),
        path(QStringLiteral("missing.bmp")),
    };
    for (const QString &image : cases) {
        // The run before should have removed the file, so it is put back for each image; only then
        // does its absence show that this very run cleared it.
        write(out, kOld);
        run({ image, out });
        EXPECT_FALSE(QFile::exists(out)) << image.toStdString();
    }
}

// Inputs that once aborted the program inside libdmtx, or held it for a minute and a gigabyte.
TEST_F(Orlidex, TinyHugeAndThinImagesEndAsImagesWithoutASymbol)
{
    const QString seeds = TestPaths::data("/../../fuzz/corpus/decodeimage/");
    const QString out = path(QStringLiteral("out.txt"));
    for (const char *name : { "one-pixel.png", "two-by-two.png", "claims-16000.png", "thin-1x100000.png" }) {
        write(out, kOld);
        run({ seeds + QLatin1String(name), out });
        EXPECT_FALSE(QFile::exists(out)) << name;
    }
}

// A few bytes of JPEG that claim 9999 x 9999 pixels: read scaled down, found empty, and the
// reason is on the error output.
TEST_F(Orlidex, EveryFailureSaysWhyOnTheErrorOutput)
{
    const QString seeds = TestPaths::data("/../../fuzz/corpus/");
    const QString out = path(QStringLiteral("out.txt"));
    write(path(QStringLiteral("text.png")), "not an image at all\n");
    struct Case
    {
        QString image;
        const char *says;
    };
    const Case cases[] = {
        { seeds + "picturefile/claims-9999.jpg", "Orlidex: No Data Matrix symbol was found in " },
        { seeds + "decodeimage/claims-16000.png", "Orlidex: Cannot read the image " },
        { path(QStringLiteral("text.png")), "Orlidex: Cannot read the image " },
        { path(QStringLiteral("missing.png")), "Orlidex: Cannot read the image " },
    };
    for (const Case &c : cases) {
        run({ c.image, out });
        // 1 is the exit code of a run that had its paths but gave no symbol, whether the image was
        // unreadable or simply held none. Unusable arguments give 2 instead.
        EXPECT_EQ(1, lastExit) << c.image.toStdString();
        // Qt's image readers may warn first.
        EXPECT_TRUE(lastError.contains(c.says)) << c.image.toStdString() << ": " << lastError.toStdString();
        // No old result is laid down in this test, so this checks that a failing run does not
        // create the file.
        EXPECT_FALSE(QFile::exists(out));
    }
}

// An image above the scan size is scanned scaled down; the corners stay in the file's grid.
TEST_F(Orlidex, ALargeImageIsDecodedWithCornersInItsOwnPixels)
{
    const QString symbol = path(QStringLiteral("symbol.png"));
    QProcess make;
    // The shell is needed for the pipe. The word after the script becomes $0 and the path $1, so a
    // path with blanks stays whole. printf adds no line end, which would otherwise become part of
    // the symbol's text.
    make.start(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("printf 'LARGE 1' | dmtxwrite -d 24 -m 1 -o \"$1\""),
            QStringLiteral("sh"), symbol });
    ASSERT_TRUE(make.waitForFinished(30000) && make.exitCode() == 0)
        << "dmtxwrite (dmtx-utils) is needed: " << make.readAllStandardError().toStdString();
    const QString image = path(QStringLiteral("large.png"));
    // 4000 x 3000 pixels, above the 8 megapixels that are scanned as they stand.
    ASSERT_EQ(0,
        QProcess::execute(QStringLiteral("convert"),
            { QStringLiteral("-size"), QStringLiteral("4000x3000"), QStringLiteral("xc:white"), symbol,
                QStringLiteral("-geometry"), QStringLiteral("+1500+900"), QStringLiteral("-composite"), image }))
        << "ImageMagick is needed";
    const QString out = path(QStringLiteral("out.txt"));
    run({ image, out });
    ASSERT_EQ(0, lastExit) << lastError.toStdString();
    const QByteArray result = read(out);
    EXPECT_TRUE(result.contains("DATA1=\"LARGE 1\"")) << result.toStdString();
    // "REGION1=" is 8 characters long; the numbers run from there to the first CR.
    const QList<QByteArray> numbers = result.mid(8, result.indexOf('\r') - 8).split(',');
    ASSERT_EQ(8, numbers.size()) << result.toStdString();
    // The symbol was laid with its top left corner at 1500,900, so its corners must lie between
    // that point and that point plus the width, give or take 10 pixels. Corners left in the grid
    // of a half-size scan would have x near 750 and fail.
    const int size = QImage(symbol).width();
    // The numbers come in pairs: x at the even index, y at the odd one after it.
    for (int i = 0; i < 8; i += 2) {
        EXPECT_GE(numbers[i].toInt(), 1500 - 10) << result.toStdString();
        EXPECT_LE(numbers[i].toInt(), 1500 + size + 10) << result.toStdString();
        EXPECT_GE(numbers[i + 1].toInt(), 900 - 10) << result.toStdString();
        EXPECT_LE(numbers[i + 1].toInt(), 900 + size + 10) << result.toStdString();
    }
}

TEST_F(Orlidex, WithoutAnOutputPathNothingIsTouched)
{
    const QString image = copyData(QStringLiteral("size-10x10.png"), QStringLiteral("a.png"));
    const QString out = path(QStringLiteral("out.txt"));
    // Written once for all the cases, as none of them may change it. If one does, the cases after
    // it fail too, and the first failure names the culprit.
    write(out, kOld);
    const QStringList cases[] = {
        {}, { image }, { QStringLiteral("\"%1\"").arg(image) },
        { QStringLiteral("%1 %2").arg(image, out) }, // unquoted: one path, no output path
        { QStringLiteral("\"%1\"  \"%2\"").arg(image, out) }, // two blanks: the output path is " "
        { image, QString() }, { image, image }, // the "old result" would be the image itself
    };
    for (const QStringList &arguments : cases) {
        run(arguments);
        EXPECT_EQ(kOld, read(out)) << arguments.join('|').toStdString();
    }
    for (const QStringList &arguments : { QStringList {}, QStringList { image }, QStringList { image, QString() } }) {
        run(arguments);
        // The usage has to come first on the error output, whereas the messages about images may
        // follow warnings of the image readers.
        EXPECT_TRUE(lastError.startsWith("Usage: Orlidex"))
            << "the usage on the error output for " << arguments.join('|').toStdString();
        EXPECT_EQ(2, lastExit);
    }
    EXPECT_TRUE(QFile::exists(image));
    // Existing is not enough: the run with the image as its own output path could have replaced it
    // with a result, so its bytes are compared with the original.
    EXPECT_EQ(read(QDir(kData).filePath(QStringLiteral("size-10x10.png"))), read(image));
}

} // namespace

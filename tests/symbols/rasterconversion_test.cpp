// Import: the name prompt and the Fenwold command line with its exit codes, against our
// Fenwold stand-in and against runners that stand in for a missing or failing one.

#include "core/files.h"
#include "core/installfolder.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "support/testpaths.h"
#include "symbols/graybitmap.h"
#include "symbols/rasterconversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using RasterConversion::ImportResult;

// Each call builds the same 3 by 2 picture and encodes it afresh, so a test can hand one copy to
// Import and compare the file it leaves with another. The result of Write is dereferenced
// unchecked, so the encoding has to succeed.
QByteArray greyBitmap()
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    return *GrayBitmap::Write(img, GreyMethod::Grayscale, false);
}

// The Fenwold the build installed, copied into the test's installation folder.
void installFenwold(const TempHome &home)
{
    // An ASSERT in a helper returns from the helper only: after a failed copy the calling test
    // goes on and fails later, at its own checks. QFile::copy refuses to overwrite, so the test's
    // folder must not hold a Fenwold yet.
    ASSERT_TRUE(QFile::copy(QDir(TestPaths::install()).filePath("Fenwold"), home.file("Fenwold")));
}

// Starts no process and writes no raster: it notes each command line and answers with the chosen
// exit code, so a test sees what Import does by itself.
struct Recorder
{
    QStringList lines;
    int code = 0;
    ProgramRunner runner()
    {
        // The lambda keeps a pointer to this Recorder, which therefore has to outlive the runner.
        // The code is read at each call, so it may be set after runner() was called.
        return [this](const QString &program, const QStringList &args) {
            // Only the file name of the program is kept, so the expected lines do not depend on
            // where the installation folder lies.
            lines << QFileInfo(program).fileName() + QLatin1Char(' ') + args.join(QLatin1Char(' '));
            return code;
        };
    }
};

TEST(RasterImport, TheConverterMakesTheNamedRasterFromTheGreyBitmap)
{
    TempHome home;
    installFenwold(home);
    ScriptedPrompts prompts;
    prompts.typeText(QStringLiteral("LOGO"));
    // The pixels arrive as bytes, so the path need not name an existing picture.
    const ImportResult r = RasterConversion::Import(
        prompts, defaultProgramRunner(), QStringLiteral("/pictures/Company Logo.png"), greyBitmap());
    EXPECT_EQ(ImportResult::Imported, r) << prompts.messages().join('|').toStdString();
    EXPECT_TRUE(home.exists("LOGO.RAS"));
    // The bitmap handed to the converter stays in Temp after the import, byte for byte as it was
    // passed in.
    EXPECT_EQ(greyBitmap(), home.read("Temp/temp.bmp"));
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ(QStringLiteral("Please enter the output filename (8 chars, no extension)"), prompts.shown()[0].text);
    EXPECT_EQ(QStringLiteral("Output filename"), prompts.shown()[0].title);
}

TEST(RasterImport, CommandLineAndExitCodes)
{
    struct Case
    {
        int code;
        ImportResult result;
        QString message;
    };
    // An exit code of 0 is success, 3 is a converter that ran and failed, and RunFailed is the
    // runner's own value for a program that could not be run. Each ends in a different result and
    // message.
    for (const Case &c :
        { Case { 0, ImportResult::Imported, {} }, Case { 3, ImportResult::Failed, "Import Raster Failed" },
            Case { modMain::RunFailed, ImportResult::NotFound,
                QCoreApplication::applicationDirPath() + "/Fenwold not found" } }) {
        TempHome home;
        ScriptedPrompts prompts;
        prompts.typeText(QStringLiteral("PIC1"));
        Recorder rec;
        rec.code = c.code;
        EXPECT_EQ(c.result, RasterConversion::Import(prompts, rec.runner(), "photo.jpg", greyBitmap())) << c.code;
        // The command line is the same whatever the outcome. Paths are relative with backslashes,
        // and the answer PIC1 has gained its .RAS extension.
        EXPECT_EQ(QStringList { "Fenwold .\\Temp\\temp.bmp .\\PIC1.RAS" }, rec.lines);
        EXPECT_EQ(c.message.isEmpty() ? QStringList() : QStringList { c.message }, prompts.messages()) << c.code;
    }
}

TEST(RasterImport, BadNamesBringThePromptBackHeadedByTheReason)
{
    TempHome home;
    ScriptedPrompts prompts;
    prompts.typeText(QStringLiteral("photograph"));
    prompts.typeText(QStringLiteral("a.b"));
    prompts.typeText(QStringLiteral("..\\x"));
    prompts.typeText(QStringLiteral("PHOTO"));
    Recorder rec;
    // Three answers are refused and the fourth is taken, yet the runner is called once: names are
    // checked before anything is converted.
    EXPECT_EQ(ImportResult::Imported,
        RasterConversion::Import(prompts, rec.runner(), "c:\\pics\\photograph.bmp", greyBitmap()));
    const auto &shown = prompts.shown();
    // Answer n is judged in the text of prompt n + 1, so four answers need four prompts: the 10
    // letters of "photograph" head the second one.
    ASSERT_EQ(4, shown.size());
    const QString ask = QStringLiteral("Please enter the output filename (8 chars, no extension)");
    EXPECT_EQ(ask, shown[0].text);
    EXPECT_EQ(QStringLiteral("Name is longer than 8 characters\r\n\r\n") + ask, shown[1].text);
    EXPECT_EQ(QStringLiteral("Extension is longer than 3 characters\r\n\r\n") + ask, shown[2].text);
    EXPECT_EQ(QStringLiteral("Invalid character \\ in name\r\n\r\n") + ask, shown[3].text);
    EXPECT_EQ(QStringList { "Fenwold .\\Temp\\temp.bmp .\\PHOTO.RAS" }, rec.lines);
}

TEST(RasterImport, TheProposedNameIsTheImagesBaseNameThenTheLastAnswer)
{
    TempHome home;
    ScriptedPrompts prompts;
    Recorder rec;
    prompts.typeText(QStringLiteral("waytoolongname"));
    // No value means the prompt was cancelled, unlike an empty text. The 14-letter answer before
    // it is refused, which brings up the second prompt.
    prompts.typeText(std::nullopt);
    EXPECT_EQ(ImportResult::Cancelled, RasterConversion::Import(prompts, rec.runner(), "/x/Logo.v2.png", greyBitmap()));
    EXPECT_TRUE(rec.lines.isEmpty());
    ASSERT_EQ(2, prompts.shown().size());
    // The name is cut at the first dot, not the last: Logo.v2.png proposes "Logo", not "Logo.v2".
    EXPECT_EQ(QStringLiteral("Logo"), prompts.shown()[0].defaultText);
    EXPECT_EQ(QStringLiteral("waytoolongname"), prompts.shown()[1].defaultText);
}

TEST(RasterImport, AnEmptyAnswerEndsWithoutConverting)
{
    TempHome home;
    ScriptedPrompts prompts;
    // An empty answer is no bad name: it ends the import as a cancel does, with no reason shown
    // and no second prompt.
    prompts.typeText(QString());
    Recorder rec;
    EXPECT_EQ(ImportResult::Cancelled, RasterConversion::Import(prompts, rec.runner(), "a.png", greyBitmap()));
    EXPECT_TRUE(rec.lines.isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

} // namespace

// A raster of the chosen name, in any case, is replaced only after a Yes.
TEST(RasterImport, AnExistingRasterIsReplacedOnlyAfterAYes)
{
    for (const auto answer : { Prompts::Answer::No, Prompts::Answer::Yes }) {
        TempHome home;
        // The file is in lower case while the answer is LOGO, so a plain existence check on a
        // case-sensitive file system would miss it. The question then quotes the name as it stands
        // on disk.
        home.write("logo.ras", "the operator's raster");
        ScriptedPrompts prompts;
        prompts.typeText(QStringLiteral("LOGO"));
        prompts.answer(answer);
        Recorder rec;
        const ImportResult r = RasterConversion::Import(prompts, rec.runner(), "logo.png", greyBitmap());
        ASSERT_EQ(2, prompts.shown().size());
        EXPECT_EQ(QStringLiteral("logo.ras already exists. Do you want to replace it?"), prompts.shown()[1].text);
        if (answer == Prompts::Answer::No) {
            EXPECT_EQ(ImportResult::Cancelled, r);
            EXPECT_TRUE(rec.lines.isEmpty());
        } else {
            EXPECT_EQ(ImportResult::Imported, r);
            EXPECT_EQ(QStringList { "Fenwold .\\Temp\\temp.bmp .\\LOGO.RAS" }, rec.lines);
        }
        // Holds after a Yes too, because the recorder converts nothing: Import does not delete or
        // empty the old raster itself but leaves the replacing to the converter.
        EXPECT_EQ("the operator's raster", home.read("logo.ras"));
    }
}

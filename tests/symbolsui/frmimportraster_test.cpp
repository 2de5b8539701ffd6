// The raster import window: the grey result at opening and after a change of method, and
// Import through our Fenwold.
#include "core/installfolder.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "support/testpaths.h"
#include "symbols/ui/frmimportraster.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for every test, so each one has its own home folder and message
// list. The conversion leaves its result in Temp/temp.bmp under that home, which is where the two
// grey helpers read it.
class ImportWindow : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;

    // Fenwold is copied into the home so that an import can run it from there. The picture is one
    // flat colour except for a red top-left pixel, so two neighbouring pixels give two known
    // greys.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QDir(TestPaths::install()).filePath("Fenwold"), home.file("Fenwold")));
        QImage img(5, 2, QImage::Format_RGB32);
        img.fill(qRgb(10, 200, 30));
        img.setPixel(0, 0, qRgb(255, 0, 0));
        ASSERT_TRUE(img.save(home.file("Logo Photo.png")));
    }
    // The grey level of the image's top-left pixel in the grey bitmap (last stored row).
    int topLeftGrey() const
    {
        // The pixels of an 8-bit BMP start at 14 + 40 + 256 * 4 = 1078. Rows are stored bottom
        // first and padded to four bytes, so a row of 5 takes 8, and the top row of two starts at
        // 1078 + 8.
        const QByteArray bmp = home.read("Temp/temp.bmp");
        return quint8(bmp.at(1078 + 8));
    }
    // One byte further along the top row, a pixel of the fill colour (10, 200, 30).
    int otherGrey() const { return quint8(home.read("Temp/temp.bmp").at(1078 + 8 + 1)); }
};

TEST_F(ImportWindow, ConvertsAtOnceAndAgainAtEachChange)
{
    frmImportRaster window(prompts, defaultProgramRunner());
    window.sFile = home.file("Logo Photo.png");
    window.load();
    EXPECT_EQ(QStringLiteral("Import Raster - Logo Photo.png"), window.windowTitle());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(57, topLeftGrey());
    EXPECT_EQ(qGray(window.greyResult().pixel(0, 0)), 57) << "the preview shows the file read back";
    window.optGraySelect[2]->click();
    // The largest of 10, 200 and 30 is 200; the negative below is 255 - 200 = 55.
    EXPECT_EQ(200, otherGrey()) << "HSV";
    window.chkNegative->click();
    EXPECT_EQ(55, otherGrey()) << "HSV, negative";
    window.optGraySelect[3]->click();
    // The mean of 10, 200 and 30 is 80, and the negative is still on: 255 - 80 = 175.
    EXPECT_EQ(175, otherGrey()) << "HSB, negative";

    // The first window left the negative HSB result in the same temp.bmp, where red is 255 - 85 =
    // 170. Reading 57 there therefore proves that the second load converted anew.
    frmImportRaster again(prompts, defaultProgramRunner());
    again.sFile = home.file("Logo Photo.png");
    again.load();
    EXPECT_TRUE(again.optGraySelect[0]->isChecked());
    EXPECT_FALSE(again.chkNegative->isChecked());
    EXPECT_EQ(57, topLeftGrey()) << "each opening starts with Grayscale";
}

TEST_F(ImportWindow, ImportMakesTheRasterAndCloses)
{
    frmImportRaster window(prompts, defaultProgramRunner());
    window.sFile = home.file("Logo Photo.png");
    window.load();
    window.show();
    // The name must be queued before the click, because click() runs the whole import before it
    // returns.
    prompts.typeText(QStringLiteral("LOGO"));
    window.cmdImport->click();
    EXPECT_TRUE(home.exists("LOGO.RAS"));
    EXPECT_EQ(QDialog::Accepted, window.result());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ImportWindow, AFailedConversionKeepsTheWindowOpen)
{
    // This runner starts no program and just returns exit code 2, so the failure does not depend
    // on Fenwold.
    frmImportRaster window(prompts, [](const QString &, const QStringList &) { return 2; });
    window.sFile = home.file("Logo Photo.png");
    window.load();
    window.show();
    prompts.typeText(QStringLiteral("LOGO"));
    window.cmdImport->click();
    // The whole list is compared, so loading the picture must have added no message of its own.
    EXPECT_EQ(QStringList { "Import Raster Failed" }, prompts.messages());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ImportWindow, AnUnreadableImageIsReported)
{
    home.write("bad.png", "not a picture");
    frmImportRaster window(prompts, defaultProgramRunner());
    window.sFile = home.file("bad.png");
    window.load();
    // This has to be an ASSERT, since the next line reads the last message and needs one to be
    // there.
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Error loading image: "));
    EXPECT_FALSE(home.exists("Temp/temp.bmp"));
}

} // namespace

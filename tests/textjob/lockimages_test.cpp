// Bindings of jobs to background pictures in LockImages.txt, on real files in a temporary
// installation folder.
#include "textjob/lockimagelist.h"

#include "core/settings.h"
#include "core/ui/imagecanvas.h"
#include "previewharness.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "textjob/modimage.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The default place and size, 0, 0, 4, 4, equal what placementOf returns for a picture without a
// setting.
LockImageEntry entry(const QString &job, const QString &image, float x = 0, float y = 0, float w = 4, float h = 4)
{
    LockImageEntry e;
    e.job = job;
    e.image = image;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

class LockImages : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
    // Declared after prompts because members are built in declaration order and the constructor
    // takes prompts.
    LockImageList list { prompts };

    QByteArray file() const { return home.read("LockImages.txt"); }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
    // calling test goes on.
    void bind(const LockImageEntry &e) { ASSERT_TRUE(list.UpdateLockedImage(e, false).ok()); }
    // The true flag asks for the removal, not the empty image. With false, an empty image is
    // stored as a binding of its own, which EmptyImageAndNumbersReadBack relies on.
    void unbind(const QString &job) { ASSERT_TRUE(list.UpdateLockedImage(entry(job, ""), true).ok()); }
};

TEST_F(LockImages, FirstBindingCreatesTheListAndUnlockWithoutOneCreatesNone)
{
    LockImageEntry e = entry("C:\\Jobs\\A.TJB", "");
    EXPECT_FALSE(list.FindLockedImage(e));
    EXPECT_EQ("&Lock Image", list.buttonCaption("A.TJB"));
    unbind("A.TJB");
    EXPECT_FALSE(home.exists("LockImages.txt")) << "removing from no list writes none";
    EXPECT_EQ("&Lock Image", list.buttonCaption("A.TJB"));

    bind(entry("C:\\Jobs\\Part7.tjb", "logo.bmp", 0.5f, 0.25f, 4, 3));
    // The folder is cut off and the job name keeps its case. Numbers are written without trailing
    // zeros, and the line ends in CR LF.
    EXPECT_EQ("Part7.tjb,logo.bmp,0.5,0.25,4,3\r\n", file());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(LockImages, RebindReplacesInPlaceAndRemoveKeepsTheOrder)
{
    bind(entry("A.TJB", "a.bmp"));
    bind(entry("B.TJB", "b.bmp"));
    bind(entry("C.TJB", "c.bmp"));
    // Matches the second line although folder and case differ. The line keeps its place between A
    // and C but takes the new spelling, b.tjb.
    bind(entry("/other/b.tjb", "new.jpg", 1, 2, 3, 4));
    EXPECT_EQ("A.TJB,a.bmp,0,0,4,4\r\nb.tjb,new.jpg,1,2,3,4\r\nC.TJB,c.bmp,0,0,4,4\r\n", file());
    unbind("B.TJB");
    EXPECT_EQ("A.TJB,a.bmp,0,0,4,4\r\nC.TJB,c.bmp,0,0,4,4\r\n", file());
}

TEST_F(LockImages, TwoLinesForOneJobAndOneNameInTwoFolders)
{
    // Written directly because bind would replace the first Part7 line instead of adding a second
    // one.
    home.write("LockImages.txt",
        "Part7.tjb,first.bmp,1,1,2,2\r\nX.TJB,x.bmp,0,0,1,1\r\nPART7.TJB,second.bmp,3,3,5,6,junk\r\n");
    for (const QString job : { "C:\\JOBS\\PART7.TJB", "D:\\Other\\part7.tjb", "/home/op/Part7.tjb" }) {
        // "kept" is a marker that the lookup must overwrite, while the job has to come back
        // exactly as the caller spelled it, folder included.
        LockImageEntry e = entry(job, "kept");
        ASSERT_TRUE(list.FindLockedImage(e)) << job.toStdString();
        EXPECT_EQ(job, e.job);
        EXPECT_EQ("second.bmp", e.image) << "the last line wins";
        EXPECT_EQ(5, e.width);
        EXPECT_EQ(6, e.height) << "what follows a sixth comma is not read";
    }
    // An update also tidies up duplicates: three lines go in and two come out, with X.TJB
    // untouched.
    bind(entry("part7.tjb", "only.bmp", 1, 1, 2, 2));
    EXPECT_EQ("part7.tjb,only.bmp,1,1,2,2\r\nX.TJB,x.bmp,0,0,1,1\r\n", file())
        << "the first line replaced, the second dropped";
}

TEST_F(LockImages, EmptyImageAndNumbersReadBack)
{
    // A third has no exact float, and seven digits are written, so x is compared with a tolerance
    // further down. The value -2 survives the text exactly and is compared directly.
    bind(entry("A.TJB", "", 1.0f / 3.0f, -2, 0, 1e-5f));
    EXPECT_EQ("A.TJB,,0.3333333,-2,0,1E-05\r\n", file());
    // A job bound to no picture has its own caption, distinct from that of an unbound job and from
    // the picture name shown for B.TJB below.
    EXPECT_EQ("&Empty Image", list.buttonCaption("A.TJB"));
    LockImageEntry e = entry("A.TJB", "x");
    ASSERT_TRUE(list.FindLockedImage(e));
    EXPECT_EQ("", e.image);
    EXPECT_FLOAT_EQ(1.0f / 3.0f, e.x);
    EXPECT_EQ(-2, e.y);

    // The fields after the image are x, y, width and height. Here x is no number, y is empty,
    // width has a numeric start that is used (7.5), and height is absent.
    home.write("LockImages.txt", "B.TJB,b.bmp,abc,,7.5xyz\r\n");
    e = entry("B.TJB", "");
    ASSERT_TRUE(list.FindLockedImage(e));
    EXPECT_EQ(0, e.x) << "no number reads as 0";
    EXPECT_EQ(0, e.y);
    EXPECT_EQ(7.5, e.width);
    EXPECT_EQ(0, e.height) << "a missing field reads as 0";
    EXPECT_EQ("b.bmp", list.buttonCaption("B.TJB"));
    EXPECT_EQ("&Lock Image", list.buttonCaption("<NEW>"));
}

TEST_F(LockImages, AFailedWriteKeepsTheOldListAndSaysWhy)
{
    bind(entry("A.TJB", "a.bmp"));
    const QByteArray before = file();
    // A folder in the list's place cannot be replaced by a file.
    LockImageList blocked(prompts, home.file("Blocked"));
    // Writing a file inside Blocked makes a folder of that name, at the very path the list was
    // given.
    home.write("Blocked/inside", "x");
    const Status s = blocked.UpdateLockedImage(entry("B.TJB", "b.bmp"), false);
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(s.error().isEmpty());

    // A list that cannot be written: the file stays as it was. (Rights that ignore a
    // read-only folder, as root's, write it; the folder case above still holds.)
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Asked while the folder is still read-only, because the answer decides whether the refusal
    // can be expected at all.
    const bool enforced = !QFileInfo(home.path()).isWritable();
    // Only the folder loses its write permission, not LockImages.txt itself, so the refusal
    // expected here depends on the update having to write in the folder.
    const Status readOnly = list.UpdateLockedImage(entry("B.TJB", "b.bmp"), false);
    // Restored before any check, so that no failure can leave the temporary folder read-only.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (enforced) {
        EXPECT_FALSE(readOnly.ok());
        EXPECT_EQ(before, file());
    }
}

TEST_F(LockImages, PlacementsComeFromTheSettingsFile)
{
    // Without a key named after the picture, the default placement is returned.
    EXPECT_EQ((QStringList { "0", "0", "4", "4" }), LockImageFile::placementOf("none.bmp"));
    modMain::WriteSetting("Settings", "logo.bmp", "1.5,2,3");
    // The stored text is split at its commas and filled up to four parts. The default 4 is not
    // used for the missing height once the key exists.
    EXPECT_EQ((QStringList { "1.5", "2", "3", "" }), LockImageFile::placementOf("LOGO.BMP"))
        << "keys match without regard to case; a missing part stays empty";
    EXPECT_TRUE(home.read("Torvane.ini").contains("logo.bmp=1.5,2,3"));
}

} // namespace

namespace {

TEST(PreviewBackground, TheLockedPictureReplacesTheSettingsAndContrastBrightensIt)
{
    PreviewHarness h;
    QImage global(10, 10, QImage::Format_RGB32);
    global.fill(qRgb(0, 0, 200));
    ASSERT_TRUE(global.save(h.home.file("global.bmp"), "BMP"));
    QImage locked(10, 10, QImage::Format_RGB32);
    locked.fill(qRgb(100, 0, 0));
    ASSERT_TRUE(locked.save(h.home.file("locked.bmp"), "BMP"));
    // Only the bare name is stored; the picture is found in the temporary folder where it was
    // saved above.
    h.setting("BackgroundImage", "global.bmp");
    h.setting("BackgroundImageX", "0");
    h.setting("BackgroundImageY", "0");
    h.setting("BackgroundImageWidth", "6");
    h.setting("BackgroundImageHeight", "4");
    h.v.backgroundImage = true;
    h.job.setFileName("PART.TJB");
    LockImageList list(h.prompts);
    // The lambda refers to list and looks the job up when the preview calls it, so a binding
    // written between two pixelAt calls shows in the second. The list must stay alive as long as
    // the preview may redraw.
    h.preview.lockedImage = [&list](const QString &job, PreviewSettings &s) { return list.applyTo(job, s); };
    // Each call paints on a fresh white image, so nothing from an earlier drawing can be mistaken
    // for the current one.
    auto pixelAt = [&](QPoint p) {
        QImage out(600, 400, QImage::Format_RGB32);
        out.fill(Qt::white);
        ImageCanvas canvas(out);
        h.preview.setView(h.v);
        h.preview.RedrawJobPreview(canvas, h.pixels);
        return out.pixel(p);
    };
    EXPECT_EQ(qRgb(0, 0, 200), pixelAt({ 200, 200 })) << "without a binding, the settings' picture";

    // The binding is given a folder and lower case, while the job is called PART.TJB: the preview
    // must find it all the same.
    LockImageEntry e = entry("C:\\Jobs\\part.tjb", "locked.bmp", 1, 1, 2, 2);
    ASSERT_TRUE(list.UpdateLockedImage(e, false).ok());
    EXPECT_EQ(qRgb(100, 0, 0), pixelAt({ 200, 200 }));
    // This point lies to the right of the small locked picture, where the wider settings' picture
    // would show if both were drawn.
    EXPECT_NE(qRgb(0, 0, 200), pixelAt({ 450, 200 })) << "the settings' picture is not drawn";

    modImage::setBackgroundContrast(50);
    // Level 50 adds 128 to each channel: red 100 becomes 228, green and blue go from 0 to 128.
    EXPECT_EQ(qRgb(228, 128, 128), pixelAt({ 200, 200 }));
    modImage::setBackgroundContrast(-20);
    EXPECT_EQ(qRgb(100, 0, 0), pixelAt({ 200, 200 })) << "a negative level leaves the picture as it is";
    // The level is set without an object and outlasts this test, so it is put back to 0 for those
    // that follow.
    modImage::setBackgroundContrast(0);
}

} // namespace

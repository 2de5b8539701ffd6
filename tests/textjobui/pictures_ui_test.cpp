// The background picture's windows driven as the operator drives them: "Lock Image to Job",
// the editor's Lock Image button, the picture sizer and the contrast slider.
#include "textjob/lockimagelist.h"
#include "textjob/modimage.h"
#include "textjob/ui/frmcontrast.h"
#include "textjob/ui/frmedit.h"
#include "textjob/ui/frmimage.h"
#include "textjob/ui/frmlockimage.h"
#include "textjob/ui/lockimagewiring.h"

#include "core/settings.h"
#include "fakeshell.h"
#include "support/temphome.h"
#include "textjob/textjob.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the real windows against files in a temporary home, with scripted prompts in place of
// message boxes and file choosers. The lock tests follow a binding from a dialog through
// LockImageList into LockImages.txt, then look for it in the file, in a second dialog and in the
// button caption. The sizer tests send mouse events given in picture coordinates and read back the
// saved image. The contrast test checks a level that outlives its window.
class LockDialog : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
    LockImageList list { prompts };

    // Returns picture, X, Y, width and height in that fixed order, so one comparison covers the
    // whole form.
    QStringList fields(const frmLockImage &d) const
    {
        return { d.cmbBackground->currentText(), d.txtImageX->text(), d.txtImageY->text(), d.txtImageWidth->text(),
            d.txtImageHeight->text() };
    }
};

// Takes one binding through its life: proposed, refused, stored, found again, emptied and removed.
// Each dialog has its own block, so it is destroyed before the file is checked and the next one
// opens.
TEST_F(LockDialog, ProposesTheSettingsThenStoresWhatIsTyped)
{
    home.write("b.jpg", "x");
    home.write("A.bmp", "x");
    home.write("notes.txt", "x");
    // Both settings must be written before the dialog is constructed, because its labels and
    // proposal are checked without any further action on it.
    modMain::WriteSetting("Settings", "Units", "mm");
    modMain::WriteSetting("Settings", "BackgroundImage", "b.jpg");
    {
        frmLockImage d(list, prompts, "C:\\Jobs\\PART7.TJB");
        EXPECT_EQ("Lock Image to Job", d.windowTitle());
        EXPECT_EQ((QStringList { "b.jpg", "0", "0", "2", "2" }), fields(d)) << "the settings' background";
        EXPECT_EQ("Image X pos (mm)", d.labImageX->text());
        EXPECT_EQ("Image Height (mm)", d.labImageHeight->text());
        QStringList items;
        for (int i = 0; i < d.cmbBackground->count(); ++i)
            items << d.cmbBackground->itemText(i);
        // The empty entry comes first and notes.txt is left out, which makes index 1 below A.bmp.
        EXPECT_EQ((QStringList { "", "A.bmp", "b.jpg" }), items);

        // A picture without a placement of its own proposes 0, 0, 4, 4.
        d.cmbBackground->setCurrentIndex(1);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it itself.
        emit d.cmbBackground->activated(1);
        EXPECT_EQ((QStringList { "A.bmp", "0", "0", "4", "4" }), fields(d));
        // Seventeen digits are typed here, but the file and the reopened dialog show 0.3333333,
        // seven digits.
        d.txtImageX->setText(QString::number(1.0 / 3.0, 'g', 17));
        d.txtImageY->setText("abc");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_NE(QDialog::Accepted, d.result()) << "a box that holds no number is not stored as 0";
        EXPECT_EQ(QStringList { "Image Y pos must be a number; \"abc\" is not." }, prompts.messages());
        // The refusal has to come before any writing: not even an empty list file may appear.
        EXPECT_FALSE(home.exists("LockImages.txt"));
        prompts.clear();
        d.txtImageY->setText("0");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_EQ(QDialog::Accepted, d.result());
    }
    // The folder is dropped from the key, so C:\Jobs\PART7.TJB is stored as PART7.TJB, even though
    // its separators are backslashes.
    EXPECT_EQ("PART7.TJB,A.bmp,0.3333333,0,4,4\r\n", home.read("LockImages.txt"));
    {
        // Another folder and lower case still find the binding, since only the file name counts
        // and its case does not.
        frmLockImage d(list, prompts, "/other/part7.tjb");
        EXPECT_EQ((QStringList { "A.bmp", "0.3333333", "0", "4", "4" }), fields(d)) << "the binding, read again";
        // An empty picture is a binding too, distinct from none: the caption becomes "&Empty
        // Image", and goes back to "&Lock Image" only after unlocking.
        d.cmbBackground->setEditText("");
        d.cmdOk_Click();
    }
    EXPECT_EQ("&Empty Image", list.buttonCaption("PART7.TJB"));
    {
        frmLockImage d(list, prompts, "PART7.TJB");
        d.cmdUnlock_Click();
    }
    EXPECT_EQ("", home.read("LockImages.txt"));
    EXPECT_EQ("&Lock Image", list.buttonCaption("PART7.TJB"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(LockDialog, AFailedWriteSaysSoAndKeepsTheDialogOpen)
{
    LockImageList blocked(prompts, home.file("Blocked"));
    // This turns the path given to the list into a folder with something in it, so it can be
    // neither read as a file nor replaced by one.
    home.write("Blocked/inside", "x");
    frmLockImage d(blocked, prompts, "A.TJB");
    EXPECT_EQ(1, prompts.messages().size()) << "the list could not be read either, and said so";
    LockImageEntry e;
    e.job = "A.TJB";
    EXPECT_FALSE(blocked.FindLockedImage(e));
    EXPECT_EQ(1, prompts.messages().size()) << "once, not at every redraw";
    // The read failure's message is cleared so that the count below covers the write alone.
    prompts.clear();
    d.cmdOk_Click();
    EXPECT_NE(QDialog::Accepted, d.result());
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("LockImages.txt was not changed: "))
        << prompts.lastMessage().toStdString();
}

TEST_F(LockDialog, ImportCopiesThePictureIntoTheInstallationFolder)
{
    QTemporaryDir other;
    QFile photo(QDir(other.path()).filePath("photo.bmp"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("picture bytes");
    // Closing flushes the buffered bytes, which the import would otherwise not find on disk.
    photo.close();
    frmLockImage d(list, prompts, "A.TJB");
    prompts.chooseFile(photo.fileName());
    d.cmdImport_Click();
    EXPECT_EQ("picture bytes", home.read("photo.bmp"));
    EXPECT_EQ("photo.bmp", d.cmbBackground->currentText());
    EXPECT_GE(d.cmbBackground->findText("photo.bmp"), 0);
}

TEST(LockButton, CaptionAndStateFollowTheJob)
{
    TempHome home;
    FakeShell shell;
    TextJob job(shell.scripted());
    LockImageList list(shell.scripted());
    home.write("PART.TJB", "COMMENT,\r\n0,1,1,0,,0,0,0,0,ABC@@,\r\n");
    frmEdit editor(shell, job);
    // The editor lives on the stack, so Qt must not delete it when it closes.
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    InstallLockImages(editor, list, shell.scripted(), nullptr);
    EXPECT_FALSE(editor.CmdLockImage->isEnabled()) << "a new job has no file to bind";
    EXPECT_EQ("&Lock Image", editor.CmdLockImage->text());

    LockImageEntry e;
    e.job = "PART.TJB";
    e.image = "logo.bmp";
    // The binding goes straight into the list with no dialog involved, so the button is refreshed
    // explicitly once the editor has its job.
    ASSERT_TRUE(list.UpdateLockedImage(e, false).ok());
    editor.FillJobFileList("PART.TJB");
    editor.UpdateLockImageButton();
    EXPECT_TRUE(editor.CmdLockImage->isEnabled());
    EXPECT_EQ("logo.bmp", editor.CmdLockImage->text());
}

class Sizer : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<frmImage> sizer;

    // Replaces any earlier sizer. Pending events are processed after showing, so the layout has
    // settled before mouse() converts picture points to widget points.
    void open(const QString &path)
    {
        sizer = std::make_unique<frmImage>(prompts, path);
        sizer->resize(700, 500);
        sizer->show();
        QCoreApplication::processEvents();
    }
    void mouse(QEvent::Type type, QPointF picturePoint, Qt::MouseButtons buttons)
    {
        const QPointF at = sizer->toWidget(picturePoint);
        // In Qt a move event carries NoButton as its own button; the buttons held during it travel
        // separately in buttons.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, sizer->picInput->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(sizer->picInput, &e);
    }
};

// Blue, with a green block covering x 40 to 79 and y 20 to 59, so a crop's size and first pixel
// tell where it was taken.
QImage twoColours()
{
    QImage img(80, 60, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    for (int y = 20; y < 60; ++y)
        for (int x = 40; x < 80; ++x)
            img.setPixel(x, y, qRgb(0, 255, 0));
    return img;
}

TEST_F(Sizer, ImportWithoutTouchingSavesTheWholePictureUnderAFreeName)
{
    // PNG data under a .jpg name: loading must go by the content, not the extension.
    ASSERT_TRUE(twoColours().save(home.file("logo.jpg"), "PNG"));
    // The first pass leaves logo(1).jpg behind, which forces the second on to logo(2).jpg.
    for (const char *expected : { "logo(1).jpg", "logo(2).jpg" }) {
        open(home.file("logo.jpg"));
        ASSERT_TRUE(sizer->loaded());
        sizer->txtWidth->setText("2.5");
        sizer->cmdImport_Click();
        EXPECT_FALSE(sizer->bCancelled);
        EXPECT_EQ(expected, sizer->newname);
        EXPECT_EQ(2.5, sizer->newwidth);
        EXPECT_EQ(4, sizer->newheight);
        // "BM" is the BMP signature: the result is a bitmap whatever extension the name keeps.
        EXPECT_TRUE(home.read(expected).startsWith("BM"));
        EXPECT_EQ(QSize(80, 60), QImage(home.file(expected), "BMP").size());
    }
}

TEST_F(Sizer, DragCropsTheRegionWhicheverWayAndLimitedToThePicture)
{
    ASSERT_TRUE(twoColours().save(home.file("pic.png"), "PNG"));
    open(home.file("pic.png"));
    // The drag starts at the bottom right and runs up and left, so the corners have to be put in
    // order before cropping.
    mouse(QEvent::MouseButtonPress, { 79.6, 59.6 }, Qt::LeftButton);
    EXPECT_FALSE(sizer->selection().crosshairVisible()) << "hidden while the button is held";
    mouse(QEvent::MouseMove, { 40, 20 }, Qt::LeftButton);
    // No release event is sent; a move with no button held is what ends the drag.
    mouse(QEvent::MouseMove, { 40, 20 }, Qt::NoButton);
    EXPECT_TRUE(sizer->selection().crosshairVisible());
    sizer->cmdImport_Click();
    const QImage crop(home.file("pic(1).png"), "BMP");
    ASSERT_EQ(QSize(40, 40), crop.size());
    EXPECT_EQ(qRgb(0, 255, 0), crop.pixel(0, 0));

    open(home.file("pic.png"));
    mouse(QEvent::MouseButtonPress, { 60, 40 }, Qt::LeftButton);
    mouse(QEvent::MouseMove, { 95, 70 }, Qt::LeftButton); // past the picture's corner
    mouse(QEvent::MouseMove, { 95, 70 }, Qt::NoButton);
    sizer->cmdImport_Click();
    // From (60, 40) the picture leaves 20 by 20 pixels; an unlimited drag would give 35 by 30.
    EXPECT_EQ(QSize(20, 20), QImage(home.file("pic(2).png"), "BMP").size());
}

TEST_F(Sizer, ZeroOrNoNumberSizesAndCancelSaveNothing)
{
    ASSERT_TRUE(twoColours().save(home.file("pic.png"), "PNG"));
    open(home.file("pic.png"));
    const struct
    {
        const char *width, *height;
    } cases[] = { { "0", "4" }, { "4", "abc" } };
    for (const auto &c : cases) {
        prompts.clear();
        sizer->txtWidth->setText(c.width);
        sizer->txtHeight->setText(c.height);
        sizer->cmdImport_Click();
        // Text that is no number gets the same message as a zero.
        EXPECT_EQ(QStringList { "Height and Width must not be zero!" }, prompts.messages()) << c.width << c.height;
        EXPECT_TRUE(sizer->isVisible());
    }
    // pic(1).png is the first free name, so its absence shows that nothing was saved.
    EXPECT_FALSE(home.exists("pic(1).png"));
    sizer->cmdCancel_Click();
    EXPECT_TRUE(sizer->bCancelled);

    // A fresh window is needed, as Cancel has already set the flag on the first.
    open(home.file("pic.png"));
    sizer->close();
    EXPECT_TRUE(sizer->bCancelled) << "the close box counts as Cancel";

    frmImage broken(prompts, home.file("missing.png"));
    EXPECT_FALSE(broken.loaded());
}

TEST(Contrast, TheSliderSetsTheLevelAndRedraws)
{
    modImage::setBackgroundContrast(-30);
    int refreshes = 0;
    frmContrast window([&] { ++refreshes; });
    EXPECT_EQ("Contrast Adjustment", window.windowTitle());
    EXPECT_EQ(-30, window.HScroll1->value()) << "the level kept while the window was closed";
    EXPECT_EQ(-100, window.HScroll1->minimum());
    EXPECT_EQ(100, window.HScroll1->maximum());
    EXPECT_EQ(10, window.HScroll1->pageStep());
    window.HScroll1->setValue(50);
    EXPECT_EQ(50, modImage::backgroundContrast());
    // Exactly one: taking over -30 while opening must not cause a redraw.
    EXPECT_EQ(1, refreshes);
    // The level is kept outside the window, so it is reset for tests that run later in the same
    // process.
    modImage::setBackgroundContrast(0);
}

} // namespace

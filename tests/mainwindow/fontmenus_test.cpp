// The Font menu's View, Edit and Create and the Raster menu's Import, from the main window.
#include "core/installfolder.h"
#include "core/ui/editorregistry.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainwiring.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "symbols/ui/frmfontedit.h"
#include "symbols/ui/frmfontview.h"
#include "symbols/ui/frmimportraster.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs check on the first shown window of type W once the modal loop runs, then closes it; not
// at all once owner is gone (a test that failed before its loop ran leaves nothing behind).
template <typename W> void whenShown(const QObject *owner, std::function<void(W &)> check, bool &seen)
{
    // A zero timer fires when events are next processed, which is inside the modal loop that the
    // menu command starts. The callback holds a copy of check but a reference to seen, so seen
    // must outlive the wait. If no such window is visible, seen stays false, which is why callers
    // test it afterwards.
    QTimer::singleShot(0, owner, [check, &seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<W *>(w); window && window->isVisible()) {
                seen = true;
                check(*window);
                // Ends the modal loop. Without it the trigger() call in the test would not return.
                window->reject();
                return;
            }
        }
    });
}

// The main window is created in SetUp, once the folder and the scripted prompts exist. Being
// declared last, it is also destroyed first, while both are still there.
class FontMenus : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<frmMain> main;

    void SetUp() override
    {
        main = std::make_unique<frmMain>(false);
        main->load();
        connectMainWindow(*main);
    }
};

TEST_F(FontMenus, CreateWritesTheFontBesideTheDrawing)
{
    // The whole part of X picks the character and the fraction is the position within it: X65.2 is
    // x 0.2 in character 65. G00 sets the start point and each G01 adds a stroke, so these three
    // lines give two strokes.
    home.write("ROMAN.JOB", "G00X65.2Y0.1\r\nG01X65.2Y0.9\r\nG01X65.6Y0.9\r\n");
    prompts.chooseFile(home.file("ROMAN.JOB"));
    main->mnuFontCreate->trigger();
    const QList<QByteArray> lines = home.read("ROMAN.fnt").split('\n');
    // Guards the at() calls below. Character n is on line n, so 65 is at index 64. Splitting at \n
    // leaves the \r on each line.
    ASSERT_GE(lines.size(), 255);
    EXPECT_EQ(QByteArray("65:0.200,0.100,0.200,0.900;0.200,0.900,0.600,0.900\r"), lines.at(64));
    // A character without strokes still has its line, which keeps the numbering unbroken.
    EXPECT_EQ(QByteArray("66:\r"), lines.at(65));
    EXPECT_EQ("Job Files|*.job|All Files|*.*", prompts.shown().first().request.filter);
    EXPECT_FALSE(main->waitWindow().isVisible());
}

TEST_F(FontMenus, ViewShowsTheChosenFont)
{
    home.write("ROMAN.fnt", "1:\r\n");
    prompts.chooseFile(home.file("ROMAN.fnt"));
    bool seen = false;
    // Must be arranged before the trigger, which does not return until the dialog has closed.
    whenShown<frmFontView>(
        main.get(), [&](frmFontView &v) { EXPECT_EQ(home.file("ROMAN.fnt"), v.txtJob->text()); }, seen);
    main->mnuFontView->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ("Font Files|*.fnt|All Files|*.*", prompts.shown().first().request.filter);
}

TEST_F(FontMenus, EditStartsANewFont)
{
    main->mnuFontEdit->trigger();
    frmFontEdit *editor = nullptr;
    // This editor is still open when trigger() returns, so the test can look for it directly,
    // without whenShown, and has to close it itself.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *e = qobject_cast<frmFontEdit *>(w); e && e->isVisible())
            editor = e;
    }
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("<NEW>", editor->txtJob->text());
    editor->close();
}

TEST_F(FontMenus, RasterImportOpensTheChosenImage)
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(home.file("logo.png")));
    prompts.chooseFile(home.file("logo.png"));
    bool seen = false;
    // The title is expected to carry the file name alone, without its folder.
    whenShown<frmImportRaster>(
        main.get(), [](frmImportRaster &r) { EXPECT_EQ("Import Raster - logo.png", r.windowTitle()); }, seen);
    main->mnuRasterImport->trigger();
    EXPECT_TRUE(seen);
    // The chosen image was a PNG, so the bitmap in Temp was made by the import. It is still there
    // after the window was rejected.
    EXPECT_TRUE(home.exists("Temp/temp.bmp"));
}

TEST_F(FontMenus, FontsAndRastersHaveEditorsInTheRegistry)
{
    EXPECT_TRUE(main->editors().has(FileKind::Font));
    EXPECT_TRUE(main->editors().has(FileKind::Raster));
}

} // namespace

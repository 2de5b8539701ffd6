// The tool viewer and the dialogs' preview pane, offscreen, read back from their pictures.
#include "core/filedialogs.h"
#include "core/ui/ccommondialog.h"
#include "core/ui/qtprompts.h"
#include "gcode/ui/frmgraphic.h"
#include "gcode/ui/frmpreview.h"
#include "gcode/ui/jobtextview.h"
#include "gcode/ui/plotview.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A job of three tools, each drawing one horizontal line of its own.
const QByteArray ThreeTools = "G00X0Y0\r\nG01X2Y0\r\nM06T3\r\nG00X0Y1\r\nG01X2Y1\r\nM06T5\r\nG00X0Y2\r\n"
                              "G01X2Y2\r\n";

// Colours are numbers with red in the lowest byte: 255 is pure red, read back from the picture as
// 0xff0000. 0 is black and 16777215 white. The tests tell lines from background by these values.
const char WhiteBackground[] = "[Settings]\r\nColor0=255\r\nColor2=0\r\nColor4=16777215\r\nLineWidth=3\r\n";

// Rounds to the nearest pixel and keeps it inside the image, so a point on the edge can still be
// read. The mask drops the alpha byte, so colours compare as plain RGB.
QRgb pixelAt(const QImage &image, QPointF p)
{
    return image.pixel(qBound(0, qRound(p.x()), image.width() - 1), qBound(0, qRound(p.y()), image.height() - 1))
        & 0xffffff;
}

class ToolViewerTest : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;

    // The settings are written before the viewer is made, and the file name is set before load(),
    // which reads the job.
    std::unique_ptr<frmGraphic> open(const QByteArray &job)
    {
        home.write("Torvane.ini", WhiteBackground);
        home.write("TOOLS.JOB", job);
        auto viewer = std::make_unique<frmGraphic>(prompts);
        viewer->filename = home.file("TOOLS.JOB");
        viewer->load();
        viewer->show();
        // EXPECT and not ASSERT, since ASSERT needs a function that returns nothing.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        return viewer;
    }

    // The colour of the picture in the middle of the line of y.
    static QRgb lineColour(const frmGraphic &viewer, double y)
    {
        // The test lines run from x = 0 to x = 2, so x = 1 is their middle, well away from ends
        // and joins.
        return pixelAt(viewer.picture()->image(), viewer.drawing().scale().toPixels(QPointF(1, y)));
    }
};

// The job uses tools 1, 3 and 5 with gaps between, so the colours show that the tool's number
// picks the swatch, not the order in which tools appear.
TEST_F(ToolViewerTest, ThreeToolsInTheirColoursAndOneToolPicked)
{
    auto viewer = open(ThreeTools);
    EXPECT_EQ("Job Viewer - " + home.file("TOOLS.JOB"), viewer->windowTitle());
    EXPECT_EQ(0xff0000u, lineColour(*viewer, 0)) << "tool 1 red";
    EXPECT_EQ(0x00ff00u, lineColour(*viewer, 1)) << "tool 3 green";
    EXPECT_EQ(0x0000ffu, lineColour(*viewer, 2)) << "tool 5 blue";
    EXPECT_EQ(0xffffffu, pixelAt(viewer->picture()->image(), viewer->drawing().scale().toPixels({ 1.9, 1.5 })))
        << "background between the lines";
    EXPECT_TRUE(prompts.messages().isEmpty());

    // Swatch 3 with "Show All Tools" clear: only tool 3 is drawn.
    QTest::mouseClick(viewer->chkShowAllTools, Qt::LeftButton);
    ASSERT_FALSE(viewer->chkShowAllTools->isChecked());
    // Swatches are counted from 0, so index 2 belongs to tool 3.
    QTest::mouseClick(viewer->picColor.at(2), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(3, viewer->iSelectedTool());
    EXPECT_EQ(0xffffffu, lineColour(*viewer, 0));
    EXPECT_EQ(0x00ff00u, lineColour(*viewer, 1));
    EXPECT_EQ(0xffffffu, lineColour(*viewer, 2));
    EXPECT_EQ(16, viewer->picColor.size());
    EXPECT_EQ("16", viewer->labTool.last()->text());
}

// The tool-up move from (0, 0) to (2, 2) passes (1, 1); the feed from (2, 2) down to (2, 0) stays
// clear of it. One pixel therefore tells whether the move is drawn.
TEST_F(ToolViewerTest, ToolUpMovesFollowTheirSwitch)
{
    auto viewer = open("G00X0Y0\r\nG00X2Y2\r\nG01X2Y0\r\n");
    const auto midMove
        = [&] { return pixelAt(viewer->picture()->image(), viewer->drawing().scale().toPixels(QPointF(1, 1))); };
    EXPECT_EQ(0x000000u, midMove()) << "tool-up moves in Color2";
    QTest::mouseClick(viewer->chkPenup, Qt::LeftButton);
    EXPECT_EQ(0xffffffu, midMove());
}

TEST_F(ToolViewerTest, AToolWithoutColourIsDrawnInTheDrawColourAndTheDrawingGoesOn)
{
    // There are 16 swatches, so 17 is the first tool number without one.
    auto viewer = open("G01X2Y0\r\nM06T17\r\nG00X0Y1\r\nG01X2Y1\r\n");
    EXPECT_EQ(0xff0000u, lineColour(*viewer, 0));
    EXPECT_NE(0xffffffu, lineColour(*viewer, 1)) << "the moves of tool 17 are drawn";
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// A space after G01 is enough to make a line unknown to the reader, so no line of this job draws.
// A message must say so, or the user would face an empty picture.
TEST_F(ToolViewerTest, AJobInAnotherDialectIsNamedNotShownEmpty)
{
    auto viewer = open("G01 X10 Y10\r\nG01 X20 Y10\r\n");
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.messages().first().startsWith("No line of this job is in the job format"))
        << prompts.messages().first().toStdString();
}

TEST_F(ToolViewerTest, MissingFileIsReportedByEachDrawingOfTheOpening)
{
    frmGraphic viewer(prompts);
    viewer.filename = home.file("NONE.JOB");
    viewer.load();
    // Opening draws twice, and each drawing looks for the file and reports, hence two equal
    // messages.
    EXPECT_EQ(QStringList({ "File not found", "File not found" }), prompts.messages());
}

TEST_F(ToolViewerTest, NeverNarrowerThanItsLeast)
{
    auto viewer = open(ThreeTools);
    // Widths are in 1/1440 inch. At 96 dots per inch the least is 5600 × 96 / 1440 = 373 pixels,
    // and the 4000 asked for would be 267.
    const int least = qRound(5600 * viewer->logicalDpiX() / 1440.0);
    viewer->resize(qRound(4000 * viewer->logicalDpiX() / 1440.0), viewer->height());
    // Lets the event loop run once, so that the window can correct its width.
    QTest::qWait(0);
    EXPECT_EQ(least, viewer->width());
}

// Runs step inside the dialog's own event loop once it is up; the dialog is closed afterwards
// whatever happens, so that a failing test cannot hang.
void whileOpen(cCommonDialog &cD, std::function<void(QFileDialog *)> step)
{
    // Connected before the dialog opens. The single-shot connection drops out after the first
    // dialog, so step never runs twice.
    QObject::connect(
        &cD, &cCommonDialog::InitDialog, &cD,
        [step](QFileDialog *dlg) {
            // The dialog can be gone before the timer fires or after step has run, so it is
            // checked again each time before use.
            QPointer<QFileDialog> guard(dlg);
            QTimer::singleShot(0, dlg, [guard, step] {
                if (!guard)
                    return;
                (void)QTest::qWaitForWindowExposed(guard);
                step(guard);
                if (guard && guard->isVisible())
                    guard->reject();
            });
        },
        Qt::SingleShotConnection);
}

// Finds the row of a name in the folder shown, or gives an invalid index while the listing has not
// arrived. pick() polls it for that reason.
QModelIndex listed(QFileDialog *dlg, const QString &name)
{
    auto *view = dlg->findChild<QListView *>(QStringLiteral("listView"));
    if (!view || !view->model())
        return {};
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        if (view->model()->index(r, 0, root).data().toString() == name)
            return view->model()->index(r, 0, root);
    return {};
}

// Clicks the name in the dialog's list, as the operator picks a file.
bool pick(QFileDialog *dlg, const QString &name)
{
    // A guard against a hang only: the listing comes from a worker thread.
    if (!QTest::qWaitFor([&] { return listed(dlg, name).isValid(); }, 30000))
        return false;
    auto *view = dlg->findChild<QListView *>(QStringLiteral("listView"));
    // A single click selects without opening, so a folder picked this way is selected and not
    // entered.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(listed(dlg, name)).center());
    return true;
}

// Runs the real file dialog with the preview pane in it. The dialog blocks its caller, so all
// checks are made in a step that runs inside the dialog's event loop.
class PreviewPaneTest : public ::testing::Test
{
protected:
    TempHome home;
    QtPrompts prompts;

    void SetUp() override
    {
        Prompts::install(&prompts);
        home.write("Torvane.ini", WhiteBackground);
    }
    // The installed pointer is global and prompts belongs to the fixture, so it is taken out
    // before the fixture is destroyed.
    void TearDown() override { Prompts::install(nullptr); }

    // Opens the dialog with the pane asked for, lets step act on it and on the pane.
    void run(bool preview, bool startInPreview, std::function<void(QFileDialog *, frmPreview *)> step)
    {
        // Wraps the pane's own factory to get hold of the pane. Ownership goes back to the caller
        // with made, so the plain pointer given to step is good only while the dialog is up.
        prompts.setFileDialogCompanion([step](cCommonDialog &cD, const Prompts::FileRequest &request, QWidget *owner) {
            std::unique_ptr<QObject> made = frmPreview::companion()(cD, request, owner);
            auto *pane = static_cast<frmPreview *>(made.get());
            whileOpen(cD, [step, pane](QFileDialog *dlg) { step(dlg, pane); });
            return made;
        });
        // Returns only when the dialog has closed, and by then step has run.
        modMain::OpenFileDialog(
            preview, QString(), QStringLiteral("job"), QStringLiteral("Job Files|*.job|All Files|*.*"), startInPreview);
    }
};

TEST_F(PreviewPaneTest, DrawsTheSelectedJobInsideTheRealDialog)
{
    home.write("PART.JOB", "G00X1Y1\r\nG01X3Y1\r\nG01X3Y3\r\nG01X9Y9");
    home.write("sub/notes.txt", "G01X1Y1\r\n");
    // Set inside the step. If the dialog never came up, no check in there would run and the test
    // would pass without it.
    bool checked = false;
    run(true, true, [&](QFileDialog *dlg, frmPreview *pane) {
        checked = true;
        EXPECT_TRUE(pane->chkPreview->isChecked()) << "started in preview mode";
        EXPECT_TRUE(dlg->isAncestorOf(pane->fraPreview));
        EXPECT_TRUE(pane->picPreview->isVisible());
        // A failed ASSERT leaves only this lambda; whileOpen() then still closes the dialog.
        ASSERT_TRUE(pick(dlg, "PART.JOB"));
        ASSERT_FALSE(pane->text().isEmpty());
        const QImage &img = pane->picPreview->image();
        // (2, 1) is halfway along the feed from (1, 1) to (3, 1). (0.5, 0.5) is halfway along the
        // tool-up move from the start at (0, 0) to (1, 1).
        EXPECT_EQ(0xff0000u, pixelAt(img, pane->scale().toPixels({ 2, 1 }))) << "the feed move in Color0";
        EXPECT_EQ(0x000000u, pixelAt(img, pane->scale().toPixels({ 0.5, 0.5 }))) << "the tool-up move in Color2";
        // The unfinished last line goes to X9, so a largest X of 3 shows that it was left out.
        EXPECT_EQ(3.f, pane->extents().maxX) << "the last line without CR LF is not measured";

        // "G-Code" shows the text as stored, every line included.
        QTest::mouseClick(pane->optGCode, Qt::LeftButton);
        EXPECT_TRUE(pane->txtGCode->isVisible());
        EXPECT_FALSE(pane->picPreview->isVisible());
        EXPECT_EQ(QByteArray("G00X1Y1\r\nG01X3Y1\r\nG01X3Y3\r\nG01X9Y9"), pane->txtGCode->text());

        // Anything but a job clears the pane: here a folder.
        ASSERT_TRUE(pick(dlg, "sub"));
        EXPECT_TRUE(pane->text().isEmpty());
    });
    EXPECT_TRUE(checked);
}

// A job read aside (here every one is): the pane shows the one picked last, whichever load ends
// first, and the dialog goes on answering meanwhile.
TEST_F(PreviewPaneTest, ReadsAsideAndShowsTheLastPick)
{
    const QByteArray first = "G00X1Y1\r\nG01X3Y1\r\n";
    const QByteArray second = "G00X2Y2\r\nG01X2Y5\r\nG01X4Y5\r\n";
    home.write("FIRST.JOB", first);
    home.write("SECOND.JOB", second);
    bool checked = false;
    run(true, true, [&](QFileDialog *dlg, frmPreview *pane) {
        checked = true;
        // Set before the first pick, as it decides how each load is done.
        pane->loadAsideFrom = 0;
        // Both views are tried, since each shows the loaded text in its own way.
        for (const bool graphic : { true, false }) {
            QTest::mouseClick(graphic ? pane->optGraphic : pane->optGCode, Qt::LeftButton);
            ASSERT_TRUE(pick(dlg, "FIRST.JOB"));
            // Picked without waiting for the first load, so the two loads can overlap.
            ASSERT_TRUE(pick(dlg, "SECOND.JOB"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return pane->text() == second; }, 30000));
            QTest::qWait(50); // an older load that ends now is not shown
            EXPECT_EQ(second, pane->text());
            if (graphic) {
                // The first job begins at X1 and the second at X2, so a least X of 2 can come only
                // from the second. (2, 4) lies on its feed from (2, 2) to (2, 5).
                EXPECT_EQ(2.f, pane->extents().minX);
                EXPECT_EQ(0xff0000u, pixelAt(pane->picPreview->image(), pane->scale().toPixels({ 2, 4 })))
                    << "the second job's feed move";
            } else {
                EXPECT_EQ(second, pane->txtGCode->text());
            }
        }
    });
    EXPECT_TRUE(checked);
}

// The pane object is still made for such a dialog, but its frame is never put into the window.
TEST_F(PreviewPaneTest, DialogsWithoutThePreviewGetNoPane)
{
    bool checked = false;
    run(false, false, [&](QFileDialog *dlg, frmPreview *pane) {
        checked = true;
        EXPECT_FALSE(dlg->isAncestorOf(pane->fraPreview));
    });
    EXPECT_TRUE(checked);
}

TEST_F(PreviewPaneTest, ClearPreviewShowsOnlyTheSwitchAndCheckingGrowsTheDialog)
{
    bool checked = false;
    run(true, false, [&](QFileDialog *dlg, frmPreview *pane) {
        checked = true;
        EXPECT_FALSE(pane->chkPreview->isChecked());
        EXPECT_EQ(QSize(150, 20), pane->fraPreview->size());
        // Measured before the click, because the dialog has to grow from 20 to 460 pixels of pane
        // height without covering its own file list.
        const QSize before = dlg->size();
        QTest::mouseClick(pane->chkPreview, Qt::LeftButton);
        EXPECT_EQ(QSize(500, 460), pane->fraPreview->size());
        EXPECT_GT(dlg->height(), before.height());
    });
    EXPECT_TRUE(checked);
}

} // namespace

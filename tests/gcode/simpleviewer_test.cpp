// The plain job viewer's drawing: which lines it takes, pen-up moves, and zoom and pan.
#include "gcode/simpleviewer.h"
#include "gcode/ui/frmviewer.h"
#include "support/recordingcanvas.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "printers.h"

namespace {

// 60 x 60 pixels over the start scale of 6 x 6: ten pixels a unit.
const QSize Pixels(60, 60);

QStringList linesDrawn(SimpleViewerDrawing &d, const QByteArray &job, Status *status = nullptr)
{
    RecordingCanvas canvas;
    const Status s = d.draw(job, canvas, Pixels);
    if (status)
        *status = s;
    // The rect calls are left out so that the expected lists hold just pens and lines.
    QStringList out;
    for (const QString &c : canvas.calls)
        if (!c.startsWith("rect"))
            out << c;
    return out;
}

TEST(SimpleViewer, DrawsStraightMovesOnly)
{
    SimpleViewerDrawing d;
    // At ten pixels a unit, X1 Y2 lands on 10,20. The lower case move and the arc are passed over
    // without moving the pen, so the last line starts at 10,20.
    EXPECT_EQ(linesDrawn(d, "G01X1.000Y2.000Z0.500\r\ng01x3y3\r\nG02X1Y1I0J0\r\nG00X2Y2\r\n"),
        (QStringList { "pen 0x000000 1", "line 0,0 10,20", "pen 0xff0000 1", "line 10,20 20,20" }));
}

TEST(SimpleViewer, HiddenPenUpMovesStillMoveThePen)
{
    SimpleViewerDrawing d;
    d.showPenUp = false;
    // The line starts at 10,10, where the hidden move ended, and not at the origin.
    EXPECT_EQ(linesDrawn(d, "G00X1Y1\r\nG01X2Y1\r\n"), (QStringList { "pen 0x000000 1", "line 10,10 20,10" }));
}

TEST(SimpleViewer, EachDrawingStartsAtTheOriginAndZoomAndPanMoveTheScale)
{
    SimpleViewerDrawing d;
    d.zoomIn();
    d.panLeft();
    // A width of 3 over 60 pixels gives 20 pixels a unit, so x = 0 lands at (0 + 3) x 20 = 60.
    EXPECT_EQ(d.left, -3);
    EXPECT_EQ(d.width, 3);
    // Twenty pixels a unit now, from x = -3.
    EXPECT_EQ(linesDrawn(d, "G01X0Y1\r\n"), (QStringList { "pen 0x000000 1", "line 60,0 60,20" }));
    // The two steps are undone in reverse order. The drawing starts at 0,0 again although the one
    // before ended at Y1.
    d.panRight();
    d.zoomOut();
    EXPECT_EQ(linesDrawn(d, "G01X0Y1\r\n"), (QStringList { "pen 0x000000 1", "line 0,0 0,10" }));
}

TEST(SimpleViewer, MoveWithoutYStopsTheDrawingThere)
{
    SimpleViewerDrawing d;
    Status s;
    // The move before the failing one stays drawn and the one after it is not reached.
    EXPECT_EQ(
        linesDrawn(d, "G01X1Y1\r\nG01X5\r\nG01X2Y2\r\n", &s), (QStringList { "pen 0x000000 1", "line 0,0 10,10" }));
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("G01X5"));
}

TEST(SimpleViewerWindow, EmptyNameDrawsNothingAndSaysNothing)
{
    TempHome home;
    ScriptedPrompts prompts;
    frmViewer v(prompts);
    v.show();
    EXPECT_TRUE(prompts.messages().isEmpty());

    home.write("A.JOB", "G01X3Y3\r\n");
    frmViewer w(prompts);
    w.filename = home.file("A.JOB");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QImage before = w.picture();
    // Clicking the button itself also tests that it is wired to the zoom and redraws the picture.
    QTest::mouseClick(w.cmdZoomIn, Qt::LeftButton);
    EXPECT_EQ(w.drawing().width, 3);
    EXPECT_NE(before, w.picture());
    w.resize(20, 20); // far smaller than its controls: the picture must not go negative
    // Lets the pending resize and repaint run before the messages are checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

} // namespace

// The job editor window offscreen: text and drawing in step, keys, save, print, play, and
// jog-and-teach against the controller simulator.
#include "core/installfolder.h"
#include "core/twips.h"
#include "core/ui/frmoffset.h"
#include "gcode/jobtext.h"
#include "gcode/plotsink.h"
#include "gcode/toolpathplot.h"
#include "gcode/ui/frmgraphicedit.h"
#include "gcode/ui/frmoptimize.h"
#include "gcode/ui/jobtextview.h"
#include "gcode/ui/plotview.h"
#include "support/fakeclock.h"
#include "support/screenshot.h"
#include "support/scriptedprompts.h"
#include "support/simulatedcontroller.h"
#include "support/temphome.h"
#include "tests/gcode/editorshell.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

// Found by the test framework for its failure messages.
void PrintTo(const PlotScale &s, std::ostream *os)
{
    *os << "left " << s.left << " top " << s.top << " width " << s.width << " height " << s.height << " on "
        << s.pixels.width() << "x" << s.pixels.height();
}

namespace {

QByteArray twentyLines()
{
    QByteArray text;
    for (int i = 1; i <= 20; ++i)
        text += "G01X" + QByteArray::number(i) + "Y" + QByteArray::number(i % 3) + "\r\n";
    return text;
}

class EditorWindow : public ::testing::Test
{
protected:
    // The settings file is written here, so it is in place before any test body opens an editor.
    EditorWindow()
        : shell(link, prompts, clock)
    {
        home.write("Torvane.ini", "[Settings]\r\nColor0=0\r\nColor1=255\r\nColor2=8421504\r\nPromptMove=0\r\n");
    }

    // Opens a job in a shown window that is already drawn, so a test can use its scale and picture
    // at once. With create false no file is written first, and the editor meets a path that does
    // not exist. The fixture deletes the window, so callers must not.
    frmGraphicEdit *open(const QString &name, const QByteArray &bytes, bool create = true)
    {
        if (create)
            home.write(name, bytes);
        auto *editor = new frmGraphicEdit(shell, services);
        editor->open(home.file(name));
        editor->show();
        // A fatal assertion cannot be used in a function that returns a value, so a window that
        // never appears is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        // The draw is run by hand instead of waiting for the timer, so the scale and the picture
        // belong to this job from here on.
        editor->drawTimer_Timer();
        windows.emplace_back(editor);
        return editor;
    }

    // Red lines of the text box, by number from 1.
    static QList<int> redLines(frmGraphicEdit &editor)
    {
        // The mark is one range, so the list holds no entry or one: the line where the mark
        // starts. lineAt counts from 0, hence the 1 added.
        QList<int> out;
        const JobTextView &box = *editor.txtJob;
        if (box.markLength() > 0)
            out << box.lines().lineAt(box.markStart()) + 1;
        return out;
    }

    TempHome home;
    ScriptedPrompts prompts;
    FakeClock clock;
    ControllerLink link;
    // The shell is built from the link, the prompts and the clock, and members are built in the
    // order they are declared, so it has to stay below those three.
    EditorShell shell;
    GraphicEditServices services;
    // A guarded pointer turns null when its window is deleted elsewhere, and deleting null does
    // nothing, so a window that is already gone is not deleted twice.
    std::vector<QPointer<frmGraphicEdit>> windows;

    // The body of a destructor runs before the members go, so the editors are deleted while the
    // shell and the services they were given still exist.
    ~EditorWindow() override
    {
        for (auto &w : windows)
            delete w.data();
    }
};

TEST_F(EditorWindow, ClickingLineSevenColoursOnlyIt)
{
    frmGraphicEdit *editor = open("TWENTY.JOB", twentyLines());
    EXPECT_EQ(editor->windowTitle(), "Job Editor - " + home.file("TWENTY.JOB"));
    EXPECT_EQ(editor->current(), 1);
    EXPECT_EQ(redLines(*editor), QList<int> { 1 });

    // The scroll position is kept to show later that picking a line does not move the text under
    // the operator's mouse.
    const int top = editor->txtJob->verticalScrollBar()->value();
    const qsizetype seventh = editor->txtJob->lines().start(6);
    const QRect at = editor->txtJob->cursorRect(seventh);
    // The rectangle is that of a caret before the line's first character. Going 12 pixels to the
    // right puts the click inside the text, so the later check can tell a caret left where clicked
    // from one sent to the line's start.
    QTest::mouseClick(editor->txtJob->viewport(), Qt::LeftButton, {}, at.center() + QPoint(12, 0));
    EXPECT_EQ(editor->current(), 7);
    EXPECT_EQ(editor->txtLine->text(), "7");
    EXPECT_EQ(redLines(*editor), QList<int> { 7 });
    EXPECT_EQ(editor->txtJob->lines().lineAt(editor->txtJob->position()), 6);
    EXPECT_GT(editor->txtJob->position(), seventh) << "the caret stays where clicked";
    EXPECT_EQ(editor->txtJob->verticalScrollBar()->value(), top);
    ASSERT_TRUE(editor->redrawPending());
    // The click only leaves a redraw pending. Running it here brings the picture up to date before
    // its pixels are read.
    editor->drawTimer_Timer();
    EXPECT_EQ(editor->plot().style().currentLine, 7);
    // Line 7 runs from (6, 0) to (7, 1): drawn in the current-line colour (red).
    const QPointF end = editor->scale().toPixels({ 6.5, 0.5 });
    const QRgb pixel = editor->picture()->image().pixel(end.toPoint()) & 0xffffff;
    EXPECT_EQ(pixel, 0xff0000u);
}

TEST_F(EditorWindow, AClickInTheDrawingPicksTheNearestEndPoint)
{
    frmGraphicEdit *editor = open("PICK.JOB", twentyLines());
    // Line 12 ends at (12, 0), where line 13 starts: the earlier line is picked.
    const QPoint at = editor->scale().toPixels({ 12, 0 }).toPoint();
    QTest::mouseClick(editor->picture(), Qt::LeftButton, {}, at);
    EXPECT_EQ(editor->current(), 12);
    EXPECT_EQ(editor->txtLine->text(), "12");
    EXPECT_EQ(redLines(*editor), QList<int> { 12 });
    EXPECT_EQ(editor->jobText(), twentyLines()) << "Select/Edit picks, it does not edit";
}

// Where the window manager takes Alt+click for moving windows, Ctrl+Shift+click does what
// Alt+click does: two of them in Draw mode make an arc from the current line's end, and the
// status panel says so.
TEST_F(EditorWindow, CtrlShiftClickIsTheArcOfAltClick)
{
    frmGraphicEdit *editor = open("ARC.JOB", "G00X0Y0\r\nG01X10Y0\r\n");
    QTest::mouseClick(editor->picture(), Qt::LeftButton, {}, editor->scale().toPixels({ 10, 0 }).toPoint());
    ASSERT_EQ(editor->current(), 2);
    EXPECT_TRUE(editor->labHelp->text().contains("Ctrl+Shift+Right: break arc"))
        << editor->labHelp->text().toStdString();
    QTest::mouseClick(editor->optDraw, Qt::LeftButton);
    ASSERT_TRUE(editor->optDraw->isChecked());
    EXPECT_TRUE(editor->labHelp->text().contains("Ctrl+Shift: arc")) << editor->labHelp->text().toStdString();
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::mouseClick(editor->picture(), Qt::LeftButton, ctrlShift, editor->scale().toPixels({ 15, 5 }).toPoint());
    EXPECT_EQ(editor->jobText(), QByteArray("G00X0Y0\r\nG01X10Y0\r\n")) << "the first click is the arc's middle point";
    QTest::mouseClick(editor->picture(), Qt::LeftButton, ctrlShift, editor->scale().toPixels({ 20, 0 }).toPoint());
    const QByteArray arc = JobText::lineBody(editor->jobText(), 3);
    // Either direction of arc is accepted here; the centre is what the checks below pin down.
    ASSERT_TRUE(arc.startsWith("G02X") || arc.startsWith("G03X")) << arc.constData();
    // The arc runs from (10, 0) through (15, 5) to (20, 0): its centre is (15, 0), as near as
    // the clicks' pixels allow.
    const qsizetype i = arc.indexOf('I'), j = arc.indexOf('J');
    EXPECT_NEAR(arc.mid(i + 1, j - i - 1).toDouble(), 15, 0.5) << arc.constData();
    EXPECT_NEAR(arc.mid(j + 1).toDouble(), 0, 0.5) << arc.constData();
    EXPECT_EQ(editor->current(), 3);
}

// For screenshots (run under shot with --gtest_also_run_disabled_tests and
// TORVANE_SHOW_SECONDS): the editor's mouse bindings in the status panel, in Draw mode when
// TORVANE_SHOW_DRAW is set.
TEST_F(EditorWindow, DISABLED_ShowMouseHelp)
{
    frmGraphicEdit *editor = open("HELP.JOB", twentyLines());
    editor->optDraw->setChecked(qEnvironmentVariableIsSet("TORVANE_SHOW_DRAW"));
    showForScreenshot(editor);
}

TEST_F(EditorWindow, SaveKeepsTheBytesAndAddsOnlyAMissingLineEnd)
{
    // Only CR and LF together end a line, so this text has three: the move, then A, B and C with
    // the lone characters between them, and the empty line after the last line end.
    const QByteArray withEnd = "G00X0Y0\r\nA\rB\nC\r\n";
    frmGraphicEdit *editor = open("KEEP.JOB", withEnd);
    EXPECT_EQ(editor->txtJob->lines().count(), 3) << "lone CR and LF are no line breaks";
    ASSERT_TRUE(editor->SaveFile());
    EXPECT_EQ(home.read("KEEP.JOB"), withEnd);

    // The last line has no line end, and the save is expected to add one after END and change
    // nothing else.
    frmGraphicEdit *second = open("OPEN.JOB", "G00X0Y0\r\nEND");
    ASSERT_TRUE(second->SaveFile());
    EXPECT_EQ(home.read("OPEN.JOB"), QByteArray("G00X0Y0\r\nEND\r\n"));

    // The file is not written beforehand, so it can exist afterwards only if opening the editor
    // made it.
    frmGraphicEdit *fresh = open("NEW1.JOB", {}, false);
    EXPECT_TRUE(home.exists("NEW1.JOB")) << "a new job's file is made empty";
    EXPECT_TRUE(fresh->txtJob->toPlainText().isEmpty());
}

// The text box, the drawing edits and the save share the job: a line typed in the box and a
// point added in Draw mode after it are both in the file, in the order made, and the box shows
// the point at once.
TEST_F(EditorWindow, TypedLinesAndDrawnPointsAreSavedTogether)
{
    frmGraphicEdit *editor = open("BOTH.JOB", "G00X0Y0\r\nG01X1Y1\r\n");
    editor->txtJob->setFocus();
    editor->txtJob->setCaret(0);
    QTest::keyClicks(QApplication::focusWidget(), "W5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(editor->holdsChanges()) << "typing changes the job";
    editor->optDraw->setChecked(true);
    editor->SetCurrentLine(3);
    // The point is handed over in job coordinates and not as a mouse position, so no rounding to
    // pixels comes in and the new line can be compared to the last digit.
    editor->picMouseDown(1, 0, { 2, 3 });
    const QByteArray expected = "W5\r\nG00X0Y0\r\nG01X1Y1\r\nG01X2.000Y3.000\r\n";
    EXPECT_EQ(editor->txtJob->text(), expected) << "the box shows the drawn point";
    EXPECT_EQ(editor->current(), 4);
    ASSERT_TRUE(editor->SaveFile());
    EXPECT_EQ(home.read("BOTH.JOB"), expected);
    EXPECT_FALSE(editor->holdsChanges());
    // Typing the line away and back leaves the job as saved: closing asks nothing.
    editor->txtJob->setCaret(2);
    // The caret stands after W5, so Backspace leaves W and typing 5 restores the saved text. The
    // editor must judge changes by comparing the text, and not by whether a key was pressed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_TRUE(editor->holdsChanges());
    QTest::keyClicks(QApplication::focusWidget(), "5");
    EXPECT_FALSE(editor->holdsChanges()) << "the text is the file's again";
}

// After Save As the job is the new file: what follows is saved there without a question, the
// history goes on under it, and the file first opened is never written.
TEST_F(EditorWindow, UndoAfterSaveAsSavesToTheNewFile)
{
    const QByteArray first = "G00X0Y0\r\nG01X1Y1\r\n";
    frmGraphicEdit *editor = open("FIRST.JOB", first);
    editor->optDraw->setChecked(true);
    editor->SetCurrentLine(2);
    editor->picMouseDown(1, 0, { 2, 2 });
    const QByteArray one = editor->jobText();
    // The name is queued before the button is clicked, because Save As asks for it during the
    // click.
    prompts.chooseFile(home.file("SECOND.JOB"));
    editor->cmdSaveAs->click();
    EXPECT_EQ(home.read("SECOND.JOB"), one);
    EXPECT_EQ(editor->path(), home.file("SECOND.JOB"));
    EXPECT_EQ(editor->windowTitle(), "Job Editor - " + home.file("SECOND.JOB"));

    // Two more points follow, and Escape must remove just the one at (4, 4). The text noted
    // between them is what should be left.
    editor->picMouseDown(1, 0, { 3, 3 });
    const QByteArray two = editor->jobText();
    editor->picMouseDown(1, 0, { 4, 4 });
    QTest::keyClick(editor->txtJob, Qt::Key_Escape);
    EXPECT_EQ(editor->jobText(), two) << "Escape takes the last point back";
    EXPECT_EQ(editor->txtJob->text(), two) << "and the box shows it";
    EXPECT_TRUE(editor->holdsChanges()) << "the job differs from the file saved as";
    // The record is emptied so that the check after the click speaks of this save alone and not of
    // the Save As question.
    prompts.clear();
    editor->cmdSave->click();
    EXPECT_TRUE(prompts.shown().isEmpty()) << "the file saved as is the editor's own";
    EXPECT_EQ(home.read("SECOND.JOB"), two);
    EXPECT_EQ(home.read("FIRST.JOB"), first) << "the first file is left as it was";
    EXPECT_FALSE(editor->holdsChanges());
}

// The steps build on each other: each key acts on the text and the history left by the one before,
// so a step that is added or moved changes what the later ones must expect.
TEST_F(EditorWindow, KeyTable)
{
    frmGraphicEdit *editor = open("KEYS.JOB", "W10\r\nG01X1Y1\r\nW5\r\n");
    editor->optDraw->setChecked(true);
    // One drawing edit: a point after line 1.
    editor->picMouseDown(1, 0, { 3, 3 });
    const QByteArray edited = "W10\r\nG01X3.000Y3.000\r\nG01X1Y1\r\nW5\r\n";
    EXPECT_EQ(editor->jobText(), edited);
    EXPECT_EQ(editor->current(), 2);

    QTest::keyClick(editor->txtJob, Qt::Key_Escape);
    EXPECT_EQ(editor->jobText(), QByteArray("W10\r\nG01X1Y1\r\nW5\r\n"));
    EXPECT_EQ(editor->current(), 1);
    // Escape has just taken the point back, so a redo is waiting. The keys tried here must leave
    // it waiting, or the plain Ctrl+R below would have nothing to bring back.
    QTest::keyClick(editor->txtJob, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->jobText(), QByteArray("W10\r\nG01X1Y1\r\nW5\r\n")) << "Ctrl+Shift+R does nothing";
    editor->keyCommand(Qt::Key_R, Qt::NoModifier);
    // Going back one step put the history on block 1. If it is still there, R without Ctrl did not
    // redo.
    EXPECT_EQ(editor->history().currentBlock(), 1) << "R alone does nothing";
    QTest::keyClick(editor->txtJob, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(editor->jobText(), edited);
    EXPECT_EQ(editor->current(), 2);

    QTest::keyClick(editor->txtJob, Qt::Key_F8);
    EXPECT_EQ(editor->labOrtho->text(), "ORTHO ON");
    QTest::keyClick(editor->txtJob, Qt::Key_F8);
    EXPECT_EQ(editor->labOrtho->text(), "ORTHO OFF");

    // Every wait in the job is multiplied and comes out whole: W10 times 1.5 gives W15, and W5
    // gives 7.5, written as W8. The moves between them stay as they are.
    prompts.typeText(QStringLiteral("1.5"));
    QTest::keyClick(editor->txtJob, Qt::Key_F2);
    EXPECT_EQ(editor->jobText(), QByteArray("W15\r\nG01X3.000Y3.000\r\nG01X1Y1\r\nW8\r\n"));
    // An answer that is no number is refused with a message, and the waits keep the values from
    // the first multiplication.
    prompts.typeText(QStringLiteral("abc"));
    QTest::keyClick(editor->txtJob, Qt::Key_F2);
    EXPECT_EQ(editor->jobText(), QByteArray("W15\r\nG01X3.000Y3.000\r\nG01X1Y1\r\nW8\r\n"));
    EXPECT_EQ(prompts.lastMessage(), "Wait Multiplier must be a number; \"abc\" is not.");

    // Enter in the text records a checkpoint.
    const int before = editor->history().last();
    QTest::keyClick(editor->txtJob, Qt::Key_Return);
    EXPECT_EQ(editor->history().last(), before + 1);
}

TEST_F(EditorWindow, ArcAndVpDialogsGetTheCurrentLine)
{
    ArcDialogData seen;
    // This takes the place of the arc dialog: it notes what it is offered and writes a new line
    // through the editor, as the operator's answer would. It is set before open, which hands the
    // services to the editor.
    services.editArc = [&](frmGraphicEdit &editor, const ArcDialogData &arc) {
        seen = arc;
        editor.SetGcodeLine(editor.current(), "G02X2.000Y0.000I1.000J0.500\r\n");
    };
    QString offered;
    // The dialog's answer is its return value, so the 60 given here is what the editor has to put
    // into the job.
    services.editVP = [&](QWidget *, const QString &value) {
        offered = value;
        return QStringLiteral("60");
    };
    frmGraphicEdit *editor = open("ARC.JOB", "VP80\r\nG01X0Y0\r\nG02X2Y0I1J0\r\n");
    editor->SetCurrentLine(3);
    QTest::keyClick(editor->txtJob, Qt::Key_F1);
    // The command keeps its X, and the dialog gets the end and the centre as points read from the
    // line: X2Y0 and I1J0.
    EXPECT_EQ(seen.strCmd, "G02X");
    EXPECT_EQ(seen.end, (EditPoint { 2, 0 }));
    EXPECT_EQ(seen.centre, (EditPoint { 1, 0 }));
    EXPECT_EQ(editor->jobText(), QByteArray("VP80\r\nG01X0Y0\r\nG02X2.000Y0.000I1.000J0.500\r\n"));
    editor->SetCurrentLine(2);
    QTest::keyClick(editor->txtJob, Qt::Key_F3);
    EXPECT_EQ(offered, "80");
    EXPECT_EQ(editor->jobText(), QByteArray("VP60\r\nG01X0Y0\r\nG02X2.000Y0.000I1.000J0.500\r\n"));
    // The history held one step after opening, and F3 made the second. The arc's line was replaced
    // without a step of its own.
    EXPECT_EQ(editor->history().last(), 2) << "F3 is recorded, F1 is not";
}

TEST_F(EditorWindow, OptimiseWorksBesideTheJobNotOnANamesake)
{
    // The selection window is replaced by an answer of true, which lets the optimise go ahead
    // without an operator.
    services.selectOptimise = [](frmGraphicEdit &, bool &useEndpoints) {
        useEndpoints = false;
        return true;
    };
    // A file of the same name lies one folder up. If the optimise used the bare name instead of
    // the job's full path, this one would be changed, or the backup would land beside it.
    home.write("PATH.JOB", "namesake in the installation folder\r\n");
    QDir(home.path()).mkpath("jobs");
    frmGraphicEdit *editor = open("jobs/PATH.JOB", "G00X5Y5\r\nG01X6Y5\r\nW5\r\nG00X1Y1\r\nG01X2Y1\r\n");
    editor->cmdOptimize->click();
    EXPECT_EQ(home.read("PATH.JOB"), QByteArray("namesake in the installation folder\r\n"));
    // The backup holds the job as it was before the optimise, byte for byte and next to the job.
    EXPECT_EQ(home.read("jobs/PATH.BAK"), QByteArray("G00X5Y5\r\nG01X6Y5\r\nW5\r\nG00X1Y1\r\nG01X2Y1\r\n"));
    const QByteArray optimised = home.read("jobs/PATH.JOB");
    EXPECT_TRUE(optimised.startsWith("G90\r\nG00X0.000Y0.000\r\n")) << optimised.constData();
    // From the origin the path at (1, 1) is about 1.4 away and the one at (5, 5) about 7.1, so the
    // path that came second in the job must now come first.
    EXPECT_LT(optimised.indexOf("G01X2.000Y1.000"), optimised.indexOf("G01X6.000Y5.000")) << "nearest path first";
    EXPECT_EQ(editor->jobText(), optimised) << "the editor reloads the result";
    EXPECT_EQ(editor->history().last(), 1) << "a fresh history";
}

// The fit to the whole drawing, as a fresh walk of the editor's text finds its bounds.
PlotScale fitOf(frmGraphicEdit &editor)
{
    // The job is walked again from the editor's text into a sink that draws nothing, just to
    // collect its extents. The result does not depend on what the editor remembers, so bounds left
    // over from an earlier text show up as a difference.
    ToolpathPlot walk(PlotStyle::fromSettings(GcodeReader::Editor));
    NullPlotSink nothing;
    EXPECT_TRUE(walk.draw(editor.jobText(), nothing));
    return PlotFit::toExtents(walk.extents(), editor.scale().pixels);
}

TEST_F(EditorWindow, AfterOptimiseExtentsFitsTheWholeDrawing)
{
    services.selectOptimise = [](frmGraphicEdit &, bool &) { return true; };
    // Two paths far from the origin: a view fitted to anything less than the whole job shows
    // a corner of it, or nothing at all.
    frmGraphicEdit *editor = open("FAR.JOB", "G00X50Y40\r\nG01X60Y45\r\nG00X20Y30\r\nG01X25Y30\r\n");
    ASSERT_EQ(editor->cmbZoom->currentText(), "Extents");
    EXPECT_EQ(editor->scale(), fitOf(*editor)) << "opened";

    // The optimise puts a new text into the editor, so the fit found at opening no longer counts,
    // and the redraw after it must work out a new one.
    editor->cmdOptimize->click();
    editor->drawTimer_Timer();
    ASSERT_TRUE(editor->jobText().startsWith("G90\r\n")) << "optimised";
    EXPECT_EQ(editor->cmbZoom->currentText(), "Extents");
    EXPECT_EQ(editor->scale(), fitOf(*editor)) << "after Optimize";
    // The largest x and the largest y of the job meet at (60, 45), so a view that holds this point
    // reaches far enough both ways.
    const QPointF farCorner = editor->scale().toPixels({ 60, 45 });
    EXPECT_TRUE(editor->picture()->rect().contains(farCorner.toPoint())) << "the far end is in view";

    // The operator picks another zoom and then Extents again.
    editor->cmbZoom->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(editor->cmbZoom->currentText(), "50 %");
    // The picture is really drawn at the other zoom before Extents is chosen again, so the return
    // must compute the fit and cannot just keep the old one.
    editor->drawTimer_Timer();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    ASSERT_EQ(editor->cmbZoom->currentText(), "Extents");
    editor->drawTimer_Timer();
    EXPECT_EQ(editor->scale(), fitOf(*editor)) << "Extents chosen again";

    // A line typed at the end, far out, and Enter: the fit takes it in.
    editor->txtJob->setFocus();
    // Ctrl+End takes the caret behind the last line. The typed point (90, 70) lies beyond the old
    // corner (60, 45), so a fit that was not renewed would leave it out.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "G01X90Y70");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    editor->drawTimer_Timer();
    ASSERT_TRUE(editor->jobText().endsWith("G01X90Y70\r\n"));
    EXPECT_EQ(editor->scale(), fitOf(*editor)) << "after a typed line";
}

TEST_F(EditorWindow, TheSelectionWindowStartsTheOptimiseAtTheOriginOrAtTheClickedPoint)
{
    const QByteArray job = "G00X5Y5\r\nG01X6Y5\r\nW5\r\nG00X1Y1\r\nG01X2Y1\r\n";
    // Looks up the selection window among the open windows and gives null when none is showing.
    // The cast gives the last return the same pointer type as the one in the loop, which a lambda
    // without a declared return type needs.
    const auto selectWindow = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *select = qobject_cast<frmOptimizeSelect *>(w); select && select->isVisible())
                return select;
        return static_cast<frmOptimizeSelect *>(nullptr);
    };

    // Its close box: nothing happens to the job.
    frmGraphicEdit *editor = open("CLOSE.JOB", job);
    // The click below does not come back until the selection is over, so whatever acts on the
    // window is queued first and runs while it is up. A failed assertion in here leaves only the
    // lambda.
    QTimer::singleShot(0, editor, [&] {
        ASSERT_TRUE(selectWindow());
        selectWindow()->close();
    });
    editor->cmdOptimize->click();
    EXPECT_EQ(home.read("CLOSE.JOB"), job);
    // With the window closed, not even a backup is made, so the optimise never began.
    EXPECT_FALSE(QFile::exists(home.file("CLOSE.BAK")));

    // Its button: from the origin, the nearest path first.
    editor = open("BUTTON.JOB", job);
    // The same job as before, this time started with the window's own button; the starting point
    // is then the origin.
    QTimer::singleShot(0, editor, [&] {
        ASSERT_TRUE(selectWindow());
        selectWindow()->cmdOptimize->click();
    });
    editor->cmdOptimize->click();
    QByteArray optimised = home.read("BUTTON.JOB");
    EXPECT_TRUE(optimised.startsWith("G90\r\nG00X0.000Y0.000\r\n")) << optimised.constData();
    EXPECT_LT(optimised.indexOf("G01X2.000Y1.000"), optimised.indexOf("G01X6.000Y5.000"));

    // A click in the drawing, in Select/Edit mode: from that point, so the far path comes first.
    editor = open("CLICK.JOB", job);
    editor->optSelect->click();
    QTimer::singleShot(0, editor, [&] {
        ASSERT_TRUE(selectWindow());
        // Here the click in the drawing answers the window, and the point given becomes the start.
        editor->picMouseDown(Qt::LeftButton, 0, EditPoint { 7, 6 });
    });
    editor->cmdOptimize->click();
    optimised = home.read("CLICK.JOB");
    // From (7, 6) the end at (6, 5) is about 1.4 away and the one at (5, 5) about 2.2. The path is
    // therefore entered at (6, 5) and run backwards, which turns its written end into
    // X5.000Y5.000.
    const qsizetype farPath = optimised.indexOf("G00X6.000Y5.000\r\nG01X5.000Y5.000");
    EXPECT_GE(farPath, 0) << "the far path first, entered at its end nearest the point" << optimised.constData();
    // From (5, 5) the other path is nearer at (2, 1) than at (1, 1), so it is run backwards too,
    // and its last move goes to (1, 1).
    EXPECT_LT(farPath, optimised.indexOf("G01X1.000Y1.000"));
    EXPECT_FALSE(selectWindow());
}

TEST_F(EditorWindow, OffsetByTheCurrentLineIsOneUndoableStep)
{
    frmGraphicEdit *editor = open("OFFSET.JOB", "G00X0Y0\r\nG01X1.000Y2.000\r\nG02X2Y0I1J0\r\nEND");
    // The current line ends at (1, 2), and the offsets offered below are the move that brings this
    // point to the origin: -1 and -2.
    editor->SetCurrentLine(2);
    const QByteArray before = editor->jobText();
    QString objectX, objectY;
    // The dialog holds up the button's click until it is closed, so filling it in and pressing OK
    // is queued beforehand.
    QTimer::singleShot(0, editor, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<frmOffset *>(w); dialog && dialog->isVisible()) {
                objectX = dialog->xObjectOffset;
                objectY = dialog->yObjectOffset;
                dialog->txtX->setText("-1");
                dialog->txtY->setText("-2");
                dialog->cmdOK->click();
            }
        }
    });
    editor->cmdOffsetFile->click();
    EXPECT_EQ(objectX, "-1.000");
    EXPECT_EQ(objectY, "-2.000");
    EXPECT_EQ(editor->jobText(),
        QByteArray("G00X-1.000Y-2.000\r\nG01X0.000Y0.000\r\nG02X1.000Y-2.000I0.000J-2.000\r\nEND\r\n"));
    EXPECT_EQ(editor->history().last(), 2) << "the offset is one step of the history";
    editor->Undo();
    EXPECT_EQ(editor->jobText(), before) << "one undo takes the whole offset back";
}

TEST_F(EditorWindow, LayoutKeepsItsLeastSizeAndSplit)
{
    frmGraphicEdit *editor = open("LAYOUT.JOB", "G01X1Y1\r\n");
    editor->resize(200, 150);
    QApplication::processEvents();
    // The least size is kept in twips, 1440 to the inch, so its pixels depend on the screen: at 96
    // dots per inch 11250 twips are 750 pixels and 6000 are 400.
    EXPECT_GE(editor->width(), Twips::toPixels(11250, editor->logicalDpiX()));
    EXPECT_GE(editor->height(), Twips::toPixels(6000, editor->logicalDpiX()));
    editor->splitFraction = 0.95;
    // One pixel more makes sure there is a resize, for the layout limits the split when it runs.
    // The 0.95 set above must come back as 0.9, which leaves room for the text.
    editor->resize(editor->width() + 1, editor->height());
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(editor->splitFraction, 0.9);
    EXPECT_LT(editor->picture()->geometry().right(), editor->txtJob->geometry().left());
}

// Play keeps the pace asked on the editor's clock: a delay of 50 ms makes ten lines last half a
// second, and no delay takes no time beyond the drawing's; every line is stepped through.
TEST_F(EditorWindow, PlayStepsAtThePaceAsked)
{
    QByteArray job;
    for (int i = 1; i <= 10; ++i)
        job += "G01X" + QByteArray::number(i) + "Y1\r\n";
    frmGraphicEdit *editor = open("PACE.JOB", job);
    for (const int delay : { 50, 0 }) {
        editor->txtDelay->setText(QString::number(delay));
        editor->SetCurrentLine(10);
        QList<int> stepped;
        const auto watch = QObject::connect(editor->txtLine, &QLineEdit::textChanged, editor, [&](const QString &t) {
            if (editor->playing())
                stepped << t.toInt();
        });
        const qint64 before = clock.steadyMs();
        editor->cmdPlay->click();
        // The play is done within these two calls, so the clock and the steps can be read straight
        // after them.
        editor->drawTimer_Timer();
        // The watcher writes to a list that lives for one round of the loop, so it is cut off
        // before the list goes.
        QObject::disconnect(watch);
        // The clock is the fixture's own, so the time is exact: ten lines at 50 ms make 500, and
        // with no delay the difference must be 0.
        EXPECT_EQ(clock.steadyMs() - before, 10 * delay) << "delay " << delay;
        EXPECT_EQ(stepped, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })) << "delay " << delay;
        EXPECT_EQ(editor->labPosition->text(), "10.000, 1.000, 0.000") << "the status of the last line";
    }
}

TEST_F(EditorWindow, PlayStopsAtEnd)
{
    frmGraphicEdit *editor = open("PLAY.JOB", "G01X1Y1\r\nS3\r\nG01X2Y2\r\nEND\r\nG01X4Y4\r\nC3\r\n");
    editor->txtDelay->setText(QStringLiteral("0"));
    editor->SetCurrentLine(6);
    QList<int> stepped;
    QObject::connect(editor->txtLine, &QLineEdit::textChanged, editor, [&](const QString &t) {
        if (editor->playing())
            stepped << t.toInt();
    });
    editor->cmdPlay->click();
    editor->drawTimer_Timer();
    EXPECT_FALSE(editor->playing());
    EXPECT_EQ(editor->current(), 4);
    EXPECT_EQ(stepped, (QList<int> { 1, 2, 3, 4 }));
    // The status after line 4: output 3 on (green), position 2, 2.
    EXPECT_TRUE(editor->picOutput[2]->property("on").toBool());
    EXPECT_EQ(editor->labPosition->text(), "2.000, 2.000, 0.000");
}

TEST_F(EditorWindow, PrintGivesALandscapePageAndThenTheText)
{
    frmGraphicEdit *editor = open("PRINT.JOB", twentyLines());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = home.file("print.pdf");
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(editor->printTo(printer));
    QProcess info;
    // The printed file is judged by the pdfinfo program, which must be installed where the tests
    // run. Asking for pages 1 and 2 makes it list size and rotation for each of them.
    info.start(QStringLiteral("pdfinfo"),
        { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), pdf });
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromLatin1(info.readAllStandardOutput());
    ASSERT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << out.toStdString();
    const auto size = [&](int page) {
        const auto m
            = QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+)").arg(page)).match(out);
        return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    };
    const auto rotation = [&](int page) {
        return QRegularExpression(QStringLiteral("Page\\s+%1 rot:\\s+(\\d+)").arg(page)).match(out).captured(1).toInt();
    };
    // A page can be landscape in two ways: wider than high, or stored upright with a quarter turn.
    // A page of 612 by 792 with rotation 90 is seen as landscape, so the comparison is swapped
    // when the page is turned.
    const auto landscape = [&](int page) {
        const QSizeF s = size(page);
        const bool turned = rotation(page) % 180 == 90;
        return turned ? s.height() > s.width() : s.width() > s.height();
    };
    EXPECT_TRUE(landscape(1)) << out.toStdString();
    EXPECT_FALSE(landscape(2)) << out.toStdString();
}

// --- Jog and teach over the link -------------------------------------------------------------

class TeachFixture : public SimulatedController
{
protected:
    // The link, the prompts and the clock belong to the base class, which is complete before the
    // shell is built from them.
    TeachFixture()
        : shell(link, prompts, clock)
    { }
    // The Jog and Teach Viewer, receiving.
    std::unique_ptr<frmGraphicEdit> teachViewer()
    {
        auto editor = std::make_unique<frmGraphicEdit>(shell);
        // The unique pointer owns the viewer. If closing the window deleted it as well, it would
        // be deleted twice.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        editor->openJogAndTeach();
        return editor;
    }
    EditorShell shell;
};

// The parameter picks the carrier: true runs a test over TCP, false over the serial port.
class JogAndTeach : public TeachFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(JogAndTeach, ATaughtJobArrivesLineByLine)
{
    use(GetParam() ? Carrier::Tcp : Carrier::Serial);
    auto editor = teachViewer();
    editor->show();
    EXPECT_EQ(editor->windowTitle(), "Jog and Teach Viewer");
    // The viewer has nothing to save until a job has arrived, so the button is hidden now and
    // expected to show after the completion message.
    EXPECT_FALSE(editor->cmdSave->isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->txtJob->isEnabled());
    EXPECT_TRUE(editor->receiveTimer()->isActive());
    if (GetParam()) {
        // Over TCP the viewer first has to connect; the job is sent once the simulator counts that
        // connection.
        ASSERT_TRUE(settle([&] { return sim.connectionCount() == 1; }));
    }

    ASSERT_EQ(sim.teachJob("PART1", { "G00X0Y0", "G01X1Y1", "G01X2Y1" }), 1);
    // The completion message marks the end of the transfer, so the text, the path and the state of
    // the link are checked after it.
    ASSERT_TRUE(settle([&] { return prompts.messages().contains("Jog and Teach Complete"); }));
    EXPECT_EQ(editor->windowTitle(), "Jog and Teach Viewer - PART1");
    EXPECT_TRUE(editor->cmdSave->isVisibleTo(editor.get()));
    EXPECT_EQ(editor->path(), home.file("PART1.JOB")) << "a name without extension is kept as a job";
    EXPECT_EQ(editor->jobText(), QByteArray("G00X0Y0\r\nG01X1Y1\r\nG01X2Y1\r\n"));
    EXPECT_EQ(editor->current(), 3);
    EXPECT_FALSE(editor->receiveTimer()->isActive());
    // Both carriers are looked at in both runs, so the one in use must have been closed and the
    // other must not have been left open.
    EXPECT_FALSE(link.socket().isOpen());
    EXPECT_FALSE(link.serialPort().isOpen());
    EXPECT_FALSE(QDir(InstallFolder::tempPath()).entryList({ "*.chk" }, QDir::Files).size())
        << "jog and teach keeps no history";
    editor->cmdSave->click();
    EXPECT_EQ(home.read("PART1.JOB"), QByteArray("G00X0Y0\r\nG01X1Y1\r\nG01X2Y1\r\n"));
}

TEST_P(JogAndTeach, ANameThatIsNoPlainFileIsRefused)
{
    use(GetParam() ? Carrier::Tcp : Carrier::Serial);
    auto editor = teachViewer();
    if (GetParam()) {
        ASSERT_TRUE(settle([&] { return sim.connectionCount() == 1; }));
    }
    // The name would lead out of the folder if it were used as a path. The viewer must drop the
    // name but still take the lines that come with it.
    ASSERT_EQ(sim.teachJob("../../etc/x", { "G01X1Y1" }), 1);
    ASSERT_TRUE(settle([&] { return prompts.messages().contains("Jog and Teach Complete"); }));
    // The refusal comes as the first message, ahead of the completion, so it is given while the
    // transfer is still being handled.
    EXPECT_TRUE(prompts.messages().first().contains("not a plain file name"));
    EXPECT_EQ(editor->windowTitle(), "Jog and Teach Viewer");
    // With no path taken over, the job has its text but no file it belongs to.
    EXPECT_TRUE(editor->path().isEmpty());
    EXPECT_EQ(editor->jobText(), QByteArray("G01X1Y1\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Carriers, JogAndTeach, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &info) { return std::string(carrierName(info.param)); });

// Save of a taught job under the name it arrived with, where the folder may hold a job of that
// name already: the operator's job is replaced only after a Yes.
struct TeachSave
{
    // It also becomes the last part of the test's name, so it must be unique among the rows and
    // made of letters and digits.
    const char *name;
    bool present; // the folder holds PART1.JOB before the job is taught
    std::optional<Prompts::Answer> answer; // to the question, when one is expected
    bool written;
};

// Failure messages then show the row by its name instead of its bytes.
std::ostream &operator<<(std::ostream &out, const TeachSave &row)
{
    return out << row.name;
}

class JogAndTeachSave : public TeachFixture, public ::testing::WithParamInterface<TeachSave>
{
};

TEST_P(JogAndTeachSave, AJobOfTheReceivedNameIsReplacedOnlyAfterYes)
{
    const TeachSave row = GetParam();
    use(Carrier::Tcp);
    const QByteArray theirs = "G01X5Y5\r\nM30\r\n";
    // The file is in lower case while the controller sends PART1, so the row also pins that the
    // clash is found without regard to case.
    if (row.present)
        home.write("part1.job", theirs);
    auto editor = teachViewer();
    editor->show();
    ASSERT_TRUE(settle([&] { return sim.connectionCount() == 1; }));
    ASSERT_EQ(sim.teachJob("PART1", { "G01X1Y1" }), 1);
    ASSERT_TRUE(settle([&] { return prompts.messages().contains("Jog and Teach Complete"); }));
    // The completion message is cleared away, so what is counted below comes from the save alone.
    prompts.clear();
    if (row.answer)
        prompts.answer(*row.answer);
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);

    // After a Yes the job goes into the file that was already there, under that file's spelling,
    // and no second file in capitals takes its place.
    const QString stored = row.present ? QStringLiteral("part1.job") : QStringLiteral("PART1.JOB");
    EXPECT_EQ(home.read(stored), row.written ? QByteArray("G01X1Y1\r\n") : theirs);
    if (row.present) {
        ASSERT_EQ(prompts.shown().size(), 1);
        const ScriptedPrompts::Shown &asked = prompts.shown().first();
        EXPECT_EQ(asked.text, "The job part1.job already exists. Replace it with this job?");
        EXPECT_EQ(asked.buttons, Prompts::Buttons::YesNo);
        // Enter and Escape both mean No, so the operator's job cannot be replaced by a key pressed
        // without reading the question.
        EXPECT_EQ(asked.defaultButton, Prompts::Answer::No);
        EXPECT_EQ(asked.escapeButton, Prompts::Answer::No);
    } else {
        EXPECT_TRUE(prompts.shown().isEmpty()) << "nothing to ask about";
    }
    // Once the job is written there, saving again asks nothing.
    if (row.written) {
        // The file now holds this editor's own job, so a second save must not ask, even though a
        // file of that name exists.
        prompts.clear();
        QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
        EXPECT_TRUE(prompts.shown().isEmpty());
    }
}

// Three rows cover the cases: no file and so no question, a file with No that keeps the old bytes,
// and a file with Yes that replaces them.
INSTANTIATE_TEST_SUITE_P(Rows, JogAndTeachSave,
    ::testing::Values(TeachSave { "Absent", false, std::nullopt, true },
        TeachSave { "PresentNo", true, Prompts::Answer::No, false },
        TeachSave { "PresentYes", true, Prompts::Answer::Yes, true }),
    [](const ::testing::TestParamInfo<TeachSave> &info) { return std::string(info.param.name); });

} // namespace

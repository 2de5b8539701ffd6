// The text-job editor window driven as the operator drives it.
#include "core/ui/placement.h"
#include "textjob/ui/frmedit.h"

#include "core/settings.h"
#include "core/ui/splitter.h"
#include "fakeshell.h"
#include "support/temphome.h"
#include "textjob/textjob.h"
#include "textjob/ui/plainjobpreview.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <clocale>
#include <memory>

namespace {

// Drives a real editor window over a temporary home folder, a fake shell and a job object the test
// can inspect. Input enters as key strokes, mouse events or hand-emitted widget signals. The
// editor turns it into changes of the job, its selection and its file, and the tests compare these
// with what the widgets show. Questions are answered from a script, so an answer or a file name
// has to be queued before the action that asks for it. Lines are usually put into the job before
// open(), because the window shows the job it is given. Later tests swap in a recording property
// grid and check the legend's geometry.
class Editor : public ::testing::Test
{
protected:
    TempHome home;
    FakeShell shell;
    TextJob job;
    // Declared last, so it is destroyed first: the window holds on to the shell and the job and
    // must not outlive them.
    std::unique_ptr<frmEdit> editor;

    ScriptedPrompts &prompts() { return shell.scripted(); }

    void open()
    {
        editor = std::make_unique<frmEdit>(shell, job);
        // The unique_ptr owns the window. If closing deleted it too, a test that calls close()
        // would be left with a dangling pointer and a second delete.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        editor->resize(1200, 800);
        editor->show();
    }
    // Picks an entry of the job-file list as the operator does: the list takes the focus
    // (the save question), then the entry is chosen.
    void focusFileList()
    {
        // The event is sent by hand instead of calling setFocus(), so the list sees a FocusIn even
        // when the test window is not the active one.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(editor->cmbFile, &focus);
    }
    void pickFile(const QString &name)
    {
        focusFileList();
        const int at = editor->cmbFile->findText(name);
        // findText matches case here, so name must be spelled as it is listed. A failed ASSERT
        // leaves only this helper, and the calling test runs on.
        ASSERT_GE(at, 0) << name.toStdString();
        editor->cmbFile->setCurrentIndex(at);
        // setCurrentIndex() alone does not emit activated(), the signal Qt keeps for a choice made
        // by the user, so it is emitted here.
        emit editor->cmbFile->activated(at);
    }
    QWidget *previewWidget() { return editor->preview().widget(); }
    QPoint pixelOf(double x, double y)
    {
        // The cast to a reference throws if the preview is of another type. Rounding to whole
        // pixels shifts a point by up to half a pixel, which is why positions are compared with a
        // tolerance later on.
        const double scale = dynamic_cast<PlainJobPreview &>(editor->preview()).pixelsPerUnit();
        return QPoint(qRound(x * scale), qRound(y * scale));
    }
    // A press sent straight to the preview, so that two presses in a row are never taken for
    // a double click.
    void press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, previewWidget()->mapToGlobal(at), button, button, modifiers);
        QApplication::sendEvent(previewWidget(), &event);
    }
    void typeComment(const QString &text)
    {
        // Text is added behind what the box holds, so typing "!" into the comment "b" gives "b!".
        editor->txtComments->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->txtComments, text);
    }
    QStringList fileEntries() const
    {
        QStringList list;
        for (int i = 0; i < editor->cmbFile->count(); ++i)
            list << editor->cmbFile->itemText(i);
        return list;
    }
};

TEST_F(Editor, LoadsWithNewSelectedAndNothingRead)
{
    home.write("PART.TJB", "COMMENT,c\r\n0,1,1,0,,0,0,0,0,A@@,\r\n");
    home.write("other.tjb", "");
    job.setLines({ "0,0,0,0,,0,0,0,0,Kept@@," });
    job.selection().ToggleLineSelection(5, false);
    open();

    EXPECT_EQ("Edit Job", editor->windowTitle());
    EXPECT_EQ("<NEW>", editor->cmbFile->currentText());
    // The names are sorted without regard to case: a plain byte order would put PART.TJB before
    // other.tjb.
    EXPECT_EQ(QStringList({ "<NEW>", "other.tjb", "PART.TJB" }), fileEntries());
    EXPECT_EQ("0", job.selection().strSelectedLines());
    EXPECT_EQ(QStringList { "0,0,0,0,,0,0,0,0,Kept@@," }, job.strJobLines())
        << "loading the window keeps the lines of the job open before";
    // Captions count from 1 while the selection counts from 0, and the "@@" that ends the text in
    // the stored line is not shown.
    EXPECT_EQ("Line 1: Kept", editor->cmbLine->itemText(0));
    EXPECT_FALSE(job.bJobChanged());
    EXPECT_NEAR(0.68, editor->dblSplitRatio(), 1e-9);
    EXPECT_TRUE(prompts().shown().isEmpty());

    const QList<std::pair<QPushButton *, const char *>> buttons { { editor->cmdUpload, "&Upload" },
        { editor->cmdDownload, "&Download" }, { editor->cmdDownloadRun, "D/L and Run" },
        { editor->cmdNewLine, "&New Line" }, { editor->cmdDeleteLine, "&Delete Line" },
        { editor->cmdReorder, "&Reorder" }, { editor->CmdLockImage, "&Lock Image" },
        { editor->cmdOpenFile, "&Open File" } };
    for (const auto &[button, caption] : buttons)
        EXPECT_EQ(QString(caption), button->text());
    EXPECT_TRUE(editor->cmdUpload->isEnabled());
    EXPECT_EQ("Job Comments", editor->lblComments->text());
}

TEST_F(Editor, FillJobFileListLoadsTheNamedJobAndAddsAFullPath)
{
    home.write("PART.TJB", "COMMENT,first\r\n0,1,1,0,,0,0,0,0,ABC@@,\r\n4,2,2\r\n");
    open();
    // The name is given in lower case on purpose; the list must settle on its own entry PART.TJB
    // and not add a second one.
    editor->FillJobFileList("part.tjb");
    EXPECT_EQ("PART.TJB", editor->cmbFile->currentText()) << "names are matched without regard to case";
    EXPECT_EQ(2, job.iJobLineCount());
    EXPECT_EQ("first", editor->txtComments->toPlainText());
    EXPECT_EQ("Line 1: ABC", editor->cmbLine->itemText(0));
    // A line of type 4 carries no text and is captioned MOVE.
    EXPECT_EQ("Line 2: MOVE", editor->cmbLine->itemText(1));
    EXPECT_FALSE(job.bJobChanged()) << "filling the comment box is no edit";

    home.write("sub/Far.tjb", "0,5,5\r\n");
    const QString path = home.file("sub/Far.tjb");
    // The file lies in a subfolder, so it has no entry of its own yet: it is added under its full
    // path, and its job is loaded as well.
    editor->FillJobFileList(path);
    EXPECT_EQ(path, editor->cmbFile->currentText());
    EXPECT_EQ(QStringList { "0,5,5" }, job.strJobLines());
}

TEST_F(Editor, NewLineWritesThePointWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns a pointer into storage that the next call may overwrite, so the old name
    // is copied into a string before the locale is changed.
    const std::string oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // Qt's locale and the C library's are separate settings, and number formatting may go through
    // either one, so both are switched to a decimal comma.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    open();
    QTest::mouseClick(editor->cmdNewLine, Qt::LeftButton);
    // Both locales are put back before the first ASSERT, since a failing ASSERT returns at once
    // and would leave the German settings to the tests that follow.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, oldNumeric.c_str());

    ASSERT_EQ(1, job.iJobLineCount());
    // Fields are separated by commas, so a height written as 0,125 would become two fields and
    // push all later ones out of place.
    EXPECT_EQ("0,0,0,0.125,FONT1.fnt,0,0,0,0,New@@,1", job.strJobLines().at(0));
    EXPECT_TRUE(job.strJobComment().startsWith("Job created by ")) << job.strJobComment().toStdString();
    EXPECT_EQ(job.strJobComment(), editor->txtComments->toPlainText());
    EXPECT_EQ("Line 1: New", editor->cmbLine->currentText());
    EXPECT_TRUE(job.bJobChanged());
}

TEST_F(Editor, NewLineOnAFullJobSaysSo)
{
    QStringList lines;
    // Fills the job exactly to its limit, so that the next line is the first one too many.
    for (int i = 0; i < TextJob::MaxLines; ++i)
        lines << "0,0,0";
    job.setLines(lines);
    open();
    QTest::mouseClick(editor->cmdNewLine, Qt::LeftButton);
    EXPECT_EQ(TextJob::MaxLines, job.iJobLineCount());
    // The refusal is a single message and the line count stays as it was.
    ASSERT_EQ(1, prompts().messages().size());
    EXPECT_TRUE(prompts().lastMessage().contains("1001"));
}

TEST_F(Editor, DeleteLineButtonKeepsTheJobWithinItsLines)
{
    job.setLines({ "0,0,0,0,,0,0,0,0,A@@,", "0,0,0,0,,0,0,0,0,B@@,", "0,0,0,0,,0,0,0,0,C@@," });
    open();
    // Emitting activated(2) selects the third line, as a choice in the line list would; the
    // selection is zero-based.
    emit editor->cmbLine->activated(2);
    EXPECT_EQ("2", job.selection().strSelectedLines());
    QTest::mouseClick(editor->cmdDeleteLine, Qt::LeftButton);
    EXPECT_EQ(2, job.iJobLineCount());
    EXPECT_EQ("0", job.selection().strSelectedLines()) << "the last line went: line 0 is selected";
    QTest::mouseClick(editor->cmdDeleteLine, Qt::LeftButton);
    QTest::mouseClick(editor->cmdDeleteLine, Qt::LeftButton);
    // Two lines were left after the first deletion, so this press meets an empty job and has to
    // leave it at 0 lines.
    QTest::mouseClick(editor->cmdDeleteLine, Qt::LeftButton);
    EXPECT_EQ(0, job.iJobLineCount());
    EXPECT_EQ(0, editor->cmbLine->count());
}

TEST_F(Editor, SaveQuestionOnlyAfterAChange)
{
    home.write("A.TJB", "COMMENT,a\r\n0,1,1\r\n");
    home.write("B.TJB", "COMMENT,b\r\n0,2,2\r\n");
    open();
    pickFile("A.TJB");
    pickFile("B.TJB");
    EXPECT_TRUE(prompts().shown().isEmpty()) << "picking another job without a change asks nothing";
    EXPECT_EQ(QStringList { "0,2,2" }, job.strJobLines());

    typeComment("!");
    EXPECT_TRUE(job.bJobChanged());
    EXPECT_EQ("b!", job.strJobComment());
    // Queued before the pick, because the question comes up while pickFile() is running.
    prompts().answer(Prompts::Answer::Yes);
    pickFile("A.TJB");
    // The pick sends both a focus event and an activation, yet the question may appear only once.
    EXPECT_EQ(QStringList { "Do you want to save this job?" }, prompts().messages());
    // The job already has a name, so Yes writes straight to B.TJB; no file name was prepared for a
    // save dialog.
    EXPECT_EQ("COMMENT,b!\r\n0,2,2\r\n", home.read("B.TJB"));
    EXPECT_EQ("A.TJB", editor->cmbFile->currentText());
    EXPECT_EQ(QStringList { "0,1,1" }, job.strJobLines());

    // Messages pile up from one pick to the next; without clearing, the list below would hold the
    // question twice.
    prompts().clear();
    typeComment("?");
    prompts().answer(Prompts::Answer::No);
    pickFile("B.TJB");
    EXPECT_EQ(QStringList { "Do you want to save this job?" }, prompts().messages());
    EXPECT_EQ("COMMENT,a\r\n0,1,1\r\n", home.read("A.TJB")) << "No saves nothing";
}

TEST_F(Editor, YesWithACancelledSaveDialogKeepsTheEdits)
{
    home.write("A.TJB", "COMMENT,a\r\n0,1,1\r\n");
    open();
    // Adding a line to the unnamed job marks it as changed, which is what brings up the save
    // question.
    QTest::mouseClick(editor->cmdNewLine, Qt::LeftButton);
    const QStringList edited = job.strJobLines();

    // Yes, then the save dialog is cancelled (no file prepared): the pick is not made.
    prompts().answer(Prompts::Answer::Yes);
    pickFile("A.TJB");
    EXPECT_EQ(1, prompts().messages().size())
        << "one question, when the pick would replace the job: " << prompts().messages().join("|").toStdString();
    // The list was already set to A.TJB by the pick, so the editor has to turn it back to the job
    // that is still open.
    EXPECT_EQ("<NEW>", editor->cmbFile->currentText());
    EXPECT_EQ(edited, job.strJobLines());
    EXPECT_TRUE(job.bJobChanged());

    // Closing the window is refused the same way.
    prompts().answer(Prompts::Answer::Yes);
    // close() returns false when the window refuses its close event. The editor therefore stays
    // open and can be closed again below.
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(edited, job.strJobLines());
    EXPECT_TRUE(job.bJobChanged());

    // Answered with a name, the job is written and the list shows it.
    prompts().answer(Prompts::Answer::Yes);
    // With a file name ready the dialog succeeds, the save goes through and the window may close.
    prompts().chooseFile(home.file("NEWJOB.TJB"));
    EXPECT_TRUE(editor->close());
    EXPECT_TRUE(home.exists("NEWJOB.TJB"));
}

// The save dialog answers with a path: a job saved into the installation folder is listed
// once, by its name.
TEST_F(Editor, AJobSavedThroughTheDialogIsListedOnce)
{
    job.setLines({ "0,1,1,0,,0,0,0,0,A@@," });
    open();
    prompts().chooseFile(home.file("NEWJOB.TJB"));
    QString name;
    // The job was never saved, so the save goes through the dialog and takes the path prepared
    // above.
    ASSERT_TRUE(editor->SaveTjbFile(name));
    QStringList entries;
    for (int i = 0; i < editor->cmbFile->count(); ++i)
        entries << editor->cmbFile->itemText(i);
    // The filter ignores case and also matches a full path, so a second entry for the same file
    // would show up under either spelling.
    EXPECT_EQ(QStringList { "NEWJOB.TJB" }, entries.filter("NEWJOB", Qt::CaseInsensitive))
        << entries.join('|').toStdString();
    EXPECT_EQ("NEWJOB.TJB", editor->cmbFile->currentText());
    EXPECT_EQ("NEWJOB.TJB", job.fileName());
}

TEST_F(Editor, EnterIsDroppedInTheComment)
{
    open();
    QTest::keyClicks(editor->txtComments, "ab");
    QTest::keyClick(editor->txtComments, Qt::Key_Return);
    // Return is the main key and Enter the one on the keypad; Qt reports them as different keys,
    // so both are tried. The comment takes up a single line of the job file, which a line break
    // would split.
    QTest::keyClick(editor->txtComments, Qt::Key_Enter);
    QTest::keyClicks(editor->txtComments, "c");
    EXPECT_EQ("abc", job.strJobComment());
    EXPECT_EQ("abc", editor->txtComments->toPlainText());
}

TEST_F(Editor, RightClickMovesWithOrWithoutTheQuestion)
{
    job.setLines({ "0,1,1,0,,0,0,0,0,A@@," });
    // Each row gives the PromptMove setting, the queued answer if there is one, whether a question
    // is expected, and whether the object ends up moved.
    const struct
    {
        const char *promptMove;
        std::optional<Prompts::Answer> answer;
        bool asked;
        bool moved;
    } cases[] = {
        { "0", std::nullopt, false, true },
        { "1", Prompts::Answer::No, true, false },
        { "1", Prompts::Answer::Yes, true, true },
    };
    for (const auto &c : cases) {
        // An earlier round may have moved the object, so each one starts again with X at 1 and a
        // clean change flag.
        job.setLines({ "0,1,1,0,,0,0,0,0,A@@," });
        job.setUnchanged();
        // Written before the window opens, so the value is in place whether the editor reads it
        // then or at the click.
        modMain::WriteSetting("Settings", "PromptMove", c.promptMove);
        open();
        prompts().clear();
        if (c.answer)
            prompts().answer(*c.answer);
        press(Qt::RightButton, {}, pixelOf(2, 3));
        EXPECT_EQ(c.asked, !prompts().messages().isEmpty()) << c.promptMove;
        if (c.asked) {
            EXPECT_TRUE(prompts().lastMessage().startsWith("Do you wish to move this object to "));
            EXPECT_EQ(Prompts::Answer::No, prompts().shown().last().defaultButton) << "Enter does not move";
            // Escape has to count as No too, so that dismissing the question cannot move the
            // object.
            EXPECT_EQ(Prompts::Answer::No, prompts().shown().last().escapeButton);
        }
        const JobObject o = job.GetJobObject(0);
        // The object starts at X 1 and the click is at X 2, so 0.05 leaves room for pixel rounding
        // and still tells moved from unmoved.
        EXPECT_EQ(c.moved, std::abs(o.XPos - 2) < 0.05) << c.promptMove << " X " << o.XPos;
        EXPECT_EQ(c.moved, job.bJobChanged()) << c.promptMove;
        // The next open() builds its new window before the pointer lets go of the old one; without
        // this reset two editors would share the job for a while.
        editor.reset();
    }
}

TEST_F(Editor, IndexFixtureSideInTheStatusTextAndTheMove)
{
    job.setLines({ "0,1,1,0,,0,0,0,0,A@@," });
    modMain::WriteSetting("Settings", "PromptMove", "0");
    open();
    // With flats 2 units high, Y 5.5 lies past two whole flats: 5.5 - 2 * 2 = 1.5, on side 3. The
    // status text and the move both have to come to that result.
    dynamic_cast<PlainJobPreview &>(editor->preview()).setIndexFixtureFlat(2.0);
    QSignalSpy status(editor.get(), &frmEdit::statusPanelText);
    const QPoint at = pixelOf(1.25, 5.5);
    QMouseEvent move(
        QEvent::MouseMove, at, previewWidget()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(previewWidget(), &move);
    // Guards the calls to last() below, which need a non-empty list.
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(1, status.last().at(0).toInt());
    const QString text = status.last().at(1).toString();
    EXPECT_TRUE(text.endsWith(" , 1.500 Side 3")) << text.toStdString();

    press(Qt::RightButton, {}, at);
    // The same point used for the status text now moves the object, so what the operator reads and
    // what is stored must agree.
    EXPECT_EQ(3, job.GetJobObject(0).Side);
    EXPECT_NEAR(1.5, job.GetJobObject(0).YPos, 0.05);
}

TEST_F(Editor, LeftClickPicksTheNearestLineAndCtrlAddsIt)
{
    job.setLines({ "0,1,1,0,,0,0,0,0,A@@,", "0,3,3,0,,0,0,0,0,B@@,", "0,3,1,0,,0,0,0,0,C@@," });
    open();
    // The point is about 0.14 from B at (3,3), 2.1 from C at (3,1) and 2.8 from A at (1,1), so B,
    // index 1, is picked.
    press(Qt::LeftButton, {}, pixelOf(2.9, 3.1));
    EXPECT_EQ("1", job.selection().strSelectedLines());
    EXPECT_EQ("Line 2: B", editor->cmbLine->currentText());
    // C is nearest at 0.2. Ctrl keeps B selected and adds index 2; a plain press would have
    // replaced the selection.
    press(Qt::LeftButton, Qt::ControlModifier, pixelOf(3, 0.8));
    EXPECT_EQ("1,2", job.selection().strSelectedLines());
}

TEST_F(Editor, DraggingTheBarFarLeftLeavesATenth)
{
    open();
    const int before = editor->pic->width();
    // A distance far beyond the window's width, so that only the lower limit can decide the
    // result.
    emit editor->Splitter1->Moved(-100000);
    EXPECT_DOUBLE_EQ(0.1, editor->dblSplitRatio());
    // A tenth of the 1200 pixel window is 120; two pixels are allowed for rounding.
    EXPECT_NEAR(editor->width() * 0.1, editor->pic->width(), 2);
    EXPECT_LT(editor->pic->width(), before);
    // The bar has to follow to the picture's right edge, or the two would overlap or leave a gap.
    EXPECT_EQ(editor->pic->width(), editor->Splitter1->x());
}

TEST_F(Editor, OpenFileOpensTheNamedFileInItsEditor)
{
    home.write("ABC.JOB", "G00X0Y0\r\n");
    // Window kinds left out of this list have no editor, which the .PAN line below relies on.
    shell.recordEditors({ FileKind::GcodeJob, FileKind::Cap, FileKind::Fill });
    job.setLines({ "2,0,0,0,,0,0,0,0,abc.job@@,", "10,0,0,0,,0,0,0,0,Red cap@@,", "7,0,0,0,,0,0,0,0,GONE.FIL@@,",
        "0,0,0,0,,0,0,0,0,Text@@,", "5,0,0,0,,0,0,0,0,P.PAN@@,", "9,0,0,0,,0,0,0,0,..\\X.JOB@@," });
    open();
    auto openLine = [&](int line) {
        emit editor->cmbLine->activated(line);
        // The button is shown only for an object that names a file. A hidden one is not clicked,
        // so the count of opened windows shows that nothing happened.
        if (editor->cmdOpenFile->isVisible())
            QTest::mouseClick(editor->cmdOpenFile, Qt::LeftButton);
    };

    openLine(0);
    openLine(0);
    ASSERT_EQ(2, shell.opened.size()) << "each press opens a window of its own";
    EXPECT_EQ(FileKind::GcodeJob, shell.opened.at(1).kind);
    // The line says abc.job, but the editor is handed the name as it is spelled on disk.
    EXPECT_EQ("ABC.JOB", shell.opened.at(1).path);

    openLine(1);
    EXPECT_EQ(FileKind::Cap, shell.opened.last().kind);
    EXPECT_EQ("Red cap", shell.opened.last().path) << "a table entry is handed over unchanged";

    openLine(2);
    EXPECT_EQ(FileKind::Fill, shell.opened.last().kind);
    // A missing file still opens a window, on a new file, and the message tells the operator why.
    EXPECT_EQ("<NEW>", shell.opened.last().path);
    EXPECT_EQ("GONE.FIL was not found; the editor opens a new file.", prompts().lastMessage());

    openLine(3);
    EXPECT_FALSE(editor->cmdOpenFile->isVisible()) << "a text object names no file";
    EXPECT_EQ(4, shell.opened.size());

    prompts().clear();
    openLine(4);
    EXPECT_EQ(4, shell.opened.size());
    EXPECT_TRUE(prompts().lastMessage().contains("not available yet")) << prompts().lastMessage().toStdString();

    prompts().clear();
    // The name leads out of the folder with "..", so it is refused before any editor is opened.
    openLine(5);
    EXPECT_EQ(4, shell.opened.size());
    EXPECT_TRUE(prompts().lastMessage().contains("not a plain file name"));

    job.selection().ToggleLineSelection(0, false);
    job.selection().ToggleLineSelection(1, true);
    editor->OpenObjectFileEditor();
    // Opening by a direct call and by a double click are both tried, and each must do nothing.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), previewWidget()->mapToGlobal(QPointF(1, 1)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(previewWidget(), &dbl);
    EXPECT_EQ(4, shell.opened.size()) << "nothing opens while several lines are selected";
}

// A property grid that records what the editor asks of it.
class RecordingGrid : public PropertyGridPane
{
public:
    QWidget *widget() override { return &box; }
    void FillPropertyGrid() override { calls << "fill"; }
    void ClearPropertyEditor() override { calls << "clear"; }
    void closeValueEditor() override { calls << "close"; }
    void openFirstRowEditor() override { calls << "first"; }
    void openCurrentRowEditor() override { calls << "current"; }
    // Kept as a flag and not added to calls, so that the exact call lists compared below are not
    // disturbed by it.
    void setIndexFixtureShown(bool shown) override { indexFixture = shown; }
    void SetPositionFromClick(float x, float y, qint16 side) override
    {
        // Rounded to whole units, which hides the small offset left by the pixel position of the
        // click.
        calls << QString("position %1 %2 %3").arg(qRound(x)).arg(qRound(y)).arg(side);
    }

    // A plain member that widget() lends out; the grid remains its owner.
    QLineEdit box;
    QStringList calls;
    bool indexFixture = false;
};

TEST_F(Editor, GridPaneGetsTheMoveAndTheFirstRow)
{
    job.setLines({ "0,1,1,0,,0,0,0,0,A@@," });
    modMain::WriteSetting("Settings", "PromptMove", "0");
    open();
    auto grid = std::make_unique<RecordingGrid>();
    // The editor takes over the grid, so this raw pointer is good only for as long as the editor
    // keeps it.
    RecordingGrid *g = grid.get();
    editor->setPropertyGrid(std::move(grid));
    g->calls.clear();
    press(Qt::RightButton, {}, pixelOf(3, 2));
    // The order matters: the open value editor is closed first, then the new position is set, then
    // the rows are filled again. value() gives an empty string for a missing entry, so a short
    // list fails the check and does not crash.
    EXPECT_EQ("close", g->calls.value(0));
    EXPECT_EQ("position 3 2 1", g->calls.value(1));
    EXPECT_EQ("fill", g->calls.value(2));

    g->calls.clear();
    QTest::mouseClick(editor->cmdNewLine, Qt::LeftButton);
    EXPECT_EQ(QStringList({ "fill", "first" }), g->calls);

    // A plain pick opens the editor of the current row; a Ctrl pick only changes the selection.
    g->calls.clear();
    press(Qt::LeftButton, {}, pixelOf(1, 1));
    EXPECT_EQ(QStringList({ "fill", "current" }), g->calls);
    g->calls.clear();
    // No "current" may follow: opening a value editor would get in the way of someone still
    // gathering lines with Ctrl.
    press(Qt::LeftButton, Qt::ControlModifier, pixelOf(0, 0));
    EXPECT_EQ(QStringList { "fill" }, g->calls);

    // The preview's index fixture reaches the grid at every fill.
    EXPECT_FALSE(g->indexFixture);
    dynamic_cast<PlainJobPreview &>(editor->preview()).setIndexFixtureFlat(2.0);
    editor->Refresh();
    EXPECT_TRUE(g->indexFixture);
}

} // namespace

namespace {

// A larger font than the legend's places were drawn for: every caption and button of the
// legend row shows whole and nothing overlaps what follows it.
TEST_F(Editor, LegendCaptionsShowWholeInALargerFont)
{
    open();
    QFont big = editor->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    // Set on the legend alone; its children inherit the font and have to be placed anew.
    editor->fraLegend->setFont(big);
    editor->resize(1600, 800);
    // Lets pending font, resize and layout events run before any geometry is read.
    QApplication::processEvents();
    QWidget *previous = nullptr;
    for (int i = 0; i < 5; ++i) {
        // Caption i is followed by colour box i, and that box must end before caption i + 1
        // begins; previous carries it into the next round.
        QLabel *label = editor->lblColor[i];
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
        if (previous) {
            EXPECT_LE(previous->geometry().right(), label->geometry().left()) << label->text().toStdString();
        }
        EXPECT_LE(label->geometry().right(), editor->picColor[i]->geometry().left()) << label->text().toStdString();
        previous = editor->picColor[i];
    }
    // The buttons follow on the row, or on a row of their own below it, inside the legend.
    const QRect lock = editor->CmdLockImage->geometry();
    EXPECT_TRUE(previous->geometry().right() <= lock.left() || previous->geometry().bottom() < lock.top());
    EXPECT_GE(editor->CmdLockImage->width(), Placement::neededWidth(editor->CmdLockImage));
    // A child's geometry is given in its parent's coordinates, so it can be compared with the
    // legend's rect() directly.
    EXPECT_TRUE(editor->fraLegend->rect().contains(lock));
}

// A legend narrower than its row (the first-start window): the buttons go on a row of their
// own, both inside the legend and the window, none over another.
TEST_F(Editor, ANarrowLegendKeepsBothButtonsInside)
{
    open();
    editor->resize(1000, 480);
    // The job is empty, so no object would bring this button up; it is shown by hand to make both
    // buttons compete for the space.
    editor->cmdOpenFile->show();
    QApplication::processEvents();
    const QRect legend = editor->fraLegend->rect();
    const QRect lock = editor->CmdLockImage->geometry();
    // From here on open is this rectangle and hides the fixture's open() method.
    const QRect open = editor->cmdOpenFile->geometry();
    EXPECT_TRUE(legend.contains(lock)) << lock.x() << "," << lock.y() << " in " << legend.width();
    EXPECT_TRUE(legend.contains(open)) << open.x() << "," << open.y() << " in " << legend.width();
    EXPECT_FALSE(lock.intersects(open));
    for (QLabel *caption : editor->lblColor)
        EXPECT_FALSE(caption->geometry().intersects(lock)) << caption->text().toStdString();
    EXPECT_GE(editor->cmdOpenFile->width(), Placement::neededWidth(editor->cmdOpenFile));
}

} // namespace

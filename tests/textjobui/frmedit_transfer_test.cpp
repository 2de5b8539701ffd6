// The editor's Download, "D/L and Run" and Upload buttons, pressed as the operator presses
// them, against the simulated controller on loopback.
#include "textjob/ui/frmedit.h"

#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "support/fakeshell.h"
#include "support/typetext.h"
#include "textjob/jobline.h"
#include "textjob/textjob.h"
#include "transfers/transfertest.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using SimShell = FakeShell;

// Presses the editor's transfer buttons and checks both ends: the commands and files that reached
// the simulated controller, and the prompts and files left on the operator's side. Commands arrive
// over a link, so a test first waits with settleCommands() for a number of them. It may also send
// a sentinel, whose arrival as the sole entry proves that nothing was sent before it. Answers,
// picks and handlers have to be set up before the press that uses them. Job files are built from
// lines formatted here, where a line that cannot be formatted becomes an empty string.
QString jobLine(qint32 type, const QString &text)
{
    JobObject o;
    o.Type = type;
    o.Text = text;
    return FormatJobLine(o, QStringLiteral("0.000")).valueOr(QString());
}

class EditorTransfer : public TransferTest
{
protected:
    // Built from the parts of the transfer fixture, so the editor talks to the same link, screens,
    // prompts and clock that the tests look at.
    SimShell shell { link, screens, prompts, clock };
    // The job gets the same prompts as the shell, so its messages land in the same list as the
    // editor's.
    TextJob job { prompts };
    std::unique_ptr<frmEdit> editor;

    void open(const QString &name = QString())
    {
        editor = std::make_unique<frmEdit>(shell, job);
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        editor->resize(1000, 700);
        editor->show();
        // Without a name the window stays on the new, unnamed job.
        if (!name.isEmpty())
            editor->FillJobFileList(name);
    }
    // A real click, so a disabled button ignores it as it would for the operator.
    void press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    bool buttonsEnabled() const
    {
        // True only when all three are enabled; a test for "all disabled" has to look at each
        // button by itself.
        return editor->cmdUpload->isEnabled() && editor->cmdDownload->isEnabled()
            && editor->cmdDownloadRun->isEnabled();
    }
};

TEST_F(EditorTransfer, DownloadSavesTheJobFirstAndSendsItWithItsFiles)
{
    home.write("PART.JOB", "G00X1Y1\r\n");
    home.write("FIX1.FIX", "1\r\n");
    home.write("PART.TJB", WriteTjb("old", { jobLine(JobGraphic, "PART.JOB") }));
    // A fixture is set, but no fixture switch has been given to the editor yet, so the first
    // download must leave it out.
    setSetting("Fixture", "FIX1.FIX");
    open("PART.TJB");
    // Changes the comment in the box only. The file still says "old", so finding "new" at the
    // controller shows that the job was saved before it was sent.
    editor->txtComments->setPlainText("new");
    ASSERT_TRUE(job.bJobChanged());

    press(editor->cmdDownload);
    ASSERT_TRUE(settleCommands(2));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ((QStringList { "JOB PART", "ZX9100DFILE PART.TJB", kSentinel }), commands())
        << "the fixture goes only with View > Fixture on";
    EXPECT_EQ(WriteTjb("new", { jobLine(JobGraphic, "PART.JOB") }), sim.file("PART.TJB"));
    EXPECT_FALSE(job.bJobChanged());
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
    EXPECT_TRUE(buttonsEnabled());

    sim.clearLog();
    prompts.clear();
    bool fixtureOn = true;
    // The switch is a callback the editor asks for the current state, here always on.
    editor->setFixtureSwitch([&] { return fixtureOn; });
    press(editor->cmdDownloadRun);
    // The files a job needs go ahead of the job itself, and the run command comes last, once
    // everything it names is in place.
    const QStringList run { "JOB PART", "ZX9100DFILE FIX1.FIX", "ZX9100DFILE PART.TJB",
        "ZX9100RUNFIX FIX1.FIX,PART.TJB" };
    // Seven in all: three from the first download, with its sentinel, and the four of run.
    ASSERT_TRUE(settleCommands(int(3 + run.size())));
    EXPECT_EQ(run, commands());
    EXPECT_EQ(QStringList { "Download and Run Complete" }, prompts.messages());
}

TEST_F(EditorTransfer, NewJobWithCancelledSaveDialogSendsNothing)
{
    open();
    ASSERT_EQ(TextJob::newName(), editor->cmbFile->currentText());
    for (QPushButton *b : { editor->cmdDownload, editor->cmdDownloadRun })
        press(b); // the save dialog is cancelled
    // Nothing is expected, so there is no count to wait for; the sentinel marks the point up to
    // which the log is complete.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, commands());
    EXPECT_TRUE(prompts.messages().isEmpty());
    // No wait screen came up either, so the press ended before any transfer began.
    EXPECT_TRUE(screens.waits.isEmpty());
}

TEST_F(EditorTransfer, CutShortJobIsNotSentWithoutAQuestion)
{
    QStringList lines;
    // Four lines over the limit: loading keeps the first 1001 of 1005 and marks the job as
    // truncated.
    for (int i = 0; i < TextJob::MaxLines + 4; ++i)
        lines << jobLine(JobNormal, QStringLiteral("L%1").arg(i));
    const QByteArray file = WriteTjb("", lines);
    home.write("BIG.TJB", file);
    open("BIG.TJB");
    ASSERT_TRUE(job.truncated());
    // Drops whatever was shown while loading, so the first message checked below comes from the
    // download.
    prompts.clear();

    prompts.answer(Prompts::Answer::No);
    press(editor->cmdDownload);
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, commands());
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.messages().first().contains("without the lines after the first 1001"))
        << prompts.messages().first().toStdString();
    EXPECT_FALSE(prompts.messages().contains("Download Complete"));
    // Saving the shortened job before the download would have cost the file its last four lines.
    EXPECT_EQ(file, home.read("BIG.TJB")) << "the file keeps every line";
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(EditorTransfer, ButtonsAreDisabledAndTheWindowStaysWhileATransferRuns)
{
    open();
    int calls = 0;
    bool enabledDuring = true;
    bool closed = true;
    // Takes the place of the real transfer and runs inside the press, so the window can be
    // examined in the middle of one.
    editor->setTransferHandler([&](frmEdit::Transfer) {
        ++calls;
        enabledDuring
            = editor->cmdUpload->isEnabled() || editor->cmdDownload->isEnabled() || editor->cmdDownloadRun->isEnabled();
        // A second press, as the link's waits let it through, and a close.
        editor->cmdDownload->click();
        // The window has to refuse to close while the transfer code is still running in it.
        closed = editor->close();
    });
    press(editor->cmdDownloadRun);
    // The nested click on Download met a disabled button, so the handler was not entered a second
    // time.
    EXPECT_EQ(1, calls);
    EXPECT_FALSE(enabledDuring);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(buttonsEnabled()) << "enabled again afterwards";
    press(editor->cmdUpload);
    // Upload goes through the same handler. Its own nested click is ignored as well, so the count
    // rises by just one.
    EXPECT_EQ(2, calls);
}

TEST_F(EditorTransfer, UploadOpensTheFetchedJobWithItsFiles)
{
    sim.putFile("PART.TJB", WriteTjb("from the machine", { jobLine(JobGraphic, "A.JOB"), jobLine(JobCap, "Red") }));
    sim.putFile("A.JOB", "G00X2Y2\r\n");
    home.write("OPEN.TJB", WriteTjb("", { jobLine(JobNormal, "X") }));
    open("OPEN.TJB");
    editor->txtComments->setPlainText("edited");
    // Stands for the operator's choice in the file list, which is asked for during the press.
    screens.picks.enqueue({ "PART.TJB" });
    prompts.answer(Prompts::Answer::No); // the open job's edits are let go

    press(editor->cmdUpload);
    // The list of jobs, the chosen job, then the file its graphic line names. The cap line "Red"
    // is a table entry and causes no request of its own.
    EXPECT_EQ((QStringList { "ZX9100FILES *.TJB", "ZX9100FILE PART.TJB", "ZX9100FILE A.JOB" }), commands());
    EXPECT_EQ(QStringList { "Do you want to save this job?" }, prompts.messages());
    EXPECT_EQ("PART.TJB", editor->cmbFile->currentText());
    EXPECT_EQ("from the machine", editor->txtComments->toPlainText());
    EXPECT_EQ(2, job.iJobLineCount());
    EXPECT_EQ("G00X2Y2\r\n", home.read("A.JOB"));
    // The edited comment was dropped by the No, so the job that was open before is still on disk
    // as it was.
    EXPECT_EQ(WriteTjb("", { jobLine(JobNormal, "X") }), home.read("OPEN.TJB"));
    EXPECT_FALSE(home.exists("Default.cap"));
}

} // namespace

TEST_F(EditorTransfer, ACommentTheControllerCannotStoreIsRefusedAndNothingIsSaved)
{
    home.write("PART.JOB", "G00X1Y1\r\n");
    const QByteArray old = WriteTjb("old", { jobLine(JobGraphic, "PART.JOB") });
    home.write("PART.TJB", old);
    open("PART.TJB");
    editor->activateWindow();
    // Keyboard focus is given only to an active window; without this wait focusWidget() could be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    editor->txtComments->setFocus();
    ASSERT_EQ(editor->txtComments, QApplication::focusWidget());
    // The omega has no place in the 8-bit character set used for the controller. It is typed key
    // by key, so it takes the operator's way into the job.
    typeText(QApplication::focusWidget(), QStringLiteral(" \u03A9-ring"));
    ASSERT_TRUE(job.bJobChanged());

    press(editor->cmdDownload);
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, commands()) << "nothing reaches the controller";
    // The check comes before the save, so a refused download does not leave a changed file behind.
    EXPECT_EQ(old, home.read("PART.TJB")) << "the file keeps what it held";
    EXPECT_TRUE(job.bJobChanged()) << "the edits stay";
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.lastMessage().contains("The comment holds \"\u03A9\", which the controller cannot store"))
        << prompts.lastMessage().toStdString();
    EXPECT_FALSE(prompts.messages().contains("Download Complete"));

    // An en dash is a character of the 8-bit set: it goes as byte 0x96.
    editor->txtComments->setPlainText(QStringLiteral("new \u2013 ok"));
    sim.clearLog();
    prompts.clear();
    press(editor->cmdDownload);
    ASSERT_TRUE(settleCommands(2));
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
    // The space after \x96 also ends the escape; a hex digit there would be read as part of it.
    EXPECT_TRUE(sim.file("PART.TJB").startsWith("COMMENT,new \x96 ok\r\n")) << sim.file("PART.TJB").toStdString();
    // Both sides hold the same bytes, so the file was saved in the encoding it was sent in.
    EXPECT_EQ(sim.file("PART.TJB"), home.read("PART.TJB"));
}

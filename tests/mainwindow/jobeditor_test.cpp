// The main window's File menu on the text-job editor: shown at load, Open, Edit, Close, Save,
// Save As and Offset.
#include "core/settings.h"
#include "core/ui/frmoffset.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmoptions.h"
#include "mainwindow/ui/jobeditorhost.h"
#include "mainwindow/ui/mainstatusbar.h"
#include "mainwindow/ui/mainwiring.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "textjob/jobpreview.h"
#include "textjob/ui/editorpanes.h"
#include "textjob/ui/frmcontrast.h"
#include "textjob/ui/frmedit.h"
#include "textjob/ui/frmimage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the File and View menu items against a shown main window and looks at the result through
// the JobEditorHost found beneath it. Dialogs are answered by the scripted prompts, except for the
// offset dialog, which answerOffset() fills in.
class JobEditorMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<frmMain>(false);
        connectMainWindow(*main);
        main->load();
        showFirstWindows(*main);
        main->show();
        // The host is looked up among the main window's children and is not owned by the fixture,
        // so the pointer is valid only as long as main is.
        host = main->findChild<JobEditorHost *>();
        ASSERT_NE(nullptr, host);
    }

    // Fills the offset dialog as soon as it is shown and presses OK or Cancel.
    void answerOffset(const QString &x, const QString &y, const QString &depth, bool ok)
    {
        // Must be called before the menu item is triggered, because the dialog then holds up the
        // caller until it closes. The texts are captured by value since the arguments may be gone
        // when the timer fires. With main as context, the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, main.get(), [=, this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<frmOffset *>(w); dialog && dialog->isVisible()) {
                    // The caption and the refusal are kept for the test to check afterwards. If no
                    // offset dialog is showing when the timer fires, both keep their values from
                    // the previous call.
                    offsetCaption = dialog->windowTitle();
                    dialog->txtX->setText(x);
                    dialog->txtY->setText(y);
                    dialog->txtDepth->setText(depth);
                    (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
                    // A refused box keeps the dialog open; the operator gives up.
                    offsetRefused = dialog->isVisible();
                    // Without this Cancel a refused dialog would stay up and the triggering call
                    // in the test would not return.
                    if (offsetRefused)
                        dialog->cmdCancel->click();
                }
            }
        });
    }

    TempHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<frmMain> main;
    JobEditorHost *host = nullptr;
    QString offsetCaption;
    bool offsetRefused = false;
};

TEST_F(JobEditorMenus, EditorIsTheFirstChildAtLoadMaximisedWithoutControlBox)
{
    const QList<QMdiSubWindow *> children = main->mdiArea->subWindowList();
    ASSERT_EQ(1, children.size());
    // The host's editor is the widget inside the MDI frame, while the title, the maximised state
    // and the window flags belong to the frame.
    EXPECT_EQ(host->editor(), children.at(0)->widget());
    EXPECT_EQ("Edit Job", children.at(0)->windowTitle());
    EXPECT_TRUE(children.at(0)->isMaximized());
    EXPECT_FALSE(children.at(0)->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    for (QAction *item : { main->mnuFileOpen, main->mnuFileEdit, main->mnuFileOffset, main->mnuFileClose,
             main->mnuFileSave, main->mnuFileSaveAs })
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

// Each View switch chosen reaches the preview with the redraw it causes.
TEST_F(JobEditorMenus, ViewSwitchesReachThePreview)
{
    // A cast to a reference throws when the preview is not a PreviewPane, which ends the test
    // there.
    auto &pane = dynamic_cast<PreviewPane &>(host->editor()->preview());
    // Pairs each menu item with the view member it drives, so one loop can check them all through
    // a pointer to member.
    const std::pair<QAction *, bool PreviewView::*> items[]
        = { { main->mnuViewToolPath, &PreviewView::toolPath }, { main->mnuViewGridLines, &PreviewView::gridLines },
              { main->mnuViewReferenceMarks, &PreviewView::referenceMarks },
              { main->mnuViewBackgroundImage, &PreviewView::backgroundImage },
              { main->mnuViewFixture, &PreviewView::fixture } };
    for (const auto &[item, member] : items) {
        // Two triggers cover both states whatever the item started with, and leave it as it was
        // found.
        for (int i = 0; i < 2; ++i) {
            item->trigger();
            EXPECT_EQ(item->isChecked(), pane.preview().view().*member) << item->objectName().toStdString();
        }
    }
}

TEST_F(JobEditorMenus, OpenAddsThePathAndLoadsTheJob)
{
    // The COMMENT line is split off as the job's comment, so strJobLines() is expected to hold
    // just the second line, without its line end.
    home.write("Jobs/PART.TJB", "COMMENT,from disk\r\n0,1,2,0.1,,0,0,0,0,ABC@@,\r\n");
    // Stands for a text left by earlier work; opening a job must empty this panel.
    main->sbStatusBar->setPanelText(2, "production");
    const QString path = home.file("Jobs/PART.TJB");
    prompts.chooseFile(path);
    main->mnuFileOpen->trigger();

    // The open dialog, then the preview's one report of the job's text that names no font.
    ASSERT_EQ(2, prompts.shown().size());
    EXPECT_EQ("open", prompts.shown().at(0).kind);
    EXPECT_TRUE(prompts.shown().at(1).text.startsWith("Font File Error")) << prompts.shown().at(1).text.toStdString();
    frmEdit *editor = host->editor();
    EXPECT_EQ(path, editor->cmbFile->currentText());
    EXPECT_EQ(QStringList { "0,1,2,0.1,,0,0,0,0,ABC@@," }, host->job().strJobLines());
    EXPECT_EQ("from disk", host->job().strJobComment());
    EXPECT_EQ("", main->sbStatusBar->panelText(2));

    prompts.chooseFile(path);
    main->mnuFileOpen->trigger();
    int listed = 0;
    // Adds 1 for each entry equal to the path, so a second entry for the same job would give 2.
    for (int i = 0; i < editor->cmbFile->count(); ++i)
        listed += editor->cmbFile->itemText(i) == path;
    EXPECT_EQ(1, listed) << "opening the same job twice lists it once";
    EXPECT_EQ(path, editor->cmbFile->currentText());
}

TEST_F(JobEditorMenus, SaveOnlyWhileTheEditorIsOpenAndEditBringsItBack)
{
    home.write("A.TJB", "COMMENT,a\r\n0,1,1\r\n");
    host->editor()->FillJobFileList("A.TJB");
    main->mnuFileClose->trigger();
    // Runs the events queued by the close before looking at what is left of the editor.
    QApplication::processEvents();
    EXPECT_EQ(nullptr, host->editor());
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
    // What the preview reported while the job was drawn is not asked here.
    prompts.clear();

    // Queued while no editor is open. The three items below must not ask for a file, so the name
    // stays in the queue and is taken by the Save that follows Edit.
    prompts.chooseFile(home.file("SAVED.TJB"));
    main->mnuFileSave->trigger();
    main->mnuFileSaveAs->trigger();
    main->mnuFileOffset->trigger();
    EXPECT_TRUE(prompts.shown().isEmpty()) << "no editor, nothing to save or offset";

    main->mnuFileEdit->trigger();
    ASSERT_NE(nullptr, host->editor());
    // The reopened editor shows no file name, so Save has to ask for one. The lines survive but
    // the comment \"a\" does not, which is why the saved file begins with an empty COMMENT.
    EXPECT_EQ("<NEW>", host->editor()->cmbFile->currentText());
    EXPECT_EQ(QStringList { "0,1,1" }, host->job().strJobLines()) << "the lines of the job open before stay";

    main->mnuFileSave->trigger();
    EXPECT_EQ("COMMENT,\r\n0,1,1\r\n", home.read("SAVED.TJB"));
    EXPECT_EQ("SAVED.TJB", QFileInfo(host->editor()->cmbFile->currentText()).fileName());

    // The job has a file name by now, yet Save As asks again and writes the same content to a
    // second file.
    prompts.chooseFile(home.file("COPY.TJB"));
    main->mnuFileSaveAs->trigger();
    EXPECT_EQ("COMMENT,\r\n0,1,1\r\n", home.read("COPY.TJB"));
}

TEST_F(JobEditorMenus, AChangedJobWhoseSaveWasCancelledKeepsTheProgramOpen)
{
    host->editor()->FillJobFileList("<NEW>");
    host->job().setComment(QStringLiteral("edited"));
    // Counts over the whole test: it must still be 0 after the cancelled save and reach 1 after
    // the second close.
    QSignalSpy unloaded(main.get(), &frmMain::unloaded);
    prompts.answer(Prompts::Answer::Yes); // save it, then cancel the save dialog
    // An empty name is how the scripted save dialog is cancelled.
    prompts.chooseFile(QString());
    main->close();
    QApplication::processEvents();
    EXPECT_EQ(0, unloaded.count()) << "the program did not end";
    EXPECT_TRUE(main->isVisible());
    ASSERT_NE(nullptr, host->editor());
    EXPECT_TRUE(host->job().changed()) << "the edits are still there";

    prompts.answer(Prompts::Answer::No);
    main->close();
    QApplication::processEvents();
    EXPECT_EQ(1, unloaded.count()) << "a job the operator chose not to save lets the program end";
}

TEST_F(JobEditorMenus, OffsetShiftsTheJobOrTheGroup)
{
    // The text after the thirteenth comma is the depth field, 0.010M0.005. Only the first line has
    // it; the two short lines are there to be moved.
    home.write("A.TJB", "0,1,1,0,,0,0,0,0,A@@,1,1,1,0.010M0.005\r\n0,2,2\r\n0,3,3\r\n");
    host->editor()->FillJobFileList("A.TJB");

    answerOffset("1", "0.5", "0.002", true);
    main->mnuFileOffset->trigger();
    EXPECT_EQ("Offset TJB File", offsetCaption);
    // With nothing selected the whole job moves: X of the first object goes from 1 to 2, and Y of
    // the third from 3 to 3.5. The depth offset of 0.002 turns 0.010 into 0.012 and leaves the
    // part after the M alone.
    EXPECT_FLOAT_EQ(2, host->job().GetJobObject(0).XPos);
    EXPECT_FLOAT_EQ(3.5f, host->job().GetJobObject(2).YPos);
    EXPECT_EQ("0.012M0.005", host->job().strJobLines().at(0).section(',', 13, 13));
    EXPECT_TRUE(host->job().bJobChanged());

    host->job().selection().ToggleLineSelection(0, false);
    host->job().selection().ToggleLineSelection(2, true);
    // The second line is not in the selection, so its text is kept to show that a group offset
    // passes it by.
    const QString middle = host->job().strJobLines().at(1);
    const QStringList shifted = host->job().strJobLines();
    prompts.clear();
    answerOffset("abc", "1", "", true);
    main->mnuFileOffset->trigger();
    EXPECT_TRUE(offsetRefused) << "a text without a number is not taken as 0";
    EXPECT_EQ(QStringList { "X Offset must be a number; \"abc\" is not." }, prompts.messages());
    // The Y box held a valid 1, but the refusal of X must keep that from being applied as well.
    EXPECT_EQ(shifted, host->job().strJobLines());

    answerOffset("", "1", "", true);
    main->mnuFileOffset->trigger();
    EXPECT_FALSE(offsetRefused);
    EXPECT_EQ("Offset TJB Group", offsetCaption);
    EXPECT_EQ(middle, host->job().strJobLines().at(1));
    EXPECT_FLOAT_EQ(2, host->job().GetJobObject(0).XPos) << "an empty box shifts nothing";
    // The group offset adds to the first one: 3 + 0.5 + 1 = 4.5.
    EXPECT_FLOAT_EQ(4.5f, host->job().GetJobObject(2).YPos);

    const QStringList before = host->job().strJobLines();
    answerOffset("5", "5", "5", false);
    main->mnuFileOffset->trigger();
    EXPECT_EQ(before, host->job().strJobLines()) << "Cancel changes nothing";
}

} // namespace

namespace {

// The background picture's windows as the main window shows them.
TEST_F(JobEditorMenus, BackgroundImageSwitchShowsAndClosesTheContrastWindow)
{
    // Counts visible windows only, so a contrast window that exists but is hidden does not disturb
    // the result.
    auto contrastWindows = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmContrast *>(w) && w->isVisible())
                ++n;
        return n;
    };
    // Puts the switch in a known state. setChecked() does not emit triggered(), so the first
    // trigger() below is the one that turns it on.
    main->mnuViewBackgroundImage->setChecked(false);
    main->mnuViewBackgroundImage->trigger(); // on
    EXPECT_EQ(1, contrastWindows());
    main->mnuViewBackgroundImage->trigger(); // off
    // A window closed with deleteLater() is destroyed only when this event is delivered, and the
    // test does not return to an event loop that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(0, contrastWindows());
}

TEST_F(JobEditorMenus, OptionsImportOpensTheRegisteredSizer)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(home.file("photo.png"), "PNG"));
    frmOptions options(main.get());
    prompts.chooseFile(home.file("photo.png"));
    // Set up before the import is started, because the sizer window has to be answered while that
    // call is still running.
    QTimer::singleShot(0, main.get(), [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *sizer = qobject_cast<frmImage *>(w); sizer && sizer->isVisible()) {
                sizer->txtWidth->setText("3");
                sizer->cmdImport->click();
            }
    });
    options.cmdImport_Click();
    // photo.png is already taken in the home folder, so the import is written under the next name.
    // Its content begins with BM, the signature of a bitmap file, although the name still ends in
    // png.
    EXPECT_TRUE(home.read("photo(1).png").startsWith("BM"));
    EXPECT_EQ("photo(1).png", options.cmbBackground->currentText());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

} // namespace

// Graphic > View: the job dialog with the preview, then a tool viewer of its own per job.
#include "core/installfolder.h"
#include "gcode/ui/frmgraphic.h"
#include "mainwindow/ui/frmmain.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Hidden windows are left out, so a viewer that was closed but not yet deleted no longer counts.
// qobject_cast needs Window to be a Q_OBJECT class.
template <typename Window> QList<Window *> shownWindows()
{
    QList<Window *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<Window *>(w); v && v->isVisible())
            out << v;
    return out;
}

QList<frmGraphic *> viewers()
{
    return shownWindows<frmGraphic>();
}

TEST(GraphicMenu, ViewOpensTheChosenJobInANewToolViewer)
{
    // The home folder and the prompts are declared before the main window, so they exist when it
    // is built and outlive it.
    TempHome home;
    ScriptedPrompts prompts;
    home.write("PART.JOB", "G01X1Y1\r\n");
    frmMain main(false);
    main.load();
    ASSERT_TRUE(main.mnuGraphicView->isEnabled());

    // Two answers are queued because each of the two triggers below takes one from its file
    // dialog.
    prompts.chooseFile(home.file("PART.JOB"));
    prompts.chooseFile(home.file("PART.JOB"));
    main.mnuGraphicView->trigger();
    main.mnuGraphicView->trigger();
    ASSERT_EQ(2, prompts.shown().size());
    const auto &asked = prompts.shown().first();
    EXPECT_EQ("open", asked.kind);
    EXPECT_TRUE(asked.request.preview) << "the job dialog offers the preview";
    EXPECT_EQ("Job Files|*.job|All Files|*.*", asked.request.filter);
    const QList<frmGraphic *> open = viewers();
    ASSERT_EQ(2, open.size()) << "each View opens a viewer of its own";
    EXPECT_EQ("Job Viewer - " + home.file("PART.JOB"), open.first()->windowTitle());
    // Choosing a file must leave the current directory on the install folder. Canonical paths are
    // compared so that a folder reached through a link still matches.
    EXPECT_EQ(QDir(InstallFolder::path()).canonicalPath(), QDir::current().canonicalPath());
    for (frmGraphic *v : open)
        v->close();

    // Cancel opens nothing.
    main.mnuGraphicView->trigger();
    // Both queued files are used up by now, so the third dialog gets no file and counts as
    // cancelled. The earlier viewers were closed first, so an empty list shows that nothing new
    // opened.
    EXPECT_TRUE(viewers().isEmpty());
}

TEST(GraphicMenu, EditToolFileShowsTheToolTableWindowAndTheViewerGoesOn)
{
    TempHome home;
    ScriptedPrompts prompts;
    home.write("PART.JOB", "G01X1Y1\r\n");
    frmMain main(false);
    main.load();
    int shown = 0;
    // The counter hangs on the Setup menu's item, so it rises when the viewer's button fires that
    // same action.
    MainMenus::connectItem(main.mnuSetupTools, &main, [&shown] { ++shown; });

    prompts.chooseFile(home.file("PART.JOB"));
    main.mnuGraphicView->trigger();
    const QList<frmGraphic *> open = viewers();
    ASSERT_EQ(1, open.size());
    open.first()->cmdEditTools->click();
    EXPECT_EQ(1, shown) << "the button shows the one tool table window, as Setup > Tools does";
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_TRUE(open.first()->isVisible());
    open.first()->close();
}

} // namespace

#include "gcode/ui/frmimport.h"
#include "gcode/ui/frmoptimize.h"

#include <QPushButton>
#include <QTimer>

namespace {

// Acts on the modal dialog of type T once it shows.
template <typename T> void whenShown(std::function<void(T &)> act)
{
    // Call this before triggering the menu item: trigger() does not return until the modal dialog
    // closes, and the zero timer fires inside the dialog's own event loop. The action is copied
    // into the lambda because this function has returned by then.
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
                return act(*d);
        // The search is made once, without a retry, so a dialog that is not visible when the timer
        // fires is reported as a failure.
        ADD_FAILURE() << "no dialog";
    });
}

TEST(GraphicMenu, OptimizeCancelledInItsWindowChangesNothing)
{
    TempHome home;
    ScriptedPrompts prompts;
    const QByteArray job = "G00X5Y0\r\nG01X1Y0\r\n";
    home.write("PART.JOB", job);
    frmMain main(false);
    main.load();
    ASSERT_TRUE(main.mnuGraphicOptimize->isEnabled());
    prompts.chooseFile(home.file("PART.JOB"));
    // Closing the window without pressing Optimize must leave the job as it was and write no
    // PART.BAK.
    whenShown<frmOptimize>([](frmOptimize &d) { d.close(); });
    main.mnuGraphicOptimize->trigger();
    EXPECT_EQ(job, home.read("PART.JOB"));
    EXPECT_FALSE(home.exists("PART.BAK"));
    EXPECT_EQ(QDir(InstallFolder::path()).canonicalPath(), QDir::current().canonicalPath());

    prompts.chooseFile(home.file("PART.JOB"));
    // The second run goes through. Choosing the tool viewer as the output is what makes one viewer
    // appear below.
    whenShown<frmOptimize>([](frmOptimize &d) {
        d.optToolViewer->setChecked(true);
        d.cmdOptimize->click();
    });
    main.mnuGraphicOptimize->trigger();
    // The backup holds the job as it was before, while PART.JOB now holds the result, which begins
    // with G90.
    EXPECT_EQ(job, home.read("PART.BAK"));
    EXPECT_TRUE(home.read("PART.JOB").startsWith("G90\r\n"));
    EXPECT_TRUE(prompts.lastMessage().startsWith("Optimize Complete"));
    const QList<frmGraphic *> open = viewers();
    ASSERT_EQ(1, open.size()) << "the result is shown in the tool viewer";
    open.first()->close();
}

TEST(GraphicMenu, ImportOfAnUnknownTypeSaysSoAfterTheWindow)
{
    TempHome home;
    ScriptedPrompts prompts;
    home.write("DRAWING.DXF.V2", "0\nEOF\n");
    frmMain main(false);
    main.load();
    prompts.chooseFile(home.file("DRAWING.DXF.V2"));
    // Starts as true so that the check below also fails if the dialog's action never ran.
    bool yText = true;
    // Capturing by reference works because the dialog is finished before trigger() returns, while
    // these locals are still alive.
    whenShown<frmImport>([&](frmImport &d) {
        yText = d.chkYtext->isChecked();
        EXPECT_TRUE(d.chkY->isChecked());
        d.cmdImport->click();
    });
    main.mnuGraphicImport->trigger();
    EXPECT_FALSE(yText) << "the type is V2, not DXF";
    EXPECT_EQ(QStringList { "Unknown File Format" }, prompts.messages());
    EXPECT_FALSE(home.exists("DRAWING.JOB"));
}

// Re-importing a drawing whose job was edited replaces that job only when the operator says so;
// the job is found whatever its case, as the folder lookup finds it.
TEST(GraphicMenu, ImportAsksBeforeReplacingAJob)
{
    TempHome home;
    ScriptedPrompts prompts;
    const QByteArray edited = "G90\r\nG01X9Y9\r\n";
    // The drawing is one LINE from (0,0) to (1,0), which becomes G01X1.000Y0.000 in the job. The
    // job's name is the drawing's name up to the first dot, so my.part.dxf meets the existing
    // MY.JOB.
    home.write(
        "my.part.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
    home.write("MY.JOB", edited);
    frmMain main(false);
    main.load();
    // No comes first because it leaves the edited job in place, so the second round meets the same
    // question again.
    for (const Prompts::Answer answer : { Prompts::Answer::No, Prompts::Answer::Yes }) {
        // Drops the previous round's messages, so first() below is the question of this round.
        prompts.clear();
        prompts.chooseFile(home.file("my.part.dxf"));
        prompts.answer(answer);
        whenShown<frmImport>([](frmImport &d) {
            d.optToolViewer->setChecked(true);
            d.cmdImport->click();
        });
        main.mnuGraphicImport->trigger();
        // Fatal, since first() must not be called on an empty list.
        ASSERT_FALSE(prompts.messages().isEmpty());
        EXPECT_TRUE(prompts.messages().first().startsWith("The job MY.JOB already exists."))
            << prompts.messages().first().toStdString();
        if (answer == Prompts::Answer::No) {
            EXPECT_EQ(home.read("MY.JOB"), edited) << "No keeps the edited job";
        } else {
            // Yes replaces the job and opens the result in a viewer, which is closed here before
            // the window goes.
            EXPECT_TRUE(home.read("MY.JOB").contains("G01X1.000Y0.000")) << "Yes imports the drawing";
            for (frmGraphic *v : viewers())
                v->close();
        }
    }
}

} // namespace

#include "core/ui/editorregistry.h"
#include "gcode/ui/frmgraphicedit.h"
#include "gcode/ui/jobtextview.h"
#include "mainwindow/ui/mainwiring.h"

#include <QTest>

namespace {

// An editor open on the job an import replaces shows the import: it is brought forward and
// reloaded, no second editor opens beside it, and edits it holds unsaved are lost only when
// the operator says so.
TEST(GraphicMenu, ImportOverAJobOpenInTheEditorReloadsThatEditor)
{
    TempHome home;
    ScriptedPrompts prompts;
    home.write("part.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
    home.write("PART.JOB", "G01X9Y9\r\n");
    frmMain main(false);
    connectMainWindow(main);
    main.load();
    auto *editor = qobject_cast<frmGraphicEdit *>(main.editors().open(main, FileKind::GcodeJob, home.file("PART.JOB")));
    ASSERT_NE(editor, nullptr);
    // The keys below go to whichever widget has the focus, so the editor's window and its text
    // must have it first.
    editor->activateWindow();
    editor->txtJob->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "W5");
    // The text is taken from the editor, not from disk: PART.JOB still holds G01X9Y9 while the
    // editor holds the typed change.
    const QByteArray typed = editor->jobText();
    ASSERT_NE(typed, QByteArray("G01X9Y9\r\n")) << "the editor holds an edit";

    // The answers and the dialog's action must be queued before trigger(), which blocks until the
    // import is over. Unlike the imports above, this one leaves the dialog's output choice alone,
    // and the result is expected in the job editor.
    const auto importOnce = [&](Prompts::Answer answer) {
        prompts.clear();
        prompts.chooseFile(home.file("part.dxf"));
        prompts.answer(answer);
        whenShown<frmImport>([](frmImport &d) { d.cmdImport->click(); });
        main.mnuGraphicImport->trigger();
    };
    importOnce(Prompts::Answer::No);
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.messages().first().startsWith("The job PART.JOB is open in the job editor with changes"))
        << prompts.messages().first().toStdString();
    // File and editor are checked separately, because they hold different texts at this point and
    // No must keep both.
    EXPECT_EQ(home.read("PART.JOB"), "G01X9Y9\r\n") << "No keeps the job";
    EXPECT_EQ(editor->jobText(), typed) << "and the edits";

    importOnce(Prompts::Answer::Yes);
    const QByteArray job = home.read("PART.JOB");
    EXPECT_TRUE(job.contains("G01X1.000Y0.000")) << job.constData();
    // The lists compare pointers, so this holds only if one editor is showing and it is the same
    // object as before.
    ASSERT_EQ(shownWindows<frmGraphicEdit>(), QList<frmGraphicEdit *> { editor }) << "no second editor on the same job";
    EXPECT_EQ(editor->jobText(), job) << "the editor shows the import";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->holdsChanges());

    // Unchanged, the editor is reloaded after the usual question about replacing the job.
    home.write("PART.JOB", "G01X7Y7\r\n");
    // Reloading brings the editor level with the file just written. With no unsaved edit left, the
    // import asks about the existing job and not about open changes.
    editor->reload();
    importOnce(Prompts::Answer::Yes);
    EXPECT_TRUE(prompts.messages().first().startsWith("The job PART.JOB already exists."));
    EXPECT_EQ(editor->jobText(), home.read("PART.JOB"));
    // The editor is a window of its own; it is deleted here while main, the prompts and the home
    // folder still exist.
    delete editor;
}

} // namespace

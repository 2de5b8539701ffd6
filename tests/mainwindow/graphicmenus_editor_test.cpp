// The Graphic menu's job-editor items and the editor registered for G-code jobs.
#include "core/installfolder.h"
#include "core/ui/editorregistry.h"
#include "gcode/ui/frmgraphicedit.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/jobeditormenus.h"
#include "mainwindow/ui/mainwiring.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Gives each test its own home folder, scripted prompts and loaded main window. The job editors
// opened through the window are top-level widgets of their own, so TearDown deletes them
// separately.
class JobEditorItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Developer mode shows Open TEXTJOB.JOB.
        main = std::make_unique<frmMain>(true);
        connectMainWindow(*main);
        main->load();
    }
    void TearDown() override
    {
        // topLevelWidgets() returns its list by value, so deleting an editor does not disturb the
        // loop. TearDown runs before the members are destroyed, so the editors go while main and
        // home still exist.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmGraphicEdit *>(w))
                delete w;
    }

    // Counts hidden editors too, since visibility is not tested.
    QList<frmGraphicEdit *> editors() const
    {
        QList<frmGraphicEdit *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<frmGraphicEdit *>(w))
                out << e;
        return out;
    }

    // Members are destroyed in reverse order: main goes first, while the prompts and the home
    // folder are still there.
    TempHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<frmMain> main;
};

TEST_F(JobEditorItems, NewCodeTakesTheFirstFreeNameAndOpenTextJobOpensTheLastJob)
{
    // NEW1 and NEW2 are taken, so the first free number is 3; the menu item below must arrive at
    // the same name and create the file at once.
    home.write("NEW1.JOB", "");
    home.write("NEW2.JOB", "");
    EXPECT_EQ(firstFreeNewJobName(home.path()), "NEW3.JOB");
    for (QAction *item : { main->mnuGraphicEditCode, main->mnuGraphicNewCode, main->mnuGraphicJogAndTeach,
             main->mnuGraphicOpenLastJob, main->mnuGraphicUploadLastJob })
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();

    main->mnuGraphicNewCode->trigger();
    ASSERT_EQ(editors().size(), 1);
    EXPECT_EQ(editors().at(0)->path(), QDir(home.path()).filePath("NEW3.JOB"));
    EXPECT_TRUE(home.exists("NEW3.JOB"));

    home.write("TEXTJOB.JOB", "G01X1Y1\r\n");
    main->mnuGraphicOpenLastJob->trigger();
    ASSERT_EQ(editors().size(), 2);
    bool found = false;
    // topLevelWidgets() promises no order, so the text is looked for in both editors instead of at
    // index 1.
    for (frmGraphicEdit *e : editors())
        found |= e->jobText() == "G01X1Y1\r\n";
    EXPECT_TRUE(found);
}

TEST_F(JobEditorItems, TheToolTableIsReachedThroughTheRegistry)
{
    // The job editor's Tool View opens a viewer whose "Edit Tool File" goes through here.
    EXPECT_TRUE(main->editors().has(FileKind::Tools));
}

TEST_F(JobEditorItems, TheRegistryOpensGcodeObjectsInTheEditor)
{
    home.write("LOGO.JOB", "G00X0Y0\r\nG01X1Y0\r\n");
    ASSERT_TRUE(main->editors().has(FileKind::GcodeJob));
    QWidget *opened = main->editors().open(*main, FileKind::GcodeJob, home.file("LOGO.JOB"));
    auto *editor = qobject_cast<frmGraphicEdit *>(opened);
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Job Editor - " + home.file("LOGO.JOB"));
    EXPECT_EQ(editor->jobText(), QByteArray("G00X0Y0\r\nG01X1Y0\r\n"));
}

} // namespace

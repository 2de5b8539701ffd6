// Graphic > View: the job dialog with the preview, then a tool viewer of its own per job.
#include "core/installfolder.h"
#include "gcode/ui/frmgraphic.h"
#include "mainwindow/ui/frmmain.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

QList<frmGraphic *> viewers()
{
    QList<frmGraphic *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<frmGraphic *>(w); v && v->isVisible())
            out << v;
    return out;
}

TEST(GraphicMenu, ViewOpensTheChosenJobInANewToolViewer)
{
    TempHome home;
    ScriptedPrompts prompts;
    home.write("PART.JOB", "G01X1Y1\r\n");
    frmMain main(false);
    main.load();
    ASSERT_TRUE(main.mnuGraphicView->isEnabled());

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
    EXPECT_EQ(QDir(InstallFolder::path()).canonicalPath(), QDir::current().canonicalPath());
    for (frmGraphic *v : open)
        v->close();

    // Cancel opens nothing.
    main.mnuGraphicView->trigger();
    EXPECT_TRUE(viewers().isEmpty());
}

} // namespace

// The reorder dialog on the open job.
#include "textjob/ui/frmreorder.h"

#include "support/temphome.h"
#include "textjob/textjob.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the reorder dialog on a job, moves lines with Up and Down, and checks that list order, job
// lines and selection stay in step. The dialog works on the job directly, so each move shows in
// strJobLines() at once, and a callback passed to it counts the redraws it asks for.
QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

TEST(frmReorder, MovesTheSelectedLineAndKeepsItSelected)
{
    TempHome home;
    TextJob job;
    job.setLines({ "0,0,0,0,,0,0,0,0,A@@,", "0,0,0,0,,0,0,0,0,B@@,", "4,1,2" });
    job.setUnchanged();
    int redraws = 0;
    frmReorder dialog(job, [&] { ++redraws; });
    dialog.show();

    EXPECT_EQ("Reorder Job Lines", dialog.windowTitle());
    const QString pad = " (0.000,0.000)";
    // Names are padded to 30 characters so the positions line up: "A" plus 29 spaces, "MOVE" plus
    // 26.
    EXPECT_EQ(QStringList({ "A" + QString(29, ' ') + pad, "B" + QString(29, ' ') + pad,
                  "MOVE" + QString(26, ' ') + " (1.000,2.000)" }),
        entries(dialog.lstCommands));
    EXPECT_EQ(0, dialog.lstCommands->currentRow());
    EXPECT_EQ("0", job.selection().strSelectedLines());
    EXPECT_GE(redraws, 1);

    QTest::mouseClick(dialog.cmdUp, Qt::LeftButton);
    EXPECT_FALSE(job.bJobChanged()) << "Up on the first entry does nothing";

    // Setting the row by code must carry over to the job's selection too.
    dialog.lstCommands->setCurrentRow(1);
    EXPECT_EQ("1", job.selection().strSelectedLines());
    // B at row 1 changes places with MOVE at row 2, and the selection goes with it.
    QTest::mouseClick(dialog.cmdDown, Qt::LeftButton);
    EXPECT_EQ(QStringList({ "0,0,0,0,,0,0,0,0,A@@,", "4,1,2", "0,0,0,0,,0,0,0,0,B@@," }), job.strJobLines());
    EXPECT_EQ(2, dialog.lstCommands->currentRow());
    EXPECT_EQ("2", job.selection().strSelectedLines());
    EXPECT_TRUE(dialog.lstCommands->item(1)->text().startsWith("MOVE"));
    EXPECT_TRUE(job.bJobChanged());

    job.setUnchanged();
    QTest::mouseClick(dialog.cmdDown, Qt::LeftButton);
    EXPECT_FALSE(job.bJobChanged()) << "Down on the last entry does nothing";
    QTest::mouseClick(dialog.cmdUp, Qt::LeftButton);
    EXPECT_EQ("0,0,0,0,,0,0,0,0,B@@,", job.strJobLines().at(1));
    EXPECT_EQ("1", job.selection().strSelectedLines());

    QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(frmReorder, AnEmptyJobShowsAnEmptyList)
{
    TempHome home;
    TextJob job;
    // An empty job and an empty callback: Up and Down have no line to move.
    frmReorder dialog(job, {});
    dialog.show();
    EXPECT_EQ(0, dialog.lstCommands->count());
    QTest::mouseClick(dialog.cmdDown, Qt::LeftButton);
    QTest::mouseClick(dialog.cmdUp, Qt::LeftButton);
    EXPECT_FALSE(job.bJobChanged());
}

} // namespace

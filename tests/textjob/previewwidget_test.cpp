/*
 * Clicks a preview of two Move lines and checks that the line nearest the mouse is picked,
 * reported through the picked signal and selected in the job.
 */
#include "previewharness.h"
#include "textjob/ui/jobpreviewwidget.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(JobPreviewWidget, ClickPicksTheNearestLineAndCtrlToggles)
{
    PreviewHarness h;
    JobObject a;
    a.Type = JobMove;
    a.XPos = 1;
    a.YPos = 1;
    JobObject b = a;
    b.XPos = 4;
    b.YPos = 3;
    h.lines({ PreviewHarness::line(a), PreviewHarness::line(b) });
    h.preview.setView(h.v);
    JobPreviewWidget w(h.preview);
    w.resize(600, 400);
    w.setJob(&h.job);
    w.redraw();
    ASSERT_EQ(QSize(600, 400), w.picture().size());
    EXPECT_EQ(QStringList({ "Line 1: MOVE", "Line 2: MOVE" }), h.preview.lineItems());

    QSignalSpy picked(&w, &JobPreviewWidget::picked);
    // The second line at (4, 3) is nearest, so index 1 is reported, counted from 0, with the
    // toggle flag false.
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(390, 290));
    ASSERT_EQ(1, picked.size());
    EXPECT_EQ(1, picked.at(0).at(0).toInt());
    EXPECT_FALSE(picked.at(0).at(1).toBool());
    EXPECT_EQ("1", h.job.selection().strSelectedLines());

    QTest::mouseClick(&w, Qt::LeftButton, Qt::ControlModifier, QPoint(110, 90));
    ASSERT_EQ(2, picked.size());
    EXPECT_TRUE(picked.at(1).at(1).toBool());
    EXPECT_EQ("1,0", h.job.selection().strSelectedLines());
    // The work area is painted into the kept picture (black by default).
    EXPECT_EQ(qRgb(0, 0, 0), w.picture().pixel(300, 50));
}

// Shows the queue view with entries from the simulator for a while, to take its picture
// (support/screenshot.h).
#include "queueviewtest.h"
#include "support/screenshot.h"

#include <QTabWidget>

namespace {

class QueueViewShot : public QueueViewTest
{
};

} // namespace

// The DISABLED_ prefix keeps GoogleTest from running this in a normal run; it takes
// --gtest_also_run_disabled_tests, since it serves to hold a window on screen.
TEST_F(QueueViewShot, DISABLED_ShowCurrentQueueWithEntries)
{
    use(Carrier::Tcp);
    const char *const lines[] = {
        "BENCH-PC,anna,5,PLATE.FIX,PART1.TJB,\"Lot 2026-12-15, shift 2\",\"A1\",\"\",\"\",\"G0 X0 Y0\",\"\"",
        "BENCH-PC,anna,2,PLATE.FIX,PART2.TJB,\"Lot 2026-12-15\",\"B7\",\"\",\"\",\"\",\"\"",
        "LINE2-PC,marc,10,TRAY.FIX,TRAYMARK.TJB,\"SN%%SERIAL%%\",\"\",\"\",\"\",\"\",\"M5\"",
        "LINE2-PC,marc,1,,CAPS.JOB,\"\",\"\",\"\",\"\",\"\",\"\"",
    };
    for (const char *line : lines)
        sim.addQueueEntry(line);
    sim.queueState().running = true;
    // An entry is finished before the window opens because the click on the history tab below
    // needs a history row 0 to exist. The first line is then queued once more.
    sim.finishQueueEntry();
    sim.addQueueEntry(lines[0]);
    open();
    view->resize(view->width() + 200, view->height() + 60);
    // A plain click on row 1 and a Shift click on row 2 make a selection that spans both rows.
    QTest::mouseClick(view->gridCurrent->viewport(), Qt::LeftButton, Qt::NoModifier,
        view->gridCurrent->visualItemRect(view->gridCurrent->item(1, 0)).center());
    QTest::mouseClick(view->gridCurrent->viewport(), Qt::LeftButton, Qt::ShiftModifier,
        view->gridCurrent->visualItemRect(view->gridCurrent->item(2, 0)).center());
    // TORVANE_SHOW_TAB=1 or 2 shows the history or the print setup instead.
    view->TabStrip1->setCurrentIndex(qEnvironmentVariableIntValue("TORVANE_SHOW_TAB"));
    // An unset variable reads as 0, which leaves the first tab in front and skips this click.
    if (view->TabStrip1->currentIndex() == frmQueueView::HistoryTab)
        QTest::mouseClick(view->gridHistory->viewport(), Qt::LeftButton, Qt::NoModifier,
            view->gridHistory->visualItemRect(view->gridHistory->item(0, 0)).center());
    showForScreenshot();
}

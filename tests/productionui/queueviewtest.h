#pragma once

// The queue view against the controller simulator: a shell with the test's link, prompts
// and clock, and entries queued in the simulator before the window opens (it fetches the
// current queue while it loads).

#include "production/ui/frmqueueview.h"
#include "support/dmshell.h"
#include "support/simulatedcontroller.h"

#include <QDateTime>
#include <QTableWidget>
#include <QTest>

#include <memory>

class QueueViewTest : public SimulatedController
{
protected:
    QueueViewTest() { sim.queueState().stamp = QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)); }

    // Entries with the IDs 1 to n in the current queue.
    void queueEntries(int n)
    {
        for (int i = 1; i <= n; ++i) {
            sim.addQueueEntry("PC1,op," + QByteArray::number(i) + ",PLATE.FIX,PART" + QByteArray::number(i) + ".TJB,\"A"
                + QByteArray::number(i) + "\",\"\",\"\",\"\",\"\",\"\"");
        }
    }
    void open()
    {
        view = std::make_unique<frmQueueView>(shell);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // A click on the first cell of row (from 0) of a grid.
    static void click(QTableWidget *grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect rect = grid->visualItemRect(grid->item(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    static QStringList column(QTableWidget *grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return out;
    }

    DmShell shell { link, prompts, clock };
    std::unique_ptr<frmQueueView> view;
};

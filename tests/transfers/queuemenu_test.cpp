// Queue > View from the main window's menu, against the simulator.
#include "transfertest.h"

#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/queueviewmenus.h"
#include "production/ui/frmqueueview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

namespace {

// Opens Queue > View from the menu with one entry waiting in the simulator, and checks that the
// window shows that entry. The trigger blocks until the window closes, so a polling timer notes
// what the window shows, closes it, and the assertions follow afterwards.
class QueueMenu : public TransferTest
{
};

} // namespace

TEST_F(QueueMenu, ViewOpensModallyOnTheFetchedQueueAndTheMainWindowWaits)
{
    sim.addQueueEntry("PC1,op,2,PLATE.FIX,PART1.TJB,\"A1\",\"\",\"\",\"\",\"\",\"\"");
    frmMain main(false);
    main.load();
    connectQueueViewMenus(main);
    ASSERT_TRUE(main.mnuQueueView->isEnabled());

    bool seen = false;
    bool modal = false;
    QString status;
    // Minus one cannot be mistaken for the count of an empty grid.
    int rows = -1;
    QWidget *owner = nullptr;
    // It repeats instead of firing once, since a tick may come before the modal window exists;
    // such a tick returns and the next one looks again.
    auto *poll = new QTimer(&main);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        auto *view = qobject_cast<frmQueueView *>(QApplication::activeModalWidget());
        if (!view)
            return;
        // Stopped before anything else, so no later tick handles the window a second time.
        poll->stop();
        seen = true;
        modal = view->isModal();
        owner = view->parentWidget();
        status = view->labStatus->text();
        rows = view->gridCurrent->rowCount();
        view->close();
    });
    poll->start();
    main.mnuQueueView->trigger();
    EXPECT_TRUE(seen) << "trigger returns only once the window is closed";
    EXPECT_TRUE(modal);
    EXPECT_EQ(&main, owner);
    EXPECT_EQ("Queue Status: Stopped", status);
    EXPECT_EQ(1, rows);
    // A single status request fills the window.
    EXPECT_EQ(QStringList { "ZX9100QSTATUS" }, sim.history());
}

// Queue > Add Job(s) as the operator reaches it: a modal window over the main window, whose
// rows go to the simulated controller's queue.
#include "transfertest.h"

#include "core/ui/gridcelleditor.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/queueaddmenus.h"
#include "production/ui/frmqueueadd.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// Triggers Queue > Add Job(s) on a main window that has its queue-add menus connected, fills in
// the modal window and reads the result from the simulator's queue. The trigger does not return
// until that window closes, so a timer set beforehand does the operator's part from inside it.
class QueueAddMenu : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        main = std::make_unique<frmMain>(false);
        main->load();
        connectQueueAddMenus(*main);
    }
    void TearDown() override { main.reset(); }

    std::unique_ptr<frmMain> main;
};

} // namespace

TEST_F(QueueAddMenu, AddJobsOpensTheModalWindowThatQueuesTheRows)
{
    ASSERT_TRUE(main->mnuQueueAdd->isEnabled());
    // A fatal assertion in the lambda leaves the lambda alone, so this flag tells the test whether
    // the window was really found.
    bool seen = false;
    QTimer::singleShot(0, main.get(), [&] {
        auto *window = qobject_cast<frmQueueAdd *>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, window);
        seen = true;
        EXPECT_EQ(main.get(), window->parentWidget());
        QTableWidget *grid = window->grid();
        // Columns 0 and 2 are filled and column 1 stays empty, which gives the ",2,,PART1.TJB"
        // looked for in the queue entry below.
        grid->setItem(1, 0, new QTableWidgetItem(QStringLiteral("2")));
        grid->setItem(1, 2, new QTableWidgetItem(QStringLiteral("PART1.TJB")));
        // A further row without content; it must not become a second queue entry.
        grid->insertRow(2);
        window->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
        // Ends the modal window, and with it the wait in trigger().
        window->findChild<QPushButton *>(QStringLiteral("cmdExit"))->click();
    });
    main->mnuQueueAdd->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(QStringLiteral("Job(s) successfully queued"), prompts.lastMessage());
    ASSERT_EQ(1, sim.queue().size());
    EXPECT_TRUE(sim.queue().first().line.contains(",2,,PART1.TJB,\"\""));
}

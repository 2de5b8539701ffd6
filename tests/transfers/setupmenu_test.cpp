// Setup > Modify as the operator reaches it: the one setup window, fetched from the simulator.
#include "transfertest.h"

#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/setupmenus.h"
#include "setup/ui/frmsetup.h"

#include <QAction>

namespace {

class SetupMenu : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        main = std::make_unique<frmMain>(false);
        main->load();
        connectSetupMenus(*main);
    }
    void TearDown() override { main.reset(); }

    std::unique_ptr<frmMain> main;
};

TEST_F(SetupMenu, ModifyOpensOneWindowAndFetchesOnce)
{
    sim.putFile(QStringLiteral("DEFAULT.SET"), "2000\r\n");
    ASSERT_TRUE(main->mnuSetupModify->isEnabled());
    main->mnuSetupModify->trigger();
    const QList<frmSetup *> windows = main->findChildren<frmSetup *>();
    ASSERT_EQ(1, windows.size());
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[0]->isWindow()) << "a window of its own, not a child of the document area";
    EXPECT_EQ(QStringLiteral("Setup - Default"), windows[0]->windowTitle());
    EXPECT_EQ(
        QStringLiteral("2000"), windows[0]->editor().record().text(QStringLiteral("ucAdvanced1.g_txtSettings(0)")));
    EXPECT_EQ(QStringList(), prompts.messages()) << "the load's own upload shows no completion";

    // Asked again while it is open: brought forward, nothing fetched.
    main->mnuSetupModify->trigger();
    EXPECT_EQ(windows, main->findChildren<frmSetup *>());
    EXPECT_EQ(1, int(sim.history().count(QStringLiteral("ZX9100UPLOAD"))));

    // Closed, it is loaded afresh the next time.
    windows[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main->mnuSetupModify->trigger();
    ASSERT_EQ(1, main->findChildren<frmSetup *>().size());
    EXPECT_EQ(2, int(sim.history().count(QStringLiteral("ZX9100UPLOAD"))));
}

} // namespace

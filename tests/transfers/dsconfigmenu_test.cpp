// Data Server > Configure: one configuration window, shown again as it stands while it is open.
#include "transfertest.h"

#include "dataserver/ui/frmdataserver.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainwiring.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the fully wired main window against the transfer fixture, so a test reaches the Data Server
// window through its menu action and then counts the instances under the main window.
// XDG_CONFIG_HOME points at the temporary folder before the window is built, and the window is
// destroyed before the variable is changed again, so its whole life runs with that folder.
class DsConfigMenu : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        main = std::make_unique<frmMain>(false);
        main->load();
        connectMainWindow(*main);
    }
    void TearDown() override
    {
        main.reset();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    // Searches recursively and counts hidden windows too, so the size tells how many exist, not
    // how many can be seen.
    QList<frmDataServer *> windows() const { return main->findChildren<frmDataServer *>(); }

    QTemporaryDir config;
    std::unique_ptr<frmMain> main;

private:
    QByteArray m_oldConfig;
};

} // namespace

TEST_F(DsConfigMenu, ConfigureShowsOneWindowAndShowsItAgainWithoutReloading)
{
    setSetting("GlobalDS", "1");
    home.write("Global.csv", "\"first\"\r\n");
    ASSERT_TRUE(main->mnuDataServerConfig->isEnabled());
    main->mnuDataServerConfig->trigger();
    ASSERT_EQ(1, windows().size());
    frmDataServer *w = windows().first();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow()) << "a window of its own, not a child of the main window's area";
    EXPECT_EQ("first", w->txtData[0]->text());

    w->txtData[0]->setText("edited");
    // The file now differs from both the first load and the edit, so a reload would show "second"
    // in place of "edited".
    home.write("Global.csv", "\"second\"\r\n");
    main->mnuDataServerConfig->trigger();
    ASSERT_EQ(1, windows().size());
    EXPECT_EQ("edited", windows().first()->txtData[0]->text()) << "shown again without reloading";

    // Closed with No to the save question, it goes; the next Configure reads the file anew.
    prompts.answer(Prompts::Answer::No);
    w->cmdCancel->click();
    EXPECT_EQ("Do you want to save the changes?", prompts.lastMessage());
    // deleteLater() only posts an event, and no event loop runs here to deliver it. Without this
    // call the closed window would still be found as a child. The pointer w must not be used after
    // this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows().isEmpty());
    main->mnuDataServerConfig->trigger();
    ASSERT_EQ(1, windows().size());
    EXPECT_EQ("second", windows().first()->txtData[0]->text());
    EXPECT_EQ("\"second\"\r\n", home.read("Global.csv")) << "Exit saves nothing";
}

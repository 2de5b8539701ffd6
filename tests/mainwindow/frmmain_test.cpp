// The main window in-process: placement in twips, view switches, status bar, menus.
#include "mainwindowtest.h"

#include "core/modcomm.h"
#include "core/settings.h"
#include "core/ui/frmwait.h"
#include "mainwindow/programinfo.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainstatusbar.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tests write settings with set(), build a window with loaded() and read back with get(). What is
// set before loaded() tests the load; what is set after it needs a refresh or another command to
// take effect. The windows here are loaded but not passed to connectMainWindow.
class MainWindowTest : public ::testing::Test
{
protected:
    void set(const QString &key, const QString &value) { modMain::WriteSetting("Settings", key, value); }
    // The default "<missing>" tells a key that was not written from one stored as an empty string.
    QString get(const QString &key) { return modMain::ReadSetting("Settings", key, "<missing>"); }

    // Builds and loads in one go. Tests that must prepare something between the two steps, such as
    // files in Temp or the abort flag, do both by hand.
    std::unique_ptr<frmMain> loaded(bool developer = false)
    {
        auto main = std::make_unique<frmMain>(developer);
        main->load();
        return main;
    }

    // As a member, the folder exists before a test body builds its window and is removed after
    // that window is gone.
    TempHome home;
    ScriptedPrompts prompts;
};

// Two minutes of clock ticks leave every panel its width; panel 2 keeps what is left over.
TEST_F(MainWindowTest, StatusBarPanelsKeepTheirWidthAsTheClockTicks)
{
    // Set up before the window, so the first time shown is already the fixed one, and destroyed
    // after it.
    FakeClock clock(QDateTime(QDate(2020, 6, 15), QTime(10, 0, 0)));
    auto main = loaded();
    main->show();
    QCoreApplication::processEvents();
    MainStatusBar *bar = main->sbStatusBar;
    bar->updateClock();
    // Lets the layout settle, so the widths taken next are final ones and not those from before
    // the first layout.
    QCoreApplication::processEvents();
    const int time = bar->panel(5)->width();
    const int production = bar->panel(2)->width();
    // Makes sure panel 2 has real width before it is used as the reference; two collapsed panels
    // would also compare equal.
    ASSERT_GT(production, 50);
    for (int second = 0; second < 120; ++second) {
        // Steps one second at a time, from 10:00:00 to 10:02:00, so the text changes on each pass
        // and the minute rolls over twice.
        clock.advance(1000);
        bar->updateClock();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(time, bar->panel(5)->width());
    EXPECT_EQ(production, bar->panel(2)->width());
    main->close();
}

// The pointer's position with its index-fixture side fits the first panel whole, and the panel
// keeps its width as the pointer moves on.
TEST_F(MainWindowTest, FirstPanelHoldsThePointerAndItsSideWhole)
{
    auto main = loaded();
    main->show();
    MainStatusBar *bar = main->sbStatusBar;
    QLabel *first = bar->panel(1);
    const QString text = QStringLiteral("-12345.678 , 23456.789 Side 12");
    bar->setPanelText(1, text);
    QCoreApplication::processEvents();
    // The room for text is the contents rectangle less the label's indent. It must be at least the
    // width of the text in the label's own font.
    EXPECT_GE(first->contentsRect().width() - first->indent(), first->fontMetrics().horizontalAdvance(text));
    const int width = first->width();
    // A much shorter text: a panel sized to its contents would shrink here.
    bar->setPanelText(1, QStringLiteral("1.000 , 2.000"));
    QCoreApplication::processEvents();
    EXPECT_EQ(width, first->width()) << "no jump as the pointer moves";
    main->close();
}

// A twip is 1/1440 inch, so 96 dots per inch gives 1440 / 96 = 15 twips a pixel. If this test
// fails, the pixel figures in the placement tests fail with it.
TEST_F(MainWindowTest, RunsAtNinetySixDotsPerInch)
{
    // The twips figures below assume 15 twips a pixel, as the offscreen screen gives.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
}

// One row of the placement table. The name becomes part of the test's name, so it must be unique
// and use letters, digits and underscores.
struct PlacementCase
{
    const char *name;
    QStringList stored; // MainLeft, MainTop, MainWidth, MainHeight; "-" leaves the key out
    // Left, top, width and height in twips, in the same order as stored. They are checked twice:
    // after the load and again in the settings after closing.
    QList<long long> expected;
};

class PlacementTest : public MainWindowTest, public ::testing::WithParamInterface<PlacementCase>
{
};

// The window is neither shown nor moved, so the test covers the path from settings to placement
// and back. All four keys are expected after closing, including those that were left out before.
TEST_P(PlacementTest, RestoresAndSavesInTwips)
{
    const PlacementCase &c = GetParam();
    const QStringList keys { "MainLeft", "MainTop", "MainWidth", "MainHeight" };
    for (int i = 0; i < 4; ++i) {
        if (c.stored.at(i) != "-")
            set(keys.at(i), c.stored.at(i));
    }
    // Loaded after the settings are written, since the placement is taken from them during load.
    auto main = loaded();
    const frmMain::TwipsPlacement p = main->placementTwips();
    EXPECT_EQ(QList<long long>({ p.left, p.top, p.width, p.height }), c.expected);

    main->close();
    // The corrected value is saved, not the one read: a stored width of 9000 comes back as 15000.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(get(keys.at(i)), QString::number(c.expected.at(i))) << keys.at(i).toStdString();
}

// Missing, empty or non-numeric values take the defaults 1000, 1000, 15000 and 8000. The last two
// are also minimums, so a height of 4000 is raised to 8000 while the other three values stay. 1000
// twips is 66.67 pixels, yet exactly 1000 is expected back: an untouched window must not have its
// placement rounded to whole pixels.
INSTANTIATE_TEST_SUITE_P(Stored, PlacementTest,
    ::testing::Values(PlacementCase { "nothing_stored", { "-", "-", "-", "-" }, { 1000, 1000, 15000, 8000 } },
        PlacementCase { "narrow_is_widened", { "1000", "1000", "9000", "8000" }, { 1000, 1000, 15000, 8000 } },
        PlacementCase { "low_is_raised", { "1500", "750", "16500", "4000" }, { 1500, 750, 16500, 8000 } },
        PlacementCase { "left_not_a_number", { "abc", "2250", "18000", "9000" }, { 1000, 2250, 18000, 9000 } },
        PlacementCase { "empty_width", { "300", "450", "", "9600" }, { 300, 450, 15000, 9600 } },
        PlacementCase { "large", { "0", "0", "21000", "12000" }, { 0, 0, 21000, 12000 } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, WidthNineThousandOpensFifteenThousandTwipsWide)
{
    set("MainWidth", "9000");
    auto main = loaded();
    main->show();
    // The stored 9000 would be 600 pixels. The minimum of 15000 twips gives 15000 / 15 = 1000.
    EXPECT_EQ(main->width(), 1000) << "15000 twips at 96 dpi";
    EXPECT_EQ(main->placementTwips().width, 15000);
}

// Minimised, the window has no useful position to save, so the four stored figures must survive
// the close, while the view switches are still written.
TEST_F(MainWindowTest, ClosingMinimisedKeepsThePlacementButSavesViewSwitches)
{
    set("MainLeft", "2000");
    set("MainTop", "3000");
    set("MainWidth", "16000");
    set("MainHeight", "9000");
    auto main = loaded();
    main->show();
    main->mnuViewGridLines->trigger();
    // Would be saved as 150 twips each way if the close recorded the placement, so the 2000 and
    // 3000 below show that it did not.
    main->move(10, 10);
    main->showMinimized();
    ASSERT_TRUE(main->isMinimized());
    main->close();
    EXPECT_EQ(get("MainLeft"), "2000");
    EXPECT_EQ(get("MainTop"), "3000");
    EXPECT_EQ(get("MainWidth"), "16000");
    EXPECT_EQ(get("MainHeight"), "9000");
    EXPECT_EQ(get("ViewGridLines"), "True");
    // This switch was neither stored nor touched. Closing writes its state all the same.
    EXPECT_EQ(get("ViewToolPath"), "False");
}

// The counterpart of the untouched window: once moved and resized, the pixels are converted at 15
// twips each, so 200, 100, 1200 and 700 become 3000, 1500, 18000 and 10500.
TEST_F(MainWindowTest, MovedWindowSavesItsNewPlace)
{
    auto main = loaded();
    main->show();
    main->move(200, 100);
    main->resize(1200, 700);
    main->close();
    EXPECT_EQ(get("MainLeft"), "3000");
    EXPECT_EQ(get("MainTop"), "1500");
    EXPECT_EQ(get("MainWidth"), "18000");
    EXPECT_EQ(get("MainHeight"), "10500");
}

// Covers the spellings a stored switch may have: "True", "TRUE" and "1" turn it on, "false" turns
// it off.
TEST_F(MainWindowTest, ViewSwitchesRestoredFromSettings)
{
    set("ViewToolPath", "True");
    set("ViewGridLines", "false");
    set("ViewBackgroundImage", "maybe"); // not a Boolean: the switch keeps its designed state
    set("ViewFixture", "1");
    set("ViewReferenceMarks", "TRUE");
    auto main = loaded();
    QSignalSpy switched(main.get(), &frmMain::backgroundImageSwitched);
    EXPECT_TRUE(main->mnuViewToolPath->isChecked());
    EXPECT_FALSE(main->mnuViewGridLines->isChecked());
    EXPECT_FALSE(main->mnuViewBackgroundImage->isChecked());
    EXPECT_TRUE(main->mnuViewFixture->isChecked());
    EXPECT_TRUE(main->mnuViewReferenceMarks->isChecked());
    EXPECT_EQ(switched.count(), 0) << "restoring the switch opens no contrast window";

    // Closing rewrites the switches in one spelling, so "1" becomes "True" and the unreadable
    // "maybe" becomes "False", the state the switch had kept.
    main->close();
    EXPECT_EQ(get("ViewToolPath"), "True");
    EXPECT_EQ(get("ViewBackgroundImage"), "False");
    EXPECT_EQ(get("ViewFixture"), "True");
}

TEST_F(MainWindowTest, ChoosingAViewSwitchInvertsItAndRefreshes)
{
    auto main = loaded();
    QSignalSpy switched(main.get(), &frmMain::backgroundImageSwitched);
    set("ComPort", "2");
    // The port was changed after the load and no refresh was asked for, so COM2 in panel 3 can
    // come only from the refresh that the switch itself runs.
    main->mnuViewBackgroundImage->trigger();
    EXPECT_TRUE(main->mnuViewBackgroundImage->isChecked());
    EXPECT_EQ(main->sbStatusBar->panelText(3), "COM2") << "each switch runs View > Refresh";
    main->mnuViewBackgroundImage->trigger();
    EXPECT_FALSE(main->mnuViewBackgroundImage->isChecked());
    // Asserted, because the two lines below index into the recorded signals. Each signal carries
    // the new state: true for switching on, then false.
    ASSERT_EQ(switched.count(), 2);
    EXPECT_TRUE(switched.at(0).at(0).toBool());
    EXPECT_FALSE(switched.at(1).at(0).toBool());
}

// One row of the connection table: the two settings and the text that panel 3 must then show.
struct PanelCase
{
    const char *name;
    QString comPort; // "-" leaves it out
    QString ip;
    QString panel;
};

class ConnectionPanelTest : public MainWindowTest, public ::testing::WithParamInterface<PanelCase>
{
};

// The settings are changed on a window that is already loaded, so it is View > Refresh that has to
// bring them to the panel.
TEST_P(ConnectionPanelTest, ShowsPortOrAddress)
{
    const PanelCase &c = GetParam();
    auto main = loaded();
    if (c.comPort != "-")
        set("ComPort", c.comPort);
    set("IP", c.ip);
    main->mnuViewRefresh->trigger();
    EXPECT_EQ(main->sbStatusBar->panelText(3), c.panel);
}

// Port 5 means the network: the panel shows the address, even an empty one. For the other ports
// here it shows COM and the number, and the address is ignored, as in the first row. Text that is
// no number counts as 0, a missing key as 1, and 4.5 rounds to the even 4.
INSTANTIATE_TEST_SUITE_P(Settings, ConnectionPanelTest,
    ::testing::Values(PanelCase { "serial", "3", "10.0.0.9", "COM3" },
        PanelCase { "network", "5", "192.168.1.20", "192.168.1.20" },
        PanelCase { "network_without_address", "5", "", "" }, PanelCase { "not_a_number", "abc", "", "COM0" },
        PanelCase { "missing", "-", "", "COM1" }, PanelCase { "half_rounds_to_even", "4.5", "", "COM4" },
        PanelCase { "leading_blank", " 2", "", "COM2" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, LoadShowsTheConnectionAtOnce)
{
    set("ComPort", "3");
    // No refresh follows, so the panels must have been filled by the load itself.
    auto main = loaded();
    EXPECT_EQ(main->sbStatusBar->panelText(3), "COM3");
    EXPECT_FALSE(main->sbStatusBar->panelText(4).isEmpty()) << "the date panel is kept by the bar";
    EXPECT_FALSE(main->sbStatusBar->panelText(5).isEmpty()) << "the time panel is kept by the bar";
}

TEST_F(MainWindowTest, ProductionMenuFollowsTheSetting)
{
    auto main = loaded();
    // A menu's title on the bar is shown or hidden through its menuAction(), so that is what is
    // asked, not the popup.
    EXPECT_FALSE(main->mnuProduction->menuAction()->isVisible());
    set("EnableProduction", "1");
    main->mnuViewRefresh->trigger();
    EXPECT_TRUE(main->mnuProduction->menuAction()->isVisible());
    set("EnableProduction", "0");
    // The second way to apply the setting: a direct call in place of View > Refresh.
    main->UpdateTitleAndMenus();
    EXPECT_FALSE(main->mnuProduction->menuAction()->isVisible());
}

TEST_F(MainWindowTest, ProductionMenuShownAtLoadWhenEnabled)
{
    set("EnableProduction", "1");
    auto main = loaded();
    EXPECT_TRUE(main->mnuProduction->menuAction()->isVisible());
}

// Checks that a click on panel 2 or 3 triggers the matching menu command, by counting the signals
// of the actions.
TEST_F(MainWindowTest, StatusPanelClicks)
{
    auto main = loaded();
    main->show();
    // The commands behind the panels belong to other windows; stand-ins count the calls.
    main->mnuProductionSelect->setEnabled(true);
    // Needed because a disabled action ignores trigger(), and Options is disabled after load.
    main->mnuViewOptions->setEnabled(true);
    QSignalSpy select(main->mnuProductionSelect, &QAction::triggered);
    QSignalSpy options(main->mnuViewOptions, &QAction::triggered);

    // Gives the panel a text, so that the click below is refused because production is off and not
    // because the panel is blank.
    main->sbStatusBar->setPanelText(2, "an earlier production");
    QTest::mouseClick(main->sbStatusBar->panel(2), Qt::LeftButton);
    EXPECT_EQ(select.count(), 0) << "panel 2 does nothing while production is off";
    set("EnableProduction", "1");
    // No refresh comes between the setting and this click, so the setting must be read at the
    // moment of the click.
    QTest::mouseClick(main->sbStatusBar->panel(2), Qt::LeftButton);
    EXPECT_EQ(select.count(), 1);

    QTest::mouseClick(main->sbStatusBar->panel(3), Qt::LeftButton);
    EXPECT_EQ(options.count(), 1);
    QTest::mouseClick(main->sbStatusBar->panel(1), Qt::LeftButton);
    QTest::mouseClick(main->sbStatusBar->panel(4), Qt::LeftButton);
    // One call each is left from the clicks above, so a sum of 2 means that panels 1 and 4 added
    // none.
    EXPECT_EQ(select.count() + options.count(), 2) << "the other panels do nothing";
}

TEST_F(MainWindowTest, TempIsMadeAndEmptiedAtLoadAndAtClose)
{
    // Built but not yet loaded, so that the old files can be put in place before the load that
    // clears them.
    auto main = std::make_unique<frmMain>(false);
    home.write("Temp/old.hst", "x");
    home.write("Temp/.hidden", "x");
    home.write("Temp/keep/inner.txt", "x");
    main->load();
    EXPECT_FALSE(home.exists("Temp/old.hst"));
    EXPECT_FALSE(home.exists("Temp/.hidden"));
    // The clearing takes the files directly in Temp, hidden ones included, and leaves subfolders
    // with their contents.
    EXPECT_TRUE(home.exists("Temp/keep/inner.txt"));
    EXPECT_EQ(QDir::current().absolutePath(), QDir(home.path()).absolutePath())
        << "the installation folder becomes the current folder";
    // A new file, because the earlier ones went at load; this one shows that closing clears Temp
    // again.
    home.write("Temp/tmp.lst", "x");
    main->close();
    EXPECT_FALSE(home.exists("Temp/tmp.lst"));
    EXPECT_TRUE(home.exists("Temp/keep/inner.txt"));
}

TEST_F(MainWindowTest, LoadMakesTempWhenMissing)
{
    auto main = loaded();
    // isDir() is false for a missing path and for a plain file, so this confirms a real folder.
    EXPECT_TRUE(QFileInfo(home.file("Temp")).isDir());
}

TEST_F(MainWindowTest, AbortIsClearedAtLoadAndSetAtClose)
{
    auto main = std::make_unique<frmMain>(false);
    // Holds as soon as the window is constructed, before load().
    EXPECT_EQ(ControllerLink::current(), &main->link()) << "the window's link serves the program";
    // Raised first, so that the false after load() is the work of the load and not just a starting
    // value.
    main->link().setAbort(true);
    main->load();
    EXPECT_FALSE(main->link().abort());
    QSignalSpy unloaded(main.get(), &frmMain::unloaded);
    main->close();
    // The window object is owned by the test and outlives close(), so its link can still be read
    // here.
    EXPECT_TRUE(main->link().abort());
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(MainWindowTest, ClosingClosesTheOtherWindows)
{
    auto main = loaded();
    main->show();
    // Has no parent and no tie to the main window, so it stands for any top-level window that may
    // be open. It lives on the stack, so closing may hide it but must not delete it.
    QWidget other;
    other.setWindowTitle("a tool window");
    other.show();
    main->waitWindow().showWait("Downloading X.JOB");
    ASSERT_TRUE(main->waitWindow().isVisible());
    main->close();
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(main->waitWindow().isVisible());
}

TEST_F(MainWindowTest, CaptionCarriesTheVersion)
{
    auto main = loaded();
    EXPECT_EQ(main->windowTitle(), "Torvane Meridel V" + ProgramInfo::versionText());
    // Ties the version shown to the one set at build time, so the caption cannot drift from it.
    EXPECT_EQ(ProgramInfo::versionText(), QStringLiteral(TORVANE_VERSION));
}

TEST_F(MainWindowTest, FileExitCloses)
{
    auto main = loaded();
    main->show();
    QSignalSpy unloaded(main.get(), &frmMain::unloaded);
    main->mnuFileExit->trigger();
    // Exit must run the same unloading as closing the window, and run it once.
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(main->isVisible());
}

// One row per menu: its caption and every item (visible or not) as "caption" or
// "caption|hidden", with "-" for a separator; shortcuts are checked apart.
struct MenuCase
{
    // Compared whole, ampersand included, with the text on the bar.
    QString caption;
    QStringList items;
};

// Reads each action's own visible flag, so the menus need not be opened. A hidden separator comes
// out as "-|hidden", as the one after Print does.
QStringList describe(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions()) {
        QString text = a->isSeparator() ? QString("-") : a->text();
        if (!a->isVisible())
            text += "|hidden";
        out << text;
    }
    return out;
}

TEST_F(MainWindowTest, MenuBarHoldsEveryMenuInOrder)
{
    auto main = loaded();
    set("EnableProduction", "1");
    // Calls the refresh handler directly, so that the menus are checked with production turned on.
    main->mnuViewRefresh_Click();
    QStringList bar;
    for (const QAction *a : main->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar,
        QStringList({ "&File", "&Production", "&Graphic", "&Raster", "&Queue", "&Data Matrix", "&Font", "&View",
            "&Fixture", "&Fill", "&Cap", "Sca&le", "P&allet", "&Pressure", "&Panel", "&Target", "&Data Server",
            "&Remote", "&Remote Diag", "&Setup", "&Backup", "&Help" }));
    // With no menu attached, the entry on the bar acts itself when clicked. That is why neither
    // Remote entry has a row in the table below.
    EXPECT_EQ(main->mnuRemote->menu(), nullptr) << "Remote is a command on the bar";
    EXPECT_EQ(main->mnuRemoteDiag->menu(), nullptr);

    // Each row lists a menu's items from top to bottom; an item added, moved, renamed or hidden
    // fails its row. Decode is expected hidden, as this fixture puts no decoder in the folder.
    const QList<MenuCase> menus {
        { "&File",
            { "&Open", "-", "&Edit", "&Offset", "&Close", "-", "&Save", "Save &As...", "-", "&Download", "&Upload", "-",
                "&Print|hidden", "-|hidden", "E&xit" } },
        { "&Production", { "&Select", "&Manage" } },
        { "&Graphic",
            { "&Download", "&Upload", "&Import", "&Optimize", "&Generate", "&View", "&Edit Code", "&New Code",
                "&Jog and Teach Viewer", "&Check Measurements", "&Run G-Code", "Open &TEXTJOB.JOB|hidden",
                "Upload &TEXTJOB.JOB" } },
        { "&Raster", { "&Download", "&Import" } },
        { "&Queue", { "&Add Job(s)", "&View" } },
        { "&Data Matrix", { "&New", "&Edit", "&Download", "&Upload", "De&code|hidden" } },
        { "&Font", { "&Download", "&Upload", "&View", "&Edit", "&Create" } },
        { "&View",
            { "&History", "&Detailed History", "-", "&Options...", "&Tool Path", "&Grid Lines", "Reference &Marks",
                "&Background Image", "&Fixture", "-", "&Refresh" } },
        { "&Fixture", { "&Modify", "&Download", "&Upload" } },
        { "&Fill", { "&Modify", "&Download", "&Upload", "&Edit Pumps" } },
        { "&Cap", { "&Modify", "&Download", "&Upload" } },
        { "Sca&le", { "&Modify", "&Download", "&Upload" } },
        { "P&allet", { "&Modify", "&Download", "&Upload" } },
        { "&Pressure", { "&Modify", "&Download", "&Upload" } },
        { "&Panel", { "&Modify", "&Download", "&Upload" } },
        { "&Target", { "&Modify", "&Download", "&Upload" } },
        { "&Data Server", { "&Configure", "&Start", "&Stop", "&Refresh" } },
        { "&Setup",
            { "&Download|hidden", "&Upload|hidden", "&Modify", "&Tools", "Se&curity", "&Periodic Events", "&Shifts",
                "Download &Software", "Download Date/&Time", "&Reboot Machine|hidden", "&Auto Test|hidden" } },
        { "&Backup",
            { "&Backup Controller", "&Restore Controller", "&Upload Files", "&Download Files",
                "&Delete Controller File", "Open &FTP for Upload" } },
        { "&Help", { "&Send Diagnostics Info To Torvane...", "&About Torvane..." } },
    };
    const QList<QAction *> barActions = main->menuBar()->actions();
    for (const MenuCase &m : menus) {
        const QMenu *menu = nullptr;
        // Takes the first entry whose caption matches and that has a menu; plain commands on the
        // bar are passed over.
        for (const QAction *a : barActions) {
            // Two "&Data ..." menus: match the caption whole.
            if (a->text() == m.caption && a->menu() && !menu)
                menu = a->menu();
        }
        // Stops here when a menu is missing, because describe() would follow the null pointer.
        ASSERT_NE(menu, nullptr) << m.caption.toStdString();
        EXPECT_EQ(describe(menu), m.items) << m.caption.toStdString();
    }
    EXPECT_EQ(main->mnuFileEdit->shortcut(), QKeySequence("Ctrl+E"));
    EXPECT_EQ(main->mnuFileSave->shortcut(), QKeySequence("Ctrl+S"));
    // Searches all actions below the window, at any depth, so a shortcut added anywhere else fails
    // here by name.
    for (QAction *a : main->findChildren<QAction *>()) {
        if (a != main->mnuFileEdit && a != main->mnuFileSave) {
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
        }
    }
}

// Fixes which commands a window offers after load alone, before connectMainWindow has been called
// on it.
TEST_F(MainWindowTest, ItemsWithoutTheirWindowYetAreDisabled)
{
    auto main = loaded();
    // The text-job editor and the other editors come with their own windows.
    for (QAction *a : { main->mnuFileOpen, main->mnuFileEdit, main->mnuFileClose, main->mnuFileSave,
             main->mnuFileSaveAs, main->mnuDataServerConfig, main->mnuViewOptions })
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The other side of the check: these commands must be usable straight after the load.
    for (QAction *a : { main->mnuFileExit, main->mnuViewRefresh, main->mnuViewToolPath, main->mnuHelpAbout,
             main->mnuDataServerStart, main->mnuDataServerStop, main->mnuDataServerRefresh })
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

} // namespace

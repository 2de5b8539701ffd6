// The program's start and end as the operator meets them: run the real executable in an
// installation folder of the test's own, and the start-up steps in-process.
#include "mainwindowtest.h"

#include "core/closeserver.h"
#include "core/filedialogs.h"
#include "core/settings.h"
#include "mainwindow/options.h"
#include "mainwindow/startsettings.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/startup.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

const QStringList ViewKeys { "ViewToolPath", "ViewGridLines", "ViewBackgroundImage", "ViewFixture",
    "ViewReferenceMarks" };

TEST(TorvaneProgram, FirstStartAndCloseLeaveSettingsAndEmptyTemp)
{
    TempHome home;
    QTemporaryDir config;
    home.write("Temp/left-over.txt", "from an earlier run");
    home.write("Temp/kept/inner.txt", "inside a folder");

    TorvaneProcess torvane(home, config.path());
    torvane.start({ "/DEVELOPER" });
    ASSERT_TRUE(torvane.waitUntilUp()) << torvane.process().readAllStandardError().toStdString();

    EXPECT_FALSE(home.exists("Temp/left-over.txt")) << "files of an earlier run are deleted at start";
    EXPECT_TRUE(home.exists("Temp/kept/inner.txt")) << "folders inside Temp survive";
    home.write("Temp/scratch.lst", "made while running");

    EXPECT_EQ(modMain::CloseOutcome::Closed, modMain::CloseProgramByTitle(TorvaneProcess::mainTitle()));
    ASSERT_TRUE(torvane.waitForExit(10000));
    EXPECT_EQ(torvane.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(torvane.process().exitCode(), 0);

    EXPECT_EQ(iniValue(home, "Imported"), "1");
    for (const auto &[key, value] : StartSettings::colourDefaults())
        EXPECT_EQ(iniValue(home, key), value) << key.toStdString();
    // The default place, unless the screen is too small for the default size: the window is
    // kept on the screen (the offscreen screen is narrower than 15000 twips).
    EXPECT_LE(iniValue(home, "MainLeft").toInt(), 1000);
    EXPECT_LE(iniValue(home, "MainTop").toInt(), 1000);
    EXPECT_EQ(iniValue(home, "MainWidth"), "15000");
    EXPECT_EQ(iniValue(home, "MainHeight"), "8000");
    for (const QString &key : ViewKeys)
        EXPECT_EQ(iniValue(home, key), "False") << key.toStdString();

    EXPECT_FALSE(home.exists("Temp/scratch.lst")) << "Temp is emptied at exit";
    EXPECT_TRUE(home.exists("Temp/kept/inner.txt"));
}

TEST(TorvaneProgram, SecondCopyEndsAtOnceAndTouchesNothing)
{
    TempHome home;
    QTemporaryDir config;
    TorvaneProcess first(home, config.path());
    first.start({ "/DEVELOPER" });
    ASSERT_TRUE(first.waitUntilUp());
    home.write("Temp/first.txt", "the first copy's scratch file");
    const QByteArray iniBefore = home.read("Torvane.ini");

    // Without the switch a copy that went on would stand behind the splash for five seconds.
    TorvaneProcess second(home, config.path());
    second.start({});
    // Counted from the moment the process runs, so a busy machine's process creation is not.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(second.waitForExit(10000));
    // Well short of the splash's five seconds, with room for a loaded machine. Built with the
    // address sanitizer, the program's own start on a loaded machine can take that long, so
    // there only the plain build's run of this test tells the two apart.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(clock.elapsed(), 4000) << "the second copy must end at once, before any splash";
#endif
    EXPECT_EQ(second.process().exitCode(), 0);

    EXPECT_EQ(first.process().state(), QProcess::Running) << "the first copy goes on";
    EXPECT_TRUE(home.exists("Temp/first.txt")) << "the second copy must not empty Temp";
    EXPECT_EQ(home.read("Torvane.ini"), iniBefore) << "the second copy reads and writes no setting";

    EXPECT_EQ(modMain::CloseOutcome::Closed, modMain::CloseProgramByTitle(TorvaneProcess::mainTitle()));
    EXPECT_TRUE(first.waitForExit(10000));
}

// Start-up in-process, up to the loaded main window; the splash (five real seconds) is
// never reached because prepare() and createMainWindow() are the steps around it.
class StartUpTest : public ::testing::Test
{
protected:
    TempHome home;
    UserStoreHome store;
    ScriptedPrompts prompts;
};

struct DeveloperCase
{
    const char *name;
    QStringList arguments;
    QString perUser; // "" leaves the per-user value unset
    bool developer;
};

class DeveloperModeTest : public StartUpTest, public ::testing::WithParamInterface<DeveloperCase>
{
};

TEST_P(DeveloperModeTest, ShowsServiceItemsOnlyInDeveloperMode)
{
    const DeveloperCase &c = GetParam();
    if (!c.perUser.isEmpty())
        store.setDeveloper(c.perUser);
    StartUp startUp;
    // prepare() installs its own prompts; ours come back afterwards for the window.
    ASSERT_TRUE(startUp.prepare(c.arguments));
    Prompts::install(&prompts);
    EXPECT_EQ(startUp.bDeveloper(), c.developer);

    frmMain *main = startUp.createMainWindow();
    Prompts::install(&prompts);
    EXPECT_EQ(main->mnuSetupRebootMachine->isVisible(), c.developer);
    EXPECT_EQ(main->mnuSetupAutoTest->isVisible(), c.developer);
    EXPECT_EQ(main->mnuGraphicOpenLastJob->isVisible(), c.developer);
    EXPECT_EQ(main->mnuSetupRebootMachine->text(), "&Reboot Machine");
    EXPECT_EQ(main->mnuSetupAutoTest->text(), "&Auto Test");
    EXPECT_EQ(main->mnuGraphicOpenLastJob->text(), "Open &TEXTJOB.JOB");
    // Its neighbour is shown either way.
    EXPECT_TRUE(main->mnuGraphicUploadLastJob->isVisible());
    EXPECT_EQ(main->bDeveloper(), c.developer);
    EXPECT_EQ(modMain::DialogDeveloperMode(), c.developer) << "the file dialogs learn it too";
    // Start-up joins the items of the windows that exist to them.
    EXPECT_TRUE(main->mnuViewOptions->isEnabled());
    EXPECT_TRUE(main->mnuHelpSendDiagnostics->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Switches, DeveloperModeTest,
    ::testing::Values(DeveloperCase { "switch", { "/DEVELOPER" }, "", true },
        DeveloperCase { "lower_case_switch", { "/developer" }, "", false },
        DeveloperCase { "mixed_case_switch", { "/Developer" }, "", false },
        DeveloperCase { "switch_and_more", { "/DEVELOPER", "x" }, "", false },
        DeveloperCase { "nothing", {}, "", false }, DeveloperCase { "per_user_1", {}, "1", true },
        DeveloperCase { "per_user_1_and_lower_switch", { "/developer" }, "1", true },
        DeveloperCase { "per_user_0", {}, "0", false }, DeveloperCase { "per_user_yes", {}, "yes", false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartUpTest, DeveloperValueStaysInTheUserStore)
{
    store.setDeveloper("1");
    StartUp startUp;
    ASSERT_TRUE(startUp.prepare({}));
    Prompts::install(&prompts);
    EXPECT_EQ(modMain::ReadSetting("Settings", "Developer", "<none>"), "<none>");
    EXPECT_EQ(modMain::ReadSetting("Settings", "Imported", ""), "1");
}

TEST_F(StartUpTest, ColourDefaultsFillOnlyMissingOrEmptyKeys)
{
    home.write("Torvane.ini", "[Settings]\r\nColor2=\r\nColor3=65535\r\n");
    StartUp startUp;
    ASSERT_TRUE(startUp.prepare({}));
    Prompts::install(&prompts);
    EXPECT_EQ(modMain::ReadSetting("Settings", "Color0", ""), "16776960");
    EXPECT_EQ(modMain::ReadSetting("Settings", "Color2", ""), "65280") << "an empty value counts as missing";
    EXPECT_EQ(modMain::ReadSetting("Settings", "Color3", ""), "65535") << "a stored colour is kept";
    EXPECT_EQ(modMain::ReadSetting("Settings", "Color5", ""), "65535");
}

TEST(StartColours, StartUpAndTheOptionsDialogAgree)
{
    const QStringList keys { "Color0", "Color1", "Color2", "Color3", "Color4", "Color5" };
    const QList<QPair<QString, QString>> &written = StartSettings::colourDefaults();
    ASSERT_EQ(written.size(), keys.size());
    const QStringList expected { "16776960", "255", "65280", "16777215", "0", "65535" };
    for (int i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(written[i].first, keys[i]);
        EXPECT_EQ(written[i].second, expected[i]) << keys[i].toStdString();
        const int field = Options::fields().indexOf(keys[i]);
        ASSERT_GE(field, 0) << keys[i].toStdString();
        EXPECT_EQ(Options::fields().at(field).defaultValue, written[i].second)
            << keys[i].toStdString() << ": the options dialog shows what start-up writes";
    }
}

TEST_F(StartUpTest, ColoursMovedFromTheUserStoreAreKept)
{
    {
        QSettings old(QSettings::NativeFormat, QSettings::UserScope, "Torvane", "Torvane");
        old.setValue("Settings/Color4", "255");
        old.sync();
    }
    StartUp startUp;
    ASSERT_TRUE(startUp.prepare({}));
    Prompts::install(&prompts);
    EXPECT_EQ(modMain::ReadSetting("Settings", "Color4", ""), "255");
}

TEST_F(StartUpTest, SecondStartInTheSameFolderIsRefused)
{
    StartUp first;
    ASSERT_TRUE(first.prepare({}));
    StartUp second;
    EXPECT_FALSE(second.prepare({}));
    Prompts::install(&prompts);
}

TEST(StartSettings, DeveloperSwitchIsExact)
{
    EXPECT_TRUE(StartSettings::isDeveloperSwitch({ "/DEVELOPER" }));
    EXPECT_FALSE(StartSettings::isDeveloperSwitch({ "/developer" }));
    EXPECT_FALSE(StartSettings::isDeveloperSwitch({ " /DEVELOPER" }));
    EXPECT_FALSE(StartSettings::isDeveloperSwitch({ "/DEVELOPER", "" }));
    EXPECT_FALSE(StartSettings::isDeveloperSwitch({}));
}

} // namespace

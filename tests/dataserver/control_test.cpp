// The main program's Data Server menu against the installed TorvaneDS.
#include "core/closeserver.h"
#include "core/installfolder.h"
#include "dsharness.h"
#include "mainwindow/dataservercontrol.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The processes started from program (by that path) for the installation folder home, read
// from /proc. A process that has ended but is not yet reaped has an empty command line and is
// not counted.
int runningCopies(const QString &program, const QString &home)
{
    int count = 0;
    const QByteArray homeEntry = "TORVANE_HOME=" + home.toLocal8Bit();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').value(0) == program.toLocal8Bit()
            && environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(homeEntry))
            ++count;
    }
    return count;
}

// The data server of this installation folder, whatever the test did, is gone afterwards.
class DataServerControlTest : public ::testing::Test
{
protected:
    DataServerControlTest()
        : m_oldPort(qgetenv("TORVANE_DS_PORT"))
    {
        qputenv("TORVANE_DS_PORT", QByteArray::number(port));
    }
    ~DataServerControlTest() override
    {
        modMain::CloseProgramByTitle(DataServerControl::windowTitle());
        qputenv("TORVANE_DS_PORT", m_oldPort);
    }
    // The programs lie in the build's installation folder, not in the test's own one
    // (TORVANE_HOME), as when the operator points TORVANE_HOME at another folder.
    TempHome home;
    ScriptedPrompts prompts;
    quint16 port = freePort();
    DataServerControl control { QFileInfo(DsProcess::program()).absolutePath() };

private:
    QByteArray m_oldPort;
};

} // namespace

TEST_F(DataServerControlTest, StartStopAndRefreshWithNewSettings)
{
    EXPECT_TRUE(control.stop()) << "stopping a server that is not running is no error";
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv", "\"%%0001.1%%\"\r\n\"second\"\r\n");

    ASSERT_TRUE(control.start());
    ASSERT_TRUE(portAccepts(port, 8000));
    EXPECT_TRUE(request(port, "DSGET P.TJB\n").contains(variableLine("%%0001.1%%")));
    EXPECT_EQ("\"%%0002.1%%\",\"\",\"\",\"\"\r\n", home.read("P.csv"));

    home.write("Torvane.ini", "[Settings]\r\nMultipleDS=True\r\n");
    home.write("P.csv", "\"first\"\r\n\"second\"\r\n");
    QSignalSpy refreshed(&control, &DataServerControl::refreshed);
    control.refresh();
    EXPECT_TRUE(control.refreshPending()) << "the start waits a second on a timer";
    ASSERT_TRUE(refreshed.wait(8000));
    EXPECT_TRUE(refreshed.at(0).at(0).toBool());
    ASSERT_TRUE(portAccepts(port, 8000));
    EXPECT_TRUE(request(port, "DSGET P.TJB\n").contains(variableLine("first")));
    EXPECT_EQ("\"second\"\r\n", home.read("P.csv")) << "the restarted server reads the new switches";

    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(control.stop());
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(portAccepts(port, 300));
    EXPECT_EQ(modMain::CloseOutcome::NotRunning, modMain::CloseProgramByTitle(DataServerControl::windowTitle()));
    EXPECT_EQ(QStringList(), prompts.messages());
}

TEST_F(DataServerControlTest, StartingTwiceLeavesOneServer)
{
    ASSERT_TRUE(control.start());
    ASSERT_TRUE(portAccepts(port, 8000));
    EXPECT_TRUE(control.start());
    // The second copy finds the first and ends by itself. The limit only guards against a
    // copy that stays; it is normally gone well before.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return runningCopies(control.executablePath(), InstallFolder::path()) == 1; }, 10000))
        << runningCopies(control.executablePath(), InstallFolder::path()) << " copies are running";
    EXPECT_TRUE(control.stop());
    EXPECT_EQ(modMain::CloseOutcome::NotRunning, modMain::CloseProgramByTitle(DataServerControl::windowTitle()));
    EXPECT_EQ(QStringList(), prompts.messages());
}

TEST_F(DataServerControlTest, RefreshWithNoServerRunningStartsOne)
{
    QSignalSpy refreshed(&control, &DataServerControl::refreshed);
    control.refresh();
    control.refresh(); // a second click while the first waits starts no second server
    ASSERT_TRUE(refreshed.wait(8000));
    EXPECT_TRUE(refreshed.at(0).at(0).toBool());
    EXPECT_TRUE(portAccepts(port, 8000));
    QTest::qWait(50);
    EXPECT_EQ(1, refreshed.size());
    EXPECT_EQ(QStringList(), prompts.messages()) << "stopping a server that is not running says nothing";
    EXPECT_TRUE(control.stop());
}

TEST_F(DataServerControlTest, AMissingProgramIsReported)
{
    DataServerControl nowhere(home.path());
    EXPECT_FALSE(nowhere.start());
    EXPECT_EQ(QStringList { "Error starting " + nowhere.executablePath() }, prompts.messages());
}

TEST_F(DataServerControlTest, AServerWhosePortIsTakenEndsAndStartSaysSo)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, port));
    EXPECT_FALSE(control.start());
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("The data server could not start"))
        << prompts.lastMessage().toStdString();
    EXPECT_FALSE(modMain::ProgramRunning(DataServerControl::windowTitle()));
    EXPECT_EQ(0, runningCopies(control.executablePath(), InstallFolder::path()));

    // Run by hand, it says why on its error output and ends with a failure.
    QProcess direct;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVANE_HOME", home.path());
    env.insert("TORVANE_DS_MINIMIZED", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    direct.setProcessEnvironment(env);
    direct.start(control.executablePath(), {});
    ASSERT_TRUE(direct.waitForFinished(10000));
    EXPECT_EQ(QProcess::NormalExit, direct.exitStatus());
    EXPECT_NE(0, direct.exitCode());
    EXPECT_TRUE(direct.readAllStandardError().contains("Socket Error")) << "the reason is printed";
}

// The link driver program against the simulator program, over TCP and a pseudo-terminal.
// Both run as processes on the real clock, so each operation takes its real pauses (about a
// second); nothing here waits out a time-out.
#include "support/temphome.h"
#include "support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kInstall = TestPaths::install();

class CommLinkctl : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { start({}); }
    // Starts the simulator program with further arguments and points the settings at it.
    void start(const QStringList &more)
    {
        if (sim.state() != QProcess::NotRunning) {
            sim.kill();
            sim.waitForFinished(5000);
        }
        sim.setProgram(kInstall + "/ControllerSim");
        sim.setArguments(
            QStringList { "--port", "0", "--pty", "--store", store.path(), "--log", store.filePath("log.txt") } + more);
        sim.start();
        ASSERT_TRUE(sim.waitForStarted(30000));
        QString port;
        QString pty;
        while (port.isEmpty() || pty.isEmpty()) {
            ASSERT_TRUE(sim.canReadLine() || sim.waitForReadyRead(30000)) << "no address from the simulator";
            const QString line = QString::fromLatin1(sim.readLine()).trimmed();
            if (line.startsWith("PORT "))
                port = line.mid(5);
            else if (line.startsWith("PTY "))
                pty = line.mid(4);
        }
        QByteArray ini = "[Settings]\r\n";
        if (GetParam())
            ini += "ComPort=5\r\nIP=127.0.0.1\r\n";
        else
            ini += "ComPort=2\r\nComDevice2=" + pty.toLocal8Bit() + "\r\n";
        home.write("Torvane.ini", ini);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("TORVANE_CONTROLLER_PORT", port);
    }
    void TearDown() override
    {
        sim.kill();
        sim.waitForFinished(5000);
    }

    // Runs linkctl; its exit code, with standard error in err.
    int linkctl(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kInstall + "/linkctl", args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            return -1;
        }
        err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QByteArray stored(const QString &name) const
    {
        QFile f(store.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void put(const QString &name, const QByteArray &bytes)
    {
        QFile f(store.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TempHome home;
    QTemporaryDir store;
    QProcess sim;
    QProcessEnvironment env;
    QString err;
};

} // namespace

TEST_P(CommLinkctl, EveryOperation)
{
    put("PART1.JOB", "G00 X1\r\nM30\r\n");
    put("OLD.TXT", "x");

    EXPECT_EQ(0, linkctl({ "upload", "ZX9100FILE PART1.JOB", home.file("P1.JOB") })) << err.toStdString();
    EXPECT_EQ("G00 X1\r\nM30\r\n", home.read("P1.JOB"));

    home.write("PART2.JOB", "G01 Y2\r\n");
    EXPECT_EQ(0, linkctl({ "download", "JOB PART2", home.file("PART2.JOB") })) << err.toStdString();
    EXPECT_EQ("G01 Y2\r\n", stored("PART2.JOB"));

    EXPECT_EQ(0, linkctl({ "string", "ZX9100DELETE old.txt" })) << err.toStdString();

    home.write("A.BIN", QByteArray("\x01\x02\xff", 3));
    EXPECT_EQ(0, linkctl({ "binary", "ZX9100DLBIN A.BIN", home.file("A.BIN") })) << err.toStdString();

    EXPECT_EQ(0, linkctl({ "quiet", "ZX9100QSTATUS", home.file("qstat.ret"), "5" })) << err.toStdString();
    EXPECT_EQ("Idle\r\n", home.read("qstat.ret"));

    EXPECT_EQ(0, linkctl({ "runwait", "PART1.JOB" })) << err.toStdString();
    EXPECT_EQ(1, linkctl({ "runwait", "NOTHERE.TJB", "3" }));
    EXPECT_TRUE(err.startsWith("[runwait] The controller answered: "))
        << "a failure is never silent: " << err.toStdString();
    EXPECT_FALSE(err.contains("SUCCESS")) << "the answer of the earlier run is not this one's";

    // A failure is shown on standard error with the operation's prefix.
    EXPECT_EQ(1, linkctl({ "download", "JOB NONE", home.file("NONE.JOB") }));
    EXPECT_TRUE(err.startsWith(GetParam() ? "DownloadFileTcp-" : "DownloadFile-")) << err.toStdString();
    EXPECT_EQ(2, linkctl({ "frobnicate" }));

    // A file the controller does not hold: failure, named, and the local file kept.
    home.write("OWN.FIL", "operator's own\r\n");
    EXPECT_EQ(1, linkctl({ "upload", "ZX9100FILE OWN.FIL", home.file("OWN.FIL") }));
    EXPECT_TRUE(err.contains("OWN.FIL")) << err.toStdString();
    EXPECT_EQ("operator's own\r\n", home.read("OWN.FIL"));

    // What reached the controller.
    EXPECT_EQ("<missing>", stored("OLD.TXT"));
    EXPECT_EQ(QByteArray("\x01\x02\xff", 3), stored("A.BIN"));
    const QByteArray log = stored("log.txt");
    for (const char *line : { "ZX9100FILE PART1.JOB", "JOB PART2", "ZX9100DELETE old.txt", "ZX9100DLBIN A.BIN,3,258",
             "ZX9100QSTATUS", "ZX9100RUNWAIT PART1.JOB" })
        EXPECT_TRUE(log.contains(QByteArray(line) + "\r\n")) << line << " not in\n" << log.toStdString();
}

// The controller's answer is told whatever its first byte: a reply that starts with NUL (or holds
// another control character) is printed with the character written out.
TEST_P(CommLinkctl, ARunWaitReplyThatStartsWithNulIsPrinted)
{
    put("reply.bin",
        QByteArray("\0\x1b"
                   "FAULT 7\r\n",
            11));
    start({ "--runwait-reply", store.filePath("reply.bin") });
    EXPECT_EQ(1, linkctl({ "runwait", "PART1.JOB", "3" }));
    EXPECT_EQ("[runwait] The controller answered: \\x00\\x1BFAULT 7\n", err) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Carriers, CommLinkctl, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "tcp" : "serial"); });

// The network alone: the socket is what Qt warns about.
class CommLinkctlTcp : public CommLinkctl
{
};

// A download the controller cuts off is told by the link alone: no warning of Qt's about a
// device that is not open comes before the link's own message.
TEST_P(CommLinkctlTcp, ACutDownloadShowsOnlyTheLinksMessage)
{
    // The controller resets the connection once bytes arrive.
    start({ "--reset" });
    home.write("BIG.TXT", QByteArray(256 * 1024, 'x'));
    EXPECT_EQ(1, linkctl({ "download", "ZX9100DFILE BIG.TXT", home.file("BIG.TXT") }));
    EXPECT_EQ("DownloadFileTcp-The controller ended the connection before the transfer was complete.\n", err);
}

INSTANTIATE_TEST_SUITE_P(
    Network, CommLinkctlTcp, ::testing::Values(true), [](const auto &) { return std::string("tcp"); });

// The configuration window's Save against the installed TorvaneDS, which serves and advances the
// variable-text file meanwhile: the operator is asked before a file the server has advanced is
// overwritten, and the server serves again after Save, never a serial number twice.
#include "core/closeserver.h"
#include "core/ui/gridcelleditor.h"
#include "dataserver/ui/frmdataserver.h"
#include "dsharness.h"
#include "mainwindow/dataservercontrol.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Save's server as the main window gives it: Data Server > Stop, then Data Server > Refresh.
class ControlSwitch : public DsServerSwitch
{
public:
    explicit ControlSwitch(DataServerControl &control)
        : m_control(control)
    { }
    bool stop() override { return m_control.stop(); }
    void restart() override { m_control.refresh(); }

private:
    DataServerControl &m_control;
};

class DsConfigEndToEnd : public ::testing::Test
{
protected:
    DsConfigEndToEnd()
        : m_oldPort(qgetenv("TORVANE_DS_PORT"))
        , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("TORVANE_DS_PORT", QByteArray::number(port));
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    ~DsConfigEndToEnd() override
    {
        window.reset();
        modMain::CloseProgramByTitle(DataServerControl::windowTitle());
        qputenv("TORVANE_DS_PORT", m_oldPort);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    frmDataServer &open()
    {
        window = std::make_unique<frmDataServer>(prompts, server, control.executablePath());
        window->show();
        return *window;
    }
    // One request as the controller makes it; the serial text it was served, or "" when the
    // reply was no complete job.
    QString serve()
    {
        const QByteArray reply = request(port, "DSGET P.TJB\n");
        if (!isCompleteReply(reply))
            return {};
        const QRegularExpressionMatch m = QRegularExpression("0,0,0,(SN [^@]*)@@").match(QString::fromLatin1(reply));
        served << m.captured(1);
        return m.captured(1);
    }
    // Saves and waits for the restart that ends Save.
    bool saveAndWaitForRestart()
    {
        QSignalSpy refreshed(&control, &DataServerControl::refreshed);
        window->cmdSave->click();
        return refreshed.wait(20000) && refreshed.first().first().toBool();
    }

    TempHome home;
    QTemporaryDir config;
    ScriptedPrompts prompts;
    quint16 port = freePort();
    // The programs lie in the build's installation folder, the files in the test's own.
    DataServerControl control { QFileInfo(DsProcess::program()).absolutePath() };
    ControlSwitch server { control };
    std::unique_ptr<frmDataServer> window;
    QStringList served;

private:
    QByteArray m_oldPort;
    QByteArray m_oldConfig;
};

} // namespace

TEST_F(DsConfigEndToEnd, SaveAsksBeforeUndoingTheServersStepsAndTheServerServesTheNewData)
{
    home.write("P.TJB", variableLine("x") + "\r\n" + variableLine("y") + "\r\n");
    home.write("P.csv", "\"SN %%0001.1%%\",\"LOT A\",\"\",\"\"\r\n");
    ASSERT_TRUE(control.start()) << prompts.lastMessage().toStdString();

    frmDataServer &w = open();
    ASSERT_EQ("SN %%0001.1%%", w.txtData[0]->text());
    EXPECT_EQ("SN %%0001.1%%", serve());
    EXPECT_EQ("\"SN %%0002.1%%\",\"LOT A\",\"\",\"\"\r\n", home.read("P.csv")) << "the server advanced the file";

    // The window still shows serial 1: saving it as it stands would serve 1 again.
    w.txtData[1]->setText("LOT B");
    prompts.answer(Prompts::Answer::No);
    ASSERT_TRUE(saveAndWaitForRestart());
    ASSERT_EQ(2, prompts.shown().size()) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(Prompts::Buttons::YesNo, prompts.shown()[0].buttons);
    EXPECT_TRUE(prompts.messages().first().startsWith("P.csv has changed since this window loaded it"));
    EXPECT_EQ("P.csv was kept as the data server left it; the window shows it now.", prompts.lastMessage());
    EXPECT_EQ("\"SN %%0002.1%%\",\"LOT A\",\"\",\"\"\r\n", home.read("P.csv"));
    // Showing serial 1 on, a later Save answered Yes would serve it again.
    EXPECT_EQ("SN %%0002.1%%", w.txtData[0]->text());
    EXPECT_EQ("LOT A", w.txtData[1]->text());
    EXPECT_FALSE(w.edited());
    EXPECT_EQ("SN %%0002.1%%", serve()) << "the server runs again and goes on where it was";

    // Opened anew, the window shows the file as the server left it; Save asks nothing and the
    // server serves the new text with the next serial.
    prompts.clear();
    open();
    EXPECT_EQ("SN %%0003.1%%", window->txtData[0]->text());
    window->txtData[1]->setText("LOT B");
    ASSERT_TRUE(saveAndWaitForRestart());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
    const QByteArray reply = request(port, "DSGET P.TJB\n");
    EXPECT_TRUE(reply.contains(variableLine("LOT B"))) << reply.constData();
    served << "SN %%0003.1%%";
    EXPECT_TRUE(reply.contains(variableLine("SN %%0003.1%%"))) << reply.constData();
    EXPECT_EQ("\"SN %%0004.1%%\",\"LOT B\",\"\",\"\"\r\n", home.read("P.csv"));

    EXPECT_EQ(served.size(), QSet<QString>(served.begin(), served.end()).size())
        << "no serial served twice: " << served.join(", ").toStdString();
}

TEST_F(DsConfigEndToEnd, SwitchingToMultipleLinesTakesEffectAfterSave)
{
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv", "\"SN one\"\r\n");
    ASSERT_TRUE(control.start()) << prompts.lastMessage().toStdString();
    frmDataServer &w = open();
    w.optMultiple->click();
    w.txtData[0]->clear();
    // Rows typed in the grid: the new-row line is left out of the file.
    ASSERT_EQ(3, w.grid->rowCount());
    {
        GridCellEditor::Filling filling(*w.cellEditor());
        w.grid->setRowCount(4);
        w.grid->setItem(1, 1, new QTableWidgetItem("SN first"));
        w.grid->setItem(2, 0, new QTableWidgetItem("2"));
        w.grid->setItem(2, 1, new QTableWidgetItem("SN second"));
        w.grid->setItem(3, 0, new QTableWidgetItem("*"));
    }
    ASSERT_TRUE(saveAndWaitForRestart());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
    EXPECT_EQ("SN first", serve());
    EXPECT_EQ("SN second", serve());
    EXPECT_EQ(QString(), serve()) << "each line served once, then nothing";
    EXPECT_EQ(QByteArray(), home.read("P.csv"));
}

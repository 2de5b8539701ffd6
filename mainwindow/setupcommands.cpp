/*
 * Carries out setup commands by sending command texts and files over the controller link, with
 * wait windows and prompts to show progress and results. The auto test repeats upload, download
 * and run in one loop and sends its failures through autoTestFailed, which stays silent after an
 * abort. The single G-code functions keep no state and report through an Outcome instead of a
 * message.
 */
#include "mainwindow/setupcommands.h"

#include "core/clock.h"
#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/transfers.h"

#include <QDir>

namespace {

const QString kAutoTestJob = QStringLiteral("TRAYMARK.TJB");
constexpr int kAutoTestRunSeconds = 10;
constexpr int kLastCycle = 32767;

// The leading blank lets callers append this directly, as in "Uploading Setup cycle=3".
QString cycleText(int cycle)
{
    return QStringLiteral(" cycle=") + QString::number(cycle);
}

} // namespace

SetupCommands::SetupCommands(ControllerLink &link, TransferScreens &screens)
    : m_link(link)
    , m_screens(screens)
{ }

void SetupCommands::downloadSoftware()
{
    ControllerTransfers transfers(m_link, m_screens);
    transfers.DownloadSelectedFiles(
        QStringLiteral("EXE"), QStringLiteral("Programs|*.EXE|All Files|*.*"), QString(), true);
}

QString SetupCommands::clockCommand(const QDateTime &when)
{
    // The hour runs from 00 to 23 and the year has two digits: 5 March 2031, 2:07:09 in the
    // afternoon, gives "ZX9100DATE 03/05/31 14:07:09".
    return QStringLiteral("ZX9100DATE ") + when.toString(QStringLiteral("MM/dd/yy HH:mm:ss"));
}

void SetupCommands::downloadDateTime()
{
    m_screens.showWait(QStringLiteral("Downloading Date/Time"));
    if (!m_link.DownloadString(clockCommand(Clock::current().now())))
        return;
    m_screens.closeWait();
    Prompts::current().show(QStringLiteral("Download Date/Time Complete"));
}

void SetupCommands::rebootMachine()
{
    m_link.DownloadString(QStringLiteral("REBOOT"));
}

QString SetupCommands::autoTestSetupPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("temp.set"));
}

void SetupCommands::autoTestFailed(const QString &text, int cycle)
{
    // Closed before abort is looked at, so the wait window goes whether or not a message follows.
    m_screens.closeWait();
    // Closing the main window ends the test; that is no failure to report.
    if (!m_link.abort())
        Prompts::current().show(text + cycleText(cycle));
}

void SetupCommands::autoTest(int firstCycle)
{
    Temp::ensure();
    const QString setup = autoTestSetupPath();
    for (int cycle = firstCycle;; ++cycle) {
        // Abort is looked at here once per cycle; one set during a step takes effect when that
        // step fails, or else at the start of the next cycle.
        if (m_link.abort()) {
            m_screens.closeWait();
            return;
        }
        m_screens.showWait(QStringLiteral("Uploading Setup") + cycleText(cycle));
        // The upload and the download use the same path, so each cycle sends back the setup it has
        // just fetched.
        if (!m_link.UploadFile(QStringLiteral("ZX9100UPLOAD"), setup)) {
            autoTestFailed(QStringLiteral("Auto Test Error Uploading"), cycle);
            return;
        }
        m_screens.closeWait();
        m_screens.showWait(QStringLiteral("Downloading Setup") + cycleText(cycle));
        if (!m_link.DownloadFile(QStringLiteral("ZX9100DOWNLOAD"), setup)) {
            autoTestFailed(QStringLiteral("Auto Test Error Downloading"), cycle);
            return;
        }
        m_screens.closeWait();
        m_screens.showWait(QStringLiteral("Running ") + kAutoTestJob + cycleText(cycle));
        if (!m_link.RunWait(kAutoTestJob, kAutoTestRunSeconds)) {
            autoTestFailed(QStringLiteral("Auto Test Error Running"), cycle);
            return;
        }
        m_screens.closeWait();
        // Checked after the run, so cycle 32767 is still carried out in full and the counter is
        // never raised past it.
        if (cycle >= kLastCycle) {
            // The cycle count is a 16-bit number.
            autoTestFailed(QStringLiteral("Auto Test Error -Overflow"), cycle);
            return;
        }
    }
}

namespace SingleGcode {

QChar typed(QChar c)
{
    // Only the 26 plain letters are shifted: "g" is 103, and 103 - 97 + 65 gives 71, "G". An
    // accented letter passes unchanged.
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return QChar(c.unicode() - 'a' + 'A');
    return c;
}

Outcome send(ControllerLink &link, const QString &line)
{
    // Only a line of no characters counts as empty; one made of blanks goes on and is sent.
    if (line.isEmpty())
        return Outcome::Nothing;
    // A second line would reach the controller as a command of its own.
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
        return Outcome::Refused;
    return link.DownloadString(QStringLiteral("ZX9100GCODE ") + line) ? Outcome::Sent : Outcome::Failed;
}

} // namespace SingleGcode

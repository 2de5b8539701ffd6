#pragma once

#include <QDateTime>
#include <QString>

class ControllerLink;
class TransferScreens;

// The Setup menu's commands that act on the controller itself. Each reports for itself.
class SetupCommands
{
public:
    SetupCommands(ControllerLink &link, TransferScreens &screens);

    // Program files chosen in "Download File(s)", sent as byte streams under their own names.
    void downloadSoftware();
    // Sets the controller's clock to the local date and time of Clock::current().
    void downloadDateTime();
    // "REBOOT", without the prefix, a wait window or a message.
    void rebootMachine();
    // Setup upload, setup download and a run of TRAYMARK.TJB, cycle after cycle, until a step
    // fails, the cycle count would pass 32767, or abort is set (then it ends without a message).
    void autoTest(int firstCycle = 1);

    // "ZX9100DATE mm/dd/yy hh:mm:ss".
    static QString clockCommand(const QDateTime &when);
    // Temp/temp.set: the working copy of the setup.
    static QString autoTestSetupPath();

private:
    // Closes the wait window and shows the step's failure, unless abort ended the step.
    void autoTestFailed(const QString &text, int cycle);

    ControllerLink &m_link;
    TransferScreens &m_screens;
};

// One G-code line sent to the controller from the Run G-Code window.
namespace SingleGcode {

enum class Outcome {
    Nothing, // the line was empty: nothing sent
    Refused, // the line holds CR or LF: nothing sent
    Sent,
    Failed, // the link reported a failure
};

// A typed letter as it enters the box: "a" to "z" become upper case, all else passes.
QChar typed(QChar c);
// "ZX9100GCODE " and the line, through DownloadString.
Outcome send(ControllerLink &link, const QString &line);

} // namespace SingleGcode

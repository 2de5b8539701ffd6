#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ControllerLink;
class Prompts;
class TextJob;
class TransferScreens;

// The settings a text job's transfers read, taken once per press of a button.
struct JobTransferSettings
{
    bool dontDownloadImages = false; // Settings/DontDownloadImages "1"
    bool downloadAsTjb = false; // Settings/DownloadAsTJB "1"
    bool fixtureOn = false; // the main window's View > Fixture switch
    QString fixture; // Settings/Fixture, a file in the installation folder

    // The settings file's values, with the fixture switch as the main window has it.
    static JobTransferSettings read(bool fixtureOn);
};

// One transfer of a download: the command, the local file it sends and what the wait window
// says meanwhile.
struct JobTransferStep
{
    enum class Kind {
        Text, // DownloadFile: the file's lines and its end line
        Bytes, // DownloadBinaryFile
        Command, // DownloadString: the command alone, no reply awaited
    };
    Kind kind = Kind::Text;
    QString command;
    QString localPath;
    QString waitText;

    bool operator==(const JobTransferStep &) const = default;
};

namespace JobTransferPlan {

// Everything a download of the job sends, in order: each file its objects name (at most once
// a press, names compared exactly), the cap and scale tables once each, then the job as
// entry (the editor's list entry, a name in the installation folder or a path), then the
// fixture when the switch is on. With run, only the files of Graphic, Panel, Data Matrix and
// Fill objects go, and the job is started with "ZX9100RUN" (or, with the fixture,
// "ZX9100RUNFIX" after the fixture and the job under its own name).
QList<JobTransferStep> download(
    const QStringList &lines, const QString &entry, const JobTransferSettings &settings, bool run);

// The files a fetched job names, in line order, each once: those of Graphic, Image (unless
// left out), Closed Path, Panel, Data Matrix, Fill and Pressure objects. Caps, scales and
// rasters are not fetched.
QStringList uploadNames(const QStringList &lines, bool dontDownloadImages);

// The controller name of a G-code job: upper-cased, and without its last four characters
// when it holds ".JOB".
QString gcodeJobName(const QString &name);

} // namespace JobTransferPlan

// Download, "D/L and Run" and Upload of the open text job, on the controller link. The link
// reports each failed transfer itself (and closes the wait window); these report the rest.
class JobTransfer
{
public:
    JobTransfer(ControllerLink &link, TransferScreens &screens, Prompts &prompts);

    // Runs the steps in order; the first failure ends it. True when every step went.
    bool send(const QList<JobTransferStep> &steps);

    // Sends the saved job's files and the job (see JobTransferPlan::download), then shows
    // "Download Complete" or "Download and Run Complete". False, with no message of its own,
    // when a transfer failed.
    bool download(const QStringList &lines, const QString &entry, const JobTransferSettings &settings, bool run);

    // Lists the controller's text jobs, lets the operator pick one, fetches it into the
    // installation folder, fetches every file it names, and then opens it with open(name), so
    // that it is drawn with its files. The job's name and the names it holds are used as local
    // files only when they are plain names. A failed listing or job fetch ends it; a failed
    // file does not (a file the controller does not hold keeps the local file of that name),
    // and the files that failed are named in a closing message. False when nothing was fetched
    // or something failed.
    bool upload(const JobTransferSettings &settings, const std::function<void(const QString &)> &open);

private:
    ControllerLink &m_link;
    TransferScreens &m_screens;
    Prompts &m_prompts;
};

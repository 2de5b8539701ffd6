#pragma once

#include "core/result.h"
#include "core/waitwindow.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class ControllerLink;

// What the transfer commands need of the windows: the wait window, the controller file
// picker and the operating system's handler of addresses. The main window gives the real
// ones; tests give their own.
class TransferScreens : public WaitWindow
{
public:
    // How the picker is shown for one use.
    struct Picker
    {
        QString caption; // "" keeps "Select File to Upload"
        QString confirmText; // "" keeps "&Upload"
        std::function<bool(const QString &)> offer; // entries for which it is false are removed
        bool single = false; // one name may be picked, not several
        // The first entry starts selected; false opens with nothing selected, so that Enter on
        // a picker whose confirm deletes picks nothing.
        bool preselect = true;
    };

    // Shows the wait window with the action over "Please Wait ..." and paints it now.
    virtual void showWait(const QString &action) = 0;
    // The picker over the latest listing (Temp/tmp.lst), shown modally. The names picked, in
    // the order of its sorted list; empty when it was cancelled or nothing was picked.
    virtual QStringList pickControllerFiles(const Picker &picker) = 0;
    // Hands an address to the operating system; false when nothing would take it.
    virtual bool openUrl(const QUrl &url) = 0;
};

// Names that come from the controller or go to it.
namespace TransferNames {

// A program file of the controller: the extension (after the first ".") is "COM", "EXE",
// "SYS" or "BIN", in any case.
bool isProgramFile(const QString &name);
// What backup and restore leave out: program files other than "CONFIG.SYS".
bool skippedByBackup(const QString &name);
// What deletion offers outside developer mode: "DETAIL.TXT" and the kinds of jobs and
// process files.
bool offeredForDeletion(const QString &name);

// Whether a controller name may become the local file folder/name. It must be a plain name
// (no folder parts, "." or ".."), and inside the installation folder it must not name one of
// the program's own files: the settings file, a program beside Torvane, a folder, or any
// executable file. On false, why holds the reason.
bool usableLocalName(const QString &name, const QString &folder, QString *why = nullptr);

// The names of a listing file (Temp/tmp.lst), one a line, each line whole; empty lines are
// left out. The failure says why the file could not be read.
Result<QStringList> readListing(const QString &path);

// "<what> incomplete: <failed> of <total> files failed", for a closing message after
// failures.
QString incompleteText(const QString &what, int failed, int total);
// The same, with the names of the files that failed on a line of their own.
QString incompleteText(const QString &what, const QStringList &failed, int total);

// A local file that is a program of this machine (an ELF binary or a script starting "#!"):
// never sent to the controller and never replaced by a file from it. The execute bit says
// nothing here: on exFAT and NTFS sticks and on SMB shares every file carries it.
bool isLocalProgram(const QString &path);

} // namespace TransferNames

// The per-type transfers of the main window's menus: local files sent to the controller and
// controller files fetched into the installation folder. Each command reports for itself.
class ControllerTransfers
{
public:
    ControllerTransfers(ControllerLink &link, TransferScreens &screens);

    // Local files chosen in "Download File(s)", sent one after another; stops at the first
    // failure. controllerName "" sends each under its own name. bytes sends byte streams
    // ("ZX9100DLBIN"), else text ("ZX9100DFILE").
    void DownloadSelectedFiles(
        const QString &defaultExt, const QString &filter, const QString &controllerName, bool bytes);
    // Lists the pattern on the controller, lets the operator pick, and fetches each picked
    // file into the installation folder under its controller name. How many arrived.
    int UploadFiles(const QString &pattern);
    // Fetches the controller's file controllerName to a path chosen in a save dialog.
    void UploadNamedFile(const QString &defaultExt, const QString &filter, const QString &controllerName);

    // How fetchInto shows and paces each file.
    struct Fetch
    {
        QString waitText = QStringLiteral("Uploading "); // the wait window's action, before the name
        int pauseMs = 0; // pause after each file (refused names apart)
        bool removeFailed = false; // a failed fetch also removes the local file of that name
                                   // (never in the installation folder)
        bool exact = false; // keep the bytes as the controller sends them (no line end rewritten)
    };
    // Fetches the controller's files names into folder, one after another, whatever fails,
    // until a failure in which the controller sent nothing at all: it cannot be reached, and
    // the names not yet fetched count as failed without a wait each. Names that may not become
    // local files there are refused with a message; empty names are skipped. In the
    // installation folder a name is matched to a local file without regard to case. An empty
    // reply (the controller holds no such file) fails and leaves the local file as it is. The
    // names that failed, in order.
    QStringList fetchInto(const QString &folder, const QStringList &names, const Fetch &how);
    QStringList fetchIntoInstallFolder(const QStringList &names);

private:
    ControllerLink &m_link;
    TransferScreens &m_screens;
};

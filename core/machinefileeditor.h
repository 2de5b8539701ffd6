#pragma once

#include "core/configkinds.h"
#include "core/document.h"
#include "core/result.h"

#include <QString>

#include <functional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The steps of an editor of a file the controller keeps under one fixed name (the setup, the
// tool table, the pump, cap and scale tables), over its document: the fetch into the local
// copy and its reading, the send of the shown content, and local copies opened and saved
// anywhere. The window shows caption() and the document's content after each step.
class MachineFileEditor
{
public:
    MachineFileEditor(const MachineFileKind &kind, Document &document, ControllerLink &link, TransferScreens &screens,
        Prompts &prompts);

    const MachineFileKind &kind() const { return m_kind; }
    Document &document() { return m_document; }
    // The local copy's full path.
    QString localCopyPath() const;

    // True while the window opens: an upload then shows no "Upload Complete".
    bool bLoading = false;
    // Questions the editor asks before it sends (a confirmation); a failure sends nothing.
    std::function<Status()> confirmDownload;
    // Runs after the dialog of a local save, before anything is written (a grid that must be
    // valid before its table takes it); a failure, shown by it, writes nothing and leaves the
    // caption.
    std::function<Status()> checkBeforeSave;
    std::function<void(bool busy)> busyChanged;
    bool busy() const { return m_busy; }

    // "Tool Setup", "Tool Setup - Default" or "Tool Setup - <path>".
    QString caption() const { return m_caption; }

    // The window's opening: fetches the controller's file where the kind says so, else reads
    // the local copy. A failed fetch opens on an empty table, never on an older local copy.
    Status open();
    // Fetches the controller's file into the local copy and reads it; a failed fetch leaves
    // the fields (and the local copy) as they were.
    Status UploadMachineFile();
    // Writes the shown content to the local copy and sends it under the fixed name.
    Status DownloadMachineFile();
    // Reads a local copy the operator picks (one that is not there is a failure, shown);
    // writes the content to a path the operator picks.
    Status openLocalCopy();
    Status saveLocalCopy();
    // Writes the content to the local copy itself (the pump table's Save).
    Status saveToLocalCopy();

    // Reads path into the document: a missing file is an empty table; a failure is shown and
    // what was read before it is kept.
    Status readFrom(const QString &path);

private:
    // Before the content replaces a file: a table that failed to read is saved only when the
    // operator says so.
    Status confirmOverwrite();
    bool beginTransfer();
    void endTransfer();
    // Kinds whose copies carry a password keep no local copy once a transfer is over.
    void dropLocalCopy();

    const MachineFileKind &m_kind;
    Document &m_document;
    ControllerLink &m_link;
    TransferScreens &m_screens;
    Prompts &m_prompts;
    QString m_caption;
    bool m_readFailed = false;
    bool m_busy = false;
};

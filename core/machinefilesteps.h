#pragma once

#include "core/configkinds.h"
#include "core/result.h"

#include <QString>

#include <functional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The button steps of an editor of a file the controller keeps under one fixed name, for
// editors that keep their content in a record of their own (the setup, the tool table, the
// access rights, the schedules): the fetch into the local copy and its reading, the send of a
// written local copy, local copies opened and saved through the kind's dialogs, and the caption
// that names where the content came from. The editor says how its record reads and writes;
// questions before a send are the editor's own and come before download().
class MachineFileSteps
{
public:
    MachineFileSteps(const MachineFileKind &kind, Prompts &prompts, ControllerLink &link, TransferScreens &screens);

    const MachineFileKind &kind() const { return m_kind; }
    // "Tool Setup", "Tool Setup - Default" or "Tool Setup - <path>".
    QString caption() const { return m_caption; }
    // The local copy's full path.
    QString localCopyPath() const;

    // Reads path into the record; a failure has been shown and what was read stays.
    std::function<bool(const QString &path)> read;
    // Writes the record whole to path; a failure has been shown.
    std::function<bool(const QString &path)> write;
    // Runs after the dialog of a save, before anything is written; false saves nothing and
    // leaves the caption (a failure has been shown).
    std::function<bool()> checkBeforeSave;
    // The caption changed (or the record, after a step): the window shows them again.
    std::function<void()> changed;

    // Fetches the controller's file into the local copy and reads it. While the window loads
    // (quiet) there is no "Upload Complete". A failed fetch is an ErrorKind::Link failure (the
    // link has reported it), the record as it was; a copy that did not read whole is shown as
    // far as it went but is no completed upload.
    Status upload(bool quiet = false);
    // Writes the record to the local copy, shows it again and sends it: a copy that could not
    // be written is not sent, since the controller would get whatever an earlier step left there.
    bool download();
    // The open and save dialogs, then read or write of the path chosen; the caption names the
    // path even when the file step failed.
    void open();
    void save();

private:
    void changedNow();
    void dropLocalCopy();

    const MachineFileKind &m_kind;
    Prompts &m_prompts;
    ControllerLink &m_link;
    TransferScreens &m_screens;
    QString m_caption;
};

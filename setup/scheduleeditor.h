#pragma once

#include "core/machinefileeditor.h"
#include "core/recorddocument.h"
#include "core/result.h"
#include "setup/schedulefile.h"

#include <QString>

class ControllerLink;
class Prompts;
class TransferScreens;

// The periodic-events and shifts editors without their windows: the record (for shifts the
// rows alone), held by the document shape, and the steps of their buttons on the machine-file
// editor. A read goes over what is shown, and a file that is not there changes nothing. Events
// copies carry the operator password, so every copy is owner-only and the scratch copy goes
// once a transfer is over.
class ScheduleEditor
{
public:
    enum class Kind { Events, Shifts };
    ScheduleEditor(Kind kind, Prompts &prompts, ControllerLink &link, TransferScreens &screens);

    Kind kind() const { return m_kind; }
    const MachineFileKind &fileKind() const { return m_editor.kind(); }
    MachineFileEditor &machineFile() { return m_editor; }
    int columns() const;
    QStringList headings() const;
    QString caption() const { return m_editor.caption(); }
    const EventRecord &record() const { return m_document.record(); }
    const ScheduleRows &rows() const { return m_document.record().Rows; }
    // The operator's edits of the record, through the document (a change when it differs).
    template <typename F> decltype(auto) edit(F &&change) { return m_document.edit(std::forward<F>(change)); }
    Document &document() { return m_document; }

    Status Upload();
    Status Download();
    Status Open();
    Status Save();
    // Read or write an events or shifts file; a failure is shown by its description alone.
    Status ReadFile(const QString &path);
    Status WriteFile(const QString &path);

    QString scratchPath() const;
    QString uploadCommand() const;
    QString downloadCommand() const;

private:
    Kind m_kind;
    RecordDocument<EventRecord> m_document;
    MachineFileEditor m_editor;
};

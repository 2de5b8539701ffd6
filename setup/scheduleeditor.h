#pragma once

#include "core/machinefilesteps.h"
#include "setup/schedulefile.h"

#include <QString>

class ControllerLink;
class Prompts;
class TransferScreens;

// The periodic-events and shifts editors without their windows: the record (for shifts the
// rows alone), and the steps of their buttons. Events copies carry the operator password, so
// every copy is owner-only and the scratch copy goes once a transfer is over.
class ScheduleEditor
{
public:
    enum class Kind { Events, Shifts };
    ScheduleEditor(Kind kind, Prompts &prompts, ControllerLink &link, TransferScreens &screens);

    Kind kind() const { return m_kind; }
    const MachineFileKind &fileKind() const { return m_steps.kind(); }
    int columns() const;
    QStringList headings() const;
    QString caption() const { return m_steps.caption(); }
    EventRecord &record() { return m_record; }
    ScheduleRows &rows() { return m_record.Rows; }

    bool Upload();
    bool Download();
    void Open();
    void Save();
    bool ReadFile(const QString &path);
    bool WriteFile(const QString &path);

    QString scratchPath() const;
    QString uploadCommand() const;
    QString downloadCommand() const;

private:
    Kind m_kind;
    Prompts &m_prompts;
    MachineFileSteps m_steps;
    EventRecord m_record;
};

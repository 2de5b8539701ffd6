#include "setup/scheduleeditor.h"

#include "core/prompts.h"

ScheduleEditor::ScheduleEditor(Kind kind, Prompts &prompts, ControllerLink &link, TransferScreens &screens)
    : m_kind(kind)
    , m_prompts(prompts)
    , m_steps(kind == Kind::Events ? ConfigKinds::events() : ConfigKinds::shifts(), prompts, link, screens)
{
    m_steps.read = [this](const QString &path) { return ReadFile(path); };
    m_steps.write = [this](const QString &path) { return WriteFile(path); };
}

int ScheduleEditor::columns() const
{
    return m_kind == Kind::Events ? EventRecord::Columns : ShiftFile::Columns;
}

QStringList ScheduleEditor::headings() const
{
    if (m_kind == Kind::Events)
        return { QStringLiteral("File Spec"), QStringLiteral("Job") };
    return { QStringLiteral("From Time"), QStringLiteral("To Time"), QStringLiteral("Output") };
}

QString ScheduleEditor::scratchPath() const
{
    return m_steps.localCopyPath();
}

QString ScheduleEditor::uploadCommand() const
{
    return m_steps.kind().uploadCommand;
}

QString ScheduleEditor::downloadCommand() const
{
    return m_steps.kind().downloadCommand;
}

bool ScheduleEditor::ReadFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (m_kind == Kind::Events) {
        const Loaded<EventRecord> loaded = EventFile::ReadEventFile(path, m_record);
        m_record = loaded.value;
        if (!loaded.ok() && loaded.status.kind() != ErrorKind::NotFound) {
            // The description never quotes the file's lines, so the password stays out of it.
            m_prompts.message(loaded.status.error());
            return false;
        }
        return loaded.ok();
    }
    const Loaded<ScheduleRows> loaded = ShiftFile::ReadShiftFile(path);
    if (!loaded.ok()) {
        if (loaded.status.kind() != ErrorKind::NotFound)
            m_prompts.message(loaded.status.error());
        return false;
    }
    m_record.Rows = loaded.value;
    return true;
}

bool ScheduleEditor::WriteFile(const QString &path)
{
    const Status s = m_kind == Kind::Events ? EventFile::WriteEventFile(path, m_record)
                                            : ShiftFile::WriteShiftFile(path, m_record.Rows);
    if (!s) {
        m_prompts.message(s.error());
        return false;
    }
    return true;
}

bool ScheduleEditor::Upload()
{
    return bool(m_steps.upload());
}

bool ScheduleEditor::Download()
{
    return m_steps.download();
}

void ScheduleEditor::Open()
{
    m_steps.open();
}

void ScheduleEditor::Save()
{
    m_steps.save();
}

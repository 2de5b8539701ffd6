#include "setup/scheduleeditor.h"

#include "core/prompts.h"

namespace {

const MachineFileKind &fileKindOf(ScheduleEditor::Kind kind)
{
    return kind == ScheduleEditor::Kind::Events ? ConfigKinds::events() : ConfigKinds::shifts();
}

DocumentKind scheduleDocument(ScheduleEditor::Kind kind)
{
    DocumentKind d = fileKindOf(kind).documentKind();
    d.missingChangesNothing = true;
    return d;
}

RecordDocument<EventRecord>::Reader readerOf(ScheduleEditor::Kind kind)
{
    if (kind == ScheduleEditor::Kind::Events)
        // The description never quotes the file's lines, so the password stays out of it.
        return [](const QByteArray &bytes, const EventRecord &shown) { return EventFile::read(bytes, shown); };
    return [](const QByteArray &bytes, const EventRecord &shown) {
        Loaded<EventRecord> loaded { shown, {} };
        loaded.value.Rows = ShiftFile::read(bytes);
        return loaded;
    };
}

RecordDocument<EventRecord>::Writer writerOf(ScheduleEditor::Kind kind)
{
    if (kind == ScheduleEditor::Kind::Events)
        return [](const EventRecord &record) { return EventFile::write(record); };
    return [](const EventRecord &record) { return ShiftFile::write(record.Rows); };
}

} // namespace

ScheduleEditor::ScheduleEditor(Kind kind, Prompts &prompts, ControllerLink &link, TransferScreens &screens)
    : m_kind(kind)
    , m_document(prompts, scheduleDocument(kind), EventRecord(), readerOf(kind), writerOf(kind))
    , m_editor(fileKindOf(kind), m_document, link, screens, prompts)
{ }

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
    return m_editor.localCopyPath();
}

QString ScheduleEditor::uploadCommand() const
{
    return m_editor.kind().uploadCommand;
}

QString ScheduleEditor::downloadCommand() const
{
    return m_editor.kind().downloadCommand;
}

Status ScheduleEditor::ReadFile(const QString &path)
{
    if (path.isEmpty())
        return Status::failure(QStringLiteral("No file was chosen."), ErrorKind::Cancelled);
    return m_document.load(path);
}

Status ScheduleEditor::WriteFile(const QString &path)
{
    return m_document.writeCopy(path);
}

Status ScheduleEditor::Upload()
{
    return m_editor.UploadMachineFile();
}

Status ScheduleEditor::Download()
{
    return m_editor.DownloadMachineFile();
}

Status ScheduleEditor::Open()
{
    return m_editor.openLocalCopy();
}

Status ScheduleEditor::Save()
{
    return m_editor.saveLocalCopy();
}

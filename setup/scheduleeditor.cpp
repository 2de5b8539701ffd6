/*
 * Backs the periodic-events and shifts editors with one document class and one editor class, the
 * kind choosing the file format, columns and default fields. The editor's row buttons change the
 * document, and its transfer and local-copy buttons go through the machine-file editor, which
 * works on that same document. Grid rows count from 1 and document rows from 0, so the conversion
 * happens here or in ScheduleRow.
 */
#include "setup/scheduleeditor.h"

#include "core/prompts.h"

namespace {

using Kind = ScheduleDocument::Kind;

const MachineFileKind &fileKindOf(Kind kind)
{
    return kind == Kind::Events ? ConfigKinds::events() : ConfigKinds::shifts();
}

DocumentKind scheduleDocument(Kind kind)
{
    DocumentKind d = fileKindOf(kind).documentKind();
    d.missingChangesNothing = true;
    return d;
}

// Shifts start without fields, so setField finds every index out of range for them.
ScheduleContent freshContent(Kind kind)
{
    return kind == Kind::Events ? EventFile::fresh() : ScheduleContent();
}

} // namespace

ScheduleDocument::ScheduleDocument(Kind kind, Prompts &prompts)
    : TableDocument(prompts, scheduleDocument(kind), kind == Kind::Events ? EventFile::table() : ShiftFile::table())
    , m_kind(kind)
    , m_fields(freshContent(kind).fields)
{ }

void ScheduleDocument::setField(int index, const QString &value)
{
    // Leaving early on an equal value keeps a control that is merely refilled from marking the
    // document as changed.
    if (index < 0 || index >= m_fields.size() || m_fields[index] == value)
        return;
    m_fields[index] = value;
    contentChanged();
}

void ScheduleDocument::resetContent()
{
    // The snapshot has to be taken before the fields go back to their defaults, because
    // readContent reads over m_shown.
    m_shown = content();
    m_fields = freshContent(m_kind).fields;
    TableDocument::resetContent();
}

Status ScheduleDocument::readContent(const QByteArray &bytes)
{
    // Starts as what was shown, with a good status. For events a refused first line hands m_shown
    // back whole, so the old fields and rows are put back below and only the status tells of the
    // failure. For shifts only the rows are replaced.
    Loaded<ScheduleContent> loaded { m_shown, {} };
    if (m_kind == Kind::Events)
        loaded = EventFile::read(bytes, m_shown);
    else
        loaded.value.rows = ShiftFile::read(bytes);
    m_fields = loaded.value.fields;
    setRows(loaded.value.rows);
    return loaded.status;
}

Result<QByteArray> ScheduleDocument::writeContent() const
{
    if (m_kind == Kind::Events)
        return EventFile::write(content());
    return ShiftFile::write(rows());
}

ScheduleEditor::ScheduleEditor(Kind kind, Prompts &prompts, ControllerLink &link, TransferScreens &screens)
    : m_document(kind, prompts)
    , m_editor(fileKindOf(kind), m_document, link, screens, prompts)
{ }

void ScheduleEditor::addRow()
{
    m_document.insertRow(m_document.rowCount());
}

int ScheduleEditor::deleteRow(int current)
{
    // ScheduleRow works on a copy of the rows, which setRows then hands back to the document.
    ScheduleRows rows = m_document.rows();
    const int now = ScheduleRow::deleteRow(rows, current);
    m_document.setRows(rows);
    return now;
}

std::optional<int> ScheduleEditor::moveRow(int current, ScheduleRow::Direction direction)
{
    ScheduleRows rows = m_document.rows();
    const std::optional<int> to = ScheduleRow::moveRow(rows, current, direction);
    // The swap in the copy only serves to find the target; the document makes its own move,
    // counting from 0. Grid row 3 moved up gives 2 and becomes moveRow(2, 1).
    if (to)
        m_document.moveRow(current - 1, *to - 1);
    return to;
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
    // An empty path counts as a cancelled choice and returns before the document is touched.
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

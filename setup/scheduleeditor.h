#pragma once

#include "core/machinefileeditor.h"
#include "core/result.h"
#include "core/tabledocument.h"
#include "setup/schedulefile.h"

#include <QString>

#include <optional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The document of the periodic events or the shifts: the rows of its grid, declared by the
// kind's columns, and for the events the fields above them. A read goes over what is shown, and
// a file that is not there changes nothing.
class ScheduleDocument : public TableDocument
{
public:
    enum class Kind { Events, Shifts };
    ScheduleDocument(Kind kind, Prompts &prompts);

    Kind scheduleKind() const { return m_kind; }
    // The events' fields in the order of EventFile::HeaderField; none for the shifts.
    const QStringList &fields() const { return m_fields; }
    // A field as the operator set it: a change when it differs.
    void setField(int index, const QString &value);
    ScheduleContent content() const { return { m_fields, rows() }; }

protected:
    void resetContent() override;
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override;

private:
    Kind m_kind;
    QStringList m_fields;
    ScheduleContent m_shown; // what was shown when a read began
};

// The periodic-events and shifts editors without their windows: the document and the steps of
// their buttons on the machine-file editor. Events copies carry the operator password, so every
// copy is owner-only and the scratch copy goes once a transfer is over.
class ScheduleEditor
{
public:
    using Kind = ScheduleDocument::Kind;
    ScheduleEditor(Kind kind, Prompts &prompts, ControllerLink &link, TransferScreens &screens);

    Kind kind() const { return m_document.scheduleKind(); }
    const MachineFileKind &fileKind() const { return m_editor.kind(); }
    MachineFileEditor &machineFile() { return m_editor; }
    const ColumnTable &table() const { return m_document.table(); }
    int columns() const { return table().columnCount(); }
    QString caption() const { return m_editor.caption(); }
    const QStringList &fields() const { return m_document.fields(); }
    const ScheduleRows &rows() const { return m_document.rows(); }
    ScheduleDocument &document() { return m_document; }

    // The grid buttons on the rows, current the grid row (1 for the first data row); each
    // returns the new current row, nothing when the button does nothing there.
    void addRow();
    int deleteRow(int current);
    std::optional<int> moveRow(int current, ScheduleRow::Direction direction);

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
    ScheduleDocument m_document;
    MachineFileEditor m_editor;
};

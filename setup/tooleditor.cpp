#include "setup/tooleditor.h"

#include "core/installfolder.h"
#include "core/kindspec.h"
#include "core/prompts.h"

ToolTable &sharedToolTable()
{
    static ToolTable table;
    return table;
}

namespace {

DocumentKind toolDocument()
{
    DocumentKind kind = ConfigKinds::tools().documentKind();
    kind.loadFailed = QStringLiteral("LoadToolFile-%2");
    kind.saveFailed = QStringLiteral("SaveToolFile-%2");
    return kind;
}

// The grid's columns as fields: every column the operator types but Name and Pause holds a
// number (the controller reads each as a 32-bit float); the tool number and the passes are
// never typed.
const KindSpec &gridKind()
{
    static const FieldTable table = [] {
        QList<Field> fields;
        const QStringList headings = ToolFile::gridHeadings();
        for (int c = 0; c < headings.size(); ++c) {
            Field f;
            f.label = headings[c];
            // The table keeps what is typed, and an unused tool's cells are empty.
            f.readRule = ReadRule::KeepText;
            if (c >= 2 && c != ToolFile::PassColumn && c != ToolFile::PauseColumn) {
                f.kind = FieldKind::Number;
                f.single = true;
            } else if (c == ToolFile::PauseColumn) {
                f.kind = FieldKind::Integer;
                f.minimum = -32768;
                f.maximum = 32767;
            }
            fields << f;
        }
        return FieldTable(fields);
    }();
    static const KindSpec kind = [] {
        KindSpec k;
        k.kind = FileKind::Tools;
        k.fields = &table;
        return k;
    }();
    return kind;
}

} // namespace

ToolTableDocument::ToolTableDocument(Prompts &prompts, ToolTable &table)
    : Document(prompts, toolDocument())
    , m_table(table)
{ }

Status ToolTableDocument::readContent(const QByteArray &bytes)
{
    const Loaded<ToolTable> loaded = ToolFile::read(bytes, m_table);
    m_table = loaded.value;
    return loaded.status;
}

void ToolTableDocument::fillGrid()
{
    m_grid.clear();
    m_grid << ToolFile::gridHeadings();
    for (int i = 0; i < ToolFile::Tools; ++i)
        m_grid << ToolFile::toGridRow(i + 1, m_table[i]);
}

void ToolTableDocument::setCell(int row, int column, const QString &text)
{
    if (row < 1 || row >= m_grid.size() || column < 1 || column >= m_grid[row].size() || column == ToolFile::PassColumn)
        return;
    QStringList cells = m_grid[row];
    cells[column] = text;
    cells[ToolFile::PassColumn] = QString::number(ToolFile::PassCount(cells[6], cells[8]));
    if (cells == m_grid[row])
        return;
    m_grid[row] = cells;
    contentChanged();
}

Result<QByteArray> ToolTableDocument::writeContent() const
{
    return ToolFile::write(m_table);
}

ToolEditor::ToolEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens, ToolTable &table)
    : m_prompts(prompts)
    , m_table(table)
    , m_document(prompts, table)
    , m_editor(ConfigKinds::tools(), m_document, link, screens, prompts)
{
    // A name was chosen: only a grid whose every row is valid is written, and the caption stays.
    m_editor.checkBeforeSave = [this] { return takeGrid(QStringLiteral("SaveToolFile-")); };
    ToolTableToGrid();
}

QString ToolEditor::scratchPath()
{
    return InstallFolder::filePath(ConfigKinds::tools().localCopy);
}

void ToolEditor::changed()
{
    if (m_changed)
        m_changed();
}

void ToolEditor::ToolTableToGrid()
{
    m_document.fillGrid();
    m_asRead = m_document.grid();
    changed();
}

Status ToolEditor::GridToToolTable()
{
    const Result<ToolTable> copied = ToolFile::fromGrid(toolRows());
    if (!copied)
        return Status::failure(copied.error(), copied.kind());
    m_table = *copied;
    return {};
}

void ToolEditor::setCell(int row, int column, const QString &text)
{
    m_document.setCell(row, column, text);
}

Status ToolEditor::takeGrid(const QString &prefix)
{
    if (const Status s = GridToToolTable(); !s) {
        m_prompts.message(prefix + s.error());
        return s;
    }
    for (ToolRecord &t : m_table) {
        if (t.AFOut.isEmpty())
            t.AFOut = QStringLiteral("0");
    }
    return {};
}

Status ToolEditor::refuseTypedNumbers(const QString &prefix)
{
    m_refused.reset();
    Status refused;
    for (int r = 1; r < Rows && refused; ++r) {
        for (int c = 1; c < Columns && refused; ++c) {
            // A Pause cell always shows the table's number unless it was typed over.
            if (m_document.grid()[r][c] == m_asRead.value(r).value(c))
                continue;
            if (Status s = gridKind().checkValue(c, m_document.grid()[r][c]); !s) {
                refused = Status::failure(QStringLiteral("Tool %1 ").arg(r) + s.error(), s.kind());
                m_refused = Cell { r, c };
            }
        }
    }
    // What the table cannot take at all (an empty Pause) is refused before anything is asked too.
    if (refused) {
        if (const Result<ToolTable> whole = ToolFile::fromGrid(toolRows()); !whole) {
            refused = Status::failure(whole.error(), whole.kind());
            for (int r = 1; r < Rows && !m_refused; ++r)
                if (m_document.grid()[r][ToolFile::PauseColumn].trimmed().isEmpty())
                    m_refused = Cell { r, ToolFile::PauseColumn };
        }
    }
    if (!refused)
        m_prompts.message(prefix + refused.error());
    return refused;
}

Status ToolEditor::LoadToolFile(const QString &path)
{
    const Status status = m_document.load(path);
    ToolTableToGrid();
    return status;
}

Status ToolEditor::SaveToolFile(const QString &path)
{
    if (Status taken = takeGrid(QStringLiteral("SaveToolFile-")); !taken)
        return taken;
    const Status status = m_document.writeCopy(path);
    if (status)
        ToolTableToGrid();
    return status;
}

Status ToolEditor::Upload(bool formLoading)
{
    m_editor.bLoading = formLoading;
    const Status status = m_editor.UploadMachineFile();
    m_editor.bLoading = false;
    // The grid shows the table whether or not the fetch worked, and as far as a short
    // controller copy went (it has been reported, and is no completed upload); a fetch refused
    // while another transfer runs leaves the grid alone.
    if (status.kind() != ErrorKind::Refused || status)
        ToolTableToGrid();
    return status;
}

Status ToolEditor::Download()
{
    if (Status typed = refuseTypedNumbers(QStringLiteral("Download-")); !typed)
        return typed;
    if (Status taken = takeGrid(QStringLiteral("Download-")); !taken)
        return taken;
    const Status status = m_editor.DownloadMachineFile();
    ToolTableToGrid();
    return status;
}

Status ToolEditor::Open()
{
    const Status status = m_editor.openLocalCopy();
    if (status || status.kind() != ErrorKind::Cancelled)
        ToolTableToGrid();
    return status;
}

Status ToolEditor::Save()
{
    if (Status typed = refuseTypedNumbers(QStringLiteral("SaveToolFile-")); !typed)
        return typed;
    const Status status = m_editor.saveLocalCopy();
    // A written file turns empty A/F Out cells into "0"; a grid that was not taken keeps the
    // operator's cells.
    if (status)
        ToolTableToGrid();
    return status;
}

ToolEditor::Cell ToolEditor::landing(Cell c)
{
    if (c.column == ToolFile::PassColumn)
        c.column = ToolFile::PassColumn + 1;
    if (c.column <= 0)
        c.column = 1;
    if (c.row <= 0)
        c.row = 1;
    return c;
}

std::optional<ToolEditor::Cell> ToolEditor::move(Key key, Cell from)
{
    Cell to = from;
    switch (key) {
    case Key::Enter:
        if (from.column < Columns - 1)
            to.column = from.column + 1;
        else if (from.row < Rows - 1)
            to = { from.row + 1, 1 };
        else
            return std::nullopt;
        break;
    case Key::Up:
        if (from.row <= 1)
            return std::nullopt;
        to.row = from.row - 1;
        break;
    case Key::Down:
        if (from.row >= Rows - 1)
            return std::nullopt;
        to.row = from.row + 1;
        break;
    }
    return landing(to);
}

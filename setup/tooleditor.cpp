#include "setup/tooleditor.h"

#include "core/configkinds.h"
#include "core/installfolder.h"
#include "core/prompts.h"

namespace {

DocumentKind toolDocument()
{
    DocumentKind kind = ConfigKinds::tools().documentKind();
    kind.loadFailed = QStringLiteral("LoadToolFile-%2");
    kind.saveFailed = QStringLiteral("SaveToolFile-%2");
    return kind;
}

} // namespace

ToolTable &sharedToolTable()
{
    static ToolTable table;
    return table;
}

ToolTableDocument::ToolTableDocument(Prompts &prompts, ToolTable &table)
    : TableDocument(prompts, toolDocument(), ToolFile::table())
    , m_table(table)
{
    showTable();
}

Status ToolTableDocument::readContent(const QByteArray &bytes)
{
    const Loaded<ToolTable> loaded = ToolFile::read(bytes, m_table);
    m_table = loaded.value;
    setRows(m_table);
    return loaded.status;
}

void ToolTableDocument::showTable()
{
    const bool edited = changed();
    setRows(m_table);
    if (!edited)
        setUnchanged();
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

QString ToolEditor::cell(int row, int column) const
{
    if (row == 0)
        return ToolFile::gridHeadings().value(column);
    return ToolFile::gridCell(row, m_document.rows().value(row - 1), column);
}

void ToolEditor::ToolTableToGrid()
{
    m_document.showTable();
    m_asRead = m_document.rows();
}

Status ToolEditor::GridToToolTable()
{
    const Result<ToolTable> copied = ToolFile::asWritten(m_document.rows());
    if (!copied)
        return Status::of(copied);
    m_table = *copied;
    return {};
}

void ToolEditor::setCell(int row, int column, const QString &text)
{
    m_document.setCell(row - 1, ToolFile::fieldOfGridColumn(column), text);
}

Status ToolEditor::takeGrid(const QString &prefix)
{
    const Status s = GridToToolTable();
    if (!s)
        m_prompts.message(prefix + s.error());
    return s;
}

Status ToolEditor::refuseTypedNumbers(const QString &prefix)
{
    m_refused.reset();
    const TableRows &rows = m_document.rows();
    Status refused;
    for (int t = 0; t < ToolFile::Tools && refused; ++t) {
        // What the table filled in (a Pause always shows its number) is sent as it was; only what
        // was typed over is checked.
        for (int c = 0; c < ToolFile::Columns && refused; ++c) {
            if (rows[t][c] == m_asRead.value(t).value(c))
                continue;
            if (const Status s = ToolFile::table().columns().checkNumber(c, rows[t][c]); !s) {
                refused = Status::failure(QStringLiteral("Tool %1 ").arg(t + 1) + s.error(), s.kind());
                m_refused = Cell { t + 1, ToolFile::gridColumnOf(c) };
            }
        }
    }
    // What the table cannot take at all (an empty Pause) is refused before anything is asked too.
    if (refused) {
        if (const Result<ToolTable> whole = ToolFile::asWritten(rows); !whole) {
            refused = Status::of(whole);
            for (int t = 0; t < ToolFile::Tools && !m_refused; ++t)
                if (rows[t][ToolFile::Pause].trimmed().isEmpty())
                    m_refused = Cell { t + 1, ToolFile::PauseColumn };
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

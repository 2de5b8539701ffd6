#include "setup/tooleditor.h"

#include "core/installfolder.h"
#include "core/prompts.h"

ToolTable &sharedToolTable()
{
    static ToolTable table;
    return table;
}

ToolEditor::ToolEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens, ToolTable &table)
    : m_prompts(prompts)
    , m_steps(ConfigKinds::tools(), prompts, link, screens)
    , m_table(table)
{
    m_steps.read = [this](const QString &path) { return LoadToolFile(path); };
    m_steps.write = [this](const QString &path) { return SaveToolFile(path); };
    // Only a grid whose every row is valid is written; a name was chosen, so the caption stays.
    m_steps.checkBeforeSave = [this] {
        if (const Status s = GridToToolTable(); !s) {
            m_prompts.message(QStringLiteral("SaveToolFile-") + s.error());
            return false;
        }
        return true;
    };
    // After every step the grid shows what the table holds (a written file turns empty A/F Out
    // cells into "0").
    m_steps.changed = [this] { ToolTableToGrid(); };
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
    m_grid.clear();
    m_grid << ToolFile::gridHeadings();
    for (int i = 0; i < ToolFile::Tools; ++i)
        m_grid << ToolFile::toGridRow(i + 1, m_table[i]);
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
    if (row < 1 || row >= Rows || column < 1 || column >= Columns || column == ToolFile::PassColumn)
        return;
    QStringList &cells = m_grid[row];
    cells[column] = text;
    cells[ToolFile::PassColumn] = QString::number(ToolFile::PassCount(cells[6], cells[8]));
}

bool ToolEditor::LoadToolFile(const QString &path)
{
    const Loaded<ToolTable> loaded = ToolFile::LoadToolFile(path, m_table);
    m_table = loaded.value;
    if (!loaded.ok()) {
        m_prompts.message(QStringLiteral("LoadToolFile-") + loaded.status.error());
        return false;
    }
    return true;
}

bool ToolEditor::SaveToolFile(const QString &path)
{
    if (const Status s = ToolFile::SaveToolFile(path, m_table); !s) {
        m_prompts.message(QStringLiteral("SaveToolFile-") + s.error());
        return false;
    }
    return true;
}

bool ToolEditor::Upload(bool formLoading)
{
    // The grid shows the table whether or not the fetch worked, and as far as a short
    // controller copy went (it has been reported, and is no completed upload).
    const bool done = bool(m_steps.upload(formLoading));
    ToolTableToGrid();
    return done;
}

bool ToolEditor::Download()
{
    if (const Status s = GridToToolTable(); !s) {
        m_prompts.message(QStringLiteral("Download-") + s.error());
        return false;
    }
    return m_steps.download();
}

void ToolEditor::Open()
{
    m_steps.open();
}

void ToolEditor::Save()
{
    m_steps.save();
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

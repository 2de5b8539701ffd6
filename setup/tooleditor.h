#pragma once

#include "core/machinefilesteps.h"
#include "core/result.h"
#include "setup/toolfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The tool table every part of the program shares; it lives as long as the program runs and
// starts with empty texts and every Pause 0.
ToolTable &sharedToolTable();

// The tool table editor without its window: the 33-by-19 grid as text (row 0 the headings,
// rows 1 to 32 the tools), the moves of its cell editor, and the steps of its buttons.
class ToolEditor
{
public:
    static constexpr int Rows = ToolFile::Tools + 1;
    static constexpr int Columns = ToolFile::GridColumns;
    static constexpr const char *UploadCommand = "ZX9100FILE DEFAULT.TOL";
    static constexpr const char *DownloadCommand = "ZX9100DFILE DEFAULT.TOL";

    ToolEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens, ToolTable &table = sharedToolTable());

    QString caption() const { return m_steps.caption(); }
    QString cell(int row, int column) const { return m_grid[row][column]; }
    // The tool rows only (grid rows 1 to 32).
    QList<QStringList> toolRows() const { return m_grid.mid(1); }
    const ToolTable &table() const { return m_table; }

    // Called whenever the whole grid or the caption changed, so the window shows it again.
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    // The operator's text in a cell; the row's passes are computed again whatever the column.
    // Row 0, column 0 and the passes column take nothing.
    void setCell(int row, int column, const QString &text);

    // Fills the grid from the table.
    void ToolTableToGrid();
    // Copies the grid into the table only when every row is valid; otherwise the table stays
    // as it was and the failure names the tool.
    Status GridToToolTable();

    // The buttons. Upload fills the grid from the table whether or not the fetch worked.
    bool Upload(bool formLoading = false);
    bool Download();
    void Open();
    void Save();

    // Reads or writes a tool file, reporting "LoadToolFile-" or "SaveToolFile-" on a failure.
    bool LoadToolFile(const QString &path);
    bool SaveToolFile(const QString &path);

    static QString scratchPath();

    // The cell editor's place: a click or a move lands on the cell this returns (the passes
    // column gives way to Power; the heading row and column to the first tool and Name).
    struct Cell
    {
        int row = 0;
        int column = 0;
        bool operator==(const Cell &other) const = default;
    };
    static Cell landing(Cell clicked);
    enum class Key { Enter, Up, Down };
    // The cell a key moves to, or nothing when the key does nothing there (and is not consumed).
    static std::optional<Cell> move(Key key, Cell from);

private:
    void changed();

    Prompts &m_prompts;
    MachineFileSteps m_steps;
    ToolTable &m_table;
    QList<QStringList> m_grid;
    std::function<void()> m_changed;
};

#pragma once

#include "core/machinefileeditor.h"
#include "core/result.h"
#include "core/tabledocument.h"
#include "setup/toolfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The tool table every part of the program shares; it lives as long as the program runs and
// starts with empty texts and every Pause 0.
ToolTable &sharedToolTable();

// The document of the tool table: the rows the operator edits, over the shared table they are
// read into and written from. A read overwrites the table field by field and nothing clears
// it, so a read that stops early keeps what it did not reach, and a window whose fetch failed
// opens on the table as it is. The table takes the rows on Save and Download only.
class ToolTableDocument : public TableDocument
{
public:
    ToolTableDocument(Prompts &prompts, ToolTable &table);

    // The rows from the table, as shown after a read or a write. Rows that only take the form
    // the file gives them (an empty A/F Out as "0") are no edit.
    void showTable();

protected:
    void resetContent() override { }
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override;

private:
    ToolTable &m_table;
};

// The tool table editor without its window: the 33-by-19 grid as text (row 0 the headings,
// rows 1 to 32 the tools), the moves of its cell editor, and the steps of its buttons on the
// machine-file editor. The table takes the grid on Save and Download only.
class ToolEditor
{
public:
    static constexpr int Rows = ToolFile::Tools + 1;
    static constexpr int Columns = ToolFile::GridColumns;
    static constexpr const char *UploadCommand = "ZX9100FILE DEFAULT.TOL";
    static constexpr const char *DownloadCommand = "ZX9100DFILE DEFAULT.TOL";

    ToolEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens, ToolTable &table = sharedToolTable());

    QString caption() const { return m_editor.caption(); }
    MachineFileEditor &machineFile() { return m_editor; }
    // What grid cell row, column shows: row 0 the headings, column 0 the tool numbers.
    QString cell(int row, int column) const;
    const TableRows &rows() const { return m_document.rows(); }
    ToolTableDocument &document() { return m_document; }
    const ToolTable &table() const { return m_table; }

    // The operator's text in a cell; the row's passes are computed again whatever the column.
    // Row 0, column 0 and the passes column take nothing.
    void setCell(int row, int column, const QString &text);

    // Shows the table in the grid.
    void ToolTableToGrid();
    // Copies the grid into the table only when every row is valid; otherwise the table stays
    // as it was and the failure names the tool.
    Status GridToToolTable();

    // The buttons. Upload fills the grid from the table whether or not the fetch worked; while
    // the window loads (formLoading) there is no "Upload Complete". Download and Save copy the
    // grid into the table first and write nothing when a row is not valid.
    Status Upload(bool formLoading = false);
    Status Download();
    Status Open();
    Status Save();

    // Reads or writes a tool file, reporting "LoadToolFile-" or "SaveToolFile-" on a failure.
    Status LoadToolFile(const QString &path);
    Status SaveToolFile(const QString &path);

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
    // The cell the latest Save or Download refused, for the window to give it the focus.
    std::optional<Cell> refusedCell() const { return m_refused; }
    enum class Key { Enter, Up, Down };
    // The cell a key moves to, or nothing when the key does nothing there (and is not consumed).
    static std::optional<Cell> move(Key key, Cell from);

private:
    // GridToToolTable, then every empty A/F Out "0", as the file will hold; a failure is
    // shown after prefix and the table stays as it was.
    Status takeGrid(const QString &prefix);
    // Before anything is asked or written: every number cell typed since the grid was filled
    // must be a number a 32-bit float holds, and every Pause a whole number; a refusal is shown
    // after prefix, naming the tool, the column and its range, and refusedCell() says where.
    // What the file held goes back as it was.
    Status refuseTypedNumbers(const QString &prefix);

    Prompts &m_prompts;
    ToolTable &m_table;
    ToolTableDocument m_document;
    MachineFileEditor m_editor;
    TableRows m_asRead; // the rows as the table filled them
    std::optional<Cell> m_refused;
};

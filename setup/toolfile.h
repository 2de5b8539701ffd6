#pragma once

#include "core/columntable.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One tool of the controller's tool table: the stored texts of its seventeen fields, in the
// order of ToolFile::Column. Every field but Pause is text as read or typed.
using ToolRow = QStringList;
// The 32 tools, tool 1 at index 0. A new table holds every text empty and every Pause 0, as the
// program starts.
struct ToolTable : TableRows
{
    ToolTable();
    explicit ToolTable(TableRows rows)
        : TableRows(std::move(rows))
    { }
    using TableRows::TableRows;
};

// The tool file (.tol, the controller's DEFAULT.TOL): 32 blocks of seven lines, tool 1 first:
// Name, LowSpeed, HighSpeed, Accel, DepthPerPass, Depth, then
// "Power,Pause,Dwell,ZFeedPct,AFOut,DispRate,EShutoff,Clear,ZModifier,XModifier,YModifier".
namespace ToolFile {

inline constexpr int Tools = 32;
inline constexpr int LinesPerTool = 7;

// A tool's fields, in the order a row holds them: the grid's order, Depth and Clear before
// DepthPerPass, which differs from the file's.
enum Column {
    Name,
    LowSpeed,
    HighSpeed,
    Accel,
    ZFeedPct,
    Depth,
    Clear,
    DepthPerPass,
    Power,
    Dwell,
    Pause,
    AFOut,
    DispRate,
    EShutoff,
    ZModifier,
    XModifier,
    YModifier,
    Columns
};

// The declaration of a tool's columns: heading, kind and limits (every field but Name and
// Pause a number the controller reads as a 32-bit float, Pause a 16-bit whole number; the file
// keeps what was typed, so only typed values are checked). The grid's cells and the checks of
// what is typed come from it.
const ColumnTable &table();
// The same columns placed in the tool's block of the file: each its line of the seven, and its
// comma part on the last. The reader and the writer read and write each block through it.
const FieldTable &block();
// Read quirks of the declaration: what an empty comma field reads as ("" none).
QString emptyReadsAs(int column);

// Reads over table field by field. Pause is 1 only for exactly "1"; empty Dwell, ZFeedPct,
// AFOut and Clear read as "0", "100", "0" and "0"; everything after the tenth comma is
// YModifier. A file that ends before its 224th line is an error: earlier tools carry the new
// values, the tool being read the fields read so far, later tools what they had.
Loaded<ToolTable> read(const QByteArray &bytes, ToolTable table);
Loaded<ToolTable> LoadToolFile(const QString &path, const ToolTable &table);

// The table as the file will hold it: an empty AFOut "0", a Pause its 16-bit whole number
// (rounded halves to even). A Pause cell that is no such number fails naming its tool, and
// nothing is taken.
Result<ToolTable> asWritten(const TableRows &table);
// The 224 lines of asWritten(table). A value holding a line break or a character the 8-bit set
// cannot hold, or a comma in a part of the comma line, is refused naming its column and tool
// ("Power on line 3 must not hold a comma"); so is a cell typed says was typed that is no
// number of its column.
Result<QByteArray> write(const TableRows &table, const ColumnTable::Typed &typed = {});
// The rows of a file read over a new table: the reader of the tool table's registration.
Loaded<TableRows> readRows(const QByteArray &bytes);
// Sets table to asWritten(table), then writes the file whole.
Status SaveToolFile(const QString &path, ToolTable &table);

// The tool-table grid: 19 columns, the tool number in column 0 and the computed passes in
// column 9; the other columns in the grid's own order (Depth and Clear before DepthPerPass).
inline constexpr int GridColumns = 19;
inline constexpr int PassColumn = 9;
inline constexpr int PauseColumn = 12;
QStringList gridHeadings();
// The field grid column shows; -1 for the tool number and the passes.
int fieldOfGridColumn(int gridColumn);
// The grid column that shows field column.
int gridColumnOf(int column);
// What a grid row shows of a tool: its number, its fields in grid order and its passes.
QString gridCell(int tool, const ToolRow &row, int gridColumn);

// How many passes reach depth in steps of depthPerPass: 1 when either is no number, 0 when
// depthPerPass is 0 or the count leaves 16 bits; computed with 32-bit floats.
qint16 PassCount(const QString &depth, const QString &depthPerPass);

} // namespace ToolFile

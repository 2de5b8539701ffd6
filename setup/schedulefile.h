#pragma once

#include "core/columntable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rows of the periodic-events and shifts grids: each row a list of cell texts, the first
// data row at index 0 (grid row 1).
using ScheduleRows = TableRows;

// The grid moves of the events and shifts editors.
namespace ScheduleRow {

// The grid buttons. current is the grid row (1 for the first data row). Each returns the new
// current row, or nothing when the button does nothing there.
// Delete: with one data row or none the grid is cut back to its heading row (current 0);
// otherwise the current row goes.
int deleteRow(ScheduleRows &rows, int current);
// Up and Down: the current data row swaps with its neighbour that way; nothing past the first
// or the last data row.
enum class Direction { Up = -1, Down = 1 };
std::optional<int> moveRow(ScheduleRows &rows, int current, Direction direction);

// The keys: Enter to the next column, from the last column to the first of the next row;
// Up and Down one row, never onto the heading row or below the last. Nothing when no move.
struct Cell
{
    int row = 0;
    int column = 0;
    bool operator==(const Cell &other) const = default;
};
enum class Key { Enter, Up, Down };
std::optional<Cell> move(Key key, Cell from, int rowCount, int columns);

} // namespace ScheduleRow

// What an events or shifts file holds: the fields before the rows (the events' switch and
// texts, in the order of EventFile::HeaderField; none for shifts) and the rows of its grid.
struct ScheduleContent
{
    QStringList fields;
    ScheduleRows rows;
    bool operator==(const ScheduleContent &other) const = default;
};

// The periodic events file (.evt, the controller's DEFAULT.EVT): a switch written " 1 " or " 0 ",
// five texts, five empty lines, then the quoted rows pairing a file pattern with a job, one
// line per row that is not all empty.
namespace EventFile {

enum HeaderField { Enabled, Message1, Message2, RunCount, Password, Times, Fields };
inline constexpr int MessageLength = 15;
inline constexpr int PasswordLength = 20;
inline constexpr int TimesLength = 128;
inline constexpr int HeaderLines = 11;

// The eleven lines before the rows: the switch (0 off, 1 on, 2 greyed; another first line stops
// the read), and the texts, each cut to its box's length on reading.
const FieldTable &header();
// The header lines as a kind; the rows follow them.
const KindSpec &kind();
// The rows' columns: "File Spec" and "Job".
const ColumnTable &table();
// A fresh window's content: the switch off, empty texts, no rows.
ScheduleContent fresh();

// Reads over shown: fields are replaced as their lines are read. A file that ends within its
// eleven header lines is no error, and its rows are empty: the rows of the file shown before
// never stay under the new file's name. A first line that is not 0, 1 or 2 is an error and
// changes nothing. Texts longer than their boxes are cut.
Loaded<ScheduleContent> read(const QByteArray &bytes, const ScheduleContent &shown);
// A missing file changes nothing (ErrorKind::NotFound).
Loaded<ScheduleContent> ReadEventFile(const QString &path, const ScheduleContent &shown);
Result<QByteArray> write(const ScheduleContent &content);
// Written whole, owner-only (mode 0600): the password is in it.
Status WriteEventFile(const QString &path, const ScheduleContent &content);

} // namespace EventFile

// The shifts file (.sft, the controller's DEFAULT.SFT): one quoted "From Time","To Time",
// "Output" line per row that is not all empty; no rows give an empty file.
namespace ShiftFile {

const ColumnTable &table();

ScheduleRows read(const QByteArray &bytes);
// A missing file is ErrorKind::NotFound and the caller keeps its rows.
Loaded<ScheduleRows> ReadShiftFile(const QString &path);
Result<QByteArray> write(const ScheduleRows &rows);
Status WriteShiftFile(const QString &path, const ScheduleRows &rows);

} // namespace ShiftFile

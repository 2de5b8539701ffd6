#pragma once

#include "core/result.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rows of the periodic-events and shifts grids: each row a list of cell texts, the first
// data row at index 0 (grid row 1).
using ScheduleRows = QList<QStringList>;

// The quoted row lines the events and shifts files share, and the grid moves of their editors.
namespace ScheduleRow {

// One line into the cells of a row: text before the first quote dropped; every cell but the
// last runs up to the next quote-comma-quote, the last up to the next quote; a cell whose end
// is missing takes the rest of the line and the cells after it are empty. An empty line or one
// without a quote gives empty cells. Nothing is unescaped or trimmed.
QStringList split(const QString &line, int columns);
// The cells each between double quotes, joined by commas.
QString join(const QStringList &cells);
// A row of zero-length cells only, which no file keeps.
bool isEmpty(const QStringList &cells);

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

// The periodic events: a switch, two messages, a run count, the operator password, the times
// and the rows pairing a file pattern with a job.
struct EventRecord
{
    static constexpr int Columns = 2;
    static constexpr int MessageLength = 15;
    static constexpr int PasswordLength = 20;
    static constexpr int TimesLength = 128;

    int Enabled = 0; // check state: 0 off, 1 on, 2 greyed
    QString Message1;
    QString Message2;
    QString RunCount;
    QString Password;
    QString Times;
    ScheduleRows Rows;
    bool operator==(const EventRecord &other) const = default;
};

// The events file (.evt, the controller's DEFAULT.EVT): the switch as " 1 " or " 0 ", the
// five texts, five empty lines, then one quoted row line per row that is not all empty.
namespace EventFile {

// Reads over shown: fields are replaced as their lines are read. A file that ends within its
// eleven header lines is no error, and its rows are empty: the rows of the file shown before
// never stay under the new file's name. A first line that is not 0, 1 or 2 is an error and
// changes nothing. Texts longer than their boxes are cut.
Loaded<EventRecord> read(const QByteArray &bytes, const EventRecord &shown);
// A missing file changes nothing (ErrorKind::NotFound).
Loaded<EventRecord> ReadEventFile(const QString &path, const EventRecord &shown);
Result<QByteArray> write(const EventRecord &record);
// Written whole, owner-only (mode 0600): the password is in it.
Status WriteEventFile(const QString &path, const EventRecord &record);

} // namespace EventFile

// The shifts file (.sft, the controller's DEFAULT.SFT): one quoted "From Time","To Time",
// "Output" line per row that is not all empty; no rows give an empty file.
namespace ShiftFile {

inline constexpr int Columns = 3;

ScheduleRows read(const QByteArray &bytes);
// A missing file is ErrorKind::NotFound and the caller keeps its rows.
Loaded<ScheduleRows> ReadShiftFile(const QString &path);
Result<QByteArray> write(const ScheduleRows &rows);
Status WriteShiftFile(const QString &path, const ScheduleRows &rows);

} // namespace ShiftFile

#pragma once

#include "core/fieldtable.h"
#include "core/filekind.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

// The rows of a column table as stored texts, one list of column values a row.
using TableRows = QList<QStringList>;

// A file of comma-separated records, one a line, no header and no quotes, declared once as its
// columns: heading, kind, limits and text length, each a Field (label the heading, part the
// column). The reader, the writer, the grid's cell editors and the kind's test all come from
// the declaration, so that a column is one line of it.
//
// Reading keeps the quirks such files have always had: an empty line is a record whose fields
// read as empty ones do, fields missing at a line's end are empty, text after the last column
// is dropped, and each field is read by its column's rule (FieldTable::fromLine): a text as it
// stands, a whole number as its leading number rounded halves to even within its limits. A
// field its column cannot hold stops the read naming the line; the rows before it stay.
//
// Two options serve files whose records were always read more loosely: lines trimmed of
// blanks and control characters at both ends and skipped when nothing is left
// (Lines::TrimmedSkipBlank), and a last column that takes the rest of its line, commas
// included (restOfLine).
class ColumnTable
{
public:
    // How the fields stand on a line: joined by commas as they are, or each between double
    // quotes and joined by commas (the production file: "A","B","C"), where a comma is plain
    // text, nothing escapes a double quote, whatever stands before the first quote is no field,
    // and a line that ends early leaves its closing quote off the field it ended on.
    // QuotedKeepingEnds reads as Quoted but keeps everything the field a line ends on holds,
    // a closing quote too (the schedules' rows: "A" read into two columns is A" and "").
    enum class Quoting { None, Quoted, QuotedKeepingEnds };
    // Whether the writer writes a row whose fields are all empty (the schedules drop them).
    enum class EmptyRows { Written, Dropped };

    enum class Lines {
        Each, // every line a record, an empty one too
        TrimmedSkipBlank, // trimmed at both ends; a line left blank is no record
    };
    // Whether the writer checks cell (row, column): a number column whose file keeps its text
    // (ReadRule::KeepText) is checked only where this says the value was typed.
    using Typed = std::function<bool(int row, int column)>;

    ColumnTable(std::initializer_list<Field> columns, Lines lines = Lines::Each);
    ColumnTable(Quoting quoting, std::initializer_list<Field> columns, EmptyRows emptyRows = EmptyRows::Written);

    // A column that keeps its text as typed; maxLength > 0 cuts it there.
    static Field text(const char *heading, int maxLength = 0);
    // A column holding a whole number: in a file its leading number rounded halves to even;
    // outside minimum to maximum (by default 16 bits) the read stops.
    static Field whole(const char *heading, std::optional<double> minimum = std::nullopt,
        std::optional<double> maximum = std::nullopt);
    // A column holding a number, stored in format ("" the general form of a double); in a file
    // its leading number (none is 0).
    static Field number(const char *heading, const char *format = "");
    // A column holding one of choices (stored texts); a file's other texts are kept as read.
    static Field choice(const char *heading, const QStringList &choices);
    // The column, as the last one, taking the rest of its line: later commas stay in its text
    // and the writer lets it hold them.
    static Field restOfLine(Field column);

    const FieldTable &columns() const { return m_columns; }
    int columnCount() const { return m_columns.size(); }
    const Field &column(int index) const { return m_columns.at(index); }
    QString heading(int column) const { return m_columns.caption(column); }
    QStringList headings() const;
    Lines lines() const { return m_lines; }
    // Whether the column takes the rest of its line (restOfLine).
    bool takesRest(int column) const { return m_columns.at(column).separator.isEmpty(); }

    // What an empty line reads as: each column's read of an empty field ("0" for a number).
    QStringList emptyRow() const;
    // The row made to fit the table: missing columns as an empty line reads them, extra ones dropped.
    QStringList fitted(QStringList row) const;

    Quoting quoting() const { return m_quoting; }
    bool quoted() const { return m_quoting != Quoting::None; }
    EmptyRows emptyRows() const { return m_emptyRows; }

    // The reader: bytes to rows of stored texts (see the class comment).
    Loaded<TableRows> read(const QByteArray &bytes) const;
    // One line's row, each field by its column's rule, or why a field cannot be held.
    Result<QStringList> readLine(const QString &line) const;
    // The same from lines already split; first is the number of the first line, for messages.
    Loaded<TableRows> readLines(const QStringList &lines, int first = 1) const;
    // A file read whole (a bare name from the installation folder); a missing file is an empty
    // table without error.
    Loaded<TableRows> readFile(const QString &path) const;

    // The text the writer stores for value in column of row (from 0), or why it cannot: a
    // comma (which would move every later field; a double quote where fields are quoted), a line
    // break, a character the 8-bit set cannot hold, a number its column cannot hold
    // (FieldTable::checkTyped). A refusal names the column and the line: "Steps on line 3 must be
    // a whole number from -32768 to 32767; "40000" is not.". A number column's value is stored as
    // the reader would store it; an empty one as an empty field reads. A column whose file keeps
    // its text is checked as a number only when typed.
    Result<QString> stored(int column, int row, const QString &value, bool typed = false) const;
    // The writer: each row's stored texts joined by commas, each line ended by CR LF; the first
    // refusal writes nothing. No rows is an empty file. Under EmptyRows::Dropped a row of
    // zero-length fields only is not written; a blank makes a row count.
    Result<QByteArray> write(const TableRows &rows, const Typed &typed = {}) const;
    // Written whole or not at all.
    Status writeFile(const QString &path, const TableRows &rows) const;

    // How a grid edits a column's cells: a drop-down of its entries (a choice column), a box
    // whose text may also be picked from entries the window fills (offersList), else a text
    // box of at most maxLength characters (0: no limit of the column's own).
    struct CellShape
    {
        bool list = false;
        bool editableList = false;
        QStringList entries;
        int maxLength = 0;
    };
    CellShape cellShape(int column) const;

private:
    FieldTable m_columns;
    Quoting m_quoting = Quoting::None;
    EmptyRows m_emptyRows = EmptyRows::Written;
    Lines m_lines = Lines::Each;
};

// Every file kind declared as a column table in this program, for the checks that walk them all
// (the shared table-kind test's check that every one has a row). A kind registers beside its
// declaration, in its format file, inside the format's namespace:
//
//     const ColumnTable &table() { ... }
//     const TableKinds::Registration registered(FileKind::Pumps, &table);
//
// A kind whose file is not one line a row (the tool table's blocks of seven lines) registers
// its own reader and writer of the rows beside the declaration:
//
//     const TableKinds::Registration registered(FileKind::Tools, &table, { &readRows, &write });
namespace TableKinds {

using Declared = const ColumnTable &(*)();

// A kind's own reader and writer of its rows; none: the table's, one line a row.
struct Format
{
    Loaded<TableRows> (*read)(const QByteArray &bytes) = nullptr;
    Result<QByteArray> (*write)(const TableRows &rows, const ColumnTable::Typed &typed) = nullptr;
};

struct Registration
{
    Registration(FileKind kind, Declared declared, Format format = {});
};

struct Registered
{
    FileKind kind;
    const ColumnTable *table;
    Format format;

    // Whether the file is one line a row, read and written by the table itself.
    bool linePerRow() const { return !format.read; }
    Loaded<TableRows> read(const QByteArray &bytes) const;
    Result<QByteArray> write(const TableRows &rows, const ColumnTable::Typed &typed = {}) const;
};

// The registered kinds, ordered by their file kind.
QList<Registered> all();
// The registration of table, or nothing when none declares it.
std::optional<Registered> of(const ColumnTable *table);

} // namespace TableKinds

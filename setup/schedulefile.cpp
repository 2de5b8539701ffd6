/*
 * Holds the row moves of the two grids and the reading and writing of their files. An events file
 * is read in two parts from one list of lines: the header table takes the fixed lines at the top
 * and the column table takes the rest; writing joins the two again in that order. A shifts file is
 * the column table alone. The path functions only add file access around the functions that work
 * on bytes.
 */
#include "setup/schedulefile.h"

#include "core/numbers.h"
#include "core/textutil.h"

namespace ScheduleRow {

int deleteRow(ScheduleRows &rows, int current)
{
    // Comes before the range check, so with one row left the grid is emptied whatever current is.
    if (rows.size() <= 1) {
        rows.clear();
        return 0;
    }
    if (current < 1 || current > rows.size())
        return current;
    rows.removeAt(current - 1);
    // The row below moves up and becomes current; after the last row goes, the new last one does.
    // With three rows, deleting 2 returns 2 and deleting 3 also returns 2.
    return qMin(current, int(rows.size()));
}

std::optional<int> moveRow(ScheduleRows &rows, int current, Direction direction)
{
    // Direction's values are the step itself: row 1 moved up gives 0, which is out of range, so
    // nothing is swapped.
    const int to = current + int(direction);
    if (current < 1 || current > rows.size() || to < 1 || to > rows.size())
        return std::nullopt;
    rows.swapItemsAt(current - 1, to - 1);
    return to;
}

// Rows count from 1 to rowCount, columns from 0. With two columns and two rows, Enter goes from
// {1, 0} to {1, 1}, then {2, 0}, then {2, 1}, and there it returns nothing.
std::optional<Cell> move(Key key, Cell from, int rowCount, int columns)
{
    switch (key) {
    case Key::Enter:
        if (from.column + 1 < columns)
            return Cell { from.row, from.column + 1 };
        if (from.row < rowCount)
            return Cell { from.row + 1, 0 };
        return std::nullopt;
    case Key::Up:
        if (from.row > 1)
            return Cell { from.row - 1, from.column };
        return std::nullopt;
    case Key::Down:
        if (from.row < rowCount)
            return Cell { from.row + 1, from.column };
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace ScheduleRow

namespace EventFile {

namespace {

Field textLine(int line, const char *label, const char *control, int length)
{
    Field f = Field::fileLine(line, FieldKind::Text, "", label, control);
    f.maxLength = length;
    return f;
}

} // namespace

const FieldTable &header()
{
    static const FieldTable fields = [] {
        // The switch: the number print form, a check box's three states.
        Field enabled = Field::fileLine(1, FieldKind::Check, "0", "Enable Periodic Events", "chkEnablePeriodicEvents");
        enabled.form = LineForm::Print;
        enabled.minimum = 0;
        enabled.maximum = 2;
        const QList<Field> list { enabled, textLine(2, "Message 1", "txtMessage1", MessageLength),
            textLine(3, "Message 2", "txtMessage2", MessageLength),
            textLine(4, "Run Count", "txtRunCount", MessageLength),
            textLine(5, "Password", "txtPassword", PasswordLength),
            textLine(6, "Times (0000-2400, comma separated)", "txtTimes", TimesLength) };
        std::map<int, QString> blank;
        for (int line = 7; line <= HeaderLines; ++line)
            blank[line] = QString();
        return FieldTable(list, blank);
    }();
    return fields;
}

const KindSpec &kind()
{
    static const KindSpec declared = [] {
        KindSpec k;
        k.kind = FileKind::Events;
        k.fields = &header();
        k.shape = KindSpec::Shape::MachineFile;
        k.machine = &ConfigKinds::events();
        // The same splitter that read uses, so both see the same line numbers.
        k.splitLines = [](const QByteArray &bytes) { return SplitTextLines(bytes); };
        return k;
    }();
    return declared;
}

const ColumnTable &table()
{
    static const ColumnTable columns { ColumnTable::Quoting::QuotedKeepingEnds,
        { ColumnTable::text("File Spec"), ColumnTable::text("Job") }, ColumnTable::EmptyRows::Dropped };
    return columns;
}

// Registration takes the functions, not the objects. Each table is built on its first call, so
// nothing depends on the order in which source files initialise their statics.
const KindSpecs::Registration registered(&kind);
const TableKinds::Registration registeredRows(FileKind::Events, &table);

ScheduleContent fresh()
{
    return { header().defaults(), {} };
}

Loaded<ScheduleContent> read(const QByteArray &bytes, const ScheduleContent &shown)
{
    const QStringList lines = SplitTextLines(bytes);
    // Begins with the shown content, rows included, so the early return on a bad header gives back
    // everything as it was.
    Loaded<ScheduleContent> out { shown, {} };
    // The description never quotes the file's lines, so the password stays out of it.
    const Loaded<QStringList> fields = header().readLines(lines, shown.fields);
    if (!fields.ok()) {
        out.status = fields.status;
        return out;
    }
    out.value.fields = fields.value;
    // The qMin keeps the cut inside a short file: with 4 lines it takes mid(4), an empty list, and
    // the rows become empty. HeaderLines + 1 is 12, the file's line number of the first row.
    out.value.rows = table().readLines(lines.mid(qMin<qsizetype>(HeaderLines, lines.size())), HeaderLines + 1).value;
    return out;
}

Loaded<ScheduleContent> ReadEventFile(const QString &path, const ScheduleContent &shown)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    // A failed read returns the shown content beside the failure, so a caller may take the value
    // without losing what it had.
    if (!bytes)
        return { shown, Status::of(bytes) };
    return read(*bytes, shown);
}

Result<QByteArray> write(const ScheduleContent &content)
{
    // Either part failing returns its failure alone, so a header without its rows is never handed
    // out.
    const Result<QByteArray> fields = kind().write(content.fields);
    if (!fields)
        return fields;
    const Result<QByteArray> rows = table().write(content.rows);
    return rows ? *fields + *rows : rows;
}

Status WriteEventFile(const QString &path, const ScheduleContent &content)
{
    // The bytes are complete before the file is touched; content that can't be written leaves the
    // file on disk as it was.
    const Result<QByteArray> bytes = write(content);
    return bytes ? TextFile::writeBytesOwnerOnly(path, *bytes) : Status::of(bytes);
}

} // namespace EventFile

namespace ShiftFile {

const ColumnTable &table()
{
    static const ColumnTable columns { ColumnTable::Quoting::QuotedKeepingEnds,
        { ColumnTable::text("From Time"), ColumnTable::text("To Time"), ColumnTable::text("Output") },
        ColumnTable::EmptyRows::Dropped };
    return columns;
}

// Only the rows are registered, as a shifts file has no header fields to declare as a KindSpec.
const TableKinds::Registration registered(FileKind::Shifts, &table);

ScheduleRows read(const QByteArray &bytes)
{
    return table().read(bytes).value;
}

Loaded<ScheduleRows> ReadShiftFile(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    // Unlike ReadEventFile, a failure comes with empty rows, so the status must be checked before
    // the value is used.
    if (!bytes)
        return { {}, Status::of(bytes) };
    return { read(*bytes), {} };
}

Result<QByteArray> write(const ScheduleRows &rows)
{
    return table().write(rows);
}

Status WriteShiftFile(const QString &path, const ScheduleRows &rows)
{
    const Result<QByteArray> bytes = write(rows);
    // As with events, a failure in making the bytes ends here before the file is written, but the
    // file gets no owner-only mode.
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

} // namespace ShiftFile

#include "setup/schedulefile.h"

#include "core/numbers.h"
#include "core/textutil.h"

namespace ScheduleRow {

QStringList split(const QString &line, int columns)
{
    QStringList cells;
    if (!line.isEmpty()) {
        modMain::Tokenizer walk(line);
        bool last = false;
        walk.NextToken(QStringLiteral("\""), last); // what stands before the first quote
        for (int c = 0; c < columns; ++c)
            cells << (last ? QString()
                           : walk.NextToken(c + 1 < columns ? QStringLiteral("\",\"") : QStringLiteral("\""), last));
    }
    while (cells.size() < columns)
        cells << QString();
    return cells;
}

QString join(const QStringList &cells)
{
    QStringList quoted;
    for (const QString &cell : cells)
        quoted << QLatin1Char('"') + cell + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

bool isEmpty(const QStringList &cells)
{
    for (const QString &cell : cells) {
        if (!cell.isEmpty())
            return false;
    }
    return true;
}

int deleteRow(ScheduleRows &rows, int current)
{
    if (rows.size() <= 1) {
        rows.clear();
        return 0;
    }
    if (current < 1 || current > rows.size())
        return current;
    rows.removeAt(current - 1);
    return qMin(current, int(rows.size()));
}

std::optional<int> moveRow(ScheduleRows &rows, int current, Direction direction)
{
    const int to = current + int(direction);
    if (current < 1 || current > rows.size() || to < 1 || to > rows.size())
        return std::nullopt;
    rows.swapItemsAt(current - 1, to - 1);
    return to;
}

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

namespace QuotedRows {

ScheduleRows read(const QStringList &lines, qsizetype from, const ColumnTable &table)
{
    ScheduleRows rows;
    for (qsizetype i = from; i < lines.size(); ++i)
        rows << ScheduleRow::split(lines[i], table.columnCount());
    return rows;
}

QStringList lines(const ScheduleRows &rows)
{
    QStringList out;
    for (const QStringList &row : rows) {
        if (!ScheduleRow::isEmpty(row))
            out << ScheduleRow::join(row);
    }
    return out;
}

} // namespace QuotedRows

namespace {

Result<QByteArray> linesToBytes(const QStringList &lines, bool secret)
{
    if (const Status s = TextFile::refuseLineBreaks(lines); !s)
        return Result<QByteArray>::failure(
            secret ? QStringLiteral("A value may not hold a line break") : s.error(), s.kind());
    return TextFile::joinCrLf(lines);
}

} // namespace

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

const ColumnTable &table()
{
    static const ColumnTable columns { ColumnTable::text("File Spec"), ColumnTable::text("Job") };
    return columns;
}

ScheduleContent fresh()
{
    return { header().defaults(), {} };
}

Loaded<ScheduleContent> read(const QByteArray &bytes, const ScheduleContent &shown)
{
    const QStringList lines = SplitTextLines(bytes);
    Loaded<ScheduleContent> out { shown, {} };
    // The description never quotes the file's lines, so the password stays out of it.
    const Loaded<QStringList> fields = header().readLines(lines, shown.fields);
    if (!fields.ok()) {
        out.status = fields.status;
        return out;
    }
    out.value.fields = fields.value;
    out.value.rows = QuotedRows::read(lines, HeaderLines, table());
    return out;
}

Loaded<ScheduleContent> ReadEventFile(const QString &path, const ScheduleContent &shown)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { shown, Status::of(bytes) };
    return read(*bytes, shown);
}

Result<QByteArray> write(const ScheduleContent &content)
{
    const QStringList fields = content.fields.size() == Fields ? content.fields : header().defaults();
    return linesToBytes(header().writeLines(fields) + QuotedRows::lines(content.rows), true);
}

Status WriteEventFile(const QString &path, const ScheduleContent &content)
{
    const Result<QByteArray> bytes = write(content);
    return bytes ? TextFile::writeBytesOwnerOnly(path, *bytes) : Status::of(bytes);
}

} // namespace EventFile

namespace ShiftFile {

const ColumnTable &table()
{
    static const ColumnTable columns { ColumnTable::text("From Time"), ColumnTable::text("To Time"),
        ColumnTable::text("Output") };
    return columns;
}

ScheduleRows read(const QByteArray &bytes)
{
    return QuotedRows::read(SplitTextLines(bytes), 0, table());
}

Loaded<ScheduleRows> ReadShiftFile(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { {}, Status::of(bytes) };
    return { read(*bytes), {} };
}

Result<QByteArray> write(const ScheduleRows &rows)
{
    return linesToBytes(QuotedRows::lines(rows), false);
}

Status WriteShiftFile(const QString &path, const ScheduleRows &rows)
{
    const Result<QByteArray> bytes = write(rows);
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

} // namespace ShiftFile

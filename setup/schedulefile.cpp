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

namespace {

QStringList rowLines(const ScheduleRows &rows)
{
    QStringList lines;
    for (const QStringList &row : rows) {
        if (!ScheduleRow::isEmpty(row))
            lines << ScheduleRow::join(row);
    }
    return lines;
}

ScheduleRows rowsOf(const QStringList &lines, qsizetype from, int columns)
{
    ScheduleRows rows;
    for (qsizetype i = from; i < lines.size(); ++i)
        rows << ScheduleRow::split(lines[i], columns);
    return rows;
}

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
constexpr int HeaderLines = 11;
}

Loaded<EventRecord> read(const QByteArray &bytes, const EventRecord &shown)
{
    const QStringList lines = SplitTextLines(bytes);
    Loaded<EventRecord> out { shown, {} };
    EventRecord &r = out.value;
    if (lines.isEmpty()) {
        r.Rows.clear();
        return out;
    }
    const Result<qint16> state = Numbers::isNumeric(lines[0])
        ? Numbers::toInt16(Numbers::leadingNumber(lines[0]))
        : Result<qint16>::failure(QStringLiteral("Type mismatch"));
    if (!state || *state < 0 || *state > 2) {
        out.status = Status::failure(
            QStringLiteral("%1 (line 1)").arg(state ? QStringLiteral("Invalid property value") : state.error()),
            ErrorKind::Format);
        return out;
    }
    r.Enabled = *state;
    QString *texts[] = { &r.Message1, &r.Message2, &r.RunCount, &r.Password, &r.Times };
    const int limits[] = { EventRecord::MessageLength, EventRecord::MessageLength, EventRecord::MessageLength,
        EventRecord::PasswordLength, EventRecord::TimesLength };
    for (int i = 0; i < 5 && i + 1 < lines.size(); ++i)
        *texts[i] = lines[i + 1].left(limits[i]);
    r.Rows = rowsOf(lines, HeaderLines, EventRecord::Columns);
    return out;
}

Loaded<EventRecord> ReadEventFile(const QString &path, const EventRecord &shown)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { shown, Status::of(bytes) };
    return read(*bytes, shown);
}

Result<QByteArray> write(const EventRecord &r)
{
    const QString enabled = r.Enabled < 0 ? QString::number(r.Enabled) + QLatin1Char(' ')
                                          : QLatin1Char(' ') + QString::number(r.Enabled) + QLatin1Char(' ');
    QStringList lines { enabled, r.Message1, r.Message2, r.RunCount, r.Password, r.Times, {}, {}, {}, {}, {} };
    lines << rowLines(r.Rows);
    return linesToBytes(lines, true);
}

Status WriteEventFile(const QString &path, const EventRecord &record)
{
    const Result<QByteArray> bytes = write(record);
    return bytes ? TextFile::writeBytesOwnerOnly(path, *bytes) : Status::of(bytes);
}

} // namespace EventFile

namespace ShiftFile {

ScheduleRows read(const QByteArray &bytes)
{
    return rowsOf(SplitTextLines(bytes), 0, Columns);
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
    return linesToBytes(rowLines(rows), false);
}

Status WriteShiftFile(const QString &path, const ScheduleRows &rows)
{
    const Result<QByteArray> bytes = write(rows);
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

} // namespace ShiftFile

#include "setup/toolfile.h"

#include "core/numbers.h"
#include "core/textfile.h"

#include <cmath>

ToolTable::ToolTable()
    : TableRows(ToolFile::Tools, ToolFile::table().columns().defaults())
{ }

namespace ToolFile {

namespace {

// A column of the grid: every one but Name and Pause a number the controller reads as a 32-bit
// float, Pause a 16-bit whole number. The file keeps what was typed, and an unused tool's
// fields are empty, so a number is checked only as it is typed.
Field column(const char *heading, FieldKind kind)
{
    Field f;
    f.label = QString::fromLatin1(heading);
    f.kind = kind;
    f.readRule = ReadRule::KeepText;
    if (kind == FieldKind::Number) {
        f.single = true;
    } else if (kind == FieldKind::Integer) {
        f.minimum = -32768;
        f.maximum = 32767;
        f.defaultValue = QStringLiteral("0");
    }
    return f;
}

constexpr int CommaLine = 7;

// Where the tool's block holds each column: its line (from 1) of the seven, and its comma part
// on the last one; everything after the tenth comma, further commas included, is the last part.
struct Place
{
    int line;
    int part = -1;
};
constexpr Place Places[Columns] = { { 1 }, { 2 }, { 3 }, { 4 }, { CommaLine, 3 }, { 6 }, { CommaLine, 7 }, { 5 },
    { CommaLine, 0 }, { CommaLine, 2 }, { CommaLine, 1 }, { CommaLine, 4 }, { CommaLine, 5 }, { CommaLine, 6 },
    { CommaLine, 8 }, { CommaLine, 9 }, { CommaLine, 10 } };

// A column alone on its line of the block takes the whole line, commas too; only the parts of
// the comma line but its last must not hold one.
Field ownLine(const Field &f, int c)
{
    return Places[c].part < 0 || c == YModifier ? ColumnTable::restOfLine(f) : f;
}

} // namespace

const ColumnTable &table()
{
    using K = FieldKind;
    static const ColumnTable columns {
        ownLine(column("Name", K::Text), 0),
        ownLine(column("Low Spd", K::Number), 1),
        ownLine(column("High Spd", K::Number), 2),
        ownLine(column("Accel", K::Number), 3),
        ownLine(column("Z Fd%", K::Number), 4),
        ownLine(column("Depth", K::Number), 5),
        ownLine(column("Clear", K::Number), 6),
        ownLine(column("Dpth/Ps", K::Number), 7),
        ownLine(column("Power", K::Number), 8),
        ownLine(column("Dwell", K::Number), 9),
        ownLine(column("Pause", K::Integer), 10),
        ownLine(column("A/F Out", K::Number), 11),
        ownLine(column("DispRate", K::Number), 12),
        ownLine(column("EShutoff", K::Number), 13),
        ownLine(column("ZModifier", K::Number), 14),
        ownLine(column("XModifier", K::Number), 15),
        ownLine(column("YModifier", K::Number), 16),
    };
    return columns;
}

const FieldTable &block()
{
    static const FieldTable fields = [] {
        QList<Field> placed = table().columns().fields();
        for (int c = 0; c < Columns; ++c) {
            placed[c].line = Places[c].line;
            placed[c].part = Places[c].part;
            if (c == YModifier)
                placed[c].separator = QString();
        }
        return FieldTable(placed);
    }();
    return fields;
}

QString emptyReadsAs(int c)
{
    switch (c) {
    case Dwell:
    case AFOut:
    case Clear:
        return QStringLiteral("0");
    case ZFeedPct:
        return QStringLiteral("100");
    default:
        return {};
    }
}

Loaded<ToolTable> read(const QByteArray &bytes, ToolTable table)
{
    const QStringList lines = SplitTextLines(bytes);
    if (table.size() != Tools)
        table = ToolTable();
    // Pause is 1 for exactly "1" only, and a few empty fields take the controller's values.
    const FieldTable::StoreHook quirks = [](int c, QStringList &values) {
        if (c == Pause)
            values[c] = values[c] == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        else if (values[c].isEmpty())
            values[c] = emptyReadsAs(c);
    };
    Loaded<ToolTable> out { std::move(table), {} };
    for (int t = 0; t < Tools; ++t) {
        const QStringList lines7 = lines.mid(qsizetype(t) * LinesPerTool, LinesPerTool);
        out.value[t] = block().readLines(lines7, out.value[t], quirks).value;
        if (lines7.size() < LinesPerTool) {
            out.status = Status::failure(QStringLiteral("Input past end of file (line %1 of %2)")
                                             .arg(lines.size() + 1)
                                             .arg(Tools * LinesPerTool),
                ErrorKind::Format);
            return out;
        }
    }
    return out;
}

Loaded<ToolTable> LoadToolFile(const QString &path, const ToolTable &table)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { table, Status::of(bytes) };
    return read(*bytes, table);
}

Result<ToolTable> asWritten(const TableRows &table)
{
    if (table.size() != Tools)
        return Result<ToolTable>::failure(
            QStringLiteral("The tool table has %1 tools, not 32").arg(table.size()), ErrorKind::Refused);
    ToolTable out(table);
    for (int t = 0; t < Tools; ++t) {
        ToolRow &row = out[t];
        row.resize(Columns);
        // An empty cell is no number here, unlike the lenient reading elsewhere.
        const Result<qint16> pause = Numbers::isNumeric(row[Pause])
            ? Numbers::toInt16(Numbers::leadingNumber(row[Pause]))
            : Result<qint16>::failure(QStringLiteral("Type mismatch"));
        if (!pause)
            return Result<ToolTable>::failure(
                QStringLiteral("Tool %1, Pause \"%2\": %3").arg(t + 1).arg(row[Pause], pause.error()),
                ErrorKind::Refused);
        row[Pause] = QString::number(*pause);
        if (row[AFOut].isEmpty())
            row[AFOut] = QStringLiteral("0");
    }
    return out;
}

namespace {

// Why a cell cannot be written as its column keeps it, naming the column and the tool's row;
// typed says which cells to check as typed numbers.
Status refuseCells(const TableRows &rows, const ColumnTable::Typed &typed)
{
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < Columns; ++c) {
            if (typed && !typed(r, c))
                continue;
            const Result<QString> one = table().stored(c, r, rows[r].value(c), bool(typed));
            if (!one)
                return Status::failure(one.error(), one.kind());
        }
    }
    return {};
}

} // namespace

Result<QByteArray> write(const TableRows &table, const ColumnTable::Typed &typed)
{
    if (typed) {
        if (const Status s = refuseCells(table, typed); !s)
            return Result<QByteArray>::failure(s.error(), s.kind());
    }
    const Result<ToolTable> stored = asWritten(table);
    if (!stored)
        return Result<QByteArray>::failure(stored.error(), stored.kind());
    if (const Status s = refuseCells(*stored, {}); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    QStringList lines;
    for (const ToolRow &row : *stored)
        lines << block().writeLines(row);
    if (const Status s = TextFile::refuseLineBreaks(lines); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    return TextFile::joinCrLf(lines);
}

Loaded<TableRows> readRows(const QByteArray &bytes)
{
    const Loaded<ToolTable> read = ToolFile::read(bytes, ToolTable());
    return { read.value, read.status };
}

const TableKinds::Registration registered(FileKind::Tools, &table, { &readRows, &write });

Status SaveToolFile(const QString &path, ToolTable &table)
{
    const Result<ToolTable> stored = asWritten(table);
    if (!stored)
        return Status::of(stored);
    table = *stored;
    const Result<QByteArray> bytes = write(table);
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

QStringList gridHeadings()
{
    QStringList headings = table().headings();
    headings.prepend(QString());
    headings.insert(PassColumn, QStringLiteral("Pass"));
    return headings;
}

int fieldOfGridColumn(int g)
{
    if (g <= 0 || g == PassColumn || g >= GridColumns)
        return -1;
    return g < PassColumn ? g - 1 : g - 2;
}

int gridColumnOf(int c)
{
    return c + 1 < PassColumn ? c + 1 : c + 2;
}

QString gridCell(int tool, const ToolRow &row, int g)
{
    if (g == 0)
        return QString::number(tool);
    if (g == PassColumn)
        return QString::number(PassCount(row.value(Depth), row.value(DepthPerPass)));
    return row.value(fieldOfGridColumn(g));
}

qint16 PassCount(const QString &depth, const QString &depthPerPass)
{
    if (!Numbers::isNumeric(depth) || !Numbers::isNumeric(depthPerPass))
        return 1;
    const float d = Numbers::leadingFloat(depth);
    const float step = Numbers::leadingFloat(depthPerPass);
    if (step == 0)
        return 0;
    const float q = d / step;
    if (!(q >= -32768.0f && q <= 32767.0f))
        return 0;
    double n = std::nearbyint(double(q)); // the default rounding mode sends halves to even
    if (d > float(step * float(n)))
        n += 1;
    if (n < -32768 || n > 32767)
        return 0;
    return qint16(n);
}

} // namespace ToolFile

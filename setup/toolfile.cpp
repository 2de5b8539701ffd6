#include "setup/toolfile.h"

#include "core/numbers.h"
#include "core/textfile.h"

#include <cmath>

ToolTable::ToolTable()
    : QList<ToolRow>(ToolFile::Tools, ToolFile::columns().defaults())
{ }

namespace ToolFile {

namespace {

// A field of the block: line (from 1) of the tool's seven, and its comma part on the last one.
Field column(const char *heading, FieldKind kind, int line, int part = -1)
{
    Field f;
    f.label = QString::fromLatin1(heading);
    f.kind = kind;
    f.line = line;
    f.part = part;
    // The file keeps what was typed, and an unused tool's fields are empty.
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

Field lastPart(Field f)
{
    // Everything after the tenth comma, further commas included.
    f.separator = QString();
    return f;
}

constexpr int CommaLine = 7;

} // namespace

const FieldTable &columns()
{
    using K = FieldKind;
    static const FieldTable table {
        column("Name", K::Text, 1),
        column("Low Spd", K::Number, 2),
        column("High Spd", K::Number, 3),
        column("Accel", K::Number, 4),
        column("Z Fd%", K::Number, CommaLine, 3),
        column("Depth", K::Number, 6),
        column("Clear", K::Number, CommaLine, 7),
        column("Dpth/Ps", K::Number, 5),
        column("Power", K::Number, CommaLine, 0),
        column("Dwell", K::Number, CommaLine, 2),
        column("Pause", K::Integer, CommaLine, 1),
        column("A/F Out", K::Number, CommaLine, 4),
        column("DispRate", K::Number, CommaLine, 5),
        column("EShutoff", K::Number, CommaLine, 6),
        column("ZModifier", K::Number, CommaLine, 8),
        column("XModifier", K::Number, CommaLine, 9),
        lastPart(column("YModifier", K::Number, CommaLine, 10)),
    };
    return table;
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
        const QStringList block = lines.mid(qsizetype(t) * LinesPerTool, LinesPerTool);
        const Loaded<QStringList> tool = columns().readLines(block, out.value[t], quirks);
        out.value[t] = tool.value;
        if (block.size() < LinesPerTool) {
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

Result<ToolTable> asWritten(const ToolTable &table)
{
    if (table.size() != Tools)
        return Result<ToolTable>::failure(
            QStringLiteral("The tool table has %1 tools, not 32").arg(table.size()), ErrorKind::Refused);
    ToolTable out = table;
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

Result<QByteArray> write(const ToolTable &table)
{
    const Result<ToolTable> stored = asWritten(table);
    if (!stored)
        return Result<QByteArray>::failure(stored.error(), stored.kind());
    QStringList lines;
    for (const ToolRow &row : *stored)
        lines << columns().writeLines(row);
    if (const Status s = TextFile::refuseLineBreaks(lines); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    return TextFile::joinCrLf(lines);
}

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
    QStringList headings { QString() };
    for (const Field &f : columns().fields())
        headings << f.label;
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

#include "setup/toolfile.h"

#include "core/numbers.h"
#include "core/textutil.h"

#include <cmath>

namespace ToolFile {

namespace {

const QString Comma = QStringLiteral(",");

QString orDefault(const QString &text, const char *fallback)
{
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

void readCommaLine(const QString &line, ToolRecord &t)
{
    modMain::Tokenizer split(line);
    bool last = false;
    QStringList f;
    for (int i = 0; i < 10; ++i)
        f << split.NextToken(Comma, last);
    f << split.NextToken(QString(), last);
    t.Power = f[0];
    t.Pause = f[1] == QLatin1String("1") ? 1 : 0;
    t.Dwell = orDefault(f[2], "0");
    t.ZFeedPct = orDefault(f[3], "100");
    t.AFOut = orDefault(f[4], "0");
    t.DispRate = f[5];
    t.EShutoff = f[6];
    t.Clear = orDefault(f[7], "0");
    t.ZModifier = f[8];
    t.XModifier = f[9];
    t.YModifier = f[10];
}

} // namespace

Loaded<ToolTable> read(const QByteArray &bytes, ToolTable table)
{
    const QStringList lines = SplitTextLines(bytes);
    Loaded<ToolTable> out { std::move(table), {} };
    qsizetype next = 0;
    for (ToolRecord &tool : out.value) {
        QString *single[]
            = { &tool.Name, &tool.LowSpeed, &tool.HighSpeed, &tool.Accel, &tool.DepthPerPass, &tool.Depth };
        for (QString *field : single) {
            if (next >= lines.size())
                break;
            *field = lines[next++];
        }
        if (next >= lines.size()) {
            out.status = Status::failure(
                QStringLiteral("Input past end of file (line %1 of %2)").arg(next + 1).arg(Tools * LinesPerTool),
                ErrorKind::Format);
            return out;
        }
        readCommaLine(lines[next++], tool);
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

Result<QByteArray> write(const ToolTable &table)
{
    QStringList lines;
    for (const ToolRecord &t : table) {
        lines << t.Name << t.LowSpeed << t.HighSpeed << t.Accel << t.DepthPerPass << t.Depth;
        lines << QStringList { t.Power, QString::number(t.Pause), t.Dwell, t.ZFeedPct, orDefault(t.AFOut, "0"),
            t.DispRate, t.EShutoff, t.Clear, t.ZModifier, t.XModifier, t.YModifier }
                     .join(Comma);
    }
    if (const Status s = TextFile::refuseLineBreaks(lines); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    return TextFile::joinCrLf(lines);
}

Status SaveToolFile(const QString &path, ToolTable &table)
{
    for (ToolRecord &t : table)
        t.AFOut = orDefault(t.AFOut, "0");
    const Result<QByteArray> bytes = write(table);
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

QStringList gridHeadings()
{
    return { "", "Name", "Low Spd", "High Spd", "Accel", "Z Fd%", "Depth", "Clear", "Dpth/Ps", "Pass", "Power", "Dwell",
        "Pause", "A/F Out", "DispRate", "EShutoff", "ZModifier", "XModifier", "YModifier" };
}

QStringList toGridRow(int tool, const ToolRecord &t)
{
    return { QString::number(tool), t.Name, t.LowSpeed, t.HighSpeed, t.Accel, t.ZFeedPct, t.Depth, t.Clear,
        t.DepthPerPass, QString::number(PassCount(t.Depth, t.DepthPerPass)), t.Power, t.Dwell, QString::number(t.Pause),
        t.AFOut, t.DispRate, t.EShutoff, t.ZModifier, t.XModifier, t.YModifier };
}

Result<ToolTable> fromGrid(const QList<QStringList> &rows)
{
    if (rows.size() != Tools)
        return Result<ToolTable>::failure(
            QStringLiteral("The tool grid has %1 rows, not 32").arg(rows.size()), ErrorKind::Refused);
    ToolTable table;
    for (int i = 0; i < Tools; ++i) {
        QStringList c = rows[i];
        while (c.size() < GridColumns)
            c << QString();
        ToolRecord &t = table[i];
        // An empty cell is no number here, unlike the lenient reading elsewhere.
        const Result<qint16> pause = Numbers::isNumeric(c[PauseColumn])
            ? Numbers::toInt16(Numbers::leadingNumber(c[PauseColumn]))
            : Result<qint16>::failure(QStringLiteral("Type mismatch"));
        if (!pause)
            return Result<ToolTable>::failure(
                QStringLiteral("Tool %1, Pause \"%2\": %3").arg(i + 1).arg(c[PauseColumn], pause.error()),
                ErrorKind::Refused);
        t.Name = c[1];
        t.LowSpeed = c[2];
        t.HighSpeed = c[3];
        t.Accel = c[4];
        t.ZFeedPct = c[5];
        t.Depth = c[6];
        t.Clear = c[7];
        t.DepthPerPass = c[8];
        t.Power = c[10];
        t.Dwell = c[11];
        t.Pause = *pause;
        t.AFOut = c[13];
        t.DispRate = c[14];
        t.EShutoff = c[15];
        t.ZModifier = c[16];
        t.XModifier = c[17];
        t.YModifier = c[18];
    }
    return table;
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

#include "process/captable.h"

#include "core/text8.h"
#include "core/textutil.h"
#include "process/fieldtext.h"

namespace CapTable {

namespace {

// The line's first n comma-separated fields; missing ones empty.
QStringList fieldsOf(const QString &line, int n)
{
    QStringList out;
    modMain::Tokenizer fields(line);
    bool last = false;
    for (int i = 0; i < n; ++i)
        out << (line.isEmpty() ? QString() : fields.NextToken(QStringLiteral(","), last));
    return out;
}

template <typename List> Loaded<List> loadTable(const QString &path, List (*read)(const QByteArray &))
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { {}, bytes.kind() == ErrorKind::NotFound ? Status() : Status::of(bytes) };
    return { read(*bytes), {} };
}

// columns names the fields of a row for a refusal.
Result<QByteArray> joinRows(const QList<QStringList> &rows, const QStringList &columns)
{
    QStringList lines;
    for (const QStringList &row : rows) {
        if (const Status ok = FieldText::refuseSeparators(row); !ok)
            return Result<QByteArray>::failure(ok.error(), ok.kind());
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QString field
                = QStringLiteral("%1 on line %2").arg(columns.value(c), QString::number(lines.size() + 1));
            if (const Status held = Text8::check(row.at(c), field); !held)
                return Result<QByteArray>::failure(held.error(), held.kind());
        }
        lines << row.join(QLatin1Char(','));
    }
    return TextFile::joinCrLf(lines);
}

Status saveBytes(const QString &path, const Result<QByteArray> &bytes)
{
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

} // namespace

CapList readCaps(const QByteArray &bytes)
{
    CapList caps;
    for (const QString &line : SplitTextLines(bytes)) {
        const QStringList f = fieldsOf(line, 6);
        caps.append({ f[0], f[1], f[2], f[3], f[4], f[5] });
    }
    return caps;
}

Loaded<CapList> LoadCapTable(const QString &path)
{
    return loadTable<CapList>(path, &readCaps);
}

Result<QByteArray> writeCaps(const CapList &caps)
{
    QList<QStringList> rows;
    for (const CapRecord &c : caps)
        rows << QStringList { c.Name, c.Torque, c.Height, c.Pitch, c.Turns, c.Rpm };
    return joinRows(rows, { "Name", "Torque", "Height", "Pitch", "Turns", "RPM" });
}

Status SaveCapTable(const QString &path, const CapList &caps)
{
    return saveBytes(path, writeCaps(caps));
}

ScaleList readScales(const QByteArray &bytes)
{
    ScaleList scales;
    for (const QString &line : SplitTextLines(bytes)) {
        const QStringList f = fieldsOf(line, 7);
        ScaleRecord s;
        s.Name = f[0];
        s.Low = f[1];
        s.Ideal = f[2];
        s.High = f[3];
        s.Accept = f[4];
        s.Reject = f[5];
        s.Container = f[6];
        scales.append(s);
    }
    return scales;
}

Loaded<ScaleList> LoadScaleTable(const QString &path)
{
    return loadTable<ScaleList>(path, &readScales);
}

Result<QByteArray> writeScales(const ScaleList &scales)
{
    QList<QStringList> rows;
    for (const ScaleRecord &s : scales)
        rows << QStringList { s.Name, s.Low, s.Ideal, s.High, s.Accept, s.Reject, s.Container };
    return joinRows(rows, { "Name", "Low", "Ideal", "High", "Accept", "Reject", "Container" });
}

Status SaveScaleTable(const QString &path, const ScaleList &scales)
{
    return saveBytes(path, writeScales(scales));
}

} // namespace CapTable

#include "process/captable.h"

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

Result<QByteArray> joinRows(const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &row : rows) {
        if (const Status ok = FieldText::refuseSeparators(row); !ok)
            return Result<QByteArray>::failure(ok.error(), ok.kind());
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
    return joinRows(rows);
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
    return joinRows(rows);
}

Status SaveScaleTable(const QString &path, const ScaleList &scales)
{
    return saveBytes(path, writeScales(scales));
}

} // namespace CapTable

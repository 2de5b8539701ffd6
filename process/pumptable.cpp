#include "process/pumptable.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "process/fieldtext.h"

namespace PumpTable {

Loaded<PumpList> read(const QByteArray &bytes)
{
    Loaded<PumpList> out;
    const QStringList lines = SplitTextLines(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        PumpRecord pump;
        if (!lines[i].isEmpty()) {
            modMain::Tokenizer fields(lines[i]);
            bool last = false;
            pump.Name = fields.NextToken(QStringLiteral(","), last);
            pump.UnitName = fields.NextToken(QStringLiteral(","), last);
            const Result<qint16> steps = Numbers::toInt16(fields.NextToken(QStringLiteral(","), last));
            if (!steps) {
                out.status = FieldText::lineError(i + 1, steps.error());
                return out;
            }
            pump.Steps = *steps;
        }
        out.value.append(pump);
    }
    return out;
}

Loaded<PumpList> ReadNameTextList(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { {}, bytes.kind() == ErrorKind::NotFound ? Status() : Status::of(bytes) };
    return read(*bytes);
}

Result<QByteArray> write(const PumpList &pumps)
{
    QStringList lines;
    for (const PumpRecord &pump : pumps) {
        if (const Status ok = FieldText::refuseSeparators({ pump.Name, pump.UnitName }); !ok)
            return Result<QByteArray>::failure(ok.error(), ok.kind());
        lines << pump.Name + QLatin1Char(',') + pump.UnitName + QLatin1Char(',') + QString::number(pump.Steps);
    }
    return TextFile::joinCrLf(lines);
}

Status WriteNameTextList(const QString &path, const PumpList &pumps)
{
    const Result<QByteArray> bytes = write(pumps);
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

PumpList removedAt(const PumpList &pumps, int index)
{
    PumpList out = pumps;
    if (index >= 0 && index < out.size())
        out.removeAt(index);
    return out;
}

Status checkNewName(const PumpList &pumps, const QString &name)
{
    if (name.isEmpty())
        return Status::failure(QStringLiteral("Please give the pump a name"), ErrorKind::Refused);
    bool taken = name == QLatin1String("<New>");
    for (const PumpRecord &pump : pumps)
        taken = taken || pump.Name == name;
    if (taken)
        return Status::failure(
            QStringLiteral("There is already a pump named [%1]\nPlease give the pump a unique name").arg(name),
            ErrorKind::Refused);
    return {};
}

} // namespace PumpTable

#include "process/fillfile.h"

#include "core/numbers.h"
#include "core/text8.h"
#include "process/fieldtext.h"

#include <algorithm>

namespace FillFile {

namespace {
constexpr int Lines = 11;
}

Loaded<FillRecord> read(const QByteArray &bytes)
{
    Loaded<FillRecord> out;
    FillRecord &f = out.value;
    const QStringList lines = SplitTextLines(bytes);
    float *floats[] = { &f.Volume, &f.Rate, &f.StartDepth, &f.EndDepth };
    qint16 *ints[] = { &f.Advance, &f.Retract };
    QString *texts[] = { &f.BeforeCommand, &f.AfterCommand, &f.PumpNumbers };
    for (qsizetype i = 0; i < lines.size() && i < Lines; ++i) {
        const QString &line = lines[i];
        if (i == 0) {
            f.PumpName = line;
        } else if (i <= 4) {
            *floats[i - 1] = Numbers::leadingFloat(line);
        } else if (i <= 6) {
            const Result<qint16> n = Numbers::toInt16(line);
            if (!n) {
                out.status = FieldText::lineError(i + 1, n.error());
                return out;
            }
            *ints[i - 5] = *n;
        } else if (i <= 9) {
            *texts[i - 7] = line;
        } else {
            const Result<bool> wait = FieldText::toBoolean(line);
            if (!wait) {
                out.status = FieldText::lineError(i + 1, wait.error());
                return out;
            }
            f.Wait = *wait;
        }
    }
    return out;
}

Loaded<FillRecord> ReadFillFile(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { {}, Status::of(bytes) };
    return read(*bytes);
}

QStringList toFields(const FillRecord &f)
{
    return { f.PumpName, Numbers::general(f.Volume), Numbers::general(f.Rate), Numbers::general(f.StartDepth),
        Numbers::general(f.EndDepth), Numbers::general(int(f.Advance)), Numbers::general(int(f.Retract)),
        f.BeforeCommand, f.AfterCommand, f.PumpNumbers, f.Wait ? QStringLiteral("1") : QStringLiteral("0") };
}

Result<QByteArray> write(const FillRecord &fill)
{
    QStringList lines = toFields(fill);
    lines.last() = FieldText::fromBoolean(fill.Wait);
    if (const Status ok = TextFile::refuseLineBreaks(lines); !ok)
        return Result<QByteArray>::failure(ok.error(), ok.kind());
    // The texts under the captions the window shows them with.
    const std::pair<const char *, const QString *> texts[]
        = { { "Pump", &fill.PumpName }, { "Before Fill Cmd", &fill.BeforeCommand },
              { "After Fill Cmd", &fill.AfterCommand }, { "Pump Numbers", &fill.PumpNumbers } };
    for (const auto &[field, text] : texts) {
        if (const Status held = Text8::check(*text, QLatin1String(field)); !held)
            return Result<QByteArray>::failure(held.error(), held.kind());
    }
    return TextFile::joinCrLf(lines);
}

Status WriteFillFile(const QString &path, const FillRecord &fill)
{
    const Result<QByteArray> bytes = write(fill);
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

Result<FillRecord> fromFields(const QStringList &fields)
{
    if (fields.size() != Lines)
        return Result<FillRecord>::failure(QStringLiteral("A fill has eleven fields"), ErrorKind::Refused);
    FillRecord f;
    f.PumpName = fields[0];
    f.Volume = Numbers::leadingFloat(fields[1]);
    f.Rate = Numbers::leadingFloat(fields[2]);
    f.StartDepth = Numbers::leadingFloat(fields[3]);
    f.EndDepth = Numbers::leadingFloat(fields[4]);
    const Result<qint16> advance = Numbers::toInt16(fields[5]);
    if (!advance)
        return Result<FillRecord>::failure(QStringLiteral("Advance: %1").arg(advance.error()), ErrorKind::Refused);
    const Result<qint16> retract = Numbers::toInt16(fields[6]);
    if (!retract)
        return Result<FillRecord>::failure(QStringLiteral("Retract: %1").arg(retract.error()), ErrorKind::Refused);
    f.Advance = *advance;
    f.Retract = *retract;
    f.BeforeCommand = fields[7];
    f.AfterCommand = fields[8];
    f.PumpNumbers = fields[9];
    f.Wait = fields[10] != QLatin1String("0");
    return f;
}

QString PumpChoice::label() const
{
    return missing() ? name + QStringLiteral(" (missing)") : name;
}

PumpChoices pumpChoices(const PumpList &pumps, const QString &pumpName)
{
    PumpChoices out;
    for (int i = 0; i < pumps.size(); ++i)
        out.entries.append({ pumps[i].Name, i });
    bool found = false;
    for (const PumpChoice &c : out.entries)
        found = found || c.name == pumpName;
    if (!found && !pumpName.isEmpty())
        out.entries.append({ pumpName, -1 });
    std::stable_sort(out.entries.begin(), out.entries.end(),
        [](const PumpChoice &a, const PumpChoice &b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    for (int i = 0; i < out.entries.size() && out.selected < 0; ++i) {
        if (out.entries[i].name == pumpName)
            out.selected = i;
    }
    if (out.selected < 0 && !out.entries.isEmpty())
        out.selected = 0;
    return out;
}

} // namespace FillFile

#include "process/targetfile.h"

#include "core/numbers.h"
#include "process/fieldtext.h"

TargetRecord TargetRecord::newTarget()
{
    return { 1, 1, 2, 2, 0, 0 };
}

namespace TargetFile {

Loaded<TargetRecord> read(const QByteArray &bytes)
{
    Loaded<TargetRecord> out;
    TargetRecord &t = out.value;
    float *coords[] = { &t.Fid1X, &t.Fid1Y, &t.Fid2X, &t.Fid2Y };
    qint16 *programs[] = { &t.Program1, &t.Program2 };
    const QStringList lines = SplitTextLines(bytes);
    for (qsizetype i = 0; i < lines.size() && i < 6; ++i) {
        if (i < 4) {
            *coords[i] = Numbers::leadingFloat(lines[i]);
            continue;
        }
        const Result<qint16> n = FieldText::strictInt16(lines[i]);
        if (!n) {
            out.status = FieldText::lineError(i + 1, n.error());
            return out;
        }
        *programs[i - 4] = *n;
    }
    return out;
}

Loaded<TargetRecord> LoadTargetFile(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { {}, Status::of(bytes) };
    return read(*bytes);
}

QStringList toFields(const TargetRecord &t)
{
    return { Numbers::general(t.Fid1X), Numbers::general(t.Fid1Y), Numbers::general(t.Fid2X), Numbers::general(t.Fid2Y),
        Numbers::general(int(t.Program1)), Numbers::general(int(t.Program2)) };
}

QByteArray write(const TargetRecord &target)
{
    // Numbers alone, which the 8-bit set always holds.
    return TextFile::joinCrLf(toFields(target)).valueOr(QByteArray());
}

Status SaveTargetFile(const QString &path, const TargetRecord &target)
{
    return TextFile::writeBytes(path, write(target));
}

Result<TargetRecord> fromFields(const QStringList &fields)
{
    if (fields.size() != 6)
        return Result<TargetRecord>::failure(QStringLiteral("A target has six fields"), ErrorKind::Refused);
    TargetRecord t;
    t.Fid1X = Numbers::leadingFloat(fields[0]);
    t.Fid1Y = Numbers::leadingFloat(fields[1]);
    t.Fid2X = Numbers::leadingFloat(fields[2]);
    t.Fid2Y = Numbers::leadingFloat(fields[3]);
    const Result<qint16> p1 = Numbers::toInt16(fields[4]);
    const Result<qint16> p2 = Numbers::toInt16(fields[5]);
    if (!p1 || !p2)
        return Result<TargetRecord>::failure(
            QStringLiteral("Program #: %1").arg(p1 ? p2.error() : p1.error()), ErrorKind::Refused);
    t.Program1 = *p1;
    t.Program2 = *p2;
    return t;
}

} // namespace TargetFile

/*
 * Reads and writes the text layout that the process file kinds share: a block of table-driven
 * field lines, then optionally a list of points. A KindSpec carries the table and the line
 * splitter, and readWithPoints and writeWithPoints let it handle the field lines before they deal
 * with the points themselves. The caller's holdsPoints is asked about the field values, so a kind
 * can tie its points to one of its own fields. The other functions check or phrase single texts.
 */
#include "process/fieldtext.h"

#include "core/numbers.h"
#include "core/textfile.h"
#include "core/typednumber.h"

namespace FieldText {

Status refuseSeparators(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (text.contains(QLatin1Char(',')))
            return Status::failure(
                QStringLiteral("A field may not hold a comma: \"%1\"").arg(text), ErrorKind::Refused);
    }
    return TextFile::refuseLineBreaks(texts);
}

QString fromBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

Status checkWhole(const QString &field, const QString &text)
{
    // Only the kind is set on this throwaway Field, so the table's own check runs for a box that
    // belongs to no table.
    Field box;
    box.kind = FieldKind::Integer;
    return FieldTable::checkTyped(box, field, text);
}

Status checkNumber(const QString &field, const QString &text, bool mayBeEmpty)
{
    return TypedNumber::check(field, text, mayBeEmpty);
}

Status lineError(qsizetype line, const QString &why)
{
    return Status::failure(QStringLiteral("%1 (line %2)").arg(why).arg(line), ErrorKind::Format);
}

KindSpec namedKind(FileKind kind, const FieldTable &table, const NamedFileKind &named)
{
    KindSpec k;
    k.kind = kind;
    k.fields = &table;
    k.shape = KindSpec::Shape::NamedFile;
    k.named = &named;
    k.splitLines = [](const QByteArray &bytes) { return SplitTextLines(bytes); };
    return k;
}

Loaded<FieldsAndPoints> readWithPoints(const KindSpec &kind, const QByteArray &bytes, int maxPoints,
    const std::function<bool(const QStringList &values)> &holdsPoints)
{
    const Loaded<QStringList> fields = kind.read(bytes);
    Loaded<FieldsAndPoints> out { { fields.value, {} }, fields.status };
    if (!fields.ok() || !holdsPoints(fields.value))
        return out;
    const QStringList lines = kind.splitLines(bytes);
    for (qsizetype i = kind.fields->lineCount(fields.value); i < lines.size() && out.value.Points.size() < maxPoints;
         ++i) {
        if (lines[i].isEmpty())
            break;
        out.value.Points << lines[i];
    }
    return out;
}

Result<QByteArray> writeWithPoints(const KindSpec &kind, const FieldsAndPoints &file, int maxPoints,
    const std::function<bool(const QStringList &values)> &holdsPoints)
{
    Result<QByteArray> out = kind.write(file.values);
    if (!out || !holdsPoints(file.values))
        return out;
    QStringList points;
    // This stops where readWithPoints would stop, so entries after an empty one are dropped rather
    // than refused.
    for (qsizetype i = 0; i < file.Points.size() && i < maxPoints && !file.Points[i].isEmpty(); ++i)
        points << file.Points[i];
    // A break inside one point would be read back as two points.
    if (const Status ok = TextFile::refuseLineBreaks(points); !ok)
        return Result<QByteArray>::failure(ok.error(), ok.kind());
    const Result<QByteArray> tail = TextFile::joinCrLf(points);
    if (!tail)
        return tail;
    return *out + *tail;
}

} // namespace FieldText

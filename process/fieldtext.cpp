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

Result<bool> toBoolean(const QString &text)
{
    if (const std::optional<bool> value = FieldTable::boolean(text))
        return *value;
    return Result<bool>::failure(QStringLiteral("Type mismatch"), ErrorKind::Format);
}

QString fromBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

Result<qint16> strictInt16(const QString &text)
{
    if (!Numbers::isNumeric(text))
        return Result<qint16>::failure(QStringLiteral("Type mismatch"), ErrorKind::Format);
    return Numbers::toInt16(Numbers::leadingNumber(text));
}

Status checkWhole(const QString &field, const QString &text)
{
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

Loaded<QStringList> readLines(const FieldTable &table, const QStringList &lines)
{
    return table.readLines(lines, table.defaults());
}

Loaded<QStringList> read(const FieldTable &table, const QByteArray &bytes)
{
    return readLines(table, SplitTextLines(bytes));
}

Result<QStringList> checked(const FieldTable &table, const QStringList &typed)
{
    // A number box holding text that is no number is refused here: the table's own check would
    // read its leading number and store "abc" as 0.
    if (const Status numbers = checkNumbers(table, typed); !numbers)
        return Result<QStringList>::failure(numbers.error(), numbers.kind());
    const Result<QList<FieldCheck>> all = table.checkAll(typed);
    if (!all)
        return Result<QStringList>::failure(all.error(), all.kind());
    QStringList stored;
    for (const FieldCheck &one : *all)
        stored << one.stored;
    return stored;
}

Result<QByteArray> write(const FieldTable &table, const QStringList &typed)
{
    const Result<QStringList> stored = checked(table, typed);
    if (!stored)
        return Result<QByteArray>::failure(stored.error(), stored.kind());
    return TextFile::joinCrLf(table.writeLines(*stored));
}

Status checkNumbers(const FieldTable &table, const QStringList &typed)
{
    for (int i = 0; i < table.size(); ++i) {
        if (!table.inUse(i, typed))
            continue;
        if (const Status s = table.checkNumber(i, typed.value(i)); !s)
            return s;
    }
    return {};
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

Loaded<FieldsAndPoints> readWithPoints(const FieldTable &table, const QByteArray &bytes, int maxPoints,
    const std::function<bool(const QStringList &values)> &holdsPoints)
{
    const QStringList lines = SplitTextLines(bytes);
    const Loaded<QStringList> fields = readLines(table, lines);
    Loaded<FieldsAndPoints> out { { fields.value, {} }, fields.status };
    if (!fields.ok() || !holdsPoints(fields.value))
        return out;
    for (qsizetype i = table.lineCount(fields.value); i < lines.size() && out.value.Points.size() < maxPoints; ++i) {
        if (lines[i].isEmpty())
            break;
        out.value.Points << lines[i];
    }
    return out;
}

Result<QByteArray> writeWithPoints(const FieldTable &table, const FieldsAndPoints &file, int maxPoints,
    const std::function<bool(const QStringList &values)> &holdsPoints)
{
    Result<QByteArray> out = write(table, file.values);
    if (!out || !holdsPoints(file.values))
        return out;
    QStringList points;
    for (qsizetype i = 0; i < file.Points.size() && i < maxPoints && !file.Points[i].isEmpty(); ++i)
        points << file.Points[i];
    if (const Status ok = TextFile::refuseLineBreaks(points); !ok)
        return Result<QByteArray>::failure(ok.error(), ok.kind());
    const Result<QByteArray> tail = TextFile::joinCrLf(points);
    if (!tail)
        return tail;
    return *out + *tail;
}

} // namespace FieldText

#include "process/fieldtext.h"

#include <cmath>

#include "core/numbers.h"
#include "core/textfile.h"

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
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (Numbers::isNumeric(text))
        return Numbers::leadingNumber(text) != 0;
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
    if (strictInt16(text))
        return {};
    return Status::failure(
        QStringLiteral("%1 must be a whole number from -32768 to 32767; \"%2\" is not.").arg(field, text),
        ErrorKind::Refused);
}

Status checkNumber(const QString &field, const QString &text)
{
    if (text.trimmed().isEmpty() || (Numbers::isNumeric(text) && std::isfinite(float(Numbers::leadingNumber(text)))))
        return {};
    return Status::failure(QStringLiteral("%1 must be a number; \"%2\" is not.").arg(field, text), ErrorKind::Refused);
}

Status lineError(qsizetype line, const QString &why)
{
    return Status::failure(QStringLiteral("%1 (line %2)").arg(why).arg(line), ErrorKind::Format);
}

namespace {

Result<QString> readValue(const Field &field, const QString &line)
{
    switch (field.kind) {
    case FieldKind::Number:
        return FieldTable::shown(field, line);
    case FieldKind::Integer: {
        if (field.strictRead && !Numbers::isNumeric(line))
            return Result<QString>::failure(QStringLiteral("Type mismatch"), ErrorKind::Format);
        const Result<qint32> value = Numbers::toInt32(Numbers::leadingNumber(line));
        if (!value || *value < field.minimum.value_or(-32768) || *value > field.maximum.value_or(32767))
            return Result<QString>::failure(QStringLiteral("Overflow"), ErrorKind::Format);
        return QString::number(*value);
    }
    case FieldKind::Switch: {
        const Result<bool> value = toBoolean(line);
        if (!value)
            return Result<QString>::failure(value.error(), value.kind());
        return fromBoolean(*value);
    }
    default:
        return line;
    }
}

} // namespace

Loaded<QStringList> readLines(const FieldTable &table, const QStringList &lines)
{
    Loaded<QStringList> out { table.defaults(), {} };
    for (int i = 0; i < table.size(); ++i) {
        const Field &field = table.at(i);
        if (field.isSetting() || field.line > lines.size())
            continue;
        const Result<QString> value = readValue(field, lines.at(field.line - 1));
        if (!value) {
            out.status = lineError(field.line, value.error());
            return out;
        }
        out.value[i] = *value;
    }
    return out;
}

Loaded<QStringList> read(const FieldTable &table, const QByteArray &bytes)
{
    return readLines(table, SplitTextLines(bytes));
}

Result<QStringList> checked(const FieldTable &table, const QStringList &typed)
{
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

} // namespace FieldText

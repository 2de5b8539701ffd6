#include "core/kindspec.h"

#include "core/text8.h"

namespace {

QString caption(const Field &field)
{
    if (!field.label.isEmpty())
        return field.label;
    return field.key.isEmpty() ? field.where() : field.key;
}

} // namespace

QString KindSpec::title() const
{
    if (machine)
        return machine->title;
    return named ? named->caption : info().extension;
}

Loaded<QStringList> KindSpec::read(
    const QByteArray &bytes, const QStringList &values, const FieldTable::StoreHook &hook) const
{
    return fields->readLines(splitLines(bytes), values, hook);
}

Result<QByteArray> KindSpec::write(const QStringList &values) const
{
    const QStringList stored = values.size() == fields->size() ? values : defaults();
    for (int i = 0; i < fields->size(); ++i) {
        const QString &value = stored[i];
        if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            return Result<QByteArray>::failure(
                caption(fields->at(i)) + QStringLiteral(" must not hold a line break"), ErrorKind::Refused);
        if (const Status held = Text8::check(value, caption(fields->at(i))); !held)
            return Result<QByteArray>::failure(held.error(), held.kind());
    }
    const QStringList lines = fields->writeLines(stored);
    if (const Status s = TextFile::refuseLineBreaks(lines); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    return TextFile::joinCrLf(lines);
}

Result<QString> KindSpec::take(int index, const QString &value) const
{
    if (index < 0 || index >= fields->size())
        return Result<QString>::failure(QStringLiteral("No field %1").arg(index), ErrorKind::Refused);
    const Field &field = fields->at(index);
    const Result<QString> taken = FieldTable::take(field, value);
    if (taken)
        return taken;
    double low = field.minimum.value_or(field.kind == FieldKind::Check ? 0 : -1);
    double high = field.kind == FieldKind::Option ? double(field.choices.size()) - 1 : field.maximum.value_or(1);
    return Result<QString>::failure(
        QStringLiteral("%1 must be a whole number from %2 to %3").arg(caption(field)).arg(low).arg(high),
        ErrorKind::Refused);
}

Status KindSpec::checkValue(int index, const QString &value) const
{
    if (index < 0 || index >= fields->size())
        return Status::failure(QStringLiteral("No field %1").arg(index), ErrorKind::Refused);
    return fields->checkNumber(index, value);
}

Status KindSpec::check(const QStringList &values, const QStringList &asRead, int *refused) const
{
    if (refused)
        *refused = -1;
    const bool baseline = asRead.size() == fields->size();
    for (int i = 0; i < fields->size() && i < values.size(); ++i) {
        if (baseline && values[i] == asRead[i])
            continue;
        if (const Status s = checkValue(i, values[i]); !s) {
            if (refused)
                *refused = i;
            return s;
        }
    }
    return {};
}

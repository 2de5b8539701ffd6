#include "core/fieldtable.h"

#include "core/numbers.h"
#include "core/text8.h"

#include <cmath>

namespace {

bool storable(const QString &text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || !Text8::holds(c))
            return false;
    return true;
}

QString caption(const Field &field)
{
    return field.label.isEmpty() ? field.where() : field.label;
}

} // namespace

Field Field::setting(const char *section, const char *key, FieldKind kind, const char *defaultValue, const char *label,
    const char *control)
{
    Field f;
    f.section = QLatin1String(section);
    f.key = QLatin1String(key);
    f.kind = kind;
    f.defaultValue = QLatin1String(defaultValue);
    f.label = QLatin1String(label);
    f.control = QLatin1String(control);
    return f;
}

Field Field::fileLine(int line, FieldKind kind, const char *defaultValue, const char *label, const char *control)
{
    Field f;
    f.line = line;
    f.kind = kind;
    f.defaultValue = QLatin1String(defaultValue);
    f.label = QLatin1String(label);
    f.control = QLatin1String(control);
    return f;
}

QString Field::where() const
{
    return isSetting() ? section + QLatin1Char('/') + key : QStringLiteral("line %1").arg(line);
}

int FieldTable::indexOf(const QString &keyOrControl) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if ((!f.key.isEmpty() && f.key.compare(keyOrControl, Qt::CaseInsensitive) == 0) || f.control == keyOrControl)
            return i;
    }
    return -1;
}

QStringList FieldTable::defaults() const
{
    QStringList values;
    for (const Field &f : m_fields)
        values << f.defaultValue;
    return values;
}

QString FieldTable::shown(const Field &field, const QString &stored)
{
    switch (field.kind) {
    case FieldKind::Text:
        return field.maxLength > 0 ? stored.left(field.maxLength) : stored;
    case FieldKind::Number:
        if (field.format.isEmpty())
            return field.single ? Numbers::general(Numbers::leadingFloat(stored))
                                : Numbers::general(Numbers::leadingNumber(stored));
        return Numbers::format(Numbers::leadingNumber(stored), field.format);
    case FieldKind::Integer: {
        const Result<qint32> value = Numbers::toInt32(Numbers::leadingNumber(stored));
        return value ? QString::number(*value) : stored;
    }
    default:
        return stored;
    }
}

Result<FieldCheck> FieldTable::check(const Field &field, const QString &typed)
{
    FieldCheck out;
    out.stored = typed;
    if (field.mustExceed && !(Numbers::leadingNumber(typed) > *field.mustExceed)) {
        out.stored = field.fallback;
        out.message = field.fallbackMessage;
    }
    switch (field.kind) {
    case FieldKind::Text:
        if (field.maxLength > 0)
            out.stored = out.stored.left(field.maxLength);
        break;
    case FieldKind::Integer: {
        const Result<qint32> value = Numbers::toInt32(Numbers::leadingNumber(out.stored));
        const double lowest = field.minimum.value_or(-32768), highest = field.maximum.value_or(32767);
        if (!value || *value < lowest || *value > highest)
            return Result<FieldCheck>::failure(
                QStringLiteral("%1 must be a whole number from %2 to %3").arg(caption(field)).arg(lowest).arg(highest),
                ErrorKind::Refused);
        out.stored = QString::number(*value);
        break;
    }
    case FieldKind::Number: {
        const double value = Numbers::leadingNumber(out.stored);
        if ((field.minimum && value < *field.minimum) || (field.maximum && value > *field.maximum))
            return Result<FieldCheck>::failure(
                QStringLiteral("%1 must be from %2 to %3")
                    .arg(caption(field), Numbers::general(field.minimum.value_or(-HUGE_VAL)),
                        Numbers::general(field.maximum.value_or(HUGE_VAL))),
                ErrorKind::Refused);
        out.stored = !field.format.isEmpty() ? Numbers::format(value, field.format)
            : field.single                   ? Numbers::general(float(value))
                                             : Numbers::general(value);
        break;
    }
    case FieldKind::Check:
        out.stored = out.stored == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case FieldKind::Switch:
        out.stored = out.stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? QStringLiteral("True")
                                                                                         : QStringLiteral("False");
        break;
    case FieldKind::Choice:
        if (!field.choices.contains(out.stored))
            return Result<FieldCheck>::failure(
                QStringLiteral("%1 must be one of its choices").arg(caption(field)), ErrorKind::Refused);
        break;
    case FieldKind::Colour:
        break;
    }
    if (out.stored.contains(QLatin1Char('\r')) || out.stored.contains(QLatin1Char('\n')))
        return Result<FieldCheck>::failure(
            caption(field) + QStringLiteral(" must not hold a line break"), ErrorKind::Refused);
    if (const Status held = Text8::check(out.stored, caption(field)); !held)
        return Result<FieldCheck>::failure(held.error(), held.kind());
    if (!storable(out.stored))
        return Result<FieldCheck>::failure(
            caption(field) + QStringLiteral(" holds a character the file cannot keep"), ErrorKind::Refused);
    return out;
}

Result<QList<FieldCheck>> FieldTable::checkAll(const QStringList &typed) const
{
    QList<FieldCheck> out;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Result<FieldCheck> one = check(m_fields.at(i), typed.value(i));
        if (!one)
            return Result<QList<FieldCheck>>::failure(one.error(), one.kind());
        out << *one;
    }
    return out;
}

QStringList FieldTable::readSettings() const
{
    QStringList values;
    for (const Field &f : m_fields)
        values << (f.isSetting() ? modMain::ReadSetting(f.section, f.key, f.defaultValue) : f.defaultValue);
    return values;
}

QList<modMain::SettingEntry> FieldTable::settingEntries(const QStringList &stored) const
{
    QList<modMain::SettingEntry> entries;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if (f.isSetting())
            entries.append({ f.section, f.key, stored.value(i) });
    }
    return entries;
}

QStringList FieldTable::readLines(const QStringList &lines) const
{
    QStringList values;
    for (const Field &f : m_fields) {
        if (!f.isSetting() && f.line <= lines.size())
            values << lines.at(f.line - 1);
        else
            values << f.defaultValue;
    }
    return values;
}

QStringList FieldTable::writeLines(const QStringList &stored) const
{
    QStringList lines;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if (f.isSetting())
            continue;
        while (lines.size() < f.line)
            lines << QString();
        lines[f.line - 1] = stored.value(i);
    }
    return lines;
}

QColor FieldTable::colour(const QString &stored)
{
    const double number = Numbers::leadingNumber(stored);
    const quint32 value = number <= 0 ? 0u : number >= 16777215.0 ? 16777215u : quint32(number);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString FieldTable::colourText(const QColor &colour)
{
    const QColor c = colour.isValid() ? colour.toRgb() : QColor(Qt::black);
    return QString::number(c.red() + 256 * c.green() + 65536 * c.blue());
}

/*
 * Converts field values between the text a settings key or file line holds, the text kept in
 * memory and the text a window shows, steered by a table of declarations. Values travel as a
 * string list parallel to the table, so position i belongs to field i throughout. A line read with
 * conversion passes through fromLine, which picks the rule for its form; toLine and writeLines go
 * the other way. Typed text takes its own path, checkTyped for number boxes and check for the text
 * to store. Whether a field is in a file can depend on values read before it, so lines are read in
 * ascending order.
 */
#include "core/fieldtable.h"

#include "core/numbers.h"
#include "core/text8.h"
#include "core/textutil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A line break is refused here as well as a character Text8 does not hold, because it would spread
// one value over two lines of the file.
bool storable(const QString &text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || !Text8::holds(c))
            return false;
    return true;
}

QString fieldName(const Field &field)
{
    return field.label.isEmpty() ? field.where() : field.label;
}

// The usual conversion of a text to a whole number: blanks around it ignored, a fraction
// rounded halves to even; no number, or one outside 16 bits, fails.
Result<int> wholeNumber(const QString &text)
{
    // The test has to come first: leadingNumber is lenient, so a text that is no number would
    // otherwise read as 0 instead of failing.
    if (!Numbers::isNumeric(text))
        return Result<int>::failure(QStringLiteral("Type mismatch"), ErrorKind::Format);
    const Result<qint16> n = Numbers::toInt16(Numbers::leadingNumber(text));
    if (!n)
        return Result<int>::failure(n.error(), ErrorKind::Format);
    return int(*n);
}

QString printForm(int n)
{
    // The blank in front takes the place of a minus sign, and both forms end in a blank: 12 gives
    // " 12 " and -3 gives "-3 ".
    return n < 0 ? QString::number(n) + QLatin1Char(' ') : QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ');
}

// The kinds whose value take converts and limits. Integer is not among them: take returns it
// unchanged, and its limits are applied by fromTextLine and check.
bool heldAsWholeNumber(FieldKind kind)
{
    return kind == FieldKind::Check || kind == FieldKind::List || kind == FieldKind::Option;
}

} // namespace

// An empty result means the text is neither word nor number, which leaves the decision to the
// caller: fromTextLine reports a mismatch, or reads False where the field's rule allows it. The
// words are compared without surrounding blanks, so " true " is True; "0.0" is False and "2" is
// True.
std::optional<bool> FieldTable::boolean(const QString &text)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (Numbers::isNumeric(text))
        return Numbers::leadingNumber(text) != 0;
    return std::nullopt;
}

namespace {

Result<QString> typeMismatch()
{
    return Result<QString>::failure(QStringLiteral("Type mismatch"), ErrorKind::Format);
}

} // namespace

Result<QString> FieldTable::fromTextLine(const Field &field, const QString &line)
{
    // KeepText goes round every conversion below: take hands a Number or Integer line back as it
    // stands, so "abc" stays "abc".
    if (field.readRule == ReadRule::KeepText)
        return take(field, line);
    switch (field.kind) {
    case FieldKind::Number: {
        // Only a single-precision field without a format needs the clamp below; the others get
        // their stored form from shown.
        if (!field.single || !field.format.isEmpty())
            return shown(field, line);
        // Beyond a float's range a value reads as its largest, so that what uses it stays finite.
        const double v = Numbers::leadingNumber(line);
        // The clamp comes before the cast because a finite double such as 1e39 does not fit a
        // float. A value that is not finite becomes 0, not the limit.
        const double limit = std::numeric_limits<float>::max();
        return Numbers::general(float(std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0));
    }
    case FieldKind::Integer: {
        if (field.strictRead && !Numbers::isNumeric(line))
            return typeMismatch();
        const Result<qint32> value = Numbers::toInt32(Numbers::leadingNumber(line));
        // Converting to 32 bits first lets a field declare a maximum above 32767; without declared
        // limits the 16-bit range applies and "40000" overflows. Rounding precedes the test, so
        // "32767.4" is accepted as 32767.
        if (!value || *value < field.minimum.value_or(-32768) || *value > field.maximum.value_or(32767))
            return Result<QString>::failure(QStringLiteral("Overflow"), ErrorKind::Format);
        return QString::number(*value);
    }
    case FieldKind::Switch: {
        const std::optional<bool> value = boolean(line);
        if (!value && field.readRule != ReadRule::OtherTextIsFalse)
            return typeMismatch();
        return value.value_or(false) ? QStringLiteral("True") : QStringLiteral("False");
    }
    case FieldKind::Check: {
        // Tested ahead of boolean, so that an empty line is a clear box and not a mismatch.
        if (line.isEmpty())
            return QStringLiteral("0");
        const std::optional<bool> value = boolean(line);
        if (!value)
            return typeMismatch();
        return *value ? QStringLiteral("1") : QStringLiteral("0");
    }
    default:
        // Text is cut to its length, List and Option are held to their limits, and Choice and
        // Colour pass unchanged.
        return take(field, line);
    }
}

// Leaves line at 0, which is what isSetting tests to tell a settings key from a file line.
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

// The line must be 1 or more: 0 would turn the field into a setting, and the readers and writers
// index the file with line - 1.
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
        // Several fields may match; the first in table order is returned. A control name must
        // match exactly, letter case included.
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
        // A value too large for 32 bits is shown as it is stored, and the field's limits are not
        // applied here.
        return value ? QString::number(*value) : stored;
    }
    default:
        return stored;
    }
}

// Works in three steps: replace a value that is too low, bring the text to the stored form of its
// kind, then test that form against what the file can hold. The later steps work on out.stored, so
// a fallback is checked like typed text.
Result<FieldCheck> FieldTable::check(const Field &field, const QString &typed)
{
    FieldCheck out;
    out.stored = typed;
    // Equality counts as too low: with a limit of 0, both "0" and a text without a number take the
    // fallback.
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
        // The default limits match those in fromTextLine, so an Integer stored here can be read
        // back from its line.
        const double lowest = field.minimum.value_or(-32768), highest = field.maximum.value_or(32767);
        if (!value || *value < lowest || *value > highest)
            return Result<FieldCheck>::failure(
                mustBe(fieldName(field), true, std::pair(lowest, highest)), ErrorKind::Refused);
        out.stored = QString::number(*value);
        break;
    }
    case FieldKind::Number: {
        const double value = Numbers::leadingNumber(out.stored);
        // Each bound is tested on its own, and one that is not declared restricts nothing.
        if ((field.minimum && value < *field.minimum) || (field.maximum && value > *field.maximum))
            return Result<FieldCheck>::failure(
                QStringLiteral("%1 must be from %2 to %3")
                    .arg(fieldName(field), Numbers::general(field.minimum.value_or(-HUGE_VAL)),
                        Numbers::general(field.maximum.value_or(HUGE_VAL))),
                ErrorKind::Refused);
        // A format takes precedence over single: a field with both is formatted from the double,
        // without rounding to a float first.
        out.stored = !field.format.isEmpty() ? Numbers::format(value, field.format)
            : field.single                   ? Numbers::general(float(value))
                                             : Numbers::general(value);
        break;
    }
    case FieldKind::Check:
        // Stricter than reading a line: only exactly "1" ticks the box, while "True", "2" or an
        // empty text stores "0".
        out.stored = out.stored == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case FieldKind::Switch:
        out.stored = out.stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? QStringLiteral("True")
                                                                                         : QStringLiteral("False");
        break;
    case FieldKind::Choice:
        if (!field.choices.contains(out.stored))
            return Result<FieldCheck>::failure(
                QStringLiteral("%1 must be one of its choices").arg(fieldName(field)), ErrorKind::Refused);
        break;
    case FieldKind::Colour:
    case FieldKind::List: // a position its control gives, one of the control's own
    case FieldKind::Option:
        break;
    }
    // Tested after the cut to maxLength, so a line break beyond the cut does not cause a refusal.
    if (out.stored.contains(QLatin1Char('\r')) || out.stored.contains(QLatin1Char('\n')))
        return Result<FieldCheck>::failure(
            fieldName(field) + QStringLiteral(" must not hold a line break"), ErrorKind::Refused);
    // A separator inside a part would shift the parts after it on the next read: "1,5" in a
    // comma-separated line would come back as "1", with "5" going to the next field.
    if (field.part >= 0 && !field.separator.isEmpty() && out.stored.contains(field.separator))
        return Result<FieldCheck>::failure(
            QStringLiteral("%1 must not hold \"%2\"").arg(fieldName(field), field.separator), ErrorKind::Refused);
    if (const Status held = Text8::check(out.stored, fieldName(field)); !held)
        return Result<FieldCheck>::failure(held.error(), held.kind());
    if (!storable(out.stored))
        return Result<FieldCheck>::failure(
            fieldName(field) + QStringLiteral(" holds a character the file cannot keep"), ErrorKind::Refused);
    return out;
}

Result<QList<FieldCheck>> FieldTable::checkAll(const QStringList &typed) const
{
    QList<FieldCheck> out;
    for (int i = 0; i < m_fields.size(); ++i) {
        // A list shorter than the table gives an empty text for the missing entries, which is then
        // checked like any other.
        const Result<FieldCheck> one = check(m_fields.at(i), typed.value(i));
        if (!one)
            return Result<QList<FieldCheck>>::failure(one.error(), one.kind());
        out << *one;
    }
    return out;
}

QString FieldTable::caption(int index) const
{
    const Field &field = m_fields.at(index);
    if (field.label.isEmpty())
        return field.key.isEmpty() ? field.where() : field.key;
    if (field.frame.isEmpty())
        return field.label;
    for (int i = 0; i < m_fields.size(); ++i) {
        // The field itself is left out, since it would match its own label and always gain the
        // frame name.
        if (i != index && m_fields.at(i).label == field.label)
            return field.frame + QLatin1Char(' ') + field.label;
    }
    return field.label;
}

std::optional<std::pair<double, double>> FieldTable::range(const Field &field)
{
    // One declared limit is enough; the open side becomes infinite, so callers can compare both
    // ends without a special case. A minimum of 0 alone gives 0 to infinity.
    if (field.minimum || field.maximum)
        return std::pair(field.minimum.value_or(-HUGE_VAL), field.maximum.value_or(HUGE_VAL));
    if (field.kind == FieldKind::Integer && field.readRule != ReadRule::KeepText)
        return std::pair(-32768.0, 32767.0);
    return std::nullopt;
}

QString FieldTable::mustBe(const QString &caption, bool whole, std::optional<std::pair<double, double>> allowed)
{
    QString text = caption + (whole ? QStringLiteral(" must be a whole number") : QStringLiteral(" must be a number"));
    if (allowed)
        text += QStringLiteral(" from %1 to %2")
                    .arg(Numbers::general(allowed->first), Numbers::general(allowed->second));
    return text;
}

Status FieldTable::checkNumber(int index, const QString &typed) const
{
    return checkTyped(m_fields.at(index), caption(index), typed);
}

Status FieldTable::checkTyped(const Field &field, const QString &caption, const QString &typed)
{
    const bool whole = field.kind == FieldKind::Integer;
    if (!whole && field.kind != FieldKind::Number)
        return {};
    const bool empty = typed.trimmed().isEmpty();
    // Blanks alone count as empty too. For other read rules an empty box falls through to the
    // refusal at the end.
    if (empty && field.readRule == ReadRule::KeepText)
        return {};
    const std::optional<std::pair<double, double>> allowed = range(field);
    if (!empty && Numbers::isNumeric(typed)) {
        double number = Numbers::leadingNumber(typed);
        if (whole) {
            const Result<qint32> rounded = Numbers::toInt32(number);
            // A whole number beyond 32 bits is turned into infinity so that the finite test below
            // refuses it, even where no range applies. Rounding comes before the range test: with
            // a maximum of 10, "10.4" passes as 10.
            number = rounded ? double(*rounded) : HUGE_VAL;
        }
        // A single-precision field is judged after conversion to float, so 1e39 is refused
        // although it is finite as a double.
        const bool finite = field.single ? std::isfinite(float(number)) : std::isfinite(number);
        if (finite && (!allowed || (number >= allowed->first && number <= allowed->second)))
            return {};
    }
    QString text = mustBe(caption, whole, allowed);
    text += empty ? QStringLiteral("; the box is empty.") : QStringLiteral("; \"%1\" is not.").arg(typed);
    return Status::failure(text, ErrorKind::Refused);
}

QStringList FieldTable::readSettings() const
{
    QStringList values;
    // Line fields are filled with their defaults instead of being left out, which keeps the list
    // parallel to the table.
    for (const Field &f : m_fields)
        values << (f.isSetting() ? modMain::ReadSetting(f.section, f.key, f.defaultValue) : f.defaultValue);
    return values;
}

QList<modMain::SettingEntry> FieldTable::settingEntries(const QStringList &stored) const
{
    QList<modMain::SettingEntry> entries;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        // Line fields give no entry, so positions in the result do not match the table; the value
        // is still looked up by table index.
        if (f.isSetting())
            entries.append({ f.section, f.key, stored.value(i) });
    }
    return entries;
}

// Takes whole lines as they are: forms, parts, limits and whenField play no role. The overload
// with a hook applies them.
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
    // Sized by the fields in use and the fixed lines, so each line number written below has a
    // place. Fixed texts go in first, and a field in use on the same line overwrites them.
    QStringList lines(lineCount(stored));
    for (const auto &[number, text] : m_fixed)
        lines[number - 1] = text;
    // Each line's parts in order, with the separator written after each.
    std::map<int, QList<std::pair<QString, QString>>> parts;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if (f.isSetting() || !inUse(i, stored))
            continue;
        const QString text = toLine(f, stored.value(i));
        if (f.part < 0) {
            lines[f.line - 1] = text;
        } else {
            auto &line = parts[f.line];
            // Grows the line up to this part, so parts may be declared in any order. A gap stays
            // empty but keeps a comma: parts 0 and 2 alone give "a,,c".
            while (line.size() <= f.part)
                line.append({ QString(), QStringLiteral(",") });
            line[f.part] = { text, f.separator };
        }
    }
    for (const auto &[number, values] : parts) {
        QString text;
        // The last part's separator is dropped: "1", "2" and "3" give "1,2,3", with nothing after
        // the 3.
        for (qsizetype p = 0; p < values.size(); ++p)
            text += p + 1 < values.size() ? values[p].first + values[p].second : values[p].first;
        lines[number - 1] = text;
    }
    return lines;
}

int FieldTable::lineCount() const
{
    int count = m_fixed.empty() ? 0 : m_fixed.rbegin()->first;
    for (const Field &f : m_fields)
        count = std::max(count, f.line);
    return count;
}

bool FieldTable::inUse(int index, const QStringList &values) const
{
    const Field &f = m_fields.at(index);
    // whenField is an index into this same table, and the stored texts must be identical. Only
    // this one condition is looked at, not whether the controlling field is itself in use.
    return f.whenField < 0 || values.value(f.whenField) == f.whenValue;
}

int FieldTable::lineCount(const QStringList &values) const
{
    int count = m_fixed.empty() ? 0 : m_fixed.rbegin()->first;
    for (int i = 0; i < m_fields.size(); ++i)
        if (inUse(i, values))
            count = std::max(count, m_fields[i].line);
    return count;
}

Result<QString> FieldTable::take(const Field &field, const QString &value)
{
    if (field.kind == FieldKind::Text)
        return field.maxLength > 0 ? value.left(field.maxLength) : value;
    if (!heldAsWholeNumber(field.kind))
        return value;
    const Result<int> n = wholeNumber(value);
    if (!n)
        return Result<QString>::failure(n.error(), n.kind());
    // Without declared limits a Check takes 0 to 1, while List and Option start at -1 for none
    // chosen. An Option's upper limit comes from its choices even where a maximum is declared:
    // three choices allow -1 to 2.
    double low = field.minimum.value_or(field.kind == FieldKind::Check ? 0 : -1);
    double high = field.maximum.value_or(1);
    if (field.kind == FieldKind::Option)
        high = double(field.choices.size()) - 1;
    if (*n < low || *n > high)
        return Result<QString>::failure(QStringLiteral("Invalid property value"), ErrorKind::Format);
    return QString::number(*n);
}

Result<QString> FieldTable::fromLine(const Field &field, const QString &line)
{
    switch (field.form) {
    case LineForm::Text:
        return fromTextLine(field, line);
    case LineForm::Plain:
    case LineForm::Print: {
        const Result<int> n = wholeNumber(line);
        if (!n)
            return Result<QString>::failure(n.error(), n.kind());
        int value = *n;
        // The substitution comes before take so that the limits see the final value: with a
        // maximum of 4, a line holding 5 is stored as 4 and not refused.
        if (field.readRule == ReadRule::FiveAsFour && value == 5)
            value = 4;
        else if (field.readRule == ReadRule::NonZeroAsOne && value != 0)
            value = 1;
        return take(field, QString::number(value));
    }
    case LineForm::Option: {
        int chosen = field.otherChoice;
        for (int i = 0; i < field.choices.size(); ++i) {
            // The whole line must match, blanks and letter case included. The search does not stop
            // at a match, so of equal choices the last one is chosen.
            if (field.choices[i] == line)
                chosen = i;
        }
        return take(field, QString::number(chosen));
    }
    }
    return line;
}

QString FieldTable::toLine(const Field &field, const QString &stored)
{
    switch (field.form) {
    case LineForm::Print:
        // A stored text that is no integer converts to 0 and is written as " 0 ".
        return printForm(stored.toInt());
    case LineForm::Option: {
        if (field.choices.isEmpty())
            return QString();
        const int chosen = stored.toInt();
        // An index outside the choices, -1 included, writes the last choice's text: with "A", "B"
        // and "C", a stored "-1" writes "C".
        return field.choices[chosen >= 0 && chosen < field.choices.size() ? chosen : field.choices.size() - 1];
    }
    default:
        return stored;
    }
}

Loaded<QStringList> FieldTable::readLines(const QStringList &lines, QStringList values, const StoreHook &hook) const
{
    // The code below indexes values by field, so a list of another size is discarded whole in
    // favour of the defaults.
    if (values.size() != m_fields.size())
        values = defaults();
    // The fields each line stores, in the order of their parts.
    std::map<int, QList<int>> plan;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields[i];
        if (f.readDefault) {
            // A read default that take refuses is passed over without an error, and the earlier
            // value stays.
            if (const Result<QString> v = take(f, *f.readDefault))
                values[i] = *v;
        }
        if (f.isSetting())
            continue;
        // The field is planned for both lines. The plan runs in ascending line order, so its own
        // line, being later, replaces what the reserved line gave.
        if (f.reservedLine > 0)
            plan[f.reservedLine] << i;
        plan[f.line] << i;
    }
    for (auto &[number, fields] : plan)
        std::stable_sort(
            fields.begin(), fields.end(), [this](int a, int b) { return m_fields[a].part < m_fields[b].part; });

    Loaded<QStringList> out { values, {} };
    for (const auto &[number, fields] : plan) {
        if (number > lines.size())
            break;
        const QString &text = lines[number - 1];
        // A line is split only if its first field is a part and this is that field's own line; on
        // a reserved line the field is given the whole text.
        const bool parts = m_fields[fields.first()].part >= 0 && number == m_fields[fields.first()].line;
        // One tokenizer serves the whole line, since each part is read from where the one before
        // it stopped.
        modMain::Tokenizer split(text);
        bool last = false;
        for (const int index : fields) {
            // Tested against the values as they are now, so a controlling field must be on an
            // earlier line or in an earlier part for its new value to count. A skipped part takes
            // no token from the line.
            if (!inUse(index, out.value))
                continue;
            const Result<QString> v
                = fromLine(m_fields[index], parts ? split.NextToken(m_fields[index].separator, last) : text);
            if (!v) {
                out.status
                    = Status::failure(QStringLiteral("%1 (line %2)").arg(v.error()).arg(number), ErrorKind::Format);
                return out;
            }
            out.value[index] = *v;
            // Runs before the next field's inUse test, so a value the hook changes can decide
            // which fields are read next.
            if (hook)
                hook(index, out.value);
            // An unsplit line belongs to one field: the first in use takes it and the rest are
            // passed over.
            if (!parts)
                break;
        }
    }
    return out;
}

QColor FieldTable::colour(const QString &stored)
{
    const double number = Numbers::leadingNumber(stored);
    // Limited before the cast, because converting a double outside the range of quint32 is
    // undefined. The top value is 0xFFFFFF, 8 bits for each colour with red lowest: 255 is pure
    // red and 65280 pure green.
    const quint32 value = number <= 0 ? 0u : number >= 16777215.0 ? 16777215u : quint32(number);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString FieldTable::colourText(const QColor &colour)
{
    // An invalid colour is stored as black, "0". Others are converted to RGB first, and alpha is
    // not kept: red 255, green 128 and blue 0 give 255 + 32768 = "33023".
    const QColor c = colour.isValid() ? colour.toRgb() : QColor(Qt::black);
    return QString::number(c.red() + 256 * c.green() + 65536 * c.blue());
}

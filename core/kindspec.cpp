/*
 * Carries out what a kind's declaration says: reading bytes into a list of values, checking and
 * storing those values, and writing them back as lines. A value's place in the list is its field's
 * index in the table, and the methods rely on that order. write runs check first and then stores
 * field by field, while take and checkValue handle a single field. The second half keeps two
 * lists, filled by static objects in other source files: the declared kinds, and the reasons why a
 * kind has no declaration.
 */
#include "core/kindspec.h"

#include "core/text8.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The name a refusal uses for a field: its label, else its key, else its place in the file, so a
// message can point at a field with neither.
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

Result<QByteArray> KindSpec::write(const QStringList &values, const QStringList &asRead) const
{
    // A list of the wrong length cannot be matched to the fields, so the defaults are written in
    // its place. From here on the code must use given, not values.
    const QStringList given = values.size() == fields->size() ? values : defaults();
    // A number box first, in the one form every number box is refused in: a line break or a
    // character the file cannot hold in another field is told after it.
    if (const Status s = check(given, asRead); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    // Starts as a copy, so the fields skipped in the second loop keep their text unchanged.
    QStringList stored = given;
    for (int i = 0; i < fields->size(); ++i) {
        const Field &field = fields->at(i);
        const QString &value = given[i];
        if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            return Result<QByteArray>::failure(
                caption(field) + QStringLiteral(" must not hold a line break"), ErrorKind::Refused);
        if (const Status held = Text8::check(value, caption(field)); !held)
            return Result<QByteArray>::failure(held.error(), held.kind());
    }
    for (int i = 0; i < fields->size(); ++i) {
        // A box the file keeps as typed is written as it stands, and so are a check box's and a
        // choice's texts: a line may hold "2", which shows clear and goes back as it came.
        const Field &field = fields->at(i);
        if (field.readRule == ReadRule::KeepText || field.kind == FieldKind::Check || field.kind == FieldKind::Choice)
            continue;
        const Result<FieldCheck> one = FieldTable::check(field, given[i]);
        if (!one)
            return Result<QByteArray>::failure(one.error(), one.kind());
        stored[i] = one->stored;
    }
    const QStringList lines = fields->writeLines(stored);
    // The loop above saw the values as given; this looks at the finished lines, after storing and
    // after writeLines has put them together.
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
    // Works out the range for the message alone; the refusal is already decided. An Option with
    // four choices and no minimum is told -1 to 3, a Check without limits 0 to 1.
    const double low = field.minimum.value_or(field.kind == FieldKind::Check ? 0 : -1);
    const double high = field.kind == FieldKind::Option ? double(field.choices.size()) - 1 : field.maximum.value_or(1);
    return Result<QString>::failure(FieldTable::mustBe(caption(field), true, std::pair(low, high)), ErrorKind::Refused);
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
    // An asRead of another length is treated as not given, since its entries could not be matched
    // to the fields.
    const bool baseline = asRead.size() == fields->size();
    for (int i = 0; i < fields->size() && i < values.size(); ++i) {
        const bool typed = baseline ? values[i] != asRead[i] : fields->at(i).readRule != ReadRule::KeepText;
        // With asRead, an "abc" that was read as "abc" passes, while "abd" in its place is
        // checked. Whether a field is in use may depend on the other values, so the whole list is
        // passed.
        if (!typed || !fields->inUse(i, values))
            continue;
        if (const Status s = checkValue(i, values[i]); !s) {
            if (refused)
                *refused = i;
            return s;
        }
    }
    return {};
}

namespace KindSpecs {

namespace {

// Filled while the program's statics are made, read once they are.
std::vector<Declared> &registered()
{
    // Made on first use, so a kind can register from another source file whatever order the
    // statics are made in.
    static std::vector<Declared> kinds;
    return kinds;
}

} // namespace

Registration::Registration(Declared declared)
{
    // Keeps the function without calling it, so the KindSpec need not be built while statics are
    // still being made.
    registered().push_back(declared);
}

QList<const KindSpec *> all()
{
    QList<const KindSpec *> kinds;
    for (const Declared declared : registered()) {
        const KindSpec *kind = &declared();
        // Compared by address: two registrations that return the same object give one entry.
        if (!kinds.contains(kind))
            kinds << kind;
    }
    // Stable, so kinds with the same file kind stay in the order they registered.
    std::stable_sort(
        kinds.begin(), kinds.end(), [](const KindSpec *a, const KindSpec *b) { return a->kind < b->kind; });
    return kinds;
}

} // namespace KindSpecs

namespace KindShapes {

namespace {

std::map<FileKind, QString> &reasons()
{
    static std::map<FileKind, QString> declared;
    return declared;
}

} // namespace

Neither::Neither(FileKind kind, const char *why)
{
    // A second reason for the same kind replaces the first.
    reasons()[kind] = QLatin1String(why);
}

QString whyNeither(FileKind kind)
{
    // find, as operator[] would add an empty entry for each kind asked about.
    const auto found = reasons().find(kind);
    return found == reasons().end() ? QString() : found->second;
}

} // namespace KindShapes

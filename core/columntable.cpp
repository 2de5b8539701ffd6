/*
 * Turns lines of comma-separated or quoted fields into rows of stored texts and back, driven by
 * one list of column declarations. Reading splits the bytes into lines, cuts each line into fields
 * and passes every field through its column's rule; writing checks cell by cell and joins the
 * results only when none is refused. A table does not change after construction, so reads and
 * writes share no state. The last part keeps a program-wide list of declared tables, which
 * Registration objects fill and all() and of() search.
 */
#include "core/columntable.h"

#include "core/text8.h"
#include "core/textutil.h"

#include <algorithm>
#include <vector>

namespace {

QList<Field> numbered(std::initializer_list<Field> columns)
{
    QList<Field> out(columns);
    // The position in the declaration becomes the part, so inserting a column renumbers those
    // after it.
    for (int i = 0; i < out.size(); ++i)
        out[i].part = i;
    return out;
}

// A number column marked KeepText counts as text here, so stored() does not rewrite its value in
// the reader's form.
bool holdsNumber(const Field &column)
{
    return (column.kind == FieldKind::Integer || column.kind == FieldKind::Number)
        && column.readRule != ReadRule::KeepText;
}

} // namespace

ColumnTable::ColumnTable(std::initializer_list<Field> columns, Lines lines)
    : m_columns(numbered(columns))
    , m_lines(lines)
{ }

ColumnTable::ColumnTable(Quoting quoting, std::initializer_list<Field> columns, EmptyRows emptyRows)
    : m_columns(numbered(columns))
    , m_quoting(quoting)
    , m_emptyRows(emptyRows)
{ }

Field ColumnTable::text(const char *heading, int maxLength)
{
    Field f;
    f.kind = FieldKind::Text;
    f.label = QLatin1String(heading);
    f.maxLength = maxLength;
    return f;
}

Field ColumnTable::whole(const char *heading, std::optional<double> minimum, std::optional<double> maximum)
{
    Field f;
    f.kind = FieldKind::Integer;
    f.label = QLatin1String(heading);
    f.defaultValue = QStringLiteral("0");
    f.minimum = minimum;
    f.maximum = maximum;
    return f;
}

Field ColumnTable::number(const char *heading, const char *format)
{
    Field f;
    f.kind = FieldKind::Number;
    f.label = QLatin1String(heading);
    f.defaultValue = QStringLiteral("0");
    f.format = QLatin1String(format);
    return f;
}

Field ColumnTable::choice(const char *heading, const QStringList &choices)
{
    Field f;
    f.kind = FieldKind::Choice;
    f.label = QLatin1String(heading);
    f.choices = choices;
    return f;
}

Field ColumnTable::restOfLine(Field column)
{
    // The empty separator is itself the mark: takesRest() tests for it, and stored() then lets the
    // column hold commas.
    column.separator.clear();
    return column;
}

QStringList ColumnTable::headings() const
{
    QStringList out;
    for (int c = 0; c < columnCount(); ++c)
        out << heading(c);
    return out;
}

QStringList ColumnTable::emptyRow() const
{
    QStringList out;
    // A column whose rule refuses an empty field gives empty text here instead of an error.
    for (const Field &column : m_columns.fields())
        out << FieldTable::fromLine(column, QString()).valueOr(QString());
    return out;
}

QStringList ColumnTable::fitted(QStringList row) const
{
    const QStringList empty = emptyRow();
    // The row's own size is the next missing column: with three columns and a row of one, entries
    // 1 and 2 are appended.
    while (row.size() < empty.size())
        row << empty.at(row.size());
    row.resize(empty.size());
    return row;
}

Loaded<TableRows> ColumnTable::read(const QByteArray &bytes) const
{
    return readLines(SplitTextLines(bytes));
}

Loaded<TableRows> ColumnTable::readLines(const QStringList &lines, int first) const
{
    Loaded<TableRows> out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = m_lines == Lines::TrimmedSkipBlank
            ? modMain::TrimLeftControl(modMain::TrimRightControl(lines[i]))
            : lines[i];
        // Tested after trimming, so a line of blanks is skipped too; under Lines::Each an empty
        // line goes on and becomes a record.
        if (line.isEmpty() && m_lines == Lines::TrimmedSkipBlank)
            continue;
        const Result<QStringList> row = readLine(line);
        if (!row) {
            out.status
                = Status::failure(QStringLiteral("%1 (line %2)").arg(row.error()).arg(i + first), ErrorKind::Format);
            return out;
        }
        out.value.append(*row);
    }
    return out;
}

Result<QStringList> ColumnTable::readLine(const QString &line) const
{
    const QString quote = QStringLiteral("\"");
    const QString between = QStringLiteral("\",\"");
    modMain::Tokenizer fields(line);
    // Drops everything up to and including the first quote. For two columns, "A","B" leaves A","B"
    // and the loop then cuts A at the three-character separator and B at the closing quote.
    if (quoted()) {
        bool last = false;
        fields.NextToken(quote, last);
    }
    QStringList row;
    for (int c = 0; c < columnCount(); ++c) {
        QString field;
        if (m_quoting == Quoting::None) {
            bool last = false;
            field = line.isEmpty() ? QString() : fields.NextToken(m_columns.at(c).separator, last);
        } else if (c == columnCount() - 1) {
            field = fields.NextToken(quote);
        } else {
            field = fields.NextToken(between);
            // On a line that ends early the separator is not found, so the field still carries the
            // line's closing quote.
            if (m_quoting == Quoting::Quoted && field.endsWith(quote))
                field.chop(1);
        }
        const Result<QString> value = FieldTable::fromLine(m_columns.at(c), field);
        if (!value)
            return Result<QStringList>::failure(value.error(), value.kind());
        row << *value;
    }
    return row;
}

Loaded<TableRows> ColumnTable::readFile(const QString &path) const
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    // Only a missing file passes as an empty table; other errors are reported, so an unreadable
    // file is not mistaken for one without rows.
    if (!bytes)
        return { {}, bytes.kind() == ErrorKind::NotFound ? Status() : Status::of(bytes) };
    return read(*bytes);
}

Result<QString> ColumnTable::stored(int column, int row, const QString &value, bool typed) const
{
    const Field &field = m_columns.at(column);
    const QString where = QStringLiteral("%1 on line %2").arg(heading(column)).arg(row + 1);
    if (m_quoting == Quoting::None && value.contains(QLatin1Char(',')) && !takesRest(column))
        return Result<QString>::failure(where + QStringLiteral(" must not hold a comma"), ErrorKind::Refused);
    if (quoted() && value.contains(QLatin1Char('"')))
        return Result<QString>::failure(where + QStringLiteral(" must not hold a double quote"), ErrorKind::Refused);
    // A line break inside a value would split its record in two when the file is read again.
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        return Result<QString>::failure(where + QStringLiteral(" must not hold a line break"), ErrorKind::Refused);
    if (const Status held = Text8::check(value, where); !held)
        return Result<QString>::failure(held.error(), held.kind());
    if (!holdsNumber(field)) {
        if (typed && field.readRule == ReadRule::KeepText) {
            if (const Status number = FieldTable::checkTyped(field, where, value); !number)
                return Result<QString>::failure(number.error(), number.kind());
        }
        return FieldTable::take(field, value);
    }
    // A blank value skips the number check and goes straight to the column's reading rule, which
    // supplies what an empty field reads as.
    if (!value.trimmed().isEmpty()) {
        if (const Status number = FieldTable::checkTyped(field, where, value); !number)
            return Result<QString>::failure(number.error(), number.kind());
    }
    // The check above only accepts or refuses; the text to store comes from this read, so the file
    // holds the form the reader would produce.
    const Result<QString> read = FieldTable::fromLine(field, value);
    if (!read)
        return Result<QString>::failure(where + QStringLiteral(": ") + read.error(), ErrorKind::Refused);
    return *read;
}

Result<QByteArray> ColumnTable::write(const TableRows &rows, const Typed &typed) const
{
    QStringList lines;
    for (int r = 0; r < rows.size(); ++r) {
        // A row with no columns at all also counts as empty, since all_of is true for an empty
        // range.
        if (m_emptyRows == EmptyRows::Dropped
            && std::all_of(rows[r].begin(), rows[r].end(), [](const QString &field) { return field.isEmpty(); }))
            continue;
        QStringList fields;
        for (int c = 0; c < columnCount(); ++c) {
            // value(c) gives empty text past the end of a short row, so such a row is still
            // written with every column. An unset typed function must not be called, hence the
            // test before it.
            const Result<QString> one = stored(c, r, rows[r].value(c), typed && typed(r, c));
            if (!one)
                return Result<QByteArray>::failure(one.error(), one.kind());
            fields << *one;
        }
        lines << (quoted() ? QLatin1Char('"') + fields.join(QStringLiteral("\",\"")) + QLatin1Char('"')
                           : fields.join(QLatin1Char(',')));
    }
    return TextFile::joinCrLf(lines);
}

Status ColumnTable::writeFile(const QString &path, const TableRows &rows) const
{
    const Result<QByteArray> bytes = write(rows);
    // The whole content is built before the file is touched, so a refused cell leaves the existing
    // file as it was.
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

ColumnTable::CellShape ColumnTable::cellShape(int column) const
{
    const Field &field = m_columns.at(column);
    CellShape shape;
    shape.list = field.kind == FieldKind::Choice;
    // Fixed choices win over offersList, and entries stay empty for an editable list because the
    // window fills them.
    shape.editableList = !shape.list && field.offersList;
    shape.entries = shape.list ? field.choices : QStringList();
    shape.maxLength = field.kind == FieldKind::Text ? field.maxLength : 0;
    return shape;
}

namespace TableKinds {

namespace {

struct Entry
{
    FileKind kind;
    Declared declared;
    Format format;
};

// The list is a local static because registrations run during static initialisation, whose order
// between source files is not fixed; it is thus built before the first entry is added.
std::vector<Entry> &registered()
{
    static std::vector<Entry> kinds;
    return kinds;
}

} // namespace

Registration::Registration(FileKind kind, Declared declared, Format format)
{
    // The declaring function is stored without being called, so registering does not depend on the
    // table being built yet.
    registered().push_back({ kind, declared, format });
}

Loaded<TableRows> Registered::read(const QByteArray &bytes) const
{
    return format.read ? format.read(bytes) : table->read(bytes);
}

Result<QByteArray> Registered::write(const TableRows &rows, const ColumnTable::Typed &typed) const
{
    return format.write ? format.write(rows, typed) : table->write(rows, typed);
}

QList<Registered> all()
{
    QList<Registered> kinds;
    for (const Entry &entry : registered()) {
        const ColumnTable *table = &entry.declared();
        // Tables are told apart by address: one registered twice appears once, with the kind and
        // format of its first registration.
        if (std::none_of(kinds.begin(), kinds.end(), [table](const Registered &r) { return r.table == table; }))
            kinds.append({ entry.kind, table, entry.format });
    }
    // Stable, so tables sharing a file kind stay in the order they were registered.
    std::stable_sort(
        kinds.begin(), kinds.end(), [](const Registered &a, const Registered &b) { return a.kind < b.kind; });
    return kinds;
}

std::optional<Registered> of(const ColumnTable *table)
{
    for (const Registered &kind : all()) {
        if (kind.table == table)
            return kind;
    }
    return std::nullopt;
}

} // namespace TableKinds

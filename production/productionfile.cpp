/*
 * Converts products between file bytes, table rows and records, and finds single products in a
 * file by name. Whole files go through the column table, where a field is known only by its
 * position, so fields(), fromFields() and table() must keep one order. The name lookups walk the
 * quotes of each line themselves and depend on that order too. write() refuses texts that would
 * break this quoting, and save() writes only what write() has accepted.
 */
#include "production/productionfile.h"

#include "core/prompts.h"
#include "core/textfile.h"
#include "core/textutil.h"

namespace {

const QString Quote = QStringLiteral("\"");
// Fields are parted by the whole sequence of quote, comma, quote, so a comma inside a field does
// not end it: "a,b","c" holds a,b and c.
const QString Between = QStringLiteral("\",\"");

// A field read up to the end of its line keeps the line's closing quote.
QString dropClosingQuote(const QString &field)
{
    // Fields in the middle lose their quote to the separator; only the last one of a line, as in a
    // line that is just "A", still carries it.
    return field.endsWith(QLatin1Char('"')) ? field.chopped(1) : field;
}

// Whatever stands before the first quote is no field.
modMain::Tokenizer walkFromFirstQuote(const QString &line)
{
    modMain::Tokenizer walk(line);
    bool last = false;
    walk.NextToken(Quote, last);
    return walk;
}

} // namespace

QStringList ProductRecord::fields() const
{
    return { name, scannerName, job, fixture, linkName, x, y, pressure };
}

QList<ProductRecord> ProductRecord::fromRows(const TableRows &rows)
{
    QList<ProductRecord> records;
    for (const QStringList &row : rows)
        records << fromFields(row);
    return records;
}

TableRows ProductRecord::toRows(const QList<ProductRecord> &records)
{
    TableRows rows;
    for (const ProductRecord &r : records)
        rows << r.fields();
    return rows;
}

// value() gives an empty text for a missing position, so a short row fills the leading fields and
// leaves the rest empty; columns past the eighth are ignored.
ProductRecord ProductRecord::fromFields(const QStringList &fields)
{
    ProductRecord r;
    r.name = fields.value(0);
    r.scannerName = fields.value(1);
    r.job = fields.value(2);
    r.fixture = fields.value(3);
    r.linkName = fields.value(4);
    r.x = fields.value(5);
    r.y = fields.value(6);
    r.pressure = fields.value(7);
    return r;
}

// A single blank counts as content, so such a product is still written.
bool ProductRecord::isEmpty() const
{
    for (const QString &field : fields()) {
        if (!field.isEmpty())
            return false;
    }
    return true;
}

namespace ProductionFile {

QString filter()
{
    return QStringLiteral("Product Files|*.prd|All Files|*.*");
}

const ColumnTable &table()
{
    static const ColumnTable columns { ColumnTable::Quoting::Quoted,
        {
            ColumnTable::text("Name"),
            ColumnTable::text("Scanner Name"),
            ColumnTable::text("Job"),
            ColumnTable::text("Fixture"),
            ColumnTable::text("Link Name"),
            ColumnTable::text("X"),
            ColumnTable::text("Y"),
            ColumnTable::text("Pressure"),
        } };
    return columns;
}

namespace {
// Passes the function and not the table: the static inside it is built by the first call, so the
// order in which the program's statics are initialised does not matter.
const TableKinds::Registration registered(FileKind::Production, &table);
} // namespace

ProductRecord parseEditorLine(const QString &line)
{
    // Names are kept whole: cut, two products could become one at the next save. Every column
    // is a text, so every line reads.
    return ProductRecord::fromFields(table().readLine(line).valueOr(QStringList()));
}

QString lineName(const QString &line)
{
    modMain::Tokenizer walk = walkFromFirstQuote(line);
    return dropClosingQuote(walk.NextToken(Between));
}

ProductLookup lineLookup(const QString &line)
{
    modMain::Tokenizer walk = walkFromFirstQuote(line);
    // Steps over the name, so that the next token is the scanner name.
    walk.NextToken(Between);
    ProductLookup p;
    p.scannerName = dropClosingQuote(walk.NextToken(Between));
    p.job = dropClosingQuote(walk.NextToken(Between));
    p.fixture = dropClosingQuote(walk.NextToken(Between));
    // Ends at the bare quote that closes the link name, so it needs no dropClosingQuote and works
    // whether or not X, Y and the pressure follow.
    p.linkName = walk.NextToken(Quote);
    return p;
}

Result<QByteArray> write(const QList<ProductRecord> &records)
{
    TableRows rows;
    for (const ProductRecord &r : records) {
        // Rows without any text are left out, so a blank row in the editor does not reach the
        // file.
        if (r.isEmpty())
            continue;
        // The refusals name the product, which the operator knows the row by.
        for (const QString &field : r.fields()) {
            // A quote inside a field would shift the fields when read back: the name A","B would
            // come back as name A and scanner name B. The first refusal ends the write and no
            // bytes are returned.
            if (field.contains(QLatin1Char('"'))) {
                return Result<QByteArray>::failure(
                    QStringLiteral("Product \"%1\": a field may not hold a double quote (\"): %2").arg(r.name, field),
                    ErrorKind::Refused);
            }
            // A product is one line of the file, so a line break would split it into two.
            if (field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'))) {
                return Result<QByteArray>::failure(
                    QStringLiteral("Product \"%1\": a field may not hold a line break").arg(r.name),
                    ErrorKind::Refused);
            }
        }
        rows << r.fields();
    }
    return table().write(rows);
}

QList<ProductRecord> read(const QByteArray &bytes)
{
    return ProductRecord::fromRows(table().read(bytes).value);
}

Result<QList<ProductRecord>> load(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes) {
        // A missing file counts as one without products; other failures keep their text and kind
        // for the caller.
        if (bytes.kind() == ErrorKind::NotFound)
            return QList<ProductRecord>();
        return Result<QList<ProductRecord>>::failure(bytes.error(), bytes.kind());
    }
    return read(*bytes);
}

Status save(const QString &path, const QList<ProductRecord> &records)
{
    // The bytes are complete before the file is touched, so a refused product leaves the existing
    // file as it was.
    const Result<QByteArray> bytes = write(records);
    if (!bytes)
        return Status::of(bytes);
    return TextFile::writeBytes(path, *bytes);
}

} // namespace ProductionFile

namespace modProduction {

namespace {

// The file's lines; nullopt after a failure other than a missing file, which is shown.
std::optional<QStringList> readLines(Prompts &prompts, const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes) {
        if (bytes.kind() == ErrorKind::NotFound)
            return QStringList();
        prompts.show(bytes.error());
        return std::nullopt;
    }
    return SplitTextLines(*bytes);
}

} // namespace

QStringList ListProducts(Prompts &prompts, const QString &path)
{
    QStringList names;
    // value_or returns a list of its own that lives as long as the loop. After a failure, already
    // shown by readLines, the loop runs over nothing.
    for (const QString &line : readLines(prompts, path).value_or(QStringList()))
        names << ProductionFile::lineName(line);
    return names;
}

ProductLookup FindProduct(Prompts &prompts, const QString &path, const QString &name)
{
    for (const QString &line : readLines(prompts, path).value_or(QStringList())) {
        // The comparison is exact, case included, and the first match wins when a name occurs
        // twice. An unknown name and an unreadable file both end in an empty lookup.
        if (ProductionFile::lineName(line) == name)
            return ProductionFile::lineLookup(line);
    }
    return {};
}

} // namespace modProduction

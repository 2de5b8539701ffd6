/*
 * Converts fixture files between bytes, stored field texts and FixtureRecord. The editor goes
 * through readFields and writeFields, which work on texts in table order, while ReadFixture and
 * WriteFixture use the binding in members() to fill or empty a record. Both routes share one table
 * and one KindSpec, so they agree on the line layout. LoadFixtureFile and SaveFixtureFile add the
 * disk access and, for loading, the error text to show.
 */
#include "process/fixturefile.h"

#include "core/configkinds.h"
#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/textfile.h"
#include "core/wholefile.h"
#include "process/fieldrecord.h"

namespace FixtureFile {

namespace {

Field in(const char *frame, Field f)
{
    f.frame = QLatin1String(frame);
    return f;
}

Field number(int line, const char *value, const char *label, const char *control)
{
    Field f = Field::fileLine(line, FieldKind::Number, value, label, control);
    f.single = true;
    return f;
}

Field whole(int line, const char *value, const char *label, const char *control)
{
    return Field::fileLine(line, FieldKind::Integer, value, label, control);
}

// Part p of line n, followed by separator when a later part follows.
Field part(int n, int p, const char *separator, Field f)
{
    // Overwrites the line given to Field::fileLine, which is why callers pass 0 there for fields
    // that share a line.
    f.line = n;
    f.part = p;
    f.separator = QLatin1String(separator);
    return f;
}

// Read and written back unchanged; no window shows it.
Field counter()
{
    // The control name is empty because no window shows the field, so the key supplies the name by
    // which members() binds it.
    Field f = whole(0, "0", "Custom Counter", "");
    f.key = QStringLiteral("CustomCounter");
    return f;
}

// Passed as holdsPoints: a fixture's points are read and written whatever its type, unlike a
// pallet's.
bool always(const QStringList &)
{
    return true;
}

} // namespace

const FieldTable &table()
{
    static const FieldTable fields = [] {
        Field axis = Field::fileLine(0, FieldKind::Switch, "False", "", "optRotaryY");
        // "yes" or any other text is no turn with Y, and no error.
        axis.readRule = ReadRule::OtherTextIsFalse;
        return FieldTable(QList<Field> {
            whole(1, "0", "", "optType"),
            in("Clone", whole(3, "1", "Rows", "txtRows")),
            in("Clone", whole(5, "1", "Columns", "txtCols")),
            in("Clone", number(4, "1", "Row Distance", "txtRowDist")),
            in("Clone", number(6, "1", "Column Distance", "txtColDist")),
            in("Rotary", number(2, "1", "Diameter", "txtDiameter")),
            in("Rotary", part(14, 0, ",", number(0, "0", "Length", "txtRotaryLength"))),
            in("Rotary", part(14, 1, ",", axis)),
            in("Index", whole(7, "1", "No Sides", "txtSides")),
            in("Index", number(8, "1", "Flat Size", "txtFlat")),
            in("Index", number(9, "0", "Offset X", "txtOffsetX")),
            in("Index", number(10, "0", "Offset Y", "txtOffsetY")),
            in("Skip", Field::fileLine(11, FieldKind::Text, "", "Skip Positions", "txtSkipPos")),
            in("Commands", Field::fileLine(12, FieldKind::Text, "", "Start Fixture", "txtStartCommand")),
            in("Commands", Field::fileLine(13, FieldKind::Text, "", "End Fixture", "txtEndCommand")),
            in("Commands",
                part(15, 2, "@", Field::fileLine(0, FieldKind::Text, "", "Start Position", "txtStartPosition"))),
            in("Commands", part(15, 3, "", Field::fileLine(0, FieldKind::Text, "", "End Position", "txtEndPosition"))),
            part(15, 1, "@", Field::fileLine(0, FieldKind::Check, "0", "Template", "chkTemplate")),
            part(15, 0, ",", counter()),
        });
    }();
    return fields;
}

const KindSpec &kind()
{
    static const KindSpec declared = FieldText::namedKind(FileKind::Fixture, table(), ConfigKinds::fixture());
    return declared;
}

const KindSpecs::Registration registered(&kind);

namespace {

// The record's members, field by field; the points follow the fields.
const FieldRecord<FixtureRecord> &members()
{
    using R = FixtureRecord;
    // Each name must match a control or key in table(), so renaming a field there means renaming
    // it here too. The template flag names its two texts because the file stores it as "1" or "0",
    // not as "True" or "False".
    static const FieldRecord<FixtureRecord> bound { table(),
        { { "optType", &R::FixtureType }, { "txtDiameter", &R::Diameter }, { "txtRows", &R::Rows },
            { "txtRowDist", &R::RowDist }, { "txtCols", &R::Cols }, { "txtColDist", &R::ColDist },
            { "txtSides", &R::Sides }, { "txtFlat", &R::Flat }, { "txtOffsetX", &R::OffsetX },
            { "txtOffsetY", &R::OffsetY }, { "txtSkipPos", &R::SkipPositions }, { "txtStartCommand", &R::StartFixture },
            { "txtEndCommand", &R::EndFixture }, { "chkTemplate", &R::Template, "1", "0" },
            { "CustomCounter", &R::CustomCounter }, { "txtRotaryLength", &R::Length }, { "optRotaryY", &R::RotaryY },
            { "txtStartPosition", &R::StartPosition }, { "txtEndPosition", &R::EndPosition } } };
    return bound;
}

} // namespace

Loaded<FieldsAndPoints> readFields(const QByteArray &bytes)
{
    return FieldText::readWithPoints(kind(), bytes, FixtureRecord::MaxPoints, always);
}

// Takes the fixture by value, so the caller's window texts stay as they are. The values must cover
// the whole table, since the two fields are assigned by index.
FieldsAndPoints withTypeRule(FieldsAndPoints fixture)
{
    QStringList &values = fixture.values;
    // A type text that is no number gives 0, which is Clone, and so clears both rotary fields.
    const int type = values.value(TypeField).toInt();
    const int length = table().indexOf(QStringLiteral("txtRotaryLength"));
    const int turnsWithY = table().indexOf(QStringLiteral("optRotaryY"));
    // Type 1 (Rotary) keeps its length but loses the turn with Y, type 4 (RotaryClone) keeps both,
    // and type 3 (Custom) keeps neither.
    if (type != FixtureRecord::Rotary && type != FixtureRecord::RotaryClone && type != FixtureRecord::Index)
        values[length] = QStringLiteral("0");
    if (type != FixtureRecord::RotaryClone)
        values[turnsWithY] = QStringLiteral("False");
    return fixture;
}

Result<QByteArray> writeFields(const FieldsAndPoints &fixture)
{
    return FieldText::writeWithPoints(kind(), withTypeRule(fixture), FixtureRecord::MaxPoints, always);
}

} // namespace FixtureFile

bool TextToBool(const QString &text)
{
    // Spaces around the text don't count, so " true " is true. "-1" is true as a number other than
    // 0, while "0" and "yes" are false.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // The whole text must be numeric before its value is looked at, so a text that merely begins
    // with a number is false.
    return Numbers::isNumeric(t) && Numbers::leadingNumber(t) != 0;
}

FixtureLoad ReadFixture(const QByteArray &bytes)
{
    const Loaded<FieldsAndPoints> read = FixtureFile::readFields(bytes);
    // The record is built even when the status is a failure, so the fields read before the bad
    // line reach the caller.
    return { FixtureFile::members().record(read.value), read.status };
}

Result<QByteArray> WriteFixture(const FixtureRecord &record)
{
    // The record is written as it stands. withTypeRule belongs to the editor's route through
    // writeFields and is not applied here.
    return FieldText::writeWithPoints(
        FixtureFile::kind(), FixtureFile::members().withPoints(record), FixtureRecord::MaxPoints, FixtureFile::always);
}

FixtureLoad LoadFixtureFile(const QString &path)
{
    // Builds the first line of the message only when an error needs it. The path is captured by
    // reference, which is sound because the lambda doesn't outlive this call.
    auto prefix = [&path]() {
        return path.isEmpty() ? QStringLiteral("Fixture filename is blank\r\n")
                              : QStringLiteral("Error loading fixture [%1]\r\n").arg(path);
    };
    FixtureLoad out;
    // A blank path is caught before InstallFolder::filePath can turn it into a location of its
    // own.
    if (path.isEmpty()) {
        out.status = Status::failure(prefix() + QStringLiteral("File not found"), ErrorKind::NotFound);
        return out;
    }
    const Result<QByteArray> bytes = ReadWholeFile(InstallFolder::filePath(path));
    if (!bytes) {
        out.status = Status::failure(prefix() + bytes.error(), bytes.kind());
        return out;
    }
    // From here on only the status is replaced. The record keeps what was read, and the error kind
    // is passed on so callers can still tell a format error from a missing file.
    out = ReadFixture(*bytes);
    if (!out.status)
        out.status = Status::failure(prefix() + out.status.error(), out.status.kind());
    return out;
}

Status SaveFixtureFile(const QString &path, const FixtureRecord &record)
{
    // All bytes are made before the file is touched, so a refused record leaves an existing file
    // as it was.
    const Result<QByteArray> bytes = WriteFixture(record);
    if (!bytes)
        return Status::of(bytes);
    return WriteWholeFile(InstallFolder::filePath(path), *bytes);
}

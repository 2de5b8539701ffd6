#include "process/fixturefile.h"

#include "core/configkinds.h"
#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/textfile.h"
#include "core/wholefile.h"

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
    f.line = n;
    f.part = p;
    f.separator = QLatin1String(separator);
    return f;
}

// Read and written back unchanged; no window shows it.
Field counter()
{
    Field f = whole(0, "0", "Custom Counter", "");
    f.key = QStringLiteral("CustomCounter");
    return f;
}

int at(const char *control)
{
    return table().indexOf(QLatin1String(control));
}

bool always(const QStringList &)
{
    return true;
}

qint16 int16(const QString &stored)
{
    return Numbers::toInt16(stored).valueOr(0);
}

FixtureRecord record(const FieldsAndPoints &file)
{
    auto v = [&file](const char *control) { return file.values.value(at(control)); };
    auto f = [&v](const char *control) { return Numbers::leadingFloat(v(control)); };
    FixtureRecord r;
    r.FixtureType = int16(v("optType"));
    r.Diameter = f("txtDiameter");
    r.Rows = int16(v("txtRows"));
    r.RowDist = f("txtRowDist");
    r.Cols = int16(v("txtCols"));
    r.ColDist = f("txtColDist");
    r.Sides = int16(v("txtSides"));
    r.Flat = f("txtFlat");
    r.OffsetX = f("txtOffsetX");
    r.OffsetY = f("txtOffsetY");
    r.SkipPositions = v("txtSkipPos");
    r.StartFixture = v("txtStartCommand");
    r.EndFixture = v("txtEndCommand");
    r.Template = v("chkTemplate") == QLatin1String("1");
    r.CustomCounter = int16(v("CustomCounter"));
    r.Points = file.Points;
    r.Length = f("txtRotaryLength");
    r.RotaryY = v("optRotaryY") == QLatin1String("True");
    r.StartPosition = v("txtStartPosition");
    r.EndPosition = v("txtEndPosition");
    return r;
}

FieldsAndPoints fields(const FixtureRecord &r)
{
    using Numbers::general;
    FieldsAndPoints out { table().defaults(), r.Points };
    auto set = [&out](const char *control, const QString &value) { out.values[at(control)] = value; };
    set("optType", general(int(r.FixtureType)));
    set("txtDiameter", general(r.Diameter));
    set("txtRows", general(int(r.Rows)));
    set("txtRowDist", general(r.RowDist));
    set("txtCols", general(int(r.Cols)));
    set("txtColDist", general(r.ColDist));
    set("txtSides", general(int(r.Sides)));
    set("txtFlat", general(r.Flat));
    set("txtOffsetX", general(r.OffsetX));
    set("txtOffsetY", general(r.OffsetY));
    set("txtSkipPos", r.SkipPositions);
    set("txtStartCommand", r.StartFixture);
    set("txtEndCommand", r.EndFixture);
    set("chkTemplate", r.Template ? QStringLiteral("1") : QStringLiteral("0"));
    set("CustomCounter", general(int(r.CustomCounter)));
    set("txtRotaryLength", general(r.Length));
    set("optRotaryY", FieldText::fromBoolean(r.RotaryY));
    set("txtStartPosition", r.StartPosition);
    set("txtEndPosition", r.EndPosition);
    return out;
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

Loaded<FieldsAndPoints> readFields(const QByteArray &bytes)
{
    return FieldText::readWithPoints(table(), bytes, FixtureRecord::MaxPoints, always);
}

Result<QByteArray> writeFields(const FieldsAndPoints &fixture)
{
    if (const Status numbers = FieldText::checkNumbers(table(), fixture.values); !numbers)
        return Result<QByteArray>::failure(numbers.error(), numbers.kind());
    return FieldText::writeWithPoints(table(), fixture, FixtureRecord::MaxPoints, always);
}

} // namespace FixtureFile

bool TextToBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return Numbers::isNumeric(t) && Numbers::leadingNumber(t) != 0;
}

FixtureLoad ReadFixture(const QByteArray &bytes)
{
    const Loaded<FieldsAndPoints> read = FixtureFile::readFields(bytes);
    return { FixtureFile::record(read.value), read.status };
}

Result<QByteArray> WriteFixture(const FixtureRecord &record)
{
    return FieldText::writeWithPoints(
        FixtureFile::table(), FixtureFile::fields(record), FixtureRecord::MaxPoints, FixtureFile::always);
}

FixtureLoad LoadFixtureFile(const QString &path)
{
    auto prefix = [&path]() {
        return path.isEmpty() ? QStringLiteral("Fixture filename is blank\r\n")
                              : QStringLiteral("Error loading fixture [%1]\r\n").arg(path);
    };
    FixtureLoad out;
    if (path.isEmpty()) {
        out.status = Status::failure(prefix() + QStringLiteral("File not found"), ErrorKind::NotFound);
        return out;
    }
    const Result<QByteArray> bytes = ReadWholeFile(InstallFolder::filePath(path));
    if (!bytes) {
        out.status = Status::failure(prefix() + bytes.error(), bytes.kind());
        return out;
    }
    out = ReadFixture(*bytes);
    if (!out.status)
        out.status = Status::failure(prefix() + out.status.error(), out.status.kind());
    return out;
}

Status SaveFixtureFile(const QString &path, const FixtureRecord &record)
{
    const Result<QByteArray> bytes = WriteFixture(record);
    if (!bytes)
        return Status::of(bytes);
    return WriteWholeFile(InstallFolder::filePath(path), *bytes);
}

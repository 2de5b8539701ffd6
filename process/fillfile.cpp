#include "process/fillfile.h"

#include "core/numbers.h"
#include "process/fieldrecord.h"
#include "process/fieldtext.h"

#include <algorithm>

namespace FillFile {

namespace {

Field number(int line, const char *label, const char *control)
{
    Field f = Field::fileLine(line, FieldKind::Number, "0", label, control);
    f.single = true;
    return f;
}

Field rs232(Field f)
{
    f.frame = QStringLiteral("RS-232 Pumps");
    return f;
}

} // namespace

const FieldTable &table()
{
    static const FieldTable fields {
        Field::fileLine(1, FieldKind::Text, "", "Pump", "cmbPumps"),
        number(2, "Volume", "txtQuantity"),
        number(3, "Rate", "txtRate"),
        number(4, "Starting Depth", "txtStartingDepth"),
        number(5, "Ending Depth", "txtEndingDepth"),
        Field::fileLine(6, FieldKind::Integer, "0", "Advance", "txtAdvance"),
        Field::fileLine(7, FieldKind::Integer, "0", "Retract", "txtRetract"),
        Field::fileLine(8, FieldKind::Text, "", "Before Fill Cmd", "txtBefore"),
        Field::fileLine(9, FieldKind::Text, "", "After Fill Cmd", "txtAfter"),
        rs232(Field::fileLine(10, FieldKind::Text, "", "Pump Numbers", "txtPumpNumbers")),
        rs232(Field::fileLine(11, FieldKind::Switch, "False", "Wait For Completion", "chkWait")),
    };
    return fields;
}

const KindSpec &kind()
{
    static const KindSpec declared = FieldText::namedKind(FileKind::Fill, table(), ConfigKinds::fill());
    return declared;
}

const KindSpecs::Registration registered(&kind);

namespace {

// The record's members, field by field.
const FieldRecord<FillRecord> &members()
{
    static const FieldRecord<FillRecord> bound { table(),
        { { "cmbPumps", &FillRecord::PumpName }, { "txtQuantity", &FillRecord::Volume },
            { "txtRate", &FillRecord::Rate }, { "txtStartingDepth", &FillRecord::StartDepth },
            { "txtEndingDepth", &FillRecord::EndDepth }, { "txtAdvance", &FillRecord::Advance },
            { "txtRetract", &FillRecord::Retract }, { "txtBefore", &FillRecord::BeforeCommand },
            { "txtAfter", &FillRecord::AfterCommand }, { "txtPumpNumbers", &FillRecord::PumpNumbers },
            { "chkWait", &FillRecord::Wait } } };
    return bound;
}

} // namespace

Loaded<FillRecord> read(const QByteArray &bytes)
{
    const Loaded<QStringList> stored = FieldText::read(table(), bytes);
    return { members().record(stored.value), stored.status };
}

Loaded<FillRecord> ReadFillFile(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { {}, Status::of(bytes) };
    return read(*bytes);
}

QStringList toFields(const FillRecord &f)
{
    return members().values(f);
}

Result<QByteArray> write(const FillRecord &fill)
{
    return FieldText::write(table(), toFields(fill));
}

Status WriteFillFile(const QString &path, const FillRecord &fill)
{
    const Result<QByteArray> bytes = write(fill);
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

Result<FillRecord> fromFields(const QStringList &fields)
{
    if (fields.size() != table().size())
        return Result<FillRecord>::failure(QStringLiteral("A fill has eleven fields"), ErrorKind::Refused);
    QStringList typed = fields;
    // The flag as the file holds it: "True"/"False" or a number.
    typed[10] = FieldText::fromBoolean(FieldText::toBoolean(typed[10]).valueOr(false));
    const Result<QStringList> stored = FieldText::checked(table(), typed);
    if (!stored)
        return Result<FillRecord>::failure(stored.error(), stored.kind());
    return members().record(*stored);
}

QString PumpChoice::label() const
{
    return missing() ? name + QStringLiteral(" (missing)") : name;
}

PumpChoices pumpChoices(const PumpList &pumps, const QString &pumpName)
{
    PumpChoices out;
    for (int i = 0; i < pumps.size(); ++i)
        out.entries.append({ pumps[i].Name, i });
    bool found = false;
    for (const PumpChoice &c : out.entries)
        found = found || c.name == pumpName;
    if (!found && !pumpName.isEmpty())
        out.entries.append({ pumpName, -1 });
    std::stable_sort(out.entries.begin(), out.entries.end(),
        [](const PumpChoice &a, const PumpChoice &b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    for (int i = 0; i < out.entries.size() && out.selected < 0; ++i) {
        if (out.entries[i].name == pumpName)
            out.selected = i;
    }
    if (out.selected < 0 && !out.entries.isEmpty())
        out.selected = 0;
    return out;
}

} // namespace FillFile

/*
 * Describes the fill file as a table of eleven one-field lines and builds the pump list its editor
 * offers. table() and kind() each build their data once, on first call, and the registration
 * passes kind on to the KindSpecs. Apart from that, pumpChoices merges the pump table with the
 * pump named in a fill, so that a name the table lacks still has an entry to select.
 */
#include "process/fillfile.h"

#include "core/numbers.h"
#include "process/fieldtext.h"

#include <algorithm>

namespace FillFile {

namespace {

Field number(int line, const char *label, const char *control)
{
    Field f = Field::fileLine(line, FieldKind::Number, "0", label, control);
    // Marks the number as single precision, in keeping with the float depths, rates and volumes of
    // the record.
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

QString PumpChoice::label() const
{
    return missing() ? name + QStringLiteral(" (missing)") : name;
}

// Entries are completed first, then sorted, and only then searched for the selection, because
// sorting moves them. The pump index travels with each entry: pumps "b" and "A" give the entries
// "A" with index 1 and "b" with index 0.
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
    // With duplicate names the first in sorted order is selected, as the loop ends once selected
    // is set.
    for (int i = 0; i < out.entries.size() && out.selected < 0; ++i) {
        if (out.entries[i].name == pumpName)
            out.selected = i;
    }
    // Reached only for an empty name that no pump bears, since any other name was found or
    // appended above.
    if (out.selected < 0 && !out.entries.isEmpty())
        out.selected = 0;
    return out;
}

} // namespace FillFile

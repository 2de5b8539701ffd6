#pragma once

#include "core/result.h"
#include "process/captable.h"
#include "process/pumptable.h"

#include <QList>
#include <QString>
#include <QStringList>

// A table entry as the table editors edit it: its name and its values as texts, in record
// order. The cap, scale and pump tables map onto it, so one entry window serves all three.
struct EntryRow
{
    QString Name;
    QStringList values;
    bool operator==(const EntryRow &other) const = default;
};
using EntryRows = QList<EntryRow>;

namespace EntryRowsOf {

// Torque, Height, Pitch, Turns, Rpm.
EntryRows caps(const CapList &caps);
CapList toCaps(const EntryRows &rows);
// Ideal, Low, High, Accept, Reject, Container (the record's order; the file puts Low first).
EntryRows scales(const ScaleList &scales);
ScaleList toScales(const EntryRows &rows);
// UnitName, Steps.
EntryRows pumps(const PumpList &pumps);
// Steps read as the reader does (leading number, halves to even); a value outside the 16-bit
// range is refused with the pump's name.
Result<PumpList> toPumps(const EntryRows &rows);

} // namespace EntryRowsOf

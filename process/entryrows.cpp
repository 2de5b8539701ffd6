#include "process/entryrows.h"

#include "core/numbers.h"

namespace EntryRowsOf {

EntryRows caps(const CapList &caps)
{
    EntryRows rows;
    for (const CapRecord &c : caps)
        rows.append({ c.Name, { c.Torque, c.Height, c.Pitch, c.Turns, c.Rpm } });
    return rows;
}

CapList toCaps(const EntryRows &rows)
{
    CapList caps;
    for (const EntryRow &r : rows) {
        const QStringList &v = r.values;
        caps.append({ r.Name, v.value(0), v.value(1), v.value(2), v.value(3), v.value(4) });
    }
    return caps;
}

EntryRows scales(const ScaleList &scales)
{
    EntryRows rows;
    for (const ScaleRecord &s : scales)
        rows.append({ s.Name, { s.Ideal, s.Low, s.High, s.Accept, s.Reject, s.Container } });
    return rows;
}

ScaleList toScales(const EntryRows &rows)
{
    ScaleList scales;
    for (const EntryRow &r : rows) {
        const QStringList &v = r.values;
        scales.append({ r.Name, v.value(0), v.value(1), v.value(2), v.value(3), v.value(4), v.value(5) });
    }
    return scales;
}

EntryRows pumps(const PumpList &pumps)
{
    EntryRows rows;
    for (const PumpRecord &p : pumps)
        rows.append({ p.Name, { p.UnitName, QString::number(p.Steps) } });
    return rows;
}

Result<PumpList> toPumps(const EntryRows &rows)
{
    PumpList pumps;
    for (const EntryRow &r : rows) {
        // Steps that are no number are refused, as steps out of range are, rather than sent as 0.
        const QString typed = r.values.value(1);
        const Result<qint16> steps = Numbers::toInt16(typed);
        if (!steps || (!typed.trimmed().isEmpty() && !Numbers::isNumeric(typed)))
            return Result<PumpList>::failure(
                QStringLiteral("The steps of pump [%1] must lie between -32768 and 32767").arg(r.Name),
                ErrorKind::Refused);
        pumps.append({ r.Name, r.values.value(0), *steps });
    }
    return pumps;
}

} // namespace EntryRowsOf

/*
 * Describes the columns of the cap and scale tables and converts between their text rows and typed
 * records. Reading goes from bytes or a file through the ColumnTable to rows and then to records;
 * writing takes the same path backwards, so the format rules stay in ColumnTable and the
 * conversions here just map positions to members.
 */
#include "process/captable.h"

namespace CapTable {

const ColumnTable &capTable()
{
    // Built on the first call, so static initialisers elsewhere can ask for the table whatever
    // order they run in.
    static const ColumnTable columns {
        ColumnTable::text("Name"),
        ColumnTable::text("Torque"),
        ColumnTable::text("Height"),
        ColumnTable::text("Pitch"),
        ColumnTable::text("Turns"),
        ColumnTable::text("RPM"),
    };
    return columns;
}

const ColumnTable &scaleTable()
{
    static const ColumnTable columns {
        ColumnTable::text("Name"),
        ColumnTable::text("Low"),
        ColumnTable::text("Ideal"),
        ColumnTable::text("High"),
        ColumnTable::text("Accept"),
        ColumnTable::text("Reject"),
        ColumnTable::text("Container"),
    };
    return columns;
}

// Runs during static initialisation and passes the function's address, so the table itself need
// not exist yet.
const TableKinds::Registration capsRegistered(FileKind::Cap, &capTable);
const TableKinds::Registration scalesRegistered(FileKind::Scale, &scaleTable);

CapList capsOf(const TableRows &rows)
{
    CapList caps;
    // value() gives an empty string past the end: a row of "A", "5" becomes a cap with Name A,
    // Torque 5 and four empty fields.
    for (const QStringList &r : rows)
        caps.append({ r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5) });
    return caps;
}

TableRows rowsOf(const CapList &caps)
{
    TableRows rows;
    for (const CapRecord &c : caps)
        rows.append({ c.Name, c.Torque, c.Height, c.Pitch, c.Turns, c.Rpm });
    return rows;
}

ScaleList scalesOf(const TableRows &rows)
{
    ScaleList scales;
    for (const QStringList &r : rows) {
        // Filled by name because ScaleRecord declares Ideal before Low while the file has Low
        // first; a brace list in column order would swap the two.
        ScaleRecord s;
        s.Name = r.value(0);
        s.Low = r.value(1);
        s.Ideal = r.value(2);
        s.High = r.value(3);
        s.Accept = r.value(4);
        s.Reject = r.value(5);
        s.Container = r.value(6);
        scales.append(s);
    }
    return scales;
}

TableRows rowsOf(const ScaleList &scales)
{
    TableRows rows;
    for (const ScaleRecord &s : scales)
        rows.append({ s.Name, s.Low, s.Ideal, s.High, s.Accept, s.Reject, s.Container });
    return rows;
}

CapList readCaps(const QByteArray &bytes)
{
    // The read status is dropped here; LoadCapTable passes it on.
    return capsOf(capTable().read(bytes).value);
}

Loaded<CapList> LoadCapTable(const QString &path)
{
    const Loaded<TableRows> rows = capTable().readFile(path);
    // The rows are converted whatever the status says, so the caller has to look at the status
    // before relying on the list.
    return { capsOf(rows.value), rows.status };
}

Result<QByteArray> writeCaps(const CapList &caps)
{
    return capTable().write(rowsOf(caps));
}

Status SaveCapTable(const QString &path, const CapList &caps)
{
    return capTable().writeFile(path, rowsOf(caps));
}

ScaleList readScales(const QByteArray &bytes)
{
    return scalesOf(scaleTable().read(bytes).value);
}

Loaded<ScaleList> LoadScaleTable(const QString &path)
{
    const Loaded<TableRows> rows = scaleTable().readFile(path);
    return { scalesOf(rows.value), rows.status };
}

Result<QByteArray> writeScales(const ScaleList &scales)
{
    return scaleTable().write(rowsOf(scales));
}

Status SaveScaleTable(const QString &path, const ScaleList &scales)
{
    return scaleTable().writeFile(path, rowsOf(scales));
}

} // namespace CapTable

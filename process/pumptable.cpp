/*
 * Converts between the text rows of a three-column table and pump records, leaving file access and
 * field checks to the column table. Reads go through pumpsOf() and writes through rowsOf(), so
 * both must keep the column order of name, units and steps.
 */
#include "process/pumptable.h"

namespace PumpTable {

const ColumnTable &table()
{
    static const ColumnTable columns {
        ColumnTable::text("Name"),
        ColumnTable::text("Units"),
        ColumnTable::whole("Steps"),
    };
    return columns;
}

const TableKinds::Registration registered(FileKind::Pumps, &table);

PumpList pumpsOf(const TableRows &rows)
{
    PumpList pumps;
    // value() gives an empty text for a missing field and toInt() turns that into 0, so a short
    // row still makes a record. The cast expects steps already within 16 bits.
    for (const QStringList &row : rows)
        pumps.append({ row.value(0), row.value(1), qint16(row.value(2).toInt()) });
    return pumps;
}

TableRows rowsOf(const PumpList &pumps)
{
    TableRows rows;
    for (const PumpRecord &pump : pumps)
        rows.append({ pump.Name, pump.UnitName, QString::number(pump.Steps) });
    return rows;
}

Loaded<PumpList> read(const QByteArray &bytes)
{
    // Rows and status are passed on together, so pumps read before a bad line survive beside its
    // error.
    const Loaded<TableRows> rows = table().read(bytes);
    return { pumpsOf(rows.value), rows.status };
}

Loaded<PumpList> ReadNameTextList(const QString &path)
{
    const Loaded<TableRows> rows = table().readFile(path);
    return { pumpsOf(rows.value), rows.status };
}

Result<QByteArray> write(const PumpList &pumps)
{
    return table().write(rowsOf(pumps));
}

Status WriteNameTextList(const QString &path, const PumpList &pumps)
{
    return table().writeFile(path, rowsOf(pumps));
}

PumpList removedAt(const PumpList &pumps, int index)
{
    PumpList out = pumps;
    if (index >= 0 && index < out.size())
        out.removeAt(index);
    return out;
}

Status checkNewName(const PumpList &pumps, const QString &name)
{
    if (name.isEmpty())
        return Status::failure(QStringLiteral("Please give the pump a name"), ErrorKind::Refused);
    // "<New>" counts as taken from the start, so it is refused even with an empty list.
    bool taken = name == QLatin1String("<New>");
    for (const PumpRecord &pump : pumps)
        taken = taken || pump.Name == name;
    if (taken)
        return Status::failure(
            QStringLiteral("There is already a pump named [%1]\nPlease give the pump a unique name").arg(name),
            ErrorKind::Refused);
    return {};
}

} // namespace PumpTable

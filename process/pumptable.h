#pragma once

#include "core/columntable.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QList>
#include <QString>

// One pump of the pump table: "1 <UnitName> = <Steps> steps".
struct PumpRecord
{
    QString Name;
    QString UnitName;
    qint16 Steps = 0;
    bool operator==(const PumpRecord &other) const = default;
};

using PumpList = QList<PumpRecord>;

// The pump table, Default.pmp: one "Name,UnitName,Steps" line per pump, no header.
namespace PumpTable {

inline constexpr const char *FileName = "Default.pmp";

// The columns: Name and Units as typed; Steps the leading number of its field rounded halves
// to even (2500.5 -> 2500, 2501.5 -> 2502) in 16 bits. An empty line is a record of empty texts
// and 0 steps; text after a third comma is ignored. Steps outside the 16-bit range stop the
// read: the rows before that line come back with the error.
const ColumnTable &table();

// The table's rows as pumps, and back.
PumpList pumpsOf(const TableRows &rows);
TableRows rowsOf(const PumpList &pumps);

Loaded<PumpList> read(const QByteArray &bytes);
// A missing file is an empty table without error.
Loaded<PumpList> ReadNameTextList(const QString &path);

// The file's bytes; a field holding a comma, a line break or a character the file cannot
// hold is refused, naming the column and the line.
Result<QByteArray> write(const PumpList &pumps);
// Written whole or not at all; an empty list gives an empty file.
Status WriteNameTextList(const QString &path, const PumpList &pumps);

// The list without the record at index (0-based), the others in order; a duplicate name
// elsewhere in the list stays.
PumpList removedAt(const PumpList &pumps, int index);

// Whether name can be added as a new pump: not empty, and not exactly (letter case counts)
// "<New>" or the name of a pump already in the list. The failure holds the message to show.
Status checkNewName(const PumpList &pumps, const QString &name);

} // namespace PumpTable

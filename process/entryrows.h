#pragma once

#include "core/columntable.h"

#include <QList>
#include <QString>
#include <QStringList>

// A table entry as the table editors edit it: its name (the table's first column) and the
// values of its other columns in file order, as texts. The cap, scale and pump tables are all
// of this shape, so one entry window serves all three.
struct EntryRow
{
    QString Name;
    QStringList values;
    bool operator==(const EntryRow &other) const = default;
};
using EntryRows = QList<EntryRow>;

namespace EntryRowsOf {

// The entries of a table's rows, and the rows of entries.
EntryRows entries(const TableRows &rows);
TableRows rows(const EntryRows &entries);

} // namespace EntryRowsOf

/*
 * Splits a row into its first cell and the rest, and joins them again; an empty row comes back as
 * one empty cell.
 */
#include "process/entryrows.h"

namespace EntryRowsOf {

EntryRows entries(const TableRows &rows)
{
    EntryRows out;
    for (const QStringList &row : rows)
        out.append({ row.value(0), row.mid(1) });
    return out;
}

TableRows rows(const EntryRows &entries)
{
    TableRows out;
    for (const EntryRow &entry : entries)
        out.append(QStringList { entry.Name } + entry.values);
    return out;
}

} // namespace EntryRowsOf

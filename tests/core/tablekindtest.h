#pragma once

// The shared test of every kind declared as a column table: one row per kind, its declaration, a
// sample file and the document its editor holds the file in. Every case of
// tests/support/tablekindcases.cpp runs on each row.
//
// A kind takes part in two steps, each one line:
//  1. Its format file registers the declaration beside it (core/columntable.h):
//         const TableKinds::Registration registered(FileKind::Pumps, &table);
//  2. Its folder's tests/<folder>/kinds_test.cpp adds its row:
//         const TableKindRows::Add processTableRows { { "Pumps", PumpTable::table, sample, ProcessDocuments::pumps } };
//
// test_mainwindow, which links every folder, runs every row and fails for a registered kind
// without one. The sample should hold a few rows with most fields set, and end with CR LF, as
// the controller's files do.

#include "core/columntable.h"
#include "core/document.h"

#include <QByteArray>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

class Prompts;

struct TableKindRow
{
    const char *name;
    // The declaration, called once the program runs.
    TableKinds::Declared table;
    QByteArray sample;
    // The document the kind's editor holds a file in, as the editor makes it.
    std::function<std::shared_ptr<Document>(Prompts &prompts)> document;
};

inline void PrintTo(const TableKindRow &row, std::ostream *out)
{
    *out << row.name;
}

namespace TableKindRows {

// Adds rows to the shared table-kind test of the program it is linked into.
struct Add
{
    Add(std::initializer_list<TableKindRow> rows);
};

// Every row added in this program.
const std::vector<TableKindRow> &all();

} // namespace TableKindRows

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
// the controller's files do. A kind registered with its own reader and writer (the tool table)
// runs every case through them, but for those of single lines.

#include "core/columntable.h"
#include "core/document.h"

#include <optional>

#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

class Prompts;

struct TableKindRow
{
    using DocumentOf = std::function<std::shared_ptr<Document>(Prompts &prompts)>;
    // A row of the table's declaration, called once the program runs, and the document the
    // kind's editor holds a file in, as the editor makes it.
    // before: what the editor's file holds ahead of the table, for a table that follows lines of
    // another shape (a pressure profile's header); the editor's file is before + sample.
    TableKindRow(const char *name, TableKinds::Declared table, QByteArray sample, DocumentOf document = {},
        QByteArray before = {});
    // A row of a table already made, for a test's own table (no document).
    TableKindRow(const char *name, const ColumnTable *table, QByteArray sample);

    const ColumnTable &table() const;

    const char *name;
    QByteArray sample;
    DocumentOf document;
    QByteArray before;

private:
    TableKinds::Declared m_declared = nullptr;
    const ColumnTable *m_table = nullptr;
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

// The cases, in tests/support/tablekindcases.cpp; they run on every row added, and on the rows
// a test instantiates itself:
//     INSTANTIATE_TEST_SUITE_P(Mine, TableKindTest, ::testing::Values(TableKindRow { "Mine", &myTable(), sample }));
class TableKindTest : public ::testing::TestWithParam<TableKindRow>
{
protected:
    void SetUp() override;
    const ColumnTable &table() const { return GetParam().table(); }
    const QByteArray &sample() const { return GetParam().sample; }
    // The kind's reader and writer: its registration's (a file not one line a row brings its
    // own), else the table's.
    Loaded<TableRows> read(const QByteArray &bytes) const;
    Result<QByteArray> write(const TableRows &rows, const ColumnTable::Typed &typed = {}) const;
    // Whether the file is one line a row; the cases of single lines run only on such files.
    bool linePerRow() const;
    TableRows sampleRows() const { return read(sample()).value; }
    // The first column for which pick holds, -1 when none does.
    template <typename Pick> int firstColumn(Pick pick) const
    {
        for (int c = 0; c < table().columnCount(); ++c)
            if (pick(table().column(c)))
                return c;
        return -1;
    }
    static bool isNumber(const Field &f) { return f.kind == FieldKind::Integer || f.kind == FieldKind::Number; }
    // The sample's rows with one cell holding text, as the writer is given it.
    TableRows withCell(int row, int column, const QString &text) const;

private:
    std::optional<TableKinds::Registered> m_registered;
};

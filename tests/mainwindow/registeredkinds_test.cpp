// Every kind declared as a KindSpec is in the shared kind test. This program links every
// folder, so every registered kind is here, and it compiles every folder's kinds_test.cpp, so
// every row is here too.
#include "core/kindspec.h"
#include "tests/core/kindtest.h"
#include "tests/core/tablekindtest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(RegisteredKinds, EveryKindHasARowOfTheSharedKindTest)
{
    const QList<const KindSpec *> kinds = KindSpecs::all();
    ASSERT_FALSE(kinds.isEmpty()) << "the configuration kinds register as they are declared";
    for (const KindSpec *kind : kinds) {
        const auto rows = std::count_if(
            KindRows::all().begin(), KindRows::all().end(), [kind](const KindRow &row) { return &row.kind() == kind; });
        EXPECT_GT(rows, 0) << kind->title().toStdString() << " (." << kind->info().extension.toStdString()
                           << ") has no row: add one to its folder's tests/<folder>/kinds_test.cpp";
    }
    for (const KindRow &row : KindRows::all())
        EXPECT_TRUE(kinds.contains(&row.kind())) << row.name << ": its kind registers beside its declaration";
}

TEST(RegisteredKinds, EveryTableKindHasARowOfTheSharedTableKindTest)
{
    const QList<TableKinds::Registered> kinds = TableKinds::all();
    ASSERT_FALSE(kinds.isEmpty()) << "the table kinds register as they are declared";
    QList<const ColumnTable *> tables;
    for (const TableKinds::Registered &kind : kinds) {
        tables << kind.table;
        const auto rows = std::count_if(TableKindRows::all().begin(), TableKindRows::all().end(),
            [&kind](const TableKindRow &row) { return &row.table() == kind.table; });
        EXPECT_GT(rows, 0) << FileKinds::info(kind.kind).extension.toStdString()
                           << " has no row: add one to its folder's tests/<folder>/kinds_test.cpp";
    }
    for (const TableKindRow &row : TableKindRows::all())
        EXPECT_TRUE(tables.contains(&row.table())) << row.name << ": its kind registers beside its declaration";
}

} // namespace

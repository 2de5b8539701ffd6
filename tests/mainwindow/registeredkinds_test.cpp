// Every configuration kind is in the shared tests, or says why it fits neither shape; every kind
// declared as a KindSpec or a column table has its row. This program links every folder, so
// every registered kind is here, and it compiles every folder's kinds_test.cpp, so every row is
// here too.
#include "core/kindspec.h"
#include "tests/core/kindtest.h"
#include "tests/core/tablekindtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

// Checks both directions: each registered kind needs at least one row, and each row must point at
// a registered kind. Kinds are matched by address, so a copy of a KindSpec wouldn't count as the
// same kind.
TEST(RegisteredKinds, EveryKindHasARowOfTheSharedKindTest)
{
    const QList<const KindSpec *> kinds = KindSpecs::all();
    // With an empty list the loop below would check nothing and still pass, so the test stops
    // here.
    ASSERT_FALSE(kinds.isEmpty()) << "the configuration kinds register as they are declared";
    for (const KindSpec *kind : kinds) {
        const auto rows = std::count_if(
            KindRows::all().begin(), KindRows::all().end(), [kind](const KindRow &row) { return &row.kind() == kind; });
        // EXPECT rather than ASSERT lets the loop go on, so one run names every kind without a
        // row.
        EXPECT_GT(rows, 0) << kind->title().toStdString() << " (." << kind->info().extension.toStdString()
                           << ") has no row: add one to its folder's tests/<folder>/kinds_test.cpp";
    }
    for (const KindRow &row : KindRows::all())
        EXPECT_TRUE(kinds.contains(&row.kind())) << row.name << ": its kind registers beside its declaration";
}

// The same two-way check for kinds declared as column tables, matched by the address of the table.
TEST(RegisteredKinds, EveryTableKindHasARowOfTheSharedTableKindTest)
{
    const QList<TableKinds::Registered> kinds = TableKinds::all();
    ASSERT_FALSE(kinds.isEmpty()) << "the table kinds register as they are declared";
    // Gathered in the first loop so that the second can look up each row's table.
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

// Starts from the file-kind table instead of the two registries, so it also catches a
// configuration kind that was never registered with either.
TEST(RegisteredKinds, EveryConfigurationKindHasARowOrSaysWhyItFitsNeitherShape)
{
    const QList<FileKind> kinds = FileKinds::configurationKinds();
    ASSERT_FALSE(kinds.isEmpty()) << "the file-kind table marks its configuration kinds";
    int withRows = 0;
    for (const FileKind kind : kinds) {
        // Names from both shared tests go into one list, since a row of either shape is enough.
        QStringList rows;
        for (const KindRow &row : KindRows::all()) {
            if (row.kind().kind == kind)
                rows << QLatin1String(row.name);
        }
        for (const TableKindRow &row : TableKindRows::all()) {
            // A table row doesn't hold its file kind, so the kind is looked up through the
            // registered table; a table that isn't registered adds no name.
            const std::optional<TableKinds::Registered> registered = TableKinds::of(&row.table());
            if (registered && registered->kind == kind)
                rows << QLatin1String(row.name);
        }
        const QString why = KindShapes::whyNeither(kind);
        const std::string extension = FileKinds::info(kind).extension.toStdString();
        // Passes when exactly one of the two is empty. Two rows and no reason compare false with
        // true and pass; no rows and no reason compare true with true and fail, as do rows
        // together with a reason.
        EXPECT_TRUE(rows.isEmpty() != why.isEmpty())
            << "." << extension
            << (rows.isEmpty() ? " has no row of the shared tests: declare it as a KindSpec or a column table, "
                                 "or say why it fits neither beside its declaration (KindShapes::Neither)"
                               : " has rows and a reason to fit neither shape");
        // Counts kinds, not rows: a kind with three rows adds one.
        withRows += rows.isEmpty() ? 0 : 1;
        // What the shared tests run, kind by kind, for whoever reads the output.
        std::cout << "  ." << extension << ": "
                  << (rows.isEmpty() ? "fits neither shape: " + why : rows.join(QStringLiteral(", "))).toStdString()
                  << "\n";
    }
    std::cout << "  " << withRows << " of " << kinds.size() << " configuration kinds have rows of the shared tests\n";
}

} // namespace

// The production grid's model without a window: the heading row above the document's rows,
// every edit passed to the document, and every change of the document passed on one row down,
// under Qt's own model checker.
#include "core/headingrowmodel.h"
#include "core/tablemodel.h"
#include "production/productiondocument.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <gtest/gtest.h>

namespace {

class ProductionGridRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home.write("TWO.prd",
            "\"A\",\"S\",\"A.JOB\",\"A.FIX\",\"L\",\"1\",\"2\",\"3\"\r\n"
            "\"B\",\"\",\"B.TJB\",\"\",\"\",\"\",\"\",\"\"\r\n");
        ASSERT_TRUE(document.open(home.file("TWO.prd")).ok());
    }
    QString shown(int row, int column) const { return grid.index(row, column).data().toString(); }

    TempHome home;
    ScriptedPrompts prompts;
    ProductionDocument document { prompts };
    TableModel products { document };
    HeadingRowModel grid { &products,
        { ProductionFile::table().headings(), QBrush(Qt::gray), Qt::AlignLeft | Qt::AlignBottom, true }, nullptr };
    QAbstractItemModelTester checker { &grid, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

} // namespace

TEST_F(ProductionGridRows, TheHeadingRowStandsAboveTheProductsAndTakesNoEdit)
{
    ASSERT_EQ(3, grid.rowCount());
    ASSERT_EQ(8, grid.columnCount());
    EXPECT_EQ("Scanner Name", shown(0, 1));
    EXPECT_EQ(QBrush(Qt::gray), grid.index(0, 1).data(Qt::BackgroundRole).value<QBrush>());
    EXPECT_FALSE(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.setData(grid.index(0, 1), "X"));
    EXPECT_EQ("A.FIX", shown(1, 3));
    EXPECT_EQ("B.TJB", shown(2, 2));
    EXPECT_FALSE(document.changed());
}

// Edits made in the grid reach the document, and the document's own changes reach the grid.
TEST_F(ProductionGridRows, EditsPassBothWaysOneRowApart)
{
    ASSERT_TRUE(grid.setData(grid.index(2, 4), "LINK B"));
    EXPECT_EQ("LINK B", document.products().at(1).linkName);
    EXPECT_TRUE(document.changed());

    ASSERT_TRUE(grid.insertRows(3, 1));
    EXPECT_EQ(3, document.rowCount());
    document.setCell(2, 0, "C");
    EXPECT_EQ("C", shown(3, 0));

    // The editor's colour of the current cell moves with its row.
    grid.setData(grid.index(3, 0), QBrush(Qt::yellow), Qt::BackgroundRole);
    ASSERT_TRUE(grid.removeRows(1, 1));
    EXPECT_EQ("C", shown(2, 0));
    EXPECT_EQ(QBrush(Qt::yellow), grid.index(2, 0).data(Qt::BackgroundRole).value<QBrush>());
    EXPECT_EQ(
        QStringList({ "B", "C" }), QStringList({ document.products().at(0).name, document.products().at(1).name }));

    document.removeAll();
    EXPECT_EQ(1, grid.rowCount()) << "the heading row stays";
    ASSERT_TRUE(document.open(home.file("TWO.prd")).ok());
    EXPECT_EQ(3, grid.rowCount());
    EXPECT_EQ("A", shown(1, 0));
}

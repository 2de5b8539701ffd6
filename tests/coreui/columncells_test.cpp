/*
 * Turns a small table of column declarations into grid cell descriptions with ColumnCells and
 * checks that each cell, in column order, carries the editor kind, length limit or list entries
 * its declaration implies.
 */
#include "core/ui/columncells.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnCells, EachColumnGetsTheEditorItsDeclarationAsksFor)
{
    Field names = ColumnTable::text("Name");
    // This flag alone turns the text column into an EditableList; Code, without it, stays plain
    // Text.
    names.offersList = true;
    const ColumnTable table {
        names,
        ColumnTable::text("Code", 6),
        ColumnTable::whole("Count"),
        ColumnTable::choice("Mode", { "Fill", "Cap" }),
    };
    const QList<GridCellEditor::Cell> cells = ColumnCells(table);
    ASSERT_EQ(4, cells.size());
    EXPECT_EQ(GridCellEditor::Kind::EditableList, cells[0].kind) << "names typed or picked from the window's list";
    EXPECT_EQ(-1, cells[0].maxLength) << "no limit of its own: the grid's";
    EXPECT_EQ(GridCellEditor::Kind::Text, cells[1].kind);
    EXPECT_EQ(6, cells[1].maxLength);
    EXPECT_EQ(GridCellEditor::Kind::Text, cells[2].kind);
    EXPECT_EQ(GridCellEditor::Kind::List, cells[3].kind);
    EXPECT_EQ((QStringList { "Fill", "Cap" }), cells[3].entries);
}

} // namespace

/*
 * Translates each column's declared shape into the cell editor's settings, in column order, so
 * list index and column number agree. A fixed list wins over an editable one.
 */
#include "core/ui/columncells.h"

GridCellEditor::Cell ColumnCell(const ColumnTable &table, int column)
{
    const ColumnTable::CellShape shape = table.cellShape(column);
    GridCellEditor::Cell cell;
    cell.kind = shape.list   ? GridCellEditor::Kind::List
        : shape.editableList ? GridCellEditor::Kind::EditableList
                             : GridCellEditor::Kind::Text;
    cell.entries = shape.entries;
    // Without a positive length the cell keeps its own default.
    if (shape.maxLength > 0)
        cell.maxLength = shape.maxLength;
    return cell;
}

QList<GridCellEditor::Cell> ColumnCells(const ColumnTable &table)
{
    QList<GridCellEditor::Cell> cells;
    for (int c = 0; c < table.columnCount(); ++c)
        cells << ColumnCell(table, c);
    return cells;
}

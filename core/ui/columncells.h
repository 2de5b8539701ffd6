#pragma once

#include "core/columntable.h"
#include "core/ui/gridcelleditor.h"

#include <QList>

// The grid cell editor of each column of a column table, from its declaration
// (ColumnTable::cellShape): a drop-down of a choice column's entries, an editable list where the
// window offers names, else a text box cut at the column's length.
GridCellEditor::Cell ColumnCell(const ColumnTable &table, int column);
QList<GridCellEditor::Cell> ColumnCells(const ColumnTable &table);

#pragma once

// The text-job editor's property grid driven as the operator drives it: a row found by its
// label, a click on its value cell (which opens the cell's editor), and keys sent where real
// keystrokes go, to the control that has the focus.

#include "textjob/ui/propertygrid.h"

#include <QApplication>
#include <QString>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace GridCells {

// The row labelled label, or -1.
inline int row(PropertyGrid &grid, const QString &label)
{
    QTableWidget *t = grid.grid();
    for (int r = 0; r < t->rowCount(); ++r) {
        if (t->item(r, 0)->text() == label)
            return r;
    }
    return -1;
}

// The value the row shows, or "<no row LABEL>".
inline QString value(PropertyGrid &grid, const QString &label)
{
    const int r = row(grid, label);
    return r < 0 ? QStringLiteral("<no row %1>").arg(label) : grid.grid()->item(r, 1)->text();
}

inline void click(PropertyGrid &grid, const QString &label)
{
    QTableWidget *t = grid.grid();
    const int r = row(grid, label);
    ASSERT_GE(r, 0) << label.toStdString();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(r, 1)).center());
}

inline void key(Qt::Key k)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(nullptr, focus);
    QTest::keyClick(focus, k);
}

inline void keys(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(nullptr, focus);
    QTest::keyClicks(focus, text);
}

} // namespace GridCells

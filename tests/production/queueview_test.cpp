// The queue view's refresh interval and row selection, without its window.
#include "production/queueview.h"

#include <gtest/gtest.h>

// Checks how typed text becomes a refresh interval and how clicks build up a selection of rows.
// refreshInterval() returns usable seconds in every case here, with a flag telling whether they
// came from the text. A QueueRowSelection is given the number of rows through reset() before the
// first click, and that call also clears the selected rows and the current row. Its rows count
// from 0, and clicks outside the grid change nothing.
TEST(QueueViewInterval, BelowTenOrNoNumberUsesTen)
{
    struct Case
    {
        const char *text;
        int seconds;
        bool valid;
    };
    // Rounding, halves to the even number, comes before the limit of ten: 9.5 becomes 10 and is
    // valid, 9 is not.
    const Case cases[] = {
        { "45", 45, true },
        { "10", 10, true },
        { "9", 10, false },
        { "", 10, false },
        { "abc", 10, false },
        { "12.5", 12, true },
        { "13.5", 14, true },
        { " 30 ", 30, true },
        { "30s", 10, false },
        { "-45", 10, false },
        { "40000", 10, false },
        { "9.5", 10, true },
    };
    for (const Case &c : cases) {
        const auto interval = QueueView::refreshInterval(c.text);
        EXPECT_EQ(c.seconds, interval.seconds) << c.text;
        EXPECT_EQ(c.valid, interval.valid) << c.text;
    }
}

TEST(QueueRowSelection, ClickSequences)
{
    using M = QueueRowSelection::Modifier;
    struct Step
    {
        int row;
        M modifier;
    };
    struct Case
    {
        const char *name;
        QList<Step> steps; // rows from 1, as the operator counts them
        QList<int> selected;
    };
    // Shift selects from the current row to the clicked one and drops the rest, and the clicked
    // row becomes current: after 2 and Shift 6, Shift 8 gives 6 to 8.
    const Case cases[] = {
        { "click 3, Ctrl 5, Ctrl 3", { { 3, M::None }, { 5, M::Ctrl }, { 3, M::Ctrl } }, { 5 } },
        { "click 2, Shift 6", { { 2, M::None }, { 6, M::Shift } }, { 2, 3, 4, 5, 6 } },
        { "click 2, Shift 6, Shift 8", { { 2, M::None }, { 6, M::Shift }, { 8, M::Shift } }, { 6, 7, 8 } },
        { "Shift upwards", { { 6, M::None }, { 4, M::Shift } }, { 4, 5, 6 } },
        { "plain click replaces", { { 2, M::None }, { 4, M::Ctrl }, { 7, M::None } }, { 7 } },
        { "Ctrl then Shift from the toggled row", { { 2, M::None }, { 5, M::Ctrl }, { 7, M::Shift } }, { 5, 6, 7 } },
        { "Shift with no current row starts at the first", { { 3, M::Shift } }, { 1, 2, 3 } },
        { "clicks past the last row do nothing", { { 2, M::None }, { 11, M::None }, { 0, M::Ctrl } }, { 2 } },
    };
    for (const Case &c : cases) {
        QueueRowSelection selection;
        selection.reset(10);
        // Steps count rows from 1, so 11 becomes 10, one past the last, and 0 becomes -1.
        for (const Step &s : c.steps)
            selection.click(s.row - 1, s.modifier);
        QList<int> selected;
        for (int r : selection.selectedRows())
            selected << r + 1;
        EXPECT_EQ(c.selected, selected) << c.name;
    }
}

TEST(QueueRowSelection, ARefreshClearsItAndAnEmptyGridTakesNoClick)
{
    QueueRowSelection selection;
    selection.reset(5);
    selection.click(2, QueueRowSelection::Modifier::None);
    // The same number of rows still clears the selection.
    selection.reset(5);
    EXPECT_TRUE(selection.selectedRows().isEmpty());
    EXPECT_EQ(-1, selection.currentRow());
    selection.reset(0);
    selection.click(0, QueueRowSelection::Modifier::None);
    selection.extendTo(0);
    EXPECT_TRUE(selection.selectedRows().isEmpty());
}

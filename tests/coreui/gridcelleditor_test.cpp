// The grid cell editor as the table grids configure it: heading row and column, Enter and the
// arrow keys moving between cells, a typing limit, a combo box that may be typed into.
#include "core/ui/gridcelleditor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

namespace {

class GridCellEditorTest : public ::testing::Test
{
protected:
    GridCellEditorTest()
        : table(12, 4)
    {
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.columnCount(); ++c)
                table.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        GridCellEditor::Config config;
        config.fixedRows = 1;
        config.fixedColumns = 1;
        config.maxLength = 5;
        config.enter = GridCellEditor::EnterMove::NextColumn;
        config.leftRightAtEdges = true;
        config.upDownInList = false;
        editor = new GridCellEditor(&table, config);
        editor->setCellEditor([](int, int column) {
            if (column == 3)
                return GridCellEditor::Cell { GridCellEditor::Kind::EditableList, { "FIX1", "FIX2" }, false };
            return GridCellEditor::Cell { GridCellEditor::Kind::Text, {}, true };
        });
        table.resize(400, 200);
        table.show();
    }

    void openAt(int row, int column)
    {
        table.setCurrentCell(row, column);
        editor->open();
    }
    QString text(int row, int column) const { return table.item(row, column)->text(); }
    QPair<int, int> current() const { return { table.currentRow(), table.currentColumn() }; }

    QTableWidget table;
    GridCellEditor *editor;
};

} // namespace

TEST_F(GridCellEditorTest, KeysMoveBetweenCells)
{
    struct Case
    {
        int row, column;
        Qt::Key key;
        int caret; // text box caret before the key; -1 for the end
        int toRow, toColumn;
    };
    const Case cases[] = {
        { 1, 1, Qt::Key_Return, 0, 1, 2 },
        { 1, 2, Qt::Key_Return, 0, 1, 3 },
        { 2, 2, Qt::Key_Left, 0, 2, 1 },
        { 2, 2, Qt::Key_Left, 2, 2, 2 }, // the caret moves inside the text
        { 2, 1, Qt::Key_Left, 0, 2, 1 }, // not into the heading column
        { 2, 1, Qt::Key_Right, -1, 2, 2 },
        { 2, 1, Qt::Key_Right, 1, 2, 1 },
        { 2, 2, Qt::Key_Up, 0, 1, 2 },
        { 1, 2, Qt::Key_Up, 0, 1, 2 }, // not into the heading row
        { 11, 2, Qt::Key_Down, 0, 11, 2 },
        { 11, 2, Qt::Key_Return, 0, 11, 3 },
    };
    for (const Case &c : cases) {
        openAt(c.row, c.column);
        ASSERT_EQ(editor->textBox(), editor->visibleEditor());
        editor->textBox()->setCursorPosition(c.caret < 0 ? int(editor->textBox()->text().size()) : c.caret);
        QTest::keyClick(editor->textBox(), c.key);
        EXPECT_EQ(qMakePair(c.toRow, c.toColumn), current()) << "from " << c.row << "," << c.column << " key " << c.key;
        EXPECT_NE(nullptr, editor->visibleEditor()) << "the editor opens on the new cell";
    }
    // From the last column Enter goes to the first editable column of the next row.
    openAt(4, 3);
    QTest::keyClick(editor->list(), Qt::Key_Return);
    EXPECT_EQ(qMakePair(5, 1), current());
    // In a list, Up and Down step through its entries when the grid says so.
    openAt(4, 3);
    QTest::keyClick(editor->list(), Qt::Key_Down);
    EXPECT_EQ(qMakePair(4, 3), current());
}

TEST_F(GridCellEditorTest, EveryChangeIsWrittenIntoTheCell)
{
    QSignalSpy edited(editor, &GridCellEditor::cellEdited);
    openAt(2, 1);
    EXPECT_EQ(QStringLiteral("r2c1"), editor->textBox()->text());
    EXPECT_TRUE(editor->textBox()->hasSelectedText());
    EXPECT_EQ(0, edited.size()) << "loading the editor is no edit";

    QTest::keyClick(editor->textBox(), Qt::Key_A);
    EXPECT_EQ(QStringLiteral("a"), text(2, 1));
    ASSERT_EQ(1, edited.size());
    EXPECT_EQ(QVariantList({ 2, 1, false }), edited.takeFirst());

    openAt(3, 3);
    EXPECT_EQ(QStringLiteral("r3c3"), editor->list()->currentText()) << "an editable list keeps any text";
    QTest::keyClicks(editor->list()->lineEdit(), QStringLiteral("X"));
    EXPECT_EQ(QStringLiteral("X"), text(3, 3)) << "what is typed into a filled cell replaces its text";
    EXPECT_EQ(1, edited.size());
    QTest::keyClicks(editor->list()->lineEdit(), QStringLiteral("Y"));
    EXPECT_EQ(QStringLiteral("XY"), text(3, 3));
    edited.clear();
    {
        GridCellEditor::Filling filling(*editor);
        editor->list()->setCurrentIndex(1);
        emit editor->list()->activated(1);
    }
    EXPECT_EQ(QStringLiteral("FIX2"), text(3, 3)) << "a choice while filling writes the cell";
    EXPECT_EQ(0, edited.size()) << "but is no edit";

    openAt(2, 2);
    edited.clear();
    editor->setEditorText(QStringLiteral("7"));
    EXPECT_EQ(1, edited.size()) << "a text set as if typed is an edit";
    EXPECT_EQ(QStringLiteral("7"), text(2, 2));
}

TEST_F(GridCellEditorTest, LimitHoldsForTypingNotForLoading)
{
    table.item(2, 1)->setText(QStringLiteral("12345678"));
    openAt(2, 1);
    EXPECT_EQ(QStringLiteral("12345678"), editor->textBox()->text());
    editor->textBox()->end(false);
    QTest::keyClick(editor->textBox(), Qt::Key_9);
    EXPECT_EQ(QStringLiteral("12345678"), text(2, 1)) << "nothing typed beyond the limit";
    QTest::keyClick(editor->textBox(), Qt::Key_Backspace);
    EXPECT_EQ(QStringLiteral("1234567"), text(2, 1));

    openAt(3, 1);
    QTest::keyClicks(editor->textBox(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(QStringLiteral("abcde"), text(3, 1));
}

TEST_F(GridCellEditorTest, HeadingsScrollingAndHiding)
{
    // A click on the heading column edits the first editable cell of that row.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(2, 0)).center());
    EXPECT_EQ(qMakePair(2, 1), current());
    EXPECT_EQ(editor->textBox(), editor->visibleEditor());
    EXPECT_EQ(QColor(255, 255, 192), table.item(2, 1)->background().color());

    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    EXPECT_EQ(nullptr, editor->visibleEditor()) << "scrolling hides the editor";
    EXPECT_EQ(Qt::NoBrush, table.item(2, 1)->background().style());

    openAt(0, 2);
    EXPECT_EQ(nullptr, editor->visibleEditor()) << "heading cells get no editor";
}

namespace {

// A grid that takes typing into its cells, as the property grid does: value column 1, a list
// in row 0 and text boxes below, inside a window that keeps other controls after the grid.
class TypingGrid : public ::testing::Test
{
protected:
    TypingGrid()
        : table(new QTableWidget(3, 2, &window))
        , after(new QLineEdit(&window))
    {
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                table->setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        table->item(0, 1)->setText(QStringLiteral("B"));
        GridCellEditor::Config config;
        config.fixedColumns = 1;
        config.chooseFromGrid = true;
        editor = new GridCellEditor(table, config);
        editor->setCellEditor([](int row, int) {
            if (row == 0)
                return GridCellEditor::Cell { GridCellEditor::Kind::List, { "A", "B", "C" }, false };
            return GridCellEditor::Cell { GridCellEditor::Kind::Text, {}, false };
        });
        table->setGeometry(0, 0, 300, 150);
        after->setGeometry(0, 160, 300, 20);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void openAt(int row)
    {
        table->setCurrentCell(row, 1);
        editor->open();
    }
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    QWidget window;
    QTableWidget *table;
    QLineEdit *after;
    GridCellEditor *editor;
};

} // namespace

// Enter and Escape left by the list or the text box pass the grid: they are never typed into
// the cell, and nothing is reported as an edit.
TEST_F(TypingGrid, EnterAndEscapeInAnEditorAreNoTypingIntoTheGrid)
{
    QSignalSpy edited(editor, &GridCellEditor::cellEdited);
    for (const int row : { 0, 1 }) {
        for (const Qt::Key k : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
            openAt(row);
            ASSERT_EQ(editor->visibleEditor(), QApplication::focusWidget());
            const QString before = table->item(row, 1)->text();
            key(k);
            EXPECT_EQ(before, table->item(row, 1)->text()) << "row " << row << " key " << k;
        }
    }
    EXPECT_EQ(0, edited.size());
}

// Keys typed into the grid itself (no editor open) never write text into a cell: Enter, Delete
// and Backspace change nothing, and a character on a list cell chooses the next entry that
// starts with it, as the list would, or nothing.
TEST_F(TypingGrid, KeysOnTheGridWriteNoTextIntoACell)
{
    QList<QList<QVariant>> reports;
    QObject::connect(editor, &GridCellEditor::cellEdited, [&](int row, int column, bool fromList) {
        reports << QList<QVariant> { row, column, fromList };
    });
    struct Case
    {
        int row;
        QList<Qt::Key> keys;
        const char *after;
        bool edited;
    };
    const Case cases[] = {
        { 0, { Qt::Key_Return }, "B", false },
        { 0, { Qt::Key_Enter }, "B", false },
        { 0, { Qt::Key_Delete }, "B", false },
        { 0, { Qt::Key_Backspace }, "B", false },
        { 0, { Qt::Key_X }, "B", false },
        { 0, { Qt::Key_B }, "B", false }, // the cell's own entry is the only one with B
        { 0, { Qt::Key_C }, "C", true },
        { 0, { Qt::Key_A }, "A", true },
        { 0, { Qt::Key_Delete, Qt::Key_Return }, "B", false },
        { 2, { Qt::Key_Return }, "r2c1", false },
        { 2, { Qt::Key_Delete }, "r2c1", false },
        { 2, { Qt::Key_Backspace }, "r2c1", false },
        { 2, { Qt::Key_X }, "r2c1", false },
        { 2, { Qt::Key_Delete, Qt::Key_X }, "r2c1", false },
    };
    for (const Case &c : cases) {
        table->item(0, 1)->setText(QStringLiteral("B"));
        table->setCurrentCell(c.row, 1);
        table->setFocus();
        ASSERT_EQ(table, QApplication::focusWidget());
        reports.clear();
        for (const Qt::Key k : c.keys)
            key(k);
        EXPECT_EQ(QString::fromLatin1(c.after), table->item(c.row, 1)->text())
            << "row " << c.row << " key " << c.keys[0];
        EXPECT_EQ(c.edited ? 1 : 0, reports.size()) << "row " << c.row << " key " << c.keys[0];
        if (c.edited && !reports.isEmpty()) {
            EXPECT_EQ((QList<QVariant> { c.row, 1, true }), reports.first()) << "a choice, as from the list";
        }
        for (int r = 0; r < table->rowCount(); ++r)
            EXPECT_EQ(r == c.row ? QString::fromLatin1(c.after)
                    : r == 0     ? QStringLiteral("B")
                                 : QStringLiteral("r%1c1").arg(r),
                table->item(r, 1)->text())
                << "row " << r << " after key " << c.keys[0] << " on row " << c.row;
    }
}

// One row per editor kind: with the editor open on one row, a right click on another row and
// Escape leave the editor over its own cell, and "9" typed then changes that cell alone, into
// what was typed (the list's entry "9"; the picker takes no typing).
TEST(GridCellEditorRightClick, TheOpenEditorStaysOverItsOwnCell)
{
    using Kind = GridCellEditor::Kind;
    struct Case
    {
        const char *name;
        Kind kind;
        const char *typed; // the cell afterwards; nullptr: unchanged
    };
    const Case cases[] = {
        // The box keeps its text (opened selected, the caret behind it) and takes the key.
        { "text", Kind::Text, "119" },
        { "list", Kind::List, "9" },
        { "picker", Kind::Picker, nullptr },
    };
    for (const Case &c : cases) {
        for (const int other : { 0, 3 }) {
            QWidget window;
            auto *table = new QTableWidget(5, 2, &window);
            for (int r = 0; r < table->rowCount(); ++r)
                for (int col = 0; col < table->columnCount(); ++col)
                    table->setItem(r, col, new QTableWidgetItem(QStringLiteral("%1").arg(r * 10 + col)));
            GridCellEditor::Config config;
            config.fixedColumns = 1;
            config.chooseFromGrid = true;
            auto *editor = new GridCellEditor(table, config);
            editor->setCellEditor([&c](int, int) { return GridCellEditor::Cell { c.kind, { "1", "5", "9" }, true }; });
            table->setGeometry(0, 0, 300, 200);
            window.resize(300, 200);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            const int own = 1;
            const auto centre = [table](int row) { return table->visualRect(table->model()->index(row, 1)).center(); };
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre(own));
            ASSERT_NE(nullptr, editor->visibleEditor()) << c.name;
            const QString why = QStringLiteral("%1, right click on row %2").arg(c.name).arg(other);

            QTest::mouseClick(table->viewport(), Qt::RightButton, {}, centre(other));
            EXPECT_EQ(own, table->currentRow()) << why.toStdString();
            ASSERT_NE(nullptr, editor->visibleEditor()) << why.toStdString();
            EXPECT_TRUE(
                editor->visibleEditor()->geometry().intersects(table->visualRect(table->model()->index(own, 1))))
                << why.toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));

            for (int r = 0; r < table->rowCount(); ++r) {
                const QString before = QString::number(r * 10 + 1);
                const QString expected = r == own && c.typed ? QString::fromLatin1(c.typed) : before;
                EXPECT_EQ(expected, table->item(r, 1)->text()) << why.toStdString() << ", row " << r;
            }
            if (QWidget *shown = editor->visibleEditor()) {
                EXPECT_EQ(own, table->currentRow()) << why.toStdString();
                if (shown == editor->textBox()) {
                    EXPECT_EQ(editor->textBox()->text(), table->item(own, 1)->text()) << why.toStdString();
                }
                EXPECT_TRUE(shown->geometry().intersects(table->visualRect(table->model()->index(own, 1))))
                    << why.toStdString();
            }
        }
    }
}

// Escape in the text box puts back the text it was opened with, as an edit.
TEST_F(TypingGrid, EscapePutsBackTheTextTheBoxOpenedWith)
{
    openAt(1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
    ASSERT_EQ(QStringLiteral("xyr1c1"), table->item(1, 1)->text());
    QSignalSpy edited(editor, &GridCellEditor::cellEdited);
    key(Qt::Key_Escape);
    EXPECT_EQ(QStringLiteral("r1c1"), table->item(1, 1)->text());
    EXPECT_EQ(QStringLiteral("r1c1"), editor->textBox()->text());
    EXPECT_EQ(1, edited.size());
    EXPECT_EQ(editor->textBox(), QApplication::focusWidget()) << "the box stays open";
}

// A choice is reported while its list still has the focus; then the focus goes to the grid,
// never on to the next control of the window.
TEST_F(TypingGrid, AListChoiceKeepsTheFocusUntilItIsReported)
{
    QWidget *focusAtReport = nullptr;
    QObject::connect(editor, &GridCellEditor::cellEdited, [&] { focusAtReport = QApplication::focusWidget(); });
    openAt(0);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("C"));
    EXPECT_EQ(QStringLiteral("C"), table->item(0, 1)->text());
    EXPECT_EQ(editor->list(), focusAtReport);
    EXPECT_EQ(nullptr, editor->visibleEditor());
    EXPECT_EQ(table, QApplication::focusWidget());

    // Hiding an open text box gives the grid the focus as well.
    openAt(1);
    ASSERT_EQ(editor->textBox(), QApplication::focusWidget());
    editor->hide();
    EXPECT_EQ(table, QApplication::focusWidget());
    openAt(1);
    openAt(0);
    EXPECT_EQ(editor->list(), QApplication::focusWidget());
}

// A grid's own move function is asked first: a cell it names becomes current with its editor
// open, the current cell itself takes the key without a move, and nothing leaves the key to
// the configuration's rules and to the control that has the focus.
TEST(GridCellEditorMove, TheGridsOwnMovesComeBeforeTheRules)
{
    QWidget window;
    auto *table = new QTableWidget(10, 3, &window);
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
    GridCellEditor::Config config;
    config.fixedRows = 1;
    config.enter = GridCellEditor::EnterMove::NextColumn;
    config.enterFromGrid = true;
    // Enter two rows down, in the same column; Up on row 1 is taken and stays.
    config.move = [](int key, GridCellEditor::Position from) -> std::optional<GridCellEditor::Position> {
        if (key == Qt::Key_Return && from.row + 2 < 10)
            return GridCellEditor::Position { from.row + 2, from.column };
        if (key == Qt::Key_Up && from.row == 1)
            return from;
        return std::nullopt;
    };
    auto *editor = new GridCellEditor(table, config, &window);
    table->setGeometry(0, 0, 300, 200);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    const auto at = [table] { return std::make_pair(table->currentRow(), table->currentColumn()); };

    table->setCurrentCell(1, 1);
    editor->open();
    ASSERT_EQ(editor->textBox(), QApplication::focusWidget());
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(3, 1), at()) << "the grid's move, not the next column";
    EXPECT_EQ(editor->textBox(), QApplication::focusWidget()) << "the editor opens on the cell moved to";
    EXPECT_EQ(QStringLiteral("r3c1"), editor->textBox()->text());
    key(Qt::Key_Down);
    EXPECT_EQ(std::make_pair(4, 1), at()) << "a key the move leaves goes to the rules";
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(std::make_pair(1, 1), at());
    key(Qt::Key_Up);
    EXPECT_EQ(std::make_pair(1, 1), at()) << "the current cell itself takes the key";
    EXPECT_EQ(editor->textBox(), QApplication::focusWidget());

    table->setCurrentCell(8, 2);
    editor->open();
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(9, 0), at()) << "past the last row the Enter rule moves on";
}

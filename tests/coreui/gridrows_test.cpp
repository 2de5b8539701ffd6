// The grid cell editor as the production windows configure it: a heading row of titles, the
// empty new-entry row that grows the grid, Insert/Delete Row, TAB and CR LF cut, copy and
// paste of a block, the popup menu, and the keys between cells.
#include "core/ui/gridcelleditor.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QStringList kTitles = { "Count", "Fixture", "Job", "V Text #1" };

class GridRowsTest : public ::testing::Test
{
protected:
    // Heading row, data rows "r<row>c<column>" and the empty new-entry row.
    explicit GridRowsTest(int dataRows = 2) { build(dataRows, configFor()); }

    static GridCellEditor::Config configFor()
    {
        GridCellEditor::Config config;
        config.fixedRows = 1;
        config.enter = GridCellEditor::EnterMove::NextColumn;
        config.upDownInList = false;
        config.leftRightAtEdges = true;
        config.upIntoHeading = true;
        config.newEntryRow = true;
        config.clipboard = true;
        return config;
    }

    void build(int dataRows, const GridCellEditor::Config &config)
    {
        delete editor;
        table.clear();
        table.setColumnCount(kTitles.size());
        table.setRowCount(dataRows + 2);
        for (int c = 0; c < kTitles.size(); ++c)
            table.setItem(0, c, new QTableWidgetItem(kTitles[c]));
        for (int r = 1; r <= dataRows; ++r)
            for (int c = 0; c < kTitles.size(); ++c)
                table.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        editor = new GridCellEditor(&table, config);
        editor->setCellEditor([this](int, int column) {
            const QString heading = table.item(0, column)->text();
            if (heading == QLatin1String("Fixture") || heading == QLatin1String("Job"))
                return GridCellEditor::Cell { GridCellEditor::Kind::EditableList, { "A.FIX", "B.FIX" }, false };
            return GridCellEditor::Cell { GridCellEditor::Kind::Text, {}, true };
        });
        editor->setDefaultValues([this](int row, int skip) {
            for (int c = 0; c < table.columnCount(); ++c)
                if (c != skip) {
                    if (!table.item(row, c))
                        table.setItem(row, c, new QTableWidgetItem);
                    table.item(row, c)->setText(QStringLiteral("D%1").arg(c));
                }
        });
        table.resize(500, 300);
        table.show();
    }

    void openAt(int row, int column)
    {
        table.setCurrentCell(row, column);
        editor->open();
    }
    void select(int top, int left, int bottom, int right)
    {
        table.setCurrentCell(top, left);
        table.setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    }
    QString text(int row, int column) const
    {
        const QTableWidgetItem *item = table.item(row, column);
        return item ? item->text() : QString();
    }
    QStringList rowText(int row) const
    {
        QStringList out;
        for (int c = 0; c < table.columnCount(); ++c)
            out << text(row, c);
        return out;
    }
    QPair<int, int> current() const { return { table.currentRow(), table.currentColumn() }; }
    bool rowEmpty(int row) const { return rowText(row).join(QString()).isEmpty(); }

    QTableWidget table;
    GridCellEditor *editor = nullptr;
};

} // namespace

TEST_F(GridRowsTest, TypingIntoTheNewEntryRowAppendsARowAndFillsTheOtherCells)
{
    QSignalSpy grown(editor, &GridCellEditor::rowsChanged);
    openAt(3, 0);
    QTest::keyClick(editor->textBox(), Qt::Key_7);
    ASSERT_EQ(5, table.rowCount());
    EXPECT_EQ(QStringList({ "7", "D1", "D2", "D3" }), rowText(3)) << "the typed cell keeps what was typed";
    EXPECT_TRUE(rowEmpty(4));
    EXPECT_EQ(1, grown.size());

    QTest::keyClick(editor->textBox(), Qt::Key_8);
    EXPECT_EQ(5, table.rowCount()) << "a data row grows nothing";

    // Through the combo box's edit field too.
    openAt(4, 2);
    QTest::keyClicks(editor->list()->lineEdit(), QStringLiteral("J"));
    ASSERT_EQ(6, table.rowCount());
    EXPECT_EQ(QStringList({ "D0", "D1", "J", "D3" }), rowText(4));

    // Emptying a cell of the new-entry row again, or opening it, does not grow the grid.
    openAt(5, 3);
    EXPECT_EQ(6, table.rowCount());
}

TEST_F(GridRowsTest, KeysBetweenCells)
{
    struct Case
    {
        int row, column;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int caret; // text box caret before the key; -1 for the end
        int toRow, toColumn;
        bool editorOpen;
    };
    const Case cases[] = {
        { 1, 3, Qt::Key_Return, {}, 0, 2, 0, true }, // last column: column 0 of the next row
        { 3, 3, Qt::Key_Return, {}, 0, 3, 3, true }, // last column of the last row: nothing
        { 1, 0, Qt::Key_Return, {}, 0, 1, 1, true },
        { 2, 3, Qt::Key_Left, {}, 2, 2, 3, true }, // caret in the middle only moves the caret
        { 2, 3, Qt::Key_Left, {}, 0, 2, 2, true },
        { 2, 0, Qt::Key_Left, {}, 0, 2, 0, true },
        { 2, 0, Qt::Key_Right, {}, -1, 2, 1, true },
        { 2, 3, Qt::Key_Right, {}, -1, 2, 3, true },
        { 2, 0, Qt::Key_Up, {}, 0, 1, 0, true },
        { 1, 0, Qt::Key_Up, {}, 0, 0, 0, false }, // into the heading row: the editors close
        { 3, 0, Qt::Key_Down, {}, 0, 3, 0, true },
        { 1, 0, Qt::Key_Down, {}, 0, 2, 0, true },
    };
    for (const Case &c : cases) {
        openAt(c.row, c.column);
        ASSERT_EQ(editor->textBox(), editor->visibleEditor());
        editor->textBox()->setCursorPosition(c.caret < 0 ? int(editor->textBox()->text().size()) : c.caret);
        QTest::keyClick(editor->textBox(), c.key, c.mods);
        EXPECT_EQ(qMakePair(c.toRow, c.toColumn), current()) << "from " << c.row << "," << c.column << " key " << c.key;
        EXPECT_EQ(c.editorOpen, editor->visibleEditor() != nullptr) << "from " << c.row << "," << c.column;
    }
    EXPECT_EQ(QStringList(kTitles), rowText(0)) << "the headings are never edited";

    // In the combo box, Up and Down step through its list; Left and Right move at the edges.
    openAt(2, 1);
    ASSERT_EQ(editor->list(), editor->visibleEditor());
    QTest::keyClick(editor->list(), Qt::Key_Down);
    EXPECT_EQ(qMakePair(2, 1), current());
    editor->list()->lineEdit()->setCursorPosition(0);
    QTest::keyClick(editor->list(), Qt::Key_Left);
    EXPECT_EQ(qMakePair(2, 0), current());
}

TEST_F(GridRowsTest, InsertAndDeleteRow)
{
    // Insert Row on the new-entry row makes it a row of defaults and appends a new empty row.
    openAt(3, 2);
    editor->insertRow();
    ASSERT_EQ(5, table.rowCount());
    EXPECT_EQ(QStringList({ "D0", "D1", "D2", "D3" }), rowText(3));
    EXPECT_TRUE(rowEmpty(4));
    EXPECT_EQ(qMakePair(3, 2), current());
    EXPECT_EQ(QStringLiteral("D2"), editor->list()->currentText()) << "the open editor shows the inserted cell";

    // Insert in the middle moves the rows below down.
    openAt(1, 0);
    editor->insertRow();
    ASSERT_EQ(6, table.rowCount());
    EXPECT_EQ(QStringList({ "D0", "D1", "D2", "D3" }), rowText(1));
    EXPECT_EQ(QStringLiteral("r1c0"), text(2, 0));
    EXPECT_EQ(QStringLiteral("r2c0"), text(3, 0));
    EXPECT_EQ(qMakePair(1, 0), current());
    EXPECT_EQ(QStringLiteral("D0"), editor->textBox()->text());

    // Delete Row on the new-entry row does nothing; on a data row it removes it.
    openAt(5, 0);
    editor->deleteRow();
    EXPECT_EQ(6, table.rowCount());
    openAt(2, 0);
    editor->deleteRow();
    ASSERT_EQ(5, table.rowCount());
    EXPECT_EQ(QStringLiteral("r2c0"), text(2, 0));
    EXPECT_EQ(qMakePair(2, 0), current());
    EXPECT_EQ(QStringLiteral("r2c0"), editor->textBox()->text());

    // Removing the last data row makes the new last data row current.
    openAt(3, 0);
    editor->deleteRow();
    ASSERT_EQ(4, table.rowCount());
    EXPECT_EQ(qMakePair(2, 0), current());
    EXPECT_TRUE(rowEmpty(3));
}

TEST_F(GridRowsTest, TheHeadingRowSurvivesEveryRowStep)
{
    build(1, configFor());
    openAt(1, 0);
    editor->deleteRow();
    ASSERT_EQ(2, table.rowCount());
    EXPECT_EQ(0, table.currentRow()) << "without data rows the heading row is current";
    EXPECT_EQ(nullptr, editor->visibleEditor());

    editor->deleteRow();
    EXPECT_EQ(2, table.rowCount()) << "a grid without data rows keeps both rows";
    EXPECT_EQ(QStringList(kTitles), rowText(0));

    // With the heading current Insert Row inserts before the first data row.
    editor->insertRow();
    ASSERT_EQ(3, table.rowCount());
    EXPECT_EQ(QStringList(kTitles), rowText(0));
    EXPECT_EQ(QStringList({ "D0", "D1", "D2", "D3" }), rowText(1));
    EXPECT_TRUE(rowEmpty(2));

    // Cut and Paste of a block that takes in the heading row leave the titles.
    select(0, 0, 1, 1);
    EXPECT_EQ(QStringLiteral("Count\tFixture\r\nD0\tD1\r\n"), editor->copyCells(true));
    EXPECT_EQ(QStringList(kTitles), rowText(0));
    EXPECT_EQ(QStringList({ "", "", "D2", "D3" }), rowText(1));
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\r\n"));
    select(0, 0, 1, 1);
    editor->paste();
    EXPECT_EQ(QStringList(kTitles), rowText(0));
    EXPECT_EQ(QStringList({ "x", "y", "D2", "D3" }), rowText(1));
}

TEST_F(GridRowsTest, CopyAndCutGiveTabsAndLineEnds)
{
    select(1, 1, 2, 3);
    EXPECT_EQ(nullptr, editor->visibleEditor());
    EXPECT_EQ(QStringLiteral("r1c1\tr1c2\tr1c3\r\nr2c1\tr2c2\tr2c3\r\n"), editor->copyCells(false));
    EXPECT_EQ(QStringLiteral("r1c1\tr1c2\tr1c3\r\nr2c1\tr2c2\tr2c3\r\n"), QGuiApplication::clipboard()->text());

    // A block closes the editors on a click.
    editor->open();
    EXPECT_EQ(nullptr, editor->visibleEditor());

    editor->cut();
    EXPECT_EQ(4, table.rowCount()) << "cut removes no row";
    EXPECT_EQ(QStringList({ "r1c0", "", "", "" }), rowText(1));
    EXPECT_EQ(QStringList({ "r2c0", "", "", "" }), rowText(2));

    // A single current cell is a block of one.
    openAt(1, 0);
    EXPECT_EQ(QStringLiteral("r1c0\r\n"), editor->copyCells(false));
}

TEST_F(GridRowsTest, Paste)
{
    QClipboard *clipboard = QGuiApplication::clipboard();

    // A second cell that is empty ends the line's cells.
    clipboard->setText(QStringLiteral("a\t\tc\r\n"));
    openAt(1, 0);
    editor->paste();
    EXPECT_EQ(QStringList({ "a", "r1c1", "r1c2", "r1c3" }), rowText(1));
    EXPECT_EQ(QStringLiteral("a"), editor->textBox()->text()) << "the open editor shows the pasted text";

    // Three lines at the row before the last fill it and the new-entry row and add two rows;
    // cells past the last column are dropped; the line end after the last line adds nothing.
    clipboard->setText(QStringLiteral("1\t2\r\n3\t4\r\n5\t6\t7\r\n"));
    openAt(2, 2);
    editor->paste();
    ASSERT_EQ(6, table.rowCount());
    EXPECT_EQ(QStringList({ "r2c0", "r2c1", "1", "2" }), rowText(2));
    EXPECT_EQ(QStringList({ "D0", "D1", "3", "4" }), rowText(3)) << "defaults but for the current column";
    EXPECT_EQ(QStringList({ "D0", "D1", "5", "6" }), rowText(4));
    EXPECT_TRUE(rowEmpty(5));

    // Lines stop at the first empty line.
    clipboard->setText(QStringLiteral("p\r\n\r\nq\r\n"));
    openAt(1, 3);
    editor->paste();
    EXPECT_EQ(QStringLiteral("p"), text(1, 3));
    EXPECT_EQ(QStringLiteral("2"), text(2, 3));

    // Without text on the clipboard nothing happens.
    clipboard->clear();
    openAt(1, 3);
    editor->paste();
    EXPECT_EQ(QStringLiteral("p"), text(1, 3));
    EXPECT_EQ(6, table.rowCount());
}

TEST_F(GridRowsTest, PasteThatDoesNotGrowDropsTheLinesWithoutARow)
{
    GridCellEditor::Config config = configFor();
    config.pasteGrows = false;
    config.fixedColumns = 1;
    config.numberRows = true;
    build(2, config);
    table.item(1, 0)->setText(QString()); // the editor numbers the rows once they change
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\t4\r\n5\r\n6\r\n"));
    openAt(2, 1);
    editor->paste();
    ASSERT_EQ(4, table.rowCount()) << "paste adds no rows";
    EXPECT_EQ(QStringList({ "2", "1", "2", "3" }), rowText(2));
    EXPECT_EQ(QStringList({ "*", "5", "", "" }), rowText(3)) << "the new-entry row takes a line";
    EXPECT_EQ(QStringLiteral("1"), text(1, 0));

    // Typing into the new-entry row makes it a numbered data row.
    openAt(3, 3);
    QTest::keyClick(editor->textBox(), Qt::Key_X);
    ASSERT_EQ(5, table.rowCount());
    EXPECT_EQ(QStringLiteral("3"), text(3, 0));
    EXPECT_EQ(QStringLiteral("*"), text(4, 0));
    openAt(1, 1);
    editor->deleteRow();
    EXPECT_EQ(QStringList({ "1", "2", "*" }), QStringList({ text(1, 0), text(2, 0), text(3, 0) }));
}

TEST_F(GridRowsTest, ClipboardKeysNeedCtrlAlone)
{
    openAt(1, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    QTest::keyClick(editor->textBox(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("old"), QGuiApplication::clipboard()->text());
    QTest::keyClick(editor->textBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("r1c0\r\n"), QGuiApplication::clipboard()->text());

    openAt(2, 1);
    QTest::keyClick(editor->list(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("r2c1\r\n"), QGuiApplication::clipboard()->text());
    EXPECT_EQ(QString(), text(2, 1));
    EXPECT_EQ(QString(), editor->list()->currentText());

    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(editor->list(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("pasted"), text(2, 1));
    EXPECT_EQ(QStringLiteral("pasted"), editor->list()->currentText());
}

TEST_F(GridRowsTest, PopupMenu)
{
    QMenu *menu = editor->popupMenu();
    ASSERT_NE(nullptr, menu);
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << a->text() + QLatin1Char(' ') + a->shortcut().toString();
    EXPECT_EQ(QStringList({ "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V" }), captions);

    // The combo box's edit field: at the centre of the combo box, not at the mouse.
    openAt(1, 1);
    QLineEdit *field = editor->list()->lineEdit();
    QContextMenuEvent onField(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(field, &onField);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(editor->list()->mapToGlobal(editor->list()->rect().center()), menu->pos());
    menu->hide();

    // The grid and the text box: at the mouse; the block stays selected for the menu.
    select(1, 0, 2, 1);
    const QPoint at = table.visualRect(table.model()->index(2, 3)).center();
    QTest::mousePress(table.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent onGrid(QContextMenuEvent::Mouse, at, table.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(table.viewport(), &onGrid);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(table.viewport()->mapToGlobal(at), menu->pos());
    menu->hide();
    QTest::mouseRelease(table.viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(QRect(0, 1, 2, 2), editor->block());
    menu->actions().at(1)->trigger();
    EXPECT_EQ(QStringLiteral("r1c0\tr1c1\r\nr2c0\tr2c1\r\n"), QGuiApplication::clipboard()->text());

    openAt(2, 0);
    QContextMenuEvent onText(QContextMenuEvent::Mouse, QPoint(3, 3), editor->textBox()->mapToGlobal(QPoint(3, 3)));
    QCoreApplication::sendEvent(editor->textBox(), &onText);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(editor->textBox()->mapToGlobal(QPoint(3, 3)), menu->pos());
    menu->hide();
}

TEST_F(GridRowsTest, ClearValuesClosesTheEditorsAndRebuilds)
{
    int rebuilt = 0;
    editor->setRebuild([&] {
        ++rebuilt;
        table.setRowCount(2);
    });
    openAt(1, 0);
    editor->clearValues();
    EXPECT_EQ(1, rebuilt);
    EXPECT_EQ(nullptr, editor->visibleEditor());
    EXPECT_EQ(2, table.rowCount());
}

TEST(GridCellEditorDefaults, EverythingNewIsOff)
{
    const GridCellEditor::Config config;
    EXPECT_FALSE(config.newEntryRow);
    EXPECT_FALSE(config.clipboard);
    EXPECT_FALSE(config.upIntoHeading);
    EXPECT_FALSE(config.numberRows);
    EXPECT_FALSE(config.enterFromGrid);

    // A grid without them: Ctrl+C in the text box is the box's own copy, and the last row grows nothing.
    QTableWidget table(2, 2);
    GridCellEditor editor(&table, config);
    table.show();
    table.setCurrentCell(1, 1);
    editor.open();
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    editor.textBox()->selectAll();
    QTest::keyClicks(editor.textBox(), QStringLiteral("ab"));
    editor.textBox()->selectAll();
    QTest::keyClick(editor.textBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("ab"), QGuiApplication::clipboard()->text());
    EXPECT_EQ(2, table.rowCount());
    EXPECT_EQ(nullptr, editor.popupMenu());
}

/*
 * Drives the tool table window with real mouse clicks and key presses, against a simulated
 * controller and recorded prompts. The fixture resets the shared tool table, opens the window and
 * keeps hold of its grid and cell editor; the tests then compare the current cell, the texts
 * shown, the shared table and the file the simulator holds. Opening fetches the controller's
 * table, so a test puts its file, or chooses the dead port, before open(). Grid row 0 holds the
 * captions, so grid row n is entry n - 1 of the table.
 */
#include "setup/ui/frmtoolgrid.h"

#include "core/tempfolder.h"
#include "core/ui/gridcelleditor.h"
#include "keyrun.h"
#include "setupshell.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ToolWindowTest : public SetupLinkTest
{
protected:
    void SetUp() override
    {
        SetupLinkTest::SetUp();
        // The table is shared beyond one window, so without this reset one test's edits would show
        // in the next.
        sharedToolTable() = ToolTable();
    }
    // Must come before click(), key(), current() and shown(), which use the pointers set here.
    // Those pointers are borrowed from the window and last only as long as it does.
    frmToolGrid &open()
    {
        window = std::make_unique<frmToolGrid>(shell);
        // The unique_ptr owns the window; were Qt to delete it on close as well, it would be freed
        // twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->load();
        window->show();
        grid = window->table();
        editor = window->cellEditor()->textBox();
        return *window;
    }
    void click(int row, int column)
    {
        // visualRect() answers in viewport coordinates, so a cell scrolled out of view, such as
        // row 32, column 18, has to be brought in before its centre can be clicked.
        grid->scrollTo(grid->model()->index(row, column));
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Picks the receiver by whether the editor is visible, not by focus, so these tests need no
    // active window. The cast gives both branches one pointer type.
    void key(Qt::Key k) { QTest::keyClick(editor->isVisible() ? static_cast<QWidget *>(editor) : grid, k); }
    std::pair<int, int> current() const { return { grid->currentIndex().row(), grid->currentIndex().column() }; }
    QString shown(int row, int column) const { return grid->model()->index(row, column).data().toString(); }

    std::unique_ptr<frmToolGrid> window;
    QTableView *grid = nullptr;
    QLineEdit *editor = nullptr;
};

TEST_F(ToolWindowTest, DeadLinkOpensOnTheEmptyTable)
{
    SimulatedController::useDeadPort();
    open();
    EXPECT_EQ(QStringLiteral("Tool Setup - Default"), window->windowTitle());
    EXPECT_EQ(QStringLiteral("Name"), shown(0, 1));
    EXPECT_EQ(QStringLiteral("0"), shown(32, 12));
    EXPECT_EQ(QStringLiteral("1"), shown(32, 9));
    EXPECT_FALSE(prompts.messages().contains(QStringLiteral("Upload Complete")));
}

// Every column caption of the top row shows whole ("Low Speed", not "Low ...").
TEST_F(ToolWindowTest, ColumnCaptionsShowWhole)
{
    SimulatedController::useDeadPort();
    open();
    for (int c = 1; c < 17; ++c) {
        const QString caption = shown(0, c);
        EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
    }
}

TEST_F(ToolWindowTest, TypingRecomputesThePassesAndDownloadSendsIt)
{
    open();
    click(4, 6);
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("1"));
    click(4, 8);
    QTest::keyClicks(editor, QStringLiteral("0.3"));
    // Checked with the editor still open, as the passes follow each typed text: 1 / 0.3 is 3.33,
    // and the part pass counts as a whole one, giving 4.
    EXPECT_EQ(QStringLiteral("4"), shown(4, 9));
    window->findChild<QPushButton *>(QStringLiteral("cmdDownload"))->click();
    EXPECT_EQ(QStringLiteral("Download Complete"), prompts.lastMessage());
    // Grid row 4 is entry 3.
    EXPECT_EQ(QStringLiteral("0.3"), sharedToolTable()[3][ToolFile::DepthPerPass]);
    EXPECT_EQ(*ToolFile::write(sharedToolTable()), sim.file(QStringLiteral("DEFAULT.TOL")));
}

TEST_F(ToolWindowTest, ClicksKeysAndSwatches)
{
    open();
    click(3, 9);
    EXPECT_EQ(std::make_pair(3, 10), current()) << "the passes open Power";
    EXPECT_TRUE(editor->isVisible());
    // Return from column 8 lands on 10, because column 9, the computed passes, is stepped over.
    click(5, 8);
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(5, 10), current());
    click(5, 18);
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(6, 1), current());
    EXPECT_TRUE(editor->isVisible());
    key(Qt::Key_Up);
    EXPECT_EQ(std::make_pair(5, 1), current());
    // The swatch index counts from 0, so 10 selects the tool in grid row 11, at its name column.
    window->swatchClick(10);
    EXPECT_EQ(std::make_pair(11, 1), current());
    EXPECT_TRUE(editor->isVisible());
    // There is no cell after the last column of tool 32, so Return stays put.
    click(32, 18);
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(32, 18), current());
}

class ToolWindowKeys : public ToolWindowTest, public ::testing::WithParamInterface<KeyRun>
{
};

// One run: click the start cell, send the keys, then check the cell, the editor and the focus
// together. For example, a click on (4, 9) opens (4, 10); Up, Up, Down then passes rows 3 and 2
// and ends at (3, 10).
TEST_P(ToolWindowKeys, MoveTheCurrentCell)
{
    const KeyRun &run = GetParam();
    open();
    window->activateWindow();
    // typeKeys() sends to the application's focus widget, which is null until the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click(run.from.first, run.from.second);
    typeKeys(run);
    EXPECT_EQ(run.to, current());
    EXPECT_EQ(run.editorOpen, editor->isVisible());
    EXPECT_EQ(run.editorOpen ? static_cast<QWidget *>(editor) : grid, QApplication::focusWidget())
        << "the editor keeps the focus while it is open, the grid has it once the editor closed";
}

// A click on a tool's heading cell makes the tool's cell current with the editor closed: the
// runs from there start on the grid itself.
INSTANTIATE_TEST_SUITE_P(Setup, ToolWindowKeys,
    ::testing::Values(KeyRun { "EnterToTheNextColumn", { 5, 1 }, { Qt::Key_Return }, { 5, 2 }, true },
        KeyRun { "EnterStepsOverThePasses", { 5, 8 }, { Qt::Key_Enter }, { 5, 10 }, true },
        KeyRun { "EnterFromTheLastColumnToTheNextName", { 5, 18 }, { Qt::Key_Return }, { 6, 1 }, true },
        KeyRun { "EnterInTheLastCellMovesNothing", { 32, 18 }, { Qt::Key_Return }, { 32, 18 }, true },
        KeyRun { "DownDownUp", { 5, 3 }, { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up }, { 6, 3 }, true },
        KeyRun { "UpDownInThePowerColumn", { 4, 9 }, { Qt::Key_Up, Qt::Key_Up, Qt::Key_Down }, { 3, 10 }, true },
        KeyRun { "UpOnToolOneMovesNothing", { 1, 4 }, { Qt::Key_Up }, { 1, 4 }, true },
        KeyRun { "DownOnTheLastToolMovesNothing", { 32, 4 }, { Qt::Key_Down }, { 32, 4 }, true },
        KeyRun { "LeftAndRightStayInTheText", { 4, 2 }, { Qt::Key_Right, Qt::Key_Left }, { 4, 2 }, true },
        KeyRun { "HeadingClickLeavesTheGridTheKeys", { 0, 3 }, {}, { 1, 3 }, false },
        KeyRun { "DownFromTheGrid", { 0, 3 }, { Qt::Key_Down }, { 2, 3 }, true },
        KeyRun { "EnterFromTheGrid", { 0, 3 }, { Qt::Key_Return }, { 1, 4 }, true },
        KeyRun { "UpFromTheGridOnToolOne", { 0, 3 }, { Qt::Key_Up }, { 1, 3 }, false }),
    keyRunName);

TEST_F(ToolWindowTest, Paints)
{
    // Set before opening, and with a dead port, so that no fetched table replaces the name.
    sharedToolTable()[0][ToolFile::Name] = QStringLiteral("Dispense");
    SimulatedController::useDeadPort();
    open();
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // The picture is written only when the variable names a folder; an ordinary run leaves no
    // file.
    if (const QString keep = qEnvironmentVariable("TORVANE_SHOT_DIR"); !keep.isEmpty())
        picture.save(keep + QStringLiteral("/toolgrid.png"));
}

TEST_F(ToolWindowTest, AControllerWithoutATableSaysSoOnOpening)
{
    // The simulator answers here but was given no DEFAULT.TOL, unlike the dead port, where nothing
    // answers.
    open();
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().contains(QStringLiteral("The controller does not hold the file DEFAULT.TOL")))
        << prompts.lastMessage().toStdString();
    EXPECT_EQ(QStringLiteral("Tool Setup - Default"), window->windowTitle());
    EXPECT_EQ(QStringLiteral("1"), shown(1, 9)) << "the table as it was";
}

// The controller's own texts go back as they were, numbers or not; a typed number downloads.
TEST_F(ToolWindowTest, AControllersOwnTextsAreSentAsTheyWere)
{
    ToolTable table;
    table[0][ToolFile::LowSpeed] = QStringLiteral("v1");
    table[0][ToolFile::Power] = QStringLiteral("50%");
    table[1][ToolFile::YModifier] = QStringLiteral("1,2");
    sim.putFile(QStringLiteral("DEFAULT.TOL"), *ToolFile::write(table));
    open();
    // Grid cell (2, 2) is the low speed of entry 1, the entry that also holds "1,2"; editing one
    // cell must leave its neighbour's text alone.
    click(2, 2);
    QTest::keyClicks(editor, QStringLiteral("2.5"));
    window->findChild<QPushButton *>(QStringLiteral("cmdDownload"))->click();
    EXPECT_EQ(QStringLiteral("Download Complete"), prompts.lastMessage());
    // The table as read (empty Dwell, Z Fd% and Clear take their defaults), with the one typed cell.
    ToolTable expected = ToolFile::read(*ToolFile::write(table), ToolTable()).value;
    expected[1][ToolFile::LowSpeed] = QStringLiteral("2.5");
    // Guards the expectation itself: had reading dropped "v1", the byte comparison below could
    // pass without proving that the text was kept.
    EXPECT_EQ(QStringLiteral("v1"), expected[0][ToolFile::LowSpeed]);
    EXPECT_EQ(*ToolFile::write(expected), sim.file(QStringLiteral("DEFAULT.TOL")));
}

// Look-only: the window over a table fetched from the simulator.
TEST_F(ToolWindowTest, DISABLED_Show)
{
    // GoogleTest skips a test with the DISABLED_ prefix unless run with
    // --gtest_also_run_disabled_tests.
    ToolTable table;
    const char *names[] = { "Dispense", "Laser", "Spindle", "Marker" };
    for (int i = 0; i < 4; ++i) {
        table[i][ToolFile::Name] = QString::fromLatin1(names[i]);
        table[i][ToolFile::Depth] = QStringLiteral("1");
        // QString::number() keeps six significant digits by default, so the sums read 0.3, 0.4,
        // 0.5 and 0.6 with no binary rounding tail.
        table[i][ToolFile::DepthPerPass] = QString::number(0.3 + 0.1 * i);
        table[i][ToolFile::Power] = QStringLiteral("50");
    }
    sim.putFile(QStringLiteral("DEFAULT.TOL"), *ToolFile::write(table));
    open();
    showForScreenshot(window.get());
}

} // namespace

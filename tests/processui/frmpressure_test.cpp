/*
 * Checks that the pressure window's grid, its chart, the profile behind them and the .PRE file
 * agree after each kind of edit. Row 0 of the grid holds the column titles, so point i of the
 * profile is on row i + 1. Typed text reaches the profile at once, but the rows are sorted by time
 * only when the edit ends. Tests that depend on focus wait for the window to be active before they
 * open a cell.
 */
#include "core/ui/gridcelleditor.h"
#include "fakeshell.h"
#include "process/pressurechart.h"
#include "process/ui/frmpressure.h"
#include "support/temphome.h"

#include <QApplication>
#include <QComboBox>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads a whole column through the model, title row included, so expected lists begin with Time or
// Pressure.
QStringList column(QTableView *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, c).data().toString();
    return out;
}

// Only makes the cell current, which is enough for Delete; a test that types must still call
// cellEditor->open().
void setPressureCell(QTableView *grid, int r, int c)
{
    grid->setCurrentIndex(grid->model()->index(r, c));
}

class Pressure : public ::testing::Test
{
protected:
    TempHome home;
    FakeShell shell;
};

TEST_F(Pressure, OpensOnTheNewProfileAndTheChartIsTheTable)
{
    frmPressure window(shell);
    EXPECT_EQ("Pressure File", window.windowTitle());
    EXPECT_EQ("<NEW>", window.cmbFile->currentText());
    EXPECT_EQ((QStringList { "Time", "0", "60" }), column(window.grid, 0));
    EXPECT_EQ((QStringList { "Pressure", "10", "10" }), column(window.grid, 1));
    EXPECT_EQ("60", window.txtMax->text());
    EXPECT_EQ(pressureChartPoints(window.profile()), window.chartPoints());
    EXPECT_EQ((QList<QPointF> { { 0, 10 }, { 60, 10 } }), window.chartPoints());
}

TEST_F(Pressure, CellEditsSortWhenTheEditEndsAndAdjustAllMovesTheChart)
{
    // The first line is the maximum time, five empty lines follow, and from the seventh line on
    // each line is a time and a pressure.
    home.write("A.PRE", "60\r\n\r\n\r\n\r\n\r\n\r\n10,10\r\n20,12.5\r\n30,4\r\n");
    frmPressure window(shell);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The name is given in lower case on purpose: the file must be found and shown under its own
    // spelling.
    window.openOn("a.pre");
    ASSERT_EQ("A.PRE", window.cmbFile->currentText());

    setPressureCell(window.grid, 1, 0);
    window.cellEditor->open();
    QLineEdit *box = window.cellEditor->textBox();
    box->selectAll();
    // The minus and the x are dropped as they are typed, which turns 10 into 25. The row now
    // belongs after 20, but sorting here would move it from under the editor.
    QTest::keyClicks(box, "2-5x");
    EXPECT_EQ("25", window.grid->model()->index(1, 0).data().toString()) << "only digits and the point are typed";
    // Moving the focus away ends the edit, and the pending events are run so that the sort is done
    // before the column is read.
    window.cmdAdd->setFocus();
    QApplication::processEvents();
    EXPECT_EQ((QStringList { "Time", "20", "25", "30" }), column(window.grid, 0)) << "sorted once the edit ended";

    // The pressures moved with their times in the sort and now read 12.5, 10 and 4, so adding -2
    // gives 10.5, 8 and 2.
    window.txtAdjust->setText("-2");
    window.cmdAdjust->click();
    EXPECT_EQ((QStringList { "Pressure", "10.5", "8", "2" }), column(window.grid, 1));
    EXPECT_EQ(pressureChartPoints(window.profile()), window.chartPoints());
    EXPECT_EQ(3, window.chartPoints().size());

    window.txtAdjust->setText("abc");
    window.cmdAdjust->click();
    EXPECT_EQ((QStringList { "Pressure", "10.5", "8", "2" }), column(window.grid, 1)) << "refused, nothing changed";
    // One message in all also shows that the valid -2 was taken without a word.
    EXPECT_EQ(1, shell.scripted().messages().size());
}

TEST_F(Pressure, DeleteKeepsTwoPointsAndSaveWritesWhatTheGridShows)
{
    frmPressure window(shell);
    // Row 1 is the first of only two points, so Delete refuses it. Further down, row 3 can go
    // although it is the last, because there are three points by then.
    setPressureCell(window.grid, 1, 0);
    window.cmdDelete->click();
    EXPECT_EQ(QStringList { "You cannot delete the first or last row" }, shell.scripted().messages());
    window.cmdAdd->click();
    // A name is ready even though this save must fail, so the absent file comes from the empty row
    // and not from a cancelled dialog.
    shell.scripted().chooseFile(home.file("P1"));
    window.cmdSave->click();
    EXPECT_FALSE(home.exists("P1.PRE"));
    EXPECT_EQ("Please fill in empty rows prior to saving", shell.scripted().lastMessage());
    // Add put its empty row after the two points. Removing it leaves the starting profile, which
    // can be saved.
    setPressureCell(window.grid, 3, 0);
    window.cmdDelete->click();
    shell.scripted().chooseFile(home.file("P1"));
    window.cmdSave->click();
    EXPECT_EQ("60\r\n\r\n\r\n\r\n\r\n\r\n0,10\r\n60,10\r\n", home.read("P1.PRE"));
    EXPECT_EQ("P1.PRE", window.cmbFile->currentText());
    EXPECT_EQ((QStringList { "<NEW>", "P1.PRE" }),
        (QStringList { window.cmbFile->itemText(0), window.cmbFile->itemText(1) }));
}

// Texts the controller's file held go back as they were, numbers or not; only what is typed is
// checked, and a typed number saves.
TEST_F(Pressure, AFilesOwnTextsAreSavedAsTheyWere)
{
    const QByteArray header = "abc\r\n\r\n\r\n\r\n\r\n\r\n";
    // Opening sorts the rows by number to 2, 5, 30, with x last as it has none. Row 1 is therefore
    // the 2,8 line, although it is third in the file.
    home.write("A.PRE", header + "30,5,7\r\n5 , 12\r\n2,8\r\nx,1\r\n");
    frmPressure window(shell);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.openOn("A.PRE");
    setPressureCell(window.grid, 1, 1);
    window.cellEditor->open();
    ASSERT_EQ(window.cellEditor->textBox(), QApplication::focusWidget());
    // Nothing is selected by hand here: the 8 becomes 9 and not 89 because opening the cell
    // readies its text to be typed over.
    QTest::keyClicks(QApplication::focusWidget(), "9");
    window.cmdSave->click();
    EXPECT_EQ(QStringList(), shell.scripted().messages());
    EXPECT_EQ(header + "2,9\r\n5 , 12\r\n30,5,7\r\nx,1\r\n", home.read("A.PRE"));
}

// A value typed into the grid is in the document at once, before the cell is left: closing
// asks the save question, and No leaves the file as it was.
TEST_F(Pressure, ATypedCellReachesTheDocumentAndTheSaveQuestion)
{
    home.write("A.PRE", "60\r\n\r\n\r\n\r\n\r\n\r\n0,10\r\n60,10\r\n");
    frmPressure window(shell);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.openOn("A.PRE");
    const QModelIndex second = window.grid->model()->index(2, 1);
    // An item view takes its mouse events on the viewport, and visualRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(window.grid->viewport(), Qt::LeftButton, {}, window.grid->visualRect(second).center());
    ASSERT_EQ(window.cellEditor->textBox(), QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), "7");
    // The editor is still open here, so the profile, the grid and the chart have all followed the
    // key itself and not the end of the edit.
    EXPECT_EQ("7", window.profile().points.at(1).pressure.display());
    EXPECT_EQ("7", second.data().toString());
    EXPECT_EQ((QList<QPointF> { { 0, 10 }, { 60, 7 } }), window.chartPoints());
    shell.scripted().answer(Prompts::Answer::No);
    window.close();
    EXPECT_EQ(QStringList { "Do you want to save the changes?" }, shell.scripted().messages());
    EXPECT_EQ("60\r\n\r\n\r\n\r\n\r\n\r\n0,10\r\n60,10\r\n", home.read("A.PRE"));
}

// Look only: a refused Save, the refused cell open in the cell editor with its text selected.
TEST_F(Pressure, DISABLED_ShowRefusedCell)
{
    home.write("Ramp.PRE", "90\r\n\r\n\r\n\r\n\r\n\r\n0,10\r\n15,25\r\n30,40\r\n");
    frmPressure window(shell);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    window.openOn("Ramp.PRE");
    setPressureCell(window.grid, 2, 1);
    window.cellEditor->open();
    // Digits and points pass the key filter, so 2..5 can be typed; it is Save that finds it is no
    // number.
    QTest::keyClicks(window.cellEditor->textBox(), "2..5");
    window.cmdSave->click();
    showForScreenshot(window);
}

TEST_F(Pressure, DISABLED_Show)
{
    // Five points that rise and fall over the full 90 minutes give the chart a curve worth looking
    // at.
    home.write("Ramp.PRE", "90\r\n\r\n\r\n\r\n\r\n\r\n0,10\r\n15,25\r\n30,40\r\n60,35\r\n90,12\r\n");
    frmPressure window(shell);
    window.openOn("Ramp.PRE");
    showForScreenshot(window);
}

} // namespace

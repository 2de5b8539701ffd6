/*
 * Drives the setup window through its real widgets and checks that what the pages show agrees with
 * the record the window's editor holds. PagesTest opens the window on a dead port and can feed it
 * altered copies of the canonical setup; CalibrationGridTest builds on that for the tool table's
 * cells and keys. The print tests start a print, let the event loop run until printFinished, then
 * count the PDF's pages with an outside program. Prompts and the print dialog are answered by
 * script, so an answer has to be in place before the click that needs it.
 */
#include "setupshell.h"

#include "core/twips.h"
#include "core/ui/printchoice.h"
#include "support/qtprinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Record keys are this prefix plus a field name, so Cal + "g_chkAutoCal" reads one field of the
// calibration page.
const QString Cal = QStringLiteral("ucCalibrateTool1.");
const QString Edge = QStringLiteral("ucEdgeFinder1.");

// Gives the canonical setup with some lines replaced. Line numbers count from 1, so { 74, "0" }
// overwrites all[73], and a number past the end of the file is not allowed.
QByteArray setupWith(const QList<QPair<int, QByteArray>> &lines)
{
    QList<QByteArray> all = canonicalSetup().split('\n');
    // The split at LF leaves a CR on the end of a CR LF line; the new text gets one too, so the
    // join ends it with CR LF.
    for (const auto &line : lines)
        all[line.first - 1] = line.second + '\r';
    return all.join('\n');
}

class PagesTest : public SetupWindowTest
{
protected:
    // The port has to be dead before open(), which loads at once. Clearing the prompts afterwards
    // lets a test count only the messages it causes itself.
    void openDead()
    {
        useDeadPort();
        open();
        prompts.clear();
    }
    void load(const QByteArray &bytes)
    {
        home.write(QStringLiteral("page.set"), bytes);
        // The clicks before were edits: their save question is answered No.
        if (window->editor().document().changed())
            prompts.answer(Prompts::Answer::No);
        // Answers are queued in the order they are asked for: the save question first, if there is
        // one, then the file.
        prompts.chooseFile(home.file(QStringLiteral("page.set")));
        window->cmdLoad_Click();
    }
    // Reads the record and not the widget, so a match proves that an edit or a load reached the
    // data.
    QString field(const QString &key) { return window->editor().record().text(key); }
    QWidget *page(const char *name) { return control<QWidget>(QString::fromLatin1(name)); }
    // Asks for the control's own hidden flag. isVisible() would also be false when only a parent
    // is hidden.
    bool shown(const char *name, QWidget *within)
    {
        return !control<QWidget>(QString::fromLatin1(name), within)->isHidden();
    }
};

TEST_F(PagesTest, CalibrationChoiceAndModeShowTheirControls)
{
    openDead();
    window->selectTab(8);
    QWidget *cal = page("ucCalibrateTool1");
    auto *manual = control<QRadioButton>(QStringLiteral("optManual"), cal);
    auto *automatic = control<QRadioButton>(QStringLiteral("optAuto"), cal);
    // At the start neither is chosen, both groups show, and the field reads 1.
    EXPECT_FALSE(manual->isChecked());
    EXPECT_FALSE(automatic->isChecked());
    EXPECT_EQ(QStringLiteral("1"), field(Cal + "g_chkAutoCal"));
    EXPECT_TRUE(shown("fraManual", cal));
    EXPECT_TRUE(shown("fraAuto", cal));
    // This mode is the record's 2, which is why the first step below expects mode 2 before any
    // mode button is clicked.
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("optXYZModifiers"), cal)->isChecked());

    // The steps build on each other: each click starts from the state the last one left. optXYZ,
    // for example, still expects autoCal 1 because optAuto came before it, so reordering the rows
    // changes the expected values.
    const struct
    {
        const char *click;
        const char *autoCal;
        const char *mode;
        // Mode 1 hides the grid and the zero box and shows chkSkipZ; modes 0 and 2 do the reverse.
        // The autoGroup column follows the manual or automatic choice alone.
        bool autoGroup, grid, zero, skipZ;
    } steps[] = {
        { "optManual", "0", "2", false, true, true, false },
        { "optAuto", "1", "2", true, true, true, false },
        { "optXYZ", "1", "1", true, false, false, true },
        { "optZModifiers", "1", "0", true, true, true, false },
        { "optXYZModifiers", "1", "2", true, true, true, false },
    };
    for (const auto &s : steps) {
        control<QRadioButton>(QString::fromLatin1(s.click), cal)->click();
        EXPECT_EQ(QString::fromLatin1(s.autoCal), field(Cal + "g_chkAutoCal")) << s.click;
        EXPECT_EQ(QString::fromLatin1(s.mode), field(Cal + "g_optCalibrate")) << s.click;
        EXPECT_TRUE(shown("fraManual", cal)) << s.click;
        EXPECT_EQ(s.autoGroup, shown("fraAuto", cal)) << s.click;
        EXPECT_EQ(s.grid, shown("grid", cal)) << s.click;
        EXPECT_EQ(s.zero, shown("chkCalTool1Zero", cal)) << s.click;
        EXPECT_EQ(s.skipZ, shown("chkSkipZ", cal)) << s.click;
    }

    // A setup read sets the choice and the mode as the clicks do.
    load(setupWith({ { 74, "0" }, { 145, "1" } }));
    EXPECT_TRUE(manual->isChecked());
    EXPECT_FALSE(shown("fraAuto", cal));
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("optXYZ"), cal)->isChecked());
    EXPECT_TRUE(shown("chkSkipZ", cal));
    // The same window now reads the opposite values, which shows that a load brings hidden
    // controls back as well as hiding them.
    load(setupWith({ { 74, "1" }, { 145, "0" } }));
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_TRUE(shown("fraAuto", cal));
    EXPECT_TRUE(shown("grid", cal));
}

class CalibrationGridTest : public PagesTest
{
protected:
    void SetUp() override
    {
        // The base set-up connects the link and must run before the window opens. A failed ASSERT
        // here keeps the test body from running with a null editor.
        PagesTest::SetUp();
        openDead();
        window->selectTab(8);
        grid = control<QTableWidget>(QStringLiteral("grid"), page("ucCalibrateTool1"));
        editor = grid->findChild<QLineEdit *>(QStringLiteral("txtSelect"));
        ASSERT_NE(nullptr, editor);
    }
    // Scrolls first, because visualItemRect gives viewport coordinates and a click on a row out of
    // view would miss. Row 0 holds the headings, so tools start at row 1.
    void click(int row, int column)
    {
        grid->scrollToItem(grid->item(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
    }
    // Keys go to the cell editor while it is open and to the table otherwise. The cast gives both
    // branches of the conditional one pointer type.
    void key(Qt::Key k) { QTest::keyClick(editor->isVisible() ? static_cast<QWidget *>(editor) : grid, k); }
    std::pair<int, int> current() const { return { grid->currentRow(), grid->currentColumn() }; }

    QTableWidget *grid = nullptr;
    QLineEdit *editor = nullptr;
};

TEST_F(CalibrationGridTest, HeadingsAndCellsOfTheTable)
{
    // One heading row and 32 tools: row r belongs to tool index r - 1, so row 32 writes index 31.
    EXPECT_EQ(33, grid->rowCount());
    QStringList headings;
    for (int c = 0; c < 6; ++c)
        headings << grid->item(0, c)->text();
    EXPECT_EQ(
        QStringList({ "Tools", "Calib X", "Calib Y", "Z Height", "Before Calibrate", "After Calibrate" }), headings);
    click(1, 1);
    // No Enter follows and focus stays put, so the record has to keep up with the typing itself.
    QTest::keyClicks(editor, QStringLiteral("1.5"));
    EXPECT_EQ(QStringLiteral("1.5"), field(Cal + "g_txtToolX(0)")) << "row 1 is tool index 0";
    click(32, 0);
    ASSERT_TRUE(editor->isVisible()) << "the Tools column is editable";
    QTest::keyClicks(editor, QStringLiteral("T32"));
    EXPECT_EQ(QStringLiteral("T32"), field(Cal + "g_txtCalibrateTools(31)"));
}

TEST_F(CalibrationGridTest, KeyMoves)
{
    click(7, 5);
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(8, 0), current()) << "Enter at the last column goes to Tools of the next row";
    EXPECT_TRUE(editor->isVisible());
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(8, 1), current());
    // The last cell of the table has no next row, so Enter stays there and leaves the editor open.
    click(32, 5);
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(32, 5), current());
    EXPECT_TRUE(editor->isVisible());
    click(1, 2);
    key(Qt::Key_Up);
    EXPECT_EQ(std::make_pair(1, 2), current());
    EXPECT_FALSE(editor->isVisible()) << "Up in row 1 closes the editor";
    // Keys in another field of the page move nothing in the grid.
    click(4, 3);
    auto *thickness = control<QLineEdit>(QStringLiteral("txtProbeThick"), page("ucCalibrateTool1"));
    thickness->setFocus();
    QTest::keyClick(thickness, Qt::Key_Down);
    EXPECT_EQ(std::make_pair(4, 3), current());
}

TEST_F(CalibrationGridTest, EditorHoldsThirtyEightCharacters)
{
    const QString longText = QStringLiteral("G1 X10 Y10 Z5 F100 M3 S1000 G4 P500 M5 G0 Z20");
    ASSERT_GT(longText.size(), 38);
    // Setting the item's text goes round the editor and its limit, so all 45 characters reach the
    // record.
    grid->item(3, 4)->setText(longText);
    EXPECT_EQ(longText, field(Cal + "g_txtToolBefore(2)"));
    click(3, 4);
    EXPECT_EQ(longText.left(38), editor->text());
    EXPECT_EQ(longText, grid->item(3, 4)->text()) << "the cell keeps its text until typed into";
    // End puts the cursor behind character 38, and Backspace leaves 37. That first edit copies the
    // editor's text to the cell, so the 7 characters beyond the limit are lost too: 45 becomes 37,
    // ending in "P500 M".
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(longText.left(37), grid->item(3, 4)->text());
    EXPECT_EQ(longText.left(37), field(Cal + "g_txtToolBefore(2)"));
}

TEST_F(PagesTest, EdgeFinderRowsFollowTheirFindType)
{
    openDead();
    window->selectTab(12);
    QWidget *edge = page("ucEdgeFinder1");
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(QStringLiteral("P%1").arg(i), control<QLabel>(QStringLiteral("labProgram(%1)").arg(i), edge)->text());
        EXPECT_EQ(0, control<QComboBox>(QStringLiteral("cmbFind(%1)").arg(i), edge)->currentIndex());
        EXPECT_EQ(QStringLiteral("Min"), control<QLabel>(QStringLiteral("labP1(%1)").arg(i), edge)->text());
        EXPECT_TRUE(control<QWidget>(QStringLiteral("txtP4(%1)").arg(i), edge)->isHidden());
    }
    // The rows stand 310 twips apart: the sixteenth 4650 below the first.
    const int dpi = edge->logicalDpiY();
    // Both positions are converted before subtracting, so any rounding falls as it does for the
    // placed widgets. At 96 dpi that is 410 - 100 = 310 pixels.
    EXPECT_EQ(Twips::toPixels(1500 + 4650, dpi) - Twips::toPixels(1500, dpi),
        control<QWidget>(QStringLiteral("txtP1(15)"), edge)->y()
            - control<QWidget>(QStringLiteral("txtP1(0)"), edge)->y());

    // Program 3 read as a corner shows its X and Y values; row 2 stays a hole.
    load(setupWith({ { 411, "0,1,2,0,7,8,0,9" }, { 412, "2,1,2,1,3,4,0,5" } }));
    const char *const cornerOnly[] = { "chkP3", "labP4", "txtP4", "labP5", "txtP5", "chkP6", "labP7", "txtP7" };
    for (const char *name : cornerOnly) {
        EXPECT_FALSE(control<QWidget>(QStringLiteral("%1(3)").arg(QLatin1String(name)), edge)->isHidden()) << name;
        EXPECT_TRUE(control<QWidget>(QStringLiteral("%1(2)").arg(QLatin1String(name)), edge)->isHidden()) << name;
    }
    EXPECT_EQ(QStringLiteral("X1"), control<QLabel>(QStringLiteral("labP1(3)"), edge)->text());
    EXPECT_EQ(QStringLiteral("X2"), control<QLabel>(QStringLiteral("labP2(3)"), edge)->text());
    EXPECT_EQ(QStringLiteral("3"), control<QLineEdit>(QStringLiteral("txtP4(3)"), edge)->text());

    // Back to a boss: the corner values hide and keep what they hold.
    control<QComboBox>(QStringLiteral("cmbFind(3)"), edge)->setCurrentIndex(1);
    EXPECT_EQ(QStringLiteral("Min"), control<QLabel>(QStringLiteral("labP1(3)"), edge)->text());
    EXPECT_TRUE(control<QWidget>(QStringLiteral("txtP4(3)"), edge)->isHidden());
    EXPECT_EQ(QStringLiteral("3"), field(Edge + "g_txtP4(3)"));
    // The find type is stored as the combo box's index, here 1 for a boss.
    EXPECT_EQ(QStringLiteral("1"), field(Edge + "g_cmbProgram(3)"));
    control<QLineEdit>(QStringLiteral("txtP7(3)"), edge)->setText(QStringLiteral("9"));
    EXPECT_EQ(QStringLiteral("9"), field(Edge + "g_txtP7(3)")) << "a hidden value is still a value";
}

// Pages of a PDF as poppler's pdfinfo counts them; -1 when it cannot say.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { path });
    // The wait also fails when pdfinfo is not installed or takes over 30 seconds, so both give -1.
    if (!info.waitForFinished(30000))
        return -1;
    for (const QByteArray &line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The parameter is the tab selected before printing, which must be selected again afterwards.
class PrintTest : public PagesTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(PrintTest, EveryTabOnAPageOfItsOwn)
{
    const int before = GetParam();
    openDead();
    window->selectTab(before);
    // Drops whatever selecting the tab raised, so the message check at the end covers the print
    // alone.
    prompts.clear();
    const QString pdf = home.file(QStringLiteral("setup.pdf"));
    // printTo returns while pages are still to come, so this local printer has to outlive the wait
    // for printFinished.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    window->setPrintInterval(1);
    // The spy must exist before the print starts, or an early signal would be missed.
    QSignalSpy done(window.get(), &frmSetup::printFinished);
    window->printTo(printer);
    EXPECT_TRUE(window->printing());
    ASSERT_TRUE(done.wait(30000));
    EXPECT_FALSE(window->printing());
    EXPECT_EQ(17, pdfPages(pdf));
    // With the variable set, the PDF is kept as, say, setup-print-5.pdf. QFile::copy does not
    // overwrite, so an earlier copy stays.
    if (const QString keep = qEnvironmentVariable("TORVANE_SHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, QStringLiteral("%1/setup-print-%2.pdf").arg(keep).arg(before));
    EXPECT_EQ(before, window->selectedTab());
    EXPECT_EQ(QStringList(), prompts.messages()) << "no warning while printing, nor when tab 17 comes back";
    EXPECT_EQ(QPageLayout::Portrait, printer.pageLayout().orientation());
}

TEST_F(PagesTest, PrinterThatCannotStartSaysSoAndKeepsTheTab)
{
    openDead();
    window->selectTab(3);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the file cannot be opened. The failure is known when printTo
    // returns, and no signal is awaited.
    printer.setOutputFileName(home.file(QStringLiteral("no/such/folder/setup.pdf")));
    window->printTo(printer);
    EXPECT_FALSE(window->printing());
    EXPECT_EQ(3, window->selectedTab());
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_FALSE(prompts.lastMessage().isEmpty());
}

// "Print Setup File" goes through the print dialog; with no printer installed the dialog
// comes up on a PDF file, and the print goes there.
TEST_F(PagesTest, PrintSetupFileWithoutAPrinterPrintsToAPdf)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    openDead();
    window->setPrintInterval(1);
    QString offered;
    int asked = 0;
    // Stands in for the dialog. It holds references to this test's locals, so it is taken out
    // again before they go.
    PrintChoice::setChooser([&](QPrinter &printer) {
        ++asked;
        // Left empty for any other output format, which makes the file name check below fail.
        offered = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        // Moves the output into the test's own folder, away from the offered path.
        printer.setOutputFileName(home.file(QStringLiteral("setup.pdf")));
        return true;
    });
    QSignalSpy done(window.get(), &frmSetup::printFinished);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    PrintChoice::setChooser({});
    EXPECT_EQ(1, asked) << "the print dialog is asked";
    EXPECT_TRUE(offered.endsWith(QStringLiteral("Setup.pdf"))) << offered.toStdString();
    ASSERT_TRUE(done.wait(30000)) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(17, pdfPages(home.file(QStringLiteral("setup.pdf"))));
    EXPECT_EQ(QStringList(), prompts.messages()) << "not \"The printer could not be started.\"";
}

TEST_F(PagesTest, CancelInThePrintDialogPrintsNothing)
{
    openDead();
    // False is the dialog's Cancel; the click must then neither start a print nor raise a message.
    PrintChoice::setChooser([](QPrinter &) { return false; });
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    PrintChoice::setChooser({});
    EXPECT_FALSE(window->printing());
    EXPECT_EQ(QStringList(), prompts.messages());
}

INSTANTIATE_TEST_SUITE_P(ReturnTab, PrintTest, ::testing::Values(5, 17));

} // namespace

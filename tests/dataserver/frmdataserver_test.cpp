// The data-server configuration window, driven as the operator drives it.
#include "core/ui/gridcelleditor.h"
#include "core/vartext.h"
#include "dataserver/ui/frmdataserver.h"
#include "support/screenshot.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the stops and restarts the window asks for, so a test can tell whether a save went ahead
// without any real server running. stop() reports success each time, so the tests here run with a
// server that can be stopped.
class NoServer : public DsServerSwitch
{
public:
    bool stop() override
    {
        ++stops;
        return true;
    }
    void restart() override { ++restarts; }
    int stops = 0;
    int restarts = 0;
};

// Each test gets its own home folder, configuration folder, scripted prompts and counting server.
// The window stays null until open() is called, so a test first writes the files the window is to
// load and then opens it. The helpers row(), texts() and clickCell() go through the window pointer
// and need it set.
class frmDataServerTest : public ::testing::Test
{
protected:
    frmDataServerTest()
        : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        // The members exist before this body runs: config already has its path, and the
        // initialiser list has already read the old value. Reading it after this line would save
        // the temporary path instead.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    ~frmDataServerTest() override
    {
        // The window goes first, while the variable still points at the temporary folder and the
        // prompts and server it was given are still alive.
        window.reset();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    frmDataServer &open()
    {
        // The new window is built before the assignment destroys the old one. A reference returned
        // by an earlier open() dangles after the next call, so tests that open more than once go
        // through the window member or take a fresh reference.
        window = std::make_unique<frmDataServer>(prompts, server, "/opt/torvane/TorvaneDS");
        window->show();
        return *window;
    }
    QString entry(const QString &name = "TorvaneDS.desktop") const
    {
        // An empty name gives the autostart folder itself, which the startup test uses to create
        // it.
        return QDir(config.path()).filePath("autostart/" + name);
    }
    QStringList row(int r) const
    {
        QStringList out;
        // A cell without an item reads as an empty string, so rows compare by what is shown,
        // whether or not an item was ever made. Row 0 holds the headings and column 0 the line
        // number, so data starts at row 1, column 1.
        for (int c = 0; c < window->grid->columnCount(); ++c) {
            const QTableWidgetItem *item = window->grid->item(r, c);
            out << (item ? item->text() : QString());
        }
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (QLineEdit *box : window->txtData)
            out << box->text();
        return out;
    }
    // Clicks a cell of the grid, as the operator does.
    void clickCell(int r, int c)
    {
        QTableWidget *g = window->grid;
        // visualRect() answers in viewport coordinates, so the click has to be sent to the
        // viewport and not to the table. The indexes count the heading row and the line-number
        // column.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, c)).center());
    }

    TempHome home;
    QTemporaryDir config;
    ScriptedPrompts prompts;
    NoServer server;
    std::unique_ptr<frmDataServer> window;

private:
    QByteArray m_oldConfig;
};

} // namespace

TEST_F(frmDataServerTest, OpensWithTheSettingsAndTheFileOfTheirModeAndLayout)
{
    home.write("Torvane.ini", "[Settings]\r\nGlobalDS=0\r\nMultipleDS=True\r\nIncludeCount=1\r\n");
    // The two names differ in case on purpose. A plain byte order would put "PART7.TJB" before
    // "a.tjb", so the list order expected below shows a sort that ignores case, and both spellings
    // of the extension are found.
    for (const char *job : { "PART7.TJB", "a.tjb" })
        home.write(job, "");
    // The file has a full line, a blank line, and a short line with no line end. The blank line
    // makes no row, so "R2" is numbered 2, and its three fields are filled up with empty cells to
    // the width of the layout.
    home.write("a.csv", "\"2\",\"R1\",\"x\",\"y\",\"z\",\"w\"\r\n\r\n\"1\",\"R2\",\"q\"");
    frmDataServer &w = open();
    EXPECT_EQ("Configure Data Server", w.windowTitle());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "fixed size";
    EXPECT_FALSE(w.chkStartupDS->isChecked());
    EXPECT_FALSE(w.chkGlobal->isChecked());
    EXPECT_TRUE(w.optMultiple->isChecked());
    EXPECT_TRUE(w.chkCount->isChecked());
    EXPECT_TRUE(w.fraMultiple->isVisible());
    EXPECT_FALSE(w.fraSingle->isVisible());
    EXPECT_TRUE(w.cmbJob->isVisible());
    EXPECT_EQ((QStringList { "a.tjb", "PART7.TJB" }), (QStringList { w.cmbJob->itemText(0), w.cmbJob->itemText(1) }));
    EXPECT_EQ("a.tjb", w.cmbJob->currentText());

    ASSERT_EQ(4, w.grid->rowCount()) << "headings, two data rows, the new-row line";
    EXPECT_EQ((QStringList { "Line", "Count", "Refno", "V Text #1", "V Text #2", "V Text #3", "V Text #4" }), row(0));
    EXPECT_EQ((QStringList { "1", "2", "R1", "x", "y", "z", "w" }), row(1));
    EXPECT_EQ((QStringList { "2", "1", "R2", "q", "", "", "" }), row(2));
    EXPECT_EQ((QStringList { "*", "", "", "", "", "", "" }), row(3));
}

TEST_F(frmDataServerTest, ColumnWidthsFollowTheLayout)
{
    frmDataServer &w = open();
    // A twip is 1/1440 inch. At 96 dpi a width of 400 twips is 26.67, rounded to 27 pixels, and
    // 2496 twips is 166.4, rounded to 166.
    const auto px = [&](int twips) { return qRound(twips * w.logicalDpiX() / 1440.0); };
    struct Case
    {
        bool count;
        QList<int> twips;
    };
    const Case cases[] = {
        { false, { 400, 2496, 2496, 2496, 2496 } },
        { true, { 400, 600, 1877, 1877, 1877, 1877, 1877 } },
    };
    for (const Case &c : cases) {
        // click() toggles the box, so it is used just where the state differs from the case. The
        // first case runs on the state the window opens with, the second after one click.
        if (w.chkCount->isChecked() != c.count)
            w.chkCount->click();
        // This stops the test on a wrong column count, because the loop below uses the expected
        // count as its column index.
        ASSERT_EQ(c.twips.size(), w.grid->columnCount());
        for (int i = 0; i < c.twips.size(); ++i)
            // At least the layout's width; wider where the heading needs it to show whole.
            EXPECT_GE(w.grid->columnWidth(i), px(c.twips[i])) << c.count << " column " << i;
        EXPECT_EQ(2, w.grid->rowCount()) << "a fresh grid: headings and the new-row line";
    }
}

TEST_F(frmDataServerTest, EverySwitchReloadsTheFileAndDropsUnsavedEdits)
{
    home.write("P.TJB", "");
    // The second line is short, so it shows the padding in the grid, while the single-line boxes
    // show the first line.
    home.write("P.csv", "\"a\",\"b\",\"c\",\"d\"\r\n\"e\",\"f\"\r\n");
    home.write("Global.csv", "\"G\"\r\n");
    frmDataServer &w = open();
    EXPECT_TRUE(w.optSingle->isChecked()) << "single line by default";
    EXPECT_EQ((QStringList { "a", "b", "c", "d" }), texts());
    // This edit is never saved. The later switches have to lose it, and the last check of the
    // boxes looks for the "a" of the file.
    w.txtData[0]->setText("edited");

    w.optMultiple->click();
    EXPECT_TRUE(w.fraMultiple->isVisible());
    EXPECT_FALSE(w.fraSingle->isVisible());
    ASSERT_EQ(4, w.grid->rowCount());
    EXPECT_EQ((QStringList { "2", "e", "f", "", "" }), row(2));

    w.chkCount->click();
    EXPECT_EQ((QStringList { "1", "a", "b", "c", "d", "", "" }), row(1))
        << "a four-field line read in the count layout: its first two texts in Count and Refno";

    w.chkGlobal->click();
    EXPECT_FALSE(w.cmbJob->isVisible());
    EXPECT_FALSE(w.labJob->isVisible());
    // One line in Global.csv gives three rows: the headings, the data row and the new-row line.
    ASSERT_EQ(3, w.grid->rowCount());
    EXPECT_EQ((QStringList { "1", "G", "", "", "", "", "" }), row(1));

    // The way back is taken in two steps, first to the job's file and then to the single-line
    // boxes, each step reading the file chosen at that moment.
    w.chkGlobal->click();
    w.optSingle->click();
    EXPECT_EQ((QStringList { "a", "b", "c", "d" }), texts()) << "the edit was dropped";
    EXPECT_TRUE(prompts.messages().isEmpty()) << "nothing is asked";
    EXPECT_EQ(0, server.stops) << "nothing is written before Save";
    EXPECT_EQ("\"a\",\"b\",\"c\",\"d\"\r\n\"e\",\"f\"\r\n", home.read("P.csv"));
}

TEST_F(frmDataServerTest, SaveWritesTheEditorOfTheModeAndTheSwitches)
{
    home.write("P.TJB", "");
    frmDataServer &w = open();
    EXPECT_EQ((QStringList { "", "", "", "" }), texts()) << "no file: empty boxes";
    w.txtData[0]->setText("SN $$YYYY$$");
    EXPECT_EQ(modMain::ExpandVariableText("SN $$YYYY$$"), w.labProcessed[0]->text());
    // The check above would also hold if neither side expanded anything; this one rules that out.
    EXPECT_NE("SN $$YYYY$$", w.labProcessed[0]->text()) << "the date code is expanded";
    w.txtData[2]->setText("C");
    w.cmdSave->click();
    // Boxes left empty are written as empty quoted fields, so "C" keeps its third place when the
    // line is read again.
    EXPECT_EQ("\"SN $$YYYY$$\",\"\",\"C\",\"\"\r\n", home.read("P.csv"));
    // There was no settings file before this save, so all three keys come from the window.
    // MultipleDS is written as True or False, the other two as 1 or 0.
    EXPECT_EQ("[Settings]\r\nGlobalDS=0\r\nMultipleDS=False\r\nIncludeCount=0\r\n", home.read("Torvane.ini"));
    EXPECT_EQ(1, server.stops);
    EXPECT_EQ(1, server.restarts);
    EXPECT_TRUE(w.isVisible()) << "the window stays open";

    // Multiple lines with count: the grid's rows, the new-row line left out.
    w.optMultiple->click();
    // The three switches are set before the grid is filled, because each one reloads the file and
    // would drop the rows put in below.
    w.chkCount->click();
    w.chkGlobal->click();
    {
        // The guard spans the direct cell writes and ends with this block, before Save is clicked.
        GridCellEditor::Filling filling(*w.cellEditor());
        w.grid->setRowCount(4);
        const QStringList cells[]
            = { { "1", "3", "R1", "x", "", "", "" }, { "2", "", "", "", "", "", "" }, { "*", "", "", "", "", "", "" } };
        // Row r of the table goes to grid row r + 1, below the headings. The grid takes ownership
        // of each new item and deletes the one it replaces.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 7; ++c)
                w.grid->setItem(r + 1, c, new QTableWidgetItem(cells[r][c]));
    }
    w.cmdSave->click();
    // Seven columns become six fields, because the line number is not stored. A row that is empty
    // throughout is still written, as six empty fields; just the "*" line is left out.
    EXPECT_EQ("\"3\",\"R1\",\"x\",\"\",\"\",\"\"\r\n\"\",\"\",\"\",\"\",\"\",\"\"\r\n", home.read("Global.csv"));
    EXPECT_EQ("[Settings]\r\nGlobalDS=1\r\nMultipleDS=True\r\nIncludeCount=1\r\n", home.read("Torvane.ini"));
    // Save writes the file now in use, so the job's file keeps what the first save put there.
    EXPECT_EQ("\"SN $$YYYY$$\",\"\",\"C\",\"\"\r\n", home.read("P.csv"));

    // A comma is refused with a message, and nothing is touched.
    w.optSingle->click();
    // Box index 1 is the one the message calls "V Text #2".
    w.txtData[1]->setText("1,5");
    w.cmdSave->click();
    EXPECT_TRUE(prompts.lastMessage().startsWith("SaveFile-V Text #2 holds a comma"))
        << prompts.lastMessage().toStdString();
    // The two earlier saves account for both stops, so the refusal comes before the server is
    // stopped. The settings still say MultipleDS=True although single line is now chosen, which
    // shows that they were not written either.
    EXPECT_EQ(2, server.stops);
    EXPECT_EQ("[Settings]\r\nGlobalDS=1\r\nMultipleDS=True\r\nIncludeCount=1\r\n", home.read("Torvane.ini"));
}

TEST_F(frmDataServerTest, TheStartupBoxShowsAndWritesTheEntry)
{
    home.write("P.TJB", "");
    // An entry of another name leaves the box unticked.
    QDir().mkpath(entry(""));
    // The name differs from the real entry in letter case alone, so this test needs a file system
    // that tells the two apart.
    QFile other(entry("torvaneds.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_FALSE(open().chkStartupDS->isChecked());

    window->chkStartupDS->click();
    window->cmdSave->click();
    QFile written(entry());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The line breaks at both ends make this match one whole line of the entry. It carries the
    // home folder of this test and the program path that open() passes in.
    EXPECT_TRUE(written.readAll().contains(
        "\nExec=env \"TORVANE_HOME=" + home.path().toUtf8() + "\" \"/opt/torvane/TorvaneDS\"\n"));
    written.close();
    EXPECT_TRUE(QFile::exists(entry("torvaneds.desktop"))) << "the other entry is left alone";
    // open() replaces the window here, so the tick comes from the entry on disk and not from the
    // earlier click. The lines after it use the window member for the same reason.
    EXPECT_TRUE(open().chkStartupDS->isChecked()) << "opened again, the box shows the entry";

    window->chkStartupDS->click();
    window->cmdSave->click();
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_FALSE(open().chkStartupDS->isChecked());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(frmDataServerTest, ImportFillsTheGridAndReachesTheFileWithSave)
{
    home.write("Torvane.ini", "[Settings]\r\nGlobalDS=1\r\nMultipleDS=True\r\n");
    home.write("Global.csv", "\"old\"\r\n");
    home.write("in/rows.CSV", "\"i1\",\"j1\"\r\n\"i2\"\r\n");
    frmDataServer &w = open();
    // The answer is scripted before the click, because the import has run to its end when click()
    // returns.
    prompts.chooseFile(home.file("in/rows.CSV"));
    w.cmdImport->click();
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ("CSV Files|*.CSV|All Files|*.*", prompts.shown()[0].request.filter);
    EXPECT_EQ("csv", prompts.shown()[0].request.defaultExt);
    // Two imported lines plus headings and new-row line make four rows, so the import replaces the
    // "old" row and does not add to it.
    ASSERT_EQ(4, w.grid->rowCount());
    EXPECT_EQ((QStringList { "1", "i1", "j1", "", "" }), row(1));
    EXPECT_EQ("\"old\"\r\n", home.read("Global.csv")) << "imported rows reach the file with Save";
    w.cmdSave->click();
    // The short second line is filled up to the four fields of the layout without count.
    EXPECT_EQ("\"i1\",\"j1\",\"\",\"\"\r\n\"i2\",\"\",\"\",\"\"\r\n", home.read("Global.csv"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << "the file read at opening is unchanged: no question";

    // A cancelled dialog changes nothing; a file that cannot be read says so.
    w.cmdImport->click();
    // No file was scripted for this second dialog, which counts as cancelling it. The four rows of
    // the first import stay.
    EXPECT_EQ(4, w.grid->rowCount());
    prompts.chooseFile(home.file("missing.csv"));
    w.cmdImport->click();
    EXPECT_TRUE(prompts.lastMessage().startsWith("Import Failed -")) << prompts.lastMessage().toStdString();
    EXPECT_EQ(4, w.grid->rowCount());
}

TEST_F(frmDataServerTest, TheEditBoxWritesItsCellAndTheKeysMoveIt)
{
    home.write("Torvane.ini", "[Settings]\r\nGlobalDS=1\r\nMultipleDS=True\r\n");
    home.write("Global.csv", "\"a\",\"b\",\"c\",\"d\"\r\n\"e\",\"f\",\"g\",\"h\"\r\n");
    frmDataServer &w = open();
    clickCell(1, 2);
    ASSERT_TRUE(w.txtSelect()->isVisible());
    EXPECT_EQ("b", w.txtSelect()->text());
    EXPECT_EQ("b", w.txtSelect()->selectedText()) << "the whole text selected";
    QTest::keyClicks(w.txtSelect(), "XY");
    // The typed text replaced the selected "b", and the cell already holds it while the edit box
    // is still open: no Enter or change of focus is needed.
    EXPECT_EQ("XY", row(1)[2]);

    // Right at the end of the text moves on, up to the last column.
    QTest::keyClick(w.txtSelect(), Qt::Key_Right);
    // Typing left the caret behind "XY", so a single Right leaves the cell.
    EXPECT_EQ(3, w.grid->currentColumn());
    EXPECT_EQ("c", w.txtSelect()->text());
    QTest::keyClick(w.txtSelect(), Qt::Key_Right);
    QTest::keyClick(w.txtSelect(), Qt::Key_Right);
    // Columns run from 0 to 4 in this layout. Two presses from column 3 end at column 4 and do not
    // wrap to the next row.
    EXPECT_EQ(4, w.grid->currentColumn());
    // Enter at the last column goes to column 1 of the next row.
    QTest::keyClick(w.txtSelect(), Qt::Key_Return);
    EXPECT_EQ(2, w.grid->currentRow());
    // The move goes to column 1 and not 0, since column 0 holds the line number.
    EXPECT_EQ(1, w.grid->currentColumn());
    EXPECT_EQ("e", w.txtSelect()->text());
    // Up stops at row 1, Left at column 1; the caret in the middle only moves the caret.
    QTest::keyClick(w.txtSelect(), Qt::Key_Up);
    // The first Up went from row 2 to row 1; this second one would reach the headings in row 0 and
    // has to be stopped.
    QTest::keyClick(w.txtSelect(), Qt::Key_Up);
    EXPECT_EQ(1, w.grid->currentRow());
    // Home puts the caret at the start of the text, the place from which Left would otherwise
    // leave the cell.
    QTest::keyClick(w.txtSelect(), Qt::Key_Home);
    QTest::keyClick(w.txtSelect(), Qt::Key_Left);
    EXPECT_EQ(1, w.grid->currentColumn());
    clickCell(1, 3);
    QTest::keyClick(w.txtSelect(), Qt::Key_End);
    // The text is the single letter "c". Left takes the caret from behind it to before it, so the
    // cell stays the same.
    QTest::keyClick(w.txtSelect(), Qt::Key_Left);
    EXPECT_EQ(3, w.grid->currentColumn());
    EXPECT_TRUE(w.txtSelect()->isVisible());

    // The count box hides the edit box.
    w.chkCount->click();
    EXPECT_FALSE(w.txtSelect()->isVisible());
}

// Show the window for a screenshot: TORVANE_SHOW_SECONDS=8 with the shot tool.
TEST_F(frmDataServerTest, DISABLED_ShowForALook)
{
    // Google Test skips tests whose names start with DISABLED_ unless told to run them, so this
    // one does not hold up a normal run.
    home.write("Torvane.ini", "[Settings]\r\nGlobalDS=0\r\nMultipleDS=True\r\nIncludeCount=1\r\n");
    home.write("PART7.TJB", "");
    home.write("PART7.csv",
        "\"3\",\"R100\",\"SN %%0001.1%%\",\"LOT 7\",\"\",\"\"\r\n\"1\",\"R101\",\"SN "
        "%%0100.1%%\",\"LOT 8\",\"$$YYYY$$\",\"\"\r\n");
    open();
    // In the count layout column 3 is the first text, so the edit box stands open on the serial
    // text of the second data row.
    clickCell(2, 3);
    showForScreenshot();
}

TEST_F(frmDataServerTest, DISABLED_ShowSingleLineForALook)
{
    home.write("Torvane.ini", "[Settings]\r\nGlobalDS=1\r\n");
    home.write("Global.csv", "\"SN %%0042.1%%\",\"Made $$YYYY$$-$$MM$$-$$DD$$\",\"LOT 7\",\"\"\r\n");
    // The box is ticked for the picture alone; without Save no startup entry is written.
    open().chkStartupDS->setChecked(true);
    showForScreenshot();
}

namespace {

// A window on Global.csv in multiple-lines mode with the given rows.
class frmDataServerGrid : public frmDataServerTest
{
protected:
    frmDataServer &openWith(const QByteArray &csv, bool count)
    {
        // Settings and data are written anew on each call, so a test can open several windows in
        // turn and start each from the same state. With GlobalDS=1 no job file is needed.
        home.write("Torvane.ini",
            QByteArray("[Settings]\r\nGlobalDS=1\r\nMultipleDS=True\r\nIncludeCount=") + (count ? "1" : "0") + "\r\n");
        home.write("Global.csv", csv);
        return open();
    }
    QList<QStringList> rows() const
    {
        QList<QStringList> out;
        // Starts below the headings and includes the new-row line, so an expected list ends with
        // its "*" row.
        for (int r = 1; r < window->grid->rowCount(); ++r)
            out << row(r);
        return out;
    }
    void selectBlock(int top, int left, int bottom, int right)
    {
        // The current cell is set first, because setting it normally resets the selection to that
        // one cell and would undo the block.
        window->grid->setCurrentCell(top, left);
        window->grid->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    }
    QMenu *popup() const { return window->findChild<QMenu *>("mnuPopup"); }
    // Triggers the menu action by object name without opening the popup. A failed ASSERT leaves
    // just this helper, which is why it returns void; the calling test carries on.
    void trigger(const char *item) const
    {
        QAction *action = window->findChild<QAction *>(item);
        ASSERT_TRUE(action) << item;
        action->trigger();
    }
};

} // namespace

TEST_F(frmDataServerGrid, TypingIntoTheNewRowLineMakesItADataRow)
{
    frmDataServer &w = openWith("\"3\",\"R1\",\"a\",\"\",\"\",\"\"\r\n", true);
    // The file has one line, so row 2 is the new-row line.
    clickCell(2, 3);
    ASSERT_TRUE(w.txtSelect()->isVisible());
    QTest::keyClicks(w.txtSelect(), "new");
    EXPECT_EQ((QList<QStringList> { { "1", "3", "R1", "a", "", "", "" }, { "2", "", "", "new", "", "", "" },
                  { "*", "", "", "", "", "", "" } }),
        rows())
        << "the typed row has an empty Count; a new \"*\" line follows";
    w.cmdSave->click();
    EXPECT_EQ("\"3\",\"R1\",\"a\",\"\",\"\",\"\"\r\n\"\",\"\",\"new\",\"\",\"\",\"\"\r\n", home.read("Global.csv"));
}

TEST_F(frmDataServerGrid, ExitWithTypedRowsAsksAndEachAnswerDoesWhatItSays)
{
    const QByteArray file = "\"3\",\"R1\",\"a\",\"\",\"\",\"\"\r\n";
    // For each answer, closes says whether the window goes away and written whether the typed row
    // reaches the file.
    const struct
    {
        const char *name;
        Prompts::Answer answer;
        bool closes;
        bool written;
    } rows[] = {
        { "Cancel", Prompts::Answer::Cancel, false, false },
        { "No", Prompts::Answer::No, true, false },
        { "Yes", Prompts::Answer::Yes, true, true },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Opening again rewrites Global.csv, so no answer sees the result of the one before.
        frmDataServer &w = openWith(file, true);
        // focusWidget() gives null unless a window of the application is active, so the test waits
        // for activation before it relies on the focus.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_FALSE(w.edited());
        clickCell(2, 3);
        ASSERT_EQ(w.txtSelect(), QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), "new");
        // Cleared so that the first prompt recorded is the one Exit raises.
        prompts.clear();
        prompts.answer(r.answer);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        ASSERT_FALSE(prompts.shown().isEmpty());
        EXPECT_EQ("Do you want to save the changes?", prompts.shown().first().text);
        EXPECT_EQ(Prompts::Answer::Cancel, prompts.shown().first().defaultButton);
        EXPECT_EQ(!r.closes, w.isVisible());
        EXPECT_EQ(
            r.written ? QByteArray("\"3\",\"R1\",\"a\",\"\",\"\",\"\"\r\n\"\",\"\",\"new\",\"\",\"\",\"\"\r\n") : file,
            home.read("Global.csv"));
        if (!r.closes) {
            EXPECT_EQ((QStringList { "2", "", "", "new", "", "", "" }), row(2)) << "the typed row stays";
        }
    }
    // Nothing typed: Exit asks nothing.
    frmDataServer &w = openWith(file, true);
    prompts.clear();
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(frmDataServerGrid, InsertAndDeleteRowRenumber)
{
    frmDataServer &w = openWith("\"a\"\r\n\"b\"\r\n", true);
    // Insert works above the current row: "b" moves from row 2 to row 3 and the new row takes its
    // place and stays current, so the Delete that follows removes exactly that row.
    clickCell(2, 3);
    w.cmdInsert->click();
    EXPECT_EQ((QList<QStringList> { { "1", "a", "", "", "", "", "" }, { "2", "1", "", "", "", "", "" },
                  { "3", "b", "", "", "", "", "" }, { "*", "", "", "", "", "", "" } }),
        rows())
        << "the inserted row holds a count of 1 in the count layout";
    EXPECT_EQ(2, w.grid->currentRow());

    w.cmdDelete->click();
    EXPECT_EQ((QList<QStringList> { { "1", "a", "", "", "", "", "" }, { "2", "b", "", "", "", "", "" },
                  { "*", "", "", "", "", "", "" } }),
        rows());

    // The last data row deleted: the new-row line moves up into its place and is current.
    clickCell(2, 2);
    w.cmdDelete->click();
    EXPECT_EQ((QList<QStringList> { { "1", "a", "", "", "", "", "" }, { "*", "", "", "", "", "", "" } }), rows());
    EXPECT_EQ(2, w.grid->currentRow());
    EXPECT_EQ("", w.txtSelect()->text());
    QTest::keyClicks(w.txtSelect(), "c");
    EXPECT_EQ((QList<QStringList> { { "1", "a", "", "", "", "", "" }, { "2", "", "c", "", "", "", "" },
                  { "*", "", "", "", "", "", "" } }),
        rows());

    // On the new-row line, and on a grid without data rows, Delete Row does nothing.
    clickCell(3, 2);
    // Typing "c" turned row 2 into data and moved the new-row line to row 3. Three rows remain:
    // two of data and the "*" line.
    w.cmdDelete->click();
    EXPECT_EQ(3, rows().size());
    w.cmdClear->click();
    EXPECT_EQ((QList<QStringList> { { "*", "", "", "", "", "", "" } }), rows());
    clickCell(1, 2);
    w.cmdDelete->click();
    EXPECT_EQ((QList<QStringList> { { "*", "", "", "", "", "", "" } }), rows());
    EXPECT_EQ("\"a\"\r\n\"b\"\r\n", home.read("Global.csv")) << "Clear Values leaves the file until Save";
}

TEST_F(frmDataServerGrid, CopyCutAndPasteBlocksAsTabAndLineSeparatedText)
{
    frmDataServer &w = openWith("\"a\",\"b\",\"c\",\"d\"\r\n\"e\",\"f\",\"g\",\"h\"\r\n", false);
    ASSERT_TRUE(popup());
    // Rows 1 to 2 and columns 2 to 3 cover "b", "c", "f" and "g". In the copied text each row ends
    // with a line end, the last one too.
    selectBlock(1, 2, 2, 3);
    trigger("mnuCopy");
    EXPECT_EQ("b\tc\r\nf\tg\r\n", QGuiApplication::clipboard()->text());
    trigger("mnuCut");
    EXPECT_EQ(
        (QList<QStringList> { { "1", "a", "", "", "d" }, { "2", "e", "", "", "h" }, { "*", "", "", "", "" } }), rows())
        << "cut empties the cells and removes no row";

    struct Case
    {
        const char *clipboard;
        int row, column;
        QList<QStringList> rows;
    };
    // The cases run in this order for a reason: the save after the loop writes what the last one
    // left in the grid, with "p" in row 2.
    const Case cases[] = {
        // Cells beyond the last column are dropped.
        { "1\t2\t3\r\n", 1, 3, { { "1", "a", "", "1", "2" }, { "2", "e", "", "", "h" }, { "*", "", "", "", "" } } },
        // A second cell that is empty ends the line.
        { "x\t\ty\r\n", 2, 1, { { "1", "a", "", "", "d" }, { "2", "x", "", "", "h" }, { "*", "", "", "", "" } } },
        // Lines beyond the new-row line are dropped, no row is added, and the new-row line
        // stays one while the current cell is not in it.
        { "p\r\nq\r\nr\r\n", 2, 1, { { "1", "a", "", "", "d" }, { "2", "p", "", "", "h" }, { "*", "q", "", "", "" } } },
    };
    for (const Case &c : cases) {
        // The rows as they were after the cut.
        w.RefreshVarFile();
        {
            GridCellEditor::Filling filling(*w.cellEditor());
            w.grid->item(1, 2)->setText("");
            w.grid->item(1, 3)->setText("");
            w.grid->item(2, 2)->setText("");
            w.grid->item(2, 3)->setText("");
        }
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        w.grid->clearSelection();
        // The current cell is the top left corner of the paste. In the third case "p" goes to row
        // 2, "q" to the new-row line in row 3, and "r" has no row left.
        w.grid->setCurrentCell(c.row, c.column);
        trigger("mnuPaste");
        EXPECT_EQ(c.rows, rows()) << c.clipboard;
    }
    // Save leaves the new-row line out, whatever was pasted into it.
    w.cmdSave->click();
    EXPECT_EQ("\"a\",\"\",\"\",\"d\"\r\n\"p\",\"\",\"\",\"h\"\r\n", home.read("Global.csv"));
}

TEST_F(frmDataServerGrid, TheClipboardKeysWorkInTheEditBoxAndTheRightButtonOpensThePopup)
{
    frmDataServer &w = openWith("\"a\",\"b\",\"c\",\"d\"\r\n", false);
    clickCell(1, 2);
    QTest::keyClick(w.txtSelect(), Qt::Key_C, Qt::ControlModifier);
    // The line end shows that the grid's block copy handled the key; the edit box's own copy would
    // have given a bare "b".
    EXPECT_EQ("b\r\n", QGuiApplication::clipboard()->text());
    clickCell(1, 3);
    QTest::keyClick(w.txtSelect(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ((QStringList { "1", "a", "b", "b", "d" }), row(1));
    EXPECT_EQ("b", w.txtSelect()->text()) << "the edit box shows the pasted cell";

    // With a block selected the grid has the focus; the keys still copy the block.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    selectBlock(1, 1, 1, 2);
    w.grid->setFocus();
    QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ("a\tb\r\n", QGuiApplication::clipboard()->text());

    // From a control outside the grid the keys do nothing to it.
    w.chkCount->setFocus();
    // The text differs from each cell of the grid, so a paste that got through would show.
    QGuiApplication::clipboard()->setText("pasted");
    QTest::keyClick(w.chkCount, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ((QStringList { "1", "a", "b", "b", "d" }), row(1));

    // The right button on the grid and on the edit box opens the window's popup there.
    for (QWidget *target : { static_cast<QWidget *>(w.grid->viewport()), static_cast<QWidget *>(w.txtSelect()) }) {
        // The event carries the point both in the widget's own coordinates and on the screen. The
        // popup has to open at the screen point, and it is hidden after each pass so the next
        // check sees a fresh opening.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(target, &event);
        ASSERT_TRUE(popup()->isVisible()) << target->objectName().toStdString();
        EXPECT_EQ(target->mapToGlobal(QPoint(5, 5)), popup()->pos());
        popup()->hide();
    }

    // A plain text box keeps its own clipboard keys.
    w.optSingle->click();
    w.txtData[0]->setFocus();
    w.txtData[0]->selectAll();
    QTest::keyClick(w.txtData[0], Qt::Key_C, Qt::ControlModifier);
    // Here the copy has no line end, unlike the copies from the grid: the text box's own copy ran.
    // The box holds "a" because the switch read the first line of the file.
    EXPECT_EQ("a", QGuiApplication::clipboard()->text());
}

// The production editor window: its grid's cell editing and keys, its buttons, and its
// transfers against the simulator on loopback.

#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/twips.h"
#include "core/ui/gridcelleditor.h"
#include "production/productionfile.h"
#include "production/ui/frmproduction.h"
#include "support/screenshot.h"
#include "support/simulatedcontroller.h"
#include "support/transfershell.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

// The main window as the editor sees it, over the fixture's link and prompts.
using TestShell = TransferShell;

// Works the production editor by mouse, keys and buttons and checks the grid, the document, the
// prompts and the commands that the simulated controller receives. SetUp() writes three products
// and some of the files they name, and open() builds the window from that production file; the
// other helpers then act on the current window, so open() comes first in a test. Grid row 0 holds
// the headings, so product n, counted from 0, stands in grid row n + 1. GONE.JOB has no local
// file, and label.tjb differs in case from LABEL.TJB; several tests rest on this.
const QByteArray ThreeProducts = "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\",\"S1\",\"PART7.JOB\",\"BASE.FIX\",\"LINK NAME THAT IS "
                                 "TOO LONG\",\"1\",\"2\",\"3\"\r\n"
                                 "\"TWO\",\"S2\",\"LABEL.TJB\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                 "\"THREE\",\"S3\",\"GONE.JOB\",\"\",\"\",\"\",\"\",\"\"\r\n";

} // namespace

class ProductionEditor : public SimulatedController
{
protected:
    void SetUp() override
    {
        useTcp();
        link.setWaitWindow(&shell);
        home.write("PART7.JOB", "G01 X1\r\n");
        home.write("label.tjb", "label\r\n");
        home.write("BASE.FIX", "fixture\r\n");
        home.write("LINE.prd", ThreeProducts);
    }
    // Destroys the window while the shell, link and prompts it uses are still whole.
    void TearDown() override { window.reset(); }

    frmProduction &open(bool withFile = true)
    {
        // The setting is written first because the window reads it while it is being built; with
        // false, a test supplies its own value beforehand.
        if (withFile)
            setting("ProductionFile", home.file("LINE.prd"));
        // A window still held here would live until its successor has been built, which is why
        // tests that open a second one call window.reset() first.
        window = std::make_unique<frmProduction>(shell);
        window->show();
        window->activateWindow();
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. Without an
        // active window there is no focus widget for the keys to reach.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // Clicks the cell, as the operator does.
    void click(int row, int column)
    {
        QTableView *grid = window->grid;
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
    }
    void key(int k)
    {
        // Keys go where the operator's would: to the open editor if it has the focus, or to the
        // grid when nothing has.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window->grid, Qt::Key(k));
    }
    QString cell(int row, int column) const { return window->grid->model()->index(row, column).data().toString(); }
    int row() const { return window->grid->currentIndex().row(); }
    int column() const { return window->grid->currentIndex().column(); }
    QLineEdit *box() { return window->cells().textBox(); }
    QComboBox *list() { return window->cells().list(); }
    // A twip is 1/1440 inch, so at 96 dots per inch a column of 2100 twips is 140 pixels wide.
    int px(int twips) const { return Twips::toPixels(twips, window->logicalDpiX()); }

    TestShell shell { link, prompts, clock };
    std::unique_ptr<frmProduction> window;
};

TEST_F(ProductionEditor, LoadsTheSettingsFileUnderHeadingsOfTheirWidths)
{
    frmProduction &w = open();
    EXPECT_EQ(QString("Product Setup - ") + home.file("LINE.prd"), w.windowTitle());
    const QStringList headings { "Name", "Scanner Name", "Job", "Fixture", "Link Name", "X", "Y", "Pressure" };
    const int widths[] = { 2100, 1800, 1800, 1800, 2100, 700, 700, 900 };
    ASSERT_EQ(8, w.grid->model()->columnCount());
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(headings.at(c), cell(0, c));
        EXPECT_EQ(px(widths[c]), w.grid->columnWidth(c)) << c;
    }
    ASSERT_EQ(4, w.grid->model()->rowCount());
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ", cell(1, 0)) << "a longer name from a file is kept whole";
    EXPECT_EQ("LINK NAME THAT IS TOO LONG", cell(1, 4));
    EXPECT_EQ("GONE.JOB", cell(3, 2));
    EXPECT_TRUE(prompts.messages().isEmpty());

    window.reset();
    setting("ProductionFile", "");
    frmProduction &empty = open(false);
    EXPECT_EQ("Product Setup", empty.windowTitle());
    EXPECT_EQ(1, empty.grid->model()->rowCount());
}

TEST_F(ProductionEditor, NameAndLinkNameTakeNineteenTypedCharactersAndKeepLongerOnesWhole)
{
    open();
    click(1, 4);
    ASSERT_TRUE(box()->isVisible());
    EXPECT_EQ("LINK NAME THAT IS TOO LONG", box()->text());
    EXPECT_EQ("LINK NAME THAT IS TOO LONG", cell(1, 4)) << "opening the cell cuts nothing";

    click(2, 0);
    // Clicking a cell selects its text, so the cursor is placed behind TWO to add to it. The 3
    // characters there and 16 typed ones make 19, and the remaining digits 7, 8 and 9 are lost.
    box()->setCursorPosition(3);
    box()->deselect();
    QTest::keyClicks(box(), "1234567890123456789");
    EXPECT_EQ("TWO1234567890123456", cell(2, 0)) << "a twentieth character is refused";

    click(2, 1);
    // Selecting the text replaces S2, so the 64 characters kept are typed ones and six of the 70
    // are dropped.
    box()->selectAll();
    QTest::keyClicks(box(), QString(70, 'x'));
    EXPECT_EQ(QString(64, 'x'), cell(2, 1)) << "the other text columns hold 64";
}

TEST_F(ProductionEditor, EnterAndArrowKeysMoveAndOpenTheCell)
{
    open();
    click(1, 0);
    key(Qt::Key_Return);
    EXPECT_EQ(1, column());
    EXPECT_TRUE(box()->isVisible() && box()->hasFocus());
    key(Qt::Key_Return);
    EXPECT_EQ(2, column());
    EXPECT_TRUE(list()->isVisible()) << "Job opens the list";
    EXPECT_FALSE(box()->isVisible());

    click(1, 7);
    key(Qt::Key_Return);
    EXPECT_EQ(2, row()) << "from the last column to the first column of the next row";
    EXPECT_EQ(0, column());

    // Row 0 holds headings and is not edited, so Up from the first product ends where it began and
    // closes the box.
    click(1, 5);
    key(Qt::Key_Up);
    EXPECT_EQ(1, row()) << "Up from row 1 comes back to row 1";
    EXPECT_FALSE(box()->isVisible()) << "with no editor open";

    click(3, 7);
    key(Qt::Key_Return);
    EXPECT_EQ(3, row()) << "Enter on the last cell of the last row changes nothing";
    EXPECT_EQ(7, column());
    // Down has nowhere to go from the last row; Up then moves to row 2 and opens the text box
    // there.
    key(Qt::Key_Down);
    EXPECT_EQ(3, row());
    key(Qt::Key_Up);
    EXPECT_EQ(2, row());
    EXPECT_TRUE(box()->isVisible());
}

TEST_F(ProductionEditor, JobAndFixtureListsOfferLocalFilesInUpperCase)
{
    home.write("b.fix", "");
    open();
    click(2, 2);
    QStringList entries;
    for (int i = 0; i < list()->count(); ++i)
        entries << list()->itemText(i);
    // Both .JOB and .TJB files count as jobs, listed in order behind an empty entry; BASE.FIX is
    // left to the Fixture list.
    EXPECT_EQ(QStringList({ "", "LABEL.TJB", "PART7.JOB" }), entries);
    EXPECT_EQ("LABEL.TJB", list()->currentText()) << "label.tjb is the cell's LABEL.TJB";

    click(3, 2);
    EXPECT_EQ(-1, list()->currentIndex()) << "a job that is not here selects nothing";
    EXPECT_EQ("GONE.JOB", cell(3, 2)) << "and the cell keeps it";

    click(1, 3);
    entries.clear();
    for (int i = 0; i < list()->count(); ++i)
        entries << list()->itemText(i);
    EXPECT_EQ(QStringList({ "", "B.FIX", "BASE.FIX" }), entries);
    // Setting the index from code does not emit activated(), which Qt keeps for the user's own
    // choice, so the test emits it to have the choice written to the cell.
    list()->setCurrentIndex(0);
    emit list()->activated(0);
    EXPECT_EQ("", cell(1, 3)) << "the empty entry empties the cell";
}

TEST_F(ProductionEditor, DeleteGoesDownToTheHeadingRow)
{
    frmProduction &w = open();
    click(2, 0);
    w.cmdDelete->click();
    ASSERT_EQ(3, w.grid->model()->rowCount());
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ", cell(1, 0));
    EXPECT_EQ("THREE", cell(2, 0));
    // Two clicks without choosing a row remove the two products left, so a deletion has to leave
    // the current cell on a row that can be deleted next.
    w.cmdDelete->click();
    w.cmdDelete->click();
    EXPECT_EQ(1, w.grid->model()->rowCount()) << "the last data row goes, the headings stay";
    EXPECT_EQ("Name", cell(0, 0));
    w.cmdDelete->click();
    EXPECT_EQ(1, w.grid->model()->rowCount());
    EXPECT_EQ("Name", cell(0, 0));

    w.cmdAdd->click();
    w.cmdAdd->click();
    EXPECT_EQ(3, w.grid->model()->rowCount());
    EXPECT_TRUE(w.products().at(0).isEmpty());
}

TEST_F(ProductionEditor, AddPutsWhatIsTypedNextIntoTheNewRowsFirstCell)
{
    frmProduction &w = open();
    // The old row count is also the index of the new row: with rows 0 to 3 in the grid, the next
    // one is 4.
    const int rows = w.grid->model()->rowCount();
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    ASSERT_EQ(rows + 1, w.grid->model()->rowCount());
    // The keys are sent to whatever has the focus, so the name arrives in the grid only if Add has
    // moved the focus from the button to the new cell.
    ASSERT_NE(nullptr, QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), "NEWPART");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ("NEWPART", cell(rows, 0));
}

TEST_F(ProductionEditor, ATypedDoubleQuoteIsRefusedOnSave)
{
    frmProduction &w = open();
    click(2, 1);
    QTest::keyClicks(box(), "say \"hi\"");
    // A file is prepared although none may be written, so that its absence comes from the refusal
    // and not from a missing answer.
    prompts.chooseFile(home.file("OUT.prd"));
    w.cmdSaveAs->click();
    EXPECT_FALSE(home.exists("OUT.prd"));
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.messages().first().contains("double quote"));
    EXPECT_EQ(QString("Product Setup - ") + home.file("LINE.prd"), w.windowTitle());

    w.Command1->click();
    // The sentinel follows anything the button might have sent, so a history that holds it alone
    // proves that nothing went before it.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, sim.history()) << "Download ALL sends nothing";
}

TEST_F(ProductionEditor, SavedFileReadsBackAndNamesTheWindow)
{
    frmProduction &w = open();
    prompts.chooseFile(home.file("OUT.prd"));
    w.cmdSaveAs->click();
    EXPECT_EQ(QString("Product Setup - ") + home.file("OUT.prd"), w.windowTitle());
    EXPECT_EQ(
        QByteArray(
            "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\",\"S1\",\"PART7.JOB\",\"BASE.FIX\",\"LINK NAME THAT IS TOO LONG\",\"1\","
            "\"2\",\"3\"\r\n\"TWO\",\"S2\",\"LABEL.TJB\",\"\",\"\",\"\",\"\",\"\"\r\n"
            "\"THREE\",\"S3\",\"GONE.JOB\",\"\",\"\",\"\",\"\",\"\"\r\n"),
        home.read("OUT.prd"));
    w.cmdDelete->click();
    prompts.chooseFile(home.file("OUT.prd"));
    w.cmdLoad->click();
    EXPECT_EQ(4, w.grid->model()->rowCount());
}

TEST_F(ProductionEditor, DownloadAllSendsTheProductionFileThenItsFiles)
{
    frmProduction &w = open();
    click(3, 2);
    list()->setCurrentIndex(0);
    emit list()->activated(0); // GONE.JOB is not here: the product keeps no job
    w.Command1->click();
    // The production file goes first, as DEFAULT.PRD although the local file is LINE.prd, then the
    // job and fixture of the first product and the label of the second. The third has nothing to
    // send once its job has been emptied above.
    EXPECT_EQ(QStringList({ "ZX9100DFILE DEFAULT.PRD", "ZX9100DFILE PART7.JOB", "ZX9100DFILE BASE.FIX",
                  "ZX9100DFILE LABEL.TJB" }),
        sim.history());
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
}

TEST_F(ProductionEditor, UploadShowsTheControllersProductsAndAFailureKeepsTheGrid)
{
    sim.putFile("DEFAULT.PRD", "\"M\",\"\",\"M.JOB\",\"\",\"\",\"\",\"\",\"\"\r\n");
    frmProduction &w = open();
    w.cmdUpload->click();
    ASSERT_EQ(2, w.grid->model()->rowCount());
    EXPECT_EQ("M", cell(1, 0));
    // An upload replaces the rows but not the file that the window is named after.
    EXPECT_EQ(QString("Product Setup - ") + home.file("LINE.prd"), w.windowTitle());
    EXPECT_EQ(QStringList { "Upload Complete" }, prompts.messages());

    // An unsaved row, then a fetch that fails: the rows stay, with the failure said.
    w.cmdAdd->click();
    prompts.clear();
    // No gives up the added row in favour of the fetch, yet the fetch fails, so the row has to
    // survive with the document still marked as changed.
    prompts.answer(Prompts::Answer::No);
    useDeadPort();
    w.cmdUpload->click();
    EXPECT_EQ("Do you want to save this production file?", prompts.messages().value(0));
    EXPECT_GE(prompts.messages().size(), 2) << "the failure is said";
    ASSERT_EQ(3, w.grid->model()->rowCount()) << "the grid keeps the fetched and the added rows";
    EXPECT_EQ("M", cell(1, 0));
    EXPECT_TRUE(w.changed());
}

// What the operator does in the grid is in the document the moment it is done, before any
// Enter, move or save, so that every way out knows there is work to keep.
TEST_F(ProductionEditor, EveryEditOfTheOperatorsReachesTheDocumentAtOnce)
{
    struct EditCase
    {
        const char *what;
        std::function<void()> act;
        QList<ProductRecord> expected; // the products after the edit
    };
    const QList<ProductRecord> before = ProductionFile::read(ThreeProducts);
    // Returns a copy of the loaded products with one field replaced. Its row counts from 0 in the
    // product list, one less than the grid row that the action clicks: with(1, 0, "X") belongs to
    // click(2, 0).
    const auto with = [&before](int row, int field, const QString &text) {
        QList<ProductRecord> out = before;
        QStringList fields = out[row].fields();
        fields[field] = text;
        out[row] = ProductRecord::fromFields(fields);
        return out;
    };
    QList<ProductRecord> added = before;
    ProductRecord fresh;
    fresh.name = "NEW";
    added << fresh;
    QList<ProductRecord> deleted = before;
    deleted.removeAt(1);
    // The actions are stored here and run in the loop below, after open() has made a window for
    // them; they reach it through the captured this.
    const EditCase cases[] = {
        { "a name typed over the selected text",
            [this] {
                click(2, 0);
                QTest::keyClicks(QApplication::focusWidget(), "X");
            },
            with(1, 0, "X") },
        { "a character added to a pressure",
            [this] {
                click(1, 7);
                // End drops the selection made by the click, so 5 is added behind 3 and gives 35
                // instead of replacing it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                QTest::keyClicks(QApplication::focusWidget(), "5");
            },
            with(0, 7, "35") },
        { "a job chosen in the list by its first letter",
            [this] {
                click(2, 2);
                QTest::keyClicks(QApplication::focusWidget(), "P");
            },
            with(1, 2, "PART7.JOB") },
        { "Add, then a name typed",
            [this] {
                QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
                QTest::keyClicks(QApplication::focusWidget(), "NEW");
            },
            added },
        { "Delete on the second product",
            [this] {
                click(2, 0);
                QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
            },
            deleted },
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.what);
        frmProduction &w = open();
        ASSERT_FALSE(w.document().changed());
        c.act();
        EXPECT_EQ(c.expected, w.document().products());
        EXPECT_TRUE(w.document().changed());
        // Destroying the window sends no close event, so the unsaved edit raises no question.
        window.reset();
    }
}

// Every way out of a window with an edit asks the save question once (Escape, where the dialog's
// close gives way to its rejection, included); Cancel keeps the window
// and the edit, No drops it, Yes saves where the operator says first.
TEST_F(ProductionEditor, EveryWayOutOfAnEditAsksOnce)
{
    struct WayOut
    {
        const char *what;
        std::function<void(frmProduction &)> leave;
    };
    const WayOut ways[] = {
        { "Exit", [](frmProduction &w) { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); } },
        { "Escape in the cell", [](frmProduction &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); } },
        { "the close box", [](frmProduction &w) { w.close(); } },
    };
    const Prompts::Answer answers[] = { Prompts::Answer::Cancel, Prompts::Answer::No, Prompts::Answer::Yes };
    for (const WayOut &way : ways) {
        for (const Prompts::Answer answer : answers) {
            SCOPED_TRACE(QString("%1, answered %2").arg(way.what).arg(int(answer)).toStdString());
            // A file saved in an earlier round would spoil the check that No and Cancel write
            // nothing.
            QFile::remove(home.file("OUT.prd"));
            frmProduction &w = open();
            click(2, 0);
            QTest::keyClicks(QApplication::focusWidget(), "EDITED");
            // On to the next cell, where nothing is typed: Escape there leaves the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            prompts.clear();
            prompts.answer(answer);
            if (answer == Prompts::Answer::Yes)
                prompts.chooseFile(home.file("OUT.prd"));
            way.leave(w);
            EXPECT_EQ(QStringList { "Do you want to save this production file?" }, prompts.messages());
            EXPECT_EQ(answer == Prompts::Answer::Cancel, w.isVisible());
            // value(1) is the product in grid row 2. The test still owns the window after it has
            // closed, so its document can be read even when it is no longer visible.
            EXPECT_EQ("EDITED", w.document().products().value(1).name) << "the edit is kept until the window goes";
            if (answer == Prompts::Answer::Yes)
                EXPECT_TRUE(home.read("OUT.prd").contains("\"EDITED\",\"S2\""));
            else
                EXPECT_FALSE(home.exists("OUT.prd"));
            // An answer or file name that was not used up would otherwise be handed to the next
            // round.
            prompts.forgetPrepared();
            window.reset();
        }
    }
}

// Not run by default: shows the window with rows for a screenshot
// (TORVANE_SHOW_SECONDS=N test_productionui --gtest_also_run_disabled_tests --gtest_filter='*Show*').
TEST_F(ProductionEditor, DISABLED_Show)
{
    open();
    click(2, 1);
    showForScreenshot();
}

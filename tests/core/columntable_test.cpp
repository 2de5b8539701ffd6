/*
 * Tests how a table described by its columns reads, checks and writes lines of text, first by
 * itself and then under a document, a model and a grid with a heading row. The plain tests call a
 * ColumnTable directly. Those on the TableDocuments fixture put rows in a temporary home, edit
 * through one layer and look at the others, so the same rows are followed from file to grid and
 * back.
 */
#include "core/columntable.h"
#include "core/headingrowmodel.h"
#include "core/tabledocument.h"
#include "core/tablemodel.h"

#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "tests/core/tablekindtest.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A table with a column of each shape: a name, a bounded whole number, a choice and a short text.
const ColumnTable &stationTable()
{
    // A local static is built at the first call, so the file-level objects below can use the table
    // whatever the order of their set-up.
    static const ColumnTable table {
        ColumnTable::text("Name"),
        ColumnTable::whole("Count", 0, 500),
        ColumnTable::choice("Mode", { "Fill", "Cap" }),
        ColumnTable::text("Code", 4),
        ColumnTable::number("Weight", "0.00"),
    };
    return table;
}

const QByteArray stationSample("Head 1,250,Fill,AB12,1.50\r\nHead 2,0,Cap,,0.00\r\nHead 3,500,Weigh,Z,-2.25\r\n");

const TableKindRows::Add stationRows { { "Stations", stationTable, stationSample, [](Prompts &prompts) {
                                            return std::make_shared<TableDocument>(
                                                prompts, DocumentKind::of(FileKind::Setup), stationTable());
                                        } } };

// A test's own table may instantiate the cases itself, without a document.
const ColumnTable &codeTable()
{
    static const ColumnTable table { ColumnTable::text("Code"), ColumnTable::text("Meaning") };
    return table;
}
INSTANTIATE_TEST_SUITE_P(
    Codes, TableKindTest, ::testing::Values(TableKindRow { "Codes", &codeTable(), "E1,Jam\r\nE2,\r\n" }));

TEST(ColumnTable, FieldsAreReadByTheirColumnsRule)
{
    struct Case
    {
        const char *line;
        QStringList row;
    };
    // A row has five cells however short its line is: A,abc gives Count 0 for want of a leading
    // number, empty Mode and Code, and Weight 0.00.
    const Case cases[] = {
        { "A,2.5,Fill,ABCDEF", { "A", "2", "Fill", "ABCD", "0.00" } }, // halves to even; a text cut to its length
        { "A,3.5,Fill,", { "A", "4", "Fill", "", "0.00" } },
        { "A,12abc,Cap,,1.254", { "A", "12", "Cap", "", "1.25" } }, // the leading number
        { "A,abc", { "A", "0", "", "", "0.00" } },
        { " A , 7 ,Other,x,abc", { " A ", "7", "Other", "x", "0.00" } }, // blanks and unknown choices kept
        { "", { "", "0", "", "", "0.00" } },
    };
    for (const Case &c : cases) {
        const Loaded<TableRows> read = stationTable().read(QByteArray(c.line) + "\r\n");
        ASSERT_TRUE(read.ok()) << c.line << ": " << read.status.error().toStdString();
        EXPECT_EQ(TableRows { c.row }, read.value) << c.line;
    }
    // The first line is good and the second fails, so the number in the message counts from 1.
    const Loaded<TableRows> low = stationTable().read("A,1\r\nB,-1\r\n");
    EXPECT_EQ("Overflow (line 2)", low.status.error()) << "below the column's lowest";
}

TEST(ColumnTable, NumbersAreStoredAsTheReaderWouldStoreThem)
{
    EXPECT_EQ("250", stationTable().stored(1, 0, " 250.5").valueOr("x"));
    EXPECT_EQ("0", stationTable().stored(1, 0, "").valueOr("x")) << "an empty field is 0, as it reads";
    EXPECT_EQ("Count on line 4 must be a whole number from 0 to 500; \"501\" is not.",
        stationTable().stored(1, 3, "501").error());
    EXPECT_EQ("Name on line 1 must not hold a comma", stationTable().stored(0, 0, "a,b").error());
    EXPECT_EQ("Name on line 2 holds \"\u03a9\", which the controller cannot store",
        stationTable().stored(0, 1, "\u03a9").error());
}

// A looser file: lines trimmed and blank ones skipped, a count kept as the text the file holds,
// and a note taking the rest of its line.
TEST(ColumnTable, TrimmedLinesKeptTextsAndARestOfLineColumn)
{
    Field count = ColumnTable::whole("Count", 0, 500);
    // KeepText takes the count as it stands, which lets 7 with its blank and even x through the
    // reading.
    count.readRule = ReadRule::KeepText;
    const ColumnTable notes { { count, ColumnTable::restOfLine(ColumnTable::text("Note")) },
        ColumnTable::Lines::TrimmedSkipBlank };
    // Trimming takes the blank and tab in front and the blank and control character behind. The
    // first comma then splits the line into "7 " and " a,b", and the later comma stays in the
    // note.
    const Loaded<TableRows> read = notes.read(" \t7 , a,b \x01\r\n\r\n\t\r\nx\r\n");
    ASSERT_TRUE(read.ok()) << read.status.error().toStdString();
    const TableRows rows { { "7 ", " a,b" }, { "x", "" } };
    EXPECT_EQ(rows, read.value);
    EXPECT_EQ(QByteArray("7 , a,b\r\nx,\r\n"), notes.write(read.value).valueOr({})) << "a file's own texts go back";
    // The function picks cells to hold to their column's rule. Without it x went back as read;
    // with row 1, column 0 picked, the same x is refused.
    EXPECT_EQ("Count on line 2 must be a whole number from 0 to 500; \"x\" is not.",
        notes.write(read.value, [](int row, int column) { return row == 1 && column == 0; }).error());
    EXPECT_TRUE(notes.write({ { "501", "" } }, [](int, int) { return true; }).error().contains("\"501\""));
    EXPECT_EQ("Count on line 1 must not hold a comma", notes.stored(0, 0, "1,2").error());
    EXPECT_EQ("Overflow (line 8)", stationTable().readLines({ "A,1", "B,-1" }, 7).status.error())
        << "lines read from within a file are named by their place in it";
}

TEST(ColumnTable, QuotedRowsThatKeepTheirEndsAndDropEmptyRows)
{
    // The schedules' rows: a field a line ends on keeps what it holds, a closing quote too.
    static const ColumnTable two { ColumnTable::Quoting::QuotedKeepingEnds,
        { ColumnTable::text("A"), ColumnTable::text("B") }, ColumnTable::EmptyRows::Dropped };
    static const ColumnTable three { ColumnTable::Quoting::QuotedKeepingEnds,
        { ColumnTable::text("A"), ColumnTable::text("B"), ColumnTable::text("C") }, ColumnTable::EmptyRows::Dropped };
    // In these cases a column before the last runs up to the next "," and the last one to its
    // closing quote. So "A","B" gives a plain B with two columns, but with three B is no longer
    // last and keeps its quote. What stands before the first quote is dropped, and a line without
    // quotes gives empty cells.
    const struct
    {
        const char *line;
        int columns;
        QStringList cells;
    } cases[] = {
        { R"("A","B")", 2, { "A", "B" } },
        { R"("A")", 2, { "A\"", "" } },
        { R"(A,B)", 2, { "", "" } },
        { "", 2, { "", "" } },
        { R"(xx"A","B","C")", 2, { "A", "B" } },
        { R"("","J")", 2, { "", "J" } },
        { R"(" a ","b"c)", 2, { " a ", "b" } },
        { R"("A","B","C")", 3, { "A", "B", "C" } },
        { R"("A","B")", 3, { "A", "B\"", "" } },
        { R"("A","B","C","D")", 3, { "A", "B", "C" } },
        { "no quotes", 3, { "", "", "" } },
        { R"("A)", 3, { "A", "", "" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.cells, (c.columns == 2 ? two : three).readLine(QString::fromLatin1(c.line)).valueOr({})) << c.line;
    EXPECT_EQ(
        QByteArray("\" \",\"\"\r\n\"\",\"J\"\r\n"), two.write({ { "", "" }, { " ", "" }, { "", "J" } }).valueOr({}))
        << "only all-empty rows are dropped; a blank makes a row count";
}

TEST(ColumnTable, MissingFileIsAnEmptyTableAndAFailedWriteLeavesTheOldFile)
{
    // Bare file names are looked up in this home, so it has to live as long as the reads and
    // writes below.
    TempHome home;
    const Loaded<TableRows> missing = stationTable().readFile("Stations.tbl");
    EXPECT_TRUE(missing.ok());
    EXPECT_TRUE(missing.value.isEmpty());
    home.write("Stations.tbl", "old\r\n");
    EXPECT_EQ(ErrorKind::Refused, stationTable().writeFile("Stations.tbl", { { "a,b" } }).kind());
    EXPECT_EQ(QByteArray("old\r\n"), home.read("Stations.tbl"));
    // A row of two cells is filled up to five on writing, with 0.00 for Weight as in reading.
    ASSERT_TRUE(stationTable().writeFile("STATIONS.TBL", { { "A", "3" } }).ok());
    EXPECT_EQ(QByteArray("A,3,,,0.00\r\n"), home.read("Stations.tbl")) << "bare names are found without regard to case";
    EXPECT_EQ((TableRows { { "A", "3", "", "", "0.00" } }), stationTable().readFile("Stations.tbl").value);
}

TEST(ColumnTable, CellShapesComeFromTheColumns)
{
    EXPECT_FALSE(stationTable().cellShape(0).list);
    EXPECT_EQ(0, stationTable().cellShape(0).maxLength);
    EXPECT_TRUE(stationTable().cellShape(2).list);
    EXPECT_EQ((QStringList { "Fill", "Cap" }), stationTable().cellShape(2).entries);
    EXPECT_EQ(4, stationTable().cellShape(3).maxLength);
    EXPECT_EQ((QStringList { "Name", "Count", "Mode", "Code", "Weight" }), stationTable().headings());
}

class TableDocuments : public ::testing::Test
{
protected:
    // Declared before document, so that the home and the prompts outlive it; members are destroyed
    // in reverse order.
    TempHome home;
    ScriptedPrompts prompts;
    TableDocument document { prompts, DocumentKind::of(FileKind::Setup), stationTable() };
    int heard = 0;
    void SetUp() override
    {
        document.subscribe([this] { ++heard; });
    }
    void loadSample()
    {
        home.write("Stations.tbl", stationSample);
        ASSERT_TRUE(document.load("Stations.tbl").ok());
        // Notices from the load itself are dropped, so the tests count their own edits alone.
        heard = 0;
    }
};

TEST_F(TableDocuments, EveryEditThroughTheDocumentIsReportedAndSavedAsTheTableWrites)
{
    loadSample();
    EXPECT_FALSE(document.changed());
    document.setCell(0, 0, "Head 1");
    document.setRows(document.rows());
    EXPECT_EQ(0, heard) << "writing back what is held is no edit";
    EXPECT_FALSE(document.changed());

    document.setCell(1, 3, "LONGER");
    EXPECT_EQ("LONG", document.cell(1, 3)) << "a text column cuts at its length";
    document.insertRow(3, { "Head 4", "9" });
    document.removeRow(0);
    // The insert and the removal have left Head 2, 3 and 4. This move gives 3, 2, 4; the next one
    // names a place past the end and changes nothing. Four edits are heard: the cell, the insert,
    // the removal and one move.
    document.moveRow(1, 0);
    document.moveRow(1, 5);
    EXPECT_EQ(4, heard);
    EXPECT_TRUE(document.changed());
    ASSERT_TRUE(document.save().ok());
    EXPECT_FALSE(document.changed());
    EXPECT_EQ(QByteArray("Head 3,500,Weigh,Z,-2.25\r\nHead 2,0,Cap,LONG,0.00\r\nHead 4,9,,,0.00\r\n"),
        home.read("Stations.tbl"));
}

TEST_F(TableDocuments, AValueTheFileCannotHoldStopsTheSaveAndKeepsTheEdits)
{
    loadSample();
    // The document takes 40000 although Count ends at 500; the bound is checked when the file is
    // written.
    document.setCell(2, 1, "40000");
    EXPECT_FALSE(document.saveUnder("Stations.tbl").ok());
    EXPECT_TRUE(document.changed());
    EXPECT_EQ(stationSample, home.read("Stations.tbl"));
    EXPECT_EQ("40000", document.cell(2, 1)) << "the typed value stays to be mended";
}

TEST_F(TableDocuments, ABadLineKeepsTheRowsBeforeIt)
{
    // 600 is over the bound of 500. Reading stops there, so the good third line is not in the
    // table either.
    home.write("Stations.tbl", "A,1\r\nB,600\r\nC,2\r\n");
    EXPECT_FALSE(document.load("Stations.tbl").ok());
    EXPECT_TRUE(document.readFailed());
    EXPECT_EQ((TableRows { { "A", "1", "", "", "0.00" } }), document.rows());
    EXPECT_TRUE(document.needsName()) << "what was shown is never written over the file that failed to read";
}

TEST_F(TableDocuments, TheModelShowsTheRowsAndEditsThroughTheDocument)
{
    // Made before the load, so the sample's three rows arrive as one rowsInserted signal.
    TableModel model(document);
    // Fatal mode ends the run as soon as the model breaks a rule of Qt's item models.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    loadSample();
    EXPECT_EQ(3, model.rowCount());
    EXPECT_EQ(5, model.columnCount());
    EXPECT_EQ(1, inserted.count());
    EXPECT_EQ("Count", model.headerData(1, Qt::Horizontal).toString());
    EXPECT_EQ(1, model.headerData(0, Qt::Vertical).toInt()) << "rows are numbered as the file's lines";
    EXPECT_EQ("Weigh", model.data(model.index(2, 2)).toString());

    ASSERT_TRUE(model.setData(model.index(1, 0), "Head B"));
    EXPECT_EQ("Head B", document.cell(1, 0));
    EXPECT_TRUE(document.changed()) << "the document reports the model's edit";
    ASSERT_EQ(1, cells.count());
    EXPECT_EQ(1, cells.at(0).at(0).toModelIndex().row());
    EXPECT_EQ(1, cells.at(0).at(1).toModelIndex().row()) << "only the row that changed";

    ASSERT_TRUE(model.insertRows(1, 2));
    EXPECT_EQ(5, document.rowCount());
    EXPECT_EQ(stationTable().emptyRow(), document.rows().at(1));
    // The rows are now Head 1, two empty ones, Head B and Head 3. Without Head 1 an empty row is
    // first, and the removal of row 2 further down takes Head B and leaves Head 3 in its place.
    ASSERT_TRUE(model.removeRows(0, 1));
    EXPECT_EQ("", model.data(model.index(0, 0)).toString());
    EXPECT_EQ(1, removed.count());

    // Edits the document makes itself reach the model as well.
    document.removeRow(2);
    EXPECT_EQ(3, model.rowCount());
    EXPECT_EQ("Head 3", model.data(model.index(2, 0)).toString());
    EXPECT_FALSE(model.setData(model.index(2, 0), "x", Qt::DisplayRole + 100));
}

// A grid's heading row over the model: the table's headings as row 0, never edited, the rows one
// below, a row asked for before the headings inserted after them, and no colour kept unless asked.
TEST_F(TableDocuments, UnderAHeadingRowTheRowsStandOneDown)
{
    TableModel model(document);
    // The grid stands on the model and the model on the document; as locals go in reverse order,
    // the grid is destroyed before the model it reads.
    HeadingRowModel grid(&model);
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    loadSample();
    ASSERT_EQ(4, grid.rowCount());
    EXPECT_EQ(stationTable().headings().at(1), grid.index(0, 1).data().toString());
    EXPECT_FALSE(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.setData(grid.index(0, 1), "x"));
    EXPECT_EQ("Weigh", grid.index(3, 2).data().toString());

    ASSERT_TRUE(grid.setData(grid.index(1, 0), "Head A"));
    EXPECT_EQ("Head A", document.cell(0, 0));
    ASSERT_TRUE(grid.insertRows(0, 1));
    EXPECT_EQ(stationTable().emptyRow(), document.rows().at(0)) << "inserted under the headings";
    EXPECT_EQ(stationTable().headings().at(0), grid.index(0, 0).data().toString());
    // The document holds an empty row, Head A, Head 2 and Head 3. The second number is the final
    // place, so Head A ends at 3, which is row 4 in the grid.
    document.moveRow(1, 3);
    EXPECT_EQ("Head A", grid.index(4, 0).data().toString());
    EXPECT_FALSE(grid.setData(grid.index(1, 0), QBrush(Qt::yellow), Qt::BackgroundRole));
    EXPECT_FALSE(grid.index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(grid.index(0, 0).data(Qt::BackgroundRole).isValid()) << "the grid's own heading colour";
}

TEST_F(TableDocuments, AModelGoneBeforeItsDocumentIsNoLongerTold)
{
    {
        TableModel model(document);
        loadSample();
    }
    // The model went with the block; had it still been subscribed, this edit would call into a
    // destroyed object.
    document.insertRow(0);
    EXPECT_EQ(4, document.rowCount());
}

} // namespace

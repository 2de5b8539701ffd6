// The cases of the shared table-kind test (tests/core/tablekindtest.h), run on every row a test
// program adds; here, in the library every test program links, so that a program that adds rows
// from several folders (the main window's) holds them once.
#include "core/numbers.h"
#include "core/text8.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "tests/core/tablekindtest.h"

#include <QString>

#include <gtest/gtest.h>

namespace TableKindRows {

namespace {

// Rows are added by Add objects, which may be built before main, in an order between source files
// that C++ leaves open. The static inside the function is made at the first call, so the list
// exists whichever Add runs first.
std::vector<TableKindRow> &rows()
{
    static std::vector<TableKindRow> added;
    return added;
}

} // namespace

// Appends behind the rows already there, so rows of one Add stay together in their written order.
// The rows are copied out of the initializer list, which cannot be moved from.
Add::Add(std::initializer_list<TableKindRow> more)
{
    rows().insert(rows().end(), more.begin(), more.end());
}

const std::vector<TableKindRow> &all()
{
    return rows();
}

} // namespace TableKindRows

// Keeps a pointer to the table, not a copy, so the table must outlive the row.
TableKindRow::TableKindRow(const char *name, const ColumnTable *table, QByteArray sample)
    : name(name)
    , sample(std::move(sample))
    , m_table(table)
{ }

// Keeps the function that gives the table and does not call it here: table() does so when a test
// asks. A row built before main therefore does not depend on the table being built yet. An empty
// document makes the editor test skip this row; before is what stands ahead of the sample in the
// editor's file.
TableKindRow::TableKindRow(
    const char *name, TableKinds::Declared declared, QByteArray sample, DocumentOf document, QByteArray before)
    : name(name)
    , sample(std::move(sample))
    , document(std::move(document))
    , before(std::move(before))
    , m_declared(declared)
{ }

// A table given by pointer wins; m_declared is called only without one.
const ColumnTable &TableKindRow::table() const
{
    return m_table ? *m_table : m_declared();
}

void TableKindTest::SetUp()
{
    // A fatal failure in SetUp keeps the test body from running, so no test indexes the columns of
    // a table that has none.
    ASSERT_GT(table().columnCount(), 0) << GetParam().name << " declares its columns";
    // The lookup goes by the table's address. A null result is no error: read(), write() and
    // linePerRow() then fall back to the plain table.
    m_registered = TableKinds::of(&table());
}

// Goes through the registered kind where there is one, so that what the kind does beyond its
// columns is tested too. Tests about single lines call table().read() directly instead.
Loaded<TableRows> TableKindTest::read(const QByteArray &bytes) const
{
    return m_registered ? m_registered->read(bytes) : table().read(bytes);
}

Result<QByteArray> TableKindTest::write(const TableRows &rows, const ColumnTable::Typed &typed) const
{
    return m_registered ? m_registered->write(rows, typed) : table().write(rows, typed);
}

// A table without a registered kind counts as one line a row. Tests that build their input from
// single lines ask this first and skip the other kinds.
bool TableKindTest::linePerRow() const
{
    return !m_registered || m_registered->linePerRow();
}

// Changes a copy of the sample's rows, so the cases stay independent. Row and column must exist in
// the sample; nothing is added for them.
TableRows TableKindTest::withCell(int row, int column, const QString &text) const
{
    TableRows rows = sampleRows();
    rows[row][column] = text;
    return rows;
}

TEST_P(TableKindTest, TheSampleRoundTripsByteForByte)
{
    const Loaded<TableRows> rows = read(sample());
    ASSERT_TRUE(rows.ok()) << rows.status.error().toStdString();
    ASSERT_GE(rows.value.size(), 2) << "a sample of one row tests little";
    for (const QStringList &row : rows.value)
        EXPECT_EQ(table().columnCount(), row.size());
    const Result<QByteArray> written = write(rows.value);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_EQ(sample(), *written);
    // The same sample with its line ends shortened, "a,b\r\nc,d\r\n" becoming "a,b\nc,d\n", must
    // read as the same rows.
    QByteArray bare = sample();
    bare.replace("\r\n", "\n");
    EXPECT_EQ(rows.value, read(bare).value) << "a bare LF ends a line as CR LF does";
}

TEST_P(TableKindTest, AnEmptyFileIsNoRowsAndNoRowsAnEmptyFile)
{
    if (!linePerRow())
        GTEST_SKIP() << GetParam().name << " is not one line a row";
    const Loaded<TableRows> read = table().read(QByteArray());
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.value.isEmpty());
    // The fallback "x" makes a refused write differ from the empty file that is expected.
    EXPECT_EQ(QByteArray(), table().write({}).valueOr("x"));
}

TEST_P(TableKindTest, LinesAreCutAndFilledToTheColumns)
{
    if (!linePerRow())
        GTEST_SKIP() << GetParam().name << " is not one line a row";
    const QStringList empty = table().emptyRow();
    ASSERT_EQ(table().columnCount(), empty.size());
    // The first line is taken as raw bytes without its line end, so the cases below can cut it or
    // add to it while keeping the quotes of the sample.
    const QByteArray firstLine = sample().left(sample().indexOf("\r\n"));
    const QStringList first = sampleRows().at(0);
    struct Case
    {
        QByteArray line;
        QStringList row;
        const char *why;
    };
    // What a line cut after its first field must read as: that field, and the others as emptyRow()
    // gives them.
    QStringList onlyFirst = empty;
    onlyFirst[0] = first[0];
    const int last = table().columnCount() - 1;
    // Used only where the last column takes the rest of the line: its text then runs on through
    // the added commas.
    QStringList longer = first;
    longer[last] += QStringLiteral(",more,and more");
    const bool trims = table().lines() == ColumnTable::Lines::TrimmedSkipBlank;
    // With a first line of A,B,C the second case is the line A and must read as A and two empty
    // fields. In a quoted table the cut falls before the "," between two fields, so the line is "A
    // without its closing quote, and must still read as A.
    const Case cases[] = {
        { "", trims ? QStringList() : empty,
            trims ? "a blank line is no record" : "an empty line is a record of empty fields" },
        { firstLine.left(firstLine.indexOf(table().quoted() ? "\",\"" : ",")), onlyFirst,
            "fields missing at the end read as empty ones" },
        { firstLine + ",more,and more", table().takesRest(last) ? longer : first,
            table().takesRest(last) ? "the last column takes the rest of the line"
                                    : "text after the last column is dropped" },
    };
    for (const Case &c : cases) {
        // The whole first line follows the case's line, which shows that a short or long line does
        // not disturb the record after it.
        const Loaded<TableRows> read = table().read(c.line + "\r\n" + firstLine + "\r\n");
        ASSERT_TRUE(read.ok()) << c.why << ": " << read.status.error().toStdString();
        TableRows expected { c.row, first };
        // An empty row here means that the line gives no record, so only the following line is
        // expected.
        if (c.row.isEmpty())
            expected.removeFirst();
        EXPECT_EQ(expected, read.value) << c.why;
    }
    if (trims) {
        // Blanks and a control character surround the record, and a line holding only a tab
        // follows it. One row must come out, equal to the untouched first line.
        const Loaded<TableRows> read = table().read(" \t" + firstLine + " \x01\r\n\t\r\n");
        EXPECT_EQ(TableRows { first }, read.value) << "a line is trimmed of blanks and control characters";
    }
}

TEST_P(TableKindTest, EightBitBytesSurviveTheRoundTrip)
{
    // Text columns with a maxLength other than 0 are passed over, as the eight characters written
    // below might not fit them. A negative result means that no column matches.
    const int text = firstColumn([](const Field &f) { return f.kind == FieldKind::Text && f.maxLength == 0; });
    if (text < 0)
        GTEST_SKIP() << GetParam().name << " holds no text column";
    const QString bytes = Text8::decode("\x80\x96\x91\x92\x93\x94\x81\xe9");
    const TableRows rows = withCell(0, text, bytes);
    const Result<QByteArray> written = write(rows);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    // Looks at the bytes in the file itself: two conversions that are wrong in opposite ways would
    // still pass the comparison of rows below.
    EXPECT_TRUE(written->contains("\x80\x96\x91\x92\x93\x94\x81\xe9"));
    EXPECT_EQ(rows, read(*written).value);
}

TEST_P(TableKindTest, TheWriterRefusesWhatTheFileCannotHoldNamingColumnAndLine)
{
    const int last = int(sampleRows().size()) - 1;
    const QString line = QStringLiteral(" on line %1").arg(last + 1);
    for (int c = 0; c < table().columnCount(); ++c) {
        const QString where = table().heading(c) + line;
        // What would move the later fields: a comma, or a double quote where fields are quoted.
        const QString separator = table().quoted() ? QStringLiteral("a\"b") : QStringLiteral("a,b");
        // What the editor hands the writer as typed: the one cell changed.
        const ColumnTable::Typed typed = [last, c](int row, int column) { return row == last && column == c; };
        // Three values that would damage the file: one that shifts the later fields, one that
        // breaks the line in two, and a Greek letter without an 8-bit code.
        for (const QString &bad : { separator, QStringLiteral("1\r\n2"), QStringLiteral("\u03a9") }) {
            // A column that takes the rest of the line can hold a comma as plain text, so the
            // writer has no reason to refuse it there.
            if (bad.contains(QLatin1Char(',')) && table().takesRest(c))
                continue;
            const Result<QByteArray> written = write(withCell(last, c, bad), typed);
            EXPECT_EQ(ErrorKind::Refused, written.kind()) << where.toStdString() << ": " << bad.toStdString();
            EXPECT_TRUE(written.error().contains(where)) << written.error().toStdString();
        }
        if (!isNumber(table().column(c)))
            continue;
        const auto range = FieldTable::range(table().column(c));
        QStringList refused { QStringLiteral("abc"), QStringLiteral("12x") };
        // 1e40 is beyond an integer and beyond single precision, which ends near 3.4e38, but a
        // double holds it. It is therefore no bad value for the remaining number columns.
        if (table().column(c).kind == FieldKind::Integer || table().column(c).single)
            refused << QStringLiteral("1e40");
        // One step outside either end: a range of 0 to 255 gives 256 and -1.
        if (range)
            refused << Numbers::general(range->second + 1) << Numbers::general(range->first - 1);
        for (const QString &bad : refused) {
            const Result<QByteArray> written = write(withCell(last, c, bad), typed);
            EXPECT_EQ(ErrorKind::Refused, written.kind()) << where.toStdString() << ": " << bad.toStdString();
            // The message must name the place and also repeat the value, so that the operator can
            // find the cell.
            EXPECT_TRUE(written.error().contains(where) && written.error().contains(bad))
                << written.error().toStdString();
        }
    }
}

TEST_P(TableKindTest, ANumberTheColumnCannotHoldStopsTheReadNamingTheLine)
{
    if (!linePerRow())
        GTEST_SKIP() << GetParam().name << " is not one line a row";
    const int number = firstColumn([](const Field &f) { return f.kind == FieldKind::Integer; });
    if (number < 0)
        GTEST_SKIP() << GetParam().name << " holds text only: every line reads";
    const auto range = FieldTable::range(table().column(number));
    ASSERT_TRUE(range.has_value());
    TableRows rows = sampleRows();
    QStringList fields = rows.at(0);
    fields[number] = Numbers::general(range->second + 1);
    const QByteArray file = table().write({ rows.at(0) }).valueOr({}) + fields.join(',').toLatin1() + "\r\n"
        + table().write({ rows.at(0) }).valueOr({});
    const Loaded<TableRows> read = table().read(file);
    EXPECT_EQ(ErrorKind::Format, read.status.kind());
    EXPECT_TRUE(read.status.error().endsWith(QStringLiteral("(line 2)"))) << read.status.error().toStdString();
    EXPECT_EQ(TableRows { rows.at(0) }, read.value) << "the rows before the bad line stay";
}

TEST_P(TableKindTest, TheEditorWritesWhatTheKindWrites)
{
    if (!GetParam().document)
        GTEST_SKIP() << GetParam().name << " names no document its editor holds";
    // home and prompts are declared before the document and so are destroyed after it, which keeps
    // both usable for the document's whole life.
    const TempHome home;
    ScriptedPrompts prompts;
    home.write(QStringLiteral("SAMPLE.TBL"), GetParam().before + sample());
    const std::shared_ptr<Document> document = GetParam().document(prompts);
    const Status loaded = document->load(home.file(QStringLiteral("SAMPLE.TBL")));
    ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    const Status saved = document->save();
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    // The expected file is what the kind writes for the rows it reads from the sample, so the
    // editor is measured against the kind's own reader and writer.
    const Result<QByteArray> written = write(read(sample()).value);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_EQ(GetParam().before + *written, home.read(QStringLiteral("SAMPLE.TBL")));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
}

// ValuesIn is evaluated in InitGoogleTest, after the objects built before main have added their
// rows. The row's name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, TableKindTest, ::testing::ValuesIn(TableKindRows::all()),
    [](const ::testing::TestParamInfo<TableKindRow> &info) { return std::string(info.param.name); });
// A test program that links this file without adding rows runs none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TableKindTest);

/*
 * Checks how tool tables turn into file bytes and back, and how the grid derives its cells from
 * them. A file is 32 blocks of seven lines: six single values, then a comma line with eleven
 * fields. Reading takes an earlier table as its base, so a short or missing file leaves the rows
 * it does not reach as they were. Values from the grid pass through asWritten, which rounds or
 * refuses a pause. Tools count from 1 in names and messages but from 0 in the table.
 */
#include "setup/toolfile.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

// What an untouched table saves as: six empty lines and a comma line of eleven fields, in which
// the second, Pause, and the fifth, A/F Out, are written as 0 and the others stay empty.
QByteArray emptyTableBytes()
{
    QByteArray block;
    for (int i = 0; i < 6; ++i)
        block += "\r\n";
    block += ",0,,,0,,,,,,\r\n";
    return block.repeated(32);
}

// Puts the tool number into each single-line value, so a value landing in the wrong block or on
// the wrong line shows up. Depth per pass comes before depth here, the reverse of the grid.
QByteArray blockOf(int tool, const QByteArray &commaLine)
{
    const QByteArray t = QByteArray::number(tool);
    return "T" + t + "\r\nlow" + t + "\r\nhigh" + t + "\r\nacc" + t + "\r\ndpp" + t + "\r\ndepth" + t + "\r\n"
        + commaLine + "\r\n";
}

// Of the comma fields, only the last carries the tool number; that makes the end of tool 1's line
// unique in the file, which CommaLineTable relies on.
QByteArray fullFile()
{
    QByteArray file;
    for (int t = 1; t <= 32; ++t)
        file += blockOf(t, "p,1,d,50,a,r,e,c,z,x,y" + QByteArray::number(t));
    return file;
}

TEST(ToolFile, EmptyTableSavedIsThirtyTwoEmptyBlocks)
{
    TempHome home;
    // Writing a file there first gives the save an existing Temp folder to write into.
    home.write("Temp/placeholder", "");
    ToolTable table;
    ASSERT_TRUE(ToolFile::SaveToolFile(home.file("Temp/temp.tol"), table).ok());
    EXPECT_EQ(emptyTableBytes(), home.read("Temp/temp.tol"));
    for (const ToolRow &t : table)
        EXPECT_EQ("0", t[ToolFile::AFOut]) << "saving leaves the 0 it wrote in the table";
}

TEST(ToolFile, FullFileRoundTripsByteForByte)
{
    const Loaded<ToolTable> table = ToolFile::read(fullFile(), {});
    ASSERT_TRUE(table.ok()) << table.status.error().toStdString();
    const ToolRow &t5 = table.value[4];
    EXPECT_EQ("T5", t5[ToolFile::Name]);
    EXPECT_EQ("dpp5", t5[ToolFile::DepthPerPass]);
    EXPECT_EQ("depth5", t5[ToolFile::Depth]);
    EXPECT_EQ("50", t5[ToolFile::ZFeedPct]) << "the fourth comma field is the Z feed";
    EXPECT_EQ("1", t5[ToolFile::Pause]);
    EXPECT_EQ("y5", t5[ToolFile::YModifier]);
    EXPECT_EQ(fullFile(), *ToolFile::write(table.value));
}

TEST(ToolFile, CommaLineTable)
{
    // Fields missing from the line get defaults on reading: 0 for dwell, 100 for Z feed, 0 for A/F
    // Out and 0 for clear. Of the pause texts here, just the exact "1" reads as 1; "-1", "True"
    // and " 1" with its space read as 0. In the thirteen-field line the eleventh field keeps the
    // rest, "10,11,12", so extra commas are not lost.
    const struct
    {
        const char *line;
        const char *written;
        qint16 pause;
        const char *yModifier;
    } cases[] = {
        { "", ",0,0,100,0,,,0,,,", 0, "" },
        { "p", "p,0,0,100,0,,,0,,,", 0, "" },
        { "p,1", "p,1,0,100,0,,,0,,,", 1, "" },
        { "p,0", "p,0,0,100,0,,,0,,,", 0, "" },
        { "p,-1", "p,0,0,100,0,,,0,,,", 0, "" },
        { "p,True", "p,0,0,100,0,,,0,,,", 0, "" },
        { "p, 1", "p,0,0,100,0,,,0,,,", 0, "" },
        { "1,1,2,3,4,5,6,7,8,9,10,11,12", "1,1,2,3,4,5,6,7,8,9,10,11,12", 1, "10,11,12" },
    };
    for (const auto &c : cases) {
        QByteArray file = fullFile();
        // The line end in the pattern confines it to tool 1: "y11" and "y12" also begin with "y1"
        // but go on with another digit.
        file.replace("p,1,d,50,a,r,e,c,z,x,y1\r\n", QByteArray(c.line) + "\r\n");
        const Loaded<ToolTable> table = ToolFile::read(file, {});
        ASSERT_TRUE(table.ok()) << c.line;
        EXPECT_EQ(QString::number(c.pause), table.value[0][ToolFile::Pause]) << c.line;
        EXPECT_EQ(c.yModifier, table.value[0][ToolFile::YModifier]) << c.line;
        // The seventh piece is tool 1's comma line. It still ends in a carriage return, so adding
        // the line feed back completes the line end.
        EXPECT_EQ(QByteArray(c.written) + "\r\n", ToolFile::write(table.value)->split('\n')[6] + '\n') << c.line;
    }
}

TEST(ToolFile, HundredLineFileStopsInToolFifteen)
{
    ToolTable before;
    for (ToolRow &t : before)
        t[ToolFile::Name] = "old";
    const QList<QByteArray> lines = fullFile().split('\n');
    QByteArray hundred;
    for (int i = 0; i < 100; ++i)
        hundred += lines[i] + '\n';
    const Loaded<ToolTable> table = ToolFile::read(hundred, before);
    EXPECT_FALSE(table.ok()) << "a file ending early is reported";
    EXPECT_EQ("T14", table.value[13][ToolFile::Name]);
    EXPECT_EQ("y14", table.value[13][ToolFile::YModifier]);
    EXPECT_EQ("T15", table.value[14][ToolFile::Name]);
    EXPECT_EQ("low15", table.value[14][ToolFile::LowSpeed]);
    EXPECT_EQ("", table.value[14][ToolFile::HighSpeed]) << "tool 15 took its first two lines only";
    EXPECT_EQ("old", table.value[15][ToolFile::Name]);
    EXPECT_EQ("old", table.value[31][ToolFile::Name]);
}

TEST(ToolFile, PauseCellsFromTheGrid)
{
    // Halves round to the even neighbour, so 1.5 gives 2 and 0.5 gives 0. Empty or non-numeric
    // text is refused, as is 40000, which exceeds the 16-bit maximum of 32767.
    const struct
    {
        const char *cell;
        bool ok;
        qint16 pause;
    } cases[] = { { "1", true, 1 }, { "0", true, 0 }, { "1.5", true, 2 }, { "0.5", true, 0 }, { "7", true, 7 },
        { "", false, 0 }, { "x", false, 0 }, { "40000", false, 0 } };
    const Loaded<ToolTable> loaded = ToolFile::read(fullFile(), {});
    for (const auto &c : cases) {
        ToolTable rows = loaded.value;
        // Index 20 is tool 21, the number the error has to name so the operator can find the row.
        rows[20][ToolFile::Pause] = QString::fromLatin1(c.cell);
        const Result<ToolTable> table = ToolFile::asWritten(rows);
        ASSERT_EQ(c.ok, table.ok()) << c.cell;
        if (c.ok) {
            EXPECT_EQ(QString::number(c.pause), (*table)[20][ToolFile::Pause]) << c.cell;
            EXPECT_EQ(loaded.value[0], (*table)[0]) << "the grid gives back what it was given";
        } else {
            EXPECT_TRUE(table.error().contains("Tool 21")) << table.error().toStdString();
        }
    }
}

TEST(ToolFile, GridRowOrder)
{
    // Just some cells are filled, each with a distinct value where possible, so the row below
    // shows which field lands in which grid column. Column 0 is the tool number passed in, and
    // column 9 is computed: 1 / 0.3 rounds up to 4.
    ToolRow t = ToolTable()[0];
    t[ToolFile::Name] = "N";
    t[ToolFile::ZFeedPct] = "Z";
    t[ToolFile::Depth] = "1";
    t[ToolFile::Clear] = "C";
    t[ToolFile::DepthPerPass] = "0.3";
    t[ToolFile::Pause] = "1";
    t[ToolFile::YModifier] = "Y";
    QStringList row;
    for (int c = 0; c < ToolFile::GridColumns; ++c)
        row << ToolFile::gridCell(3, t, c);
    EXPECT_EQ(
        (QStringList { "3", "N", "", "", "", "Z", "1", "C", "0.3", "4", "", "", "1", "", "", "", "", "", "Y" }), row);
    EXPECT_EQ(ToolFile::GridColumns, ToolFile::gridHeadings().size());
    EXPECT_EQ("Pass", ToolFile::gridHeadings()[ToolFile::PassColumn]);
}

TEST(ToolFile, PassCountTable)
{
    // The quotient is rounded up: 2.5 gives 3, where rounding halves to even would give 2. Text
    // that is no number, empty included, gives 1 pass. A zero depth per pass gives 0, and so does
    // a count beyond 16 bits, such as 100000 or 1 / 1E-06. A negative depth keeps its sign, -1 /
    // 0.5 being -2.
    const struct
    {
        const char *depth;
        const char *perPass;
        qint16 passes;
    } cases[] = { { "", "1", 1 }, { "1", "", 1 }, { "x", "1", 1 }, { "1", "0", 0 }, { "1", "0.3", 4 },
        { "1", "0.25", 4 }, { "1", "0.5", 2 }, { "0.9", "0.3", 3 }, { "0", "0.5", 0 }, { "-1", "0.5", -2 },
        { "100000", "1", 0 }, { "1", "1E-06", 0 }, { "2.5", "1", 3 }, { "3.5", "1", 4 } };
    for (const auto &c : cases)
        EXPECT_EQ(c.passes, ToolFile::PassCount(c.depth, c.perPass)) << c.depth << " / " << c.perPass;
}

TEST(ToolFile, MissingFileIsReportedAndTheTableKept)
{
    TempHome home;
    ToolTable before;
    before[0][ToolFile::Name] = "kept";
    // No such file is put in place, so the load reports NotFound and hands back the table it was
    // given.
    const Loaded<ToolTable> table = ToolFile::LoadToolFile("DEFAULT.TOL", before);
    EXPECT_EQ(ErrorKind::NotFound, table.status.kind());
    EXPECT_EQ(before, table.value);
}

} // namespace

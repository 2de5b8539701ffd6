/*
 * Checks the pump table, a file without a header that holds one record per line: a name, a second
 * text and a 16-bit whole number, separated by commas. Reading is lenient about missing or
 * malformed fields but stops at a number out of range. Writing refuses what could not be read
 * back. The list helpers for deleting a record and checking a new name work on a PumpList in
 * memory and need no file.
 */
#include "process/pumptable.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

TEST(PumpTable, RoundTripIsByteExact)
{
    // The last line has empty texts and a zero, and it still counts as a record that must be
    // written back.
    const QByteArray file("Pump 1,cc,2500\r\nP2,ml,-3\r\n,,0\r\n");
    const Loaded<PumpList> pumps = PumpTable::read(file);
    ASSERT_TRUE(pumps.ok());
    ASSERT_EQ(3, pumps.value.size());
    EXPECT_EQ((PumpRecord { "Pump 1", "cc", 2500 }), pumps.value[0]);
    EXPECT_EQ((PumpRecord { "P2", "ml", -3 }), pumps.value[1]);
    EXPECT_EQ(file, *PumpTable::write(pumps.value));
}

TEST(PumpTable, FieldsAreReadAsTheTableSays)
{
    struct Case
    {
        const char *line;
        PumpRecord pump;
    };
    // Missing fields become empty or 0, and a number is read as far as it goes, so "12abc" gives
    // 12. Spaces stay in the two texts but are ignored around the number. An empty line is a
    // record with default fields, not a line to skip.
    const Case cases[] = {
        { "A,cc,2500.5", { "A", "cc", 2500 } }, // halves go to the even neighbour
        { "A,cc,2501.5", { "A", "cc", 2502 } },
        { "A,cc", { "A", "cc", 0 } },
        { "A", { "A", "", 0 } },
        { "A,cc,7,9", { "A", "cc", 7 } }, // a fourth field is ignored
        { "A,cc,12abc", { "A", "cc", 12 } },
        { "A,cc,abc", { "A", "cc", 0 } },
        { "", { "", "", 0 } },
        { " A , cc ,  5 ", { " A ", " cc ", 5 } },
    };
    for (const Case &c : cases) {
        const Loaded<PumpList> pumps = PumpTable::read(QByteArray(c.line) + "\r\n");
        ASSERT_TRUE(pumps.ok()) << c.line;
        ASSERT_EQ(1, pumps.value.size()) << c.line;
        EXPECT_EQ(c.pump, pumps.value[0]) << c.line;
    }
}

TEST(PumpTable, PumpLineThenEmptyLineIsTwoRecords)
{
    // The final line end does not open a third record: two line ends give two records.
    const Loaded<PumpList> pumps = PumpTable::read("A,cc,5\r\n\r\n");
    ASSERT_EQ(2, pumps.value.size());
    EXPECT_EQ(PumpRecord {}, pumps.value[1]);
    EXPECT_EQ(1, PumpTable::read("A,cc,5").value.size()) << "a last line without a line end counts";
}

TEST(PumpTable, BadLineKeepsTheRecordsBeforeItAndSaysWhere)
{
    const Loaded<PumpList> pumps = PumpTable::read("A,cc,5\r\nB,ml,6\r\nC,cc,40000\r\nD,cc,1\r\n");
    EXPECT_FALSE(pumps.ok());
    EXPECT_EQ(ErrorKind::Format, pumps.status.kind());
    EXPECT_TRUE(pumps.status.error().contains("line 3")) << pumps.status.error().toStdString();
    ASSERT_EQ(2, pumps.value.size());
    EXPECT_EQ("B", pumps.value[1].Name);
}

TEST(PumpTable, MissingFileIsAnEmptyTableAndAnEmptyListAnEmptyFile)
{
    TempHome home;
    // A pump table that does not exist yet counts as empty, without an error.
    const Loaded<PumpList> pumps = PumpTable::ReadNameTextList(PumpTable::FileName);
    EXPECT_TRUE(pumps.ok());
    EXPECT_TRUE(pumps.value.isEmpty());
    ASSERT_TRUE(PumpTable::WriteNameTextList(PumpTable::FileName, {}).ok());
    EXPECT_TRUE(home.exists("Default.pmp"));
    EXPECT_EQ(QByteArray(), home.read("Default.pmp"));
}

TEST(PumpTable, SaveAndLoadThroughTheInstallationFolder)
{
    TempHome home;
    const PumpList pumps { { "Pump 1", "cc", 2500 }, { "B", "ml", 10 } };
    ASSERT_TRUE(PumpTable::WriteNameTextList(PumpTable::FileName, pumps).ok());
    EXPECT_EQ(QByteArray("Pump 1,cc,2500\r\nB,ml,10\r\n"), home.read("Default.pmp"));
    EXPECT_EQ(pumps, PumpTable::ReadNameTextList("DEFAULT.PMP").value) << "bare names are found without regard to case";
}

TEST(PumpTable, CommaInAFieldIsRefusedAndNothingWritten)
{
    TempHome home;
    home.write("Default.pmp", "A,cc,1\r\n");
    // Written as "A,B,cc,1", this record would read back as name "A", second text "B" and number
    // 0, because "cc" is not a number.
    const Status saved = PumpTable::WriteNameTextList(PumpTable::FileName, { { "A,B", "cc", 1 } });
    EXPECT_EQ(ErrorKind::Refused, saved.kind());
    EXPECT_EQ(QByteArray("A,cc,1\r\n"), home.read("Default.pmp"));
}

TEST(PumpTable, DeleteRemovesTheSelectedRecordOnly)
{
    // Two records share the name "A", which shows that the index and not the name decides what is
    // removed.
    const PumpList pumps { { "A", "cc", 1 }, { "B", "cc", 2 }, { "A", "ml", 3 } };
    EXPECT_EQ((PumpList { { "B", "cc", 2 }, { "A", "ml", 3 } }), PumpTable::removedAt(pumps, 0));
    EXPECT_EQ((PumpList { { "A", "cc", 1 }, { "B", "cc", 2 } }), PumpTable::removedAt(pumps, 2));
    EXPECT_EQ(PumpList {}, PumpTable::removedAt({ { "A", "cc", 1 } }, 0));
    // An index past the end removes nothing.
    EXPECT_EQ(pumps, PumpTable::removedAt(pumps, 3));
}

TEST(PumpTable, NewNameChecks)
{
    const PumpList pumps { { "Pump", "cc", 1 } };
    EXPECT_EQ("Please give the pump a name", PumpTable::checkNewName(pumps, "").error());
    EXPECT_EQ("There is already a pump named [Pump]\nPlease give the pump a unique name",
        PumpTable::checkNewName(pumps, "Pump").error());
    // "<New>" is refused as a name even though no pump in the list has it.
    EXPECT_FALSE(PumpTable::checkNewName(pumps, "<New>").ok());
    EXPECT_TRUE(PumpTable::checkNewName(pumps, "PUMP").ok()) << "letter case makes a new name";
}

} // namespace
